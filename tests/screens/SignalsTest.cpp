// The whole program and the signals that end it from outside: a hang-up or
// terminate request saves and ends in order like the desktop's close, and a
// file-size limit makes the save fail instead of killing the program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "screens/AIntroWnd.h"
#include "screens/OMainWindow.h"
#include "support/ProgramRun.h"

namespace {

class SignalsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    program::GameFolder folder;
};

// Runs the program in the folder and sends it `sig` once the splash has
// closed; the run's result is the child's exit code.
[[noreturn]] void RunAndSignal(const program::GameFolder& folder, int sig) {
    alarm(60);
    kit::ChangeDir in(folder.Path());
    program::LoudBackend hb;
    hb.quitAt = 600000;  // a bound: the signal must end it long before
    bool sent = false;
    int result = program::Run(hb, [&] {
        if (sent || !TheActiveScreen || TheActiveScreen == TheIntroScreen) return;
        sent = true;
        std::raise(sig);
    });
    std::exit(sent && hb.Ticks() < hb.quitAt ? result : 3);
}

TEST_P(SignalsTest, SavesAndEndsInOrderLikeACloseRequest) {
    ASSERT_FALSE(folder.Has("mahjong.dat"));
    EXPECT_EXIT(RunAndSignal(folder, GetParam()), ::testing::ExitedWithCode(0), "");
    OPropertyFile o;
    ASSERT_TRUE(folder.ReadOptions(o)) << "the options were saved on the way out";
    EXPECT_EQ(o.GetIntArray("Game.Options.Skins").size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(HangUpAndTerminate, SignalsTest, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return info.param == SIGHUP ? "SIGHUP" : "SIGTERM"; });

TEST(FileSizeLimit, TheSaveFailsAndTheProgramEndsInOrderWithTheOldFileKept) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    GTEST_FLAG_SET(death_test_style, "fast");
    program::GameFolder folder;
    const std::string old = "Game = {\n Options = {\n mini_help = 0\n Skins = [0 0 0 0 0 0 0 0 0]\n }\n}\n";
    ASSERT_TRUE(folder.WriteOptions(old));
    const std::string before = TempDir::ReadAll(folder.Path("mahjong.dat"));
    auto run = [&] {
        // Smaller than any options file the end writes; the signal that this
        // limit raises keeps its default action (ending the process).
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small = {64, 64};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) std::exit(9);
        kit::ChangeDir in(folder.Path());
        program::LoudBackend hb;
        hb.quitAt = 60000;
        std::exit(program::Run(hb));
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat")), before);
    std::vector<std::string> listing = folder.Listing();
    for (const std::string& f : listing) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

}  // namespace
