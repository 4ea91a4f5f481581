/*
 * Runs a dialog screen with a frame picture, a title, an Ok and cancel pair and a drop shadow
 * copied from the screen below. Create hands the buttons and the frame to the base lists, and
 * Activate rebuilds the shadow strips and resets the buttons before the base class makes the
 * screen current. Enter, Escape and clicks on the two buttons end in the virtual OnOk and
 * OnCancel. Deactivate takes the strips away before it hands control back.
 */
#include "interface/AFramedWnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OSound.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kFullWidth = 800;

// A w x h copy of the source's pixels from (sx, sy); black where the area
// lies outside the source.
OBitmap* Grab(const OBitmap* source, int sx, int sy, int w, int h) {
    auto* strip = new OBitmap();
    // A failed Create still returns the bitmap object, so the callers can draw on the result and
    // wrap it in a clip without a null test.
    if (!strip->Create(w, h, 0)) return strip;
    if (!source || !source->HasPixels()) return strip;
    // Columns are clipped once, rows one by one below. With sx = -3, w = 10 and an 800-wide
    // source, x0 is 0 and x1 is 7, and the seven pixels land in strip columns 3 to 9.
    int x0 = std::max(0, sx), x1 = std::min(source->Width(), sx + w);
    if (x0 >= x1) return strip;
    for (int r = 0; r < h; ++r) {
        int y = sy + r;
        if (y < 0 || y >= source->Height()) continue;
        std::memcpy(strip->GetRow(r) + (x0 - sx) * 3, source->GetRow(y) + x0 * 3,
                    static_cast<size_t>(x1 - x0) * 3);
    }
    return strip;
}

}  // namespace

// The bottom strip shows the screen below under the dialog's last 5 rows,
// darkened from x = 5 on; the right strip its last 5 columns, darkened from
// y = 5 on. Both lie behind the frame (depth 25) and show through its margins.
SShadowStrips AddShadowStrips(OEngine& dialog, const OEngine* below) {
    constexpr int kSize = AFramedWnd::ShadowSize;
    int w = dialog.Width(), h = dialog.Height();
    if (!below || w <= kSize || h <= kSize) return {};
    const OBitmap* back = below->BackBuffer();
    // The back buffer counts from the lower screen's own corner. A 400 x 300 dialog at (200, 150)
    // over a screen at (0, 0) takes its bottom strip from (200, 445) and its right strip from
    // (595, 150).
    int dx = dialog.X() - below->X(), dy = dialog.Y() - below->Y();

    OBitmap* bottom = Grab(back, dx, dy + h - kSize, w, kSize);
    OBitmap* right = Grab(back, dx + w - kSize, dy, kSize, h);
    OBitmap dark;
    if (dark.Create(w, kSize, 0)) {
        dark.level = AFramedWnd::ShadowLevel;
        bottom->Draw(&dark, kSize, 0);
    }
    if (dark.Create(kSize, h, 0)) {
        dark.level = AFramedWnd::ShadowLevel;
        right->Draw(&dark, 0, kSize);
    }
    SShadowStrips strips;
    strips.bottom = new OClip();
    strips.bottom->AddFrame(bottom);
    strips.bottom->SetPos(0, h - kSize, 25);
    dialog.AddClip(strips.bottom);
    strips.right = new OClip();
    strips.right->AddFrame(right);
    strips.right->SetPos(w - kSize, 0, 25);
    dialog.AddClip(strips.right);
    return strips;
}

AFramedWnd::AFramedWnd(OWindow* owner, int x, int y, int w, int h)
    : AMyEngine(owner, x, y, w, h), frame_(new OClip()), wndX_(x), wndY_(y), wndW_(w), wndH_(h) {}

