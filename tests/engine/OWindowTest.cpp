#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using plat::EvType;

// Its close handler only counts and does not call the base class, so a refused close leaves the
// window open and can be told from a real one.
struct Recorder : OWindow {
    std::vector<int> frames;
    std::vector<std::string> calls;
    bool createResult = true;
    int closeRequests = 0;
    int destroyed = 0;
    bool OnCreate() override { return createResult; }
    void OnDestroy() override { ++destroyed; }
    void OnCloseRequest() override { ++closeRequests; }
    void OnFrame(int ms) override { frames.push_back(ms); }
    void OnKeyDown(int k, int m) override { calls.push_back("down " + std::to_string(k) + " " + std::to_string(m)); }
    void OnKeyUp(int k, int m) override { calls.push_back("up " + std::to_string(k)); }
    void OnChar(int c, int) override { calls.push_back("char " + std::to_string(c)); }
    void OnLButtonDblClk(int x, int y) override { calls.push_back("dbl"); }
    void OnLButtonDown(int x, int y) override { calls.push_back("ldown " + std::to_string(x) + "," + std::to_string(y)); }
};

struct WindowTest : ::testing::Test {
    plat::HeadlessBackend hb;
    void SetUp() override { plat::SetBackend(&hb); }
    void TearDown() override { plat::SetBackend(nullptr); }
    plat::Event Ev(EvType t, int key = 0) {
        plat::Event e{t};
        e.key = key;
        return e;
    }
};

TEST_F(WindowTest, FramesComeEveryPeriodAndOnlyWhenNoEventWaits) {
    Recorder w;
    w.SetFramePeriod(30);
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    hb.quitAt = 400;
    for (uint32_t t = 0; t < 300; t += 10) hb.PushAt(t, plat::Event{EvType::MouseMove, 1, 1});
    EXPECT_EQ(w.Run(), 0);
    // 400 ms hold 13 whole periods of 30. The 30 mouse events in the first 300 ms must neither
    // starve the frames nor change the time they are told.
    ASSERT_GE(w.frames.size(), 12u);
    for (int ms : w.frames) EXPECT_EQ(ms, 30);
    EXPECT_EQ(w.destroyed, 1);
}

TEST_F(WindowTest, ABlockingMomentIsPassedOnWhole) {
    struct Blocker : Recorder {
        plat::HeadlessBackend* hb = nullptr;
        void OnKeyDown(int, int) override { hb->Advance(500); }
    } w;
    w.hb = &hb;
    w.SetFramePeriod(30);
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    hb.PushAt(60, Ev(EvType::KeyDown, 65));
    // Late enough for three frames: the second comes at 560, which is 530 after the first, and the
    // third at 590.
    hb.quitAt = 700;
    w.Run();
    // A frame at 30; at 60 the waiting key goes first and blocks for 500 ms;
    // the next frame is told the whole time since the last one.
    ASSERT_GE(w.frames.size(), 3u);
    EXPECT_EQ(w.frames[0], 30);
    EXPECT_EQ(w.frames[1], 530);
    EXPECT_EQ(w.frames[2], 30);
}

TEST_F(WindowTest, AltAloneAndAltF4) {
    Recorder w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    hb.modifiers = plat::MOD_ALT;
    w.Dispatch(Ev(EvType::SysKeyDown, plat::VK_MENU));
    w.Dispatch(Ev(EvType::SysKeyUp, plat::VK_MENU));
    w.Dispatch(Ev(EvType::SysKeyDown, 'X'));  // other system keys reach no handler
    // The Alt key alone is passed on like an ordinary key, with 4 as the modifier value; 'X' has
    // added nothing.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"down 18 4", "up 18"}));

    // While closing is not allowed, Alt+F4 only asks through OnCloseRequest.
    w.Dispatch(Ev(EvType::SysKeyDown, plat::VK_F4));
    EXPECT_EQ(w.closeRequests, 1);
    EXPECT_TRUE(hb.HasWindow());

    // Once closing is allowed, the same key closes without asking again and leaves a Quit event in
    // the queue, which is what ends a running loop.
    w.SetCloseAllowed(true);
    w.Dispatch(Ev(EvType::SysKeyDown, plat::VK_F4));
    EXPECT_EQ(w.closeRequests, 1);
    EXPECT_FALSE(hb.HasWindow());
    plat::Event q;
    ASSERT_TRUE(hb.PollEvent(q));
    EXPECT_EQ(q.type, EvType::Quit);
}

