/*
 * Turns presses, drags, arrow keys and ticks into an integer value and keeps the thumb's place in
 * step with it. OnLButtonDown notes which part is held, Tick repeats the step for a held arrow or
 * track, and OnMouseMove derives the value from a dragged thumb. Pos, Len and SetPos hide the
 * direction, so the arithmetic is shared by horizontal and vertical sliders. SetRange must come
 * before use, as it sets the scale between pixels and units.
 */
#include "interface/AScrollBar.h"

#include <algorithm>
#include <array>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"

namespace {

constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

OClipButton* ButtonFrom(const OClip* source) {
    if (!source) return nullptr;
    auto* b = new OClipButton();
    b->CopyFrom(source);
    return b;
}

}  // namespace

AScrollBar::AScrollBar(OEngine* owner, OClip* firstArrowTemplate, OClip* secondArrowTemplate,
                       OClip* trackTemplate, OClip* thumbTemplate, int x, int y, int length, bool vertical,
                       int z)
    : owner_(owner), vertical_(vertical) {
    firstArrow_ = ButtonFrom(firstArrowTemplate);
    secondArrow_ = ButtonFrom(secondArrowTemplate);
    track_ = new OClip(trackTemplate);
    thumb_ = ButtonFrom(thumbTemplate);
    if (!thumb_) thumb_ = new OClipButton();  // no picture: nothing to hit or drag

    const int tw = track_->width, th = track_->height, bw = thumb_->width, bh = thumb_->height;
    if (!vertical) {
        // The length places the second arrow alone; the track keeps its template's size. With x =
        // 10, length 200 and 16-wide arrows, the second arrow stands at 194 and the track and
        // thumb start at 26.
        if (secondArrow_) secondArrow_->SetPos(x + length - secondArrow_->width, y, z);
        if (firstArrow_) {
            const int aw = firstArrow_->width, ah = firstArrow_->height;
            firstArrow_->SetPos(x, y, z);
            track_->SetPos(x + aw, y + ah / 2 - th / 2, z);
            thumb_->SetPos(x + aw, y + ah / 2 - bh / 2, z);
        } else {
            track_->SetPos(x, y, z);
            thumb_->SetPos(x, y + th / 2 - bh / 2, z);
        }
    } else {
        if (secondArrow_) secondArrow_->SetPos(x, y + length - secondArrow_->height, z);
        if (firstArrow_) {
            const int aw = firstArrow_->width, ah = firstArrow_->height;
            firstArrow_->SetPos(x, y, z);
            track_->SetPos(x + aw / 2 - tw / 2, y + ah, z);
            thumb_->SetPos(x + aw / 2 - bw / 2, y + ah, z);
        } else {
            track_->SetPos(x, y, z);
            thumb_->SetPos(x + tw / 2 - bw / 2, y, z);
        }
    }
    owner_->AddClip(track_);
    if (firstArrow_) owner_->AddControl(firstArrow_);
    if (secondArrow_) owner_->AddControl(secondArrow_);
    owner_->AddControl(thumb_);
    trackPage_ = step_;
}

AScrollBar::~AScrollBar() {
    // The owner refuses empty clips; those are still ours to delete.
    for (OClipButton* c : {firstArrow_, secondArrow_, thumb_}) {
        if (!c) continue;
        if (owner_->HasClip(c) || owner_->HasControl(c))
            owner_->RemoveControl(c, true);
        else
            delete c;
    }
    if (owner_->HasClip(track_))
        owner_->RemoveClip(track_, true);
    else
        delete track_;
}

std::array<OClip*, 4> AScrollBar::Parts() const { return {firstArrow_, secondArrow_, track_, thumb_}; }

double AScrollBar::Pos(const OClip* c) const { return vertical_ ? c->y : c->x; }

double AScrollBar::Len(const OClip* c) const { return vertical_ ? c->height : c->width; }

void AScrollBar::SetPos(OClip* c, double p) {
    if (vertical_)
        c->y = p;
    else
        c->x = p;
}

void AScrollBar::ComputePixelsPerUnit() {
    // A 200-pixel track with a 20-pixel thumb and the range 0 to 10 gives 180 / 10 = 18 pixels per
    // unit. An empty range gives 0 instead of a division by zero.
    pixelsPerUnit_ = max_ == min_ ? 0.0 : (Len(track_) - Len(thumb_)) / (max_ - min_);
}

// A track no longer than the thumb leaves the thumb at the track's start.
double AScrollBar::LastThumbPos() const {
    return std::max(Pos(track_), Pos(track_) + Len(track_) - Len(thumb_));
}

double AScrollBar::ThumbPosFor(int v, bool endAtMax) const {
    // The maximum goes straight to the end, free of rounding. In an empty range the one value is
    // minimum and maximum at once, and the thumb stays at the start unless endAtMax is set.
    if (v == max_ && (endAtMax || max_ != min_)) return LastThumbPos();
    return std::clamp(Pos(track_) + (v - min_) * pixelsPerUnit_, Pos(track_), LastThumbPos());
}

void AScrollBar::PlaceThumb(bool endAtMax) { SetPos(thumb_, ThumbPosFor(value_, endAtMax)); }

void AScrollBar::SetRange(int a, int b, int step, int repeatDelayMs) {
    // The limits may come in either order, but the scale must be computed after both are set.
    min_ = std::min(a, b);
    max_ = std::max(a, b);
    step_ = step;
    repeatDelay_ = repeatDelayMs;
    ComputePixelsPerUnit();
    value_ = min_;
    SetPos(thumb_, Pos(track_));
}

