#include "screens/AOptionsWnd.h"

#include <algorithm>
#include <cmath>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "game/CDie.h"
#include "game/GameKinds.h"
#include "interface/ACheckBoxGroups.h"
#include "interface/AScrollBar.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr int kOnOffPicture = 3;   // clp/but3.clp
constexpr int kRadioPicture = 7;   // clp/but7.clp
constexpr int kVolumeMax = 65535;
constexpr int kSliderMax = 100;

const OClip* ButtonPicture(int n) {
    return n >= 0 && n < static_cast<int>(TheButtonClips.size()) ? TheButtonClips[n] : nullptr;
}

OClipButton* PictureButton(const char* file, const OPoint3& place) {
    auto* b = new OClipButton();
    b->Load(file);
    b->SetPos(place.x, place.y, place.z);
    b->SetFrame(0, 0);
    return b;
}

OPoint3 Key(OPoint3 CMahJongCfg::*key) { return TheScreenCfg ? TheScreenCfg->*key : OPoint3(-1, 0, 0); }

// Cuts toward zero: 12.9 becomes 12 and -0.5 becomes 0.
int Truncated(double v) { return static_cast<int>(std::trunc(v)); }

// The settings' place of a box, or the built-in one.
OPoint3 BoxPlace(OPoint3 CMahJongCfg::*key, int x, int y, int z) {
    const OPoint3* p = NScreens::SettingsPlace(key);
    return p ? OPoint3(Truncated(p->x), Truncated(p->y), Truncated(p->z)) : OPoint3(x, y, z);
}

// The remainder is dropped, so a volume may shrink on the way there and back: 32768 becomes 50,
// and VolumeOf(50) gives 32767. The ends are exact, 0 to 0 and 65535 to 100.
int SliderValue(int volume) { return static_cast<int>(static_cast<long long>(volume) * kSliderMax / kVolumeMax); }
int VolumeOf(int value) { return static_cast<int>(static_cast<long long>(value) * kVolumeMax / kSliderMax); }

// The game class whose tile sets the screen offers: in the editor the one
// that ran before it.
int OfferedClass() {
    NMahJong::BattleField* g = TheGameScreen;
    if (!g) return 0;
    return g->m_playing_game == NMahJong::PlayingEditor ? g->m_last_game : g->m_playing_game;
}

}  // namespace

AOptionsWnd::AOptionsWnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {
    next_ = PictureButton("clp/bs/n.clp", Key(&CMahJongCfg::m_vnext));
    previous_ = PictureButton("clp/bs/p.clp", Key(&CMahJongCfg::m_vpred));
    AddControl(next_);
    AddControl(previous_);

    tileSetCaption_ = NScreens::NewBubbleLabel(this, "Gew\xe4hlte Steingrafik");
    PlaceLabel(tileSetCaption_, &CMahJongCfg::m_vcurrentskin, NScreens::CentredX(this, tileSetCaption_), 63);
    AddWidget(tileSetCaption_);

    BuildEffectRow();

    const int hg = NScreens::GlyphHeight();
    const OPoint3 hint = BoxPlace(&CMahJongCfg::m_vhintcheck, 220, 2 * hg + 450, -1);
    hintBox_ = NewBox(kOnOffPicture, hint.x, hint.y, hint.z);
    hintLabel_ = NScreens::NewButton(this, "Tipps");
    // Needs the finished box, since the built-in place starts 5 to its right: a box 40 wide at x
    // 220 puts the label at 265.
    PlaceLabel(hintLabel_, &CMahJongCfg::m_vhint, Truncated(hint.x) + hintBox_->width + 5, Truncated(hint.y));
    AddWidget(hintLabel_);
}

AOptionsWnd::~AOptionsWnd() {
    // Goes first, while the screen's clip list that ClearPreview asks still exists. The sliders
    // are null if Create never ran, which delete allows.
    ClearPreview();
    delete soundSlider_;
    delete musicSlider_;
    delete effects_;
}

// AddControl passes the box to the screen, so the returned pointer is only for use and the
// destructor here does not delete it. Activate sets the real state later.
OClipCheckBox* AOptionsWnd::NewBox(int picture, double x, double y, double z) {
    auto* box = new OClipCheckBox();
    box->CopyFrom(ButtonPicture(picture));
    box->SetPos(x, y, z);
    box->Uncheck();
    AddControl(box);
    return box;
}

