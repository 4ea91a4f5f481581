// The whole program on the headless backend, from a copy of the generated
// game folder: start-up, the game screen with a dealt board, the orderly end
// and the options file it leaves, the restored game, and the end with exit
// code 255 when a required file is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "game/CDie.h"
#include "game/CGameField.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AIntroWnd.h"
#include "screens/AMenuWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"

namespace {

using boardpoints::BoardOf;
using NMahJong::CDie;
using NMahJong::CGameField;

// Builds an event without sending it, so the caller decides on the order in the queue.
plat::Event Mouse(plat::EvType type, int x, int y) {
    plat::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// The pointer is moved to the place before the press, as a real mouse would do it. The events are
// only queued here; the program handles them in its own loop, so the effect has to be awaited in a
// later step.
void PushClick(plat::HeadlessBackend& hb, int x, int y) {
    hb.Push(Mouse(plat::EvType::MouseMove, x, y));
    hb.Push(Mouse(plat::EvType::LButtonDown, x, y));
    hb.Push(Mouse(plat::EvType::LButtonUp, x, y));
}

// The same event object is pushed twice with only the type changed, so press and release carry the
// same key.
void PushKey(plat::HeadlessBackend& hb, int vk) {
    plat::Event e;
    e.type = plat::EvType::KeyDown;
    e.key = vk;
    hb.Push(e);
    e.type = plat::EvType::KeyUp;
    hb.Push(e);
}

// The middle of a button's bubble.
void Middle(const CBubleButton* b, int& x, int& y) {
    // The two positions are opposite corners, and their average is the centre: corners at x 700
    // and 760 give 730.
    OPoint3 a = b->GetPos(), e = b->GetEndPos();
    x = static_cast<int>((a.x + e.x) / 2);
    y = static_cast<int>((a.y + e.y) / 2);
}

// Gives null while there is no game screen, so it can be called at any moment of a run, including
// start-up and the end.
CGameField* Board() { return TheGameScreen ? BoardOf(TheGameScreen->Game()) : nullptr; }

// Also answers the menu that a first start opens over the game screen with
// "Weiter", so that the game screen becomes current.
bool GameReady() {
    if (TheMenuScreen && TheActiveScreen == TheMenuScreen) static_cast<AMenuWnd*>(TheMenuScreen)->OnOk();
    CGameField* b = Board();
    // A board counts as ready only when neither dealing nor removing is under way and tiles are
    // left. Counting or clicking in between would meet a half-finished board.
    return TheActiveScreen == TheGameScreen && b && !b->IsDealing() && !b->IsRemoving() &&
           b->GetDieCount() > 0;
}

// Faces and places of the tiles on the board, for comparing two boards.
std::vector<std::string> Tiles(const CGameField* board) {
    std::vector<std::string> out;
    if (!board) return out;
    for (const CDie* d : board->Board()) {
        const OClip* p = d->GetPicture();
        // One text per tile, in the form face@x,y. The cut to whole pixels keeps tiny differences
        // in the fractions from making equal boards unequal.
        out.push_back(std::to_string(d->GetFace()) + "@" + std::to_string(static_cast<int>(p->x)) + "," +
                      std::to_string(static_cast<int>(p->y)));
    }
    // Sorted so that two boards compare equal whatever order their tiles are held in.
    std::sort(out.begin(), out.end());
    return out;
}

// Steps run one after another, each called at every wait of the loop until it
// answers true.
class Script {
public:
    explicit Script(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {}
    void operator()() {
        // At most one step advances per call. Events pushed by a step are therefore handled by the
        // loop before the next one looks at the result; a step that answers false is simply called
        // again at the next wait.
        if (next_ < steps_.size() && steps_[next_]()) ++next_;
    }
    // Equal to Size() only when the last step has answered true, which is how a test notices a
    // script that stalled.
    size_t Done() const { return next_; }
    size_t Size() const { return steps_.size(); }

private:
    std::vector<std::function<bool()>> steps_;
    size_t next_ = 0;
};

class ProgramTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so missing data gives this one
    // message and not many confusing ones.
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    }
    program::GameFolder folder;
};

TEST_F(ProgramTest, SplashThenDealtGameThenOrderlyEnd) {
    plat::HeadlessBackend hb;
    hb.quitAt = 600000;  // a bound, should the script stall
    kit::ChangeDir in(folder.Path());
    int splashX = -1, splashY = -1, splashW = 0, splashH = 0, gameW = 0, gameH = 0, gameX = -1, gameY = -1;
    int pressedTiles = 0;
    bool highlighted = false, exitAsked = false, moreGames = false;
    // Chosen in one step and used in later ones, so the pair has to live outside the lambdas.
    CDie *a = nullptr, *b = nullptr;
    Script script({
        [&] {
            if (TheActiveScreen != TheIntroScreen || !TheIntroScreen) return false;
            // Copied while the splash is up: the window later takes the size and place of the
            // game, so these values are gone when the run ends.
            splashX = hb.winX, splashY = hb.winY, splashW = hb.clientW, splashH = hb.clientH;
            return true;
        },
        [&] {
            if (!GameReady()) return false;
            gameX = hb.winX, gameY = hb.winY, gameW = hb.clientW, gameH = hb.clientH;
            EXPECT_EQ(Board()->GetDieCount(), 144);
            // Answering false here makes the script try again at the next wait, before any click
            // was sent.
            if (!boardpoints::FreePair(Board(), a, b)) return false;
            int x = 0, y = 0;
            EXPECT_TRUE(boardpoints::ClickPoint(Board(), a, x, y));
            PushClick(hb, x, y);
            return true;
        },
        [&] {
            // The second click has to wait until the first tile is the selected one; only then can
            // the two make a pair.
            if (Board()->First() != a) return false;
            highlighted = true;
            int x = 0, y = 0;
            EXPECT_TRUE(boardpoints::ClickPoint(Board(), b, x, y));
            PushClick(hb, x, y);
            return true;
        },
        [&] {
            // 144 tiles less the pair are 142. GameReady also waits for the removal to finish, so
            // the close button is not pressed during it.
            if (!GameReady() || Board()->GetDieCount() != 142) return false;
            pressedTiles = 2;
            int x = 0, y = 0;
            Middle(TheGameScreen->CloseButton(), x, y);
            PushClick(hb, x, y);
            return true;
        },
        [&] {
            // The dialog's pointer is converted to the base class so that it can be compared with
            // the active screen.
            if (TheActiveScreen != static_cast<OEngine*>(TheExitDialog)) return false;
            exitAsked = true;
            PushKey(hb, plat::VK_RETURN);
            return true;
        },
        [&] {
            if (TheActiveScreen != static_cast<OEngine*>(TheMoreGamesScreen)) return false;
            moreGames = true;
            // The middle of the 800 by 600 window; the click dismisses this last screen and lets
            // the program end.
            PushClick(hb, 400, 300);
            return true;
        },
    });
    // std::ref hands over this very script. Run would otherwise work on a copy, and Done() would
    // still be 0 here.
    int result = program::Run(hb, std::ref(script));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(script.Done(), script.Size());
    // The backend would also stop at the bound, so only an earlier tick shows that the exit path
    // really worked.
    EXPECT_LT(hb.Ticks(), 600000u) << "the program ended by its own quit";

    EXPECT_EQ(splashW, 400);
    EXPECT_EQ(splashH, 400);
    // The window is centred on the desktop: on one 1024 wide, a splash of 400 begins at (1024 -
    // 400) / 2 = 312.
    EXPECT_EQ(splashX, (hb.desktopW - 400) / 2);
    EXPECT_EQ(splashY, (hb.desktopH - 400) / 2);
    EXPECT_EQ(gameW, 800);
    EXPECT_EQ(gameH, 600);
    EXPECT_EQ(gameX, (hb.desktopW - 800) / 2);
    EXPECT_EQ(gameY, (hb.desktopH - 600) / 2);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(pressedTiles, 2);
    EXPECT_TRUE(exitAsked);
    EXPECT_TRUE(moreGames);
    EXPECT_TRUE(hb.LogContains("sound play 8")) << "the exit question's sound";
    EXPECT_TRUE(hb.LogContains("sound play 1")) << "the pair's sound";
    // Message boxes appear in the log as "box", so a normal run must have none.
    EXPECT_FALSE(hb.LogContains("box"));

    OPropertyFile options;
    ASSERT_TRUE(folder.ReadOptions(options));
    for (const char* key : {"m_playing_game", "m_game_num", "skin", "Game.Options.Sound", "Game.Options.Skins",
                            "Game.Options.WindowMode", "Game.Scores.Table"})
        EXPECT_EQ(options.Values().count(key), 1u) << key;
    // The layout is stored relative to the game folder, while LayoutPath in the running program is
    // the full path. A saved file thus still fits when the folder is moved.
    EXPECT_EQ(options.GetString("m_game_num", ""), "/data/mj/001.mj");
    EXPECT_EQ(options.GetInt("Game.Options.WindowMode", 0), 1) << "a first start is in full screen";
    EXPECT_EQ(TheGameScreen, nullptr) << "every screen was deleted";
    EXPECT_EQ(TheActiveScreen, nullptr);
}

// Runs the program until the game screen is dealt, calls `look`, then ends.
void StartAndLook(plat::HeadlessBackend& hb, const std::function<void()>& look) {
    bool looked = false;
    hb.quitAt = 600000;
    program::Run(hb, [&] {
        // The callback runs at each wait of the loop, so this guard lets `look` happen once, at
        // the first moment the board is ready.
        if (looked || !GameReady()) return;
        look();
        looked = true;
        // Ends the run at the next tick. The screens are deleted by then, so `look` has to copy
        // out whatever the test wants to compare.
        hb.quitAt = hb.Ticks() + 1;
    });
    EXPECT_TRUE(looked);
}

TEST_F(ProgramTest, MissingOrDamagedOptionsFileStartsInFullScreenWithSound) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"missing", ""}, {"garbage", std::string(333, '\x07')}, {"empty", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program::GameFolder f;
        // The "missing" case has no bytes and therefore writes no file at all; the others put
        // unusable content in its place.
        if (!c.bytes.empty()) f.Write("mahjong.dat", c.bytes);
        kit::ChangeDir in(f.Path());
        plat::HeadlessBackend hb;
        bool full = false, sound = false, mode = false;
        StartAndLook(hb, [&] {
            full = hb.fullScreen;
            // WindowMode is true for full screen here, the opposite of what the name suggests.
            mode = TheGameScreen->WindowMode;
            sound = TheGameScreen->Sound && TheSound.IsEnabled();
        });
        EXPECT_TRUE(full);
        EXPECT_TRUE(mode);
        EXPECT_TRUE(sound);
        EXPECT_FALSE(hb.LogContains("box")) << "no message for a bad options file";
        OPropertyFile written;
        EXPECT_TRUE(f.ReadOptions(written)) << "the end writes a good file";
    }
}

