#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/Platform.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// File name of the program, the same in the built folder and in an installed one.
const std::string kProgram = "tamarel-mahjong";

// Contents keyed by path relative to `root`, so two trees in different places compare directly.
// Folders leave no trace here, and an empty one goes unnoticed.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = TempDir::ReadAll(e.path().string());
    return files;
}

// Lists folders too, marked by a trailing slash, which is how callers tell them from files.
std::set<std::string> Entries(const fs::path& root) {
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root))
        entries.insert(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    return entries;
}

// What the game writes into its folder (options and scores, the running game,
// own layouts): never the generator's, never removed by it.
bool IsPlayersFile(const std::string& rel) {
    // `rfind` with position 0 can match only at the start, so this is a prefix test:
    // "data/custom/own.mj" passes, "old/data/custom/own.mj" does not.
    return rel == "mahjong.dat" || rel == "save.bin" || rel.rfind("data/custom/", 0) == 0;
}

// Runs the build's data step: `generator` into `staging`, synced into `game`.
int RunDataStep(const std::string& generator, const std::string& source, const TempDir& work,
                const std::string& game) {
    // Staging folder and manifest lie in `work`, so successive runs must share one `work` to see
    // what the run before left there. CMake wants the -D definitions ahead of -P. The result is
    // the shell's status, 0 on success.
    const std::string cmd = std::string(TAMAREL_CMAKE_COMMAND) + " -DMKDATA=" + generator +
                            " -DSOURCE=" + source + " -DSTAGING=" + work.Path("staging") +
                            " -DGAME_DIR=" + game + " -DMANIFEST=" + work.Path("manifest") + " -P " +
                            TAMAREL_SOURCE_DIR + "/cmake/GameData.cmake > /dev/null";
    return std::system(cmd.c_str());
}

std::string Script(const TempDir& work, const std::string& name, const std::string& body) {
    std::string path = work.Write(name, "#!/bin/sh\n" + body + "\n");
    // Replaces the file's mode by read, write and execute for the owner. Without the execute bit
    // the script could not be started by its path.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// A stand-in generator that stages a copy of its source folder.
std::string CopyingGenerator(const TempDir& work, int exitCode = 0) {
    // The script gets the staging folder as $1 and the source as $2, like the real generator. "/."
    // copies the contents of the source, not the folder itself. The exit code comes after the
    // copy, so a failing run has already staged its files.
    return Script(work, "gen.sh", "cp -R \"$2\"/. \"$1\"/\nexit " + std::to_string(exitCode));
}

}  // namespace

TEST(GameFolder, TheGeneratorWritesTheSameFilesEveryTime) {
    TempDir a, b;
    const std::string gen = std::string(TAMAREL_MKDATA) + " ";
    const std::string src = std::string(" ") + TAMAREL_SOURCE_DIR + "/data-src > /dev/null";
    ASSERT_EQ(std::system((gen + a.Path() + src).c_str()), 0);
    ASSERT_EQ(std::system((gen + b.Path() + src).c_str()), 0);
    auto first = Files(a.Path()), second = Files(b.Path());
    // A lower bound, so that two empty or nearly empty results do not count as equal.
    ASSERT_GT(first.size(), 60u);
    for (const char* needed : {"mahjong.cfg", "mahjong.hhh", "clp/a1.clp", "clp/i1.clp", "clp/Game/sk0.clp",
                               "clp/help/frei.clp", "wav/i0.wav", "data/mj/001.mj", "data/wj/eng.voc",
                               "data/MDemo/md000.dm", "data/MDemo/md001.dm", "data/MDemo/md002.dm"})
        EXPECT_TRUE(first.count(needed)) << needed;
    // Asked for separately because `Files` does not report folders.
    EXPECT_TRUE(fs::is_directory(a.Path("data/custom")));
    // The loop below walks only the names of `first`. Equal counts are needed to catch a file that
    // only the second run wrote.
    ASSERT_EQ(first.size(), second.size());
    // Comparing inside EXPECT_TRUE keeps a failure down to the file name, where EXPECT_EQ would
    // print the binary contents.
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name << " differs between runs";
}