void AOptionsWnd::PlaceLabel(CLabel* label, OPoint3 CMahJongCfg::*key, int x, int y) {
    if (const OPoint3* p = NScreens::SettingsPlace(key))
        NScreens::PlaceAt(label, *p);
    else
        label->SetPos(x, y, -10);
}

// Texts, boxes, labels and place keys share one index, in the order EffectStars, EffectMoving,
// EffectNone, and OnOk compares the selected index with those names. Changing the order in one
// place would make a label select another effect.
void AOptionsWnd::BuildEffectRow() {
    const char* texts[3] = {"Laub", "Ausblenden", "Aus"};
    const OClip* picture = ButtonPicture(kRadioPicture);
    effects_ = new ARadioGroup(this, 0, 0, -1, 0, {picture, picture, picture}, false);
    for (int i = 0; i < 3; ++i) effectLabels_[i] = NScreens::NewButton(this, texts[i]);
    effectsCaption_ = NScreens::NewBubbleLabel(this, "Effekte");

    const int hg = NScreens::GlyphHeight();
    const int boxW = picture ? picture->width : 0;
    // The caption's place decides for the whole row. If it is set, the places of the boxes and
    // labels are read without a check of their own, so the settings have to give them all.
    const bool builtIn = !NScreens::SettingsPlace(&CMahJongCfg::m_veffects);
    if (builtIn) {
        int widths[3];
        for (int i = 0; i < 3; ++i) widths[i] = effectLabels_[i]->GetWidth() + 5 + boxW;
        const int y = 2 * hg + 420;
        effectsCaption_->SetPos(NScreens::CentredX(this, effectsCaption_), hg + 410, -10);
        // Centres the three box-and-label pairs with two gaps of 80. With a width of 800 and pairs
        // of 100, 150 and 80, x starts at (800 - 330 - 160) / 2 = 155, the next boxes stand at 335
        // and 565, and the row ends at 645, again 155 from the edge.
        int x = (Width() - widths[0] - widths[1] - widths[2] - 160) / 2;
        for (int i = 0; i < 3; ++i) {
            OClipCheckBox* box = effects_->Boxes()[i];
            box->SetPos(x, y, box->z);
            effectLabels_[i]->SetPos(x + boxW + 5, y, -10);
            x += widths[i] + 80;
        }
    } else {
        NScreens::PlaceAt(effectsCaption_, Key(&CMahJongCfg::m_veffects));
        OPoint3 CMahJongCfg::*boxes[3] = {&CMahJongCfg::m_vradiostars, &CMahJongCfg::m_vradiomoving,
                                          &CMahJongCfg::m_vradionone};
        OPoint3 CMahJongCfg::*labels[3] = {&CMahJongCfg::m_vstars, &CMahJongCfg::m_vmoving, &CMahJongCfg::m_vnone};
        for (int i = 0; i < 3; ++i) {
            const OPoint3 p = Key(boxes[i]);
            effects_->Boxes()[i]->SetPos(Truncated(p.x), Truncated(p.y), Truncated(p.z));
            NScreens::PlaceAt(effectLabels_[i], Key(labels[i]));
        }
    }
    AddWidget(effectsCaption_);
    for (CBubleButton* l : effectLabels_) AddWidget(l);
}