TEST_F(ProgramTest, GoodOptionsFileStartsWindowed) {
    {
        // This run is only there to leave a good options file. The inner block ends it completely,
        // with its backend and folder change, before the second run starts.
        kit::ChangeDir in(folder.Path());
        plat::HeadlessBackend hb;
        StartAndLook(hb, [] {});
    }
    kit::ChangeDir in(folder.Path());
    plat::HeadlessBackend hb;
    // Starts as true so that the test cannot pass if the game screen was never looked at.
    bool full = true;
    StartAndLook(hb, [&] { full = hb.fullScreen || TheGameScreen->WindowMode; });
    EXPECT_FALSE(full);
}

TEST_F(ProgramTest, AutosaveRestoresTheRunningGameAtTheNextStart) {
    kit::ChangeDir in(folder.Path());
    // A first run writes a good options file; Autosave is switched on in it.
    {
        plat::HeadlessBackend hb;
        StartAndLook(hb, [] {});
        OPropertyFile o;
        ASSERT_TRUE(folder.ReadOptions(o));
        o.SetInt("Game.Options.Autosave", 1);
        o.SetInt("Game.Options.mini_help", 0);
        // The whole file is written back, so the keys that were not changed keep the values of the
        // first run.
        ASSERT_TRUE(folder.WriteOptions(o.Save()));
    }
    // The second run removes a pair and ends.
    std::vector<std::string> before;
    {
        plat::HeadlessBackend hb;
        hb.quitAt = 600000;
        CDie *a = nullptr, *b = nullptr;
        Script script({
            [&] {
                // Both tiles are clicked in one step here, without waiting for the first to be
                // selected: the queue keeps the order, and the two click points are worked out
                // before either click is handled.
                if (!GameReady() || !boardpoints::FreePair(Board(), a, b)) return false;
                int x = 0, y = 0;
                boardpoints::ClickPoint(Board(), a, x, y);
                PushClick(hb, x, y);
                boardpoints::ClickPoint(Board(), b, x, y);
                PushClick(hb, x, y);
                return true;
            },
            [&] {
                if (!GameReady() || Board()->GetDieCount() != 142) return false;
                // The board is recorded before the quit is set, as it no longer exists after the
                // run.
                before = Tiles(Board());
                hb.quitAt = hb.Ticks() + 1;
                return true;
            },
        });
        program::Run(hb, std::ref(script));
        // Fatal, because a script that stalled leaves `before` empty and the comparison below
        // would mean nothing.
        ASSERT_EQ(script.Done(), script.Size());
    }
    // The third run shows that game again, not a new deal.
    std::vector<std::string> after;
    int score = -1;
    {
        plat::HeadlessBackend hb;
        StartAndLook(hb, [&] {
            after = Tiles(Board());
            score = TheGameScreen->Score;
        });
    }
    EXPECT_EQ(after.size(), 142u);
    // The same faces at the same places: a new deal that happened to have 142 tiles would not
    // pass.
    EXPECT_EQ(after, before);
    EXPECT_GT(score, 0) << "the score of the removed pair came back";

    // With Autosave off the next start deals afresh.
    OPropertyFile o;
    // Reads the file that the third run has just written, so this part starts from a game that
    // could still be restored; only the switch is changed.
    ASSERT_TRUE(folder.ReadOptions(o));
    o.SetInt("Game.Options.Autosave", 0);
    ASSERT_TRUE(folder.WriteOptions(o.Save()));
    plat::HeadlessBackend hb;
    int count = 0;
    StartAndLook(hb, [&] { count = Board()->GetDieCount(); });
    EXPECT_EQ(count, 144);
}

