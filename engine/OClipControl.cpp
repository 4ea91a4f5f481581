/*
 * Turns mouse and key input into pictures, text and check state. Mouse handlers test the point
 * against the box, and for pixel-exact controls against the bitmap in display entry 0, then pick a
 * sub-clip and show it through SetFrame; their result tells whether the control took the event.
 * The edit and the check box draw text into bitmaps of their own, which sit in the display list as
 * overlays. Such pixel changes are invisible to the screen's dirty test, so they end in
 * MarkChanged.
 */
#include "engine/OClipControl.h"

#include <algorithm>

#include "platform/Keys.h"

// ------------------------------------------------------------ the base ----

bool OClipControl::IsTransparentAt(int px, int py) const {
    const OBitmap* f = display.empty() ? nullptr : display[0];
    // Without a picture every point counts as transparent, so a pixel-exact control cannot be hit
    // until it has one.
    if (!f || !f->HasPixels()) return true;
    // Goes from screen to frame coordinates: with x 100 and xOffset 5, px 112 is column 7.
    const double lx = px - x - f->xOffset;
    const double ly = py - y - f->yOffset;
    // Tested before the casts below, which would turn -0.5 into column 0. The far edges are
    // excluded here, though InBox includes them, as no pixel lies there.
    if (lx < 0 || lx >= f->Width() || ly < 0 || ly >= f->Height()) return true;
    return f->GetPixel(static_cast<int>(lx), static_cast<int>(ly)) == f->GetColorKey();
}

bool OClipControl::InBox(int px, int py) const {
    // With both edges included, a control 20 wide at x 100 reaches from 100 to 120, which is 21
    // columns.
    return visible && px >= x && px <= x + width && py >= y && py <= y + height;
}

bool OClipControl::Inside(int px, int py) const {
    return InBox(px, py) && !(pixelExact && IsTransparentAt(px, py));
}

void OClipControl::ShowUnlessCurrent(int n) {
    // Applies SetFrame's own fallback before comparing. On a button with two pictures, hover asks
    // for 2 and gets 0; comparing 2 itself would restart picture 0 on every mouse move.
    const int shown = (n >= 0 && n < GetSubClipCount()) ? n : 0;
    if (shown != GetSubClipIndex()) Show(n);
}

// -------------------------------------------------------------- button ----

bool OClipButton::OnMouseMove(int px, int py, bool buttonDown) {
    if (Inside(px, py)) {
        // The pressed picture needs both the flag and the button held down, so dragging in from
        // elsewhere shows hover.
        ShowUnlessCurrent(pressed && buttonDown ? 1 : 2);
        return true;
    }
    SetFocus(false);
    return false;
}

bool OClipButton::OnLButtonDown(int px, int py) {
    if (Inside(px, py)) {
        // With fewer than two pictures there is no pressed one, so the current picture restarts as
        // the only feedback.
        if (GetSubClipCount() >= 2) Show(1);
        else Restart();
        pressed = true;
        return true;
    }
    Restart();
    return false;
}

// A release is a move with the button up: hover picture when over the button, normal picture when
// not.
bool OClipButton::OnLButtonUp(int px, int py) { return OnMouseMove(px, py, false); }

void OClipButton::SetFocus(bool on) {
    if (on) {
        if (!focused) {
            ShowUnlessCurrent(2);
            hover = true;
        }
    } else {
        ShowUnlessCurrent(0);
        hover = false;
    }
}

// ---------------------------------------------------------------- edit ----

int OClipEdit::blinkTimer = 0;

OClipEdit::OClipEdit() : font(TheFont) {}

// The display list points at two bitmap members that are destroyed before the OClip base runs
// Clear. That works because Clear drops these pointers without using them.
OClipEdit::~OClipEdit() = default;

bool OClipEdit::Load(const char* path) {
    const bool ok = OClip::Load(path);
    // Done even when loading failed, since the overlays may have been dropped by then.
    AttachText();
    return ok;
}

void OClipEdit::CopyFrom(const OClip* source) {
    OClip::CopyFrom(source);
    AttachText();
}

void OClipEdit::AttachText() {
    // A new picture drops the overlays; put the text (and a shown caret) back.
    display.erase(std::remove_if(display.begin() + 1, display.end(),
                                 [this](const OBitmap* b) { return b == &textBmp_ || b == &caretBmp_; }),
                  display.end());
    // Clear leaves a null entry 0, so position 1 is valid even without a picture.
    display.insert(display.begin() + 1, &textBmp_);
    if (caretShown_) display.push_back(&caretBmp_);
    areaWidth = width;
    areaHeight = height;
    Render();
    if (caretShown_) PlaceCaret();
}

