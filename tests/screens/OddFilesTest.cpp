// The whole program on a game folder with odd files in it: named pipes and
// devices under the names of its data files never make it wait.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime supplies this function, so it is declared just for builds with the
// address sanitizer. C linkage makes the name match.
extern "C" void __lsan_disable();
#endif

class OddFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void Pipe(const std::string& rel) {
        folder.Remove(rel);
        ASSERT_EQ(mkfifo(folder.Path(rel).c_str(), 0644), 0) << rel;
    }
    void Device(const std::string& rel) {
        folder.Remove(rel);
        std::filesystem::create_symlink("/dev/zero", folder.Path(rel));
    }
    program::GameFolder folder;
};

// The program runs to its end in a child; an alarm ends a child that waits.
#define EXPECT_RUNS_TO_ITS_END(folder, code)                  \
    EXPECT_EXIT(                                              \
        {                                                     \
            alarm(60);                                        \
            kit::ChangeDir in((folder).Path());               \
            program::LoudBackend hb;                          \
            hb.quitAt = 60000;                                \
            program::Run(hb);                                 \
            std::exit(0);                                     \
        },                                                    \
        ::testing::ExitedWithCode(code), "")

TEST_F(OddFilesTest, PipesAndDevicesUnderDataFileNamesNeverHangTheStart) {
    Pipe("mahjong.dat");
    Pipe("data/mj/002.mj");
    Pipe("data/custom/0001.mj");
    Pipe("music/garden.mid");
    Device("music/water.mid");
    Pipe("wav/i3.wav");
    Device("wav/i4.wav");
    // A child that hangs is killed by the alarm's signal, which does not count as an exit with
    // code 0, so the test fails instead of waiting.
    EXPECT_RUNS_TO_ITS_END(folder, 0);
    // The end's save replaced the pipe with the options file.
    OPropertyFile o;
    // The child's memory is gone, but its files are on disk, so the parent can read the saved
    // options here.
    EXPECT_TRUE(folder.ReadOptions(o));
}

TEST_F(OddFilesTest, APipeNamedLikeTheFirstLayoutGivesWayToTheNextOne) {
    Pipe("data/mj/001.mj");
    // This runs in the child, whose variables do not reach the parent; the result is therefore
    // packed into the exit code.
    auto run = [&] {
        alarm(60);
        kit::ChangeDir in(folder.Path());
        program::LoudBackend hb;
        hb.quitAt = 60000;
        int tiles = -1;
        std::string layout;
        // The callback copies the values while the board exists. Later calls overwrite earlier
        // ones, so the last board seen counts, and -1 remains if there was none.
        program::Run(hb, [&] {
            if (TheGameScreen && TheGameScreen->Game()) {
                if (auto* board = boardpoints::BoardOf(TheGameScreen->Game())) {
                    tiles = board->GetDieCount();
                    layout = board->LayoutPath();
                }
            }
        });
        // The length is tested first because size() - 6 would wrap around for a shorter path and
        // compare would throw.
        bool second = layout.size() >= 6 && layout.compare(layout.size() - 6, 6, "002.mj") == 0;
        std::exit(tiles == 144 && second ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "kann nicht gelegt werden");
}

TEST_F(OddFilesTest, APipeForARequiredPictureEndsTheProgramInsteadOfWaiting) {
    Pipe("clp/but0.clp");
    // Reaching exit(0) means the program carried on without the picture, and the test fails. Leak
    // checking is off in the child, since a leak report at exit could replace the expected code
    // 255.
    EXPECT_EXIT(
        {
#if defined(__SANITIZE_ADDRESS__)
            __lsan_disable();
#endif
            alarm(60);
            kit::ChangeDir in(folder.Path());
            program::LoudBackend hb;
            hb.quitAt = 60000;
            program::Run(hb);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "Datei clp/but0.clp nicht gefunden");
}

// The two stale names carry eight hex digits between the data file's name and .tmp. The third has
// no such part and must survive, so the clean-up may not go by the extension alone.
TEST_F(OddFilesTest, StaleTemporaryFilesAreGoneAfterTheStart) {
    folder.Write("mahjong.dat.0badf00d.tmp", "half a save");
    folder.Write("data/custom/0001.mj.12345678.tmp", "half a layout");
    folder.Write("notes.tmp", "not ours");
    EXPECT_RUNS_TO_ITS_END(folder, 0);
    EXPECT_FALSE(folder.Has("mahjong.dat.0badf00d.tmp"));
    EXPECT_FALSE(folder.Has("data/custom/0001.mj.12345678.tmp"));
    EXPECT_TRUE(folder.Has("notes.tmp"));
    EXPECT_TRUE(folder.Has("mahjong.dat"));
}

}  // namespace
