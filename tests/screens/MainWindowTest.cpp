// The main window's forwarding of input and frames to the current screen,
// the splash, the more-games screen and the three questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OClip.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AIntroWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/ProgramRun.h"

namespace {

// A screen that notes what reaches it.
class Recorder : public OEngine {
public:
    // The log pointer stays null after construction, so a recorder can be used only once the
    // fixture's SetUp has set it.
    explicit Recorder(const char* name) : OEngine(&TheMainWindow, 0, 0, 800, 600), name_(name) {}
    // The press is noted before the other screen opens, so the log shows the press first even when
    // the handler itself changes the current screen.
    OClip* OnLButtonDown(int x, int y) override {
        Note("ldown");
        if (openOnDown) openOnDown->Activate(&TheActiveScreen);
        return nullptr;
    }
    OClip* OnLButtonUp(int x, int y) override {
        Note("lup");
        return nullptr;
    }
    bool OnRButtonDown(int x, int y) override {
        Note("rdown");
        return false;
    }
    bool OnRButtonUp(int x, int y) override {
        Note("rup");
        return false;
    }
    // Pointer moves are left out of the log, because the tests compare it as a whole.
    OClip* OnMouseMove(int x, int y) override { return nullptr; }
    int OnKeyDown(int key, int modifiers) override {
        Note("key " + std::to_string(key) + " " + std::to_string(modifiers));
        return 0;
    }
    void OnChar(int ch, int modifiers) override { Note("char " + std::to_string(ch)); }
    // The base class is not called, so a frame leaves nothing but this note. The elapsed time is
    // noted too, which lets a test tell one frame from another.
    void Tick(int elapsedMs) override { Note("tick " + std::to_string(elapsedMs)); }
    void OnChildClosed(OEngine* child, int result) override { Note("closed " + std::to_string(result)); }

    // The screen's name goes in front of the entry, since several recorders write into the same
    // log. The pointer is used without a check and has to be set beforehand.
    void Note(const std::string& what) { log->push_back(name_ + " " + what); }

    // Not owned. Both recorders of the fixture point at one vector, so the order of events across
    // the two screens can be compared as well.
    std::vector<std::string>* log = nullptr;
    // Not owned. A screen to open from inside the left-button handler, as a button that brings up
    // a dialog would do. Null opens nothing, and a set pointer acts on each press until the test
    // clears it.
    OEngine* openOnDown = nullptr;

private:
    std::string name_;
};

class MainWindowTest : public ::testing::Test {
protected:
    // The headless backend is installed first, so that the steps after it run against this
    // fixture's backend and not a real window.
    void SetUp() override {
        plat::SetBackend(&hb);
        ResetProgramState();
        hb.CreateWindow("t", 800, 600, 0);
        TheMainWindow.SetPosition(0, 0, 800, 600);
        a.log = b.log = &log;
    }
    // The globals outlive the fixture, while the screens they point at do not. They are emptied
    // here so that the next test does not start with pointers to destroyed screens. The backend is
    // taken away last, after the sound has been shut down.
    void TearDown() override {
        TheActiveScreen = TheButtonDownScreen = nullptr;
        TheMoreGamesScreen = nullptr;
        TheIntroScreen = nullptr;
        TheSound.Shutdown();
        plat::SetBackend(nullptr);
    }
    // Only type and position are filled in. Key and character events need their key or ch set by
    // the caller.
    plat::Event Ev(plat::EvType t, int x = 10, int y = 10) {
        plat::Event e;
        e.type = t;
        e.x = x;
        e.y = y;
        return e;
    }

