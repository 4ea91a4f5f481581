/*
 * Turns a label's bubble into a push button that handles a click in two steps: a mouse release
 * sets clickPending_, and a later Tick hands the button to its screen. Overlay sprites follow the
 * caps and pieces one for one, so SetText, SetPos, Show, Hide and SetLevel first let CLabel change
 * the bubble and then bring the overlay into line with it. OnMouseMove keeps hover_, which SetText
 * reads to give rebuilt parts the right look. In the plain style the glyphs fade and spread
 * instead, driven by fading_, fadeUp_ and spread_, and the report waits until the fade has ended.
 */
#include "interface/CBubleButton.h"

#include <algorithm>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "interface/AMyEngine.h"

namespace {

// FadeStep moves the level by 20 a tick up to 246 and the glyphs by one pixel a tick up to 3. From
// level 200 it runs 220, 240, 246 and ends together with the spread; from level 100 it needs eight
// ticks, long after the spread is done.
constexpr int kPressedLevel = 246;
constexpr int kFadeStep = 20;
constexpr int kSpread = 3;

// The overlay of one bubble part: a clip of two sub-clips made from frame 0
// of the template's sub-clip 1 (a template of two sub-clips) or of its
// sub-clips 2 and 3 (four or more). Null for any other template.
OClip* MakeOverlay(const OClip* source) {
    if (!source) return nullptr;
    int n = source->GetSubClipCount();
    if (n != 2 && n < 4) return nullptr;
    auto* overlay = new OClip();
    OClip* normal = overlay->AddSubClip();
    OClip* hover = overlay->AddSubClip();
    auto share = [](OClip* target, const OClip* from) {
        const OBitmap* frame = from ? from->GetFrameBitmap(0) : nullptr;
        if (frame) target->AddFrame(new OBitmap(frame));
    };
    // With two sub-clips the hover sub-clip gets no frame but still exists, so an overlay has two
    // sub-clips in either case and callers may select index 1.
    if (n == 2) {
        share(normal, source->GetSubClip(1));
    } else {
        share(normal, source->GetSubClip(2));
        share(hover, source->GetSubClip(3));
    }
    overlay->SetFrame(0, 0);
    return overlay;
}

}  // namespace

CBubleButton::CBubleButton(OEngine* owner, OClip* glyphFont, int tag, OClip* burstTemplate,
                           OClip* leftCapTemplate, OClip* rightCapTemplate, OClip* pieceTemplate,
                           unsigned pieceCount, bool hasOverlay)
    : CLabel(owner, glyphFont, tag, burstTemplate, leftCapTemplate, rightCapTemplate,
             pieceTemplate, pieceCount),
      hasOverlay_(hasOverlay) {
    style_ = pieceCount > 0 ? StyleBubble : StylePlain;
    if (!hasOverlay_) return;
    // Built from the copies CLabel's constructor has just made, so a part without a copy gets no
    // overlay. The piece overlay stays a template: it is not added to the owner, and the
    // destructor deletes it directly.
    overlayRight_ = MakeOverlay(rightCap_);
    overlayLeft_ = MakeOverlay(leftCap_);
    overlayPieceTemplate_ = MakeOverlay(pieceTemplate_);
    if (owner_) {
        if (overlayRight_) owner_->AddClip(overlayRight_);
        if (overlayLeft_) owner_->AddClip(overlayLeft_);
    }
}

CBubleButton::~CBubleButton() {
    delete overlayPieceTemplate_;
    overlayPieceTemplate_ = nullptr;
    for (OClip*& p : overlayPieces_) DropSprite(p);
    overlayPieces_.clear();
    DropSprite(overlayLeft_);
    DropSprite(overlayRight_);
}

// --- placement ---

