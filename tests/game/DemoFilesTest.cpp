/*
 * Covers recorded demos from the file on disk to the tiles on a board. A folder listing picks the
 * demo files of one kind, a token reader yields moves of four numbers, and each move is resolved
 * to two tiles by their cells. Damaged input is refused at each step, and the outputs then hold
 * either their old value or null, as the tests below fix.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/CGameField.h"
#include "game/DemoFiles.h"
#include "support/GameFixtures.h"
#include "support/TempDir.h"
#include "support/TokenText.h"

using namespace NMahJong;

TEST(DemoFiles, OnlyExactNamesOfTheKindAreListedSortedByName) {
    TempDir work;
    // Only the kind's two letters, three digits and a lower-case .dm make a valid name. wd002 is
    // written before wd000 so that the expected order has to come from sorting.
    for (const char* name : {"wd002.dm", "wd000.dm", "wd12.dm", "xd123.dm", "wd1a3.dm", "WD004.dm", "wd0001.dm",
                             "wd005.DM", "wd006.dmx", "awd007.dm", "md001.dm", "wd9999.dm"})
        work.Write(std::string("data/WordDemo/") + name, std::string("x "));
    std::filesystem::create_directories(work.Path("data/WordDemo/wd003.dm"));  // a folder
    work.Write("data/MDemo/md010.dm", std::string("x "));
    work.Write("data/MDemo/md003.dm", std::string("x "));
    work.Write("data/MDemo/wd001.dm", std::string("x "));

    const std::string words = work.Path() + "/data/WordDemo/";
    EXPECT_EQ(ListDemoFiles(work.Path(), kWordDemoFolder),
              (std::vector<std::string>{words + "wd000.dm", words + "wd002.dm"}));
    const std::string sums = work.Path() + "/data/MDemo/";
    EXPECT_EQ(ListDemoFiles(work.Path(), kMathDemoFolder),
              (std::vector<std::string>{sums + "md003.dm", sums + "md010.dm"}));

    TempDir empty;
    EXPECT_TRUE(ListDemoFiles(empty.Path(), kWordDemoFolder).empty());  // no folder at all
    EXPECT_EQ(DemoFilePath("/g", kMathDemoFolder, 7), "/g/data/MDemo/md007.dm");
    EXPECT_TRUE(IsDemoFileName("md999.dm", kMathDemoFolder));
    EXPECT_FALSE(IsDemoFileName("md999.dm", kWordDemoFolder));
}

TEST(DemoFiles, MovesAreFourWholeNumbersUntilTheEndOrTheFirstDamage) {
    CTokenWriter w;
    WriteDemoMove(w, {2, 0, 10, 4});
    WriteDemoMove(w, {0, 6, 30, 14});
    EXPECT_EQ(w.Text(), "2 0 10 4 0 6 30 14 ");
    CTokenReader r = ReaderOf(w.Text());
    SDemoMove m;
    ASSERT_TRUE(ReadDemoMove(r, m));
    EXPECT_EQ(m, (SDemoMove{2, 0, 10, 4}));
    ASSERT_TRUE(ReadDemoMove(r, m));
    EXPECT_EQ(m, (SDemoMove{0, 6, 30, 14}));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(ReadDemoMove(r, m));
    EXPECT_EQ(m, (SDemoMove{0, 6, 30, 14}));  // unchanged

    // Parsing is stricter than ReadInt, which would turn x into 0 and 4x into 4. The closing blank
    // is required too, so "1 2 3 4" counts as cut off, and a doubled blank makes an empty token
    // that is no number.
    for (const char* damaged : {"1 2 3 ", "1 2 3 4", "1 2 x 4 ", "1 2 3 4x ", "1  2 3 4 ", "99999999999 1 2 3 "}) {
        CTokenReader d = ReaderOf(damaged);
        SDemoMove none;
        EXPECT_FALSE(ReadDemoMove(d, none)) << damaged;
        // Even when three numbers were read before the damage, none of them reaches the output.
        EXPECT_EQ(none, SDemoMove{}) << damaged;
    }
}

namespace {

struct DemoMoveTest : gamefix::GameTest {};

}  // namespace

TEST_F(DemoMoveTest, AMoveResolvesOnlyToTwoDistinctTilesFrontMostFirst) {
    CGameField b(&cfg, screen, "", &score);
    // Two tiles stacked at cell (4, 0); the section lists the board front-most first.
    ASSERT_TRUE(gamefix::Load(b, gamefix::Section(32, 16, 2, {{1, 4, 0, 1}, {0, 0, 0, 1}, {0, 4, 0, 2}})));
    CDie* top = gamefix::TileAt(b, 1, 4, 0);
    CDie* left = gamefix::TileAt(b, 0, 0, 0);
    // A null top would let the next comparison pass when the lookup finds nothing.
    ASSERT_TRUE(top && left);
    EXPECT_EQ(TileAtCell(b.Board(), 4, 0), top);

    CDie *first = nullptr, *second = nullptr;
    // A move holds x and y of the first tile, then of the second. Cell (4, 0) has two tiles, and
    // the one on layer 1 is taken because the search follows the board's order.
    EXPECT_TRUE(ResolveDemoMove(b.Board(), {0, 0, 4, 0}, first, second));
    EXPECT_EQ(first, left);
    EXPECT_EQ(second, top);
    struct Case {
        SDemoMove move;
        const char* why;
    } refused[] = {
        {{4, 0, 4, 0}, "the same tile twice"},
        {{1, 0, 4, 0}, "no tile has its cell at the first"},
        {{0, 0, 8, 0}, "no tile at the second"},
        {{-1, -1, -1, -1}, "no move"},
        {{0, 0, 1 << 30, -5}, "far off the board"},
    };
    for (const Case& c : refused) {
        // Both pointers start out set, so the nulls below prove that a refusal clears them, even
        // for {0, 0, 8, 0}, where the first cell does hold a tile.
        first = second = left;
        EXPECT_FALSE(ResolveDemoMove(b.Board(), c.move, first, second)) << c.why;
        EXPECT_EQ(first, nullptr) << c.why;
        EXPECT_EQ(second, nullptr) << c.why;
    }
}
