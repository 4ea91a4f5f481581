// The layout editor's board: the layers of one layout under construction, the
// placed tiles per layer and a cursor sprite that follows the mouse over the
// current layer, snapped to the half-tile cell grid. Tiles are placed where
// the cursor shows and removed there, on the current layer only; the layers
// above the current one are shown faded or hidden. It reads an own layout
// file into itself and writes itself as a layout file after the test deal.
//
// The board draws on the game screen through its sprites and knows nothing of
// buttons or questions. It owns its layers, tiles and cursor. The caller
// passes the mouse position (window client coordinates) to Update.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/OClip.h"
#include "game/CDie.h"
#include "game/SLayout.h"

class CFieldLayer;
class CMahJongCfg;
class OEngine;

namespace NMahJong {

// The editor's tile: blank, showing the picture of its layer.
class CConstrDie : public CDie {
public:
    // The picture is frame `frame` of the settings' layer pictures, at the
    // layer's place for cell (x, y); added to the scene when there is one.
    CConstrDie(int frame, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
};

}  // namespace NMahJong

class CConstrField {
public:
    static constexpr int kMaxLayers = 9;  // one tile list per layer
    static constexpr int kMaxTiles = 144;
    static constexpr int kUpperLevel = 140;  // the layers above the current one, when shown
    // The cursor is a see-through tile, so that it never reads as a placed one.
    static constexpr int kCursorLevel = 110;
    // Free tiles a layout needs before it is written: with fewer, most
    // deals leave no first move.
    static constexpr int kMinFreeTiles = 15;

    // The cursor is made and added to the scene; no layers yet.
    CConstrField(CMahJongCfg* cfg, OEngine* scene);
    ~CConstrField();
    CConstrField(const CConstrField&) = delete;
    CConstrField& operator=(const CConstrField&) = delete;

    // The layers the editor works with: the settings' layer count, at least
    // one and at most kMaxLayers and the layer pictures' frames.
    static int LayerCount(const CMahJongCfg& cfg, const OClip& pictures);
    // What an own layout file may hold to be read: the board's grid, with at
    // most LayerCount layers.
    SLayoutLimits Limits() const;

    // An empty board of LayerCount layers; layer 0 is current.
    void BuildLayers();
    void Update(int mouseX, int mouseY) { UpdateCursor(mouseX, mouseY); }
    // The cursor follows the mouse, snapped to the cells of the current layer;
    // hidden while the mouse is off that layer's field.
    void UpdateCursor(int mouseX, int mouseY);
    // Makes layer i current; an index without a layer is ignored.
    void SelectLayer(int i);
    // Places a tile at the cursor when it may lie there and fewer than 144
    // are placed; true when one was placed.
    bool AddTileAtCursor();
    // Removes the tile at the cursor's cell on the current layer when nothing
    // lies on it; true only when a tile was removed.
    bool RemoveTileAt(int x, int y);
    void RefreshLayerAlpha();
    void SetShowUpperLayers(bool on);
    void ClearAll();
    int CountTiles() const;
    // The placed tiles that are free (not covered, not blocked on both sides).
    int CountFreeTiles() const;
    // At least kMinFreeTiles of the placed tiles are free.
    bool HasEnoughFreeTiles() const { return CountFreeTiles() >= kMinFreeTiles; }

    // Reads an own layout (the board's grid only; missing layers stay empty).
    // A file that cannot be read leaves an empty board and answers why.
    ELayoutRead ReadLayoutFile(const std::string& path);
    // 0 written (or no tiles: nothing to write), 1 not 144 tiles, 2 too few
    // free tiles or the test deal failed, 3 the file could not be written. With replace off an
    // existing file at path is never touched (answer 3).
    int WriteLayoutFile(const std::string& path, bool replace);
    // The layout the board holds, as a layout file would.
    SLayout Layout() const;

    void SetName(const std::string& name) { m_name = name; }
    void SetAuthor(const std::string& author) { m_author = author; }
    const std::string& Name() const { return m_name; }
    const std::string& Author() const { return m_author; }
    int GetCurrentLayerIndex() const { return m_layer_index; }
    void OnKeyDown(int key, int modifiers) {}

    // --- for the editor and tests ---
    OClip* Cursor() const { return m_cursor; }
    bool CursorInside() const { return m_cursor_inside; }
    // The cell the cursor shows on the current layer.
    int CursorCellX() const { return m_cursor_cx; }
    int CursorCellY() const { return m_cursor_cy; }
    const std::vector<CFieldLayer*>& Layers() const { return m_layers; }
    const std::vector<NMahJong::CConstrDie*>& Tiles(int layer) const { return m_tiles[layer]; }
    bool ShowUpperLayers() const { return m_show_upper; }
    int LayerCount() const { return m_layer_count; }
    // The window point at the middle of cell (cx, cy) of layer l, where the
    // cursor snaps to that cell.
    void CellPoint(int l, int cx, int cy, int& x, int& y) const;

private:
    double StepX() const;
    double StepY() const;

    CMahJongCfg* m_cfg;
    OEngine* m_scene;
    OClip m_pictures;  // the layer pictures, one frame per layer
    OClip* m_cursor;
    std::vector<CFieldLayer*> m_layers;
    std::array<std::vector<NMahJong::CConstrDie*>, kMaxLayers> m_tiles;
    CFieldLayer* m_layer = nullptr;
    int m_layer_index = -1;
    int m_layer_count = 1;
    bool m_cursor_inside = false;
    int m_cursor_cx = 0, m_cursor_cy = 0;
    bool m_show_upper = false;
    std::string m_name;
    std::string m_author;
};
