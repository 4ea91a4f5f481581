// Sprite controls: clips that take mouse and key input from their screen
// (OEngine's control list, screen-local coordinates). Their sub-clips are the
// control's pictures.
//
// "Inside" is the clip's box with both edges included (x within [x, x + width],
// y within [y, y + height]), the clip visible, and for a pixel-exact control
// not on a colour-key pixel of the current frame.
#pragma once

#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

class OClipControl : public OClip {
public:
    OClipControl() = default;

    virtual bool OnMouseMove(int x, int y, bool buttonDown) { return false; }
    virtual bool OnLButtonDown(int x, int y) { return false; }
    virtual bool OnLButtonUp(int x, int y) { return false; }
    virtual bool OnKeyDown(int key, int modifiers) { return false; }
    virtual void OnChar(int ch, int modifiers) {}
    virtual void SetFocus(bool on) {}

    // True outside the current frame or on one of its colour-key pixels.
    bool IsTransparentAt(int x, int y) const;
    bool IsStill() const override { return StillState(); }

    bool pressed = false;     // pressed inside; cleared by the screen's button-up walk
    bool focused = false;     // gets key and character events
    bool pixelExact = false;  // key-coloured pixels count as outside

protected:
    bool InBox(int x, int y) const;   // the box, edges included, and visible
    bool Inside(int x, int y) const;  // InBox and, when pixel-exact, not transparent
    // Shows sub-clip n from its first frame (out of range: sub-clip 0).
    void Show(int n) { SetFrame(0, n); }
    // The same, unless that sub-clip is the one shown already.
    void ShowUnlessCurrent(int n);
    void Restart() { SetFrame(0, -1); }
};

// Pictures: sub-clip 0 normal, 1 pressed, 2 hover. A button pressed and
// released over itself makes its screen call OnCommand with it.
class OClipButton : public OClipControl {
public:
    OClipButton() = default;

    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override { return false; }
    // On: hover picture; off: normal picture. The focused flag stays as it is.
    void SetFocus(bool on) override;

    bool hover = false;
};

// A one-line text edit drawn over its picture: the visible text is display
// entry 1, the caret a further entry while the edit has the focus. Printable
// characters 32 to 127 are accepted up to maxLength.
class OClipEdit : public OClipButton {
public:
    OClipEdit();
    ~OClipEdit() override;

    bool Load(const char* path) override;
    void CopyFrom(const OClip* source) override;
    // Blinks the caret; the edit's frames do not animate and its life does not run.
    void Tick(int elapsedMs) override;
    bool IsStill() const override { return false; }

    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    void SetFocus(bool on) override;

    const std::string& GetText() const { return text_; }
    // Replaces the text (caret and scroll are kept inside it); Render shows it.
    void SetText(const std::string& text);
    int GetCaret() const { return caret_; }
    int GetScroll() const { return scroll_; }
    bool IsCaretShown() const { return caretShown_; }
    const OBitmap& TextBitmap() const { return textBmp_; }
    const OBitmap& CaretBitmap() const { return caretBmp_; }
    // Redraws the visible text into the text bitmap / sizes and places the caret.
    void Render();
    void PlaceCaret();
    // Width with the edit's font of the text from the scroll index to the caret.
    int CaretX();

    int maxLength = 255;
    int leftMargin = 0, topMargin = 0;
    int areaWidth = 1, areaHeight = 1;  // set to the clip's size when loaded or copied
    OFont font;                         // a copy of TheFont taken at construction

    // The blink timer shared by every edit.
    static int blinkTimer;

private:
    void AttachText();
    int TextWidth(const std::string& s);
    int FitWidth() const { return areaWidth - leftMargin; }
    void ScrollToCaretEnd();

    std::string text_;
    int caret_ = 0;
    int scroll_ = 0;
    bool caretShown_ = false;
    OBitmap textBmp_;
    OBitmap caretBmp_;
};

// Pictures: with fewer than 6 sub-clips 0 unchecked, 1 checked; with 6 or more
// also 2/3 unchecked/checked pressed and 4/5 unchecked/checked hover. The box
// toggles when the button is released over it; it never causes OnCommand.
class OClipCheckBox : public OClipControl {
public:
    OClipCheckBox() = default;
    ~OClipCheckBox() override;

    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override;

    void Check();
    void Uncheck();
    bool IsChecked() const { return checked_; }
    // A text 10 pixels right of the box, centred in height (display entry 1).
    void SetLabel(const char* text);
    const std::string& GetLabel() const { return label_; }

private:
    bool Six() const { return GetSubClipCount() >= 6; }
    int Plain() const { return checked_ ? 1 : 0; }
    int PressedPicture() const { return Six() ? (checked_ ? 3 : 2) : Plain(); }

    std::string label_;
    bool checked_ = false;
    OBitmap* labelBmp_ = nullptr;
};