    // Declared ahead of the log and the recorders, and therefore destroyed after them.
    plat::HeadlessBackend hb;
    std::vector<std::string> log;
    Recorder a{"a"}, b{"b"};
};

// The expected logs pin down who receives a release: the screen that was current once the press
// had been handled, and only while it is still current.
TEST_F(MainWindowTest, ButtonUpsReachOnlyTheScreenThatGotTheButtonDown) {
    a.Activate(&TheActiveScreen);
    TheMainWindow.OnLButtonUp(1, 1);  // before any button-down: dropped
    TheMainWindow.OnRButtonUp(1, 1);
    EXPECT_TRUE(log.empty());

    TheMainWindow.OnLButtonDown(1, 1);
    // The release now finds b current although a got the press. Neither of them may see it, so the
    // log keeps its single entry.
    b.Activate(&TheActiveScreen);  // another screen became current meanwhile
    TheMainWindow.OnLButtonUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a ldown"}));
    // Closing b makes a current again and also tells a the result, an entry that the clearing
    // below removes before the next part.
    b.Deactivate(0);
    log.clear();

    // A button-down that opens a dialog makes the dialog the one that gets the up.
    a.openOnDown = &b;
    // Here a notes the press and opens b before its handler returns. The release goes to b, which
    // holds only if the receiver is settled after the handler has run and not before it.
    TheMainWindow.OnLButtonDown(1, 1);
    TheMainWindow.OnLButtonUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a ldown", "b lup"}));
    b.Deactivate(1);
    a.openOnDown = nullptr;
    log.clear();

    TheMainWindow.OnRButtonDown(1, 1);
    TheMainWindow.OnRButtonUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a rdown", "a rup"}));
}

// Four events give three entries. The double-click event itself leaves no trace, but the release
// after it still reaches the screen, so a screen can see two releases for one press.
TEST_F(MainWindowTest, TheSecondPressOfADoubleClickIsDropped) {
    a.Activate(&TheActiveScreen);
    for (plat::EvType t : {plat::EvType::LButtonDown, plat::EvType::LButtonUp, plat::EvType::LButtonDblClk,
                           plat::EvType::LButtonUp})
        TheMainWindow.Dispatch(Ev(t));
    EXPECT_EQ(log, (std::vector<std::string>{"a ldown", "a lup", "a lup"}));
}

TEST_F(MainWindowTest, KeysAndCharactersGoToTheCurrentScreenOnly) {
    a.Activate(&TheActiveScreen);
    b.Activate(&TheActiveScreen);
    // The event carries no modifiers. The 2 expected in the key entry comes from the backend's
    // state at the time of dispatch.
    hb.modifiers = 2;
    plat::Event k = Ev(plat::EvType::KeyDown);
    k.key = 65;
    TheMainWindow.Dispatch(k);
    plat::Event c = Ev(plat::EvType::Char);
    // 0xE4 is 228, and the screen receives it as a signed 8-bit value: 228 - 256 = -28. Characters
    // above 127 therefore arrive as negative numbers.
    c.ch = 0xE4;
    TheMainWindow.Dispatch(c);
    EXPECT_EQ(log, (std::vector<std::string>{"b key 65 2", "b char -28"}));
}

TEST_F(MainWindowTest, FramesTickTheCurrentScreenAndFollowTheForeground) {
    TheMusic.Start();
    a.Activate(&TheActiveScreen);
    b.Activate(&TheActiveScreen);
    TheMainWindow.OnFrame(30);
    EXPECT_EQ(log, (std::vector<std::string>{"b tick 30"})) << "screens below do not tick";
    EXPECT_TRUE(TheMusic.IsPlaying()) << "in the foreground with the music on a track starts";

    hb.foreground = false;
    // 31 instead of 30 makes this frame's tick distinguishable from the one before, so the check
    // on the last entry cannot pass on an old one.
    TheMainWindow.OnFrame(31);
    EXPECT_FALSE(TheMusic.IsPlaying());
    EXPECT_EQ(log.back(), "b tick 31") << "the screen ticks in the background too";
    // A second frame in the background must not start the music again.
    TheMainWindow.OnFrame(30);
    EXPECT_FALSE(TheMusic.IsPlaying());

    hb.foreground = true;
    // The option is switched off together with the return to the foreground, so being in the
    // foreground alone is shown not to be enough.
    TheMusicOn = false;
    TheMainWindow.OnFrame(30);
    EXPECT_FALSE(TheMusic.IsPlaying()) << "the music option is off";
    TheMusicOn = true;
    TheMainWindow.OnFrame(30);
    EXPECT_TRUE(TheMusic.IsPlaying());
    // The base TearDown shuts down the sound but not the music, so the test that started it ends
    // it.
    TheMusic.Shutdown();
}

TEST_F(MainWindowTest, AQuitWaitsUntilTheMoreGamesScreenHasClosed) {
    AReklamaWnd more(&TheMainWindow, 0, 0, 800, 600);
    TheMoreGamesScreen = &more;
    a.Activate(&TheActiveScreen);
    more.Activate(&TheActiveScreen);
    TheQuitRequested = true;
    // The quit request is already set, but the more-games screen is current, so this frame must
    // leave the window open.
    TheMainWindow.OnFrame(30);
    EXPECT_TRUE(hb.HasWindow());
    more.Deactivate(0);
    // Closing the screen told a its result. Without clearing that entry the check for an empty log
    // below would fail.
    log.clear();
    TheMainWindow.OnFrame(30);
    EXPECT_FALSE(hb.HasWindow()) << "the window closed";
    EXPECT_TRUE(log.empty()) << "no screen ticks in that frame";
}

// This fixture makes none of the program's own screens, so each call finds nothing to open and has
// to leave a as the current screen.
TEST_F(MainWindowTest, OpeningOperationsOfScreensThatDoNotExistDoNothing) {
    a.Activate(&TheActiveScreen);
    TheMainWindow.ShowMenu();
    TheMainWindow.ShowHelp();
    TheMainWindow.ShowGameOver();
    TheMainWindow.ShowPickGame();
    TheMainWindow.ShowKindChooser();
    TheMainWindow.ShowExit();
    EXPECT_EQ(TheActiveScreen, &a);
    EXPECT_FALSE(hb.LogContains("sound play"));
}

// ------------------------------------------------------------- splash ----

class SplashTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
        MainWindowTest::SetUp();
        TheMusic.Start();
    }
    // The game screen and the music go while the backend is still installed, because the base
    // TearDown removes it. The splash can hand over to a full-screen game, and the window is a
    // global, so that mode is left here as well. Deleting a null game screen is harmless in the
    // tests that make none.
    void TearDown() override {
        delete TheGameScreen;
        TheGameScreen = nullptr;
        if (TheMainWindow.IsFullScreen()) TheMainWindow.LeaveFullScreen();
        TheMusic.Shutdown();
        MainWindowTest::TearDown();
    }
    program::GameFolder folder;
    // Relative names such as clp/lv.clp are found through this working directory. The initialiser
    // uses the folder, which must therefore stay declared before it.
    kit::ChangeDir in{folder.Path()};
};

