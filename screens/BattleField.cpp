#include "screens/BattleField.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/OClip.h"
#include "engine/OUtil.h"
#include "engine/OWindow.h"
#include "game/CAGame.h"
#include "game/DemoFiles.h"
#include "game/GameKinds.h"
#include "game/SLayout.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "platform/Platform.h"
#include "screens/ScreenHost.h"

namespace NMahJong {

namespace {

constexpr const char* kGameOverText = "Game over \nBeliebige Taste dr\xfc" "cken...";

// The top of a label's sprites to the bottom of them.
int LabelHeight(const CLabel* label) {
    OPoint3 a = label->GetPos(), b = label->GetEndPos();
    return b.y > a.y ? static_cast<int>(b.y - a.y) : 0;
}

}  // namespace

BattleField::BattleField(OWindow* owner, int x, int y, int w, int h) : AGameWnd(owner, x, y, w, h) {
    Session.Attach(&Cfg, this, &Options);
    titleX_ = 100;
    titleY_ = 5;
    TheRunningScore = &Score;
}

BattleField::~BattleField() {
    // The game draws from the settings' clips and tile sets: it goes first.
    Session.DeleteGame();
    delete Cfg.m_layer_pictures;
    delete Cfg.m_glyph_font;
    Cfg.m_layer_pictures = Cfg.m_glyph_font = nullptr;
    FreeTileSets();
    if (TheRunningScore == &Score) TheRunningScore = nullptr;
    if (TheScreenCfg == &Cfg) TheScreenCfg = nullptr;
    if (TheButtonBubble.piece == &Cfg.m_btn_piece) TheButtonBubble = SBubbleTemplates();
    if (TheTitleBubble.piece == &Cfg.m_title_piece) TheTitleBubble = SBubbleTemplates();
}

void BattleField::FreeTileSets() {
    // A list that shares its folder's clips with an earlier one owns none.
    for (const STileSetList& l : TileSetLists()) {
        std::vector<OClip*>& list = Cfg.*l.list;
        if (&OwnerOf(l) == &l)
            for (OClip* c : list) delete c;
        list.clear();
    }
}

// ------------------------------------------------------------ start-up ----

bool BattleField::IsTileSetFileName(const std::string& name) {
    if (name.size() < 6 || name.compare(0, 2, "sk") != 0) return false;
    for (size_t i = 2; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

void BattleField::LoadTileSets() {
    for (const STileSetList& l : TileSetLists()) {
        std::vector<OClip*>& list = Cfg.*l.list;
        const STileSetList& owner = OwnerOf(l);
        if (&owner != &l) {
            // A folder read before: its sets are decoded once and shared.
            list = Cfg.*owner.list;
            continue;
        }
        std::string missing = std::string(l.folder) + "sk0.clp";
        for (const std::string& name : plat::ListDir(Cfg.m_work_dir + "/" + l.folder, "*.clp")) {
            if (!IsTileSetFileName(name)) continue;
            auto* clip = new OClip();
            // Only a tile set with a frame for every face can be drawn from.
            if (clip->Load((Cfg.m_work_dir + "/" + l.folder + name).c_str()) &&
                clip->Frames().size() >= static_cast<size_t>(l.faces)) {
                list.push_back(clip);
            } else {
                if (list.empty()) missing = std::string(l.folder) + name;
                delete clip;
            }
        }
        if (list.empty()) {
            ErrorBox("Fehler: Datei %s nicht gefunden!", missing.c_str());
            startupOk_ = false;
            FatalExit(255);
            return;
        }
    }
}

void BattleField::LoadGameSettings() {
    OPropertyFile store;
    TheOptionsFileBad = !OptionsFile.ParseInto(store);

    m_playing_game = store.GetInt("m_playing_game", ClassicKind().playing);
    if (!NOptions::IsPlayingGame(m_playing_game)) m_playing_game = ClassicKind().playing;
    m_last_game = store.GetInt("m_last_game", ClassicKind().playing);
    if (!NOptions::IsLastGame(m_last_game)) m_last_game = ClassicKind().playing;

    std::string relative = store.GetString("m_game_num", NOptions::DefaultLayout);
    if (!NOptions::IsLayoutPath(relative)) relative = NOptions::DefaultLayout;
    LayoutPath = Cfg.m_work_dir + relative;
    KeepListedLayout();

    // In list order: the shuffle index, read last, is the classic one.
    for (const STileSetList& l : TileSetLists())
        Cfg.*l.index = NOptions::ListIndex(store.GetInt(l.optionKey, 0), (Cfg.*OwnerOf(l).list).size());
}

void BattleField::KeepListedLayout() {
    std::vector<std::string> layouts = ListLayoutFiles(Cfg.m_work_dir);
    if (!layouts.empty() && std::find(layouts.begin(), layouts.end(), LayoutPath) == layouts.end())
        LayoutPath = layouts.front();
    TheCustomLayoutInUse = IsOwnLayoutName(LayoutPath);
}

void BattleField::SaveGameSettings() {
    OPropertyFile& o = Options;
    const SGameKind* running = FindPlaying(m_playing_game);
    const bool editor = running && running->editor;
    o.SetInt("m_playing_game", editor ? m_last_game : m_playing_game);
    o.SetInt("m_last_game", m_last_game);
    // The games (not the editor) play a layout of their own.
    if (running && !editor && Game() && !CurrentLayoutPath.empty())
        LayoutPath = CurrentLayoutPath;
    const std::string& dir = Cfg.m_work_dir;
    std::string relative = LayoutPath.compare(0, dir.size(), dir) == 0 ? LayoutPath.substr(dir.size())
                                                                       : LayoutPath;
    o.SetString("m_game_num", relative);
    SaveTileSetKeys();
}

void BattleField::SaveTileSetKeys() {
    for (const STileSetList& l : TileSetLists()) Options.SetInt(l.optionKey, Cfg.*l.index);
}

void BattleField::SaveStarsKey() { Options.SetInt("stars", TheStarsEffect ? 1 : 0); }

// The other game-screen keys stay as the last load or save left them.
void BattleField::OnOptionsApplied() {
    SaveTileSetKeys();
    SaveStarsKey();
}

void BattleField::InitGame() {
    OSrand(static_cast<unsigned>(std::time(nullptr)));
    Cfg.m_layer_pictures = new OClip();
    // Required like the other pictures: without it no layer can be laid out.
    if (!Cfg.m_layer_pictures->Load("clp/ld.clp")) {
        ErrorBox("Fehler: Datei %s nicht gefunden!", "clp/ld.clp");
        startupOk_ = false;
        FatalExit(255);
        return;
    }
    Cfg.m_glyph_font = new OClip();
    Cfg.m_glyph_font->Load("clp/a2.clp");
    // The whole directory: paths are built on it, so it is never cut short.
    Cfg.m_work_dir = plat::CurrentDirectory();
    Cfg.Load();
    if (ScreenHost().StartupFailed()) {
        startupOk_ = false;
        return;
    }
    TheScreenCfg = &Cfg;
    TheButtonBubble = {&Cfg.m_btn_left, &Cfg.m_btn_right, &Cfg.m_btn_piece};
    TheTitleBubble = {&Cfg.m_title_left, &Cfg.m_title_right, &Cfg.m_title_piece};

    Session.DeleteGame();
    m_playing_game = ClassicKind().playing;
    m_last_game = -1;
    LoadTileSets();
    if (!startupOk_) return;
    LoadGameSettings();

    OldKind = GameKind;
    if (!plat::FileExists(OptionsFile.FileName())) SavedGamePresent = false;
    NewGameArmed = false;

    const SBubbleTemplates& b = TheButtonBubble;
    OClip* font = TheGlyphFonts[1];
    hint_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 4, true);
    hint_->SetText("Tipp", 0, 0, -10, 0);
    if (Cfg.m_vhintbtn.x == -1) {
        hint_->SetPos(Width() - hint_->GetWidth(), Height() - 5 - LabelHeight(hint_), -10);
    } else {
        const OPoint3& p = Cfg.m_vhintbtn;
        hint_->SetPos(std::trunc(p.x), std::trunc(p.y), std::trunc(p.z));
    }
    pickGame_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 12, true);
    pickGame_->SetText("Spiel w\xe4hlen", 0, 136, -10, 0);
    AddWidget(hint_);
    AddWidget(pickGame_);

    gameOverLabel_ = new CLabel(this, TheGlyphFonts[0], 0, nullptr, nullptr, nullptr, nullptr, 0);
    gameOverLabel_->SetText(kGameOverText, 0, 0, -100, 0);
    int line = static_cast<int>(LayerLine());
    gameOverLabel_->SetPos((Width() - gameOverLabel_->GetWidth()) / 2,
                           line + (Height() - line - LabelHeight(gameOverLabel_)) / 2, -100);
    gameOverLabel_->Hide();
    AddWidget(gameOverLabel_);

    MakeGame(m_playing_game);
    ShowGame(false);
    ShowGame(true);
    SortClips();
}

// ----------------------------------------------------------- the games ----

const SGameKind& BattleField::RowOf(int playingGame) {
    const SGameKind* k = FindPlaying(playingGame);
    return k ? *k : ClassicKind();
}

void BattleField::MakeGame(int playingGame) {
    const SGameKind& k = RowOf(playingGame);
    m_playing_game = k.playing;
    GameKind = k.kind;
    if (!k.editor) {
        OldKind = k.kind;
        m_last_game = k.playing;
    }
    if (pickGame_) pickGame_->SetPos(0, k.pickButtonY, -10);
    Session.MakeGame(k, LayoutPath);
    endSaved_ = false;
    gameHidden_ = false;
    // A layout that could not be dealt gave way to another: the flag follows
    // the layout played, so a game on a shipped layout counts for the scores.
    if (!k.editor && Game() && !CurrentLayoutPath.empty()) TheCustomLayoutInUse = IsOwnLayoutName(CurrentLayoutPath);
}

bool BattleField::Busy() { return !Game() || Game()->IsDealing() || IsGameOver(); }

bool BattleField::IsGameOver() { return Game() && Game()->IsGameOver(); }

void BattleField::ApplyTileSet(int index) {
    if (Game()) Game()->SetTileSet(index);
}

void BattleField::ShowGame(bool on) {
    gameHidden_ = !on;
    if (Game()) Game()->Show(on);
}

void BattleField::ShowKindLabel() {
    if (KindLabelOn()) LayoutTitle();
}

void BattleField::NewGame() {
    bool editorBefore = EditorRunning();
    Score = 0;
    if (!NewGameArmed) {
        NewGameArmed = true;
        return;
    }
    MakeGame(m_playing_game);
    const bool editor = EditorRunning();
    if (editor && MenuButton()) MenuButton()->Hide();
    NewGameArmed = true;
    if (gameOverLabel_) gameOverLabel_->Hide();
    for (CBubleButton* b : {hint_, pickGame_}) {
        if (!b) continue;
        if (editor) b->Hide();
        else b->Show();
    }
    AGameWnd::NewGame();
    if (!editor && !DemoRunning() && !editorBefore) {
        ShowGame(false);
        ShowGame(true);
    }
}

void BattleField::Tick(int elapsedMs) {
    AGameWnd::Tick(elapsedMs);
    if (CAGame* game = Game()) {
        int cx = 0, cy = 0;
        owner_->GetCursorClientPos(&cx, &cy);
        game->SetPointer(cx, cy);
        game->Update(elapsedMs);
        int state = game->GetState();
        if (state != StateRunning) {
            int before = m_last_game;
            m_last_game = m_playing_game;
            Session.DeleteGame();
            if (state == StateLeave) {
                if (MenuButton()) MenuButton()->Show();
                m_playing_game = NOptions::IsPlayingGame(before) ? before : ClassicKind().playing;
                // The editor may have deleted or renumbered the own layout played.
                KeepListedLayout();
                NewGame();
                PopSettings();
                ScreenHost().Open(EScreen::Menu);
            }
        }
    }
    if (IsGameOver()) {
        if (DemoRunning()) {
            // Demonstrations repeat over the same layout; one that removed
            // no pair would only end again at once (a re-deal every frame),
            // and one that cannot start again gives the player's game back.
            if (Game()->DemoPairsRemoved() == 0) StopDemo(true);
            else if (!Session.StartDemo(RowOf(m_playing_game), LayoutPath)) AGameWnd::StopDemo(true);
        } else {
            if (gameOverLabel_) gameOverLabel_->Show();
            // The end of a game reaches the disk at once, with its score.
            if (!endSaved_) {
                endSaved_ = true;
                SaveOptions();
            }
        }
    }
    if (OpenMenuRequest) {
        if (MiniHelp) {
            ScreenHost().Open(EScreen::Menu);
            ScreenHost().Open(EScreen::KindChooser);
        }
        OpenMenuRequest = false;
    }
}

// --------------------------------------------------------------- input ----

int BattleField::OnKeyDown(int key, int modifiers) {
    // A key during a demonstration only stops it (the base's handling).
    if (Game() && !DemoRunning() && !Busy()) Game()->OnKeyDown(key, modifiers);
    return AGameWnd::OnKeyDown(key, modifiers);
}

OClip* BattleField::OnLButtonUp(int x, int y) {
    // The release that ends a drag of the window is no click on the board.
    if (Game() && !IsDragging()) {
        if (!Busy() && Game()->OnLeftClick(x, y)) return nullptr;
        if (IsGameOver() && y >= LayerLine()) ShowGameOver();
    }
    return AGameWnd::OnLButtonUp(x, y);
}

bool BattleField::OnRButtonUp(int x, int y) {
    if (Game() && !Busy() && Game()->OnRightClick(x, y)) return true;
    return OEngine::OnRButtonUp(x, y);
}

void BattleField::OnCommand(CLabel* widget) {
    if (Game() && !Busy()) Game()->OnCommand(widget);
    bool dealing = Game() && Game()->IsDealing();
    if (widget == hint_ && hint_) {
        if (Game() && !dealing) Game()->Hint();
    } else if (widget == pickGame_ && pickGame_) {
        if (!dealing) ScreenHost().Open(EScreen::PickGame);
    }
    AGameWnd::OnCommand(widget);
}

void BattleField::Activate(OEngine** activeSlot) {
    AGameWnd::Activate(activeSlot);
    OpenMenuRequest = true;
}

void BattleField::ShowGameOver() {
    AGameWnd::ShowGameOver();
    TheNewGameNeeded = true;
    if (gameOverLabel_) gameOverLabel_->Hide();
}

// ------------------------------------------------------- demonstrations ----

void BattleField::StartDemo(bool push) {
    if (EditorRunning() || DemoRunning()) return;
    const SGameKind& kind = RowOf(m_playing_game);
    if (!Session.Factory(kind, true)) return;  // this class has no demonstration
    // A demonstration that replays files starts only when it has one:
    // nothing is made or shown before this check, the player's game stays.
    if (kind.demoFiles && ListDemoFiles(Cfg.m_work_dir, *kind.demoFiles).empty()) return;
    // Push first (the labels, the player's settings and game), then delete
    // the game and make the demonstration over the running game's layout.
    AGameWnd::StartDemo(push);
    if (!CurrentLayoutPath.empty()) LayoutPath = CurrentLayoutPath;
    if (!Session.StartDemo(kind, LayoutPath)) AGameWnd::StopDemo(push);
}

void BattleField::StopDemo(bool restore) {
    if (EditorRunning() || !DemoRunning()) return;
    MakeGame(m_playing_game);
    AGameWnd::StopDemo(restore);
}

void BattleField::PushSettings() {
    AGameWnd::PushSettings();
    Session.PushGame();
}

void BattleField::PopSettings() {
    AGameWnd::PopSettings();
    Session.PopGame();
}

// ------------------------------------------------------------- options ----

void BattleField::SaveOptions() {
    // A game without a board (its layout could not be dealt) never takes the
    // place of the game stored before: the store keeps that game and the
    // game-screen keys that go with it, as the last load or save left them.
    if (!Game() || EditorRunning() || Game()->HoldsBoard()) {
        Options.Clear();
        SaveGameSettings();
        Session.SaveGame(Options);
    }
    SaveStarsKey();
    Options.SetInt("oldgame", OldKind);
    AGameWnd::SaveOptions();
}

void BattleField::LoadOptions(bool atStartup) {
    AGameWnd::LoadOptions(atStartup);
    TheStarsEffect = Options.GetInt("stars", 1) > 0;
    OldKind = Options.GetInt("oldgame", GameKind);
    if (!NOptions::IsGameKind(OldKind)) OldKind = GameKind;
    if (!Autosave && !NewGameArmed) {
        SavedGamePresent = true;
        return;
    }
    if (Autosave) {
        NewGameArmed = true;
        SavedGamePresent = true;
    }
    if (SavedGamePresent && Game()) {
        Session.RestoreSaved(Options);
        // A stored game that was refused (a bad tile, a board cut short)
        // would leave an empty board saying "Game over": deal a new game.
        if (!EditorRunning() && !Game()->HoldsBoard()) MakeGame(m_playing_game);
        ShowGame(false);
        ShowGame(true);
    }
    SavedGamePresent = true;
}

}  // namespace NMahJong
