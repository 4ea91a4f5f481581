// The program's own files on a real folder: pipes and devices under a data
// file's name are refused without waiting, replacing writes fail cleanly on a
// read-only folder and under a file-size limit, and the temporary files of an
// interrupted write are cleared away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs fn in a child process that the alarm ends after `seconds`; returns
// the child's wait status.
template <class Fn>
int InChild(Fn fn, int seconds = 10) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(static_cast<unsigned>(seconds));
        std::_Exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Without the superuser's right to write anywhere (tests may run as root).
bool BecomeUnprivileged() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

TEST(Files, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
    TempDir dir;
    std::string pipe = dir.Path("001.mj");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::string device = dir.Path("i1.wav");
    fs::create_symlink("/dev/zero", device);
    fs::create_directories(dir.Path("folder.clp"));
    std::string regular = dir.Write("mahjong.dat", std::string("abc"));

    // In a child, so that a wait for the pipe's writer shows as a failure
    // instead of a hung test.
    int status = InChild([&] {
        std::string text;
        std::vector<unsigned char> bytes;
        for (const std::string& p : {pipe, device, dir.Path("folder.clp"), dir.Path("missing")}) {
            if (plat::ReadRegularFile(p, text, 1 << 20) || plat::ReadRegularFile(p, bytes, 1 << 20)) return 1;
            if (plat::CanReadFile(p) || plat::FileExists(p)) return 2;
        }
        if (!plat::ReadRegularFile(regular, text, 3) || text != "abc") return 3;
        if (plat::ReadRegularFile(regular, bytes, 2)) return 4;  // beyond the limit
        return plat::CanReadFile(regular) ? 0 : 5;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the read waited (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Files, ReplacingOnAReadOnlyFolderKeepsTheOldFile) {
    TempDir dir;
    std::string p = dir.Write("ro/mahjong.dat", std::string("old"));
    ASSERT_EQ(chmod(dir.Path("ro").c_str(), 0555), 0);
    int status = InChild([&] {
        if (!BecomeUnprivileged()) return 9;
        return plat::ReplaceFile(p, "new contents", 12) ? 1 : 0;
    });
    chmod(dir.Path("ro").c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must fail";
    EXPECT_EQ(TempDir::ReadAll(p), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("ro")), {}), 1);
}

TEST(Files, AFileSizeLimitFailsTheWriteAndNeverEndsTheProgram) {
    TempDir dir;
    std::string p = dir.Write("mahjong.dat", std::string("old"));
    // The child keeps the default disposition of SIGXFSZ, which would end it.
    int status = InChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 9;
        std::string big(5000, 'n');
        if (plat::ReplaceFile(p, big.data(), big.size())) return 1;
        return plat::ReplaceFile(p, "small", 5) ? 0 : 2;  // and the next one works
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::ReadAll(p), "small");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

TEST(Files, StaleTemporaryFilesOfOurPatternAreRemoved) {
    TempDir dir;
    dir.Write("mahjong.dat", std::string("x"));
    dir.Write("mahjong.dat.0badf00d.tmp", std::string("left by a kill"));
    dir.Write("0001.mj.12345678.tmp", std::string("left by a kill"));
    const std::vector<std::string> kept = {"mahjong.dat", "notes.tmp", "a.1234567.tmp", "a.0BADF00D.tmp",
                                           "a.0badf00d.tmp.txt", "a.0badf00g.tmp", "link.00000000.tmp"};
    for (const std::string& k : kept)
        if (k.rfind("link", 0) != 0) dir.Write(k, std::string("keep"));
    fs::create_symlink(dir.Path("mahjong.dat"), dir.Path("link.00000000.tmp"));
    fs::create_directories(dir.Path("folder.00000000.tmp"));

    EXPECT_EQ(plat::RemoveStaleTempFiles(dir.Path()), 2);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = kept;
    want.push_back("folder.00000000.tmp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);

    // What ReplaceFile leaves behind when killed has that pattern.
    EXPECT_TRUE(plat::IsReplacementTempName("mahjong.dat.deadbeef.tmp"));
    EXPECT_EQ(plat::RemoveStaleTempFiles(dir.Path("missing")), 0);
}

}  // namespace

namespace {

// The children of this process that have ended but were not reaped.
int DeadChildren() {
    int dead = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = TempDir::ReadAll(e.path().string() + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 > stat.size()) continue;
        char state = stat[close + 2];
        long ppid = std::strtol(stat.c_str() + close + 4, nullptr, 10);
        dead += ppid == getpid() && state == 'Z';
    }
    return dead;
}

TEST(Opener, IsReapedAndInheritsNoDescriptor) {
    TempDir dir;
    // A stand-in opener that notes its argument and its open descriptors.
    std::string script = dir.Write("bin/xdg-open", "#!/bin/sh\n"
                                                   "printf '%s' \"$1\" > \"$OPENER_OUT.arg\"\n"
                                                   "ls /proc/self/fd > \"$OPENER_OUT.tmp\"\n"
                                                   "mv \"$OPENER_OUT.tmp\" \"$OPENER_OUT\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    std::string out = dir.Path("fds");
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.Path("bin") + ":" + oldPath).c_str(), 1);
    setenv("OPENER_OUT", out.c_str(), 1);
    int leaked = ::open(dir.Path("bin").c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(leaked, 3);

    const std::string address = "https://example.org/score?a=1&b=$(touch x);y";
    bool started = plat::SpawnOpener(address);
    ::close(leaked);
    for (int i = 0; i < 500 && !fs::exists(out); ++i) usleep(10000);
    int dead = 1;
    for (int i = 0; i < 500 && (dead = DeadChildren()) > 0; ++i) usleep(10000);
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("OPENER_OUT");

    ASSERT_TRUE(started);
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(TempDir::ReadAll(out + ".arg"), address) << "one argument, no shell";
    std::vector<std::string> fds;
    std::string listing = TempDir::ReadAll(out), line;
    for (char c : listing + "\n") {
        if (c != '\n') { line += c; continue; }
        if (!line.empty()) fds.push_back(line);
        line.clear();
    }
    // 0, 1, 2 and the descriptor ls opens for its own listing.
    for (const std::string& fd : fds) EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || fd == "3") << "descriptor " << fd;
    EXPECT_EQ(dead, 0) << "the opener was left a dead child";
}

}  // namespace
