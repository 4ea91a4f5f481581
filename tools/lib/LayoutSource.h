// The readable sources of the shipped layouts (data-src/layouts/*.txt):
//
//   # a comment
//   name Schildkröte            (UTF-8; the rest of the line)
//   author Tamarel              (the rest of the line)
//   tiles L X Y COLUMNS ROWS    a block of COLUMNS x ROWS tiles on layer L whose
//                               first tile's top-left cell is (X, Y); tiles follow
//                               one another every two cells
//
// Cells are half tiles, so X and Y may place a block half a tile off its
// neighbours. Every layout is laid on a grid of 32 x 16 cells.
#pragma once

#include <string>

#include "game/SLayout.h"

namespace layouts {

constexpr int kWidth2 = 32;
constexpr int kHeight2 = 16;

// Builds the layout; false with a message naming the line when the source is
// malformed or blocks overlap or leave the grid.
bool ParseSource(const std::string& text, SLayout& out, std::string& error);

}  // namespace layouts
