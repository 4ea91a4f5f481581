// Review pictures: the clips composed as the game composes its sprites
// (masked and keyed draws with transparency levels, back to front by depth).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "interface/CLabel.h"
#include "platform/Platform.h"
#include "tools/lib/Art.h"
#include "tools/lib/Parallel.h"

namespace art {

namespace {

// Composes whole screens out of the clips and saves them as PNG files. AddBoard and the Ui helpers
// queue sprites in a Scene, each with a depth; Render sorts them, paints the far ones first and
// empties the queue, and Save writes the pixels. A screen function therefore has to queue, then
// render, then save. The queue holds pointers to frames inside the clips, so the clips must stay
// in place until Render is done. WriteScreenPreviews runs the screens in parallel: they only read
// the clips, and each paints a Scene of its own.
struct Scene {
    int w, h;
    std::vector<uint32_t> px;
    struct Sprite {
        // A larger z lies farther away and is painted earlier.
        double z;
        const Frame* f;
        // The level is a transparency: 0 draws the frame at full strength, 255 hides it.
        int x, y, level;
        // Colour to leave out of a frame without a mask; -1 leaves out none.
        int key;
    };
    std::vector<Sprite> sprites;

    Scene(int w_, int h_, uint32_t bg) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, bg) {}

    // Keeps the address of f, not a copy, so a temporary frame must not be passed.
    void Add(const Frame& f, int x, int y, double z, int level = 0, int key = -1) {
        sprites.push_back({z, &f, x, y, level, key});
    }

    void Render() {
        // The sort is stable, so of two sprites at the same depth the one queued later ends up on
        // top.
        std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.z > b.z; });
        for (auto& s : sprites) Draw(*s.f, s.x, s.y, s.level, s.key);
        sprites.clear();
    }

    // The engine's draw: masked frames by their mask plus the level, others
    // keyed and blended by the level.
    void Draw(const Frame& f, int x0, int y0, int level, int key) {
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                int tx = x0 + x, ty = y0 + y;
                // Clipped pixel by pixel, so a sprite may hang over any edge.
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                size_t i = static_cast<size_t>(y) * f.w + x;
                uint32_t s = f.rgb[i], &d = px[static_cast<size_t>(ty) * w + tx];
                // Mask values count as transparency too and add to the level: an opaque mask pixel
                // (0) at level 110 gives 110, a mask pixel of 255 is skipped at any level.
                int m = level;
                if (!f.mask.empty()) m += f.mask[i];
                else if (key >= 0 && s == static_cast<uint32_t>(key)) continue;
                if (m >= 255) continue;
                uint32_t r = 0;
                for (int sh = 0; sh <= 16; sh += 8) {
                    int sc = (s >> sh) & 255, dc = (d >> sh) & 255;
                    // Moves from the source colour towards the one below by m/256. With source
                    // 200, below 100 and m 110 the step is -42.97, which floor makes -43, giving
                    // 157; a plain cast would give 158. The result stays between the two colours,
                    // so no channel spills into the next.
                    int v = sc + static_cast<int>(std::floor((dc - sc) * m / 256.0));
                    r |= static_cast<uint32_t>(v) << sh;
                }
                d = r;
            }
    }

    // Enlarges by repeating whole pixels, so a zoom of 3 turns 300 x 200 into 900 x 600 with no
    // new colours. The zoom must be at least 1.
    bool Save(const std::string& path, int zoom = 1) const {
        std::vector<uint32_t> big(static_cast<size_t>(w) * zoom * h * zoom);
        for (int y = 0; y < h * zoom; ++y)
            for (int x = 0; x < w * zoom; ++x)
                big[static_cast<size_t>(y) * w * zoom + x] = px[static_cast<size_t>(y / zoom) * w + x / zoom];
        return plat::WritePng(path, big.data(), w * zoom, h * zoom);
    }
};

// Returns a reference into clips, or to one lasting empty clip for an unknown path. Callers can
// thus hold the reference without a check, and Pic turns the empty clip into an invisible picture.
const Clip& Get(const std::vector<Clip>& clips, const std::string& path) {
    for (auto& c : clips)
        if (c.path == path) return c;
    static const Clip empty;
    return empty;
}