void OClipEdit::SetText(const std::string& text) {
    text_ = text;
    const int len = static_cast<int>(text_.size());
    // The order matters: the caret is cut to the text, then the scroll to the caret, which keeps 0
    // <= scroll_ <= caret_ <= length. With caret 8 and scroll 5, a new text of 3 characters sets
    // both to 3.
    caret_ = std::min(caret_, len);
    scroll_ = std::min(scroll_, caret_);
}

void OClipEdit::Tick(int elapsedMs) {
    // The caret bitmap has no pixels until PlaceCaret has run once, so there is nothing to blink
    // before that.
    if (!caretBmp_.HasPixels()) return;
    blinkTimer += elapsedMs;
    if (blinkTimer <= 300) return;
    blinkTimer = 0;
    // The blink phase is read from the caret's own pixel, not from a flag. Filled with the back
    // colour, which is also its colour key, the caret disappears.
    const bool showsText = caretBmp_.GetPixel(0, 0) == font.color;
    caretBmp_.fillColor = showsText ? font.backColor : font.color;
    caretBmp_.Fill(nullptr);
    // The screen's dirty test cannot see pixels change.
    MarkChanged();
}

int OClipEdit::TextWidth(const std::string& s) {
    if (s.empty()) return 0;
    // TheFont is global and may hold another edit's font, so it is set before each measurement.
    TheFont = font;
    int w = 0, h = 0;
    textBmp_.GetTextExtent(s.c_str(), &w, &h);
    return w;
}

int OClipEdit::CaretX() {
    // A caret at the scroll index stands at the left edge of the visible text.
    if (scroll_ >= caret_) return 0;
    return TextWidth(text_.substr(static_cast<size_t>(scroll_), static_cast<size_t>(caret_ - scroll_)));
}

void OClipEdit::PlaceCaret() {
    // Made anew in the text colour, so a caret that was blinked out shows again as soon as it
    // moves.
    caretBmp_.Create(2, std::max(1, font.size), font.color);
    caretBmp_.SetColorKey(font.backColor);
    caretBmp_.xOffset = (text_.empty() ? 0 : CaretX()) + leftMargin;
    caretBmp_.yOffset = topMargin + 3;
    MarkChanged();
}

void OClipEdit::Render() {
    // Margins as large as the area would give a size of 0 or less; the bitmap keeps at least one
    // pixel each way.
    const int w = std::max(1, areaWidth - leftMargin);
    const int h = std::max(1, areaHeight - topMargin);
    textBmp_.Create(w, h, font.backColor);
    textBmp_.xOffset = leftMargin;
    textBmp_.yOffset = topMargin;
    if (scroll_ < static_cast<int>(text_.size())) {
        TheFont = font;
        textBmp_.TextOut(text_.c_str() + scroll_, 0, 0);
    }
    // With the back colour as key, the edit's picture shows around the letters.
    textBmp_.SetColorKey(font.backColor);
    MarkChanged();
}

// Searches from 0 because the caret may have moved either way. With characters 10 pixels wide, a
// fit width of 50 and caret 8, the loop stops at scroll 3, where the distance is 50, and the step
// back leaves 2.
void OClipEdit::ScrollToCaretEnd() {
    scroll_ = 0;
    while (scroll_ < caret_ && CaretX() > FitWidth()) ++scroll_;
    if (scroll_ > 0) --scroll_;
}

bool OClipEdit::OnMouseMove(int px, int py, bool buttonDown) {
    // Uses the box alone, so hovering works over key-coloured pixels even when the edit is
    // pixel-exact.
    if (!buttonDown && InBox(px, py)) {
        if (GetSubClipCount() >= 3 && GetSubClipIndex() != 2) Show(2);
        return true;
    }
    ShowUnlessCurrent(0);
    return false;
}

bool OClipEdit::OnLButtonDown(int px, int py) {
    if (Inside(px, py)) {
        // This puts the caret at the start of the text, wherever the click landed.
        SetFocus(true);
        if (GetSubClipCount() >= 2) Show(1);
        else Restart();
        return true;
    }
    SetFocus(false);
    Restart();
    return false;
}

void OClipEdit::SetFocus(bool on) {
    focused = on;
    if (on) {
        // An edit that has the focus already must not get a second caret entry.
        if (!caretShown_) display.push_back(&caretBmp_);
        caret_ = 0;
        const bool scrolled = scroll_ != 0;
        scroll_ = 0;
        caretShown_ = true;
        if (scrolled) Render();  // the visible text follows the scroll
        PlaceCaret();
    } else if (caretShown_) {
        auto it = std::find(display.rbegin(), display.rend(), &caretBmp_);
        // erase needs a forward iterator, and base() points one past the element found in reverse,
        // hence the step with next.
        if (it != display.rend()) display.erase(std::next(it).base());
        caretShown_ = false;
        MarkChanged();  // the caret must leave the screen too
    }
}

