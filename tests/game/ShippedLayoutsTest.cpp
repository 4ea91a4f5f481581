// The layouts of the game folder, as the data generator wrote them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/OUtil.h"
#include "game/SLayout.h"
#include "support/TempDir.h"
#include "tools/lib/LayoutCheck.h"

namespace {

const std::string kGame = TAMAREL_GAME_DIR;
// A field of 16 x 8 tiles and at most six layers.
const SLayoutLimits kLimits{32, 16, 6};

// Each call lists the folder again, and the first test relies on the order of the returned paths.
std::vector<std::string> Shipped() { return ListLayoutFiles(kGame); }

SLayout Load(const std::string& path) {
    SLayout l;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // read the layout is still returned, so the caller's own checks run on whatever it holds.
    EXPECT_EQ(l.Read(path, kLimits), ELayoutRead::Ok) << path;
    return l;
}

}  // namespace

TEST(ShippedLayouts, NumberedFilesFirstTheTraditionalAndAnEmptyCustomFolder) {
    std::vector<std::string> files = Shipped();
    // This must end the test when it fails, since front() on an empty vector is undefined.
    ASSERT_GE(files.size(), 8u);
    EXPECT_EQ(files.front(), kGame + "/data/mj/001.mj");
    // is_empty throws when the folder does not exist, so that is ruled out first.
    ASSERT_TRUE(std::filesystem::is_directory(kGame + "/data/custom"));
    EXPECT_TRUE(std::filesystem::is_empty(kGame + "/data/custom"));
}

TEST(ShippedLayouts, ReadBackAsTheWriterComposedThem) {
    for (const std::string& path : Shipped()) {
        SLayout l = Load(path);
        EXPECT_EQ(l.TileCount(), 144) << path;
        EXPECT_EQ(l.count, 144) << path;
        EXPECT_FALSE(l.name.empty()) << path;
        std::string bytes = TempDir::ReadAll(path);
        // The comparison is byte for byte, so a difference in spacing or line ends alone fails it.
        EXPECT_EQ(bytes, l.Compose()) << path;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // Testing i > 0 first makes a newline at the very start fail instead of reading
                // before the string.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << path << " at " << i;
            }
        }
    }
}

TEST(ShippedLayouts, TheFirstIsTheTraditionalArrangement) {
    SLayout l = Load(kGame + "/data/mj/001.mj");
    ASSERT_EQ(l.layers.size(), 5u);
    // From the ground layer up; the sum 87 + 36 + 16 + 4 + 1 is 144.
    const int perLayer[] = {87, 36, 16, 4, 1};
    for (int i = 0; i < 5; ++i) {
        std::vector<SCellPos> tiles;
        ASSERT_TRUE(FindTiles(l.layers[i], &tiles));
        EXPECT_EQ(static_cast<int>(tiles.size()), perLayer[i]) << i;
    }
    EXPECT_EQ(l.name, "Schildkr\xF6te");
}

TEST(ShippedLayouts, EveryUpperTileRestsWhollyOnTilesBelow) {
    for (const std::string& path : Shipped()) {
        SLayout l = Load(path);
        // The ground layer has nothing below it, so the check starts at layer 1.
        for (std::size_t i = 1; i < l.layers.size(); ++i) {
            std::vector<SCellPos> tiles;
            FindTiles(l.layers[i], &tiles);
            // A tile covers two by two cells: one at 3,4 needs tile cells at 3,4, 3,5, 4,4 and 4,5
            // of the layer below, which may belong to different tiles.
            for (const SCellPos& t : tiles)
                for (int x = t.x; x <= t.x + 1; ++x)
                    for (int y = t.y; y <= t.y + 1; ++y)
                        EXPECT_EQ(l.layers[i - 1].At(x, y), CELL_TILE)
                            << path << " layer " << i << " tile " << t.x << "," << t.y;
        }
    }
}

TEST(ShippedLayouts, TheClassicDealFillsThemFromTheBottomUp) {
    OSrand(12345);
    for (const std::string& path : Shipped()) {
        SLayout l = Load(path);
        int restarts = 0;
        for (int k = 0; k < 40; ++k) {
            layouts::DealRun run = layouts::SimulateClassicDeal(l, 200);
            ASSERT_TRUE(run.filled) << path;
            ASSERT_EQ(run.order.size(), 144u) << path;
            // Summed over the 40 deals of one layout, so the limit of 80 means fewer than two
            // restarts a deal on average.
            restarts += run.restarts;
        }
        // A deal rarely has to start again: the board deals at once.
        EXPECT_LT(restarts, 80) << path;
    }
}

TEST(ShippedLayouts, FitTheBoardAreaOfTheWindow) {
    // 44 x 56 tiles overlapping by 4, each layer 4 pixels up and left: the
    // tiles must leave room for the title strip and the labels of 800 x 600.
    for (const std::string& path : Shipped()) {
        SLayout l = Load(path);
        layouts::PixelBox box = layouts::TileArea(l, 44, 56, 4, -4, -4);
        EXPECT_LE(box.right - box.left, 700) << path;
        EXPECT_LE(box.bottom - box.top, 460) << path;
    }
}
