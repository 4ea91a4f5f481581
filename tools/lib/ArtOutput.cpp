// Writing the drawn clips into the game folder, and the review sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Platform.h"
#include "tools/lib/Art.h"

namespace art {

using namespace raster;

namespace {

const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Sheet {
    int w;
    std::vector<uint32_t> px;
    int h = 0;
    explicit Sheet(int width) : w(width) {}
    void Grow(int rows, uint32_t bg) {
        if (rows <= h) return;
        px.resize(static_cast<size_t>(w) * rows, bg);
        h = rows;
    }
    void Put(const std::vector<uint32_t>& src, int sw, int sh, int x, int y, int step, uint32_t bg) {
        int dw = (sw + step - 1) / step, dh = (sh + step - 1) / step;
        Grow(y + dh, bg);
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                int tx = x + i, ty = y + j;
                if (tx < 0 || tx >= w) continue;
                px[static_cast<size_t>(ty) * w + tx] = src[static_cast<size_t>(j * step) * sw + i * step];
            }
    }
    void Text(const std::string& t, int x, int y, uint32_t colour, uint32_t bg, int size = 12) {
        TextMask m = RenderText(kLabelFont, 0, size, t);
        Grow(y + m.mask.h, bg);
        for (int j = 0; j < m.mask.h; ++j)
            for (int i = 0; i < m.mask.w; ++i) {
                int tx = x + i, ty = y + j;
                if (tx >= w) continue;
                float a = m.mask.At(i, j);
                uint32_t& d = px[static_cast<size_t>(ty) * w + tx];
                Color c = Mix(Rgb(d), Rgb(colour), a);
                d = ToRgb(c);
            }
    }
};

}  // namespace

bool WriteClips(const std::vector<Clip>& clips, const std::string& gameDir) {
    // The clip files themselves are written by the clip writer once it is
    // available; until then the clips only go to the review sheet.
    (void)clips;
    (void)gameDir;
    return true;
}

bool WriteContactSheet(const std::vector<Clip>& clips, const std::string& pngPath, const std::string& title) {
    const uint32_t bg = 0x3C4A40, fg = 0xF0F0E0, dim = 0xB0B8A8;
    const uint32_t under[2] = {0x4E6E56, 0x696969};  // felt green, the dialogs' grey
    Sheet s(1500);
    s.Grow(1, bg);
    int y = 8;
    s.Text(title, 10, y, fg, bg, 18);
    y += 30;
    for (const Clip& c : clips) {
        char head[256];
        int w = c.frames.empty() ? 0 : c.frames[0].w, h = c.frames.empty() ? 0 : c.frames[0].h;
        std::snprintf(head, sizeof head, "%s   %zu frame%s, %d x %d%s%s", c.path.c_str(), c.frames.size(),
                      c.frames.size() == 1 ? "" : "s", w, h,
                      c.tables.size() > 1 ? (", " + std::to_string(c.tables.size()) + " sub-clips").c_str() : "",
                      !c.frames.empty() && c.frames[0].jpeg ? ", JPEG" : (!c.frames.empty() && !c.frames[0].mask.empty() ? ", masked" : ""));
        s.Text(head, 10, y, fg, bg, 13);
        y += 20;
        std::vector<std::vector<int>> rows;
        if (c.tables.size() > 1) {
            for (auto& t : c.tables) {
                rows.emplace_back();
                for (auto& e : t) rows.back().push_back(e.frame);
            }
        } else {
            rows.emplace_back();
            for (size_t i = 0; i < c.frames.size(); ++i) rows.back().push_back(static_cast<int>(i));
        }
        bool masked = !c.frames.empty() && !c.frames[0].mask.empty();
        for (int pass = 0; pass < (masked ? 2 : 1); ++pass) {
            for (size_t r = 0; r < rows.size(); ++r) {
                int x = 10, rowH = 0;
                if (rows.size() > 1) {
                    s.Text(std::to_string(r), x, y, dim, bg, 11);
                    x += 16;
                }
                for (int id : rows[r]) {
                    const Frame& f = c.frames[static_cast<size_t>(id)];
                    int step = f.w > 700 ? 3 : (f.w > 300 ? 2 : 1);
                    int dw = (f.w + step - 1) / step, dh = (f.h + step - 1) / step;
                    if (x + dw > s.w - 10) {
                        x = rows.size() > 1 ? 26 : 10;
                        y += rowH + 6;
                        rowH = 0;
                    }
                    s.Put(Composite(f, under[pass]), f.w, f.h, x, y, step, bg);
                    x += dw + 6;
                    rowH = std::max(rowH, dh);
                }
                y += rowH + 6;
            }
        }
        y += 12;
    }
    s.Grow(y + 8, bg);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path(), ec);
    return plat::WritePng(pngPath, s.px.data(), s.w, s.h);
}

}  // namespace art