TEST_F(ProgramTest, SavedLayoutThatIsGoneGivesTheFirstListed) {
    kit::ChangeDir in(folder.Path());
    {
        plat::HeadlessBackend hb;
        StartAndLook(hb, [] {});
    }
    OPropertyFile o;
    ASSERT_TRUE(folder.ReadOptions(o));
    // The name has the form of an own layout, but no such file exists in the folder.
    o.SetString("m_game_num", "/data/custom/0042.mj");
    ASSERT_TRUE(folder.WriteOptions(o.Save()));
    plat::HeadlessBackend hb;
    std::string layout;
    int count = 0;
    StartAndLook(hb, [&] {
        layout = TheGameScreen->LayoutPath;
        count = Board()->GetDieCount();
    });
    // Besides the path, the full count checked next shows that the fallback was really dealt.
    EXPECT_EQ(layout, folder.Path() + "/data/mj/001.mj");
    EXPECT_EQ(count, 144);
    EXPECT_FALSE(TheCustomLayoutInUse);
}

// ------------------------------------------------- missing required files ----

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_disable();
#endif

// Runs the program of the folder in a child process and expects it to end
// with exit code 255 after the message, having written nothing.
void ExpectFatalEnd(const program::GameFolder& folder, const std::string& message) {
    // The fast style forks the child straight from this point, so it inherits the prepared folder
    // and need not run the test from its beginning again.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Taken before the child starts, to be compared with the folder afterwards.
    std::vector<std::string> listing = folder.Listing();
    // The program runs in the child, since it ends the whole process. If Run came back normally
    // the child would exit with 0 and fail the check, so the 255 has to come from the program
    // itself. The message is matched as a regular expression against the child's error output.
    EXPECT_EXIT(
        {
#if defined(__SANITIZE_ADDRESS__)
            // The program ends at once, with its screens and clips alive.
            __lsan_disable();
#endif
            kit::ChangeDir in(folder.Path());
            program::LoudBackend hb;
            hb.quitAt = 60000;
            program::Run(hb);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), message);
    EXPECT_EQ(folder.Listing(), listing) << "nothing was written";
}


