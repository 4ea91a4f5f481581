#include "screens/AGameWnd.h"

#include <algorithm>
#include <cmath>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "engine/OWindow.h"
#include "game/CAGame.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "platform/Keys.h"
#include "platform/Platform.h"
#include "screens/Installation.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AIntroWnd.h"
#include "screens/ScreenHost.h"

namespace {

OClip* ButtonFont() { return TheGlyphFonts[1]; }

// Gives 0 while the font is missing, so layout sums still work but the picture buttons then share
// one x.
int GlyphWidth() { return ButtonFont() ? ButtonFont()->width : 0; }

}  // namespace

AGameWnd::AGameWnd(OWindow* owner, int x, int y, int w, int h) : AMyEngine(owner, x, y, w, h) {
    GameKind = NMahJong::KindClassic;
    GameSpeed = 3;
    // The one read of the file: every load of the start-up parses its text.
    OptionsFile.Read();
    // The qualified call names this class's own version, since an override in a derived class
    // cannot run while the base is being constructed.
    AGameWnd::LoadOptions(true);
    // These two assignments replace what the load just produced. The file's values get their next
    // chance when CreateControls loads the options again.
    Autosave = false;
    ChattyLevel = NOptions::DefaultChattyLevel;
    Session.SetSettingsPushed(false);
}

AGameWnd::~AGameWnd() = default;

const char* AGameWnd::KindName(int kind) { return NMahJong::KindTitle(kind); }

bool AGameWnd::KindLabelOn() const { return !TheScreenCfg || TheScreenCfg->m_kind; }

// ------------------------------------------------------------- options ----

SPlayerOptions AGameWnd::CurrentOptions() const {
    // Fields and globals are both gathered here. A new option has to be added here and in
    // ApplyOptions alike: LoadOptions starts from this value and applies it whole, so an option
    // missing here would be reset by every load.
    SPlayerOptions o;
    o.miniHelp = MiniHelp;
    o.autosave = Autosave;
    o.sound = Sound;
    o.soundVolume = SoundVolume;
    o.music = TheMusicOn;
    o.musicVolume = MusicVolume;
    o.paused = Paused;
    o.level = Level;
    o.gameSpeed = GameSpeed;
    o.score = Score;
    o.gameKind = GameKind;
    o.playerName = PlayerName;
    o.newGameNeeded = TheNewGameNeeded;
    o.windowMode = WindowMode;
    std::copy(std::begin(Skins), std::end(Skins), o.skins.begin());
    o.bubblesSound = TheBubblesSoundOn;
    o.chattyLevel = ChattyLevel;
    o.effects = TheEffectsOn;
    o.hints = TheHintsOn;
    Scores.Write(o.scoreTable);
    return o;
}

void AGameWnd::ApplyOptions(const SPlayerOptions& o) {
    MiniHelp = o.miniHelp;
    Autosave = o.autosave;
    Sound = o.sound;
    SoundVolume = o.soundVolume;
    TheMusicOn = o.music;
    MusicVolume = o.musicVolume;
    Paused = o.paused;
    Level = o.level;
    GameSpeed = o.gameSpeed;
    Score = o.score;
    GameKind = o.gameKind;
    PlayerName = o.playerName;
    TheNewGameNeeded = o.newGameNeeded;
    WindowMode = o.windowMode;
    // Copies as many entries as the source holds, so o.skins must not be longer than Skins.
    // CurrentOptions copies the other way and needs the reverse, which leaves equal lengths as the
    // rule.
    std::copy(o.skins.begin(), o.skins.end(), Skins);
    TheBubblesSoundOn = o.bubblesSound;
    ChattyLevel = o.chattyLevel;
    TheEffectsOn = o.effects;
    TheHintsOn = o.hints;
    // The old table is emptied first, so no earlier score depends on Parse to remove it.
    Scores.Clear();
    Scores.Parse(o.scoreTable);
}

