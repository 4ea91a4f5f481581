/*
 * Checks the cell grid and the rules of a single layer on small boards drawn as rows of
 * characters. A tile takes two by two cells and is named by its upper left one; '1' marks a slot
 * or tile and '2' a slot already dealt. Stack builds the layers from the bottom up and hands each
 * the one below, which lets the tests ask about covering, support and dealing order. The last
 * tests turn cells into screen positions and check the start values of the configuration.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "support/GridText.h"

TEST(CellGrid, ColumnFirstCellsCopiedByValue) {
    // Width and height differ on purpose: (2, 1) is inside and (1, 2) is not, so swapped
    // coordinates would be noticed.
    CCellGrid g(3, 2);
    EXPECT_EQ(g.Width(), 3);
    EXPECT_EQ(g.Height(), 2);
    g.Fill('0');
    g.At(2, 1) = '1';
    CCellGrid copy(g);
    CCellGrid assigned;
    EXPECT_EQ(assigned.Width(), 0);
    assigned = g;
    // The change comes after both copies were made; cells shared between the grids would now show
    // '2' in them.
    g.At(2, 1) = '2';
    EXPECT_EQ(copy.At(2, 1), '1');
    EXPECT_EQ(assigned.At(2, 1), '1');
    EXPECT_EQ(copy.At(0, 0), '0');
    EXPECT_TRUE(g.Contains(2, 1));
    EXPECT_FALSE(g.Contains(1, 2));
    EXPECT_FALSE(g.Contains(-1, 0));
    // Each string is a row and the position within it is the column, so the second character of
    // the first row is cell (1, 0).
    EXPECT_EQ(GridFromRows({"01", "00"}).At(1, 0), '1');
}

TEST(CellPos, EqualWhenAllThreeFieldsAre) {
    // The extra parentheses keep the macro from splitting the braced lists at their commas.
    EXPECT_EQ((SCellPos{1, 2, 3}), (SCellPos{1, 2, 3}));
    EXPECT_NE((SCellPos{1, 2, 3}), (SCellPos{1, 2, 0}));
    EXPECT_NE((SCellPos{0, 2, 3}), (SCellPos{1, 2, 3}));
}

namespace {

// A stack of layers made from pictures, bottom first.
struct Stack {
    // Declared before the layers, which are given its address, so it is built before them and
    // destroyed after them. For the same reason a Stack should not be moved once built.
    CMahJongCfg cfg;
    // Layers refer to each other by address. Holding them through pointers keeps those addresses
    // fixed while the vector grows.
    std::vector<std::unique_ptr<CFieldLayer>> layers;
    explicit Stack(const std::vector<std::vector<std::string>>& pictures) {
        for (const auto& p : pictures) {
            CFieldLayer* below = layers.empty() ? nullptr : layers.back().get();
            layers.push_back(std::make_unique<CFieldLayer>(below, GridFromRows(p), &cfg));
        }
    }
    CFieldLayer& operator[](int i) { return *layers[i]; }
};

}  // namespace

TEST(FieldLayer, LayersLinkThemselvesBottomFirst) {
    Stack s({{"00", "00"}, {"00", "00"}, {"00", "00"}});
    EXPECT_EQ(s[0].Below(), nullptr);
    // The constructor is told only about the layer below, so building a layer also changes its
    // lower neighbour, which learns what lies above it.
    EXPECT_EQ(s[0].Above(), &s[1]);
    EXPECT_EQ(s[1].Below(), &s[0]);
    EXPECT_EQ(s[1].Above(), &s[2]);
    EXPECT_EQ(s[2].Above(), nullptr);
}

TEST(FieldLayer, NeighboursAtTheEdgesAndHalfATileOffset) {
    // Tiles at (0,0), (2,1) (offset by half a tile) and (4,0).
    Stack s({{
        "11.011",
        "111111",
        "..11..",
    }});
    // Tile (0,0) borders on column 2, where row 0 is empty and row 1 belongs to the offset tile.
    // One occupied cell of the two is enough to block a side.
    CFieldLayer& l = s[0];
    EXPECT_FALSE(l.HasLeftNeighbour(0, 0));   // column 0
    EXPECT_TRUE(l.HasRightNeighbour(0, 0));   // the offset tile blocks
    EXPECT_TRUE(l.HasLeftNeighbour(2, 1));
    EXPECT_TRUE(l.HasRightNeighbour(2, 1));
    EXPECT_TRUE(l.HasLeftNeighbour(4, 0));
    EXPECT_FALSE(l.HasRightNeighbour(4, 0));  // x + 2 == width
    // Once removed, a tile neither blocks nor covers.
    l.ClearTile(2, 1);
    EXPECT_FALSE(l.HasRightNeighbour(0, 0));
    EXPECT_FALSE(l.HasLeftNeighbour(4, 0));
    l.MarkTile(2, 1);
    EXPECT_TRUE(l.HasRightNeighbour(0, 0));
}

TEST(FieldLayer, AnyOverlapFromAboveCovers) {
    Stack s({
        {"1111", "1111", "0000"},
        {"0110", "0110", "0000"},  // half over each of the two tiles below
    });
    // The upper tile spans columns 1 and 2, so it shares just one column with each lower tile, and
    // that already covers both.
    EXPECT_TRUE(s[0].IsCoveredFromAbove(0, 0));
    EXPECT_TRUE(s[0].IsCoveredFromAbove(2, 0));
    EXPECT_FALSE(s[1].IsCoveredFromAbove(1, 0));  // the top layer never is
    s[1].ClearTile(1, 0);
    EXPECT_FALSE(s[0].IsCoveredFromAbove(0, 0));
}

TEST(FieldLayer, NormaliseFindsTheOriginFromAnyOfTheFourCells) {
    // Row-offset tiles: (0,0), (2,1), (0,2), (4,0), (4,2).
    Stack s({{
        "11.011",
        "111111",
        "111111",
        "11.011",
    }});
    // Cells (1,1) and (2,1) are both '1' but belong to different tiles, so a filled neighbour
    // alone does not tell where a tile starts.
    const SCellPos origins[] = {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {4, 0, 0}, {4, 2, 0}};
    for (const SCellPos& o : origins) {
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                // The call overwrites both arguments, so every pass starts from new copies.
                int x = o.x + dx, y = o.y + dy;
                s[0].NormaliseToTileOrigin(x, y);
                EXPECT_EQ(x, o.x) << o.x << "," << o.y << " +" << dx << "," << dy;
                EXPECT_EQ(y, o.y) << o.x << "," << o.y << " +" << dx << "," << dy;
            }
        }
    }
    // '2' cells count like '1' cells.
    std::vector<std::string> picture = {"0220", "0220"};
    Stack d({picture});
    int x = 2, y = 1;
    d[0].NormaliseToTileOrigin(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

TEST(FieldLayer, PlaceableOnlyOverTilesDealtBefore) {
    std::vector<std::string> full = {"1111", "1111"}, middle = {"0110", "0110"};
    Stack s({full, middle});
    EXPECT_TRUE(s[0].IsPlaceable(0, 0));  // bottom slot
    EXPECT_FALSE(s[1].IsPlaceable(1, 0));  // nothing dealt below yet
    s[0].Cells().At(0, 0) = s[0].Cells().At(1, 0) = '2';
    s[0].Cells().At(0, 1) = s[0].Cells().At(1, 1) = '2';
    EXPECT_FALSE(s[0].IsPlaceable(0, 0));  // filled
    // The upper slot spans columns 1 and 2. Column 1 is dealt by now, but column 2 still holds
    // '1', and the whole area below has to be '2'.
    EXPECT_FALSE(s[1].IsPlaceable(1, 0));  // half over an unfilled slot
    for (int x = 2; x < 4; ++x)
        for (int y = 0; y < 2; ++y) s[0].Cells().At(x, y) = '2';
    EXPECT_TRUE(s[1].IsPlaceable(1, 0));
    // A slot partly over an empty cell below never becomes placeable.
    std::vector<std::string> bottom = {"1100", "1100"}, top = {"0110", "0110"};
    Stack gap({bottom, top});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) gap[0].Cells().At(x, y) = '2';
    // Column 1 below is dealt but column 2 is '0', which no deal ever fills.
    EXPECT_FALSE(gap[1].IsPlaceable(1, 0));
}

TEST(FieldLayer, EditorAddAndPickTests) {
    Stack s({
        {"110000", "110000", "000000"},
        {"000000", "000000", "000000"},
    });
    EXPECT_FALSE(s[0].CanAddTile(1, 0));  // overlaps the tile
    EXPECT_TRUE(s[0].CanAddTile(2, 0));
    EXPECT_FALSE(s[0].CanAddTile(5, 0));  // does not fit the grid
    EXPECT_FALSE(s[0].CanAddTile(4, 2));
    // Adding asks for less support than dealing does: one occupied cell below is enough here,
    // while IsPlaceable wants all four filled.
    EXPECT_TRUE(s[1].CanAddTile(1, 1));   // rests on one cell below
    EXPECT_FALSE(s[1].CanAddTile(2, 0));  // nothing below
    EXPECT_TRUE(s[0].IsPickable(1, 1));   // any cell of the tile
    EXPECT_FALSE(s[0].IsPickable(3, 1));  // no tile there
    s[1].MarkTile(1, 1);
    EXPECT_FALSE(s[0].IsPickable(0, 0));  // covered
    EXPECT_TRUE(s[1].IsPickable(2, 2));
}

TEST(FieldLayer, ScreenPositionAndDepth) {
    CMahJongCfg cfg;
    cfg.m_delta_x = 4;
    cfg.m_delta_y = 6;
    CFieldLayer l(nullptr, CCellGrid(8, 8), &cfg);
    l.SetOrigin(100, 50, 10);
    // A column is (44 - 4) / 2 = 20 wide and a row (56 - 6) / 2 = 25 high. The y position is also
    // raised by m_delta_y, so cell (0, 0) lands at 50 - 6 = 44.
    OPoint3 p = l.CellToScreen(0, 0, 44, 56);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 44);
    EXPECT_DOUBLE_EQ(p.z, 10);
    OPoint3 right = l.CellToScreen(2, 0, 44, 56);  // one tile to the right
    EXPECT_DOUBLE_EQ(right.x - p.x, 40);
    OPoint3 down = l.CellToScreen(0, 2, 44, 56);   // one tile down
    EXPECT_DOUBLE_EQ(down.y - p.y, 50);
    OPoint3 half = l.CellToScreen(1, 3, 44, 56);
    EXPECT_DOUBLE_EQ(half.x, 120);
    EXPECT_DOUBLE_EQ(half.y, 50 + 75 - 6);
    // A tile is drawn in front of (smaller z than) its right and upper neighbours.
    EXPECT_LT(p.z, right.z);
    EXPECT_LT(down.z, p.z);
    EXPECT_DOUBLE_EQ(half.z, 10 - 0.02);
}

TEST(MahJongCfg, StartValuesAndLayerOrigins) {
    CMahJongCfg cfg;
    EXPECT_EQ(cfg.m_field_width, 21);
    EXPECT_EQ(cfg.m_field_height, 11);
    EXPECT_EQ(cfg.m_min_alpha, 170);
    EXPECT_EQ(cfg.m_d_alpha, 2);
    EXPECT_EQ(cfg.m_game, "clp/gb2.clp");
    EXPECT_EQ(cfg.m_wordgame, "clp/gb1.clp");
    EXPECT_EQ(cfg.m_vscore, OPoint3(130, 30, 450));
    EXPECT_EQ(cfg.m_vconstruct_dies, OPoint3(305, 42, 0));
    EXPECT_EQ(cfg.m_vmenu, OPoint3(0, 0, 0));
    cfg.m_skin = 3;
    // m_reshufskin points at m_skin, so a write to one is seen through the other.
    EXPECT_EQ(*cfg.m_reshufskin, 3);
    cfg.layer_pos_x = 10;
    cfg.layer_pos_y = 100;
    cfg.layer_pos_z = 400;
    cfg.layer_dpos_x = -4;
    cfg.layer_dpos_y = -5;
    cfg.layer_dpos_z = -10;
    EXPECT_EQ(LayerOrigin(cfg, 0), OPoint3(10, 100, 400));
    // Three steps from the base: 10 - 3*4 = -2, 100 - 3*5 = 85 and 400 - 3*10 = 370.
    EXPECT_EQ(LayerOrigin(cfg, 3), OPoint3(-2, 85, 370));
}
