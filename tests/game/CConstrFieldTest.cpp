// The editor board: the cursor over the current layer, placing and removing
// tiles by the layer rules, the faded upper layers, and writing and reading
// own layout files (with the test deal before writing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/CConstrField.h"
#include "game/CDealer.h"
#include "game/CFieldLayer.h"
#include "game/OwnLayouts.h"
#include "support/GameFixtures.h"
#include "support/GridText.h"

using NMahJong::CConstrDie;

namespace {

struct EditorBoardTest : gamefix::GameTest {
    std::unique_ptr<CConstrField> board;

    void SetUp() override {
        GameTest::SetUp();
        cfg.m_work_dir = dir.Path();
        std::filesystem::create_directories(dir.Path("data/custom"));
        board = std::make_unique<CConstrField>(&cfg, screen);
        board->BuildLayers();
    }
    void TearDown() override {
        board.reset();
        GameTest::TearDown();
    }
    // Moves the mouse over cell (cx, cy) of the current layer.
    void Point(int cx, int cy) {
        int x, y;
        board->CellPoint(board->GetCurrentLayerIndex(), cx, cy, x, y);
        board->Update(x, y);
    }
    bool Place(int layer, int cx, int cy) {
        board->SelectLayer(layer);
        Point(cx, cy);
        return board->AddTileAtCursor();
    }
    bool Remove(int layer, int cx, int cy) {
        board->SelectLayer(layer);
        Point(cx, cy);
        return board->RemoveTileAt(0, 0);
    }
    // A rectangle of whole tiles from cell (x0, y0), w x h tiles.
    int PlaceBlock(int layer, int x0, int y0, int w, int h) {
        int placed = 0;
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) placed += Place(layer, x0 + 2 * i, y0 + 2 * j);
        return placed;
    }
    // 144 tiles over three layers: 14 x 8, 6 x 4 and 2 x 4.
    void PlaceDealable() {
        ASSERT_EQ(PlaceBlock(0, 0, 0, 14, 8), 112);
        ASSERT_EQ(PlaceBlock(1, 8, 4, 6, 4), 24);
        ASSERT_EQ(PlaceBlock(2, 12, 4, 2, 4), 8);
    }
};

TEST_F(EditorBoardTest, ANewBoardHasEmptyLayersAndTheCursorOnTheFirst) {
    ASSERT_EQ(board->Layers().size(), 6u);
    EXPECT_EQ(board->GetCurrentLayerIndex(), 0);
    EXPECT_EQ(board->Cursor()->GetFrame(), 0);
    EXPECT_EQ(board->CountTiles(), 0);
    for (const CFieldLayer* l : board->Layers()) {
        EXPECT_EQ(l->Width(), 32);
        EXPECT_EQ(l->Height(), 16);
    }
    board->SelectLayer(3);
    EXPECT_EQ(board->Cursor()->GetFrame(), 3);
    board->SelectLayer(6);  // no such layer
    EXPECT_EQ(board->GetCurrentLayerIndex(), 3);
}

TEST_F(EditorBoardTest, LayerCountIsAtLeastOneAndAtMostThePictures) {
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {6, 6}, {8, 8}, {9, 8}, {12, 8}};
    for (auto [setting, layers] : cases) {
        cfg.m_layers_count = setting;
        CConstrField b(&cfg, screen);
        b.BuildLayers();
        EXPECT_EQ(static_cast<int>(b.Layers().size()), layers) << setting;
        EXPECT_EQ(b.GetCurrentLayerIndex(), 0) << setting;
    }
}

TEST_F(EditorBoardTest, CursorSnapsToCellsAndHidesOffTheField) {
    Point(3, 5);
    EXPECT_TRUE(board->CursorInside());
    EXPECT_TRUE(board->Cursor()->visible);
    EXPECT_EQ(board->CursorCellX(), 3);
    EXPECT_EQ(board->CursorCellY(), 5);
    OPoint3 at = board->Layers()[0]->CellToScreen(3, 5);
    EXPECT_DOUBLE_EQ(board->Cursor()->x, at.x);
    EXPECT_DOUBLE_EQ(board->Cursor()->y, at.y);
    // Over a free place the cursor takes the depth of a tile there.
    EXPECT_DOUBLE_EQ(board->Cursor()->z, at.z);
    // Left of and above the field, and past its far edges: hidden, no clicks.
    for (auto [x, y] : {std::pair{0, 300}, {300, 0}, {790, 300}, {300, 590}}) {
        board->Update(x, y);
        EXPECT_FALSE(board->CursorInside()) << x << "," << y;
        EXPECT_FALSE(board->Cursor()->visible);
        EXPECT_FALSE(board->AddTileAtCursor());
        EXPECT_FALSE(board->RemoveTileAt(x, y));
    }
    EXPECT_EQ(board->CountTiles(), 0);
}