bool AOptionsWnd::Create() {
    LoadSharedPicture(frame_, "clp/sk2.clp");
    const int w = Width(), h = Height(), hg = NScreens::GlyphHeight();
    ok_ = NScreens::NewButton(this, "Ok");
    PlaceLabel(ok_, &CMahJongCfg::m_vok, 120, h - 40 - hg);
    cancel_ = NScreens::NewButton(this, "Abbrechen");
    PlaceLabel(cancel_, &CMahJongCfg::m_vcancel, w - 120 - cancel_->GetWidth(), h - 40 - hg);
    AFramedWnd::Create();
    SetTitle("Optionen", 0);

    const OPoint3 sound = BoxPlace(&CMahJongCfg::m_vsoundcheck, 220, 300, -1);
    soundBox_ = NewBox(kOnOffPicture, sound.x, sound.y, sound.z);
    soundLabel_ = NScreens::NewButton(this, "Sound");
    PlaceLabel(soundLabel_, &CMahJongCfg::m_vsound, Truncated(sound.x) + soundBox_->width + 10, 300);

    const OPoint3 autosave = BoxPlace(&CMahJongCfg::m_vautosavecheck, 300, 400, -1);
    autosaveBox_ = NewBox(kOnOffPicture, autosave.x, autosave.y, autosave.z);
    autosaveLabel_ = NScreens::NewButton(this, "Automatisches Speichern");
    PlaceLabel(autosaveLabel_, &CMahJongCfg::m_vautosave, Truncated(autosave.x) + autosaveBox_->width + 10, 400);

    const int musicY = 320 + soundBox_->height;
    const OPoint3 music = BoxPlace(&CMahJongCfg::m_vmusiccheck, 220, musicY, -1);
    musicBox_ = NewBox(kOnOffPicture, music.x, music.y, music.z);
    musicLabel_ = NScreens::NewButton(this, "Musik");
    PlaceLabel(musicLabel_, &CMahJongCfg::m_vmusic, Truncated(music.x) + musicBox_->width + 10, musicY);
    for (CBubleButton* l : {soundLabel_, autosaveLabel_, musicLabel_}) AddWidget(l);

    OClip track, thumb;
    track.Load("clp/scroll/isph.clp");
    thumb.Load("clp/scroll/isb.clp");
    // Reads the y of the finished box, so both boxes must be placed before the sliders are made.
    auto slider = [&](OPoint3 CMahJongCfg::*key, const OClipCheckBox* box) {
        const OPoint3 p = BoxPlace(key, 420, Truncated(box->y) + 5, -10);
        auto* s = new AScrollBar(this, nullptr, nullptr, &track, &thumb, Truncated(p.x), Truncated(p.y),
                                 SliderLength, false, Truncated(p.z));
        s->SetRange(0, kSliderMax, 1, 100);
        return s;
    };
    soundSlider_ = slider(&CMahJongCfg::m_vsoundscroll, soundBox_);
    musicSlider_ = slider(&CMahJongCfg::m_vmusicscroll, musicBox_);
    SortClips();
    return true;
}

OClipCheckBox* AOptionsWnd::EffectBox(int i) const {
    return effects_ && i >= 0 && i < static_cast<int>(effects_->Boxes().size()) ? effects_->Boxes()[i] : nullptr;
}

int AOptionsWnd::SetCount() const { return sets_ ? static_cast<int>(sets_->size()) : 0; }

// --------------------------------------------------------------- opening ----

void AOptionsWnd::ChooseTileSets() {
    // Cleared first, so that each early return leaves no list: SetCount then gives 0, the preview
    // stays empty and the arrows are hidden.
    sets_ = nullptr;
    selected_ = 0;
    const NMahJong::SGameKind* kind = NMahJong::FindPlaying(OfferedClass());
    if (!TheScreenCfg || !kind || kind->editor || !kind->tileSets) return;
    // The kind holds pointers to members, so sets_ points into TheScreenCfg and is not owned here.
    sets_ = &(TheScreenCfg->*(kind->tileSets->list));
    selected_ = TheScreenCfg->*(kind->tileSets->index);
}

void AOptionsWnd::Activate(OEngine** activeSlot) {
    NMahJong::BattleField* game = TheGameScreen;
    // The state to return to is read before any control changes. Volumes are kept in the players'
    // scale, not as slider values, so cancelling loses nothing to rounding.
    musicAtOpening_ = TheMusicOn;
    soundAtOpening_ = TheSound.IsEnabled();
    // A player without a volume control answers -1: the stored volume stands in.
    const int sound = TheSound.GetVolume(), music = TheMusic.GetVolume();
    soundVolumeAtOpening_ = sound >= 0 ? sound : (game ? game->SoundVolume : 0);
    musicVolumeAtOpening_ = music >= 0 ? music : (game ? game->MusicVolume : 0);
    soundSlider_->SetValue(SliderValue(soundVolumeAtOpening_));
    musicSlider_->SetValue(SliderValue(musicVolumeAtOpening_));

    auto show = [](OClipCheckBox* box, bool on) { on ? box->Check() : box->Uncheck(); };
    show(musicBox_, TheMusicOn);
    show(soundBox_, game && game->Sound);
    show(autosaveBox_, game && game->Autosave);

    ChooseTileSets();
    ShowTileSet();
    setAtOpening_ = selected_;

    effects_->Select(!TheEffectsOn ? EffectNone : TheStarsEffect ? EffectStars : EffectMoving);
    // With fewer than two sets there is nothing to step to. OnCommand looks at next_ alone, so
    // both arrows must be shown and hidden together.
    const bool stepping = SetCount() >= 2;
    next_->visible = stepping;
    previous_->visible = stepping;
    show(hintBox_, TheHintsOn);
    AFramedWnd::Activate(activeSlot);
}

