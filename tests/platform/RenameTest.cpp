// The rename that never replaces: both the kernel's form and the link
// fallback move a file, refuse a name that is taken and leave both files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Platform.h"
#include "support/TempDir.h"

namespace {

using RenameFn = bool (*)(const std::string&, const std::string&);

class NoReplaceRename : public ::testing::TestWithParam<RenameFn> {};

TEST_P(NoReplaceRename, MovesButNeverOverwrites) {
    RenameFn rename = GetParam();
    TempDir dir;
    std::string a = dir.Write("a.mj", "A"), b = dir.Write("b.mj", "B");
    EXPECT_FALSE(rename(a, b));
    EXPECT_EQ(TempDir::ReadAll(a), "A");
    EXPECT_EQ(TempDir::ReadAll(b), "B");

    std::string c = dir.Path("c.mj");
    EXPECT_TRUE(rename(a, c));
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(TempDir::ReadAll(c), "A");

    EXPECT_FALSE(rename(dir.Path("none.mj"), dir.Path("d.mj")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("d.mj")));
    EXPECT_FALSE(rename(c, c));
    EXPECT_EQ(TempDir::ReadAll(c), "A");
}

INSTANTIATE_TEST_SUITE_P(KernelAndFallback, NoReplaceRename,
                         ::testing::Values(&plat::RenameNoReplace, &plat::RenameByLink));

}  // namespace
