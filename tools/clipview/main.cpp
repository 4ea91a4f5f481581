// Renders clip files as PNG contact sheets: every frame, or every sub-clip's
// frames in a row, each labelled, on a checkerboard that shows transparency.
// Usage: clipview <out.png> <clip.clp> [more.clp ...]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

namespace {

constexpr int kPad = 6;
constexpr int kLabel = 14;
constexpr int kMaxWidth = 1600;

struct Cell {
    const OBitmap* frame;
    std::string label;
};

struct Row {
    std::string title;
    std::vector<Cell> cells;
};

void Checker(OBitmap& b, int x0, int y0, int w, int h) {
    for (int y = std::max(0, y0); y < std::min(b.Height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(b.Width(), x0 + w); ++x)
            b.SetPixel(x, y, (((x - x0) / 6 + (y - y0) / 6) & 1) ? 0xB8B8B8 : 0xE8E8E8);
}

void AddFrames(std::vector<Row>& rows, const std::string& title, const OClip* clip) {
    Row row{title, {}};
    for (int i = 0; i < static_cast<int>(clip->Frames().size()); ++i) {
        const OBitmap* f = clip->Frames()[i];
        char label[64];
        std::snprintf(label, sizeof label, "%d %dx%d%s", i, f->Width(), f->Height(), f->GetMask() ? " m" : "");
        row.cells.push_back({f, label});
    }
    rows.push_back(row);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clipview <out.png> <clip.clp> [more.clp ...]\n");
        return 2;
    }
    std::vector<OClip*> clips;
    std::vector<Row> rows;
    int failed = 0;
    for (int a = 2; a < argc; ++a) {
        auto* clip = new OClip;
        clips.push_back(clip);
        if (!clip->Load(argv[a])) {
            std::fprintf(stderr, "clipview: cannot load %s\n", argv[a]);
            rows.push_back({std::string(argv[a]) + ": cannot load", {}});
            ++failed;
            continue;
        }
        if (clip->HasSubClips()) {
            for (int s = 0; s < clip->GetSubClipCount(); ++s)
                AddFrames(rows, std::string(argv[a]) + "  sub-clip " + std::to_string(s), clip->GetSubClip(s));
        } else {
            AddFrames(rows, std::string(argv[a]) + "  " + std::to_string(clip->Frames().size()) + " frames",
                      clip);
        }
    }
    // Lay the rows out, wrapping long ones.
    struct Placed {
        const Cell* cell;
        int x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> titles;
    int y = kPad, sheetW = 200;
    for (const Row& r : rows) {
        titles.push_back({r.title, y});
        y += kLabel;
        int x = kPad, rowH = 0;
        for (const Cell& c : r.cells) {
            int cw = std::max(c.frame->Width(), 60);
            if (x + cw > kMaxWidth && x > kPad) {
                x = kPad;
                y += rowH + kLabel + kPad;
                rowH = 0;
            }
            placed.push_back({&c, x, y});
            x += cw + kPad;
            rowH = std::max(rowH, c.frame->Height());
            sheetW = std::max(sheetW, x);
        }
        y += rowH + kLabel + 2 * kPad;
    }
    OBitmap sheet;
    if (!sheet.Create(std::min(sheetW, kMaxWidth + 200), std::max(y, 20), 0x404848)) return 1;
    TheFont = OFont(0xF0F0F0, 0x404848, 0, 8, "Arial");
    for (auto& [t, ty] : titles) sheet.TextOut(t.c_str(), kPad, ty + 1);
    TheFont = OFont(0xD0D0D0, 0x404848, 0, 7, "Arial");
    for (const Placed& p : placed) {
        const OBitmap* f = p.cell->frame;
        Checker(sheet, p.x, p.y, f->Width(), f->Height());
        sheet.Draw(f, p.x, p.y);
        sheet.TextOut(p.cell->label.c_str(), p.x, p.y + f->Height() + 2);
    }
    std::vector<uint32_t> rgb(size_t(sheet.Width()) * sheet.Height());
    for (int yy = 0; yy < sheet.Height(); ++yy)
        for (int xx = 0; xx < sheet.Width(); ++xx) rgb[size_t(yy) * sheet.Width() + xx] = uint32_t(sheet.GetPixel(xx, yy));
    bool ok = plat::WritePng(argv[1], rgb.data(), sheet.Width(), sheet.Height());
    for (OClip* c : clips) delete c;
    if (!ok) {
        std::fprintf(stderr, "clipview: cannot write %s\n", argv[1]);
        return 1;
    }
    return failed ? 1 : 0;
}
