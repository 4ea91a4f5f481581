// The options screen: sound, music and autosave switches, the two volume
// sliders, the tile set of the running kind with a preview, the removal
// effect and hints. Sound, music and the volumes act while the screen is
// open and "Abbrechen" puts back what was there at opening; the other
// choices are taken on "Ok", which edits a copy of the player's options and
// applies it. The game screen writes the options file when it is told.
//
// The check boxes and picture buttons are controls of the screen, the
// labels its widgets; the sliders and the preview clips belong to the screen.
#pragma once

#include <vector>

#include "engine/OUtil.h"
#include "interface/AFramedWnd.h"

class AScrollBar;
class CMahJongCfg;
class ARadioGroup;
class CBubleButton;
class CLabel;
class OClipButton;
class OClipCheckBox;

class AOptionsWnd : public AFramedWnd {
public:
    // The effect boxes, in their order.
    enum { EffectStars, EffectMoving, EffectNone };
    static constexpr int SliderLength = 200;

    AOptionsWnd(OWindow* owner, int x, int y, int w, int h);
    ~AOptionsWnd() override;

    void Tick(int elapsedMs) override;
    OClip* OnMouseMove(int x, int y) override;
    OClip* OnLButtonDown(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override;
    using AFramedWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnCommand(OClip* control) override;
    // Loads the current options into the controls.
    void Activate(OEngine** activeSlot) override;
    bool Create() override;
    void OnOk() override;
    void OnCancel() override;

    // Rebuilds the preview of the selected tile set.
    void ShowTileSet();

    OClipCheckBox* SoundBox() const { return soundBox_; }
    OClipCheckBox* MusicBox() const { return musicBox_; }
    OClipCheckBox* AutosaveBox() const { return autosaveBox_; }
    OClipCheckBox* HintBox() const { return hintBox_; }
    OClipCheckBox* EffectBox(int i) const;
    CBubleButton* SoundLabel() const { return soundLabel_; }
    CBubleButton* MusicLabel() const { return musicLabel_; }
    CBubleButton* AutosaveLabel() const { return autosaveLabel_; }
    CBubleButton* HintLabel() const { return hintLabel_; }
    CBubleButton* EffectLabel(int i) const { return effectLabels_[i]; }
    CLabel* TileSetCaption() const { return tileSetCaption_; }
    CLabel* EffectsCaption() const { return effectsCaption_; }
    OClipButton* NextButton() const { return next_; }
    OClipButton* PreviousButton() const { return previous_; }
    AScrollBar* SoundSlider() const { return soundSlider_; }
    AScrollBar* MusicSlider() const { return musicSlider_; }
    const std::vector<OClip*>& PreviewTiles() const { return previewTiles_; }
    const std::vector<OClip*>& PreviewFrames() const { return previewFrames_; }
    int SelectedSet() const { return selected_; }
    int SetCount() const;

private:
    void BuildEffectRow();
    OClipCheckBox* NewBox(int picture, double x, double y, double z);
    void PlaceLabel(CLabel* label, OPoint3 CMahJongCfg::*key, int x, int y);
    // The tile-set list and index of the game class that the screen offers.
    void ChooseTileSets();
    void StepSet(int by);
    // The sound player's flag follows its box; the music follows its box.
    void SoundFollowsBox();
    void MusicFollowsBox();
    // Both players' volumes from the sliders.
    void VolumesFromSliders();
    void Toggle(OClipCheckBox* box);
    void ClearPreview();

    const std::vector<OClip*>* sets_ = nullptr;
    std::vector<OClip*> previewTiles_;
    std::vector<OClip*> previewFrames_;
    int selected_ = 0;
    int setAtOpening_ = 0;
    bool musicAtOpening_ = true;
    bool soundAtOpening_ = true;
    int musicVolumeAtOpening_ = 0;
    int soundVolumeAtOpening_ = 0;
    CBubleButton* musicLabel_ = nullptr;
    CBubleButton* soundLabel_ = nullptr;
    CBubleButton* autosaveLabel_ = nullptr;
    OClipButton* next_ = nullptr;
    OClipButton* previous_ = nullptr;
    CLabel* tileSetCaption_ = nullptr;
    CLabel* effectsCaption_ = nullptr;
    ARadioGroup* effects_ = nullptr;
    CBubleButton* effectLabels_[3] = {};
    OClipCheckBox* hintBox_ = nullptr;
    CBubleButton* hintLabel_ = nullptr;
    OClipCheckBox* soundBox_ = nullptr;
    OClipCheckBox* musicBox_ = nullptr;
    OClipCheckBox* autosaveBox_ = nullptr;
    AScrollBar* soundSlider_ = nullptr;
    AScrollBar* musicSlider_ = nullptr;
};