void AGameWnd::LoadOptions(bool atStartup) {
    SPlayerOptions o = CurrentOptions();
    bool good = OptionsFile.Load(Options, o);
    TheOptionsFileBad = !good;
    // No demonstration runs while the options are loaded.
    if (!good) Session.SetSettingsPushed(false);
    ApplyOptions(o);
    if (!atStartup && !Autosave) TheNewGameNeeded = true;
    TheSound.SetEnabled(Sound);
}

void AGameWnd::SaveOptions() {
    SPlayerOptions o = CurrentOptions();
    // The players' volumes; a player without a volume control keeps the field.
    int soundVolume = TheSound.GetVolume();
    if (soundVolume >= 0) o.soundVolume = soundVolume;
    int musicVolume = TheMusic.GetVolume();
    if (musicVolume >= 0) MusicVolume = o.musicVolume = musicVolume;
    if (NMahJong::IsEditorKind(GameKind)) o.gameKind = OldKind;
    NOptionsFile::WriteKeys(o, Options);
    // A failed write leaves the old file as it was.
    lastSaveOk_ = OptionsFile.Write(Options);
    if (lastSaveOk_) return;
    if (savingAtEnd_) {
        // Nothing is left to save: a signal need not wait for the box.
        plat::EndOnTerminationSignals();
        const std::string& name = OptionsFile.FileName();
        std::string path = !name.empty() && name[0] == '/' ? name : plat::CurrentDirectory() + "/" + name;
        ErrorBox(kSaveFailedAtEndText, path.c_str());
    } else if (!saveFailureTold_) {
        saveFailureTold_ = true;
        ErrorBox("%s", kSaveFailedText);
    }
}

void AGameWnd::SaveAtEnd() {
    savingAtEnd_ = true;
    SaveOptions();
    savingAtEnd_ = false;
}

// ------------------------------------------------------------ creation ----

bool AGameWnd::Create() {
    InitGame();
    // InitGame is a hook for derived classes, which can clear startupOk_. The controls are then
    // not built, so the button and label pointers stay null.
    if (!startupOk_) return false;
    CreateControls();
    return startupOk_;
}

CBubleButton* AGameWnd::PictureButton(const char* file) {
    auto* picture = new OClip();
    picture->Load(file);  // a missing picture gives a button without one
    auto* button = new CBubleButton(this, ButtonFont(), 0, nullptr, nullptr, nullptr, picture, 1, false);
    // The picture lives only until here, so the button must not need this object after its
    // constructor returns.
    delete picture;
    button->SetText("", 0, 0, -30, 0);
    AddWidget(button);
    return button;
}

void AGameWnd::CreateControls() {
    // Sound and name get these starting values before LoadOptions(false) below, which begins from
    // the current fields.
    Sound = true;
    PlayerName.clear();
    dragging_ = false;

    const SBubbleTemplates& b = TheButtonBubble;
    menu_ = new CBubleButton(this, ButtonFont(), 0, nullptr, b.left, b.right, b.piece, 4, true);
    menu_->SetText("Men\xfc", 655, 91, -1000, 0);
    if (TheScreenCfg) {
        const OPoint3& p = TheScreenCfg->m_vmenu;
        menu_->SetPos(std::trunc(p.x), std::trunc(p.y), std::trunc(p.z));
    }
    AddWidget(menu_);

    close_ = PictureButton("clp/cl.clp");
    minimize_ = PictureButton("clp/minl.clp");
    fullScreen_ = PictureButton("clp/ml.clp");
    help_ = PictureButton("clp/hl.clp");
    mail_ = PictureButton("clp/maill.clp");
    OPoint3 at;
    if (TheScreenCfg) at = TheScreenCfg->m_vclose;
    // Positions are cut to whole pixels toward zero, so 700.8 becomes 700.
    double x = std::trunc(at.x), y = std::trunc(at.y);
    close_->SetPos(x, y, std::trunc(at.z));
    for (CBubleButton* button : {minimize_, fullScreen_, help_, mail_}) {
        // Each button stands one glyph width left of the one before. With the close button at 700
        // and glyphs 20 wide, minimize, full screen, help and mail stand at 680, 660, 640 and 620.
        x -= GlyphWidth();
        button->SetPos(x, y, -30);
    }

    buttonBar_ = new CLabel(this, ButtonFont(), 0, nullptr, b.left, b.right, b.piece, 5);
    int capWidth = b.left ? b.left->width : 0;
    // The bar is placed from the mail button, the leftmost one, so it can only be laid out after
    // the loop. Its left cap ends where that button begins.
    buttonBar_->SetText("", static_cast<int>(mail_->GetPos().x) - capWidth,
                        static_cast<int>(mail_->GetPos().y) - 5, -29, 0);
    AddWidget(buttonBar_);

    SortClips();
    // Must come before LayoutTitle below, which writes the name of the loaded GameKind.
    LoadOptions(false);

    kindTitle_ = new CLabel(this, ButtonFont(), 0, nullptr, b.left, b.right, b.piece, 9);
    AddWidget(kindTitle_);
    mahJong_ = new CLabel(this, ButtonFont(), 0, nullptr, b.left, b.right, b.piece, 8);
    mahJong_->SetText("Mah Jong", titleX_, titleY_, -30, 0);
    AddWidget(mahJong_);
    LayoutTitle();

    TheSound.SetEnabled(Sound);
}

