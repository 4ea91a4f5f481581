// The three glyph fonts of the labels: light letters with a dark outline in
// equal cells on one baseline, smooth edges through masks.
#include <algorithm>
#include <cmath>

#include "tools/lib/Art.h"
#include "tools/lib/Parallel.h"

namespace art {

using namespace raster;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SS = 4;

struct FontStyle {
    GlyphCell cell;
    float em;        // renderer pixel height
    float baseline;  // row of the baseline in the cell
    float outline;   // outline width in pixels
    Color top, bottom, edge;
    float shadow;    // opacity of the drop shadow (one pixel down and right), 0 for none
};

const FontStyle kStyles[3] = {
    {kGlyphCells[0], 24.0f, 23.0f, 1.8f, Rgb(0xFFF8DC), Rgb(0xF2B431), Rgb(0x341804), 0.55f},
    {kGlyphCells[1], 16.5f, 15.8f, 1.2f, Rgb(0xFFFCEE), Rgb(0xF6D68A), Rgb(0x2A1405), 0.0f},
    {kGlyphCells[2], 13.0f, 13.0f, 1.0f, Rgb(0xFFFFFF), Rgb(0xF2E2B6), Rgb(0x2A1405), 0.0f},
};

Frame Glyph(const FontStyle& st, int index) {
    const int cw = st.cell.w * SS, ch = st.cell.h * SS;
    int em = static_cast<int>(std::lround(st.em * SS));
    // The baseline of the renderer's line box: the foot of a capital H; and
    // how far round letters reach below it (the foot of an O).
    struct Base {
        int em = -1, line = 0, roundFoot = 0;
    };
    static thread_local Base cachedBase;
    if (cachedBase.em != em) {
        Rect h = InkBox(RenderText(kFont, 0, em, "H").mask), o = InkBox(RenderText(kFont, 0, em, "O").mask);
        cachedBase = {em, h.y + h.h, o.y + o.h - (h.y + h.h)};
    }
    int lineBase = cachedBase.line;
    TextMask t = RenderText(kFont, 0, em, GlyphText(index));
    Rect ink = InkBox(t.mask);
    Image img(cw, ch);
    if (ink.w == 0) return MaskedFrame(img.Downsample(SS));
    Mask glyph = Crop(t.mask, ink);
    // Room inside the cell for the letter, its outline and its shadow.
    float pad = st.outline + 1.0f, padFar = pad + (st.shadow > 0 ? 1.0f : 0.0f);
    float roomW = (st.cell.w - pad - padFar) * SS;
    float top = ink.y - lineBase, bottom = ink.y + ink.h - lineBase;  // relative to the baseline
    float roomUp = (st.baseline - pad) * SS, roomDown = (st.cell.h - st.baseline - padFar) * SS;
    // Every glyph keeps the font's size and its place on the baseline, so
    // that letters and digits share their top and foot. A letter that reaches
    // below the foot of an O (the J of this font; the Q keeps its tail within
    // the room under the baseline) is squashed from its own top down, so that
    // it keeps the capitals' height. Other marks that reach below the room
    // are lifted when they fit (comma, underscore, brackets, @), else squashed.
    bool letter = index < 36 || (index >= 54 && index <= 57);
    float floor = letter && GlyphText(index) != "Q" ? std::min<float>(roomDown, cachedBase.roundFoot) : roomDown;
    float newTop = std::max(top, -roomUp), newBottom = std::min(bottom, floor);
    if (!letter && bottom > floor && top - (bottom - floor) >= -roomUp) {
        newTop = top - (bottom - floor);
        newBottom = floor;
    }
    float sy = (newBottom - newTop) / (bottom - top);
    float sx = std::min(1.f, roomW / ink.w);
    int gw = std::max(1, static_cast<int>(std::lround(ink.w * sx)));
    int gh = std::max(1, static_cast<int>(std::lround(ink.h * sy)));
    if (gw != ink.w || gh != ink.h) glyph = Resample(glyph, gw, gh);
    top = newTop;
    Mask placed(cw, ch);
    int ox = static_cast<int>(std::lround(pad * SS + (roomW - gw) / 2.f));
    int oy = static_cast<int>(std::lround(st.baseline * SS + top));
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            int tx = ox + x, ty = oy + y;
            if (tx >= 0 && ty >= 0 && tx < cw && ty < ch) placed.Ref(tx, ty) = glyph.At(x, y);
        }
    Mask outer = Dilate(placed, st.outline * SS);
    if (st.shadow > 0) img.Fill(Moved(Blur(outer, 0.5f * SS), SS, SS), WithAlpha(Rgb(0x000000), st.shadow));
    img.Fill(outer, st.edge);
    float capTop = (st.baseline - st.em * 0.73f) * SS, base = st.baseline * SS;
    img.Fill(placed, Linear(0, capTop, st.top, 0, base, st.bottom));
    return MaskedFrame(img.Downsample(SS));
}

}  // namespace

std::string GlyphText(int i) {
    static const char* kRest[] = {"!", ".", "-", ":", "?", "@", "_", "^", "+", ",", "#", "\"",
                                  "*", "(", ")", "\\", "/", "=", "Ä", "Ö", "ß", "Ü", "'"};
    if (i < 0 || i >= kGlyphCount) return "";
    if (i < 10) return std::string(1, static_cast<char>('0' + i));
    if (i < 36) return std::string(1, static_cast<char>('A' + i - 10));
    return kRest[i - 36];
}

std::vector<Clip> GlyphClips() {
    std::vector<Clip> out;
    for (int f = 0; f < 3; ++f) {
        Clip c;
        c.path = "clp/a" + std::to_string(f + 1) + ".clp";
        c.frames = ParallelMap<Frame>(kGlyphCount, [f](int i) { return Glyph(kStyles[f], i); });
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace art
