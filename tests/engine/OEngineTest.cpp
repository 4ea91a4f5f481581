/*
 * Runs OEngine screens against a headless backend and checks motion, removal of ended clips, dirty
 * rectangles, the stack of screens and input routing. The ScreenTest fixture installs the backend,
 * and a screen draws into its back buffer and copies parts of it to the backend's window, where
 * tests read pixels, rectangles and the number of blits. A screen has no back buffer until
 * Activate, and its redraws do nothing before that. Clips are handed over by pointer: a removal
 * with true deletes the clip, one with false leaves it to the test. Mirror compares dirty redraws
 * with full ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TestClips.h"

using testclips::SolidClip;
using testclips::SolidFrame;

namespace {

// A clip that counts its ticks and tells when it is deleted.
struct Counted : OClip {
    // The pointers are optional, and null means that nothing is recorded. The target of deleted
    // must outlive the clip, since the destructor writes through it.
    int* ticks = nullptr;
    bool* deleted = nullptr;
    std::vector<std::string>* log = nullptr;
    std::string name;
    Counted(std::string n, int w = 4, int h = 4, int rgb = 0x808080) : name(std::move(n)) {
        AddFrame(SolidFrame(w, h, rgb));
    }
    ~Counted() override {
        if (deleted) *deleted = true;
    }
    void Tick(int ms) override {
        if (ticks) ++*ticks;
        // Logged before the base tick runs, so whatever that tick leads to appears after this
        // entry.
        if (log) log->push_back("tick " + name);
        OClip::Tick(ms);
    }
    void OnFinished() override {
        if (log) log->push_back("finished " + name);
    }
};

struct Screen : OEngine {
    using OEngine::OEngine;
    std::vector<std::string> log;
    std::vector<OClip*> commands;
    std::vector<std::pair<OEngine*, int>> closed;
    // Lets a test run code inside the screen's walk over its clips, for instance to add, remove or
    // sort clips at that moment.
    std::function<void(OClip*)> onDead;
    void OnClipDead(OClip* c) override {
        log.push_back("dead");
        if (onDead) onDead(c);
    }
    void OnCommand(OClip* c) override { commands.push_back(c); }
    void OnChildClosed(OEngine* child, int result) override { closed.emplace_back(child, result); }
};

// Keeps the rectangles copied to the window.
struct RecordingBackend : plat::HeadlessBackend {
    // Holds window coordinates with the right and bottom edges exclusive. Blits keep being
    // appended, so a test clears the list before the redraw it wants to look at.
    std::vector<RECT> rects;
    void Blit(const plat::PixelView& src, int sx, int sy, int w, int h, int dx, int dy) override {
        rects.push_back(RECT{dx, dy, dx + w, dy + h});
        // The copy is still carried out, so that PixelAt and the blit count keep working.
        HeadlessBackend::Blit(src, sx, sy, w, h, dx, dy);
    }
};

struct ScreenTest : ::testing::Test {
    // Declared before win, so the backend is destroyed after the window object.
    RecordingBackend hb;
    OWindow win;
    void SetUp() override {
        // The backend must be installed before screens are used, because they reach the window
        // through it.
        plat::SetBackend(&hb);
        hb.CreateWindow("t", 220, 170, 0);
        // Motion is counted in periods of this length; the expected values in the motion and
        // waypoint tests rest on 30 ms.
        win.SetFramePeriod(30);
    }
    // The backend is a member of the fixture and dies with it, so the global pointer must not keep
    // it.
    void TearDown() override { plat::SetBackend(nullptr); }
};

// "x,y" of the first pixel where the two bitmaps differ, or "".
std::string FirstDiff(const OBitmap& a, const OBitmap& b) {
    // Bitmaps of different sizes give the text "size", since GetPixel could not be compared over
    // the same range.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return "";
}

}  // namespace

// ------------------------------------------------------------- motion ----

TEST_F(ScreenTest, MotionCountsWholeFramesUpToFive) {
    // A tick counts elapsed / 30 rounded down and capped at 5: 149 ms is 4 frames, 150 is 5, and
    // 5000 is still 5. At 4 frames a vx of 2 gives x = 8.
    const struct {
        int ms;
        double frames;
    } cases[] = {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {149, 4}, {150, 5}, {179, 5}, {180, 5}, {5000, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ms);
        Screen s(&win, 0, 0, 100, 100);
        OClip* c = SolidClip(1, 4, 4);
        c->vx = 2;
        c->vy = -1;
        c->vz = 0.5;
        s.AddClip(c);
        OClip* still = SolidClip(1, 4, 4);
        still->vx = 3;
        // The clip has a velocity, but with moving off the screen leaves it in place.
        still->moving = false;
        s.AddClip(still);
        s.Tick(k.ms);
        EXPECT_DOUBLE_EQ(c->x, 2 * k.frames);
        EXPECT_DOUBLE_EQ(c->y, -k.frames);
        EXPECT_DOUBLE_EQ(c->z, 0.5 * k.frames);
        EXPECT_EQ(still->x, 0);
    }
}

TEST_F(ScreenTest, WaypointsAreFollowedAndReported) {
    struct Path : Screen {
        using Screen::Screen;
        void OnWaypointReached(OClip*, const OClipWaypoint& w) override { log.push_back("reached " + std::to_string(int(w.x))); }
        void OnPathFinished(OClip*, const OClipWaypoint& w) override { log.push_back("finished " + std::to_string(int(w.x))); }
    } s(&win, 0, 0, 100, 100);
    OClip* c = SolidClip(1, 4, 4);
    c->vx = 9;  // ignored while waypoints are queued, cleared at the end
    // The three numbers are x, y and the distance covered per frame. From (0,0) to (30,40) is 50
    // pixels, so one frame of 20 reaches (12,16).
    c->PushWaypoint({30, 40, 20}, false);
    c->PushWaypoint({30, 60, 20}, false);
    s.AddClip(c);
    s.Tick(30);
    EXPECT_DOUBLE_EQ(c->x, 12);
    EXPECT_DOUBLE_EQ(c->y, 16);
    // These two frames bring the distance to 60, past the 50 needed. The clip lands on the
    // waypoint itself, and the extra 10 pixels are not spent on the next leg.
    s.Tick(30);
    s.Tick(30);
    EXPECT_DOUBLE_EQ(c->x, 30);
    EXPECT_DOUBLE_EQ(c->y, 40);
    EXPECT_EQ(s.log, (std::vector<std::string>{"reached 30"}));
    s.Tick(60);  // 40 pixels: reaches the last one exactly
    EXPECT_DOUBLE_EQ(c->y, 60);
    EXPECT_EQ(s.log.back(), "finished 30");
    EXPECT_EQ(c->vx, 0);
    EXPECT_TRUE(c->waypoints.empty());
}

// --------------------------------------------------------- life and end ----

TEST_F(ScreenTest, EndedClipIsRemovedInItsOwnTickAndTheNextStillTicks) {
    Screen s(&win, 0, 0, 100, 100);
    std::vector<std::string> log;
    bool deleted = false;
    auto* a = new Counted("a");
    // The first tick leaves 20 ms, so the clip survives it and ends in the second.
    a->life = 50;
    a->log = &log;
    a->deleted = &deleted;
    auto* b = new Counted("b");
    b->log = &log;
    s.AddClip(a);
    s.AddClip(b);
    s.onDead = [&](OClip*) { log.push_back("dead"); };
    s.Tick(30);
    EXPECT_EQ(s.Clips().size(), 2u);
    // Drops the entries of the first tick, so that the comparison covers just the tick in which
    // the clip ends.
    log.clear();
    s.Tick(30);
    // The order matters to handlers: the screen is told first, then the clip's own hook runs, and
    // the next clip still gets its tick in the same walk.
    EXPECT_EQ(log, (std::vector<std::string>{"tick a", "dead", "finished a", "tick b"}));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(s.Clips(), (std::vector<OClip*>{b}));
}

TEST_F(ScreenTest, FinishFrameRemovesTheClipInTheSameTick) {
    Screen s(&win, 0, 0, 100, 100);
    OClip* fx = SolidClip(3, 4, 4);
    // The first two ticks move from frame 0 to 2; the third runs Finish there, and the clip has
    // left the list when that tick returns.
    fx->SetFrameAction(OClip::Finish, 0, 0, 2, -1);
    s.AddClip(fx);
    s.Tick(100);
    s.Tick(100);
    EXPECT_EQ(s.Clips().size(), 1u);
    s.Tick(100);
    EXPECT_TRUE(s.Clips().empty());
}

TEST_F(ScreenTest, ControlEndedByTickLeavesTheControlList) {
    Screen s(&win, 0, 0, 100, 100);
    auto* button = new OClipButton();
    testclips::AddSubClips(button, {1, 1, 1}, 10, 10);
    // Frame 0 of the displayed sub-clip ends the button, so the first 100 ms tick removes it.
    button->SetFrameAction(OClip::Finish, 0, 0, 0, 0);
    s.AddControl(button);
    auto* other = new OClipButton();
    testclips::AddSubClips(other, {1}, 10, 10);
    // Keeps the second button away from (5,5), where the input below is sent. A command could then
    // come only from the button that has gone.
    other->x = 50;
    s.AddControl(other);
    s.Tick(100);
    EXPECT_EQ(s.Clips(), (std::vector<OClip*>{other}));
    ASSERT_EQ(s.Controls().size(), 1u);
    EXPECT_EQ(s.Controls()[0], other);
    // Input walks must not reach the freed button (the sanitizer build checks).
    s.OnMouseMove(5, 5);
    s.OnLButtonDown(5, 5);
    s.OnLButtonUp(5, 5);
    s.OnKeyDown(plat::VK_TAB, 0);
    EXPECT_TRUE(s.commands.empty());
}

TEST_F(ScreenTest, DeletingRemovalDropsTheControlKeepingRemovalDoesNot) {
    Screen s(&win, 0, 0, 100, 100);
    auto* a = new OClipButton();
    testclips::AddSubClips(a, {1}, 10, 10);
    auto* b = new OClipButton();
    testclips::AddSubClips(b, {1}, 10, 10);
    s.AddControl(a);
    s.AddControl(b);
    // Removing without deleting takes the clip out of the drawn list alone; as a control it stays
    // registered.
    s.RemoveClip(a, false);
    EXPECT_EQ(s.Controls().size(), 2u);  // still takes input
    s.RemoveControl(a, true);            // deleted although it had left the clips
    s.RemoveClip(b, true);
    EXPECT_TRUE(s.Controls().empty());
    EXPECT_TRUE(s.Clips().empty());
}

TEST_F(ScreenTest, HandlersMayChangeTheListWhileItIsWalked) {
    // Every clip in the list at the start is ticked once, whatever the
    // handlers add, remove or reorder; added clips are ticked too.
    Screen s(&win, 0, 0, 100, 100);
    std::vector<int> ticks(6, 0);
    std::vector<Counted*> c;
    for (int i = 0; i < 5; ++i) {
        c.push_back(new Counted(std::to_string(i)));
        c.back()->ticks = &ticks[static_cast<size_t>(i)];
        // The clips are walked in the order 0 to 4, and sorting puts the largest z first, so the
        // sort inside the handler turns the rest of the walk around.
        c.back()->z = i;  // sorted below: 4 first
        s.AddClip(c.back());
    }
    // With a life of 10 this clip ends in the first 30 ms tick, after 0 and 1 have ticked and
    // before 2, 3 and 4 have.
    c[1]->life = 10;
    bool victimDeleted = false;
    c[3]->deleted = &victimDeleted;
    auto* added = new Counted("new");
    added->ticks = &ticks[5];
    s.onDead = [&](OClip* dead) {
        s.RemoveClip(c[3], true);  // one not ticked yet
        s.RemoveClip(dead, true);  // the dead one itself, before the screen does
        s.AddClip(added);
        s.SortClips();  // reverses the order: the walk must not repeat anyone
    };
    s.Tick(30);
    // Clip 3 was removed before its turn and shows 0. The last number belongs to the added clip,
    // which joined during the walk and still got its tick.
    EXPECT_EQ(ticks, (std::vector<int>{1, 1, 1, 0, 1, 1}));
    EXPECT_TRUE(victimDeleted);
    EXPECT_EQ(s.Clips(), (std::vector<OClip*>{c[4], c[2], c[0], added}));
    // The handler had already removed the dead clip, and the screen must not report it a second
    // time.
    EXPECT_EQ(s.log, (std::vector<std::string>{"dead"}));
}

TEST_F(ScreenTest, PurgeDeadTakesEndedClipsOut) {
    Screen s(&win, 0, 0, 100, 100);
    OClip* a = SolidClip(1, 4, 4);
    OClip* b = SolidClip(1, 4, 4);
    OClip* c = SolidClip(1, 4, 4);
    s.AddClip(a);
    s.AddClip(b);
    s.AddClip(c);
    b->life = 0;
    s.PurgeDead(false);
    EXPECT_EQ(s.Clips(), (std::vector<OClip*>{a, c}));
    // Taking a clip out resets its life to -1, so it can be added again without ending at once.
    // With false the screen does not delete it, hence the delete below.
    EXPECT_EQ(b->life, -1);
    EXPECT_EQ(s.DirtyRects().size(), 1u);
    delete b;
}

TEST_F(ScreenTest, AddingIgnoresNullEmptyAndRepeatedClips) {
    Screen s(&win, 0, 0, 100, 100);
    s.AddClip(nullptr);
    OClip empty;
    s.AddClip(&empty);
    OClip* a = SolidClip(1, 4, 4);
    s.AddClip(a);
    s.AddClip(a);
    EXPECT_EQ(s.Clips().size(), 1u);
    OClip outsider;
    // RemoveClip returns how many clips are left. The outsider is not listed, so nothing may be
    // deleted even though true is passed: it lives on the stack.
    EXPECT_EQ(s.RemoveClip(&outsider, true), 1u);
    // Removal leaves the place of the clip in the dirty list, which gives the one rectangle
    // checked next.
    EXPECT_EQ(s.RemoveClip(a, false), 0u);
    EXPECT_TRUE(s.DirtyRects().size() == 1u);
    delete a;
}

TEST_F(ScreenTest, SortIsStableWithTheLargestDepthFirst) {
    Screen s(&win, 0, 0, 100, 100);
    std::vector<OClip*> c;
    const double z[] = {1, 5, 1, -2, 5};
    for (double d : z) {
        c.push_back(SolidClip(1, 2, 2));
        c.back()->z = d;
        s.AddClip(c.back());
    }
    s.SortClips();
    // Equal depths keep the order in which they were added: the two with 5 are c[1] and c[4], the
    // two with 1 are c[0] and c[2].
    EXPECT_EQ(s.Clips(), (std::vector<OClip*>{c[1], c[4], c[0], c[2], c[3]}));
}

// ---------------------------------------------------- dirty rectangles ----

TEST_F(ScreenTest, MergeKeepsTouchingRectanglesApartAndAbsorbsOverlaps) {
    Screen s(&win, 0, 0, 100, 100);
    // Right and bottom edges are exclusive, so rectangles that share an edge have no pixel in
    // common and stay separate.
    s.MergeDirty({0, 0, 10, 10});
    s.MergeDirty({10, 0, 20, 10});  // shares an edge
    s.MergeDirty({0, 10, 10, 20});  // shares an edge
    EXPECT_EQ(s.DirtyRects().size(), 3u);
    s.MergeDirty({5, 5, 6, 6});  // overlaps only the first
    EXPECT_EQ(s.DirtyRects().size(), 3u);
    // Joining {0,0,10,10}, {10,0,20,10} and this one gives {0,0,20,10}. The absorbed entries leave
    // the list and the union goes to the end, behind {0,10,10,20}.
    s.MergeDirty({8, 2, 12, 4});  // overlaps the first two, which do not overlap each other
    ASSERT_EQ(s.DirtyRects().size(), 2u);
    EXPECT_EQ(s.DirtyRects()[0], (RECT{0, 10, 10, 20}));
    EXPECT_EQ(s.DirtyRects()[1], (RECT{0, 0, 20, 10}));
    s.MergeDirty({50, 50, 50, 60});  // empty: not listed
    EXPECT_EQ(s.DirtyRects().size(), 2u);
}

TEST_F(ScreenTest, DirtyTestListsOldAndNewPlaces) {
    Screen s(&win, 0, 0, 100, 100);
    s.SetRedrawMode(OEngine::RedrawDirtyRects);
    // Passing null gives the screen a back buffer without a slot to record it as the current
    // screen.
    s.Activate(nullptr);
    OClip* c = SolidClip(2, 10, 10);
    c->SetXY(20, 20);
    c->visible = false;
    s.AddClip(c);
    // Clears the list, so that the first step starts from a scene already accounted for.
    s.RedrawDirty();  // added invisible: its (unshown) place is listed once

    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<RECT> blitted;  // the rectangles copied to the window
    };
    // The steps build on each other, so their order matters. For example, the move from (50,20) to
    // (55,25) has boxes {50,20,60,30} and {55,25,65,35}, which overlap and are copied as
    // {50,20,65,35}. Positions are cut to whole pixels: 55.7 is still 55, and nothing needs
    // copying.
    std::vector<Step> steps = {
        {"made visible: only the new place", [&] { c->visible = true; }, {{20, 20, 30, 30}}},
        {"unchanged: nothing", [] {}, {}},
        {"moved apart: old and new", [&] { c->SetXY(50, 20); }, {{20, 20, 30, 30}, {50, 20, 60, 30}}},
        {"moved by overlap: one box", [&] { c->SetXY(55, 25); }, {{50, 20, 65, 35}}},
        {"fraction below a pixel: nothing", [&] { c->SetXY(55.7, 25.2); }, {}},
        {"other frame", [&] { c->SetFrame(1); }, {{55, 25, 65, 35}}},
        {"level", [&] { c->SetLevel(100); }, {{55, 25, 65, 35}}},
        {"hidden and moved: old and new", [&] { c->visible = false; c->SetXY(0, 0); },
         {{55, 25, 65, 35}, {0, 0, 10, 10}}},
        {"moved while hidden: new only", [&] { c->SetXY(80, 80); }, {{80, 80, 90, 90}}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        hb.rects.clear();
        s.RedrawDirty();
        EXPECT_EQ(hb.rects, st.blitted);
        // A redraw uses up its list; leftovers would be copied again in the next step.
        EXPECT_TRUE(s.DirtyRects().empty());
    }
}

TEST_F(ScreenTest, DirtyRectanglesAreTheOnesCopied) {
    // The rectangles a redraw copies are checked by pixels: the window gets
    // exactly the changed areas.
    Screen s(&win, 0, 0, 100, 100);
    s.SetRedrawMode(OEngine::RedrawDirtyRects);
    s.SetBackgroundColor(0x000010);
    s.Activate(nullptr);  // no blit yet: the window keeps its own background
    OClip* c = SolidClip(1, 10, 10, 0x00FF00);
    c->SetXY(20, 20);
    s.AddClip(c);
    s.RedrawDirty();
    EXPECT_EQ(hb.PixelAt(25, 25), 0x00FF00u);
    EXPECT_EQ(hb.PixelAt(5, 5), 0u);  // outside every rectangle: never copied
    // The old box spans x 20 to 30 and the new one 40 to 50. They do not touch, so column 35 is
    // copied by neither redraw.
    c->SetXY(40, 20);
    s.RedrawDirty();
    EXPECT_EQ(hb.PixelAt(25, 25), 0x000010u);
    EXPECT_EQ(hb.PixelAt(45, 25), 0x00FF00u);
    EXPECT_EQ(hb.PixelAt(35, 25), 0u);  // between the boxes
}

TEST_F(ScreenTest, SmoothClipIsRepaintedEveryRedraw) {
    Screen s(&win, 0, 0, 100, 100);
    s.Activate(nullptr);
    OClip* c = new OClip();
    c->AddFrame(testclips::MaskedFrame(8, 8, 0xFF0000, 0));
    c->smoothDraw = true;
    c->SetXY(10.5, 10);
    s.AddClip(c);
    OClip* plain = SolidClip(1, 8, 8);
    plain->SetXY(50, 50);
    s.AddClip(plain);
    // Works off the rectangles that adding the clips had listed, before blits are counted.
    s.RedrawDirty();
    for (int i = 0; i < 3; ++i) {
        hb.blits = 0;
        s.RedrawDirty();
        // The one blit is for the smooth clip. The plain clip did not change and adds none.
        EXPECT_EQ(hb.blits, 1);
    }
    c->smoothDraw = false;
    // The first redraw after switching off may still copy; the one after it must not.
    s.RedrawDirty();
    hb.blits = 0;
    s.RedrawDirty();
    EXPECT_EQ(hb.blits, 0);
}

TEST_F(ScreenTest, RemovalListsTheBoxOfBothPlaces) {
    Screen s(&win, 0, 0, 100, 100);
    s.Activate(nullptr);
    OClip* c = SolidClip(1, 10, 6);
    c->SetXY(20, 30);
    s.AddClip(c);
    // The screen remembers where it last drew a clip, so the clip has to be drawn once before it
    // moves.
    s.FullRedraw();
    c->SetXY(25.9, 28);
    s.RemoveClip(c, true);
    ASSERT_EQ(s.DirtyRects().size(), 1u);
    // Drawn at {20,30,30,36} and now standing at {25,28,35,34}, with 25.9 cut to 25; the box
    // around both is listed.
    EXPECT_EQ(s.DirtyRects()[0], (RECT{20, 28, 35, 36}));
}

TEST_F(ScreenTest, RedrawsNeedABackBuffer) {
    Screen s(&win, 0, 0, 100, 100);
    s.AddClip(SolidClip(1, 4, 4));
    // Overlaps the 4 x 4 place listed when the clip was added, so the two become one rectangle.
    s.MergeDirty({0, 0, 5, 5});
    s.FullRedraw();
    s.RedrawDirty();
    s.Tick(30);
    EXPECT_EQ(hb.blits, 0);
    // The list survives the redraws that could not run, so the areas are still known when a back
    // buffer exists.
    EXPECT_EQ(s.DirtyRects().size(), 1u);
    EXPECT_EQ(s.BackBuffer(), nullptr);
}

// The dirty redraw against a full redraw of the same scene. Two screens hold
// copies of the same clips and go through the same changes; after each step
// the dirty screen's back buffer (and the window it copied to) must equal the
// fully redrawn one pixel for pixel.
namespace {

struct Mirror {
    Screen dirty, full;
    // The first of each pair belongs to dirty and the second to full. Pairs stay in the order they
    // were added and are not sorted with the screens, so an index says nothing about depth.
    std::vector<std::pair<OClip*, OClip*>> pairs;
    OWindow* win;
    plat::HeadlessBackend* hb;
    Mirror(OWindow* w, plat::HeadlessBackend* b)
        : dirty(w, 7, 5, 200, 150), full(w, 0, 0, 200, 150), win(w), hb(b) {
        dirty.SetRedrawMode(OEngine::RedrawDirtyRects);
        // The full screen draws into its back buffer alone; the window then shows nothing but what
        // the dirty screen copied.
        full.SetBlit(false);
        dirty.SetBackgroundColor(0x203040);
        full.SetBackgroundColor(0x203040);
        dirty.Activate(nullptr);
        full.Activate(nullptr);
        // Activating with null copies nothing, so the window needs one full copy before it can be
        // compared over the whole area.
        dirty.FullRedraw();
    }
    // Calls make twice, once per screen. It must return equal clips both times, so random values
    // have to be drawn before this call.
    void Add(const std::function<OClip*()>& make) {
        OClip* a = make();
        OClip* b = make();
        dirty.AddClip(a);
        full.AddClip(b);
        pairs.emplace_back(a, b);
    }
    void AddControl(const std::function<OClipControl*()>& make) {
        OClipControl* a = make();
        OClipControl* b = make();
        dirty.AddControl(a);
        full.AddControl(b);
        pairs.emplace_back(a, b);
    }
    void Each(const std::function<void(OClip*)>& f) {
        for (auto& p : pairs) {
            f(p.first);
            f(p.second);
        }
    }
    void On(size_t i, const std::function<void(OClip*)>& f) {
        f(pairs[i].first);
        f(pairs[i].second);
    }
    void Remove(size_t i) {
        dirty.RemoveClip(pairs[i].first, true);
        full.RemoveClip(pairs[i].second, true);
        // Later pairs move down by one, so indices after i mean other clips from here on.
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Sort() {
        dirty.SortClips();
        full.SortClips();
    }
    // Ticks the clips alike (the edits' shared blink timer is kept in step).
    void Tick(int ms) {
        for (auto& p : pairs) {
            // The blink timer is static and shared by the two copies. The second copy starts from
            // the value the first one started with, and the timer is then set to the result of one
            // tick; otherwise it would run at double speed and the copies would blink apart.
            const int t = OClipEdit::blinkTimer;
            p.first->Tick(ms);
            const int after = OClipEdit::blinkTimer;
            OClipEdit::blinkTimer = t;
            p.second->Tick(ms);
            OClipEdit::blinkTimer = after;
        }
    }
    // Both screens tick themselves (motion, animation, their redraws). A
    // screen that was idle before must copy nothing to the window.
    ::testing::AssertionResult ScreenTicks(int ms) {
        // Read before the tick, because the tick itself may change whether the screen is idle.
        const bool idle = dirty.IsIdle();
        const int blits = hb->blits;
        const int t = OClipEdit::blinkTimer;
        dirty.Tick(ms);
        const int after = OClipEdit::blinkTimer;
        OClipEdit::blinkTimer = t;
        full.Tick(ms);
        OClipEdit::blinkTimer = after;
        if (idle && hb->blits != blits) return ::testing::AssertionFailure() << "an idle tick copied to the window";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Same() {
        // This redraws as well as compares: afterwards the dirty list is used up, and the next
        // check covers the changes made since this one.
        dirty.RedrawDirty();
        full.FullRedraw();
        std::string d = FirstDiff(*dirty.BackBuffer(), *full.BackBuffer());
        if (!d.empty()) return ::testing::AssertionFailure() << "back buffers differ at " << d;
        const OBitmap& back = *dirty.BackBuffer();
        for (int y = 0; y < back.Height(); ++y)
            for (int x = 0; x < back.Width(); ++x)
                if (hb->PixelAt(x + 7, y + 5) != static_cast<uint32_t>(back.GetPixel(x, y)))
                    return ::testing::AssertionFailure() << "window differs at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
};

OClip* Sprite(int w, int h, int rgb, int frames = 2) {
    auto* c = new OClip();
    testclips::AddSolidFrames(c, frames, w, h, [rgb](int i) { return rgb + 0x10 * i; });
    return c;
}

// A sprite with a see-through middle (colour key) and an offset second frame.
OClip* Ring(int rgb) {
    auto* c = new OClip();
    for (int f = 0; f < 2; ++f) {
        OBitmap* b = SolidFrame(12, 12, rgb + f);
        for (int y = 4; y < 8; ++y)
            for (int x = 4; x < 8; ++x) b->SetPixel(x, y, 0x00FF00);
        b->SetColorKey(0x00FF00);
        // The first frame is shifted by (-2, 1) and the second by (1, -1), so changing the frame
        // also moves the painted area while the clip stays put.
        b->xOffset = f * 3 - 2;
        b->yOffset = f * -2 + 1;
        c->AddFrame(b);
    }
    return c;
}

OClip* Soft(int rgb) {
    auto* c = new OClip();
    c->AddFrame(testclips::MaskedFrame(9, 7, rgb, 60));
    c->smoothDraw = true;
    return c;
}

OClipEdit* Edit() {
    std::unique_ptr<OClip> pic(testclips::SubClipClip({1, 1, 1}, 60, 18));
    auto* e = new OClipEdit();
    e->font.color = 0xFFFFFF;
    e->font.backColor = 0x000001;
    // The edit shares the picture's pixels, which outlive pic when this function returns.
    e->CopyFrom(pic.get());
    e->leftMargin = 2;
    e->topMargin = 1;
    // Called last, after the font, picture and margins it works with are set.
    e->Render();
    return e;
}

}  // namespace

// A picture that covers the whole buffer (or a dirty rectangle) spares the
// fill and the clips below it; wherever it leaves a pixel to others (off by
// one, a key hole, a blend, a mask, hidden) the redraws paint what filling and
// drawing every clip in order paints.
TEST_F(ScreenTest, ABackgroundPictureSparesOnlyWhatItCovers) {
    // Fields without a value in the table keep their defaults, so a row names just what makes the
    // picture leave something uncovered.
    struct Case {
        const char* name;
        int x, y, w, h;
        int level = 0;
        bool keyHole = false, masked = false, hidden = false;
    };
    const Case cases[] = {
        {"covers exactly", 0, 0, 40, 30},
        {"larger than the buffer", -3, -2, 44, 33},
        {"one column short on the left", 1, 0, 40, 30},
        {"one row short at the bottom", 0, 0, 40, 29},
        {"a key hole", 0, 0, 40, 30, 0, true},
        {"blended", 0, 0, 40, 30, 128},
        {"masked", 0, 0, 40, 30, 0, false, true},
        {"hidden", 0, 0, 40, 30, 0, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int mode : {OEngine::RedrawFull, OEngine::RedrawDirtyRects}) {
            Screen s(&win, 0, 0, 40, 30);
            s.SetBackgroundColor(0x102030);
            s.SetRedrawMode(mode);
            s.Activate(nullptr);
            auto* below = new OClip();
            below->AddFrame(SolidFrame(12, 12, 0xC04000));
            // With depth 9 it is drawn first. It covers x 0 to 11 and y 18 to 29, so any hole in
            // the picture over that area must show it.
            below->SetPos(0, 18, 9);
            auto* back = new OClip();
            OBitmap* pic = k.masked ? testclips::MaskedFrame(k.w, k.h, 0x305030, 0)
                                    : SolidFrame(k.w, k.h, 0x305030, k.keyHole ? 0x00FF00 : -2);
            // Mask rows are stored bottom-up, so row 5 of 30 is image row 24, and the blended
            // pixel (5,24) lies over the sprite below.
            if (k.masked) pic->GetMask()[5 * k.w + 5] = 200;  // one pixel blends
            // The hole at (5,22) also lies over that sprite; leaving the sprite out would show up
            // as a wrong pixel.
            if (k.keyHole) pic->SetPixel(5, 22, 0x00FF00);
            pic->level = k.level;
            back->AddFrame(pic);
            back->SetPos(k.x, k.y, 5);
            back->visible = !k.hidden;
            auto* front = new OClip();
            front->AddFrame(SolidFrame(6, 6, 0x4080C0));
            front->SetPos(20, 10, 1);
            for (OClip* c : {below, back, front}) s.AddClip(c);
            s.SortClips();

            // What filling and drawing every visible clip in order gives.
            OBitmap want(40, 30);
            want.fillColor = 0x102030;
            want.Fill();
            for (const OClip* c : s.Clips())
                if (c->visible) want.Draw(c->display[0], static_cast<int>(c->x), static_cast<int>(c->y));

            s.FullRedraw();
            ASSERT_EQ(FirstDiff(*s.BackBuffer(), want), "") << "full redraw";
            // A dirty rectangle over the picture's edge and the sprite below it.
            if (mode == OEngine::RedrawDirtyRects) {
                // White marks the pixels that the next redraw does not write, since none of the
                // colours in the scene is white.
                s.BackBuffer()->fillColor = 0xFFFFFF;
                s.BackBuffer()->Fill();
                // Reaches past the left and bottom of the buffer. Clipped to 40 x 30 it is
                // {0,15,14,30}, the area expected to be repainted.
                s.MergeDirty(RECT{-5, 15, 14, 35});
                s.RedrawDirty();
                OBitmap part(40, 30);
                part.fillColor = 0xFFFFFF;
                part.Fill();
                const RECT r{0, 15, 14, 30};
                // Copies the reference inside r alone. The rest must stay white, which proves that
                // the redraw did not paint outside its rectangle.
                part.Draw(&want, 0, 0, &r);
                ASSERT_EQ(FirstDiff(*s.BackBuffer(), part), "") << "dirty redraw";
            }
        }
    }
}

TEST_F(ScreenTest, DirtyRedrawEqualsFullRedrawOverAScriptedScene) {
    Mirror m(&win, &hb);
    m.Add([] { return Sprite(30, 20, 0xC04000); });
    m.Add([] { return Sprite(16, 16, 0x4080C0); });
    m.Add([] { return Ring(0xA0A0A0); });
    m.Add([] { return Soft(0xE0E020); });
    m.On(0, [](OClip* c) { c->SetPos(10, 10, 5); });
    m.On(1, [](OClip* c) { c->SetPos(20, 15, 3); });
    m.On(2, [](OClip* c) { c->SetPos(60, 40, 1); });
    m.On(3, [](OClip* c) { c->SetPos(30.25, 12.5, 0); });
    // Adding does not order by depth, and the depths were set after adding.
    m.Sort();
    ASSERT_TRUE(m.Same());

    // The steps run in order on one scene. After the removal the indices shift: pair 0 is then the
    // former pair 1, which was blended earlier and is made opaque again, and pair 1 is the ring.
    const std::vector<std::pair<const char*, std::function<void()>>> script = {
        {"move under another", [&] { m.On(1, [](OClip* c) { c->SetXY(15, 12); }); }},
        {"move out", [&] { m.On(0, [](OClip* c) { c->SetXY(120, 90); }); }},
        {"fractions left of the edge", [&] { m.On(2, [](OClip* c) { c->SetXY(-3.5, 40.7); }); }},
        {"offset frame", [&] { m.On(2, [](OClip* c) { c->SetFrame(1); }); }},
        {"offset frame across the edge", [&] { m.On(2, [](OClip* c) { c->SetFrame(0); c->SetXY(0.5, -0.5); }); }},
        {"away from the edge", [&] { m.On(2, [](OClip* c) { c->SetXY(30, 40); }); }},
        {"changed, then redrawn fully", [&] {
             // The clip is hidden and then shown again one step later. If the full redraw did not
             // record what it drew, the next dirty check would compare with the older visible
             // state, find no change and leave the clip out.
             m.On(1, [](OClip* c) { c->visible = false; c->SetFrame(1); });
             m.dirty.FullRedraw();
         }},
        {"changed back", [&] { m.On(1, [](OClip* c) { c->visible = true; c->SetFrame(0); }); }},
        {"blend", [&] { m.On(1, [](OClip* c) { c->SetLevel(128); }); }},
        {"silhouette", [&] { m.On(0, [](OClip* c) { c->SetLevel(300); }); }},
        {"hide", [&] { m.On(1, [](OClip* c) { c->visible = false; }); }},
        {"move hidden", [&] { m.On(1, [](OClip* c) { c->SetXY(100, 100); }); }},
        {"show", [&] { m.On(1, [](OClip* c) { c->visible = true; }); }},
        {"smooth drift", [&] { m.On(3, [](OClip* c) { c->SetXY(-2.6, -1.25); }); }},
        {"reorder", [&] { m.On(3, [](OClip* c) { c->z = 10; }); m.Sort(); }},
        {"remove", [&] { m.Remove(0); }},
        {"add on top", [&] {
             m.Add([] { return Sprite(40, 8, 0x30F030); });
             // The newest pair is the last one, whatever its depth.
             m.On(m.pairs.size() - 1, [](OClip* c) { c->SetPos(5, 30, -1); });
             m.Sort();
         }},
        {"opaque again", [&] { m.On(0, [](OClip* c) { c->SetLevel(0); }); }},
        {"partly off the right and bottom", [&] { m.On(1, [](OClip* c) { c->SetXY(190.5, 141); }); }},
    };
    for (const auto& step : script) {
        SCOPED_TRACE(step.first);
        step.second();
        ASSERT_TRUE(m.Same());
    }
}

TEST_F(ScreenTest, DirtyRedrawEqualsFullRedrawOverARandomScene) {
    Mirror m(&win, &hb);
    // The seed is fixed, so a failing step number can be reached again with the same standard
    // library.
    std::mt19937 rng(20240607);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Quarters are exact in binary, so both copies get identical fractions.
    auto frac = [&] { return uni(0, 3) * 0.25; };
    for (int i = 0; i < 10; ++i) {
        const int kind = i % 4;
        const int rgb = 0x101010 * (i + 3);
        // Drawn outside the lambdas, because Add calls them twice and both copies need the same
        // size.
        const int w = uni(4, 40), h = uni(4, 30);
        if (kind == 0) m.Add([=] { return Sprite(w, h, rgb, 3); });
        if (kind == 1) m.Add([=] { return Ring(rgb); });
        if (kind == 2) m.Add([=] { return Soft(rgb); });
        if (kind == 3) m.Add([&] { return Sprite(44, 56, rgb, 1); });
        const double x = uni(-20, 200) + frac(), y = uni(-20, 150) + frac(), z = uni(0, 5);
        m.On(m.pairs.size() - 1, [=](OClip* c) { c->SetPos(x, y, z); });
    }
    // Sizes must match between the two copies.
    for (auto& p : m.pairs) ASSERT_EQ(p.first->width, p.second->width);
    m.Sort();
    // Added after the sort; it goes to the end of the list and so is drawn on top, which agrees
    // with its depth of -5.
    m.AddControl([] { return Edit(); });
    m.On(m.pairs.size() - 1, [](OClip* c) { c->SetPos(70, 60, -5); });
    ASSERT_TRUE(m.Same());

    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // Chosen anew in each step, because pairs are added and removed as the loop runs.
        const size_t i = static_cast<size_t>(uni(0, static_cast<int>(m.pairs.size()) - 1));
        // The values are drawn up front whether or not the chosen case uses them, and both copies
        // then receive the same ones.
        const double x = uni(-30, 210) + frac(), y = uni(-30, 160) + frac();
        // The eight entries cover the unset level -1, opaque 0 (twice, so it is more frequent),
        // blends, and values around and above 255.
        const int level = std::vector<int>{-1, 0, 0, 64, 200, 255, 256, 400}[static_cast<size_t>(uni(0, 7))];
        // May lie past the end, as some sprites have a single frame; SetFrame then selects frame
        // 0.
        const int frame = uni(0, 3);
        const char ch = static_cast<char>(uni('a', 'z'));
        switch (uni(0, 13)) {
            case 0: m.On(i, [=](OClip* c) { c->SetXY(x, y); }); break;
            case 1: m.On(i, [=](OClip* c) { c->SetXY(c->x + 1.5, c->y - 0.75); }); break;
            case 2: m.On(i, [=](OClip* c) { c->SetLevel(level); }); break;
            case 3: m.On(i, [](OClip* c) { c->visible = !c->visible; }); break;
            case 4: m.On(i, [=](OClip* c) { c->SetFrame(frame); }); break;
            // The depth ranges from about -0.75 to 5.27, and sorting at once applies it to both
            // lists.
            case 5: m.On(i, [=](OClip* c) { c->z = x / 40; }); m.Sort(); break;
            // Ticks the clips alone, without motion or the screens' own redraws; case 12 goes
            // through the screens.
            case 6: m.Tick(uni(10, 120)); break;
            case 7:
                if (dynamic_cast<OClipEdit*>(m.pairs[i].first))
                    m.On(i, [=](OClip* c) { static_cast<OClipEdit*>(c)->OnChar(ch, 0); });
                break;
            case 8:
                if (dynamic_cast<OClipEdit*>(m.pairs[i].first)) {
                    // Read once from the first copy, so that both are switched to the same state.
                    const bool on = !static_cast<OClipEdit*>(m.pairs[i].first)->focused;
                    m.On(i, [=](OClip* c) { static_cast<OClipEdit*>(c)->SetFocus(on); });
                }
                break;
            case 9:
                // At least four pairs are left, and the edit is not removed, so the typing and
                // focus cases keep a target.
                if (m.pairs.size() > 4 && !dynamic_cast<OClipEdit*>(m.pairs[i].first)) m.Remove(i);
                break;
            case 10: {
                const int rgb = uni(0, 0xFFFFFF), w = uni(3, 50), h = uni(3, 50);
                m.Add([=] { return Sprite(w, h, rgb); });
                // Not sorted here: the new clip stays last in both lists until a later depth
                // change sorts them.
                m.On(m.pairs.size() - 1, [=](OClip* c) { c->SetPos(x, y, level / 100.0); });
                break;
            }
            case 11:
                // A change followed by a full redraw of the dirty screen (as
                // screens do after changes, or when a dialog closes).
                m.On(i, [=](OClip* c) { if (frame == 0) c->visible = !c->visible; else c->SetFrame(frame); });
                m.dirty.FullRedraw();
                break;
            case 12: ASSERT_TRUE(m.ScreenTicks(uni(10, 120))); break;
            case 13:
                // Stopping makes the scene still, so that screen ticks go idle.
                m.On(i, [](OClip* c) { c->stopped = !c->stopped; });
                break;
        }
        // Checking after each step ties a difference to the change that caused it.
        ASSERT_TRUE(m.Same());
    }
}

TEST_F(ScreenTest, IdleTicksCopyNothingUntilAClipChanges) {
    for (int mode : {OEngine::RedrawDirtyRects, OEngine::RedrawFull}) {
        SCOPED_TRACE(mode);
        Mirror m(&win, &hb);
        // Replaces the mode that the Mirror constructor had chosen.
        m.dirty.SetRedrawMode(mode);
        m.Add([] { return Sprite(30, 20, 0xC04000, 1); });
        m.Add([] { return Sprite(16, 16, 0x4080C0, 2); });
        m.On(0, [](OClip* c) { c->SetPos(10, 10, 5); });
        m.On(1, [](OClip* c) { c->SetPos(20, 15, 3); });
        m.Sort();
        // Two frames not stopped: the clip animates, so no tick is idle.
        ASSERT_TRUE(m.ScreenTicks(30));
        EXPECT_FALSE(m.dirty.IsIdle());
        m.On(1, [](OClip* c) { c->stopped = true; });
        // The change made by stopping the clip has to be worked off by one tick before the screen
        // can be idle.
        ASSERT_TRUE(m.ScreenTicks(30));
        ASSERT_TRUE(m.dirty.IsIdle());
        const int blits = hb.blits;
        // ScreenTicks fails by itself if an idle tick copies; the total is compared as well, in
        // case the screen stopped being idle in between.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(m.ScreenTicks(30));
        EXPECT_EQ(hb.blits, blits);
        ASSERT_TRUE(m.Same());

        // Each change wakes the screen; those that change the picture are shown
        // (a full redraw shows everything again).
        struct Waker {
            const char* what;
            // Applies to the dirty mode. In full mode any tick that is not idle copies the whole
            // screen, so even a change without a visible effect adds a blit.
            bool shows;
            std::function<void()> change;
        };
        // The changes accumulate, so their order matters: the velocity set by the second is taken
        // back by the third, letting the scene come to rest.
        const std::vector<Waker> wakers = {
            {"a move", true, [&] { m.On(0, [](OClip* c) { c->SetXY(40, 30); }); }},
            {"a velocity", true, [&] { m.On(0, [](OClip* c) { c->vx = 2; }); }},
            {"stopped again", false, [&] { m.On(0, [](OClip* c) { c->vx = 0; }); }},
            {"another frame", true, [&] { m.On(1, [](OClip* c) { c->SetFrame(1); }); }},
            {"hidden", true, [&] { m.On(1, [](OClip* c) { c->visible = false; }); }},
            {"an added clip", true, [&] {
                 m.Add([] { return Sprite(8, 8, 0x30F030, 1); });
                 m.On(m.pairs.size() - 1, [](OClip* c) { c->SetPos(50, 50, 0); });
             }},
            {"pixels drawn into a frame", true, [&] {
                 m.On(0, [](OClip* c) {
                     // Writing pixels leaves the position, frame and level as they were, so
                     // MarkChanged has to tell the screen about it.
                     c->display[0]->SetPixel(3, 3, 0xFFFFFF);
                     c->MarkChanged();
                 });
             }},
            {"a life that runs", false, [&] { m.On(1, [](OClip* c) { c->life = 100000; }); }},
        };
        for (const auto& w : wakers) {
            SCOPED_TRACE(w.what);
            w.change();
            // Checked before any tick: the change itself must end the idle state.
            EXPECT_FALSE(m.dirty.IsIdle());
            const int before = hb.blits;
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.ScreenTicks(30));
            if (w.shows || mode == OEngine::RedrawFull) {
                EXPECT_GT(hb.blits, before);
            }
            ASSERT_TRUE(m.Same());
        }
    }
}

// -------------------------------------------------------------- stack ----

TEST_F(ScreenTest, StackingRemembersTheScreenBelowAndReportsResults) {
    // The slot names the screen on top. Activate and Deactivate change it, which is why the same
    // address is passed for the whole stack.
    OEngine* current = nullptr;
    Screen a(&win, 0, 0, 100, 100), b(&win, 10, 10, 50, 50), c(&win, 20, 20, 30, 30);
    EXPECT_EQ(a.BackBuffer(), nullptr);
    a.Activate(&current);
    EXPECT_EQ(current, &a);
    EXPECT_NE(a.BackBuffer(), nullptr);
    EXPECT_EQ(a.Previous(), nullptr);
    b.Activate(&current);
    c.Activate(&current);
    EXPECT_EQ(current, &c);
    EXPECT_EQ(c.Previous(), &b);
    // A screen that has just been covered skips its next redraw, so a tick still in progress does
    // not paint over the new one.
    EXPECT_TRUE(b.GetSkipNextRedraw());
    EXPECT_TRUE(a.IsOnStack(&current));

    // Closing puts b back into the slot, frees the back buffer, clears the link and tells b which
    // screen closed and with what result.
    c.Deactivate(1);
    EXPECT_EQ(current, &b);
    EXPECT_EQ(c.BackBuffer(), nullptr);
    EXPECT_EQ(c.Previous(), nullptr);
    EXPECT_TRUE(c.GetSkipNextRedraw());
    ASSERT_EQ(b.closed.size(), 1u);
    // The first of the pair is the screen that closed, the second the number given to Deactivate.
    EXPECT_EQ(b.closed[0], (std::pair<OEngine*, int>{&c, 1}));
    b.Deactivate(0);
    EXPECT_EQ(current, &a);
    EXPECT_EQ(a.closed, (std::vector<std::pair<OEngine*, int>>{{&b, 0}}));
    // Opened again later: a fresh back buffer.
    b.Activate(&current);
    EXPECT_EQ(b.Previous(), &a);
    EXPECT_NE(b.BackBuffer(), nullptr);
    // The bottom screen has no one to tell.
    b.Deactivate(0);
    a.Deactivate(0);
    EXPECT_EQ(current, &a);
    EXPECT_EQ(a.BackBuffer(), nullptr);
}

TEST_F(ScreenTest, ActivatingAScreenAlreadyOnTheStackIsRefused) {
    OEngine* current = nullptr;
    Screen a(&win, 0, 0, 100, 100), b(&win, 0, 0, 50, 50);
    a.Activate(&current);
    b.Activate(&current);
    // Kept to show that a refused activation does not replace the buffer of the screen already
    // open.
    OBitmap* backB = b.BackBuffer();
    a.Activate(&current);  // below: would become its own previous
    b.Activate(&current);  // current: would become its own previous
    EXPECT_EQ(current, &b);
    EXPECT_EQ(b.Previous(), &a);
    EXPECT_EQ(a.Previous(), nullptr);
    EXPECT_EQ(b.BackBuffer(), backB);
    hb.blits = 0;
    // The walk follows Previous, so a screen linked to itself or to one above it would make it
    // endless.
    b.RedrawChain();  // ends: a is drawn once
    EXPECT_EQ(hb.blits, 1);
    b.Deactivate(0);
    a.Deactivate(0);
}

TEST_F(ScreenTest, ActivationDrawsAtOnceAndMatchesHoverToTheCursor) {
    OEngine* current = nullptr;
    Screen a(&win, 0, 0, 100, 100);
    a.Activate(&current);
    Screen dlg(&win, 20, 20, 60, 60);
    dlg.SetBackgroundColor(0x112233);
    auto* button = new OClipButton();
    testclips::AddSubClips(button, {1, 1, 1}, 10, 10);
    button->SetXY(5, 5);
    dlg.AddControl(button);
    // Window (27,27) is (7,7) inside the dialog, which lies within the button at 5 to 15.
    hb.cursorX = 27;
    hb.cursorY = 27;
    dlg.Activate(&current);
    EXPECT_EQ(current, &dlg);
    EXPECT_EQ(hb.PixelAt(21, 21), 0x112233u);  // drawn at once
    // The dialog is drawn before the button learns about the cursor, so the window still shows
    // state 0 while the button is already in state 2. The next tick brings the two together.
    EXPECT_EQ(hb.PixelAt(26, 26), static_cast<uint32_t>(testclips::StateColour(0)));
    EXPECT_EQ(button->GetSubClipIndex(), 2);  // hover state matches the cursor at once
    dlg.Tick(30);
    EXPECT_EQ(hb.PixelAt(26, 26), static_cast<uint32_t>(testclips::StateColour(2)));
    dlg.Deactivate(0);
    a.Deactivate(0);
}

TEST_F(ScreenTest, OpeningAScreenFromATickSkipsTheOldScreensRedraw) {
    OEngine* current = nullptr;
    struct Opener : Screen {
        using Screen::Screen;
        OEngine* toOpen = nullptr;
        OEngine** slot = nullptr;
        // Runs in the middle of the tick of a, with the redraw of a still to come.
        void OnClipDead(OClip*) override { toOpen->Activate(slot); }
    };
    Opener a(&win, 0, 0, 100, 100);
    a.SetBackgroundColor(0xAA0000);
    Screen b(&win, 0, 0, 100, 100);
    b.SetBackgroundColor(0x0000BB);
    a.toOpen = &b;
    a.slot = &current;
    a.Activate(&current);
    OClip* c = SolidClip(1, 4, 4);
    // Shorter than one 30 ms tick, so the handler runs in the first one.
    c->life = 10;
    a.AddClip(c);
    a.Tick(30);  // activates b from the handler
    EXPECT_EQ(current, &b);
    EXPECT_EQ(hb.PixelAt(50, 50), 0x0000BBu);  // a did not paint over b
    // The flag is used up by the one redraw it suppressed; if it stayed set, a would not paint
    // after b closes.
    EXPECT_FALSE(a.GetSkipNextRedraw());
    // Closing b from its own tick: b's redraw is skipped, a is shown.
    b.Deactivate(0);
    // Both screens cover this pixel, so its colour tells which of them painted last.
    EXPECT_EQ(hb.PixelAt(50, 50), 0xAA0000u);
    b.Tick(30);
    EXPECT_EQ(hb.PixelAt(50, 50), 0xAA0000u);
    EXPECT_FALSE(b.GetSkipNextRedraw());
    a.Deactivate(0);
}

TEST_F(ScreenTest, TheScreenBelowMayReopenTheClosingOne) {
    OEngine* current = nullptr;
    struct Reopener : Screen {
        using Screen::Screen;
        OEngine** slot = nullptr;
        void OnChildClosed(OEngine* child, int result) override {
            // The base call records the result first, which makes the size 1 on the first closing.
            Screen::OnChildClosed(child, result);
            // Reopens once. Without the condition the second Deactivate would open the screen
            // again and the stack could not be closed.
            if (closed.size() == 1) child->Activate(slot);
        }
    } a(&win, 0, 0, 100, 100);
    a.slot = &current;
    Screen b(&win, 0, 0, 50, 50);
    a.Activate(&current);
    b.Activate(&current);
    b.Deactivate(0);
    EXPECT_EQ(current, &b);
    // Closing must be finished before the screen below is told. Clearing the link or the buffer
    // afterwards would destroy what the reopening has just set up.
    EXPECT_EQ(b.Previous(), &a);
    EXPECT_NE(b.BackBuffer(), nullptr);
    b.Deactivate(1);
    EXPECT_EQ(current, &a);
    EXPECT_EQ(a.closed.size(), 2u);
    a.Deactivate(0);
}

TEST_F(ScreenTest, RedrawChainPaintsTheScreensBelowLowestFirst) {
    OEngine* current = nullptr;
    Screen a(&win, 0, 0, 200, 150), b(&win, 10, 10, 50, 50), c(&win, 100, 10, 50, 50);
    a.SetBackgroundColor(0x0000AA);
    b.SetBackgroundColor(0x00BB00);
    c.SetBackgroundColor(0xCC0000);
    a.Activate(&current);
    b.Activate(&current);
    c.Activate(&current);
    // Blanks the window, so the pixels checked below can come from the chain redraw alone.
    hb.frame.assign(hb.frame.size(), 0);
    c.RedrawChain();
    EXPECT_EQ(hb.PixelAt(5, 5), 0x0000AAu);
    EXPECT_EQ(hb.PixelAt(20, 20), 0x00BB00u);  // b over a
    // The point lies inside c, at x 100 to 150, and shows a because only the screens below c are
    // painted.
    EXPECT_EQ(hb.PixelAt(110, 20), 0x0000AAu);  // c itself is not redrawn
    c.Deactivate(0);
    b.Deactivate(0);
    a.Deactivate(0);
}

TEST_F(ScreenTest, BackBufferFollowsTheRect) {
    Screen s(&win, 0, 0, 100, 100);
    // Before activation the size is just noted and no buffer is created.
    s.SetRect(5, 5, 40, 30);
    EXPECT_EQ(s.BackBuffer(), nullptr);
    s.Activate(nullptr);
    // On an active screen the buffer takes the new size at once, without another activation.
    s.SetRect(0, 0, 64, 48);
    ASSERT_NE(s.BackBuffer(), nullptr);
    EXPECT_EQ(s.BackBuffer()->Width(), 64);
    EXPECT_EQ(s.BackBuffer()->Height(), 48);
}

// -------------------------------------------------------------- input ----

namespace {

// A control that logs what reaches it and answers as told.
struct Probe : OClipControl {
    // The probe ignores the position it is given, so what happens depends on its answer and flags
    // and not on where the mouse is.
    std::vector<std::string>* log;
    std::string name;
    // Returned for moves, presses and releases alike; false plays a control that was not hit.
    bool answer = true;
    Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) { AddFrame(SolidFrame(10, 10, 1)); }
    bool OnMouseMove(int x, int y, bool down) override {
        log->push_back(name + " move " + std::to_string(x) + "," + std::to_string(y) + (down ? " down" : ""));
        return answer;
    }
    bool OnLButtonDown(int x, int y) override {
        log->push_back(name + " down");
        // A press that is taken sets the flag, as the screen looks at pressed when the button is
        // released. OnLButtonUp leaves the flag alone, so a later change to it comes from the
        // screen.
        pressed = answer;
        return answer;
    }
    bool OnLButtonUp(int x, int y) override {
        log->push_back(name + " up");
        return answer;
    }
    bool OnKeyDown(int key, int) override {
        log->push_back(name + " key " + std::to_string(key));
        return false;
    }
    void OnChar(int ch, int) override { log->push_back(name + " char " + std::string(1, static_cast<char>(ch))); }
    void SetFocus(bool on) override {
        // The flag has to follow the call, since the Tab walk finds its next step by looking at
        // focused.
        focused = on;
        log->push_back(name + (on ? " focus" : " blur"));
    }
};

// Probe controls with the given names, added to the screen in order.
std::vector<Probe*> AddProbes(OEngine& s, std::vector<std::string>* log, std::initializer_list<const char*> names) {
    std::vector<Probe*> out;
    for (const char* n : names) {
        out.push_back(new Probe(log, n));
        s.AddControl(out.back());
    }
    return out;
}

}  // namespace

TEST_F(ScreenTest, MouseEventsReachVisibleControlsInScreenCoordinates) {
    std::vector<std::string> log;
    Screen s(&win, 10, 20, 100, 100);
    auto* a = new Probe(&log, "a");
    auto* b = new Probe(&log, "b");
    auto* hidden = new Probe(&log, "h");
    hidden->visible = false;
    s.AddControl(a);
    s.AddControl(hidden);
    s.AddControl(b);
    b->answer = false;
    // The screen starts at (10,20), so window (15,27) arrives as (5,7). The result is a because b,
    // though also called, answers false.
    EXPECT_EQ(s.OnMouseMove(15, 27), a);
    EXPECT_EQ(log, (std::vector<std::string>{"a move 5,7", "b move 5,7"}));
    log.clear();
    EXPECT_EQ(s.OnLButtonDown(15, 27), a);
    EXPECT_TRUE(s.IsLeftButtonDown());
    // The press above is remembered by the screen and passed on as the down argument of later
    // moves.
    s.OnMouseMove(16, 27);
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "a move 6,7 down", "b move 6,7 down"}));
    b->answer = true;
    EXPECT_EQ(s.OnMouseMove(16, 27), b);  // the last one that answered
}

TEST_F(ScreenTest, ReleaseCommandsTheFirstPressedControlThatTakesIt) {
    std::vector<std::string> log;
    Screen s(&win, 0, 0, 100, 100);
    auto probes = AddProbes(s, &log, {"a", "b", "c"});
    Probe *a = probes[0], *b = probes[1], *c = probes[2];
    // Passed over because it refuses the release; the search then goes on to b.
    a->answer = false;
    b->pressed = true;
    c->pressed = true;
    EXPECT_EQ(s.OnLButtonUp(1, 1), b);
    EXPECT_EQ(s.commands, (std::vector<OClip*>{b}));
    EXPECT_EQ(log, (std::vector<std::string>{"a up", "b up"}));  // c gets nothing
    EXPECT_FALSE(s.IsLeftButtonDown());
    EXPECT_TRUE(b->pressed);  // kept: a later release over it commands it again
    EXPECT_TRUE(c->pressed);
    // Nobody pressed: every control passed is cleared, the last taker returned.
    b->pressed = false;
    c->pressed = false;
    log.clear();
    // With no control pressed the walk does not stop early: b and c both answer true, and the
    // later one is returned.
    EXPECT_EQ(s.OnLButtonUp(1, 1), c);
    EXPECT_EQ(s.commands.size(), 1u);
    // A pressed invisible control is passed without a call and cleared.
    c->visible = false;
    c->pressed = true;
    s.OnLButtonUp(1, 1);
    EXPECT_FALSE(c->pressed);
}

TEST_F(ScreenTest, ReleaseOverAButtonPressedElsewhereIsNoCommand) {
    Screen s(&win, 0, 0, 100, 100);
    auto* one = new OClipButton();
    testclips::AddSubClips(one, {1, 1, 1}, 10, 10);
    auto* two = new OClipButton();
    testclips::AddSubClips(two, {1, 1, 1}, 10, 10);
    two->SetXY(50, 0);
    s.AddControl(one);
    s.AddControl(two);
    // The press sets the flag of the first button and the release lands on the second, which takes
    // it without having been pressed. No command follows, and the flag of the first is cleared on
    // the way.
    s.OnLButtonDown(5, 5);
    s.OnMouseMove(55, 5);
    s.OnLButtonUp(55, 5);
    EXPECT_TRUE(s.commands.empty());
    EXPECT_FALSE(one->pressed);
    // Pressed and released over itself: commanded; its flag stays set, so a
    // release over it without a press commands it once more.
    s.OnLButtonDown(55, 5);
    s.OnLButtonUp(55, 5);
    s.OnLButtonUp(55, 5);
    EXPECT_EQ(s.commands, (std::vector<OClip*>{two, two}));
    s.OnLButtonUp(5, 5);  // passes two without stopping: cleared
    s.OnLButtonUp(55, 5);
    EXPECT_EQ(s.commands.size(), 2u);
}

TEST_F(ScreenTest, TabMovesTheFocusAlongTheControls) {
    std::vector<std::string> log;
    Screen s(&win, 0, 0, 100, 100);
    auto probes = AddProbes(s, &log, {"a", "b", "c"});
    Probe *a = probes[0], *b = probes[1], *c = probes[2];
    s.OnKeyDown(plat::VK_TAB, 0);
    EXPECT_TRUE(log.empty());  // no focused control: nothing
    a->focused = true;
    s.OnKeyDown(plat::VK_TAB, 0);
    // The exact log also shows that Tab is used up by the screen and does not reach the focused
    // control as a key.
    EXPECT_EQ(log, (std::vector<std::string>{"a blur", "b focus"}));
    log.clear();
    s.OnKeyDown(plat::VK_TAB, 0);
    s.OnKeyDown(plat::VK_TAB, 0);  // after the last: the first
    EXPECT_EQ(log, (std::vector<std::string>{"b blur", "c focus", "c blur", "a focus"}));
    EXPECT_TRUE(a->focused);
    EXPECT_FALSE(c->focused);
    // The walk goes on after the newly focused control and ends at the wrap.
    log.clear();
    b->focused = true;
    s.OnKeyDown(plat::VK_TAB, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a blur", "b focus"}));
    log.clear();
    c->focused = true;
    a->focused = true;
    s.OnKeyDown(plat::VK_TAB, 0);
    // Here a, b and c all have the focus. The walk blurs a and focuses b, goes on behind b to c,
    // blurs it and wraps round to a, where it ends; b is not visited again.
    EXPECT_EQ(log, (std::vector<std::string>{"a blur", "b focus", "c blur", "a focus"}));

    std::vector<std::string> one;
    Screen single(&win, 0, 0, 100, 100);
    auto* only = new Probe(&one, "o");
    only->focused = true;
    single.AddControl(only);
    single.OnKeyDown(plat::VK_TAB, 0);
    // With one control the wrap leads back to itself, so it loses the focus and gets it again.
    EXPECT_EQ(one, (std::vector<std::string>{"o blur", "o focus"}));
    EXPECT_TRUE(only->focused);
}

TEST_F(ScreenTest, KeysAndCharactersGoToFocusedControls) {
    std::vector<std::string> log;
    Screen s(&win, 0, 0, 100, 100);
    // Takes the second probe; the first has no focus and must stay out of the log.
    Probe* b = AddProbes(s, &log, {"a", "b"})[1];
    b->focused = true;
    EXPECT_EQ(s.OnKeyDown(plat::VK_LEFT, 0), 0);
    s.OnChar('x', 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b key 37", "b char x"}));
}

TEST_F(ScreenTest, PasteTypesAtMostAHundredCharacters) {
    struct Case {
        int key, mods;
        bool pastes;
    };
    // The table pairs a key code with its modifiers. The same codes without a modifier are
    // ordinary keys, and Shift held together with Ctrl does not prevent the paste with 86.
    const Case cases[] = {{86, plat::MOD_CTRL, true},       {45, plat::MOD_SHIFT, true},
                          {96, plat::MOD_SHIFT, true},      {86, 0, false},
                          {45, 0, false},                   {86, plat::MOD_CTRL | plat::MOD_SHIFT, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.key) + "/" + std::to_string(k.mods));
        std::vector<std::string> log;
        Screen s(&win, 0, 0, 100, 100);
        auto* a = new Probe(&log, "a");
        a->focused = true;
        s.AddControl(a);
        // The text has 102 characters: 99 times p, then q, r and s. The limit of 100 keeps q as
        // the last one, and r and s are dropped.
        hb.clipboard = std::string(99, 'p') + "qrs";
        s.OnKeyDown(k.key, k.mods);
        if (k.pastes) {
            ASSERT_EQ(log.size(), 100u);
            EXPECT_EQ(log[98], "a char p");
            EXPECT_EQ(log[99], "a char q");
        } else {
            // A key that does not paste goes to the control once, as a key, and no clipboard text
            // follows.
            EXPECT_EQ(log, (std::vector<std::string>{"a key " + std::to_string(k.key)}));
        }
    }
    std::vector<std::string> log;
    Screen s(&win, 0, 0, 100, 100);
    auto* a = new Probe(&log, "a");
    a->focused = true;
    s.AddControl(a);
    hb.clipboard.clear();
    s.OnKeyDown(86, plat::MOD_CTRL);
    // Pasting an empty clipboard types nothing, and the key is still used up instead of being
    // passed on.
    EXPECT_TRUE(log.empty());
}