// Frame j of sub-clip sub (or of the clip itself).
const Frame& Pic(const Clip& c, int sub = 0, int j = 0) {
    // Stands in for a picture that is not there: a single pixel with mask 255, which Draw skips.
    // Its width of 1 also keeps divisions by a picture's width from dividing by zero.
    static const Frame none{1, 1, {0}, {255}};
    // Only a clip with at least two tables has sub-clips here; otherwise sub is ignored. Inside a
    // sub-clip j must be a valid index.
    if (c.tables.size() > 1) {
        if (sub >= static_cast<int>(c.tables.size())) return none;
        return c.frames[static_cast<size_t>(c.tables[static_cast<size_t>(sub)][static_cast<size_t>(j)].frame)];
    }
    if (c.frames.empty()) return none;
    // A j past the end takes the last frame, so a board with more layers than the clip has frames
    // still gets a picture.
    return c.frames[static_cast<size_t>(std::min<int>(j, static_cast<int>(c.frames.size()) - 1))];
}

// The glyph of a character, as the labels choose it; -1 for none.
int GlyphOf(uint32_t ch) { return ch < 256 ? CLabel::GlyphIndex(static_cast<unsigned char>(ch)) : -1; }

// Turns UTF-8 into code points so that widths count characters, not bytes. The bytes C3 BC become
// (3 << 6) | 3C = FC, the letter ü. Longer sequences are not decoded: each of their bytes yields a
// question mark, so one Chinese character gives three.
std::vector<uint32_t> Decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out.push_back(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu));
            i += 2;
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

// Lays out labels on one Scene. It only holds references, so it is cheap to make, but the clips
// and the Scene must outlive it.
struct Ui {
    const std::vector<Clip>& clips;
    Scene& sc;

    // A plain label; returns its width.
    int Text(const Clip& font, const std::string& text, int x, int y, double z, int pitch = 0, int level = 0) {
        // All glyphs advance by the width of the font's first frame unless a pitch is given. A
        // character without a glyph draws nothing yet keeps its place. Each glyph lies a little
        // nearer than the one before, so it covers its left neighbour where they overlap.
        auto chars = Decode(text);
        int cw = Pic(font, 0, 0).w;
        for (size_t i = 0; i < chars.size(); ++i) {
            int g = GlyphOf(chars[i]);
            if (g >= 0) sc.Add(Pic(font, 0, g), x + static_cast<int>(i) * (pitch ? pitch : cw), y + 4, z - i * 0.01, level);
        }
        return static_cast<int>(chars.size()) * (pitch ? pitch : cw);
    }
    // A label on a bubble; returns its width.
    int Bubble(const Clip& font, const std::string& l, const std::string& r, const std::string& p, const std::string& text,
               int x, int y, double z, int pieces = -1, bool hover = false) {
        // The bubble is a left cap, a run of equal middle pieces and a right cap, all slightly
        // behind the text. Without a piece count there is one piece per character; a given count
        // fixes the width whatever the text, as score bars need.
        const Clip &L = Get(clips, l), &R = Get(clips, r), &P = Get(clips, p);
        auto chars = Decode(text);
        if (pieces < 0) pieces = static_cast<int>(chars.size());
        // Sub-clip 1 holds the look under the pointer. Positions are still measured on sub-clip 0,
        // so both looks need the same widths.
        int sub = hover ? 1 : 0;
        sc.Add(Pic(L, sub), x, y, z + 0.001);
        int px0 = x + Pic(L).w, pw = Pic(P).w;
        for (int i = 0; i < pieces; ++i) sc.Add(Pic(P, sub), px0 + i * pw, y, z + 0.001);
        int rx = px0 + pieces * pw;
        sc.Add(Pic(R, sub), rx, y, z + 0.001);
        int cw = Pic(font, 0, 0).w;
        // Centres the text on the middle pieces, leaving out the caps. With px0 100, 8 pieces of
        // 20 and 4 glyphs of 20, the centre is 180 and the text starts at 140. A text wider than
        // the pieces runs out on both sides.
        int centre = (px0 + px0 + pieces * pw) / 2;
        int start = centre - static_cast<int>(chars.size()) * cw / 2;
        for (size_t i = 0; i < chars.size(); ++i) {
            int g = GlyphOf(chars[i]);
            if (g >= 0) sc.Add(Pic(font, 0, g), start + static_cast<int>(i) * cw, y + 4, z - i * 0.01);
        }
        return rx + Pic(R).w - x;
    }
    // Note the order: hover comes before pieces here but after it in Bubble.
    int Button(const std::string& text, int x, int y, bool hover = false, int pieces = -1) {
        return Bubble(Get(clips, "clp/a2.clp"), "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", text, x, y, -10, pieces, hover);
    }
    // Same construction as Button, with the title font and its own caps and pieces.
    int Title(const std::string& text, int x, int y) {
        return Bubble(Get(clips, "clp/a1.clp"), "clp/blv.clp", "clp/brv.clp", "clp/beb.clp", text, x, y, -10);
    }
    // Computes what Button would return without drawing, so a caller can centre or right-align
    // first. It counts the left cap twice and so relies on both caps being equally wide. A caller
    // that gives Button a piece count must give the same one here.
    int ButtonWidth(const std::string& text, int pieces = -1) const {
        int n = pieces < 0 ? static_cast<int>(Decode(text).size()) : pieces;
        return Pic(Get(clips, "clp/lv.clp")).w * 2 + n * Pic(Get(clips, "clp/eb.clp")).w;
    }
    int TitleWidth(const std::string& text) const {
        return Pic(Get(clips, "clp/blv.clp")).w * 2 + static_cast<int>(Decode(text).size()) * Pic(Get(clips, "clp/beb.clp")).w;
    }
    // Depth -1 puts the box in front of a screen's backdrop at 10 and behind the buttons at -10.
    void Box(const std::string& path, int sub, int x, int y) { sc.Add(Pic(Get(clips, path), sub), x, y, -1); }
};

