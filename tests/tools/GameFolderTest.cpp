#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = TempDir::ReadAll(e.path().string());
    return files;
}

}  // namespace

TEST(GameFolder, TheGeneratorWritesTheSameFilesEveryTime) {
    TempDir a, b;
    const std::string gen = std::string(TAMAREL_MKDATA) + " ";
    const std::string src = std::string(" ") + TAMAREL_SOURCE_DIR + "/data-src > /dev/null";
    ASSERT_EQ(std::system((gen + a.Path() + src).c_str()), 0);
    ASSERT_EQ(std::system((gen + b.Path() + src).c_str()), 0);
    auto first = Files(a.Path()), second = Files(b.Path());
    ASSERT_GT(first.size(), 60u);
    for (const char* needed : {"mahjong.cfg", "mahjong.hhh", "clp/a1.clp", "clp/Game/sk0.clp", "clp/help/frei.clp",
                               "wav/i0.wav", "data/mj/001.mj"}) {
        if (fs::exists(fs::path(TAMAREL_GAME_DIR) / needed)) {
            EXPECT_TRUE(first.count(needed)) << needed;
        }
    }
    EXPECT_TRUE(fs::is_directory(a.Path("data/custom")));
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name << " differs between runs";
}
