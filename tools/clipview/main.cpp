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
constexpr int kPageHeight = 4000;

// The frame is borrowed from its clip, so the clips are deleted only after the last page has been
// drawn.
struct Cell {
    const OBitmap* frame;
    std::string label;
};

struct Row {
    std::string title;
    std::vector<Cell> cells;
};

// The area is cut to the bitmap, since a frame that began on an earlier page has a negative y0.
// Squares are 6 pixels wide and counted from the frame's own corner, so the pattern runs on across
// a page break: with y0 = -10, row 0 lies in square row 10 / 6 = 1.
void Checker(OBitmap& b, int x0, int y0, int w, int h) {
    for (int y = std::max(0, y0); y < std::min(b.Height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(b.Width(), x0 + w); ++x)
            b.SetPixel(x, y, (((x - x0) / 6 + (y - y0) / 6) & 1) ? 0xB8B8B8 : 0xE8E8E8);
}

// The frames of a clip, or of one of its sub-clips (prefix "s:").
void AddFrames(Row& row, const std::string& prefix, const OClip* clip) {
    for (int i = 0; i < static_cast<int>(clip->Frames().size()); ++i) {
        const OBitmap* f = clip->Frames()[i];
        // A label reads like "2:0 44x56 m": sub-clip 2, frame 0, its size, and an m when the frame
        // has a mask.
        char label[80];
        std::snprintf(label, sizeof label, "%s%d %dx%d%s", prefix.c_str(), i, f->Width(), f->Height(),
                      f->GetMask() ? " m" : "");
        row.cells.push_back({f, label});
    }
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
            // A clip that fails to load still gets a titled row without cells, so the sheet shows
            // the gap. The other clips are drawn as usual, and the exit code becomes 1.
            rows.push_back({std::string(argv[a]) + ": cannot load", {}});
            ++failed;
            continue;
        }
        Row row{argv[a], {}};
        if (clip->HasSubClips()) {
            row.title += "  " + std::to_string(clip->GetSubClipCount()) + " sub-clips (sub-clip:frame)";
            for (int s = 0; s < clip->GetSubClipCount(); ++s)
                AddFrames(row, std::to_string(s) + ":", clip->GetSubClip(s));
        } else {
            row.title += "  " + std::to_string(clip->Frames().size()) + " frames";
            AddFrames(row, "", clip);
        }
        rows.push_back(row);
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
            // Narrow frames still take 60 pixels to leave room for their label. Such cells advance
            // x by 66, so 24 fit on a line: the last starts at 6 + 23 * 66 = 1524 and ends at
            // 1584, within 1600.
            int cw = std::max(c.frame->Width(), 60);
            // The second condition lets a frame wider than the limit stay at the start of a line;
            // wrapping there would only add an empty line.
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
    // Drawn in pages of at most kPageHeight rows of pixels: out.png, out-2.png, ...
    const int width = std::min(sheetW, kMaxWidth + 200);
    bool ok = true;
    int page = 0;
    // For y = 9000 the pages start at 0, 4000 and 8000. Each gets kPad extra rows at its foot, so
    // those rows appear again at the top of the next page.
    for (int top = 0; top < y; top += kPageHeight, ++page) {
        OBitmap sheet;
        if (!sheet.Create(width, std::min(kPageHeight, y - top) + kPad, 0x404848)) return 1;
        TheFont = OFont(0xF0F0F0, 0x404848, 0, 8, "Arial");
        for (auto& [t, ty] : titles) sheet.TextOut(t.c_str(), kPad, ty - top + 1);
        TheFont = OFont(0xD0D0D0, 0x404848, 0, 7, "Arial");
        // Every cell is drawn on every page, which relies on the bitmap cutting off what falls
        // outside. A frame across a page border thus shows its parts on both pages.
        for (const Placed& p : placed) {
            const OBitmap* f = p.cell->frame;
            Checker(sheet, p.x, p.y - top, f->Width(), f->Height());
            sheet.Draw(f, p.x, p.y - top);
            sheet.TextOut(p.cell->label.c_str(), p.x, p.y - top + f->Height() + 2);
        }
        std::vector<uint32_t> rgb(size_t(sheet.Width()) * sheet.Height());
        for (int yy = 0; yy < sheet.Height(); ++yy)
            for (int xx = 0; xx < sheet.Width(); ++xx)
                rgb[size_t(yy) * sheet.Width() + xx] = uint32_t(sheet.GetPixel(xx, yy));
        std::string out = argv[1];
        if (page > 0) {
            // Page 2 of "out.png" becomes "out-2.png". Without ".png" in the name, substr takes
            // the whole of it and the number is put at the end.
            size_t dot = out.rfind(".png");
            out = out.substr(0, dot) + "-" + std::to_string(page + 1) + (dot == std::string::npos ? "" : ".png");
        }
        // The write stands before the && so that later pages are still written after one has
        // failed.
        ok = plat::WritePng(out, rgb.data(), sheet.Width(), sheet.Height()) && ok;
    }
    for (OClip* c : clips) delete c;
    if (!ok) {
        std::fprintf(stderr, "clipview: cannot write %s\n", argv[1]);
        return 1;
    }
    return failed ? 1 : 0;
}