TEST_F(SplashTest, ClosesAfterMoreThanThreeSecondsAndHandsOverToTheGameScreen) {
    // Made with new and without an owner in the test, because TearDown deletes it through the
    // global.
    TheGameScreen = new NMahJong::BattleField(&TheMainWindow, 0, 0, 800, 600);
    AIntroWnd splash(&TheMainWindow, 0, 0, 600, 600);
    ASSERT_TRUE(splash.Loaded());
    TheIntroScreen = &splash;
    splash.Activate(&TheActiveScreen);
    // 100 ticks of 30 ms add up to exactly 3000 ms. The limit is strict, so it takes the further 1
    // ms below, 3001 in all, to close the splash.
    for (int i = 0; i < 100; ++i) splash.Tick(30);
    EXPECT_EQ(TheActiveScreen, &splash) << "exactly 3000 ms does not close it";
    ASSERT_NE(splash.Picture(), nullptr);
    EXPECT_TRUE(splash.HasClip(splash.Picture()));
    splash.Tick(1);
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
    // Never shown again: the splash lets its picture and back buffer go.
    EXPECT_EQ(splash.Picture(), nullptr);
    EXPECT_TRUE(splash.Clips().empty());
    EXPECT_EQ(splash.BackBuffer(), nullptr);
    EXPECT_NE(TheGameScreen->BackBuffer(), nullptr);
    EXPECT_EQ(TheGameScreen->Previous(), nullptr);
    EXPECT_EQ(hb.clientW, 800);
    EXPECT_EQ(hb.clientH, 600);
    // The window is centred on the desktop when the game screen takes over: half of what the
    // desktop has beyond 800 by 600 lies on either side.
    EXPECT_EQ(hb.winX, (hb.desktopW - 800) / 2);
    EXPECT_EQ(hb.winY, (hb.desktopH - 600) / 2);
    EXPECT_TRUE(hb.fullScreen) << "no options file: the game screen enters full screen";
}

