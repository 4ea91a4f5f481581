// The pictures of the help text: small scenes of tiles as the board shows
// them, with green outlines on free tiles and red ones on blocked tiles.
// The frames carry a hard mask (fully opaque or fully transparent), because
// the help viewer draws them into a keyed bitmap where soft edges would
// blend with its key colour.
#include <algorithm>

#include "tools/lib/Art.h"

namespace art {

namespace {

using raster::Color;
using raster::Image;
using raster::Rgb;

constexpr int kStepX = kTileW - 4;   // neighbours on one layer
constexpr int kLayerDx = 4, kLayerDy = -4;
const Color kFree = Rgb(0x3CD05A);
const Color kBlocked = Rgb(0xE8463C);

struct Placed {
    int face;
    int x, y;  // top-left of the tile frame
    int mark;  // 0 none, 1 free, 2 blocked
};

// The face's outline, drawn over the placed tile.
void Mark(Image& img, const Placed& t) {
    if (t.mark == 0) return;
    const float x0 = t.x + kFaceX + 0.5f, y0 = t.y + kFaceY + 0.5f;
    raster::Sdf ring = raster::Outline(raster::Box(x0, y0, x0 + kFaceW - 1, y0 + kFaceH - 1, 5), 2.6f);
    img.Fill(ring, t.mark == 1 ? kFree : kBlocked);
}

// Tiles in drawing order (lower layers and left tiles first) on a w x h picture.
Frame Scene(int w, int h, const std::vector<Placed>& tiles) {
    Image img(w, h);
    for (const Placed& t : tiles) {
        img.Draw(TilePicture(TileSet::Classic, t.face, 1), t.x, t.y);
        Mark(img, t);
    }
    Frame f = MaskedFrame(img);
    for (size_t i = 0; i < f.mask.size(); ++i) {
        if (f.mask[i] < 128) {
            f.mask[i] = 0;
        } else {
            f.mask[i] = 255;
            f.rgb[i] = kKey;
        }
    }
    return f;
}

Clip OneFrame(const std::string& path, Frame f) {
    Clip c;
    c.path = path;
    c.Add(std::move(f));
    return c;
}

}  // namespace

std::vector<Clip> HelpClips() {
    std::vector<Clip> out;
    // A row of three: both ends free, the middle blocked on both sides; and
    // a tile lying half on each of two others: it is free, they are not.
    const int top = 8, gap = 22;
    const int stackX = 3 * kStepX + kTileDepth + gap;
    out.push_back(OneFrame("clp/help/frei.clp",
                           Scene(stackX + kStepX + kTileW + 2, top + kTileH + 2,
                                 {{4, 0, top, 1},
                                  {22, kStepX, top, 2},
                                  {13, 2 * kStepX, top, 1},
                                  {27, stackX, top, 2},
                                  {29, stackX + kStepX, top, 2},
                                  {32, stackX + kStepX / 2 + kLayerDx, top + kLayerDy, 1}})));
    // Pairs: two equal tiles, two flowers, two seasons.
    const int pairW = kStepX + kTileW, pairGap = 16;
    std::vector<Placed> pairs;
    const int faces[3][2] = {{7, 7}, {34, 36}, {38, 41}};
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2; ++k) pairs.push_back({faces[p][k], p * (pairW + pairGap) + k * kStepX, 0, 0});
    out.push_back(OneFrame("clp/help/paar.clp", Scene(3 * pairW + 2 * pairGap, kTileH, pairs)));
    return out;
}

}  // namespace art
