/*
 * Sizes the cell store, counting negative dimensions as zero, and overwrites the whole store with
 * one value.
 */
#include "game/CCellGrid.h"

#include <algorithm>

CCellGrid::CCellGrid(int width, int height)
    : m_cells(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0)) {}

void CCellGrid::Fill(int value) { std::fill(m_cells.begin(), m_cells.end(), value); }
