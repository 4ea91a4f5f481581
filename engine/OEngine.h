// The base of every screen: its sprites in drawing order, its sprite controls
// in input order, its back buffer and dirty rectangles, and its place on the
// screen stack.
//
// Screens form a stack over one current-screen slot: Activate puts a screen
// over the one in the slot, Deactivate(result) makes the screen below current
// again and tells it (OnChildClosed). Only the current screen ticks and gets
// input; the screens below are only repainted (RedrawChain).
//
// Redraw modes: 1 full redraw, 2 moved sprites, 3 dirty rectangles. A dirty
// redraw compares each clip with what was last drawn of it (OClipDrawn),
// merges the old and new boxes of changed clips into the dirty rectangles,
// then refills and redraws only those. Changes it cannot see (pixels drawn
// into a frame, a new colour key) need OClip::MarkChanged or FullRedraw.
//
// Ownership: the screen owns the clips it holds once added and deletes them in
// its destructor (RemoveAll with delete). Removing a clip with delete while
// the screen ticks defers the delete to the end of the tick, so handlers run
// from Tick may add, remove and sort clips freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ORect.h"

class OBitmap;
class OClip;
class OClipControl;
class OWindow;
struct OClipWaypoint;

class OEngine {
public:
    enum RedrawMode : int { RedrawFull = 1, RedrawMoved = 2, RedrawDirtyRects = 3 };

    OEngine(OWindow* owner, int x, int y, int w, int h);
    OEngine(const OEngine&) = delete;
    OEngine& operator=(const OEngine&) = delete;

    // Deletes the back buffer and every clip.
    virtual ~OEngine();
    // RemoveClip through this slot, then the control leaves the control list.
    virtual void RemoveControl(OClip* control, bool del);
    // Adds the rectangle of the clip's last and present place to the dirty
    // rectangles and takes it out of the clip list (deleting it when del; a
    // deleted control also leaves the control list). Returns the index in the
    // clip list after the removed clip (the end when it was not there).
    virtual size_t RemoveClip(OClip* clip, bool del);
    virtual void RemoveAll(bool del);
    // Takes every clip whose life has ended out of the list (life -1 afterwards).
    virtual void PurgeDead(bool del);
    // A null or empty clip, or one already held, is ignored.
    virtual void AddControl(OClipControl* control);
    virtual void AddClip(OClip* clip);
    // Moves, animates, removes ended clips and redraws by the redraw mode.
    virtual void Tick(int elapsedMs);
    // Mouse coordinates are window client coordinates; results are the last
    // control that answered true, or null.
    virtual OClip* OnMouseMove(int x, int y);
    virtual bool OnRButtonDown(int x, int y) { return false; }
    virtual bool OnRButtonUp(int x, int y) { return false; }
    virtual OClip* OnLButtonDown(int x, int y);
    virtual OClip* OnLButtonUp(int x, int y);
    virtual bool OnLButtonDblClk(int x, int y) { return false; }
    virtual int OnKeyDown(int key, int modifiers);
    virtual bool OnKeyUp(int key, int modifiers) { return false; }
    // A pressed control was released over itself. Widgets of higher layers
    // report themselves here too; tell senders apart by pointer.
    virtual void OnCommand(OClip* control) {}
    virtual void OnChar(int ch, int modifiers);
    virtual void OnChildClosed(OEngine* child, int result) {}
    virtual void OnClipDead(OClip* clip) {}
    virtual void OnWaypointReached(OClip* clip, const OClipWaypoint& waypoint) {}
    virtual void OnPathFinished(OClip* clip, const OClipWaypoint& waypoint) {}
    // Makes a fresh back buffer. With a slot: the screen in it becomes the one
    // below, this screen becomes current and is drawn at once. A screen that is
    // already on the slot's stack is refused (nothing changes).
    virtual void Activate(OEngine** activeSlot);
    // Drops the back buffer; the screen below becomes current, is redrawn and
    // gets OnChildClosed(this, result) (0 Ok/yes, 1 cancel/no).
    virtual void Deactivate(int result);

