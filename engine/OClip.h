// The sprite of the engine: an image or an animation that a screen (OEngine)
// positions, moves, animates and draws.
//
// Storage (what a loader fills, and how):
// - A clip holds either frames or sub-clips, never both. Frames are OBitmap
//   pointers owned by the clip; sub-clips are OClip pointers owned by the clip,
//   each a sequence of frames with `parent` pointing back. A button, for
//   example, has one sub-clip per state.
// - Fill a clip with AddFrame (appends a frame; grows width and height) and
//   AddSubClip (appends an empty sub-clip on the same shared section and
//   returns it; fill that with AddFrame). Adding a frame to a clip with
//   sub-clips, or a sub-clip to a clip with frames, empties it first.
// - Frames may be strips of one shared pixel section: SetSharedSection(dib)
//   keeps a hold on the section for the clip and its sub-clips (the loader
//   creates the ODib, hands it over, then Releases its own hold), and
//   SharedSection() is what each frame is created in:
//   `new OBitmap(w, h, clip->SharedSection())`.
// - A frame that is used more than once gets a further bitmap sharing its
//   pixels (`new OBitmap(frame)`, which takes level, key and offsets) whose
//   xOffset, yOffset and colour key are then set on their own.
// - Each frame's end-of-frame action and its two parameters live in the
//   frame bitmap (OBitmap::frameAction, p1, p2); set them with SetFrameAction
//   (frame index j, sub-clip -1 on the clip or sub-clip that holds it).
// - Offsets: OBitmap::xOffset / yOffset place a frame relative to the clip's
//   position. Colour keys: OBitmap::SetColorKey per frame (-1 = top-left pixel).
// - Before reading, a loader calls Clear() and ResetDefaults() (protected).
//
// The display list is what the screen draws: entry 0 is always the current
// frame (of a clip with sub-clips: the current sub-clip's current frame; null
// while there is none); controls append overlays (not owned) after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class OBitmap;
class ODib;

// A clip's public state that the screens watch: every write that changes the
// value counts in OClipChanges, so that a screen can tell a frame in which no
// clip anywhere changed without looking at its sprites. Reads convert to T.
struct OClipChanges {
    static inline uint64_t count = 0;
};

template <class T>
class OWatched {
public:
    explicit OWatched(T v = T()) : v_(v) {}
    OWatched(const OWatched& o) : v_(o.v_) {}
    OWatched& operator=(const OWatched& o) { return *this = o.v_; }
    OWatched& operator=(T v) {
        if (!(v == v_)) {
            v_ = v;
            ++OClipChanges::count;
        }
        return *this;
    }
    operator T() const { return v_; }
    T Get() const { return v_; }
    OWatched& operator+=(T d) { return *this = static_cast<T>(v_ + d); }
    OWatched& operator-=(T d) { return *this = static_cast<T>(v_ - d); }

private:
    T v_;
};

struct OClipWaypoint {
    double x = 0;
    double y = 0;
    double speed = 0;  // pixels per frame
};

// What the screen last drew of a clip. Only OEngine reads and writes it.
struct OClipDrawn {
    int lastX = 0, lastY = 0, lastW = 0, lastH = 0;
    int curW = 0, curH = 0;
    int lastLevel = -1;
    bool lastVisible = false;
    int curX = 0, curY = 0, curZ = 0;
    int lastFrameId = 0;
    bool changed = false;  // set by MarkChanged: the next dirty test counts it as changed
    uint64_t tickMark = 0; // the screen's tick walk: last tick serial this clip was ticked in
};

class OClip {
public:
    // End-of-frame actions (stored in OBitmap::frameAction).
    enum Action : int {
        Advance = 0,      // go on to the next frame
        Stop = 1,         // set stopped; the frame stays
        Finish = 2,       // end the life of the clip (of the parent, for a sub-clip)
        Jump = 3,         // unless stopped: show frame p1 (sub-clip: parent shows sub-clip p2 at p1 unless p2 is -1)
        JumpAndStop = 4,  // show frame p1 and stop (sub-clip: parent shows sub-clip p2 at p1 unless p2 is 1000)
        Event = 5,        // OnFrameEvent(p1, p2) (of the parent, for a sub-clip), then Advance
    };

    explicit OClip(ODib* shared = nullptr);
    explicit OClip(const OClip* source);  // an empty clip, then CopyFrom(source)
    OClip(const OClip&) = delete;
    OClip& operator=(const OClip&) = delete;

    virtual ~OClip();
    // Reads a clip file (engine/OClipLoad.cpp). True when the whole file was read.
    virtual bool Load(const char* path);
    // The same from a clip file's bytes in memory.
    bool LoadFromMemory(const uint8_t* data, size_t size);
    // Empties and resets this clip, then gives it new bitmaps sharing the
    // source's pixels (with their actions) and copies of its sub-clips.
    // Position, velocity, level, delay and flags stay at the defaults.
    virtual void CopyFrom(const OClip* source);
    virtual void OnWaypointReached(const OClipWaypoint& waypoint) {}
    virtual void OnPathFinished(const OClipWaypoint& waypoint) {}
    virtual void OnFrameEvent(int p1, int p2) {}
    virtual void OnFinished() {}
    // Frame animation, life countdown and bounds; called once per frame by the screen.
    virtual void Tick(int elapsedMs);
    virtual void OnFrameChanged() {}