// The built game folder: the program, exactly the staged data, and whatever
// the player's games wrote; nothing of the build (no CMakeFiles, Makefile,
// libraries, scripts).
TEST(GameFolder, HoldsOnlyTheProgramItsDataAndThePlayersFiles) {
    const fs::path game = TAMAREL_GAME_DIR, staging = TAMAREL_DATA_STAGING;
    ASSERT_TRUE(fs::exists(staging / "clp/i1.clp")) << "no generated data in " << staging;
    ASSERT_TRUE(fs::exists(game / "clp/i1.clp")) << "no generated data in " << game;
    // Works as a checklist: each file found in the game folder is struck off, and what remains at
    // the end was generated but never arrived.
    auto staged = Files(staging);
    struct stat st {};
    ASSERT_EQ(stat((game / kProgram).c_str(), &st), 0);
    // `Files` compares contents only, so the owner's execute bit is looked up by `stat`.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    for (const auto& [rel, bytes] : Files(game)) {
        if (rel == kProgram || IsPlayersFile(rel)) continue;
        auto it = staged.find(rel);
        if (it == staged.end()) {
            ADD_FAILURE() << rel << " is in the game folder but not among the generated data";
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << rel << " differs from the generated file";
        staged.erase(it);
    }
    for (const auto& [rel, bytes] : staged) ADD_FAILURE() << rel << " was generated but is missing in the game folder";
    // A second pass for folders, which the file comparison cannot see: an empty CMakeFiles folder
    // would show up only here.
    for (const std::string& e : Entries(game)) {
        if (e == kProgram || IsPlayersFile(e) || e == "data/custom/") continue;
        if (e.back() == '/') {
            EXPECT_TRUE(fs::is_directory(staging / e)) << e << " is no folder of the generated data";
        }
    }
}

TEST(GameFolder, ARegeneratedFolderDropsStaleDataAndKeepsTheProgramAndThePlayersFiles) {
    // `work` serves all runs of this test, so that the second one finds the manifest of the first.
    TempDir work, source, game;
    const std::string gen = CopyingGenerator(work);
    source.Write("clp/a.clp", "first");
    source.Write("clp/old.clp", "renamed next time");
    source.Write("wav/gone/z.wav", "a folder that goes");
    source.Write("data/mj/001.mj", "layout");
    fs::create_directories(source.Path("data/custom"));
    ASSERT_EQ(RunDataStep(gen, source.Path(), work, game.Path()), 0);
    EXPECT_EQ(TempDir::ReadAll(game.Path("clp/old.clp")), "renamed next time");
    EXPECT_TRUE(fs::is_directory(game.Path("data/custom")));

    // Written after the first run, so none of these files came from the generator.
    game.Write(kProgram, "the program");
    game.Write("mahjong.dat", "options and scores");
    game.Write("save.bin", "the running game");
    game.Write("data/custom/own.mj", "the player's layout");
    // Lies in a folder the generator fills, without being generated itself. Emptying `clp` before
    // copying would lose it.
    game.Write("clp/mine.txt", "put there by hand");

    // Three changes at once for the next run: new contents, a renamed file and a vanished folder.
    source.Write("clp/a.clp", "second");
    fs::rename(source.Path("clp/old.clp"), source.Path("clp/new.clp"));
    fs::remove_all(source.Path("wav"));
    ASSERT_EQ(RunDataStep(gen, source.Path(), work, game.Path()), 0);

    EXPECT_EQ(TempDir::ReadAll(game.Path("clp/a.clp")), "second");
    EXPECT_EQ(TempDir::ReadAll(game.Path("clp/new.clp")), "renamed next time");
    EXPECT_FALSE(fs::exists(game.Path("clp/old.clp")));
    EXPECT_FALSE(fs::exists(game.Path("wav"))) << "a folder of stale data stays";
    EXPECT_EQ(TempDir::ReadAll(game.Path("data/mj/001.mj")), "layout");
    EXPECT_EQ(TempDir::ReadAll(game.Path(kProgram)), "the program");
    EXPECT_EQ(TempDir::ReadAll(game.Path("mahjong.dat")), "options and scores");
    EXPECT_EQ(TempDir::ReadAll(game.Path("save.bin")), "the running game");
    EXPECT_EQ(TempDir::ReadAll(game.Path("data/custom/own.mj")), "the player's layout");
    EXPECT_EQ(TempDir::ReadAll(game.Path("clp/mine.txt")), "put there by hand") << "only generated files may go";

    // A failing generator leaves the game folder as it was.
    const auto before = Files(game.Path());
    source.Write("clp/a.clp", "third");
    // Rewrites gen.sh to exit with 1 after copying. Staging then holds "third", yet the game
    // folder must still have "second".
    EXPECT_NE(RunDataStep(CopyingGenerator(work, 1), source.Path(), work, game.Path()), 0);
    EXPECT_EQ(Files(game.Path()), before);
}

