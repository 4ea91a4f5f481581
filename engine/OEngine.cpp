#include "engine/OEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"

namespace {

// Serial of the tick walks of all screens; a clip remembers the walk it was
// ticked in, so that no clip is ticked twice in one walk.
uint64_t g_tickSerial = 0;

int Trunc(double v) {
    if (!(v > -1e9)) return -1000000000;  // also NaN
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// The pixel column (or row) at which a display entry lands: where Draw puts it
// (truncated toward zero), or for a smooth draw where DrawSmooth puts it.
int LandAt(double pos, int offset, bool smooth) {
    double v = pos + offset;
    if (smooth && v < 0) return Trunc(v - 1);
    return Trunc(v);
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Bound(const RECT& a, const RECT& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT EntryBox(const OClip* clip, const OBitmap* e) {
    int l = LandAt(clip->x, e->xOffset, clip->smoothDraw);
    int t = LandAt(clip->y, e->yOffset, clip->smoothDraw);
    return RECT{l, t, l + e->Width(), t + e->Height()};
}

// The box the clip covers now: display entry 0, grown by any overlays.
RECT DrawnBox(const OClip* clip) {
    RECT box{};
    const OBitmap* f = clip->display.empty() ? nullptr : clip->display[0];
    if (f) box = EntryBox(clip, f);
    else box = RECT{Trunc(clip->x), Trunc(clip->y), Trunc(clip->x), Trunc(clip->y)};
    for (size_t i = 1; i < clip->display.size(); ++i)
        if (clip->display[i]) box = Bound(box, EntryBox(clip, clip->display[i]));
    return box;
}

// Whether the clip paints every pixel of r itself: one of its frames is an
// opaque copy (no mask, no key, level 0) whose box holds r, so that neither
// the fill nor anything drawn before the clip shows there.
bool Covers(const OClip* clip, const RECT& r) {
    if (!clip->visible || clip->smoothDraw) return false;
    for (const OBitmap* e : clip->display) {
        if (!e || !e->HasPixels() || e->HasMask() || e->level > 0) continue;
        const int key = e->GetColorKey();
        if (key >= 0 && key <= 0xFFFFFF) continue;
        const RECT box = EntryBox(clip, e);
        if (box.left <= r.left && box.top <= r.top && box.right >= r.right && box.bottom >= r.bottom) return true;
    }
    return false;
}

// The positions of one longest strictly rising subsequence of v.
std::vector<size_t> LongestRising(const std::vector<size_t>& v) {
    std::vector<size_t> tails;  // tails[k]: position of the smallest end of a run of length k + 1
    std::vector<size_t> before(v.size(), SIZE_MAX);
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), v[i], [&v](size_t p, size_t x) { return v[p] < x; });
        if (at != tails.begin()) before[i] = *(at - 1);
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    std::vector<size_t> run;
    for (size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = before[p]) run.push_back(p);
    return run;
}

}  // namespace

OEngine::OEngine(OWindow* owner, int x, int y, int w, int h) : owner_(owner) { SetRect(x, y, w, h); }

OEngine::~OEngine() {
    delete back_;
    back_ = nullptr;
    RemoveAll(true);
}

bool OEngine::SetRect(int x, int y, int w, int h) {
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    still_ = false;
    if (back_) {
        delete back_;
        back_ = new OBitmap(w_, h_);
        back_->fillColor = background_;
    }
    return true;
}

bool OEngine::HasClip(const OClip* clip) const {
    return std::find(clips_.begin(), clips_.end(), clip) != clips_.end();
}

bool OEngine::HasControl(const OClip* control) const {
    return std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

// ------------------------------------------------------------- the lists ----

void OEngine::AddClip(OClip* clip) {
    if (!clip || clip->IsEmpty() || HasClip(clip)) return;
    clip->drawn.lastVisible = false;
    clips_.push_back(clip);
    ++listVersion_;
}

void OEngine::AddControl(OClipControl* control) {
    if (!control || control->IsEmpty()) return;
    if (!HasClip(control)) {
        control->drawn.lastVisible = false;
        clips_.push_back(control);
        ++listVersion_;
    }
    if (!HasControl(control)) controls_.push_back(control);
}

RECT OEngine::RemovalRect(const OClip* clip) const {
    const OClipDrawn& d = clip->drawn;
    const int tx = Trunc(clip->x), ty = Trunc(clip->y);
    RECT r{std::min(d.lastX, tx), std::min(d.lastY, ty), std::max(d.lastX, tx) + clip->width,
           std::max(d.lastY, ty) + clip->height};
    // Overlays may reach past the clip's own size; the last drawn box covers them.
    return Bound(r, RECT{d.lastX, d.lastY, d.lastX + d.lastW, d.lastY + d.lastH});
}

void OEngine::DropControl(const OClip* clip) {
    auto it = std::find(controls_.begin(), controls_.end(), clip);
    if (it != controls_.end()) controls_.erase(it);
}

void OEngine::DeleteClip(OClip* clip) {
    if (ticking_) {
        if (std::find(pendingDelete_.begin(), pendingDelete_.end(), clip) == pendingDelete_.end())
            pendingDelete_.push_back(clip);
    } else {
        delete clip;
    }
}

size_t OEngine::RemoveClip(OClip* clip, bool del) {
    auto it = std::find(clips_.begin(), clips_.end(), clip);
    if (it == clips_.end()) return clips_.size();
    dirty_.push_back(RemovalRect(clip));
    const size_t at = static_cast<size_t>(it - clips_.begin());
    clips_.erase(it);
    ++listVersion_;
    if (clip == tickCurrent_) tickCurrentGone_ = true;
    if (del) {
        // A deleted control must not stay where input would reach it.
        DropControl(clip);
        DeleteClip(clip);
    }
    return at;
}

void OEngine::RemoveControl(OClip* control, bool del) {
    if (!control) return;
    const bool inClips = HasClip(control);
    const bool inControls = HasControl(control);
    RemoveClip(control, del);
    DropControl(control);
    // A control that had left the clip list already is still deleted when asked.
    if (del && !inClips && inControls) DeleteClip(control);
}

void OEngine::RemoveAll(bool del) {
    controls_.clear();
    if (ticking_ && HasClip(tickCurrent_)) tickCurrentGone_ = true;
    std::vector<OClip*> all;
    all.swap(clips_);
    ++listVersion_;
    if (del)
        for (OClip* c : all) DeleteClip(c);
}

void OEngine::PurgeDead(bool del) {
    std::vector<OClip*> keep;
    std::vector<OClip*> dead;
    keep.reserve(clips_.size());
    for (OClip* c : clips_) {
        if (c->life == 0) dead.push_back(c);
        else keep.push_back(c);
    }
    if (dead.empty()) return;
    clips_.swap(keep);
    ++listVersion_;
    for (OClip* c : dead) {
        c->life = -1;
        dirty_.push_back(RemovalRect(c));
        if (c == tickCurrent_) tickCurrentGone_ = true;
        if (del) {
            DropControl(c);
            DeleteClip(c);
        }
    }
}

void OEngine::SortClips() {
    const size_t n = clips_.size();
    auto deeper = [this](size_t a, size_t b) { return clips_[a]->z > clips_[b]->z; };
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    if (std::is_sorted(order.begin(), order.end(), deeper)) return;
    std::stable_sort(order.begin(), order.end(), deeper);
    std::vector<OClip*> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = clips_[order[i]];
    clips_.swap(sorted);
    ++listVersion_;
    // A new drawing order changes the picture only where two sprites that
    // swapped overlap, inside both their boxes: repainting one sprite of every
    // swapped pair is enough. The sprites of a longest run that kept its order
    // swapped with none of each other, so every other sprite is marked.
    for (size_t i : LongestRising(order)) order[i] = n;
    for (size_t i = 0; i < n; ++i)
        if (order[i] != n) clips_[i]->MarkChanged();
}

void OEngine::SetClipVisible(OClip* clip, bool visible) {
    if (clip) clip->visible = visible;
}

// ------------------------------------------------------------------ tick ----

void OEngine::MoveClip(OClip* c, double frames) {
    if (!c->moving) return;
    if (c->waypoints.empty()) {
        c->x += frames * c->vx;
        c->y += frames * c->vy;
        c->z += frames * c->vz;
        return;
    }
    const OClipWaypoint wp = c->waypoints.front();
    const double dx = wp.x - c->x, dy = wp.y - c->y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    const double step = wp.speed * frames;
    if (step < dist) {
        c->x += dx / dist * step;
        c->y += dy / dist * step;
        return;
    }
    c->x = wp.x;
    c->y = wp.y;
    c->waypoints.pop_front();
    if (c->waypoints.empty()) {
        c->vx = 0;
        c->vy = 0;
        c->OnPathFinished(wp);
        if (!tickCurrentGone_) OnPathFinished(c, wp);
    } else {
        c->OnWaypointReached(wp);
        if (!tickCurrentGone_) OnWaypointReached(c, wp);
    }
}

bool OEngine::IsIdle() const {
    if (!still_ || !back_ || ticking_ || OClipChanges::count != changesSeen_ || listVersion_ != versionSeen_)
        return false;
    // A full redraw does not use the dirty rectangles, so they do not count there.
    return redrawMode_ == RedrawFull || (redrawMode_ == RedrawDirtyRects && dirty_.empty());
}

void OEngine::NoteRedrawn(bool allStill) {
    still_ = allStill;
    changesSeen_ = OClipChanges::count;
    versionSeen_ = listVersion_;
}

void OEngine::Tick(int elapsedMs) {
    // Nothing moved, changed or animates: the clips need no tick and the
    // picture no redraw (a skipped redraw would have shown the same).
    if (IsIdle()) {
        skipNextRedraw_ = false;
        return;
    }
    const int period = owner_ ? std::max(1, owner_->GetFramePeriod()) : 1;
    double frames = static_cast<double>(elapsedMs / period);
    if (frames > 5.0) frames = 5.0;

    // Handlers may add, remove or sort clips. Each clip is ticked once per walk
    // (its tick mark); when the list changed under a handler the walk starts
    // over and passes the clips already ticked. Clips removed with delete are
    // deleted after the walk, so no pointer in the list dangles meanwhile.
    const bool outer = !ticking_;
    ticking_ = true;
    const uint64_t serial = ++g_tickSerial;
    size_t i = 0;
    while (i < clips_.size()) {
        OClip* c = clips_[i];
        if (c->drawn.tickMark == serial) {
            ++i;
            continue;
        }
        c->drawn.tickMark = serial;
        const uint64_t version = listVersion_;
        tickCurrent_ = c;
        tickCurrentGone_ = false;
        MoveClip(c, frames);
        if (!tickCurrentGone_) c->Tick(elapsedMs);
        if (!tickCurrentGone_ && c->life == 0) {
            OnClipDead(c);
            if (!tickCurrentGone_) c->OnFinished();
            if (!tickCurrentGone_) {
                const bool undisturbed = listVersion_ == version;
                RemoveClip(c, true);
                tickCurrent_ = nullptr;
                if (!undisturbed) i = 0;  // else the next clip is at i now
                continue;
            }
        }
        tickCurrent_ = nullptr;
        if (listVersion_ == version) ++i;
        else i = 0;
    }
    tickCurrent_ = nullptr;
    tickCurrentGone_ = false;
    if (outer) {
        ticking_ = false;
        std::vector<OClip*> dead;
        dead.swap(pendingDelete_);
        for (OClip* c : dead) delete c;
    }

    if (skipNextRedraw_) {
        skipNextRedraw_ = false;
        return;
    }
    switch (redrawMode_) {
        case RedrawFull: FullRedraw(0); break;
        case RedrawMoved: MovedRedraw(); break;
        case RedrawDirtyRects: RedrawDirty(); break;
        default: break;
    }
}

// --------------------------------------------------------------- redraws ----

void OEngine::DrawEntries(const OClip* clip, const RECT* limit) {
    for (const OBitmap* e : clip->display) {
        if (!e) continue;
        const int ix = LandAt(clip->x, e->xOffset, clip->smoothDraw);
        const int iy = LandAt(clip->y, e->yOffset, clip->smoothDraw);
        RECT part{0, 0, e->Width(), e->Height()};
        if (limit) {
            RECT cut = Intersect(RECT{ix, iy, ix + e->Width(), iy + e->Height()}, *limit);
            if (cut.IsEmpty()) continue;
            part = RECT{cut.left - ix, cut.top - iy, cut.right - ix, cut.bottom - iy};
        }
        if (clip->smoothDraw) back_->DrawSmooth(e, clip->x + e->xOffset, clip->y + e->yOffset, limit ? &part : nullptr);
        else back_->Draw(e, ix, iy, limit ? &part : nullptr);
    }
}

void OEngine::BlitRect(const RECT& r) {
    if (!owner_) return;
    RECT c = Intersect(r, RECT{0, 0, w_, h_});
    if (c.IsEmpty()) return;
    owner_->Blit(back_, x_, y_, &c);
}

void OEngine::FullRedraw(int) {
    if (!back_) return;
    // Drawing starts at the last clip that covers the whole buffer (a
    // background picture); without one the buffer is filled first.
    size_t from = clips_.size();
    while (from > 0 && !Covers(clips_[from - 1], RECT{0, 0, back_->Width(), back_->Height()})) --from;
    back_->fillColor = background_;
    if (from == 0) back_->Fill(nullptr);
    else --from;
    bool allStill = true;
    for (size_t i = 0; i < clips_.size(); ++i) {
        OClip* c = clips_[i];
        allStill = allStill && c->IsStill();
        OClipDrawn& d = c->drawn;
        const RECT box = DrawnBox(c);
        d.curX = d.lastX = box.left;
        d.curY = d.lastY = box.top;
        d.curW = d.lastW = box.Width();
        d.curH = d.lastH = box.Height();
        d.curZ = Trunc(c->z);
        d.lastLevel = c->level;
        // What the back buffer now shows, so the next dirty test compares with it.
        d.lastVisible = c->visible;
        d.lastFrameId = c->FrameId();
        d.changed = false;
        if (c->visible && i >= from) DrawEntries(c, nullptr);
    }
    if (blitOn_ && owner_) owner_->Blit(back_, x_, y_, nullptr);
    NoteRedrawn(allStill);
}

void OEngine::MergeDirty(const RECT& r) {
    RECT grown = r;
    size_t i = 0;
    while (i < dirty_.size()) {
        if (Overlap(dirty_[i], grown)) {
            grown = RECT{std::min(grown.left, dirty_[i].left), std::min(grown.top, dirty_[i].top),
                         std::max(grown.right, dirty_[i].right), std::max(grown.bottom, dirty_[i].bottom)};
            dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (!grown.IsEmpty()) dirty_.push_back(grown);
}

void OEngine::TestClip(OClip* c) {
    OClipDrawn& d = c->drawn;
    const int frameId = c->FrameId();
    const RECT box = DrawnBox(c);
    d.curX = box.left;
    d.curY = box.top;
    d.curW = box.Width();
    d.curH = box.Height();
    d.curZ = Trunc(c->z);
    const bool unchanged = d.curX == d.lastX && d.curY == d.lastY && d.curW == d.lastW && d.curH == d.lastH &&
                           frameId == d.lastFrameId && !c->smoothDraw && c->visible == d.lastVisible &&
                           c->level == d.lastLevel && !d.changed;
    if (!unchanged) {
        if (d.lastVisible) MergeDirty(RECT{d.lastX, d.lastY, d.lastX + d.lastW, d.lastY + d.lastH});
        MergeDirty(RECT{d.curX, d.curY, d.curX + d.curW, d.curY + d.curH});
    }
    d.lastX = d.curX;
    d.lastY = d.curY;
    d.lastW = d.curW;
    d.lastH = d.curH;
    d.lastVisible = c->visible;
    d.lastLevel = c->level;
    d.lastFrameId = frameId;
    d.changed = false;
}

void OEngine::RedrawDirty() {
    if (!back_) return;
    bool allStill = true;
    for (OClip* c : clips_) {
        TestClip(c);
        allStill = allStill && c->IsStill();
    }
    back_->fillColor = background_;
    const RECT all{0, 0, back_->Width(), back_->Height()};
    for (const RECT& r : dirty_) {
        // The clips that reach into r, from the last one that covers it (then
        // r needs no fill).
        const RECT inside = Intersect(r, all);
        bool covered = false;
        shown_.clear();
        for (const OClip* c : clips_) {
            if (!c->visible) continue;
            const OClipDrawn& d = c->drawn;
            if (!Overlap(RECT{d.curX, d.curY, d.curX + d.curW, d.curY + d.curH}, r)) continue;
            if (!inside.IsEmpty() && Covers(c, inside)) {
                shown_.clear();
                covered = true;
            }
            shown_.push_back(c);
        }
        if (!covered) back_->Fill(&r);
        for (const OClip* c : shown_) DrawEntries(c, &r);
    }
    if (blitOn_)
        for (const RECT& r : dirty_) BlitRect(r);
    dirty_.clear();
    NoteRedrawn(allStill);
}

void OEngine::MovedRedraw() {
    if (!back_) return;
    back_->fillColor = background_;
    for (OClip* c : clips_) {
        if (!c->visible) continue;
        const OClipDrawn& d = c->drawn;
        const RECT now = DrawnBox(c);
        if (now.left == d.lastX && now.top == d.lastY && c->FrameId() == d.lastFrameId) continue;
        const int dx = d.lastX - now.left, dy = d.lastY - now.top;
        for (OBitmap* e : c->display) {
            if (!e) continue;
            const int keep = e->level;
            e->level = 256;  // silhouette in the back buffer's fill colour
            back_->Draw(e, LandAt(c->x, e->xOffset, false) + dx, LandAt(c->y, e->yOffset, false) + dy, nullptr);
            e->level = keep;
        }
        DrawEntries(c, nullptr);
        if (blitOn_) BlitRect(Bound(now, RECT{d.lastX, d.lastY, d.lastX + d.lastW, d.lastY + d.lastH}));
    }
}

void OEngine::RedrawChain() {
    if (!previous_) return;
    previous_->RedrawChain();
    previous_->FullRedraw(0);
}

// ----------------------------------------------------------------- stack ----

bool OEngine::IsOnStack(OEngine* const* slot) const {
    if (!slot) return false;
    // The depth bound only guards against a chain that was linked by hand.
    int depth = 0;
    for (const OEngine* p = *slot; p && depth < 100000; p = p->previous_, ++depth)
        if (p == this) return true;
    return false;
}

void OEngine::Activate(OEngine** activeSlot) {
    // Activating a screen that is already on the stack would make it a screen
    // below itself.
    if (IsOnStack(activeSlot)) return;
    delete back_;
    back_ = new OBitmap(w_, h_);
    back_->fillColor = background_;
    if (!activeSlot) return;
    activeSlot_ = activeSlot;
    previous_ = *activeSlot;
    *activeSlot = this;
    if (previous_) previous_->skipNextRedraw_ = true;
    SortClips();
    FullRedraw(0);
    int cx = 0, cy = 0;
    if (owner_) owner_->GetCursorClientPos(&cx, &cy);
    OnMouseMove(cx, cy);
}

void OEngine::Deactivate(int result) {
    delete back_;
    back_ = nullptr;
    if (!previous_ || !activeSlot_) return;
    // Unlinked before the screen below hears of it, so that its handlers may
    // open this screen again.
    OEngine* below = previous_;
    OEngine** slot = activeSlot_;
    previous_ = nullptr;
    activeSlot_ = nullptr;
    skipNextRedraw_ = true;
    *slot = below;
    below->FullRedraw(0);
    int cx = 0, cy = 0;
    if (owner_) owner_->GetCursorClientPos(&cx, &cy);
    below->OnMouseMove(cx, cy);
    below->OnChildClosed(this, result);
}

// ----------------------------------------------------------------- input ----

OClip* OEngine::OnMouseMove(int x, int y) {
    OClip* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnMouseMove(x - x_, y - y_, leftDown_)) result = c;
    }
    return result;
}

OClip* OEngine::OnLButtonDown(int x, int y) {
    leftDown_ = true;
    OClip* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnLButtonDown(x - x_, y - y_)) result = c;
    }
    return result;
}

