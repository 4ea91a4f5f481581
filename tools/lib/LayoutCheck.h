// Checks of the shipped layouts: the classic deal replayed on the cell grids
// alone (no tiles, no pictures), and the area the tiles take on the screen.
#pragma once

#include <vector>

#include "game/CCellGrid.h"
#include "game/SLayout.h"

namespace layouts {

struct DealRun {
    bool filled = false;   // every slot got a tile: the deal answers true
    int restarts = 0;      // attempts that ended with a single placeable slot
    std::vector<SCellPos> order;  // the slots in the order the last attempt filled them
};

// The classic deal's slot choice on copies of the layout's layers: pairs of
// random placeable slots (a slot wholly on slots filled before), restarting
// whenever a single slot is left to choose, as the dealer does. Draws from the
// program's random generator; gives up after maxRestarts restarts.
DealRun SimulateClassicDeal(const SLayout& layout, int maxRestarts);

struct PixelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The screen area of the layout's tiles relative to the origin of layer 0,
// for tile pictures of w x h overlapping by delta and layers shifted by (dx, dy).
PixelBox TileArea(const SLayout& layout, double w, double h, double delta, double dx, double dy);

}  // namespace layouts