    bool SetRect(int x, int y, int w, int h);
    // Stable sort by depth, the largest z first (a smaller z is drawn in front).
    void SortClips();
    void SetClipVisible(OClip* clip, bool visible);
    void FullRedraw(int ignored = 0);
    void RedrawDirty();
    void MovedRedraw();
    void RedrawChain();
    // Merges a rectangle into the dirty rectangles (overlapping ones are absorbed).
    void MergeDirty(const RECT& r);
    // True when this screen is in the slot or below the screen in it.
    bool IsOnStack(OEngine* const* slot) const;

    OWindow* Owner() const { return owner_; }
    const std::vector<OClip*>& Clips() const { return clips_; }
    const std::vector<OClipControl*>& Controls() const { return controls_; }
    const std::vector<RECT>& DirtyRects() const { return dirty_; }
    bool HasClip(const OClip* clip) const;
    bool HasControl(const OClip* control) const;
    OBitmap* BackBuffer() const { return back_; }
    OEngine* Previous() const { return previous_; }
    // The current-screen slot this screen was activated on; null while it is
    // not on a stack. A screen opened over this one goes on the same slot.
    OEngine** ActiveSlot() const { return activeSlot_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int GetRedrawMode() const { return redrawMode_; }
    void SetRedrawMode(int mode) {
        redrawMode_ = mode;
        still_ = false;
    }
    int GetBackgroundColor() const { return background_; }
    void SetBackgroundColor(int rgb) {
        background_ = rgb;
        still_ = false;
    }
    bool GetBlit() const { return blitOn_; }
    void SetBlit(bool on) {
        blitOn_ = on;
        still_ = false;
    }
    // True when the next Tick would change nothing: the last redraw found
    // every clip still, and since then no clip anywhere changed, the list did
    // not change and (redrawing dirty rectangles) none are waiting. Such a
    // Tick returns at once, without walking the clips.
    bool IsIdle() const;
    bool IsLeftButtonDown() const { return leftDown_; }
    bool GetSkipNextRedraw() const { return skipNextRedraw_; }
    void SetSkipNextRedraw(bool on) { skipNextRedraw_ = on; }

protected:
    OWindow* owner_ = nullptr;
    std::vector<RECT> dirty_;
    std::vector<OClip*> clips_;
    std::vector<OClipControl*> controls_;
    int redrawMode_ = RedrawFull;
    int background_ = 0;
    int w_ = 0, h_ = 0;
    int x_ = 0, y_ = 0;
    bool blitOn_ = true;
    bool leftDown_ = false;
    OBitmap* back_ = nullptr;
    OEngine* previous_ = nullptr;
    bool skipNextRedraw_ = false;
    OEngine** activeSlot_ = nullptr;

private:
    void DeleteClip(OClip* clip);
    void DropControl(const OClip* clip);
    RECT RemovalRect(const OClip* clip) const;
    void TestClip(OClip* clip);
    void DrawEntries(const OClip* clip, const RECT* limit);
    void BlitRect(const RECT& r);
    void MoveClip(OClip* clip, double frames);
    // After a redraw: remembers whether every clip was still, and the changes
    // counted so far.
    void NoteRedrawn(bool allStill);
    bool CurrentGone() const { return tickCurrentGone_; }

    // The tick walk: clips removed with delete meanwhile are deleted at its end.
    bool ticking_ = false;
    OClip* tickCurrent_ = nullptr;
    bool tickCurrentGone_ = false;
    uint64_t listVersion_ = 0;
    std::vector<OClip*> pendingDelete_;
    // The clips a dirty rectangle redraws (kept to spare allocations).
    std::vector<const OClip*> shown_;

    // What the last redraw saw (IsIdle).
    bool still_ = false;
    uint64_t changesSeen_ = 0;
    uint64_t versionSeen_ = 0;
};