TEST_F(SplashTest, AClickOrAKeyClosesItAtOnceAndARightClickDoesNot) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        AIntroWnd splash(&TheMainWindow, 0, 0, 600, 600);
        TheIntroScreen = &splash;
        // The splash of the previous turn has been destroyed by now, so no pointer to it may be
        // left for the new one to take as the screen below.
        TheActiveScreen = nullptr;
        splash.Activate(&TheActiveScreen);
        if (how == 0) {
            TheMainWindow.OnRButtonDown(5, 5);
            TheMainWindow.OnRButtonUp(5, 5);
            EXPECT_EQ(TheActiveScreen, &splash);
            TheMainWindow.OnLButtonDown(5, 5);
            TheMainWindow.OnLButtonUp(5, 5);
        } else if (how == 1) {
            TheMainWindow.OnKeyDown(plat::VK_SPACE, 0);
        } else {
            TheMainWindow.OnKeyDown(plat::VK_ESCAPE, 0);
        }
        // There is no game screen in this test, so it asks only that the splash is no longer
        // current, not what follows it.
        EXPECT_NE(TheActiveScreen, &splash);
    }
}

TEST_F(SplashTest, TheMoreGamesScreenEndsTheProgramOnALeftClickOnly) {
    AReklamaWnd more(&TheMainWindow, 0, 0, 800, 600);
    ASSERT_TRUE(more.Create());
    TheMoreGamesScreen = &more;
    // The sounds have to be loaded before the screen opens, since its opening is checked by the
    // play entry in the backend's log.
    LoadSounds(&TheMainWindow, 32767);
    a.Activate(&TheActiveScreen);
    TheMainWindow.ShowMoreGames();
    ASSERT_EQ(TheActiveScreen, &more);
    EXPECT_TRUE(hb.LogContains("sound play 9"));
    int w = more.Background()->width, h = more.Background()->height;
    EXPECT_EQ(more.X(), (800 - w) / 2);
    EXPECT_EQ(more.Y(), (600 - h) / 2);
    EXPECT_EQ(more.Width(), w);
    EXPECT_TRUE(TheMainWindow.IsCloseAllowed());
    EXPECT_EQ(more.Clips().size(), 1u) << "only the picture is shown";

    for (int key : {plat::VK_ESCAPE, plat::VK_RETURN, plat::VK_SPACE}) TheMainWindow.OnKeyDown(key, 0);
    TheMainWindow.OnRButtonDown(100, 100);
    TheMainWindow.OnRButtonUp(100, 100);
    EXPECT_EQ(TheActiveScreen, &more);
    EXPECT_FALSE(TheQuitRequested);

    // Cleared so that only the effect of the click remains. The single expected entry also shows
    // that neither the press nor the release was passed on to the screen underneath.
    log.clear();
    TheMainWindow.OnLButtonDown(3, 590);
    TheMainWindow.OnLButtonUp(3, 590);
    EXPECT_TRUE(TheQuitRequested);
    EXPECT_EQ(TheActiveScreen, &a);
    EXPECT_EQ(log, (std::vector<std::string>{"a closed 0"}));
}

// ---------------------------------------------------------- questions ----