// --------------------------------------------------------------- preview ----

void AOptionsWnd::ClearPreview() {
    // A clip in the screen's list has to leave it through RemoveClip, or the screen would keep a
    // pointer to a deleted clip. Emptying the vectors keeps the next call from meeting dead
    // pointers.
    for (std::vector<OClip*>* list : {&previewTiles_, &previewFrames_}) {
        for (OClip* c : *list) {
            if (HasClip(c))
                RemoveClip(c, true);
            else
                delete c;
        }
        list->clear();
    }
}

void AOptionsWnd::ShowTileSet() {
    ClearPreview();
    if (!sets_ || selected_ < 0 || selected_ >= SetCount()) return;
    const OClip* set = (*sets_)[selected_];
    if (!set) return;

    int x0, y0, xe, ye;
    const OPoint3 b = Key(&CMahJongCfg::m_vpreviewb);
    if (b.x == -1) {
        x0 = Truncated(next_->x) + next_->width + 5;
        xe = Truncated(previous_->x) - 5;
        y0 = 100;
        ye = Truncated(soundBox_->y) - 50;
    } else {
        const OPoint3 e = Key(&CMahJongCfg::m_vpreviewe);
        x0 = Truncated(b.x), y0 = Truncated(b.y), xe = Truncated(e.x), ye = Truncated(e.y);
    }

    OClip frame;
    frame.Load("clp/ld.clp");
    int x = x0, y = y0;
    const int faces = static_cast<int>(set->Frames().size());
    for (int i = 0; i < faces; ++i) {
        OClip* tile = NMahJong::NewFramePicture(set, i);
        // A row ends before a tile would cross the area's right end (the
        // arrows lie beyond it); a row starts while it starts above the
        // area's bottom.
        if (x + tile->width > xe && x > x0) {
            x = x0;
            y += tile->height;
        }
        if (y >= ye) {
            delete tile;
            break;
        }
        tile->SetPos(x, y, tile->z);
        auto* back = new OClip(&frame);
        back->SetPos(x, y, tile->z + 0.002);
        AddClip(tile);
        AddClip(back);
        previewTiles_.push_back(tile);
        previewFrames_.push_back(back);
        x += tile->width;
    }
    SortClips();
}

void AOptionsWnd::StepSet(int by) {
    const int n = SetCount();
    if (n < 2) return;
    // The result of % keeps the sign in C++, hence the added n: with 5 sets, stepping back from 0
    // gives -1, then 4, and stepping on from 4 gives 0. A stored index outside the list is also
    // brought back into range.
    selected_ = ((selected_ + by) % n + n) % n;
    ShowTileSet();
}

// ----------------------------------------------------------------- input ----

void AOptionsWnd::SoundFollowsBox() { TheSound.SetEnabled(soundBox_->IsChecked()); }

void AOptionsWnd::MusicFollowsBox() {
    // The flag has to change along with the box, because Tick copies it back. Switching on asks
    // for a random track and does not resume the stopped one.
    TheMusicOn = musicBox_->IsChecked();
    if (TheMusicOn)
        TheMusic.Play(OMusic::RandomTrack);
    else
        TheMusic.Stop();
}

void AOptionsWnd::VolumesFromSliders() {
    TheSound.SetVolume(VolumeOf(soundSlider_->GetValue()));
    TheMusic.SetVolume(VolumeOf(musicSlider_->GetValue()));
}

void AOptionsWnd::Toggle(OClipCheckBox* box) { box->IsChecked() ? box->Uncheck() : box->Check(); }

OClip* AOptionsWnd::OnMouseMove(int x, int y) {
    OClip* hit = AFramedWnd::OnMouseMove(x, y);
    // The sliders are not among the screen's controls, so the mouse is passed on by hand, relative
    // to the screen: with the screen at x 100, a cursor at 530 becomes 430. Writing the volumes on
    // each move makes a drag audible at once.
    soundSlider_->OnMouseMove(x - X(), y - Y());
    musicSlider_->OnMouseMove(x - X(), y - Y());
    VolumesFromSliders();
    return hit;
}

