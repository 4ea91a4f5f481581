// A slider made of sprites: optional arrows at both ends, a track and a thumb
// that is dragged along it, with an integer value in a range. It is no widget:
// the owner screen forwards mouse, key and tick events in its own coordinates
// and reads the value back. The track lives in the owner's sprites, the arrows
// and the thumb in its controls; the slider removes and deletes them.
#pragma once

#include <array>

class OClip;
class OClipButton;
class OEngine;

class AScrollBar {
public:
    // Copies the templates (an arrow template may be null: no arrow), lays
    // the parts out from (x, y) at depth z and adds them to the owner.
    AScrollBar(OEngine* owner, OClip* firstArrowTemplate, OClip* secondArrowTemplate, OClip* trackTemplate,
               OClip* thumbTemplate, int x, int y, int length, bool vertical, int z);
    ~AScrollBar();
    AScrollBar(const AScrollBar&) = delete;
    AScrollBar& operator=(const AScrollBar&) = delete;

    // The range between a and b whichever is larger; the value goes to its minimum.
    void SetRange(int a, int b, int step, int repeatDelayMs);
    void SetValue(int v);  // clamped to the range
    int GetValue() const { return value_; }

    // True when the press took a part of the slider.
    bool OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnMouseMove(int x, int y);
    // Repeats of held arrows and track; true when the owner should read the value.
    bool Tick(int elapsedMs);
    // The arrow keys along the slider, once it was pressed; true when the value changed.
    bool OnKeyDown(int key, int modifiers);

    static bool HitTest(const OClip* part, int x, int y);

    void SetVisible(bool on);
    void SetLevel(int level);
    void MoveTo(int x, int y, int z);
    void Enable() { active_ = true; }
    void Disable() { active_ = false; }

    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    double PixelsPerUnit() const { return pixelsPerUnit_; }
    bool IsActive() const { return active_; }
    OClipButton* FirstArrow() const { return firstArrow_; }
    OClipButton* SecondArrow() const { return secondArrow_; }
    OClip* Track() const { return track_; }
    OClipButton* Thumb() const { return thumb_; }

private:
    // Position and length along the slider.
    double Pos(const OClip* c) const;
    double Len(const OClip* c) const;
    void SetPos(OClip* c, double p);
    // Where the thumb stands for a value: flush with the end at the maximum.
    double ThumbPosFor(int v, bool endAtMax) const;
    double LastThumbPos() const;  // the farthest the thumb may go
    void PlaceThumb(bool endAtMax = false);
    void ComputePixelsPerUnit();
    void StepTrack();
    std::array<OClip*, 4> Parts() const;  // arrows, track, thumb; absent arrows null

    OEngine* owner_;
    OClipButton* firstArrow_ = nullptr;
    OClipButton* secondArrow_ = nullptr;
    OClip* track_ = nullptr;
    OClipButton* thumb_ = nullptr;
    int value_ = 0;
    int min_ = 0, max_ = 0;
    int step_ = 1;
    int repeatDelay_ = 100;
    int repeatCountdown_ = 100;
    int pressX_ = 0, pressY_ = 0;
    bool vertical_;
    double pixelsPerUnit_ = 0.0;
    int trackPage_ = 1;
    bool firstHeld_ = false, secondHeld_ = false, thumbHeld_ = false, trackHeld_ = false;
    bool active_ = false;
    double grabY_ = 0.0, grabX_ = 0.0;
};