void AGameWnd::LayoutTitle() {
    // The labels are made late in CreateControls; a call before that has nothing to lay out.
    if (!kindTitle_ || !mahJong_) return;
    kindTitle_->SetText(KindName(GameKind), titleX_, titleY_, -30, 0);
    bool editor = NMahJong::IsEditorKind(GameKind);
    if (editor) mahJong_->Hide();
    else mahJong_->Show();
    // The two labels are centred as one. In a window 800 wide, a title of 120 and a "Mah Jong" of
    // 160 make 280, so they start at 260 and 380. In the editor only the 120 counts, and the title
    // starts at 340.
    int w = kindTitle_->GetWidth() + (editor ? 0 : mahJong_->GetWidth());
    kindTitle_->SetPos((Width() - w) / 2, 5, -30);
    mahJong_->SetPos(kindTitle_->GetPos().x + kindTitle_->GetWidth(), 5, -30);
    const NMahJong::SGameKind* row = NMahJong::FindKind(GameKind);
    // A kind without a row in the table counts as one that keeps its title.
    if (KindLabelOn() && !(row && row->titleGivesWay)) {
        kindTitle_->Show();
    } else {
        // This also undoes the Show of "Mah Jong" above, which was decided by the editor test
        // alone.
        kindTitle_->Hide();
        mahJong_->Hide();
    }
}

// ---------------------------------------------------------------- tick ----

void AGameWnd::Tick(int elapsedMs) {
    // The request stays pending while the game-over screen or a demonstration is up, and is met on
    // the first tick after both have ended.
    if (TheNewGameNeeded && !GameOverOpen && !DemoRunning()) {
        NewGame();
        // NewGame is virtual, so the request is cleared here too and cannot deal again on the next
        // tick, whatever an override does with the flag.
        TheNewGameNeeded = false;
        AMyEngine::Tick(elapsedMs);
        return;
    }
    // Losing the foreground pauses the game. Once Paused is set, later ticks pass this test and
    // reach the normal tick; an override of Pause that leaves it false keeps every background tick
    // in this branch, where only the plain engine tick runs.
    if (!ScreenHost().IsForeground() && !Paused && !DemoRunning()) {
        Pause();
        OEngine::Tick(elapsedMs);
        return;
    }
    if (dragging_) {
        // The pressed point is kept in window coordinates, so the window follows with that same
        // point under the pointer.
        owner_->MoveUnderPointer(pressX_, pressY_);
        OEngine::Tick(elapsedMs);
        return;
    }
    AMyEngine::Tick(elapsedMs);
}

// --------------------------------------------------------------- input ----