// The real generator (its layout maker alone, for speed): a removed layout
// source takes its layout with it.
TEST(GameFolder, ARemovedLayoutSourceLeavesNoStaleLayout) {
    TempDir work, source, game;
    // Works on a copy, because a layout source is deleted below and the source tree must stay
    // whole.
    fs::copy(std::string(TAMAREL_SOURCE_DIR) + "/data-src", source.Path(), fs::copy_options::recursive);
    // Passes the staging and source folders on and adds the word that limits the generator to
    // layouts.
    const std::string gen = Script(work, "layouts.sh", std::string("exec ") + TAMAREL_MKDATA + " \"$1\" \"$2\" layouts");
    ASSERT_EQ(RunDataStep(gen, source.Path(), work, game.Path()), 0);
    // Without this check the file's absence at the end would prove nothing.
    ASSERT_TRUE(fs::exists(game.Path("data/mj/010.mj")));
    game.Write("mahjong.dat", "options and scores");
    game.Write("data/custom/own.mj", "the player's layout");

    bool removed = false;
    for (const auto& e : fs::directory_iterator(source.Path("layouts")))
        if (e.path().filename().string().rfind("010-", 0) == 0) removed = fs::remove(e.path());
    // Fails if no source begins with "010-", instead of going on with nothing removed.
    ASSERT_TRUE(removed);
    ASSERT_EQ(RunDataStep(gen, source.Path(), work, game.Path()), 0);
    EXPECT_FALSE(fs::exists(game.Path("data/mj/010.mj")));
    // The neighbouring layout shows that only the one without a source was dropped.
    EXPECT_TRUE(fs::exists(game.Path("data/mj/009.mj")));
    EXPECT_EQ(TempDir::ReadAll(game.Path("mahjong.dat")), "options and scores");
    EXPECT_EQ(TempDir::ReadAll(game.Path("data/custom/own.mj")), "the player's layout");
}

// `cmake --install` makes a game folder of the program and the generated data
// alone, without the player's files of the build's own game folder.
TEST(GameFolder, InstallMakesAGameFolderOfTheProgramAndItsData) {
    TempDir prefix;
    const std::string cmd = std::string(TAMAREL_CMAKE_COMMAND) + " --install " + TAMAREL_BINARY_DIR +
                            " --prefix " + prefix.Path() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto installed = Files(prefix.Path());
    ASSERT_TRUE(installed.count(kProgram));
    struct stat st {};
    ASSERT_EQ(stat(prefix.Path(kProgram).c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // With the program taken out, the two maps must match exactly, so a missing file fails the
    // test as surely as an extra one such as a saved game.
    installed.erase(kProgram);
    EXPECT_TRUE(installed == Files(TAMAREL_DATA_STAGING)) << "the installed data differs from the generated data";
    EXPECT_TRUE(fs::is_directory(prefix.Path("data/custom")));
}

// The game's way to its folder when started from elsewhere.
TEST(GameFolder, ExecutableDirectoryIsTheFolderOfTheRunningProgram) {
    // The test program itself is the running one, and it lies in the build's tests folder. The
    // expected path has its symbolic links resolved, so the function must return a resolved path
    // as well.
    EXPECT_EQ(fs::path(plat::ExecutableDirectory()), fs::canonical(fs::path(TAMAREL_BINARY_DIR) / "tests"));
}
