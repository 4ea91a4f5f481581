// Writing the drawn clips into the game folder, and the review sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Platform.h"
#include "tools/lib/Art.h"
#include "tools/lib/Parallel.h"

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
    std::atomic<bool> ok{true};
    ParallelFor(static_cast<int>(clips.size()), [&](int k) {
        const Clip& c = clips[static_cast<size_t>(k)];
        std::filesystem::path p = std::filesystem::path(gameDir) / c.path;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::string why;
        if (!clipfile::WriteClipFile(p.string(), ToClipFile(c), &why)) {
            std::fprintf(stderr, "mkdata: %s: %s\n", c.path.c_str(), why.c_str());
            ok = false;
        }
    });
    return ok;
}

bool WriteContactSheet(const std::vector<Clip>& clips, const std::string& pngPath, const std::string& title) {
    const uint32_t bg = 0x3C4A40, fg = 0xF0F0E0;
    const uint32_t under[2] = {0x4E6E56, 0x696969};  // felt green, the dialogs' grey
    const Frame* body = nullptr;
    for (auto& c : clips)
        if (c.path == "clp/ld.clp" && !c.frames.empty()) body = &c.frames[0];
    auto isFace = [](const Clip& c) { return c.path.find("Game/sk") != std::string::npos; };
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
        // Frames in order; sub-clips one after the other, a wider gap between them.
        std::vector<std::pair<int, bool>> items;  // frame, starts a sub-clip
        if (c.tables.size() > 1) {
            for (auto& t : c.tables)
                for (size_t j = 0; j < t.size(); ++j) items.push_back({t[j].frame, j == 0});
        } else {
            for (size_t i = 0; i < c.frames.size(); ++i) items.push_back({static_cast<int>(i), false});
        }
        bool masked = !c.frames.empty() && !c.frames[0].mask.empty();
        for (int pass = 0; pass < (masked ? 2 : 1); ++pass) {
            int x = 10, rowH = 0;
            for (auto [id, first] : items) {
                const Frame& f = c.frames[static_cast<size_t>(id)];
                int step = f.w > 700 ? 3 : (f.w > 300 ? 2 : 1);
                int dw = (f.w + step - 1) / step, dh = (f.h + step - 1) / step;
                if (first && x > 10) x += 8;
                if (x + dw > s.w - 10) {
                    x = 10;
                    y += rowH + 6;
                    rowH = 0;
                }
                if (body && isFace(c) && body->w == f.w && body->h == f.h) {
                    Frame both = f;
                    both.rgb = Composite(f, 0);
                    auto below = Composite(*body, under[pass]);
                    for (size_t i = 0; i < f.rgb.size(); ++i) {
                        int m = f.mask[i];
                        uint32_t r = 0;
                        for (int sh = 0; sh <= 16; sh += 8) {
                            int sc = (f.rgb[i] >> sh) & 255, dc = (below[i] >> sh) & 255;
                            r |= static_cast<uint32_t>(m >= 255 ? dc : sc + ((dc - sc) * m) / 256) << sh;
                        }
                        both.rgb[i] = r;
                    }
                    s.Put(both.rgb, f.w, f.h, x, y, step, bg);
                } else {
                    s.Put(Composite(f, under[pass]), f.w, f.h, x, y, step, bg);
                }
                x += dw + 4;
                rowH = std::max(rowH, dh);
            }
            y += rowH + 6;
        }
        y += 12;
    }
    s.Grow(y + 8, bg);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path(), ec);
    return plat::WritePng(pngPath, s.px.data(), s.w, s.h);
}

}  // namespace art