TEST_F(WindowTest, DefaultCloseRequestClosesTheWindow) {
    struct Plain : OWindow {
        bool OnCreate() override { return true; }
    } w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    // Closing has not been allowed yet, so this goes through the default OnCloseRequest, which
    // allows it and closes.
    w.Close();
    EXPECT_FALSE(hb.HasWindow());
    EXPECT_TRUE(w.IsCloseAllowed());
}

TEST_F(WindowTest, CharactersAreSignedAndMouseIsUnsigned16Bit) {
    Recorder w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    plat::Event c{EvType::Char};
    // As a signed byte 0xFC is 252 - 256 = -4, while 'a' stays 97. For the mouse, -1 becomes 65535
    // in 16 unsigned bits.
    c.ch = 0xFC;  // u umlaut
    w.Dispatch(c);
    c.ch = 'a';
    w.Dispatch(c);
    plat::Event d{EvType::LButtonDown, -1, 5};
    w.Dispatch(d);
    plat::Event dbl{EvType::LButtonDblClk, 3, 3};
    w.Dispatch(dbl);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"char -4", "char 97", "ldown 65535,5", "dbl"}));
}

TEST_F(WindowTest, CreateFailsWhenOnCreateFails) {
    Recorder w;
    w.createResult = false;
    EXPECT_FALSE(w.Create("t", "c", 800, 600, 1));
    // OnDestroy runs even after a failed OnCreate, so a handler must cope with a half-made window.
    EXPECT_EQ(w.destroyed, 1);
}

TEST_F(WindowTest, RestoreReappliesTheStoredPlaceOnce) {
    Recorder w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    w.SetPosition(100, 50, 800, 600);
    hb.SetWindowRect(0, 0, 300, 200);  // moved and resized behind our back
    // Activation only marks the place for restoring; the move waits for a Size event with a real
    // client area.
    w.Dispatch(Ev(EvType::Activate));
    hb.minimised = true;
    w.Dispatch(Ev(EvType::Size));      // empty client area: nothing yet
    // The minimised Size neither moves the window nor uses up the mark, or the next one would
    // restore nothing.
    EXPECT_EQ(hb.clientW, 300);
    hb.minimised = false;
    w.Dispatch(Ev(EvType::Size));
    EXPECT_EQ(hb.winX, 100);
    EXPECT_EQ(hb.winY, 50);
    EXPECT_EQ(hb.clientW, 800);
    hb.SetWindowRect(5, 5, 800, 600);
    w.Dispatch(Ev(EvType::Size));      // flag used up
    EXPECT_EQ(hb.winX, 5);
}