void AScrollBar::SetValue(int v) {
    value_ = std::clamp(v, min_, max_);
    PlaceThumb();
}

bool AScrollBar::HitTest(const OClip* part, int x, int y) {
    // Both edges count as hits: a part at x 5 with width 10 is hit from 5 to 15. An absent arrow
    // is null and is not hit.
    return part && part->x <= x && x <= part->x + part->width && part->y <= y && y <= part->y + part->height;
}

bool AScrollBar::OnLButtonDown(int x, int y) {
    if (HitTest(firstArrow_, x, y)) {
        firstHeld_ = true;
    } else if (HitTest(secondArrow_, x, y)) {
        secondHeld_ = true;
    } else if (HitTest(thumb_, x, y)) {
        // The thumb lies on the track and so must be tested before it. The grab offset keeps the
        // same point under the cursor: a thumb at 100 pressed at 107 stores -7, and a cursor at
        // 120 puts it at 113.
        thumbHeld_ = true;
        grabX_ = thumb_->x - x;
        grabY_ = thumb_->y - y;
    } else if (HitTest(track_, x, y)) {
        trackHeld_ = true;
        pressX_ = x;
        pressY_ = y;
    } else {
        return false;
    }
    // Releasing the button does not clear this, so the arrow keys go on working until Disable is
    // called.
    active_ = true;
    return true;
}

// The thumb follows the cursor pixel by pixel while the value counts whole units: at 18 pixels per
// unit an offset of 50 gives minimum + 2. The far end is tested first, so that rounding down can't
// miss the maximum.
void AScrollBar::OnMouseMove(int x, int y) {
    if (!thumbHeld_) return;
    const double p = vertical_ ? y + grabY_ : x + grabX_;
    const double last = LastThumbPos();
    SetPos(thumb_, std::clamp(p, Pos(track_), last));
    const double at = Pos(thumb_);
    // An empty range, or a track no longer than the thumb, has no units to count.
    if (at >= last)
        value_ = max_;
    else if (pixelsPerUnit_ <= 0.0)
        value_ = min_;
    else
        value_ = min_ + static_cast<int>((at - Pos(track_)) / pixelsPerUnit_);
}

void AScrollBar::OnLButtonUp() {
    // Snaps a dragged thumb to its value's exact place, for example from offset 50 back to 36 for
    // two units of 18 pixels.
    PlaceThumb();
    firstHeld_ = secondHeld_ = thumbHeld_ = trackHeld_ = false;
}

void AScrollBar::StepTrack() {
    const int press = vertical_ ? pressY_ : pressX_;
    const double thumbStart = Pos(thumb_), thumbLen = Len(thumb_);
    // Takes a page only if the thumb then still stops short of the press, or if the page lands
    // exactly on the limit. With a 20-pixel thumb, 18 pixels per unit, page 1 and a press at 100
    // from the track's start, value 4 ends at 92 and is taken, while value 5 would end at 110 and
    // is not.
    if (press > thumbStart + thumbLen) {
        const int grown = value_ + trackPage_;
        if (grown <= max_ && (ThumbPosFor(grown, false) + thumbLen < press || grown == max_)) value_ = grown;
    } else if (press < thumbStart) {
        const int shrunk = value_ - trackPage_;
        if (shrunk >= min_ && (ThumbPosFor(shrunk, false) > press || shrunk == min_)) value_ = shrunk;
    }
    if (value_ == min_ || value_ == max_) trackHeld_ = false;
}

bool AScrollBar::Tick(int elapsedMs) {
    if (!active_) return false;
    // The countdown runs whenever the slider is active, held or not, so the first step after a
    // press may come sooner than a full delay. With a delay of 100 and ticks of 40 it fires on the
    // third tick, and the 20 ms overshoot is dropped.
    repeatCountdown_ -= elapsedMs;
    if (repeatCountdown_ > 0) return false;
    repeatCountdown_ = repeatDelay_;
    if (!firstHeld_ && !secondHeld_ && !thumbHeld_ && !trackHeld_) return false;
    // The drag has already set the value and the thumb; placing the thumb here would make it jump
    // to whole units under the cursor.
    if (thumbHeld_) return true;
    if (firstHeld_ && value_ > min_) value_ = std::max(min_, value_ - step_);
    if (secondHeld_ && value_ < max_) value_ = std::min(max_, value_ + step_);
    if (trackHeld_) StepTrack();
    PlaceThumb();
    return true;
}

bool AScrollBar::OnKeyDown(int key, int modifiers) {
    if (!active_) return false;
    int v = value_;
    if (key == (vertical_ ? kKeyUp : kKeyLeft))
        --v;
    else if (key == (vertical_ ? kKeyDown : kKeyRight))
        ++v;
    else
        return false;
    // Keys move by one unit whatever step_ is, and at a limit the key counts as not handled.
    if (v < min_ || v > max_) return false;
    value_ = v;
    PlaceThumb(true);
    return true;
}

void AScrollBar::SetVisible(bool on) {
    for (OClip* c : Parts())
        if (c) owner_->SetClipVisible(c, on);
}

void AScrollBar::SetLevel(int level) {
    for (OClip* c : Parts())
        if (c) c->SetLevel(level);
}

void AScrollBar::MoveTo(int x, int y, int z) {
    // The anchor is the part the constructor put at (x, y). Every part moves by the same offset,
    // so the thumb keeps its place on the track.
    const OClip* anchor = firstArrow_ ? static_cast<OClip*>(firstArrow_) : track_;
    const double dx = x - anchor->x, dy = y - anchor->y;
    for (OClip* c : Parts())
        if (c) c->SetPos(c->x + dx, c->y + dy, z);
}