// A full-size framed screen with its title, as the framed dialogs lay it out.
void Framed(Ui& ui, const std::string& frame, const std::string& title) {
    ui.sc.Add(Pic(Get(ui.clips, frame)), 0, 0, 10);
    // Centred over 795 columns, not 800, so the title sits two or three pixels left of buttons
    // centred on the full width.
    ui.Title(title, (795 - ui.TitleWidth(title)) / 2, 15);
}

// ------------------------------------------------------------- boards ----

struct Tile {
    // Positions count half tiles: neighbours are 2 apart, and an odd value shifts a tile by half.
    // Layer 0 is the lowest, and face is a frame index in the tile set.
    int cx, cy, layer, face;
};

// The three marked tiles are given as indices into tiles; a value that matches no index, such as
// -1, marks nothing. The level applies only to the two highlights, which lets the tile show
// through them.
void AddBoard(Scene& sc, const std::vector<Clip>& clips, const std::vector<Tile>& tiles, const std::string& set,
              int ox, int oy, int selected, int hinted, int hovered, int level) {
    const Clip &faces = Get(clips, set), &ld = Get(clips, "clp/ld.clp"), &shadow = Get(clips, "clp/shadow.clp"),
               &lbw = Get(clips, "clp/Lbw.clp"), &mark = Get(clips, "clp/mark.clp");
    // The step leaves out the depth edge, so neighbouring tiles overlap by it and their faces
    // meet.
    const int dx = kTileW - kTileDepth, dy = kTileH - kTileDepth;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        // Each layer moves right and up by the tile depth and comes nearer by 1.
        double lx = ox + t.layer * kTileDepth, ly = oy - t.layer * kTileDepth, lz = 100 - t.layer;
        int x = static_cast<int>(lx + dx * t.cx / 2.0), y = static_cast<int>(ly + dy * t.cy / 2.0 - kTileDepth);
        // Inside a layer, tiles further left and further down lie nearer and cover the edges of
        // the others. A tile at cx 4, cy 2 on layer 1 gets 99.02. The spread of cx - cy has to
        // stay well below 100, or the layers would mix.
        double z = lz + (t.cx - t.cy) * 0.01;
        sc.Add(Pic(faces, 0, t.face), x, y, z);
        sc.Add(Pic(ld, 0, t.layer), x, y, z + 0.002);
        // The offsets give the order shadow, body, highlight, face. At 0.032 the shadow is painted
        // before the tile directly to the right, which is only 0.02 farther, so it does not darken
        // that neighbour.
        sc.Add(Pic(shadow), x - 4, y - 4, z + 0.032);
        if (static_cast<int>(i) == selected) sc.Add(Pic(lbw, 0, 1), x, y, z + 0.001, level);
        if (static_cast<int>(i) == hinted) sc.Add(Pic(lbw, 0, 0), x, y, z + 0.001, level);
        // Two layers nearer than its tile, so tiles on the next layer up cannot cover the mark.
        if (static_cast<int>(i) == hovered) sc.Add(Pic(mark), x - 1, y + kTileW - Pic(mark).w + 1, z - 2);
    }
}