OClip* AGameWnd::OnLButtonDown(int x, int y) {
    OClip* hit = AMyEngine::OnLButtonDown(x, y);
    // The band includes its edges: x from 280 to 660 and y up to 30. A press there starts a drag
    // and reports no hit, even if the base found a clip, and it leaves a demonstration running.
    if (y <= DragTop && x >= DragLeft && x <= DragRight) {
        pressX_ = x;
        pressY_ = y;
        dragging_ = true;
        return nullptr;
    }
    double line = TheScreenCfg ? TheScreenCfg->layer_pos_y : 0;
    if (DemoRunning() && !hit && y > line) {
        // A press on empty space below the line ends the demonstration. StopDemo has to come
        // before the flag is cleared, because PopSettings restores nothing once the flag is off.
        StopDemo(true);
        Session.SetSettingsPushed(false);
    }
    return hit;
}

OClip* AGameWnd::OnLButtonUp(int x, int y) {
    dragging_ = false;
    OClip* hit = AMyEngine::OnLButtonUp(x, y);
    // The click that wakes a paused game makes no sound.
    if (Paused) Resume();
    else if (hit) TheSound.Play(SoundClick, false);
    return hit;
}

int AGameWnd::OnKeyDown(int key, int modifiers) {
    if (DemoRunning()) {
        // Any key ends the demonstration and does nothing more in this class: Esc does not pause
        // and F1 opens no help.
        StopDemo(true);
        return OEngine::OnKeyDown(key, modifiers);
    }
    if (Paused) Resume();
    if (key == plat::VK_ESCAPE && !Paused) Pause();
    if (key == plat::VK_F1) ScreenHost().Open(EScreen::Help);
    if (key == plat::VK_PAUSE && !Paused) Pause();
    return OEngine::OnKeyDown(key, modifiers);
}

void AGameWnd::OnCommand(CLabel* widget) {
    // A button pointer is null until CreateControls has run, so a null widget would otherwise
    // match one.
    if (!widget) return;
    if (widget == close_) {
        ScreenHost().Open(EScreen::Exit);
    } else if (widget == minimize_) {
        owner_->Restore(false);
    } else if (widget == help_) {
        ScreenHost().Open(EScreen::Help);
    } else if (widget == mail_) {
        OpenDocument(TheSupportAddress.c_str());
    } else if (widget == fullScreen_) {
        if (owner_->IsFullScreen()) owner_->LeaveFullScreen();
        else owner_->EnterFullScreen();
        // Takes the state the window reports after the switch, not the one asked for. Activate
        // uses it the next time, and SaveOptions writes it.
        WindowMode = owner_->IsFullScreen();
    } else if (widget == menu_) {
        ScreenHost().Open(EScreen::Menu);
    }
}

void AGameWnd::Activate(OEngine** activeSlot) {
    if (WindowMode) owner_->EnterFullScreen();
    else owner_->LeaveFullScreen();
    OEngine::Activate(activeSlot);
}

void AGameWnd::OnChildClosed(OEngine* child, int result) {
    if (child && child == TheRestartDialog) {
        if (result == 0) {
            TheNewGameNeeded = true;
            GameKind = ThePendingGameKind;
        } else {
            TheNewGameNeeded = false;
            ThePendingGameKind = GameKind;
            LayoutTitle();
        }
    }
    if (child && child == TheIntroScreen) {
        // The splash closes with no screen below it, so it never reports
        // here; the main window deletes it with the other screens.
        return;
    }
    if (child && child == TheOptionsScreen) {
        std::optional<SPlayerOptions> chosen = std::move(chosenOptions_);
        chosenOptions_.reset();
        if (result == 0) {
            if (chosen) ApplyOptions(*chosen);
            TheSound.SetEnabled(Sound);
            OnOptionsApplied();
            LayoutTitle();
            AGameWnd::SaveOptions();
        }
        return;
    }
    if (child && child == TheExitDialog && result == 0) {
        ScreenHost().Open(EScreen::MoreGames);
        return;
    }
    RedrawDirty();
    FullRedraw(0);
}

// --------------------------------------------------------- game states ----