TEST_F(EditorBoardTest, TilesGoOnlyWhereTheLayerRulesAllow) {
    EXPECT_TRUE(Place(0, 0, 0));
    EXPECT_FALSE(Place(0, 1, 1));  // overlaps the first
    EXPECT_FALSE(Place(0, 31, 0));  // would stick out of the grid
    EXPECT_FALSE(Place(1, 4, 0));  // nothing below
    EXPECT_TRUE(Place(1, 1, 1));   // rests on one cell of the tile below
    EXPECT_EQ(board->CountTiles(), 2);
    ASSERT_EQ(board->Tiles(1).size(), 1u);
    const CConstrDie* top = board->Tiles(1).front();
    EXPECT_EQ(top->GetLayer(), board->Layers()[1]);
    EXPECT_EQ(top->GetFace(), 0);
    EXPECT_EQ(top->GetBody(), nullptr);
    EXPECT_EQ(top->GetShadow(), nullptr);
    EXPECT_TRUE(screen->HasClip(top->GetPicture()));
    EXPECT_EQ(RowsFromGrid(board->Layers()[1]->Cells())[1].substr(0, 4), "0110");
    // Over a taken place the cursor lies in front of the layer.
    Point(1, 1);
    EXPECT_DOUBLE_EQ(board->Cursor()->z, board->Layers()[1]->Origin().z - 1);
}

TEST_F(EditorBoardTest, TheTileAfterTheLastIsRefused) {
    ASSERT_EQ(PlaceBlock(0, 0, 0, 16, 8), 128);
    ASSERT_EQ(PlaceBlock(1, 0, 0, 8, 2), 16);
    EXPECT_EQ(board->CountTiles(), 144);
    EXPECT_FALSE(Place(1, 16, 0));
    EXPECT_EQ(board->CountTiles(), 144);
}

TEST_F(EditorBoardTest, RemovalTakesTheTileAtTheCursorAndOnlyAFreeOne) {
    ASSERT_EQ(PlaceBlock(0, 0, 0, 3, 1), 3);  // tiles at x 0, 2, 4
    ASSERT_TRUE(Place(1, 2, 0));              // on the middle one
    // Covered: stays.
    EXPECT_FALSE(Remove(0, 2, 0));
    EXPECT_EQ(board->CountTiles(), 4);
    // Nothing there: false.
    EXPECT_FALSE(Remove(0, 10, 6));
    // The cursor on the right half of the first tile removes that tile, not
    // its neighbour that the cursor's outline also covers.
    EXPECT_TRUE(Remove(0, 1, 0));
    EXPECT_EQ(board->CountTiles(), 3);
    ASSERT_EQ(board->Tiles(0).size(), 2u);
    for (const CConstrDie* d : board->Tiles(0)) EXPECT_NE(d->GetX(), 0);
    EXPECT_EQ(RowsFromGrid(board->Layers()[0]->Cells())[0].substr(0, 6), "001111");
    // Diagonally off a tile: not taken.
    EXPECT_FALSE(Remove(1, 3, 1));
    EXPECT_TRUE(Remove(1, 2, 0));
    EXPECT_TRUE(Remove(0, 2, 0));
    EXPECT_EQ(board->CountTiles(), 1);
}

TEST_F(EditorBoardTest, UpperLayersAreHiddenOrFaded) {
    ASSERT_TRUE(Place(0, 0, 0));
    ASSERT_TRUE(Place(1, 0, 0));
    ASSERT_TRUE(Place(2, 0, 0));
    board->SelectLayer(1);
    const OClip* bottom = board->Tiles(0).front()->GetPicture();
    const OClip* middle = board->Tiles(1).front()->GetPicture();
    const OClip* top = board->Tiles(2).front()->GetPicture();
    EXPECT_TRUE(bottom->visible && middle->visible);
    EXPECT_EQ(middle->level, 0);
    EXPECT_FALSE(top->visible);
    board->SetShowUpperLayers(true);
    EXPECT_TRUE(top->visible);
    EXPECT_EQ(top->level, CConstrField::kUpperLevel);
    board->SelectLayer(2);
    EXPECT_EQ(top->level, 0);
}

