// One layer of a board: its cell grid, its place on the screen, its links to
// the layers above and below and the body picture of its tiles (a one-frame
// clip, never added to a screen). The tile-level tests of the rules (covered,
// blocked left or right, placeable during a deal, addable or pickable in the
// editor) work on a tile's top-left cell.
#pragma once

#include <vector>

#include "engine/OUtil.h"
#include "game/CCellGrid.h"

class CMahJongCfg;
class OClip;

class CFieldLayer {
public:
    // Copies the cells and the picture (frames shared); links itself above
    // `below` when there is one.
    CFieldLayer(CFieldLayer* below, const CCellGrid& cells, CMahJongCfg* cfg,
                const OClip* picture = nullptr);
    ~CFieldLayer();
    CFieldLayer(const CFieldLayer&) = delete;
    CFieldLayer& operator=(const CFieldLayer&) = delete;

    void SetOrigin(double x, double y, double z);
    // Screen position of a tile whose origin is (cx, cy), for tile pictures of
    // w x h pixels that overlap by the settings' m_delta_x and m_delta_y.
    OPoint3 CellToScreen(int cx, int cy, double w, double h) const;
    // The same for the pictures of the current classic tile set, whatever the
    // game kind.
    OPoint3 CellToScreen(int cx, int cy) const;

    void ClearTile(int x, int y);  // the tile's four cells := '0'
    void MarkTile(int x, int y);   // the tile's four cells := '1'
    bool IsCoveredFromAbove(int x, int y) const;
    bool HasLeftNeighbour(int x, int y) const;
    bool HasRightNeighbour(int x, int y) const;
    // The dealer's test: an unfilled slot resting wholly on tiles dealt before.
    bool IsPlaceable(int x, int y) const;
    // The editor's test for a new tile: all four cells free, resting on the
    // layer below (when there is one) with at least one cell.
    bool CanAddTile(int x, int y) const;
    // The editor's test for removing the tile that holds cell (x, y).
    bool IsPickable(int x, int y) const;
    // Turns any cell of a tile into the tile's top-left cell.
    void NormaliseToTileOrigin(int& x, int& y) const;

    CCellGrid& Cells() { return m_cells; }
    const CCellGrid& Cells() const { return m_cells; }
    int Width() const { return m_cells.Width(); }
    int Height() const { return m_cells.Height(); }
    CFieldLayer* Above() const { return m_above; }
    CFieldLayer* Below() const { return m_below; }
    OPoint3 Origin() const { return {m_ox, m_oy, m_oz}; }
    CMahJongCfg* Cfg() const { return m_cfg; }
    const OClip* Picture() const { return m_picture; }

private:
    int Cell(int x, int y) const;
    bool AnyOf(int x, int y, int code) const;  // any of the tile's four cells holds code
    bool AllOf(int x, int y, int code) const;
    void SetTile(int x, int y, int code);

    CCellGrid m_cells;
    OClip* m_picture = nullptr;
    double m_ox = 0, m_oy = 0, m_oz = 0;
    CFieldLayer* m_above = nullptr;
    CFieldLayer* m_below = nullptr;
    CMahJongCfg* m_cfg = nullptr;
};

// Appends the next layer of a layout: the grid's cells, frame l of the layer
// pictures (l being the number of layers so far), linked above the last
// layer and placed at the settings' origin of layer l.
void AppendLayoutLayer(std::vector<CFieldLayer*>& layers, const CCellGrid& grid, CMahJongCfg* cfg,
                       const OClip* pictures);

// The screen origin of layer l (0 = bottom) from the settings.
OPoint3 LayerOrigin(const CMahJongCfg& cfg, int l);
// The classic tile set at the settings' classic index; null when there is none.
const OClip* ClassicTileSet(const CMahJongCfg* cfg);