struct Missing {
    // Must hold at least one name: the first one also serves as the printed value and as the name
    // of the test.
    std::vector<std::string> remove;  // files taken away
    std::string message;              // what the message box says (a regex)
};

// Called by GoogleTest when it prints a parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const Missing& m, std::ostream* os) { *os << m.remove.front(); }

class RequiredFileTest : public ::testing::TestWithParam<Missing> {};

TEST_P(RequiredFileTest, EndsWithExitCode255AndTheMessageAndWritesNothing) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    program::GameFolder folder;
    for (const std::string& f : GetParam().remove) {
        // A file that was not there to begin with would make the case prove nothing, for example
        // after a rename in the generated data.
        ASSERT_TRUE(folder.Has(f)) << f;
        folder.Remove(f);
    }
    ExpectFatalEnd(folder, GetParam().message);
}

std::vector<Missing> MissingFiles() {
    std::vector<Missing> cases;
    auto add = [&](std::vector<std::string> files, std::string message) {
        cases.push_back({std::move(files), std::move(message)});
    };
    // The bar is escaped because a plain one separates alternatives in a regular expression. The
    // dots are left as they are and match themselves among other characters.
    add({"clp/i1.clp"}, "box \\|Datei i1.clp nicht gefunden!!!");
    for (int i = 0; i < 8; ++i) {
        std::string f = "clp/but" + std::to_string(i) + ".clp";
        add({f}, "box \\|Fehler: Datei " + f + " nicht gefunden!");
    }
    for (int i = 0; i < 4; ++i) {
        std::string f = "clp/jp" + std::to_string(i) + ".clp";
        add({f}, "box \\|Fehler: Datei " + f + " nicht gefunden!");
    }
    for (int i = 1; i <= 3; ++i) {
        std::string f = "clp/a" + std::to_string(i) + ".clp";
        add({f}, "box \\|Fehler: Datei " + f + " nicht gefunden!");
    }
    add({"mahjong.cfg"}, "box \\|Fehler beim Laden.\n Bitte neu installieren.");
    add({"clp/ld.clp"}, "box \\|Fehler: Datei clp/ld.clp nicht gefunden!");
    // Both classic sets have to go, because one of them is enough to start. The message then names
    // the first.
    add({"clp/Game/sk0.clp", "clp/Game/sk1.clp"}, "box \\|Fehler: Datei clp/Game/sk0.clp nicht gefunden!");
    add({"clp/MathGame/sk0.clp"}, "box \\|Fehler: Datei clp/MathGame/sk0.clp nicht gefunden!");
    add({"clp/WordGame/sk0.clp"}, "box \\|Fehler: Datei clp/WordGame/sk0.clp nicht gefunden!");
    for (const char* f : {"clp/bck.clp", "clp/bd.clp", "clp/ba.clp", "clp/bc.clp", "clp/be.clp"})
        add({f}, std::string("box \\|Fehler: Datei ") + f + " nicht gefunden!");
    return cases;
}