AFramedWnd::~AFramedWnd() {
    // What was never handed to the screen's lists is deleted here; the rest
    // goes with the widgets and sprites.
    if (ok_ && !HasWidget(ok_)) delete ok_;
    // Both pointers may name the same button, which must not be deleted twice.
    if (cancel_ && cancel_ != ok_ && !HasWidget(cancel_)) delete cancel_;
    if (frame_ && !HasClip(frame_)) delete frame_;
    ok_ = cancel_ = nullptr;
    frame_ = nullptr;
}

bool AFramedWnd::Create() {
    SetBackgroundColor(Background);
    if (ok_) AddWidget(ok_);
    if (cancel_) AddWidget(cancel_);
    // The frame is used without a null test, so a subclass must leave frame_ set until this call.
    frame_->SetPos(0, 0, 10);
    AddClip(frame_);
    return true;
}

void AFramedWnd::SetTitle(const char* text, int glyphFontIndex) {
    if (title_) {
        RemoveWidget(title_, true);
        title_ = nullptr;
    }
    const char* t = text ? text : "";
    OClip* font = (glyphFontIndex >= 0 && glyphFontIndex < 3) ? TheGlyphFonts[glyphFontIndex] : nullptr;
    // The count is capped at CLabel::MaxText, so text without an early end is not read beyond
    // that.
    auto pieces = static_cast<unsigned>(strnlen(t, CLabel::MaxText));
    title_ = new CLabel(this, font, TitleTag, nullptr, TheTitleBubble.left, TheTitleBubble.right,
                        TheTitleBubble.piece, pieces);
    title_->SetText(t, 0, 15, -10, 0);
    // The label starts at x 0 and moves once its width can be asked for. A 400-wide screen and a
    // 101-wide title give (400 - 5 - 101) / 2 = 147; floor also rounds down when the title is
    // wider than the screen and the result is negative.
    int x = static_cast<int>(std::floor((Width() - ShadowSize - title_->GetWidth()) / 2.0));
    title_->SetPos(x, 15, -10);
    AddWidget(title_);
}

OClip* AFramedWnd::OnLButtonUp(int x, int y) {
    OClip* control = AMyEngine::OnLButtonUp(x, y);
    // Widgets have already played their click inside the base call, so this covers sprite controls
    // alone.
    if (control) TheSound.Play(SoundClick, false);
    return control;
}

int AFramedWnd::OnKeyDown(int key, int modifiers) {
    if (key == kEnter) OnOk();
    else if (key == kEscape) OnCancel();
    else OEngine::OnKeyDown(key, modifiers);
    return 0;
}

void AFramedWnd::OnCommand(CLabel* widget) {
    if (!widget) return;
    if (widget == ok_) OnOk();
    else if (widget == cancel_) OnCancel();
}

void RemoveShadowStrips(OEngine& dialog, OClip*& bottom, OClip*& right) {
    for (OClip** s : {&bottom, &right}) {
        if (*s) dialog.RemoveClip(*s, true);
        *s = nullptr;
    }
}

void AFramedWnd::DropShadows() { RemoveShadowStrips(*this, bottomShadow_, rightShadow_); }

void AFramedWnd::Activate(OEngine** activeSlot) {
    if (activeSlot && IsOnStack(activeSlot)) {
        OEngine::Activate(activeSlot);  // refused: already open
        return;
    }
    SetBackgroundColor(Background);
    // Old strips go first, so that opening the dialog again does not stack a second pair. The new
    // ones must be made before the base call below, while *activeSlot still names the screen
    // underneath.
    DropShadows();
    if (activeSlot && Width() != kFullWidth) {
        SShadowStrips strips = AddShadowStrips(*this, *activeSlot);
        bottomShadow_ = strips.bottom;
        rightShadow_ = strips.right;
    }
    SetBlit(true);
    for (CBubleButton* b : {ok_, cancel_}) {
        if (!b) continue;
        b->ResetPress();
        b->SetAutoRelease(true, 500);
    }
    OEngine::Activate(activeSlot);
}

void AFramedWnd::Deactivate(int result) {
    DropShadows();
    OEngine::Deactivate(result);
}