// A pyramid of five layers, as many classic layouts build.
std::vector<Tile> Pyramid(int faces, uint32_t seed) {
    // The fixed seed gives the same board on each run. Faces are drawn at random below the given
    // count, so they need not come in pairs.
    std::vector<Tile> t;
    raster::Rng rng(seed);
    auto block = [&](int layer, int x0, int y0, int cols, int rows, bool cutCorners) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Drops the four corner tiles, which leaves 108 of the 112 in the bottom layer.
                if (cutCorners && (r == 0 || r == rows - 1) && (c == 0 || c == cols - 1)) continue;
                t.push_back({x0 + c * 2, y0 + r * 2, layer, rng.Below(faces)});
            }
    };
    block(0, 0, 0, 14, 8, true);
    // The offsets centre each block on the 28 x 16 half tiles of the bottom layer: 8 columns take
    // 16 half tiles, so (28 - 16) / 2 = 6. The odd values in the next layers put tiles across the
    // joints of those below. In all there are 157 tiles.
    block(1, 6, 4, 8, 4, false);
    block(2, 10, 5, 4, 3, false);
    block(3, 12, 6, 2, 2, false);
    t.push_back({13, 7, 4, rng.Below(faces)});
    return t;
}

// The face count must not exceed what the set holds, since it bounds the random frame indices of
// the board.
bool GameScreen(const std::vector<Clip>& clips, const std::string& background, const std::string& set, int faces,
                const std::string& kind, const std::string& path) {
    Scene sc(800, 600, 0x696969);
    Ui ui{clips, sc};
    // Depth 500 lies behind the whole board, whose tiles sit around 100.
    sc.Add(Pic(Get(clips, background)), 0, 0, 500);
    auto tiles = Pyramid(faces, 7);
    AddBoard(sc, clips, tiles, set, 120, 92, 20, 33, 60, 110);
    // Title strip: "Menü", the kind title, the five picture buttons on their bar.
    ui.Button("Men\xC3\xBC", 12, 5, false, 4);
    const Clip& a2 = Get(clips, "clp/a2.clp");
    // Both widths are measured first so that the two buttons can be centred as one group; the
    // second then starts where the first ends.
    int kw = ui.ButtonWidth(kind) + ui.ButtonWidth("Mah Jong");
    int kx = (800 - kw) / 2;
    kx += ui.Button(kind, kx, 5);
    ui.Button("Mah Jong", kx, 5);
    int gw = Pic(a2).w;
    const char* pics[5] = {"clp/cl.clp", "clp/minl.clp", "clp/ml.clp", "clp/hl.clp", "clp/maill.clp"};
    int closeX = 800 - 16 - gw - 8, y = 10;
    // Placed from right to left, starting with the rightmost; the fourth shows its hover look.
    for (int i = 0; i < 5; ++i) sc.Add(Pic(Get(clips, pics[i]), i == 3 ? 1 : 0), closeX - i * gw, y, -30);
    // An empty bubble of five pieces serves as the bar, just behind the pictures. It starts one
    // cap width further left, so its first piece begins under the leftmost picture. The rest lines
    // up only if a piece is as wide as a glyph.
    ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", "", closeX - 4 * gw - Pic(Get(clips, "clp/lv.clp")).w, y - 5, -29, 5);
    // Score and tiles left, the hint button.
    ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", "1250", 10, 556, -10, 4);
    ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", "118", 116, 556, -10, 3);
    // The right button is measured first because the one beside it is placed from its width, with
    // 8 pixels between them.
    int tw = ui.ButtonWidth("Tipp");
    ui.Button("Tipp", 800 - tw, 600 - 5 - 32, true);
    ui.Button("Spiel w\xC3\xA4hlen", 800 - ui.ButtonWidth("Spiel w\xC3\xA4hlen") - tw - 8, 600 - 5 - 32);
    sc.Render();
    return sc.Save(path);
}

