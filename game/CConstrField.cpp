#include "game/CConstrField.h"

#include <algorithm>
#include <cmath>

#include "engine/OEngine.h"
#include "game/CAGame.h"
#include "game/CDealer.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/OwnLayouts.h"

namespace NMahJong {

CConstrDie::CConstrDie(int frame, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : CDie(x, y, layer, scene, hoverMarker) {
    const CMahJongCfg* cfg = Cfg();
    const OClip* pictures = cfg ? cfg->m_layer_pictures : nullptr;
    // Without layer pictures in the settings the tile falls back to the picture of its layer.
    m_picture = pictures && !pictures->IsEmpty() ? NewFramePicture(pictures, frame)
                                                 : new OClip(layer ? layer->Picture() : nullptr);
    m_picture->stopped = true;
    m_picture->moving = false;
    m_fade = 50;
    OPoint3 p = layer ? layer->CellToScreen(x, y) : OPoint3();
    m_picture->SetPos(p.x, p.y, p.z);
    Add(m_picture);
}

}  // namespace NMahJong

using NMahJong::CConstrDie;

namespace {

constexpr const char* kLayerPicturesPath = "clp/ld.clp";

}  // namespace

CConstrField::CConstrField(CMahJongCfg* cfg, OEngine* scene) : m_cfg(cfg), m_scene(scene) {
    if (cfg && cfg->m_layer_pictures && !cfg->m_layer_pictures->IsEmpty())
        m_pictures.CopyFrom(cfg->m_layer_pictures);
    else
        m_pictures.Load(kLayerPicturesPath);
    // m_pictures must be filled by now: its frames cap the layer count, and the cursor is made
    // from it.
    m_layer_count = cfg ? LayerCount(*cfg, m_pictures) : 1;
    m_cursor = new OClip(&m_pictures);
    m_cursor->stopped = true;
    m_cursor->moving = false;
    m_cursor->visible = true;
    m_cursor->SetLevel(kCursorLevel);
    if (m_scene) m_scene->AddClip(m_cursor);
}

CConstrField::~CConstrField() {
    // The tiles were handed the cursor as hover marker, so they go first and the cursor last.
    ClearAll();
    if (m_scene && m_scene->HasClip(m_cursor)) m_scene->RemoveClip(m_cursor, true);
    else delete m_cursor;
}

// With 12 layers in the settings and 7 frames the answer is 7; a setting of 0 gives 1. Pictures
// without frames leave only the cap of kMaxLayers.
int CConstrField::LayerCount(const CMahJongCfg& cfg, const OClip& pictures) {
    int most = kMaxLayers;
    if (pictures.GetFrameCount() > 0) most = std::min(most, pictures.GetFrameCount());
    return std::clamp(cfg.m_layers_count, 1, most);
}

SLayoutLimits CConstrField::Limits() const {
    SLayoutLimits l;
    // Two cells per tile: a field 12 tiles wide is 24 cells wide.
    l.maxWidth2 = m_cfg ? 2 * m_cfg->m_field_width : 0;
    l.maxHeight2 = m_cfg ? 2 * m_cfg->m_field_height : 0;
    l.maxLayers = m_layer_count;
    return l;
}

// Tiles go before the layers they were made with. The current layer ends as null, which makes
// UpdateCursor() hide the cursor and the tile calls refuse until a layer is selected. Name and
// author stay.
void CConstrField::ClearAll() {
    for (std::vector<CConstrDie*>& tiles : m_tiles) {
        for (CConstrDie* d : tiles) delete d;
        tiles.clear();
    }
    for (CFieldLayer* l : m_layers) delete l;
    m_layers.clear();
    m_layer = nullptr;
    m_layer_index = -1;
}

void CConstrField::BuildLayers() {
    ClearAll();
    SLayoutLimits limits = Limits();
    CCellGrid grid(limits.maxWidth2, limits.maxHeight2);
    grid.Fill(CELL_EMPTY);
    for (int l = 0; l < m_layer_count; ++l) AppendLayoutLayer(m_layers, grid, m_cfg, &m_pictures);
    SelectLayer(0);
}

void CConstrField::SelectLayer(int i) {
    if (i < 0 || i >= static_cast<int>(m_layers.size())) return;
    m_layer = m_layers[i];
    m_layer_index = i;
    // The frame number equals the layer index, as it does for the tiles placed on that layer.
    m_cursor->SetFrame(i);
    RefreshLayerAlpha();
}

// Half the distance between neighbouring tiles, whose pictures overlap by the delta: a width of 44
// with a delta of 4 gives steps of 20.
double CConstrField::StepX() const { return (m_cursor->width - (m_cfg ? m_cfg->m_delta_x : 0)) / 2; }
double CConstrField::StepY() const { return (m_cursor->height - (m_cfg ? m_cfg->m_delta_y : 0)) / 2; }

void CConstrField::UpdateCursor(int mouseX, int mouseY) {
    const double sx = StepX(), sy = StepY();
    if (!m_layer || !m_cfg || sx <= 0 || sy <= 0) {
        m_cursor_inside = false;
        m_cursor->visible = false;
        return;
    }
    const int w = m_cursor->width, h = m_cursor->height;
    const double dx = m_cfg->m_delta_x, dy = m_cfg->m_delta_y;
    const OPoint3 o = m_layer->Origin();
    const int fw = m_cfg->m_field_width, fh = m_cfg->m_field_height;

    bool inside = true;
    // With o.x 100, w 44, dx 4 and so sx 20, a mouse at 175 gives mx 64, 3 whole steps, x 160 and
    // column 3. Truncation goes towards zero, so a mouse less than one step before the first
    // column still counts as column 0.
    double mx = mouseX - std::trunc(o.x + w / 4);
    double my = mouseY - std::trunc(o.y + h / 4);
    double x = std::trunc(mx / sx) * sx + o.x;
    double y = std::trunc(my / sy) * sy + o.y - dy;
    double z = o.z - 1;
    if (x < o.x - dx) {
        x = o.x;
        inside = false;
    }
    if (y < o.y - dy) {
        y = o.y - dy;
        inside = false;
    }
    // A tile needs two columns, so its last origin lies one full tile before the edge: with 10
    // tiles of 40 from 100 on, x may reach 460, while 480 is pulled back to 460 and counts as
    // outside.
    if (o.x + (w - dx) * fw < x + w - dx) {
        x = o.x + (fw - 1) * (w - dx);
        inside = false;
    }
    if (o.y + (h - dy) * fh < y + h - dy) {
        y = o.y + (fh - 1) * (h - dy) - dy;
        inside = false;
    }
    // Off the field the cell stored below is one at the edge; this flag is what keeps tiles from
    // being placed or removed there.
    m_cursor_inside = inside;
    // The cursor is snapped, so its cell is a whole number of steps.
    m_cursor_cx = static_cast<int>(std::lround((x - o.x) / sx));
    // dy is added back because y was raised by it above.
    m_cursor_cy = static_cast<int>(std::lround((y - o.y + dy) / sy));
    if (inside) {
        // Over a free place the cursor lies at the depth a tile there would have.
        const OClip* set = ClassicTileSet(m_cfg);
        double tw = set ? set->width - dx : 0, th = set ? set->height - dy : 0;
        if (tw > 0 && th > 0) {
            int cx = static_cast<int>(std::trunc(2 * (x - o.x) / tw));
            int cy = static_cast<int>(std::trunc(2 * (y - o.y + dy) / th));
            const CCellGrid& c = m_layer->Cells();
            auto empty = [&](int i, int j) { return c.Contains(i, j) && c.At(i, j) == CELL_EMPTY; };
            // All four cells of a tile must be free and within the grid, otherwise z stays at o.z
            // - 1. Cell (5, 2) gives o.z + 0.03.
            if (empty(cx, cy) && empty(cx + 1, cy) && empty(cx, cy + 1) && empty(cx + 1, cy + 1))
                z = o.z + (cx - cy) * 0.01;
        }
    }
    // Compared before the cursor changes; moves that keep depth and visibility skip the sort.
    bool resort = z != m_cursor->z || inside != m_cursor->visible;
    m_cursor->visible = inside;
    m_cursor->SetPos(x, y, z);
    if (resort && m_scene) m_scene->SortClips();
}

void CConstrField::CellPoint(int l, int cx, int cy, int& x, int& y) const {
    x = y = 0;
    if (l < 0 || l >= static_cast<int>(m_layers.size())) return;
    const OPoint3 o = m_layers[l]->Origin();
    // Reverses the snap of UpdateCursor(), with half a step added to stay clear of the limits
    // between cells. With the numbers there, column 3 gives 111 + 60 + 10 = 181, which snaps back
    // to 3.
    x = static_cast<int>(std::trunc(o.x + m_cursor->width / 4) + cx * StepX() + StepX() / 2);
    y = static_cast<int>(std::trunc(o.y + m_cursor->height / 4) + cy * StepY() + StepY() / 2);
}

int CConstrField::CountTiles() const {
    int n = 0;
    for (const std::vector<CConstrDie*>& tiles : m_tiles) n += static_cast<int>(tiles.size());
    return n;
}

int CConstrField::CountFreeTiles() const {
    int n = 0;
    for (const std::vector<CConstrDie*>& tiles : m_tiles)
        for (const CConstrDie* d : tiles) n += d->IsFree();
    return n;
}

bool CConstrField::AddTileAtCursor() {
    if (!m_cursor_inside || !m_layer) return false;
    const int cx = m_cursor_cx, cy = m_cursor_cy;
    if (!m_layer->CanAddTile(cx, cy) || CountTiles() >= kMaxTiles) return false;
    auto* die = new CConstrDie(m_layer_index, cx, cy, m_layer, m_scene, m_cursor);
    std::vector<CConstrDie*>& tiles = m_tiles[m_layer_index];
    tiles.insert(tiles.begin(), die);
    // The grid must learn of the tile too, or UpdateCursor() would go on seeing its cells as
    // empty.
    m_layer->MarkTile(cx, cy);
    if (m_scene) m_scene->SortClips();
    return true;
}

// The arguments are ignored in favour of the cell from the last UpdateCursor().
bool CConstrField::RemoveTileAt(int, int) {
    if (!m_cursor_inside || !m_layer) return false;
    int x = m_cursor_cx, y = m_cursor_cy;
    if (!m_layer->IsPickable(x, y)) return false;
    // The tile list is searched by origin, so x and y move there from the covered cell. For a tile
    // at (4, 6) a cursor at (5, 6) passes the next test, while (5, 7) differs in both and is
    // refused.
    m_layer->NormaliseToTileOrigin(x, y);
    // The cursor must show the tile itself or a place that shares a row or
    // column of cells with it, not one that lies diagonally off it.
    if (x != m_cursor_cx && y != m_cursor_cy) return false;
    std::vector<CConstrDie*>& tiles = m_tiles[m_layer_index];
    auto it = std::find_if(tiles.begin(), tiles.end(),
                           [&](const CConstrDie* d) { return d->GetX() == x && d->GetY() == y; });
    if (it == tiles.end()) return false;
    (*it)->RemoveFromGrid();
    delete *it;
    tiles.erase(it);
    return true;
}

// Has to run again whenever the current layer or the switch changes. Tiles on the current layer
// and below are shown at level 0 whatever the switch says.
void CConstrField::RefreshLayerAlpha() {
    for (int l = 0; l < static_cast<int>(m_tiles.size()); ++l) {
        bool upper = l > m_layer_index;
        for (CConstrDie* d : m_tiles[l]) {
            OClip* p = d->GetPicture();
            p->visible = !upper || m_show_upper;
            p->SetLevel(upper ? kUpperLevel : 0);
        }
    }
}

void CConstrField::SetShowUpperLayers(bool on) {
    m_show_upper = on;
    RefreshLayerAlpha();
}

ELayoutRead CConstrField::ReadLayoutFile(const std::string& path) {
    SLayout layout;
    ELayoutRead read = ReadOwnLayout(path, Limits(), layout);
    if (read != ELayoutRead::Ok) {
        // The old board is given up even when the file cannot be read.
        BuildLayers();
        return read;
    }
    ClearAll();
    m_name = layout.name;
    m_author = layout.author;
    int highest = 0;
    for (int l = 0; l < static_cast<int>(layout.layers.size()); ++l) {
        AppendLayoutLayer(m_layers, layout.layers[l], m_cfg, &m_pictures);
        std::vector<SCellPos> origins;
        FindTiles(layout.layers[l], &origins, l);
        // No MarkTile() here: the grid given to the layer already holds the cells of these tiles.
        for (const SCellPos& p : origins)
            m_tiles[l].insert(m_tiles[l].begin(),
                              new CConstrDie(l, p.x, p.y, m_layers[l], m_scene, m_cursor));
        if (!origins.empty()) highest = l;
    }
    // Editing resumes on the topmost layer that has tiles, or on layer 0 when none has.
    SelectLayer(highest);
    if (m_scene) m_scene->SortClips();
    return ELayoutRead::Ok;
}

SLayout CConstrField::Layout() const {
    SLayout layout;
    layout.name = m_name;
    layout.author = m_author;
    SLayoutLimits limits = Limits();
    layout.width2 = limits.maxWidth2;
    layout.height2 = limits.maxHeight2;
    for (const CFieldLayer* l : m_layers) layout.layers.push_back(l->Cells());
    layout.count = CountTiles();
    return layout;
}

int CConstrField::WriteLayoutFile(const std::string& path, bool replace) {
    auto testDeal = [this](int count) {
        // A layout with few free tiles deals, but seldom with a first move.
        if (!HasEnoughFreeTiles()) return false;
        // Off screen: the check's tiles never reach the scene.
        NMahJong::CDealer dealer(&m_layers, m_cfg, nullptr, nullptr, NMahJong::TileClassic);
        return dealer.DealForCheck(count);
    };
    return Layout().Write(path, testDeal, replace);
}