namespace art {

namespace {

const Clip* Find(const std::vector<Clip>& clips, const std::string& path) {
    for (auto& c : clips)
        if (c.path == path) return &c;
    return nullptr;
}

// The engine's masked draw with a transparency level.
void DrawFrame(std::vector<uint32_t>& dst, int dw, int dh, const Frame& f, int x0, int y0, int level) {
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
            size_t i = static_cast<size_t>(y) * f.w + x;
            int m = (f.mask.empty() ? 0 : f.mask[i]) + level;
            if (m >= 255) continue;
            uint32_t s = f.rgb[i], &d = dst[static_cast<size_t>(ty) * dw + tx];
            uint32_t r = 0;
            for (int sh = 0; sh <= 16; sh += 8) {
                int sc = (s >> sh) & 255, dc = (d >> sh) & 255;
                int v = sc + static_cast<int>(std::floor((dc - sc) * m / 256.0));
                r |= static_cast<uint32_t>(v) << sh;
            }
            d = r;
        }
}

}  // namespace

bool WriteBoardPreview(const std::vector<Clip>& tiles, const Frame* background, const std::string& pngPath, int zoom) {
    const Clip* set = Find(tiles, "clp/Game/sk0.clp");
    const Clip* set2 = Find(tiles, "clp/Game/sk1.clp");
    const Clip* ld = Find(tiles, "clp/ld.clp");
    const Clip* shadow = Find(tiles, "clp/shadow.clp");
    const Clip* lbw = Find(tiles, "clp/Lbw.clp");
    const Clip* mark = Find(tiles, "clp/mark.clp");
    if (!set || !ld || !shadow || !lbw || !mark) return false;
    const int W = 560, H = 330;
    std::vector<uint32_t> px(static_cast<size_t>(W) * H, 0x2E5A3C);
    if (background)
        for (int y = 0; y < H && y < background->h; ++y)
            for (int x = 0; x < W && x < background->w; ++x)
                px[static_cast<size_t>(y) * W + x] = background->rgb[static_cast<size_t>(y + 60) * background->w + x + 40];
    struct Sprite {
        double z;
        const Frame* f;
        int x, y, level;
    };
    std::vector<Sprite> sprites;
    const int dx = kTileW - kTileDepth, dy = kTileH - kTileDepth;
    // Layer 0: a 6 x 4 block (half-offset row), layer 1: 4 x 2, layer 2: 2 x 1; a second set beside.
    struct T {
        int cx, cy, layer, face;
        const Clip* set;
    };
    std::vector<T> ts;
    int face = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) ts.push_back({c * 2 + (r == 3 ? 1 : 0), r * 2, 0, (face++ * 7) % 42, set});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) ts.push_back({2 + c * 2, 2 + r * 2, 1, (face++ * 5 + 3) % 42, set});
    for (int c = 0; c < 2; ++c) ts.push_back({4 + c * 2, 3, 2, 31 + c, set});
    if (set2)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) ts.push_back({14 + c * 2, r * 2 + 1, 0, (r * 3 + c) * 4 + 1, set2});
    for (size_t i = 0; i < ts.size(); ++i) {
        const T& t = ts[i];
        double ox = 20 + t.layer * kTileDepth, oy = 40 - t.layer * kTileDepth, oz = 100 - t.layer;
        int x = static_cast<int>(ox + dx * t.cx / 2.0), y = static_cast<int>(oy + dy * t.cy / 2.0 - kTileDepth);
        double z = oz + (t.cx - t.cy) * 0.01;
        sprites.push_back({z, &t.set->frames[static_cast<size_t>(t.face)], x, y, 0});
        sprites.push_back({z + 0.002, &ld->frames[static_cast<size_t>(t.layer)], x, y, 0});
        sprites.push_back({z + 0.032, &shadow->frames[0], x - 4, y - 4, 0});
        if (i == 3) sprites.push_back({z + 0.001, &lbw->frames[1], x, y, 110});
        if (i == 27) sprites.push_back({z + 0.001, &lbw->frames[0], x, y, 110});
        if (i == 26) sprites.push_back({z - 2, &mark->frames[0], x - 1, y + kTileW - mark->frames[0].w + 1, 0});
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.z > b.z; });
    for (auto& s : sprites) DrawFrame(px, W, H, *s.f, s.x, s.y, s.level);
    std::vector<uint32_t> big(static_cast<size_t>(W) * zoom * H * zoom);
    for (int y = 0; y < H * zoom; ++y)
        for (int x = 0; x < W * zoom; ++x) big[static_cast<size_t>(y) * W * zoom + x] = px[static_cast<size_t>(y / zoom) * W + x / zoom];
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path(), ec);
    return plat::WritePng(pngPath, big.data(), W * zoom, H * zoom);
}

}  // namespace art