void CBubleButton::PlaceOverlay() {
    auto follow = [](OClip* overlay, const OClip* part) {
        // CLabel puts bubble parts at z + 0.001, so the overlay lands at z - 0.009; a smaller z is
        // nearer the viewer.
        if (overlay && part) overlay->SetPos(part->x, part->y, part->z - 0.01);
    };
    follow(overlayLeft_, leftCap_);
    follow(overlayRight_, rightCap_);
    for (size_t i = 0; i < overlayPieces_.size() && i < pieces_.size(); ++i)
        follow(overlayPieces_[i], pieces_[i]);
}

void CBubleButton::SetText(const char* text, int x, int y, int z, int pitch) {
    // Must come first, since it replaces the sprites in pieces_ that the overlay is matched to. If
    // it refuses a text that is too long, the old pieces remain and the overlay is rebuilt on
    // them.
    CLabel::SetText(text, x, y, z, pitch);
    if (hasOverlay_) {
        for (OClip* cap : {overlayLeft_, overlayRight_}) {
            if (!cap) continue;
            cap->SetLevel(level_);
            cap->visible = shown_;
        }
        for (OClip*& p : overlayPieces_) DropSprite(p);
        overlayPieces_.clear();
        if (overlayPieceTemplate_) {
            int sub = (hover_ && overlayPieceTemplate_->GetSubClipCount() >= 2) ? 1 : 0;
            for (size_t i = 0; i < pieces_.size(); ++i) {
                auto* o = new OClip(overlayPieceTemplate_);
                o->SetFrame(0, sub);
                o->SetLevel(level_);
                o->visible = shown_;
                overlayPieces_.push_back(o);
                if (owner_) owner_->AddClip(o);
            }
        }
        PlaceOverlay();
        // CLabel::SetText sorted before these overlay sprites were added and placed, so the owner
        // has to sort again.
        if (owner_) owner_->SortClips();
    }
    // Fresh pieces are copies of the template, so the hover look is applied again for a pointer
    // that is still over the button.
    int sub = hover_ ? 1 : 0;
    for (OClip* part : BubbleParts()) part->SetFrame(0, sub);
}

void CBubleButton::SetPos(double x, double y, double z) {
    CLabel::SetPos(x, y, z);
    if (hasOverlay_) {
        PlaceOverlay();
        if (owner_) owner_->SortClips();
    }
}

void CBubleButton::ShowOverlay(bool on) {
    for (OClip* cap : {overlayLeft_, overlayRight_})
        if (cap) cap->visible = on;
    for (OClip* p : overlayPieces_) p->visible = on;
}

// The overlay takes shown_ as CLabel left it, not simply true, because CLabel ignores the call
// when it has neither text nor bubble. Hide works the same way.
void CBubleButton::Show() {
    CLabel::Show();
    ShowOverlay(shown_);
}

void CBubleButton::Hide() {
    CLabel::Hide();
    ShowOverlay(shown_);
}

void CBubleButton::SetLevel(int level) {
    CLabel::SetLevel(level);
    for (OClip* cap : {overlayLeft_, overlayRight_})
        if (cap) cap->SetLevel(level);
    for (OClip* p : overlayPieces_) p->SetLevel(level);
}

// --- hit tests ---

bool CBubleButton::HitRect(const OClip* part, double x, double y) {
    // Half open: a part at x 10 with width 20 covers 10 to 29, so adjoining parts share no column.
    return part && part->x <= x && x < part->x + part->width && part->y <= y &&
           y < part->y + part->height;
}

bool CBubleButton::IsTransparentAt(const OClip* part, double x, double y) {
    // A missing, hidden or missed part counts as transparent, which is why OnTransparentPart asks
    // HitRect first.
    if (!part || !part->visible || !HitRect(part, x, y)) return true;
    const OBitmap* frame = part->display.empty() ? nullptr : part->display[0];
    if (!frame || !frame->HasPixels()) return true;
    double lx = x - part->x - frame->xOffset;
    double ly = y - part->y - frame->yOffset;
    // The negative test precedes the cast, which would turn -0.5 into column 0.
    if (lx < 0 || ly < 0 || lx >= frame->Width() || ly >= frame->Height()) return true;
    return frame->GetPixel(static_cast<int>(lx), static_cast<int>(ly)) == frame->GetColorKey();
}