    // --- building ---
    void AddFrame(OBitmap* frame);  // takes ownership; null is ignored
    OClip* AddSubClip();
    void SetSharedSection(ODib* section);  // takes a hold of its own
    ODib* SharedSection() const { return shared_; }

    // --- frames and sub-clips ---
    bool HasFrames() const { return !frames_.empty(); }
    bool HasSubClips() const { return !subClips_.empty(); }
    bool IsEmpty() const { return frames_.empty() && subClips_.empty(); }
    const std::vector<OBitmap*>& Frames() const { return frames_; }
    OBitmap* GetFrameBitmap(int i) const;  // null when out of range
    // Null for a clip with frames or without sub-clips; out of range gives sub-clip 0.
    OClip* GetSubClip(int i) const;
    OClip* Parent() const { return parent_; }
    int GetFrame() const { return curFrame_; }
    int GetFrameCount() const { return frameCount_; }
    int GetSubClipIndex() const { return curSubClip_; }
    int GetSubClipCount() const { return static_cast<int>(subClips_.size()); }
    // The id by which a screen notices a change of picture.
    int FrameId() const;

    // Shows `frame` (out of range: 0); on a clip with sub-clips, of sub-clip
    // `subClip` (-1 keeps the current one; out of range: 0). Does not restart a
    // stopped clip.
    void SetFrame(int frame, int subClip = -1);
    // Stores an action on a frame (out of range: the last); on a clip with
    // sub-clips passes it to sub-clip subClip (out of range: 0). Nothing on an
    // empty clip.
    void SetFrameAction(int action, int p1, int p2, int frame, int subClip = -1);
    void SetDelay(int ms, int subClip = -1);
    int GetDelay(int subClip = -1) const;
    // Colour key / level of every frame of the clip and of all its sub-clips.
    void SetColorKey(int rgb);
    void SetLevel(int newLevel);

    void SetPos(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }
    void SetXY(double x_, double y_) { x = x_; y = y_; }
    void SetBounds(int xmin_, int ymin_, int xmax_, int ymax_);
    void PushWaypoint(const OClipWaypoint& wp, bool clearFirst);

    // Tells the screen that the picture changed in a way its dirty test cannot
    // see (overlay or pixel changes): the clip is repainted at the next dirty redraw.
    void MarkChanged() {
        drawn.changed = true;
        ++OClipChanges::count;
    }
    // Ticking the clip would change nothing but its frame timer: it does not
    // move, age, check bounds or animate, and its frame's action does nothing.
    // A screen whose clips are all still and unchanged skips its frames.
    // Derived classes are never still unless they say so (StillState, when
    // they tick as a plain clip does).
    virtual bool IsStill() const;

    // --- state (public: screens and widgets set these directly) ---
    // (The watched ones count their changes; see OWatched.)
    int width = 0, height = 0;  // largest frame size (of a sub-clip: also raised to the parent's)
    OWatched<double> x{0}, y{0}, z{0};
    OWatched<double> vx{0}, vy{0}, vz{0};  // pixels per frame, while moving
    OWatched<int> level{-1};               // last level set with SetLevel; -1 until set
    OWatched<bool> visible{true};
    OWatched<bool> stopped{false};
    OWatched<bool> moving{true};
    OWatched<bool> smoothDraw{false};
    OWatched<int> life{-1};  // ms; -1 no limit; 0 ended (the screen removes the clip)
    OWatched<bool> boundsCheck{false};
    int xmin = -1, xmax = -1, ymin = -1, ymax = -1;
    int delay = 100;  // ms a frame is shown before its action runs
    int frameTimer = 0;
    // (A list: an empty one allocates nothing, and few clips ever get any.)
    std::list<OClipWaypoint> waypoints;
    // Entry 0: the current frame (may be null); further entries: overlays, not
    // owned. Who changes the overlays calls MarkChanged.
    std::vector<OBitmap*> display;
    OClipDrawn drawn;

protected:
    // IsStill of a plain clip; `stoppedFlag` is the stopped flag that applies
    // (a sub-clip runs with its parent's).
    bool StillState() const { return StillState(stopped); }
    bool StillState(bool stoppedFlag) const;
    // Deletes frames and sub-clips (last to first); display entry 0 becomes
    // null and overlays are dropped.
    void Clear();
    // Position, velocity, level, flags, life, bounds, delay, timer, waypoints
    // and the drawn record back to the defaults. The shared section stays.
    void ResetDefaults();

private:
    void RunFrameAction();
    void SetDisplay0(OBitmap* bmp);

    std::vector<OBitmap*> frames_;
    std::vector<OClip*> subClips_;
    OClip* parent_ = nullptr;
    ODib* shared_ = nullptr;
    int curFrame_ = 0;
    int frameCount_ = 0;
    int curSubClip_ = 0;
};
