/*
 * Calls the NOptions checks with plain values on both sides of their limits, without a window, a
 * file or program state. Some answer yes or no, while Volume and ListIndex return a usable number
 * in place of a bad one.
 */
#include <gtest/gtest.h>

#include "screens/OptionValues.h"

namespace {

// Game kinds have a gap: 3 is refused although 4 is valid, so a plain range test would not do. The
// last game may be -1, but not 0.
TEST(OptionValues, KindsLevelsAndGameClasses) {
    for (int k : {0, 1, 2, 4}) EXPECT_TRUE(NOptions::IsGameKind(k)) << k;
    for (int k : {-1, 3, 5, 100}) EXPECT_FALSE(NOptions::IsGameKind(k)) << k;
    for (int l : {0, 1, 2}) EXPECT_TRUE(NOptions::IsLevel(l));
    for (int l : {-1, 3}) EXPECT_FALSE(NOptions::IsLevel(l));
    for (int g : {1, 2, 3, 4}) EXPECT_TRUE(NOptions::IsPlayingGame(g));
    for (int g : {-1, 0, 5, 6}) EXPECT_FALSE(NOptions::IsPlayingGame(g));
    for (int g : {-1, 1, 5}) EXPECT_TRUE(NOptions::IsLastGame(g));
    for (int g : {0, -2, 6}) EXPECT_FALSE(NOptions::IsLastGame(g));
}

// A volume outside 0 to 65535 gives the second argument, so 65536 becomes 9. A bad index becomes
// 0, even for an empty list, where 0 names no entry.
TEST(OptionValues, VolumesAndIndexes) {
    EXPECT_EQ(NOptions::Volume(0, 9), 0);
    EXPECT_EQ(NOptions::Volume(65535, 9), 65535);
    EXPECT_EQ(NOptions::Volume(65536, 9), 9);
    EXPECT_EQ(NOptions::Volume(-1, 9), 9);
    EXPECT_EQ(NOptions::ListIndex(1, 2), 1);
    EXPECT_EQ(NOptions::ListIndex(2, 2), 0);
    EXPECT_EQ(NOptions::ListIndex(-1, 2), 0);
    EXPECT_EQ(NOptions::ListIndex(0, 0), 0);
}

TEST(OptionValues, LayoutPathsStayInTheLayoutFolders) {
    for (const char* good : {"/data/mj/001.mj", "/data/custom/0001.mj", "/data/mj/my-layout_2.mj"})
        EXPECT_TRUE(NOptions::IsLayoutPath(good)) << good;
    // Among these are a missing leading slash, an empty name, a deeper folder, a space and a
    // trailing line feed.
    for (const char* bad : {"", "/", "/data/mj/", "/data/mj/.mj", "/data/mj/../../etc/passwd.mj",
                            "/data/mj/a/b.mj", "/data/mj/001.txt", "data/mj/001.mj", "/etc/x.mj",
                            "/data/mjx/001.mj", "/data/custom/..mj", "/data/mj/a b.mj",
                            "/data/mj/001.mj\n"})
        EXPECT_FALSE(NOptions::IsLayoutPath(bad)) << bad;
}

}  // namespace