bool CBubleButton::OnTransparentPart(double x, double y) const {
    for (const OClip* part : BubbleParts())
        if (HitRect(part, x, y) && IsTransparentAt(part, x, y)) return true;
    return false;
}

// --- input ---

void CBubleButton::SetHoverLook(bool over) {
    int sub = over ? 1 : 0;
    // Without an overlay the first piece decides for the whole bubble: it lights up only if that
    // piece has a second sub-clip, and goes back only if it now shows one.
    bool pieceLooks = !pieces_.empty() && pieces_.front()->GetSubClipCount() > 1;
    bool pieceShowsHover = !pieces_.empty() && pieces_.front()->GetSubClipIndex() > 0;
    bool plainSwitch = over ? pieceLooks : pieceShowsHover;

    if (!hasOverlay_) {
        if (plainSwitch)
            for (OClip* part : BubbleParts()) part->SetFrame(0, sub);
        return;
    }
    // Pieces switch together with their overlay; a part without an overlay
    // switches as it would without one.
    if (overlayPieceTemplate_) {
        if (overlayPieceTemplate_->GetSubClipCount() > 1) {
            for (OClip* p : pieces_) p->SetFrame(0, sub);
            for (OClip* p : overlayPieces_) p->SetFrame(0, sub);
        }
    } else if (plainSwitch) {
        for (OClip* p : pieces_) p->SetFrame(0, sub);
    }
    // Each cap follows its own overlay; a cap without one falls back on the first piece's test.
    auto cap = [&](OClip* part, OClip* overlay) {
        if (!part) return;
        if (overlay) {
            if (overlay->GetSubClipCount() > 1) {
                part->SetFrame(0, sub);
                overlay->SetFrame(0, sub);
            }
        } else if (plainSwitch) {
            part->SetFrame(0, sub);
        }
    };
    cap(leftCap_, overlayLeft_);
    cap(rightCap_, overlayRight_);
}

bool CBubleButton::BubbleRect(Rect& r) const {
    std::vector<OClip*> parts = BubbleParts();
    if (parts.empty()) return false;
    const OClip* first = parts.front();
    const OClip* last = parts.back();
    r.left = first->x;
    r.top = first->y;
    // The right and bottom edges are the last covered pixels: x 10 and width 20 give 29.
    r.right = last->x + last->width - 1;
    r.bottom = last->y + last->height - 1;
    return true;
}

bool CBubleButton::OnMouseMove(int x, int y, bool buttonDown) {
    if (pieces_.empty() || !pieces_.front()->visible) return false;
    Rect r;
    bool over = false;
    if (BubbleRect(r)) {
        std::vector<OClip*> parts = BubbleParts();
        int left = static_cast<int>(r.left);
        int top = static_cast<int>(r.top);
        int right = static_cast<int>(parts.back()->x) + parts.back()->width - 1;
        int bottom = static_cast<int>(parts.back()->y) + parts.back()->height - 1;
        over = x >= left && x <= right && y >= top && y <= bottom && !OnTransparentPart(x, y);
    }
    SetHoverLook(over);
    hover_ = over;
    return over;
}

bool CBubleButton::OnLButtonDown(int x, int y) { return false; }

bool CBubleButton::OnLButtonUp(int x, int y) {
    if (style_ == StylePlain) return OnPlainRelease(x, y);
    if (pieces_.empty() || !pieces_.front()->visible) return false;
    Rect r;
    if (!BubbleRect(r)) return false;
    // Strict on all four sides, unlike hovering: with edges 10 and 29 a release counts from 11 to
    // 28.
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) {
        // Assigned, not combined: two releases before a tick make one report, and a later one on a
        // transparent pixel withdraws an earlier one.
        clickPending_ = !OnTransparentPart(x, y);
        return true;
    }
    return false;
}

// --- frame tick ---

