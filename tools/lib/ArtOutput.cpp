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

// Writes the finished clips to disk and builds one picture that shows them together. WriteClips
// converts and stores the clips in parallel and reports failure if one could not be written.
// WriteContactSheet first renders a separate Sheet per clip through ClipBlock, also in parallel,
// then copies these blocks one after another into a final Sheet and saves it as PNG. A Sheet has a
// fixed width and gains rows on demand, so its drawing methods grow it before they touch a pixel.
const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pixels lie row by row at a fixed width w, which is why adding rows never moves existing ones.
// The field used lets the caller place a block by its drawn width instead of its full w.
struct Sheet {
    int w;
    std::vector<uint32_t> px;
    int h = 0;
    int used = 0;  // the rightmost column drawn, plus one
    explicit Sheet(int width = 0) : w(width) {}
    // Only ever enlarges: a smaller row count returns at once, and bg fills just the new rows.
    void Grow(int rows, uint32_t bg) {
        if (rows <= h) return;
        px.resize(static_cast<size_t>(w) * rows, bg);
        h = rows;
    }
    // Shrinks by taking each step-th pixel. The size rounds up, so 701 columns at step 3 give 234,
    // and the last one reads column 699, still inside the source. Columns outside the sheet are
    // dropped, while rows below it are added; y must not be negative.
    void Put(const std::vector<uint32_t>& src, int sw, int sh, int x, int y, int step, uint32_t bg) {
        int dw = (sw + step - 1) / step, dh = (sh + step - 1) / step;
        Grow(y + dh, bg);
        used = std::max(used, std::min(w, x + dw));
        for (int j = 0; j < dh; ++j)
            for (int i = 0; i < dw; ++i) {
                int tx = x + i, ty = y + j;
                if (tx < 0 || tx >= w) continue;
                px[static_cast<size_t>(ty) * w + tx] = src[static_cast<size_t>(j * step) * sw + i * step];
            }
    }
    // Blends by glyph coverage over whatever is already there, so text may lie on a picture. Only
    // the right edge is clipped: x and y must not be negative.
    void Text(const std::string& t, int x, int y, uint32_t colour, uint32_t bg, int size = 12) {
        TextMask m = RenderText(kLabelFont, 0, size, t);
        Grow(y + m.mask.h, bg);
        used = std::max(used, std::min(w, x + m.mask.w));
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
    // Atomic because several workers may clear it at once. A failed clip does not stop the others,
    // so one run reports each failure.
    std::atomic<bool> ok{true};
    ParallelFor(static_cast<int>(clips.size()), [&](int k) {
        const Clip& c = clips[static_cast<size_t>(k)];
        std::filesystem::path p = std::filesystem::path(gameDir) / c.path;
        std::error_code ec;
        // The error code form does not throw out of a worker. The code is not looked at; the
        // result of WriteClipFile decides.
        std::filesystem::create_directories(p.parent_path(), ec);
        std::string why;
        if (!clipfile::WriteClipFile(p.string(), ToClipFile(c), &why)) {
            std::fprintf(stderr, "mkdata: %s: %s\n", c.path.c_str(), why.c_str());
            ok = false;
        }
    });
    return ok;
}

// One clip's block of the sheet: its name and sizes, then its frames (each
// sub-clip after the one before, a wider gap between them), over felt green
// and, for masked frames, once more over the dialogs' grey.
Sheet ClipBlock(const Clip& c, const Frame* body, int maxW, uint32_t bg) {
    const uint32_t fg = 0xF0F0E0;
    const uint32_t under[2] = {0x4E6E56, 0x696969};
    // Tile faces are shown lying on the tile body, so this picks the clips whose path marks them
    // as face sets.
    bool face = body && c.path.find("Game/sk") != std::string::npos;
    Sheet s(maxW);
    char head[256];
    int w = c.frames.empty() ? 0 : c.frames[0].w, h = c.frames.empty() ? 0 : c.frames[0].h;
    std::string subs = c.tables.size() > 1 ? ", " + std::to_string(c.tables.size()) + " sub-clips" : "";
    const char* kind = c.frames.empty() ? "" : (c.frames[0].jpeg ? ", JPEG" : (c.frames[0].mask.empty() ? ", raw" : ", masked"));
    std::snprintf(head, sizeof head, "%s   %zu frame%s, %d x %d%s%s", c.path.c_str(), c.frames.size(),
                  c.frames.size() == 1 ? "" : "s", w, h, subs.c_str(), kind);
    s.Text(head, 0, 0, fg, bg, 13);
    int y = 20;
    // A clip with sub-clips is listed by its tables, so a frame used twice appears twice. With one
    // table or none, each frame appears once in storage order.
    std::vector<std::pair<int, bool>> items;  // frame, starts a sub-clip
    if (c.tables.size() > 1) {
        for (auto& t : c.tables)
            for (size_t j = 0; j < t.size(); ++j) items.push_back({t[j].frame, j == 0});
    } else {
        for (size_t i = 0; i < c.frames.size(); ++i) items.push_back({static_cast<int>(i), false});
    }
    bool masked = !c.frames.empty() && !c.frames[0].mask.empty();
    for (int pass = 0; pass < (masked ? 2 : 1); ++pass) {
        int x = 0, rowH = 0;
        for (auto [id, first] : items) {
            const Frame& f = c.frames[static_cast<size_t>(id)];
            // Wide pictures are thinned to fit: 800 pixels give step 3 and 267 columns, 400 give
            // step 2 and 200.
            int step = f.w > 700 ? 3 : (f.w > 300 ? 2 : 1);
            int dw = (f.w + step - 1) / step, dh = (f.h + step - 1) / step;
            if (first && x > 0) x += 8;
            if (x + dw > s.w) {
                x = 0;
                y += rowH + 6;
                rowH = 0;
            }
            // Built from the back: flat colour, then the body if its size matches the frame, then
            // the frame itself.
            std::vector<uint32_t> below(f.rgb.size(), under[pass]);
            if (face && body->w == f.w && body->h == f.h) below = Composite(*body, below);
            s.Put(Composite(f, below), f.w, f.h, x, y, step, bg);
            x += dw + 4;
            rowH = std::max(rowH, dh);
        }
        y += rowH + 6;
    }
    s.Grow(y, bg);
    return s;
}

bool WriteContactSheet(const std::vector<Clip>& clips, const std::string& pngPath, const std::string& title) {
    const uint32_t bg = 0x3C4A40;
    const Frame* body = nullptr;
    // The pointer leads into clips, which has to stay unchanged until the blocks are done. It
    // stays null without such a clip, and faces are then drawn on the flat colour.
    for (auto& c : clips)
        if (c.path == "clp/ld.clp" && !c.frames.empty()) body = &c.frames[0];
    auto blocks = ParallelMap<Sheet>(static_cast<int>(clips.size()), [&](int i) {
        return ClipBlock(clips[static_cast<size_t>(i)], body, 1480, bg);
    });
    Sheet s(1500);
    s.Grow(1, bg);
    s.Text(title, 10, 8, 0xF0F0E0, bg, 18);
    // Blocks flow left to right, a new row when the next does not fit.
    int x = 10, y = 38, rowH = 0;
    for (auto& b : blocks) {
        // The test for x > 10 keeps a block that already starts a row from opening another. Blocks
        // are at most 1480 wide, so from x 10 they end at 1490 and the copy below needs no
        // clipping.
        if (x > 10 && x + b.used > s.w - 10) {
            x = 10;
            y += rowH + 14;
            rowH = 0;
        }
        s.Grow(y + b.h, bg);
        for (int j = 0; j < b.h; ++j)
            for (int i = 0; i < b.used; ++i) s.px[static_cast<size_t>(y + j) * s.w + x + i] = b.px[static_cast<size_t>(j) * b.w + i];
        x += b.used + 24;
        rowH = std::max(rowH, b.h);
    }
    s.Grow(y + rowH + 8, bg);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path(), ec);
    return plat::WritePng(pngPath, s.px.data(), s.w, s.h);
}

}  // namespace art