class QuestionTest : public SplashTest {
protected:
    // The questions need the frame clips, the glyph fonts and the bubble templates in place before
    // they are created. The frame clips come before the size, which is read from the second of
    // them.
    void SetUp() override {
        SplashTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(LoadFrameClips());
        ASSERT_TRUE(LoadGlyphFonts());
        for (auto [clip, file] : {std::pair{&lv, "clp/lv.clp"}, {&rv, "clp/rv.clp"}, {&eb, "clp/eb.clp"},
                                  {&blv, "clp/blv.clp"}, {&brv, "clp/brv.clp"}, {&beb, "clp/beb.clp"}})
            ASSERT_TRUE(clip->Load(file)) << file;
        // The templates hold pointers to members of this fixture, which is why TearDown empties
        // them before those members are gone.
        TheButtonBubble = {&lv, &rv, &eb};
        TheTitleBubble = {&blv, &brv, &beb};
        // The same size rule as for dialog rows in the screen table: the frame picture plus 5
        // pixels each way.
        w = TheFrameClips[1]->width + 5;
        h = TheFrameClips[1]->height + 5;
    }
    // Resources go in the reverse order of SetUp, with the templates first, and the backend is
    // removed last by the base classes.
    void TearDown() override {
        TheButtonBubble = TheTitleBubble = SBubbleTemplates();
        FreeGlyphFonts();
        FreeFrameClips();
        SplashTest::TearDown();
    }
    // Opens the dialog over `a`, presses the key, and answers the result that
    // `a` was told.
    std::string Answer(AFramedWnd& dlg, int key) {
        // The chain of screens is started afresh, so that a dialog left open by an earlier call
        // does not lie below this one.
        TheActiveScreen = nullptr;
        a.Activate(&TheActiveScreen);
        dlg.SetRect((800 - w) / 2, (600 - h) / 2, w, h);
        dlg.Activate(&TheActiveScreen);
        // Cleared after the opening, so the last entry can come only from the key. An empty answer
        // means that the key told the screen below nothing.
        log.clear();
        TheMainWindow.OnKeyDown(key, 0);
        return log.empty() ? "" : log.back();
    }
    OClip lv, rv, eb, blv, brv, beb;
    int w = 0, h = 0;
};

TEST_F(QuestionTest, EnterAnswersOkAndEscapeCancel) {
    AExitWnd exitQ(&TheMainWindow, 0, 0, w, h);
    ARestartWnd restart(&TheMainWindow, 0, 0, w, h);
    AClearTop10Wnd clear(&TheMainWindow, 0, 0, w, h);
    for (AFramedWnd* d : std::initializer_list<AFramedWnd*>{&exitQ, &restart, &clear}) {
        ASSERT_TRUE(d->Create());
        // Ok closes with 0 and cancel with 1. The second call opens the same dialog object again
        // after it has closed, so reopening is covered too.
        EXPECT_EQ(Answer(*d, plat::VK_RETURN), "a closed 0");
        EXPECT_EQ(Answer(*d, plat::VK_ESCAPE), "a closed 1");
    }
    EXPECT_STREQ(exitQ.Title()->GetText(), "Dieses");
    EXPECT_STREQ(exitQ.Question()->GetText(), "Spiel beenden?");
    EXPECT_STREQ(restart.Question()->GetText(), "Spiel starten?");
    EXPECT_STREQ(clear.Title()->GetText(), "Bist Du");
    EXPECT_STREQ(exitQ.OkButton()->GetText(), "Ok");
    EXPECT_STREQ(exitQ.CancelButton()->GetText(), "Abbrechen");
    // The exit question's label stands 5 pixels further right than centred-minus-five.
    auto shift = [&](AFramedWnd& d, CLabel* q) {
        // The distance of the label from the centred position. In a dialog 405 wide a label 201
        // wide is centred at (405 - 201) / 2 = 102, so one standing at 97 gives -5.
        return static_cast<int>(q->GetPos().x) - (d.Width() - q->GetWidth()) / 2;
    };
    EXPECT_EQ(shift(exitQ, exitQ.Question()), 0);
    EXPECT_EQ(shift(restart, restart.Question()), -5);
    EXPECT_EQ(shift(clear, clear.Question()), -5);
    EXPECT_EQ(static_cast<int>(exitQ.Question()->GetPos().y), 115);
    EXPECT_EQ(static_cast<int>(exitQ.Title()->GetPos().y), 55);
}

