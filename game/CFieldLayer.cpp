/*
 * Answers the rules' questions about one layer of a board, on which a tile fills two by two cells.
 * Layers form a stack linked both ways: a new layer hooks itself onto the one below, and the tests
 * for cover and support follow those links. During a deal CELL_TILE is a slot still to fill and
 * CELL_DEALT a filled one; the other tests take CELL_TILE as a tile lying there.
 */
#include "game/CFieldLayer.h"

#include "engine/OClip.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"

CFieldLayer::CFieldLayer(CFieldLayer* below, const CCellGrid& cells, CMahJongCfg* cfg,
                         const OClip* picture)
    : m_cells(cells), m_picture(picture ? new OClip(picture) : new OClip()), m_below(below),
      m_cfg(cfg) {
    if (below) below->m_above = this;
}

// A neighbour's link is cleared if it still points here, so the layers of a stack may be deleted
// in any order; the gap is not closed.
CFieldLayer::~CFieldLayer() {
    delete m_picture;
    if (m_below && m_below->m_above == this) m_below->m_above = nullptr;
    if (m_above && m_above->m_below == this) m_above->m_below = nullptr;
}

void CFieldLayer::SetOrigin(double x, double y, double z) {
    m_ox = x;
    m_oy = y;
    m_oz = z;
}

// A cell is half a tile, so with w 60 and dx 10 a tile at cx 4 lies 50 * 4 / 2 = 100 right of the
// origin. The small z term puts tiles further left or further down in front, smaller z being
// nearer.
OPoint3 CFieldLayer::CellToScreen(int cx, int cy, double w, double h) const {
    double dx = m_cfg ? m_cfg->m_delta_x : 0.0;
    double dy = m_cfg ? m_cfg->m_delta_y : 0.0;
    return {(w - dx) * cx / 2 + m_ox, (h - dy) * cy / 2 + m_oy - dy, m_oz + (cx - cy) * 0.01};
}

OPoint3 CFieldLayer::CellToScreen(int cx, int cy) const {
    const OClip* set = ClassicTileSet(m_cfg);
    return CellToScreen(cx, cy, set ? set->width : 0, set ? set->height : 0);
}

// Cells outside the grid read as empty and are never written, so that tests
// on the last row or column stay within the grid.
int CFieldLayer::Cell(int x, int y) const {
    return m_cells.Contains(x, y) ? m_cells.At(x, y) : CELL_EMPTY;
}

bool CFieldLayer::AnyOf(int x, int y, int code) const {
    return Cell(x, y) == code || Cell(x + 1, y) == code || Cell(x, y + 1) == code ||
           Cell(x + 1, y + 1) == code;
}

bool CFieldLayer::AllOf(int x, int y, int code) const {
    return Cell(x, y) == code && Cell(x + 1, y) == code && Cell(x, y + 1) == code &&
           Cell(x + 1, y + 1) == code;
}

void CFieldLayer::SetTile(int x, int y, int code) {
    for (int i = x; i <= x + 1; ++i)
        for (int j = y; j <= y + 1; ++j)
            if (m_cells.Contains(i, j)) m_cells.At(i, j) = code;
}

void CFieldLayer::ClearTile(int x, int y) { SetTile(x, y, CELL_EMPTY); }

void CFieldLayer::MarkTile(int x, int y) { SetTile(x, y, CELL_TILE); }

bool CFieldLayer::IsCoveredFromAbove(int x, int y) const {
    return m_above && m_above->AnyOf(x, y, CELL_TILE);
}

// Both rows of the tile are looked at, so a neighbour shifted by half a tile blocks too.
bool CFieldLayer::HasLeftNeighbour(int x, int y) const {
    if (x - 1 < 0) return false;
    return Cell(x - 1, y) == CELL_TILE || Cell(x - 1, y + 1) == CELL_TILE;
}

bool CFieldLayer::HasRightNeighbour(int x, int y) const {
    if (x + 2 >= Width()) return false;
    return Cell(x + 2, y) == CELL_TILE || Cell(x + 2, y + 1) == CELL_TILE;
}

bool CFieldLayer::IsPlaceable(int x, int y) const {
    return AllOf(x, y, CELL_TILE) && (!m_below || m_below->AllOf(x, y, CELL_DEALT));
}

bool CFieldLayer::CanAddTile(int x, int y) const {
    // Needed because cells outside read as empty, so a tile hanging over the edge could otherwise
    // pass.
    if (!m_cells.Contains(x, y) || !m_cells.Contains(x + 1, y + 1)) return false;
    return !AnyOf(x, y, CELL_TILE) && (!m_below || m_below->AnyOf(x, y, CELL_TILE));
}

bool CFieldLayer::IsPickable(int x, int y) const {
    NormaliseToTileOrigin(x, y);
    if (m_above && m_above->AnyOf(x, y, CELL_TILE)) return false;
    return AnyOf(x, y, CELL_TILE);
}

void CFieldLayer::NormaliseToTileOrigin(int& x, int& y) const {
    int count = 0;
    // Tiles are two cells wide, so an even count of filled cells up to x means the right half:
    // with cells 2 to 5 filled, x 5 counts four and becomes 4, while x 4 counts three and stays.
    // The rows follow with the corrected x.
    for (int i = 0; i <= x && i < Width(); ++i)
        if (Cell(i, y) != CELL_EMPTY) ++count;
    if (count > 0 && count % 2 == 0) --x;
    count = 0;
    for (int j = 0; j <= y && j < Height(); ++j)
        if (Cell(x, j) != CELL_EMPTY) ++count;
    if (count > 0 && count % 2 == 0) --y;
}

void AppendLayoutLayer(std::vector<CFieldLayer*>& layers, const CCellGrid& grid, CMahJongCfg* cfg,
                       const OClip* pictures) {
    const int l = static_cast<int>(layers.size());
    // The layer makes its own clip from this one, so the temporary is deleted below; the layer
    // itself is left to the owner of the list.
    OClip* picture = NMahJong::NewFramePicture(pictures, l);
    auto* layer = new CFieldLayer(layers.empty() ? nullptr : layers.back(), grid, cfg, picture);
    delete picture;
    if (cfg) {
        OPoint3 o = LayerOrigin(*cfg, l);
        layer->SetOrigin(o.x, o.y, o.z);
    }
    layers.push_back(layer);
}

OPoint3 LayerOrigin(const CMahJongCfg& cfg, int l) {
    return {cfg.layer_pos_x + l * cfg.layer_dpos_x, cfg.layer_pos_y + l * cfg.layer_dpos_y,
            cfg.layer_pos_z + l * cfg.layer_dpos_z};
}

const OClip* ClassicTileSet(const CMahJongCfg* cfg) {
    if (!cfg || cfg->m_skin < 0 || cfg->m_skin >= static_cast<int>(cfg->m_game_skins.size()))
        return nullptr;
    return cfg->m_game_skins[cfg->m_skin];
}
