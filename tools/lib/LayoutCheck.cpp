/*
 * Replays the classic deal on bare cell grids and measures the screen area of a layout's tiles.
 * Both entry points build a fresh stack of field layers from the layout. The deal then repeats
 * scan, draw and fill until no slot is placeable, each filled pair changing what the next scan
 * finds.
 */
#include "tools/lib/LayoutCheck.h"

#include <algorithm>
#include <memory>

#include "engine/OUtil.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"

namespace layouts {

namespace {

using Layers = std::vector<std::unique_ptr<CFieldLayer>>;

Layers MakeLayers(const SLayout& layout, CMahJongCfg* cfg) {
    Layers layers;
    for (const CCellGrid& g : layout.layers) {
        // Each layer points to the one beneath it, so they are built bottom up. Holding them by
        // unique_ptr keeps these pointers valid when the vector grows.
        CFieldLayer* below = layers.empty() ? nullptr : layers.back().get();
        layers.push_back(std::make_unique<CFieldLayer>(below, g, cfg));
    }
    return layers;
}

// The dealer's slot scan: top layer first, row by row, the origins of the
// tiles whose cells hold '1', without repeats; only placeable ones are kept.
std::vector<SCellPos> PlaceableSlots(const Layers& layers) {
    std::vector<SCellPos> found;
    for (int l = static_cast<int>(layers.size()) - 1; l >= 0; --l) {
        const CFieldLayer& layer = *layers[l];
        for (int y = 0; y < layer.Height(); ++y)
            for (int x = 0; x < layer.Width(); ++x)
                if (layer.Cells().At(x, y) == CELL_TILE) {
                    int nx = x, ny = y;
                    layer.NormaliseToTileOrigin(nx, ny);
                    // A tile covers two rows and is met in both: one at (4, 2) is found again in
                    // row 3, normalises to the same origin and is dropped as a repeat.
                    SCellPos p{nx, ny, l};
                    if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
                    ++x;
                }
    }
    std::vector<SCellPos> placeable;
    for (const SCellPos& p : found)
        if (layers[p.layer]->IsPlaceable(p.x, p.y)) placeable.push_back(p);
    return placeable;
}

void Fill(CFieldLayer& layer, const SCellPos& p, int code) {
    CCellGrid& c = layer.Cells();
    c.At(p.x, p.y) = c.At(p.x + 1, p.y) = c.At(p.x, p.y + 1) = c.At(p.x + 1, p.y + 1) = code;
}

}  // namespace

DealRun SimulateClassicDeal(const SLayout& layout, int maxRestarts) {
    CMahJongCfg cfg;
    DealRun run;
    for (;;) {
        Layers layers = MakeLayers(layout, &cfg);
        run.order.clear();
        bool single = false;
        for (;;) {
            std::vector<SCellPos> slots = PlaceableSlots(layers);
            if (slots.empty()) break;
            int n = static_cast<int>(slots.size());
            int a = 0, b = 0, equal = 0;
            // Up to ten equal draws are tolerated. With one slot the draws cannot differ, so the
            // attempt ends as single; ten equal draws among more slots end it too.
            do {
                a = Random(n);
                b = Random(n);
            } while (a == b && ++equal < 10);
            if (a == b) {
                single = true;
                break;
            }
            for (int i : {a, b}) {
                Fill(*layers[slots[i].layer], slots[i], CELL_DEALT);
                run.order.push_back(slots[i]);
            }
        }
        if (!single) break;
        // With maxRestarts 2, the third failed attempt returns with restarts at 3, filled still
        // false and that attempt's order kept.
        if (++run.restarts > maxRestarts) return run;
    }
    // Running out of placeable slots does not prove success, so the count decides.
    run.filled = static_cast<int>(run.order.size()) == layout.TileCount();
    return run;
}

PixelBox TileArea(const SLayout& layout, double w, double h, double delta, double dx, double dy) {
    CMahJongCfg cfg;
    cfg.m_delta_x = cfg.m_delta_y = delta;
    Layers layers = MakeLayers(layout, &cfg);
    // The box starts inside out so that the first tile sets all four sides; a layout without tiles
    // returns it unchanged.
    PixelBox box{1e9, 1e9, -1e9, -1e9};
    for (std::size_t l = 0; l < layers.size(); ++l) {
        layers[l]->SetOrigin(l * dx, l * dy, 0);
        std::vector<SCellPos> tiles;
        FindTiles(layout.layers[l], &tiles);
        for (const SCellPos& t : tiles) {
            OPoint3 p = layers[l]->CellToScreen(t.x, t.y, w, h);
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x + w);
            box.bottom = std::max(box.bottom, p.y + h);
        }
    }
    return box;
}

}  // namespace layouts