TEST_F(QuestionTest, TheRestartQuestionRequestsOrCancelsTheNewGame) {
    ARestartWnd restart(&TheMainWindow, 0, 0, w, h);
    ASSERT_TRUE(restart.Create());
    TheNewGameNeeded = false;
    Answer(restart, plat::VK_RETURN);
    EXPECT_TRUE(TheNewGameNeeded);
    // The request made by the Enter above is still set when the question opens again, so this
    // shows Escape clearing it and not merely leaving it alone.
    Answer(restart, plat::VK_ESCAPE);
    EXPECT_FALSE(TheNewGameNeeded) << "cancel clears a request made earlier";
}

}  // namespace

namespace {

// The screen table: the window makes every screen of a row with a class,
// at the row's size and redraw mode, opens each as its row says, and
// deletes them all at the end.
TEST(ScreenTable, TheWindowMakesOpensAndDeletesTheScreensOfItsRows) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    program::GameFolder folder;
    {
        // The inner block ends the program run before the table is walked for the last time, when
        // no row may have a screen any more.
        program::Started run(folder);
        ASSERT_TRUE(run.created);
        const OClip* frame = TheFrameClips.size() > 1 ? TheFrameClips[1] : nullptr;
        ASSERT_NE(frame, nullptr);
        for (const OMainWindow::SScreenRow& row : OMainWindow::ScreenTable()) {
            SCOPED_TRACE(static_cast<int>(row.id));
            OEngine* screen = row.get();
            if (!row.make) {
                EXPECT_EQ(screen, nullptr) << "a screen still to come";
                continue;
            }
            ASSERT_NE(screen, nullptr);
            int w = 800, h = 600;
            if (row.size == OMainWindow::SScreenRow::Splash) w = h = 600;
            // Dialog sizes follow the loaded frame picture, so they are worked out here and not
            // written as fixed numbers.
            if (row.size == OMainWindow::SScreenRow::Dialog) w = frame->width + 5, h = frame->height + 5;
            EXPECT_EQ(screen->Width(), w);
            EXPECT_EQ(screen->Height(), h);
            // A negative redraw mode in the row means that no particular mode is asked for, and a
            // negative sound below likewise means none.
            if (row.redrawMode >= 0) {
                EXPECT_EQ(screen->GetRedrawMode(), row.redrawMode);
            }
        }
        // Each opening over the splash: current, centred when its row says so,
        // with the row's sound.
        for (const OMainWindow::SScreenRow& row : OMainWindow::ScreenTable()) {
            OEngine* screen = row.get();
            if (!screen || row.id == EScreen::Game || row.id == EScreen::Intro) continue;
            SCOPED_TRACE(static_cast<int>(row.id));
            OEngine* below = TheActiveScreen;
            // Cleared for each row, so that the count of exactly one play belongs to this opening
            // alone.
            run.hb.ClearLog();
            TheMainWindow.Open(row.id);
            ASSERT_EQ(TheActiveScreen, screen);
            if (row.centred) {
                EXPECT_EQ(screen->X(), (800 - screen->Width()) / 2);
                EXPECT_EQ(screen->Y(), (600 - screen->Height()) / 2);
            }
            if (row.sound >= 0) {
                EXPECT_EQ(run.hb.LogCount("sound play " + std::to_string(row.sound)), 1);
            }
            // Each screen is closed before the next one opens. If the screen below did not come
            // back, the later rows would open over the wrong one, so the check after this stops
            // the test.
            screen->Deactivate(1);
            ASSERT_EQ(TheActiveScreen, below);
        }
    }
    for (const OMainWindow::SScreenRow& row : OMainWindow::ScreenTable()) EXPECT_EQ(row.get(), nullptr);
}

}  // namespace
