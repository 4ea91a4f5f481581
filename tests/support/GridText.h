// Grids written as pictures for tests: one string per row, top row first,
// one character per cell ('0', '1', '2'; '.' also reads as '0').
#pragma once

#include <string>
#include <vector>

#include "game/CCellGrid.h"

inline CCellGrid GridFromRows(const std::vector<std::string>& rows) {
    int h = static_cast<int>(rows.size());
    int w = h ? static_cast<int>(rows[0].size()) : 0;
    CCellGrid g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.At(x, y) = rows[y][x] == '.' ? '0' : rows[y][x];
    return g;
}

inline std::vector<std::string> RowsFromGrid(const CCellGrid& g) {
    std::vector<std::string> rows(g.Height(), std::string(g.Width(), '0'));
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) rows[y][x] = static_cast<char>(g.At(x, y));
    return rows;
}