OClip* OEngine::OnLButtonUp(int x, int y) {
    leftDown_ = false;
    OClip* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnLButtonUp(x - x_, y - y_)) {
            result = c;
            if (c->pressed) {
                OnCommand(c);
                return c;
            }
        }
        c->pressed = false;
    }
    return result;
}

void OEngine::OnChar(int ch, int modifiers) {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i]->focused) controls_[i]->OnChar(ch, modifiers);
}

int OEngine::OnKeyDown(int key, int modifiers) {
    using namespace plat;
    if (key == VK_TAB) {
        const size_t n = controls_.size();
        for (size_t i = 0; i < n && i < controls_.size(); ++i) {
            if (!controls_[i]->focused) continue;
            controls_[i]->SetFocus(false);
            const size_t next = (i + 1) % n;
            controls_[next]->SetFocus(true);
            // The walk goes on after the newly focused control; wrapping ends it.
            if (next <= i) break;
            i = next;
        }
        return 0;
    }
    const bool paste = (key == 86 && (modifiers & MOD_CTRL)) || (key == VK_INSERT && (modifiers & MOD_SHIFT)) ||
                       (key == VK_NUMPAD0 && (modifiers & MOD_SHIFT));
    if (paste) {
        char text[101] = {};
        if (owner_) owner_->GetClipboardText(text, 100);
        for (int k = 0; k < 100 && text[k]; ++k) {
            const int ch = static_cast<signed char>(text[k]);
            for (size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i]->focused) controls_[i]->OnChar(ch, 0);
        }
        return 0;
    }
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i]->focused) controls_[i]->OnKeyDown(key, modifiers);
    return 0;
}