bool MenuScreen(const std::vector<Clip>& clips, const std::string& path) {
    Scene sc(800, 600, 0x696969);
    Ui ui{clips, sc};
    sc.Add(Pic(Get(clips, "clp/sk2.clp")), 0, 0, 10);
    const char* labels[10] = {"Weiter", "Neues Spiel", "Spiel w\xC3\xA4hlen", "Demo", "Optionen",
                              "Hilfe", "Highscore", "Editor", "Mehr Spiele", "Beenden"};
    // Ten buttons 46 pixels apart, from y 80 to y 494, each centred by its own width.
    for (int i = 0; i < 10; ++i) {
        int w = ui.ButtonWidth(labels[i]);
        ui.Button(labels[i], (800 - w) / 2, 80 + i * 46, i == 2);
    }
    // The menu has to be painted before the dialog is built, because the dialog starts from a copy
    // of these pixels.
    sc.Render();
    // The exit question over the menu, with its drop shadow.
    const Frame& frame = Pic(Get(clips, "clp/jp1.clp"));
    // Five extra columns and rows at the right and bottom make room for the shadow. The frame plus
    // this strip must fit into 800 x 600, since the copies below do not clip.
    int w = frame.w + 5, h = frame.h + 5, x = (800 - w) / 2, y = (600 - h) / 2;
    Scene dlg(w, h, 0x696969);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint32_t below = sc.px[static_cast<size_t>(y + j) * 800 + x + i];
            // The shadow is an L along the right and bottom edges. It starts 5 pixels in from the
            // top and left, as if the frame's outline had been moved by that much.
            bool shade = (j >= h - 5 && i >= 5) || (i >= w - 5 && j >= 5);
            if (shade) {
                uint32_t r = 0;
                // Darkens each channel to 76/256, about 30 percent: 200 becomes 59.
                for (int s = 0; s <= 16; s += 8) r |= ((((below >> s) & 255) * 76) / 256) << s;
                below = r;
            }
            dlg.px[static_cast<size_t>(j) * w + i] = below;
        }
    Ui du{clips, dlg};
    dlg.Add(frame, 0, 0, 10);
    du.Title("Dieses", ((w - 5) - du.TitleWidth("Dieses")) / 2, 55);
    du.Title("Spiel beenden?", (w - du.TitleWidth("Spiel beenden?")) / 2, 115);
    du.Button("Ok", 30, h - 20 - 24);
    du.Button("Abbrechen", w - 30 - du.ButtonWidth("Abbrechen"), h - 20 - 24, true);
    dlg.Render();
    // Puts the finished dialog back at the place its background was taken from, so the menu around
    // it stays as it was.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) sc.px[static_cast<size_t>(y + j) * 800 + x + i] = dlg.px[static_cast<size_t>(j) * w + i];
    return sc.Save(path);
}

bool OptionsScreen(const std::vector<Clip>& clips, const std::string& path) {
    Scene sc(800, 600, 0x696969);
    Ui ui{clips, sc};
    Framed(ui, "clp/sk2.clp", "Optionen");
    ui.Button("Gew\xC3\xA4hlte Steingrafik", (800 - ui.ButtonWidth("Gew\xC3\xA4hlte Steingrafik")) / 2, 63);
    // The tile-set preview between its arrows.
    sc.Add(Pic(Get(clips, "clp/bs/n.clp")), 40, 160, -1);
    sc.Add(Pic(Get(clips, "clp/bs/p.clp"), 2), 724, 160, -1);
    const Clip& set = Get(clips, "clp/Game/sk0.clp");
    int x = 81, yy = 104;
    // Fills rows of tiles between the two arrows. A row ends when the next tile would pass x 719,
    // and the loop stops when a row would end below y 250, so large tiles show fewer than 42
    // faces.
    for (int i = 0; i < 42 && yy + kTileH <= 250; ++i) {
        sc.Add(Pic(set, 0, i), x, yy, 0);
        // Slightly farther than the face, so the body is painted first.
        sc.Add(Pic(Get(clips, "clp/ld.clp")), x, yy, 0.002);
        x += kTileW;
        if (x + kTileW > 719) {
            x = 81;
            yy += kTileH;
        }
    }
    const int bw = 30;
    ui.Box("clp/but3.clp", 1, 220, 300);
    ui.Button("Sound", 220 + bw + 10, 300);
    ui.Box("clp/but3.clp", 4, 220, 350);
    ui.Button("Musik", 220 + bw + 10, 350, true);
    const Frame& track = Pic(Get(clips, "clp/scroll/isph.clp"));
    const Frame& thumb = Pic(Get(clips, "clp/scroll/isb.clp"));
    // The two sliders belong to the rows at 300 and 350. Each thumb is centred on the height of
    // its track and lies one step nearer.
    for (int k = 0; k < 2; ++k) {
        int ty = (k ? 350 : 300) + 5;
        sc.Add(track, 420, ty, -10);
        sc.Add(Pic(Get(clips, "clp/scroll/isb.clp"), k ? 2 : 0), 420 + (k ? 60 : 150), ty + track.h / 2 - thumb.h / 2, -11);
    }
    ui.Box("clp/but3.clp", 0, 300, 400);
    ui.Button("Automatisches Speichern", 300 + bw + 10, 400);
    ui.Button("Effekte", (800 - ui.ButtonWidth("Effekte")) / 2, 24 + 410);
    const char* fx[3] = {"Laub", "Ausblenden", "Aus"};
    int ws[3];
    // All three group widths are needed before the first group is drawn. The 160 in the start
    // position are the two gaps of 80 between the groups.
    for (int i = 0; i < 3; ++i) ws[i] = ui.ButtonWidth(fx[i]) + 5 + bw;
    int ex = (800 - ws[0] - ws[1] - ws[2] - 160) / 2;
    for (int i = 0; i < 3; ++i) {
        ui.Box("clp/but7.clp", i == 0 ? 1 : 0, ex, 2 * 24 + 420);
        ui.Button(fx[i], ex + bw + 5, 2 * 24 + 420);
        ex += ws[i] + 80;
    }
    ui.Box("clp/but3.clp", 5, 220, 2 * 24 + 450 + 30);
    ui.Button("Tipps", 220 + bw + 5, 2 * 24 + 450 + 30);
    ui.Button("Ok", 120, 600 - 40 - 24);
    ui.Button("Abbrechen", 800 - 120 - ui.ButtonWidth("Abbrechen"), 600 - 40 - 24);
    sc.Render();
    return sc.Save(path);
}

