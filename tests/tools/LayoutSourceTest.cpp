#include <gtest/gtest.h>

#include "tools/lib/LayoutCheck.h"
#include "tools/lib/LayoutSource.h"

TEST(LayoutSource, BlocksOfTilesOnTheirLayers) {
    SLayout l;
    std::string error;
    ASSERT_TRUE(layouts::ParseSource("# comment\nname Br\xC3\xBC" "cke\r\nauthor  A B\n"
                                     "tiles 0 0 0 2 1\ntiles 1 1 0 1 1\n",
                                     l, error))
        << error;
    EXPECT_EQ(l.name, "Br\xFC" "cke");  // UTF-8 source, Windows-1252 inside the program
    EXPECT_EQ(l.author, "A B");
    EXPECT_EQ(l.width2, 32);
    EXPECT_EQ(l.height2, 16);
    ASSERT_EQ(l.layers.size(), 2u);
    EXPECT_EQ(l.TileCount(), 3);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.layers[0].At(3, 1), CELL_TILE);
    EXPECT_EQ(l.layers[0].At(4, 0), CELL_EMPTY);
    EXPECT_EQ(l.layers[1].At(1, 0), CELL_TILE);
    EXPECT_EQ(l.layers[1].At(0, 0), CELL_EMPTY);
}

TEST(LayoutSource, MistakesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tiles 0 0 0 2 1\ntiles 0 2 0 1 1\n", "line 2: tiles overlap"},
        {"tiles 0 1 0 2 1\ntiles 0 0 1 1 1\n", "line 2: tiles overlap"},
        {"\ntiles 0 30 0 2 1\n", "line 2: block leaves the grid"},
        {"tiles 0 0 15 1 1\n", "line 1: block leaves the grid"},
        {"tiles 0 0 0\n", "line 1: tiles wants five numbers"},
        {"tiles 0 0 0 1 1 9\n", "line 1: tiles wants five numbers"},
        {"tiles 9 0 0 1 1\n", "line 1: bad block"},
        {"tiles 0 0 0 0 1\n", "line 1: bad block"},
        {"tile 0 0 0 1 1\n", "line 1: unknown word tile"},
    };
    for (auto [text, message] : cases) {
        SLayout l;
        std::string error;
        EXPECT_FALSE(layouts::ParseSource(text, l, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

TEST(LayoutCheck, ALayoutThatCannotBeBuiltBottomUpIsNotFilled) {
    SLayout l;
    std::string error;
    // The upper tile lies half over an empty cell.
    ASSERT_TRUE(layouts::ParseSource("tiles 0 0 0 2 1\ntiles 1 1 0 1 1\ntiles 0 6 0 1 1\n", l, error));
    layouts::DealRun run = layouts::SimulateClassicDeal(l, 5);
    EXPECT_FALSE(run.filled);
    // A single slot can never be dealt as a pair: the deal starts again and again.
    ASSERT_TRUE(layouts::ParseSource("tiles 0 0 0 1 1\n", l, error));
    run = layouts::SimulateClassicDeal(l, 5);
    EXPECT_FALSE(run.filled);
    EXPECT_EQ(run.restarts, 6);
    // Two slots side by side are one pair.
    ASSERT_TRUE(layouts::ParseSource("tiles 0 0 0 2 1\n", l, error));
    run = layouts::SimulateClassicDeal(l, 5);
    EXPECT_TRUE(run.filled);
    EXPECT_EQ(run.order.size(), 2u);
    // The upper slot is dealt only after the four below it.
    ASSERT_TRUE(layouts::ParseSource("tiles 0 0 0 2 2\ntiles 1 1 1 1 1\ntiles 0 8 0 1 1\n", l, error));
    run = layouts::SimulateClassicDeal(l, 100);
    ASSERT_TRUE(run.filled);
    ASSERT_EQ(run.order.size(), 6u);
    EXPECT_EQ(run.order[4].layer + run.order[5].layer, 1);
}

TEST(LayoutCheck, TileAreaOnTheScreen) {
    SLayout l;
    std::string error;
    ASSERT_TRUE(layouts::ParseSource("tiles 0 0 0 2 1\ntiles 1 0 0 1 1\n", l, error));
    layouts::PixelBox box = layouts::TileArea(l, 44, 56, 4, -4, -4);
    EXPECT_DOUBLE_EQ(box.left, -4);   // layer 1 is 4 pixels to the left
    EXPECT_DOUBLE_EQ(box.top, -8);    // 4 up, and the overlap above the origin
    EXPECT_DOUBLE_EQ(box.right, 84);  // two tiles: 40 + 44
    EXPECT_DOUBLE_EQ(box.bottom, 52);
}
