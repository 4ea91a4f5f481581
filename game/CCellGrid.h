// The plain grid of cell codes of one board layer, addressed column first:
// At(x, y) is column x, row y. Cells are half tiles; a tile covers the 2 x 2
// cells from its top-left cell (its origin).
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

// Cell codes of layouts and boards.
enum ECellCode {
    CELL_EMPTY = '0',   // no tile
    CELL_TILE = '1',    // a tile slot, or a tile in play
    CELL_DEALT = '2',   // filled during the deal under way
};

class CCellGrid {
public:
    CCellGrid() = default;
    // A grid of width x height cells; every cell starts as 0.
    CCellGrid(int width, int height);

    int& At(int x, int y) {
        assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
        return m_cells[static_cast<std::size_t>(x) * m_height + y];
    }
    int At(int x, int y) const {
        assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
        return m_cells[static_cast<std::size_t>(x) * m_height + y];
    }
    bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    void Fill(int value);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool operator==(const CCellGrid& o) const = default;

private:
    std::vector<int> m_cells;  // column after column
    int m_width = 0;
    int m_height = 0;
};

// A tile origin with the index of its layer (0 = bottom).
struct SCellPos {
    int x = 0;
    int y = 0;
    int layer = 0;
    bool operator==(const SCellPos& o) const = default;
};