bool ScoreScreen(const std::vector<Clip>& clips, const std::string& path) {
    Scene sc(800, 600, 0x696969);
    Ui ui{clips, sc};
    Framed(ui, "clp/jp0.clp", "Highscore");
    ui.Button("Mah Jong", (800 - ui.ButtonWidth("Mah Jong")) / 2, 70);
    const char* names[3] = {"Anonym", "Stefanie", "LEER"};
    const Clip& a2 = Get(clips, "clp/a2.clp");
    // Ten rows, 36 pixels apart, from y 120 to y 444. The first two carry the scores 24800 and
    // 18650; the others repeat the third name with a score of 0.
    for (int r = 0; r < 10; ++r) {
        int y = 120 + r * (24 + 12);
        std::string n = names[std::min(r, 2)], s = r < 2 ? std::to_string(24800 - r * 6150) : "0";
        // Fixed piece counts of 30 and 5 keep both columns equally wide whatever the texts are.
        ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", n, 50, y, -10, 30);
        int w = ui.ButtonWidth("", 5);
        ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", s, 800 - w - 52, y, -10, 5);
    }
    // Works out to 548.8 and is cut to 548.
    int ly = static_cast<int>(600 - 1.3 * 24 - 20);
    ui.Button("Versenden", 60, ly);
    ui.Button("L\xC3\xB6schen", 800 - ui.ButtonWidth("L\xC3\xB6schen") - 60, ly);
    ui.Button("Ok", (800 - ui.ButtonWidth("Ok")) / 2, 600 - 24 - 15, true);
    sc.Render();
    return sc.Save(path);
}