void AGameWnd::NewGame() {
    TheNewGameNeeded = false;
    GameOverOpen = false;
    Score = 0;
    Session.SetSettingsPushed(false);
    LayoutTitle();
}

void AGameWnd::PushSettings() {
    OPropertyFile& pushed = Session.Settings();
    pushed.Clear();
    pushed.SetInt("Sound", Sound);
    pushed.SetInt("Autosave", Autosave);
    pushed.SetInt("Level", Level);
    pushed.SetInt("GameSpeed", GameSpeed);
    pushed.SetInt("Score", Score);
    pushed.SetInt("GameKind", GameKind);
    Session.SetSettingsPushed(true);
}

void AGameWnd::PopSettings() {
    // Restores only after a push. The flag and the stored values stay as they are, so a caller
    // that is finished with them has to clear the flag itself.
    if (!Session.SettingsPushed()) return;
    OPropertyFile& pushed = Session.Settings();
    // The current value is the default, so a key that is absent leaves its field alone.
    Sound = pushed.GetInt("Sound", Sound) != 0;
    Autosave = pushed.GetInt("Autosave", Autosave) != 0;
    Level = pushed.GetInt("Level", Level);
    GameSpeed = pushed.GetInt("GameSpeed", GameSpeed);
    GameKind = pushed.GetInt("GameKind", GameKind);
}

CLabel* AGameWnd::FloatingLabel(const char* text, int pitch) {
    auto* label = new CLabel(this, ButtonFont(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    label->SetText(text, 0, 0, -30, pitch);
    // The label is not yet a widget of this screen: the caller places it and then adds it.
    return label;
}

// Floating only once in place: a floating label's move shifts only the
// glyphs' homes, and the glyphs would wander there from where they were made.
void AGameWnd::Float(CLabel* label, int x, int y) {
    label->SetPos(x, y, -30);
    label->SetAnimMode(CLabel::AnimFloat);
}

void AGameWnd::StartDemo(bool push) {
    // A second start would overwrite both label pointers, and StopDemo could no longer remove the
    // first pair.
    if (DemoRunning()) return;
    int pitch = static_cast<int>(1.2 * GlyphWidth());
    demoLabel_ = FloatingLabel("Demo Modus", pitch);
    playLabel_ = FloatingLabel("Spielen", pitch);
    // With a width of 800 and labels of 240 and 168, x is 196 and the second label starts at 196 +
    // 240 + 15 = 451.
    int x = (Width() - demoLabel_->GetWidth() - playLabel_->GetWidth()) / 2;
    Float(demoLabel_, x, 550);
    Float(playLabel_, x + demoLabel_->GetWidth() + 15, 550);
    AddWidget(demoLabel_);
    AddWidget(playLabel_);
    // The player's settings and game first: making a demonstration zeroes
    // the running score. The game screen then makes the demonstration.
    if (push) PushSettings();
}

void AGameWnd::StopDemo(bool restore) {
    if (restore) PopSettings();
    RemoveWidget(demoLabel_, true);
    RemoveWidget(playLabel_, true);
    demoLabel_ = nullptr;
    playLabel_ = nullptr;
}

void AGameWnd::ShowGameOver() {
    FullRedraw(0);
    // Only an open game-over screen holds back the next deal: without one the
    // requested new game follows at once.
    if (!TheGameOverScreen) return;
    ScreenHost().Open(EScreen::GameOver);
    // Tick deals no new game while this is set, so it has to be cleared when the game-over screen
    // is done.
    GameOverOpen = true;
}

// The game screen replaces both with operations that do nothing.
void AGameWnd::Pause() {
    // Keeps a second call from making another label and losing the pointer to the first.
    if (Paused) return;
    Paused = true;
    pauseLabel_ = FloatingLabel("Pause", 0);
    Float(pauseLabel_, (585 - pauseLabel_->GetWidth()) / 2, 200);
    AddWidget(pauseLabel_);
}

void AGameWnd::Resume() {
    if (!Paused) return;
    Paused = false;
    RemoveWidget(pauseLabel_, true);
    pauseLabel_ = nullptr;
}