void CBubleButton::Tick(int elapsedMs) {
    // CLabel::Tick is not called, so the label's animation modes do not advance here. The fade
    // steps first, so a click can be reported in the tick that ends it.
    if (style_ == StylePlain) FadeStep();
    if (clickPending_ && !fading_) {
        // Cleared before the handler runs, so a nested tick cannot report the same click twice.
        clickPending_ = false;
        if (auto* screen = dynamic_cast<AMyEngine*>(owner_)) {
            // Taken before the call, because afterwards no member may be touched until the token
            // shows that the button still exists.
            std::weak_ptr<int> alive = LifeToken();
            screen->OnCommand(static_cast<CLabel*>(this));
            if (alive.expired()) return;  // the handler deleted this button
        }
    }
    // The countdown runs only while the glyphs rest in the pressed state. With 2000 ms and ticks
    // of 50 ms the way back starts on the 40th counted tick.
    if (style_ == StylePlain && autoRelease_ && !fading_ && fadeUp_ && spread_ > 0) {
        releaseCountdown_ -= elapsedMs;
        if (releaseCountdown_ <= 0) {
            fading_ = true;
            fadeUp_ = false;
        }
    }
}

// --- plain style (no button of this program is built so) ---

bool CBubleButton::OnPlainRelease(int x, int y) {
    int f = FirstGlyph();
    if (f < 0 || !glyphs_[f]->visible || fading_) return false;
    bool hit = false;
    for (OClip* g : glyphs_)
        if (g && HitRect(g, x, y)) hit = true;
    if (!hit) return false;
    const OClip* first = glyphs_[f];
    // A first glyph away from its home means the button is still pressed, so another press is
    // refused until the glyphs are back.
    if (first->x != homes_[f].x || first->y != homes_[f].y) return false;
    fading_ = true;
    fadeUp_ = true;
    fadeLevel_ = level_;
    releaseCountdown_ = releaseReload_;
    clickPending_ = true;
    return true;
}

void CBubleButton::SpreadGlyphs(int dy) {
    // Even glyphs move by dy and odd ones against it: three calls with 1 put glyph 0 three pixels
    // lower and glyph 1 three higher. The same number of calls with -1 undoes this, which spread_
    // counts.
    for (int i = 0; i < MaxText; ++i)
        if (glyphs_[i]) glyphs_[i]->y += (i % 2 == 0) ? dy : -dy;
}

void CBubleButton::FadeStep() {
    if (!fading_) return;
    if (fadeUp_) {
        fadeLevel_ = std::min(fadeLevel_ + kFadeStep, kPressedLevel);
        if (spread_ < kSpread) {
            SpreadGlyphs(1);
            ++spread_;
        }
        if (fadeLevel_ >= kPressedLevel && spread_ >= kSpread) fading_ = false;
    } else {
        fadeLevel_ = std::max(fadeLevel_ - kFadeStep, level_);
        if (spread_ > 0) {
            SpreadGlyphs(-1);
            --spread_;
        }
        // Pointing fadeUp_ upwards again readies the next press, and spread_ at 0 keeps the
        // automatic release from starting.
        if (fadeLevel_ <= level_ && spread_ == 0) {
            fading_ = false;
            fadeUp_ = true;
        }
    }
    for (OClip* g : glyphs_)
        if (g) g->SetLevel(fadeLevel_);
}

void CBubleButton::ResetPress() {
    fading_ = false;
    fadeUp_ = true;
    fadeLevel_ = level_;
    releaseCountdown_ = releaseReload_;
    // Zeroing the count is right only together with ResetGlyphPositions below, which takes the
    // glyphs home in one go. A pending click survives and is reported on the next tick.
    spread_ = 0;
    for (OClip* g : glyphs_)
        if (g) g->SetLevel(fadeLevel_);
    ResetGlyphPositions();
}

void CBubleButton::SetAutoRelease(bool on, int ms) {
    autoRelease_ = on;
    // Switching on also restarts a countdown in progress; switching off leaves both times as they
    // are.
    if (on) releaseCountdown_ = releaseReload_ = ms;
}