bool GameOverScreen(const std::vector<Clip>& clips, const std::string& path) {
    Scene sc(800, 600, 0x696969);
    Ui ui{clips, sc};
    Framed(ui, "clp/jp0.clp", "Game Over");
    ui.Button("Deine Punkte", (800 - ui.ButtonWidth("Deine Punkte")) / 2, 125);
    // The same 8 pieces go into the measurement and the drawing, otherwise the field would not be
    // centred.
    ui.Button("12400", (800 - ui.ButtonWidth("", 8)) / 2, 125 + 32 + 5, false, 8);
    ui.Button("Trag' deinen Namen ein", (800 - ui.ButtonWidth("Trag' deinen Namen ein")) / 2, 340);
    const Frame& field = Pic(Get(clips, "clp/but2.clp"));
    int fx = (800 - field.w) / 2;
    const Clip& a2 = Get(clips, "clp/a2.clp");
    // The bubble surrounds the input field: its left cap ends where the field begins, and the
    // piece count is the field's width in whole pieces, rounded down. Depth 8 puts it before the
    // backdrop at 10 and behind the field at -2.
    ui.Bubble(a2, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", "", fx - Pic(Get(clips, "clp/lv.clp")).w, 410 - 2, 8,
              field.w / Pic(Get(clips, "clp/eb.clp")).w);
    sc.Add(field, fx, 410, -2);
    ui.Button("Weiter", (800 - ui.ButtonWidth("Weiter")) / 2, 600 - 24 - 15);
    // The word game's bonus column.
    const Clip& a3 = Get(clips, "clp/a3.clp");
    int gw = Pic(a3).w;
    // Each letter is a label of its own, 1.2 glyph heights below the last, because Text only runs
    // sideways.
    for (int i = 0; i < 5; ++i) ui.Text(a3, std::string(1, "BONUS"[i]), 40, 200 + static_cast<int>(i * 1.2 * Pic(a3).h), -1000);
    for (int i = 0; i < 3; ++i) ui.Text(a3, std::string(1, "150"[i]), 40, 300 + i * 10, -1000);
    sc.Add(Pic(Get(clips, "clp/v.clp")), 40 + gw / 2 - 14, 340, -1000);
    sc.Render();
    return sc.Save(path);
}

}  // namespace

// Returns true only if each picture was saved. One failure does not keep the others from being
// written.
bool WriteScreenPreviews(const std::vector<Clip>& clips, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto p = [&](const char* n) { return (std::filesystem::path(folder) / n).string(); };
    // A close look at a few tiles.
    Scene board(300, 200, 0x1F4C37);
    const Frame& felt = Pic(Get(clips, "clp/gb2.clp"));
    // If the background clip is missing, Pic gives a picture one pixel wide and the scene keeps
    // its flat green. Otherwise a 300 x 200 piece is cut out from (200, 200), which needs a
    // picture at least 400 rows high.
    if (felt.w >= 300)
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) board.px[static_cast<size_t>(y) * 300 + x] = felt.rgb[static_cast<size_t>(y + 200) * felt.w + x + 200];
    std::vector<Tile> few;
    // Eighteen tiles with the odd faces 1 to 35, then two tiles on layer 1, which get indices 18
    // and 19.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) few.push_back({c * 2, r * 2, 0, (r * 6 + c) * 2 + 1});
    for (int c = 0; c < 2; ++c) few.push_back({4 + c * 2, 2, 1, 31 + c});
    // Selects tile 7 (second row, second column), hints tile 2 in the top row and puts the hover
    // mark on 19, the right one of the two raised tiles.
    AddBoard(board, clips, few, "clp/Game/sk0.clp", 14, 30, 7, 2, 19, 110);
    // Done before the jobs start, as the first job only saves this scene.
    board.Render();
    // The jobs capture local variables by reference, so they all have to finish before this
    // function returns.
    std::vector<std::function<bool()>> jobs = {
        [&] { return board.Save(p("board-x3.png"), 3); },
        [&] { return GameScreen(clips, "clp/gb2.clp", "clp/Game/sk0.clp", 42, "Klassisch", p("game-classic.png")); },
        [&] { return GameScreen(clips, "clp/gb1.clp", "clp/Game/sk1.clp", 42, "Shuffle", p("game-shuffle.png")); },
        [&] { return GameScreen(clips, "clp/gb1.clp", "clp/WordGame/sk0.clp", 26, "Wort", p("game-word.png")); },
        [&] { return GameScreen(clips, "clp/gb1.clp", "clp/MathGame/sk0.clp", 15, "Rechen", p("game-math.png")); },
        [&] { return GameScreen(clips, "clp/gb3.clp", "clp/ld.clp", 9, "Editor", p("game-editor.png")); },
        [&] { return MenuScreen(clips, p("menu.png")); },
        [&] { return OptionsScreen(clips, p("options.png")); },
        [&] { return ScoreScreen(clips, p("highscore.png")); },
        [&] { return GameOverScreen(clips, p("gameover.png")); },
    };
    // Results are int and not bool because the elements of a vector<bool> share storage, and
    // several threads could not write neighbouring ones independently.
    auto results = ParallelMap<int>(static_cast<int>(jobs.size()), [&](int i) { return jobs[static_cast<size_t>(i)]() ? 1 : 0; });
    bool ok = std::all_of(results.begin(), results.end(), [](int r) { return r == 1; });
    return ok;
}

}  // namespace art