bool OClipEdit::OnKeyDown(int key, int modifiers) {
    using namespace plat;
    const int len = static_cast<int>(text_.size());
    switch (key) {
        case VK_LEFT:
            if (caret_ > 0) {
                // The caret is at the left edge of the visible text, so the text scrolls first;
                // otherwise caret_ would drop below scroll_.
                if (caret_ == scroll_) {
                    --scroll_;
                    Render();
                }
                --caret_;
                PlaceCaret();
            }
            break;
        case VK_RIGHT:
            if (caret_ < len) {
                // Measured before the caret moves, so the text scrolls by one character per key
                // press once the caret is past the fit width.
                if (CaretX() > FitWidth()) {
                    ++scroll_;
                    Render();
                }
                ++caret_;
                PlaceCaret();
            }
            break;
        case VK_DELETE:
            if (caret_ < len) {
                text_.erase(static_cast<size_t>(caret_), 1);
                // The caret keeps its index and the text before it is unchanged, so it need not be
                // placed again.
                Render();
            }
            break;
        case VK_HOME:
            caret_ = 0;
            scroll_ = 0;
            Render();
            PlaceCaret();
            break;
        case VK_END:
            caret_ = len;
            // Has to come before Render, which draws from scroll_.
            ScrollToCaretEnd();
            Render();
            PlaceCaret();
            break;
        default:
            break;
    }
    return false;
}

void OClipEdit::OnChar(int ch, int modifiers) {
    if (ch == plat::VK_BACK) {
        if (!text_.empty() && caret_ > 0) {
            text_.erase(static_cast<size_t>(caret_ - 1), 1);
            --caret_;
            ScrollToCaretEnd();
        }
    } else {
        // Only the low byte counts: 0x141 becomes 0x41 and is inserted as 'A'.
        const int c = ch & 0xFF;
        if (c >= 32 && c <= 127 && static_cast<int>(text_.size()) < maxLength) {
            text_.insert(text_.begin() + caret_, static_cast<char>(c));
            ++caret_;
            if (CaretX() > FitWidth()) ++scroll_;
        }
    }
    Render();
    PlaceCaret();
}

// ----------------------------------------------------------- check box ----

OClipCheckBox::~OClipCheckBox() { delete labelBmp_; }

bool OClipCheckBox::OnMouseMove(int px, int py, bool buttonDown) {
    if (Inside(px, py)) {
        if (!Six()) Show(Plain());
        else if (!buttonDown) Show(checked_ ? 5 : 4);
        return true;
    }
    Show(Plain());
    return false;
}

bool OClipCheckBox::OnLButtonDown(int px, int py) {
    if (Inside(px, py)) {
        // Pressing changes only the picture; checked_ flips on release.
        Show(PressedPicture());
        return true;
    }
    Show(Plain());
    return false;
}

bool OClipCheckBox::OnLButtonUp(int px, int py) {
    if (Inside(px, py)) {
        // Flipped before the picture is chosen: releasing over an unchecked box with six pictures
        // shows 3, with two pictures 1.
        checked_ = !checked_;
        Show(PressedPicture());
        return true;
    }
    Show(Plain());
    return false;
}

bool OClipCheckBox::OnKeyDown(int key, int modifiers) {
    // The key code is not looked at; whatever key arrives toggles the box.
    if (checked_) Uncheck();
    else Check();
    return false;
}

void OClipCheckBox::Check() {
    checked_ = true;
    Show(1);
}

void OClipCheckBox::Uncheck() {
    checked_ = false;
    Show(0);
}

void OClipCheckBox::SetLabel(const char* text) {
    label_ = text ? text : "";
    // Created once and reused, so the pointer in the display list stays valid when the label
    // changes.
    if (!labelBmp_) labelBmp_ = new OBitmap();
    // Allows 10 pixels per character: a label of 5 characters gets 50x16.
    labelBmp_->Create(static_cast<int>(label_.size()) * 10, 16);
    labelBmp_->TextOut(label_.c_str(), 0, 0);
    // Uses the size the clip has now, so the pictures have to be in place before the label is set.
    labelBmp_->xOffset = width + 10;
    labelBmp_->yOffset = (height - 16) / 2;
    // Emptying the clip drops overlays but not labelBmp_, so the list is searched and the label
    // put back if it is gone.
    if (std::find(display.begin(), display.end(), labelBmp_) == display.end()) display.push_back(labelBmp_);
    MarkChanged();
}