TEST_F(EditorBoardTest, WrittenLayoutReadsBackTheSame) {
    PlaceDealable();
    board->SetName("Name");
    board->SetAuthor("Ersteller");
    const std::string path = dir.Path("data/custom/0000.mj");
    EXPECT_EQ(board->WriteLayoutFile(path, false), 0);
    SLayout written = board->Layout();
    const size_t sprites = screen->Clips().size();

    CConstrField back(&cfg, screen);
    EXPECT_EQ(back.ReadLayoutFile(path), ELayoutRead::Ok);
    EXPECT_EQ(back.Layout().layers, written.layers);  // empty layers 3 to 5 too
    EXPECT_EQ(back.Name(), "Name");
    EXPECT_EQ(back.Author(), "Ersteller");
    EXPECT_EQ(back.CountTiles(), 144);
    EXPECT_EQ(back.GetCurrentLayerIndex(), 2);  // the highest layer with tiles
    for (int l = 0; l < 3; ++l) EXPECT_EQ(back.Tiles(l).size(), board->Tiles(l).size()) << l;
    // The second board brought its tiles and cursor; the test deal before the
    // write left nothing on the screen.
    EXPECT_EQ(screen->Clips().size(), sprites + 144 + 1);
}

TEST_F(EditorBoardTest, WriterRefusesIncompleteAndUndealableLayouts) {
    const std::string path = dir.Path("data/custom/0000.mj");
    EXPECT_EQ(board->WriteLayoutFile(path, false), 0);  // no tiles: nothing to write
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(PlaceBlock(0, 0, 0, 16, 8), 128);
    EXPECT_EQ(board->WriteLayoutFile(path, false), 1);
    // 14 tiles on layer 1, and on layer 2 one tile that rests on a single
    // column of cells: it can be placed but never dealt.
    ASSERT_EQ(PlaceBlock(1, 0, 0, 14, 1), 14);
    ASSERT_TRUE(Place(2, 0, 0));
    ASSERT_TRUE(Place(2, 27, 0));
    EXPECT_EQ(board->CountTiles(), 144);
    EXPECT_EQ(board->WriteLayoutFile(path, false), 2);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The check leaves the cells as they were.
    for (const CFieldLayer* l : board->Layers())
        for (const std::string& row : RowsFromGrid(l->Cells()))
            EXPECT_EQ(row.find('2'), std::string::npos);
}

TEST_F(EditorBoardTest, UnreadableFilesLeaveAnEmptyBoardWithItsLayers) {
    PlaceDealable();
    dir.Write("data/custom/0001.mj", "Name\r\nAutor\r\n64\r\n16\r\n1\r\n0\r\n");
    EXPECT_EQ(board->ReadLayoutFile(dir.Path("data/custom/0001.mj")), ELayoutRead::BadSize);
    EXPECT_EQ(board->Layers().size(), 6u);
    EXPECT_EQ(board->CountTiles(), 0);
    EXPECT_EQ(board->GetCurrentLayerIndex(), 0);
    EXPECT_EQ(board->ReadLayoutFile(dir.Path("data/custom/none.mj")), ELayoutRead::CannotOpen);
    EXPECT_EQ(board->Layers().size(), 6u);
    EXPECT_TRUE(Place(0, 0, 0));
}

TEST_F(EditorBoardTest, FreeTilesAreThoseNeitherCoveredNorBlockedOnBothSides) {
    EXPECT_EQ(board->CountFreeTiles(), 0);
    ASSERT_EQ(PlaceBlock(0, 0, 0, 3, 1), 3);
    EXPECT_EQ(board->CountFreeTiles(), 2) << "the middle of a row is blocked";
    ASSERT_TRUE(Place(1, 0, 0));
    EXPECT_EQ(board->CountFreeTiles(), 2) << "the covered end is not free, the top tile is";
    // Tiles with gaps between them, each free, up to the least a layout needs.
    for (int i = 0; board->CountFreeTiles() < CConstrField::kMinFreeTiles - 1; ++i)
        ASSERT_TRUE(Place(0, 4 * (i % 8), 4 + 2 * (i / 8)));
    EXPECT_FALSE(board->HasEnoughFreeTiles());
    ASSERT_TRUE(Place(0, 0, 12));
    EXPECT_EQ(board->CountFreeTiles(), CConstrField::kMinFreeTiles);
    EXPECT_TRUE(board->HasEnoughFreeTiles());
}

TEST_F(EditorBoardTest, WriterRefusesADealableLayoutWithTooFewFreeTiles) {
    // Three layers of three full rows: 144 tiles, free only at the ends of
    // the top rows.
    for (int l = 0; l < 3; ++l) ASSERT_EQ(PlaceBlock(l, 0, 0, 16, 3), 48);
    ASSERT_EQ(board->CountTiles(), 144);
    EXPECT_EQ(board->CountFreeTiles(), 6);
    std::vector<CFieldLayer*> layers = board->Layers();
    NMahJong::CDealer dealer(&layers, &cfg, nullptr, nullptr, NMahJong::TileClassic);
    ASSERT_TRUE(dealer.DealForCheck(144)) << "the test deal alone would pass it";
    const std::string path = dir.Path("data/custom/0000.mj");
    EXPECT_EQ(board->WriteLayoutFile(path, false), 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