TEST_F(WindowTest, MoveUnderPointerKeepsTheHeldPointUnderAStillPointer) {
    Recorder w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    w.SetPosition(100, 50, 800, 600);
    // The last mouse event said (340, 35), the desktop pointer is there too.
    hb.cursorX = 340;
    hb.cursorY = 35;
    hb.pointerX = 440;
    hb.pointerY = 85;
    // The place is pointer minus held point: 440 - 300 = 140 and 85 - 10 = 75. Adding the offset
    // from the old mouse event instead would push the window 40 right and 25 down on every tick.
    for (int tick = 0; tick < 30; ++tick) {
        w.MoveUnderPointer(300, 10);
        ASSERT_EQ(hb.winX, 140) << tick;
        ASSERT_EQ(hb.winY, 75) << tick;
    }
    EXPECT_EQ(w.X(), 140);
    EXPECT_EQ(w.Y(), 75);
    EXPECT_EQ(hb.clientW, 800);
    // Placed elsewhere behind the window's back: the pointer still decides.
    hb.SetWindowRect(0, 0, 800, 600);
    w.MoveUnderPointer(300, 10);
    EXPECT_EQ(hb.winX, 140);
    // A full-screen window stays where it is and keeps its place for later.
    ASSERT_TRUE(w.EnterFullScreen());
    // In a window this would give 1000 - 300 = 700.
    hb.pointerX = 1000;
    w.MoveUnderPointer(300, 10);
    EXPECT_EQ(w.X(), 140);
    EXPECT_EQ(hb.winX, 140);
}

TEST_F(WindowTest, FullScreenStateStaysConsistent) {
    Recorder w;
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    hb.fullScreenWorks = false;
    // A refused switch must not leave the window believing it is full screen.
    EXPECT_FALSE(w.EnterFullScreen());
    EXPECT_FALSE(w.IsFullScreen());
    hb.fullScreenWorks = true;
    EXPECT_TRUE(w.EnterFullScreen());
    EXPECT_TRUE(w.IsFullScreen());
    // Entering twice counts as success, and one leave is enough to undo both.
    EXPECT_TRUE(w.EnterFullScreen());
    EXPECT_TRUE(w.LeaveFullScreen());
    EXPECT_FALSE(w.IsFullScreen());
    EXPECT_FALSE(hb.fullScreen);
}

// Exposures, moves, restores and full-screen switches ask for one whole
// repaint, made by the loop at the next frame, before the frame's handler;
// a burst of them paints once, and a minimised window or a failed switch
// asks for none.
TEST_F(WindowTest, TheNextFrameRepaintsOnceAfterWhatMayHaveLostThePicture) {
    struct Painter : Recorder {
        void OnPaint(int) override { calls.push_back("paint"); }
        void OnFrame(int) override { calls.push_back("frame"); }
    } w;
    w.SetFramePeriod(30);
    ASSERT_TRUE(w.Create("t", "c", 800, 600, 1));
    // Through the loop: a burst of moves and exposures at 40 is painted once,
    // before the frame at 60.
    for (EvType t : {EvType::Moved, EvType::Paint, EvType::Moved, EvType::Moved}) hb.PushAt(40, Ev(t));
    hb.quitAt = 100;
    w.Run();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"frame", "paint", "frame", "frame"}));

    struct Case {
        const char* what;
        std::function<void()> act;
        bool paints;
    };
    const std::vector<Case> cases = {
        {"moved", [&] { w.Dispatch(Ev(EvType::Moved)); }, true},
        {"exposed", [&] { w.Dispatch(Ev(EvType::Paint)); }, true},
        {"minimised", [&] { hb.minimised = true; w.Dispatch(Ev(EvType::Size)); }, false},
        {"restored", [&] { hb.minimised = false; w.Dispatch(Ev(EvType::Size)); }, true},
        {"full screen refused", [&] { hb.fullScreenWorks = false; EXPECT_FALSE(w.EnterFullScreen()); }, false},
        {"full screen", [&] { hb.fullScreenWorks = true; EXPECT_TRUE(w.EnterFullScreen()); }, true},
        {"full screen again", [&] { EXPECT_TRUE(w.EnterFullScreen()); }, false},
        {"windowed", [&] { w.LeaveFullScreen(); }, true},
        {"keys and the mouse", [&] {
             w.Dispatch(Ev(EvType::KeyDown, 65));
             w.Dispatch(plat::Event{EvType::MouseMove, 5, 5});
         }, false},
    };
    for (const Case& c : cases) {
        c.act();
        w.calls.clear();
        w.Frame(30);
        w.Frame(30);
        std::vector<std::string> want = {"frame", "frame"};
        if (c.paints) want.insert(want.begin(), "paint");
        EXPECT_EQ(w.calls, want) << c.what;
    }
}