std::string MissingName(const ::testing::TestParamInfo<Missing>& info) {
    std::string n = info.param.remove.front();
    // Test names may hold only letters, digits and underscores, so "clp/i1.clp" becomes
    // "clp_i1_clp". The names must also differ, which holds as long as each case begins with
    // another file.
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(EachFile, RequiredFileTest, ::testing::ValuesIn(MissingFiles()), MissingName);

// The lower-numbered set is the one removed, so the search for sets must go on after a gap and not
// stop at the first missing number.
TEST_F(ProgramTest, OneTileSetOfTwoIsEnough) {
    folder.Remove("clp/Game/sk0.clp");
    kit::ChangeDir in(folder.Path());
    plat::HeadlessBackend hb;
    size_t sets = 0;
    StartAndLook(hb, [&] { sets = TheGameScreen->Cfg.m_game_skins.size(); });
    EXPECT_EQ(sets, 1u);
    EXPECT_FALSE(hb.LogContains("box"));
}

TEST_F(ProgramTest, TileSetWithTooFewFacesEndsTheProgram) {
    // A clip of one frame where the arithmetic tiles need fifteen.
    folder.Write("clp/MathGame/sk0.clp", TempDir::ReadAll(folder.Path("clp/i1.clp")));
    // The file exists here but has too few frames; the program treats such a set like a missing
    // one and reports it in the same words.
    ExpectFatalEnd(folder, "box \\|Fehler: Datei clp/MathGame/sk0.clp nicht gefunden!");
}

}  // namespace

namespace {

TEST_F(ProgramTest, ADamagedLayerPictureEndsTheProgram) {
    // Read completely before the same path is overwritten. What remains is the true beginning of
    // the file, so the damage shows only when the data runs out.
    std::string bytes = TempDir::ReadAll(folder.Path("clp/ld.clp"));
    folder.Write("clp/ld.clp", bytes.substr(0, bytes.size() / 2));  // cut in half
    ExpectFatalEnd(folder, "box \\|Fehler: Datei clp/ld.clp nicht gefunden!");
}

}  // namespace
