// The push button: a glyph label on a bubble that lights up while the pointer
// is over it and, when the left button is released on it, reports itself to
// its screen's OnCommand(CLabel*) on the next frame tick.
//
// Bubble part templates show their normal look in sub-clip 0 and their hover
// look in sub-clip 1. An optional overlay layer, drawn just in front of the
// bubble, is built from the same templates: from sub-clips 2 and 3 of a
// template with four or more, from sub-clip 1 of a template with exactly two;
// a template with another number of sub-clips gives that part no overlay.
//
// Hover and clicks follow the bubble's rectangle, except on key-coloured
// pixels of the caps and pieces (the rounded ends).
#pragma once

#include <vector>

#include "interface/CLabel.h"

class CBubleButton : public CLabel {
public:
    enum Style : int { StyleBubble = -1, StylePlain = 0 };

    CBubleButton(OEngine* owner, OClip* glyphFont, int tag, OClip* burstTemplate,
                 OClip* leftCapTemplate, OClip* rightCapTemplate, OClip* pieceTemplate,
                 unsigned pieceCount, bool hasOverlay);
    ~CBubleButton() override;

    // Reports a pending click (the screen's OnCommand) when no fade runs.
    void Tick(int elapsedMs) override;
    // A release strictly inside the bubble answers true (the screen plays the
    // click sound); it becomes a pending click unless it lies on a transparent
    // pixel of a cap or piece.
    bool OnLButtonUp(int x, int y) override;
    bool OnLButtonDown(int x, int y) override;  // false: buttons react to the release
    // True while the pointer is over the bubble (edges included); switches the
    // hover look.
    bool OnMouseMove(int x, int y, bool buttonDown) override;

    void SetText(const char* text, int x, int y, int z, int pitch) override;
    void SetPos(double x, double y, double z) override;
    void Show() override;
    void Hide() override;
    void SetLevel(int level) override;

    void ResetPress();
    void SetAutoRelease(bool on, int ms);
    bool IsFading() const { return fading_; }
    bool IsFadeUp() const { return fadeUp_; }
    bool IsHovered() const { return hover_; }
    bool IsClickPending() const { return clickPending_; }
    int GetStyle() const { return style_; }

    static bool HitRect(const OClip* part, double x, double y);
    static bool IsTransparentAt(const OClip* part, double x, double y);

    OClip* OverlayLeftCap() const { return overlayLeft_; }
    OClip* OverlayRightCap() const { return overlayRight_; }
    const std::vector<OClip*>& OverlayPieces() const { return overlayPieces_; }

private:
    struct Rect {
        double left, top, right, bottom;
    };
    bool BubbleRect(Rect& r) const;  // false without bubble parts
    bool OnTransparentPart(double x, double y) const;
    void SetHoverLook(bool over);
    void PlaceOverlay();
    void ShowOverlay(bool on);
    void FadeStep();
    void SpreadGlyphs(int dy);
    bool OnPlainRelease(int x, int y);

    int style_ = StylePlain;
    int fadeLevel_ = 0;
    bool fading_ = false;
    bool fadeUp_ = true;
    bool clickPending_ = false;
    bool autoRelease_ = false;
    int releaseCountdown_ = 2000;
    bool hover_ = false;
    int releaseReload_ = 2000;
    int spread_ = 0;  // plain style: how far the glyphs are spread apart
    OClip* overlayLeft_ = nullptr;
    OClip* overlayRight_ = nullptr;
    OClip* overlayPieceTemplate_ = nullptr;
    std::vector<OClip*> overlayPieces_;
    bool hasOverlay_ = false;
};

// A label subclass with the label's behaviour and nothing added.
class CBubleEdit : public CLabel {
public:
    using CLabel::CLabel;
};