OClip* AOptionsWnd::OnLButtonDown(int x, int y) {
    OClip* hit = AFramedWnd::OnLButtonDown(x, y);
    soundSlider_->OnLButtonDown(x - X(), y - Y());
    musicSlider_->OnLButtonDown(x - X(), y - Y());
    return hit;
}

OClip* AOptionsWnd::OnLButtonUp(int x, int y) {
    // Must come first, because it toggles the box and the branches below read the new state. The
    // autosave and hint boxes have no branch of their own; OnOk reads them.
    OClip* released = AFramedWnd::OnLButtonUp(x, y);
    soundSlider_->OnLButtonUp();
    musicSlider_->OnLButtonUp();
    VolumesFromSliders();
    // A box toggles itself on the release; the settings follow it here.
    if (released == soundBox_)
        SoundFollowsBox();
    else if (released == musicBox_)
        MusicFollowsBox();
    else if (released)
        effects_->Select(released);
    return released;
}

void AOptionsWnd::OnCommand(CLabel* widget) {
    AFramedWnd::OnCommand(widget);
    if (!widget) return;
    if (widget == soundLabel_) {
        Toggle(soundBox_);
        SoundFollowsBox();
    } else if (widget == musicLabel_) {
        Toggle(musicBox_);
        MusicFollowsBox();
    } else if (widget == autosaveLabel_) {
        Toggle(autosaveBox_);
    } else if (widget == hintLabel_) {
        Toggle(hintBox_);
    } else {
        for (int i = 0; i < 3; ++i)
            if (widget == effectLabels_[i]) effects_->Select(i);
    }
}

void AOptionsWnd::OnCommand(OClip* control) {
    if (!next_->visible) return;
    if (control == next_)
        StepSet(1);
    else if (control == previous_)
        StepSet(-1);
}

int AOptionsWnd::OnKeyDown(int key, int modifiers) {
    if (key == plat::VK_LEFT || key == plat::VK_RIGHT) {
        soundSlider_->OnKeyDown(key, modifiers);
        musicSlider_->OnKeyDown(key, modifiers);
        return 0;
    }
    return AFramedWnd::OnKeyDown(key, modifiers);
}

void AOptionsWnd::Tick(int elapsedMs) {
    // Shows a change of TheMusicOn made elsewhere. Code that toggles musicBox_ must therefore
    // update the flag before the next tick, as MusicFollowsBox does, or the box springs back.
    TheMusicOn ? musicBox_->Check() : musicBox_->Uncheck();
    soundSlider_->Tick(elapsedMs);
    musicSlider_->Tick(elapsedMs);
    AFramedWnd::Tick(elapsedMs);
}

// --------------------------------------------------------------- closing ----

void AOptionsWnd::OnOk() {
    NMahJong::BattleField* game = TheGameScreen;
    if (game) {
        SPlayerOptions o = game->CurrentOptions();
        o.sound = soundBox_->IsChecked();
        o.music = musicBox_->IsChecked();
        o.autosave = autosaveBox_->IsChecked();
        o.effects = effects_->GetSelected() != EffectNone;
        o.hints = hintBox_->IsChecked();
        game->ChooseOptions(o);
        if (sets_ && selected_ != setAtOpening_) {
            if (!game->EditorRunning()) game->ApplyTileSet(selected_);
            const NMahJong::SGameKind* kind = NMahJong::FindPlaying(OfferedClass());
            if (TheScreenCfg && kind && kind->tileSets) TheScreenCfg->*(kind->tileSets->index) = selected_;
        }
    }
    TheStarsEffect = effects_->GetSelected() == EffectStars;
    Deactivate(0);
}

void AOptionsWnd::OnCancel() {
    // Undoes only the settings that act at once; the other choices have not left their controls.
    // The flag is restored before it decides between Play and Stop.
    TheMusicOn = musicAtOpening_;
    TheSound.SetEnabled(soundAtOpening_);
    TheSound.SetVolume(soundVolumeAtOpening_);
    TheMusic.SetVolume(musicVolumeAtOpening_);
    if (TheMusicOn)
        TheMusic.Play(OMusic::RandomTrack);
    else
        TheMusic.Stop();
    Deactivate(1);
}