TEST_F(WindowTest, ClipboardIsBoundedAndTerminated) {
    Recorder w;
    hb.clipboard = "abcdef";
    char buf[5] = {'x', 'x', 'x', 'x', 'x'};
    // The size counts characters without the terminator: 3 are copied and buf[3] becomes 0, so the
    // buffer needs one byte more than the number passed.
    w.GetClipboardText(buf, 3);
    EXPECT_STREQ(buf, "abc");
    hb.clipboard.clear();
    char empty[3] = {'q', 0, 0};
    w.GetClipboardText(empty, 2);
    // An empty clipboard leaves the buffer as it was, not even terminated, so callers must set it
    // beforehand.
    EXPECT_EQ(empty[0], 'q');
}

}  // namespace

TEST_F(WindowTest, TextGoesStraightIntoTheWindow) {
    Recorder w;
    w.SetBackgroundColor(0x000080);
    ASSERT_TRUE(w.Create("t", "c", 200, 100, 1));
    const OFont saved = TheFont;
    TheFont = OFont(0xFF0000, 0x00FF00, 0, 12);
    int tw = 0, th = 0;
    ASSERT_TRUE(OBitmap().GetTextExtent("Hallo", &tw, &th));
    ASSERT_GT(tw, 0);
    w.TextOut("Hallo", 10, 20);
    hb.Present();
    TheFont = saved;
    int glyph = 0, back = 0;
    for (int y = 20; y < 20 + th; ++y)
        for (int x = 10; x < 10 + tw; ++x) {
            const uint32_t p = hb.PixelAt(x, y) & 0xFFFFFF;
            glyph += p == 0xFF0000;
            back += p == 0x00FF00;
        }
    EXPECT_GT(glyph, 0) << "the text's colour";
    EXPECT_GT(back, 0) << "its cell in the back colour";
    // Nothing outside the cell changes.
    for (auto [x, y] : {std::pair{9, 20}, {10 + tw, 20}, {10, 19}, {10, 20 + th}})
        EXPECT_EQ(hb.PixelAt(x, y) & 0xFFFFFF, 0x000080u) << x << "," << y;
    w.TextOut("", 0, 0);
    w.TextOut(nullptr, 0, 0);
}

TEST_F(WindowTest, RepaintingARegionAndTakingTheFocus) {
    struct Painter : Recorder {
        int paints = 0;
        void OnPaint(int) override { ++paints; }
    } w;
    ASSERT_TRUE(w.Create("t", "c", 200, 100, 1));
    const RECT part{5, 6, 25, 16};
    const struct {
        const RECT* part;
        const char* logged;
    } cases[] = {{&part, "invalidate 5 6 20 10"}, {nullptr, "invalidate 0 0 0 0"}};
    for (const auto& c : cases) {
        hb.ClearLog();
        const int before = w.paints;
        w.Invalidate(c.part);
        EXPECT_EQ(hb.Log(), std::vector<std::string>{c.logged});
        plat::Event e;
        ASSERT_TRUE(hb.PollEvent(e));
        EXPECT_EQ(e.type, EvType::Paint);
        w.Dispatch(e);
        EXPECT_EQ(w.paints, before) << "the exposure is painted with the next frame";
        w.Frame(0);
        EXPECT_EQ(w.paints, before + 1);
    }
    hb.ClearLog();
    const RECT empty{5, 5, 5, 9};
    w.Invalidate(&empty);
    plat::Event e;
    EXPECT_FALSE(hb.PollEvent(e)) << "an empty part asks for nothing";
    w.SetFocus();
    EXPECT_EQ(hb.Log(), std::vector<std::string>{"focus"});
}
