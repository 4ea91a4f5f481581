// Controls and frames: bubbles for buttons and titles, the shared button
// pictures, check and radio boxes, arrows, the slider, the title-strip
// pictures, the layer boxes of the editor, the dialog frames, the question
// box and the bonus picture.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/lib/Art.h"
#include "tools/lib/ArtTextures.h"
#include "tools/lib/Parallel.h"

namespace art {

using namespace raster;

namespace {

const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SS = 4;
constexpr float kPi = 3.14159265f;

Frame Transparent(int w, int h) { return MaskedFrame(Image(w, h)); }

// A clip whose tables are sub-clips of one frame each, keyed as given.
void Tables(Clip& c, const std::vector<int>& frames, int key) {
    for (int f : frames) c.AddTable({f}, key);
}

// ------------------------------------------------------------- bubbles ----

struct BubbleLook {
    Color top, mid, bottom, edge, rim;
    float radius;  // corner radius in pixels (half the height for a capsule)
};

const BubbleLook kButtonLook = {ink::kAmberTop, ink::kAmberMid, ink::kAmberBottom, ink::kOutline, Rgb(0xFFE6A8), 12};
const BubbleLook kTitleLook = {Rgb(0xB8432C), Rgb(0x7C2016), Rgb(0x460C08), Rgb(0x1C0402), ink::kGold, 13};

Image Bubble(int w, int h, const BubbleLook& look, bool hover) {
    Image img(w * SS, h * SS);
    float r = look.radius * SS;
    Sdf shape = Box(0.5f * SS, 0.5f * SS, (w - 0.5f) * SS, (h - 0.5f) * SS, r);
    Color top = hover ? Lighten(look.top, 0.22f) : look.top;
    Color mid = hover ? Lighten(look.mid, 0.16f) : look.mid;
    Color bottom = hover ? Lighten(look.bottom, 0.10f) : look.bottom;
    float H = static_cast<float>(h * SS);
    img.Fill(shape, [&](float, float y) {
        float t = y / H;
        return t < 0.5f ? Mix(top, mid, t / 0.5f) : Mix(mid, bottom, (t - 0.5f) / 0.5f);
    });
    // The thin highlight along the top.
    Sdf gloss = Intersect(Grow(shape, -2.2f * SS), Box(-1e4f, 0, 1e4f, H * 0.40f, 0));
    img.Fill(gloss, Linear(0, 2.0f * SS, WithAlpha(Rgb(0xFFFFFF), hover ? 0.55f : 0.42f), 0, H * 0.42f,
                           WithAlpha(Rgb(0xFFFFFF), 0.02f)));
    // A fine light rim inside the dark edge; on hover a warm glow.
    img.Fill(Outline(Grow(shape, -1.6f * SS), 0.7f * SS), WithAlpha(look.rim, hover ? 0.75f : 0.35f));
    img.Fill(Outline(Grow(shape, -0.55f * SS), 1.1f * SS), look.edge);
    return img.Downsample(SS);
}

// Left cap, right cap and middle piece of one bubble look: frames h rows
// high with the capsule in bodyH rows from row top.
void BubbleClips(std::vector<Clip>& out, const std::string& left, const std::string& right, const std::string& piece,
                 int capW, int pieceW, int h, int top, int bodyH, const BubbleLook& look) {
    const int w = 2 * capW + pieceW;
    Image full[2] = {Image(w, h), Image(w, h)};
    for (int hover = 0; hover < 2; ++hover) full[hover].Draw(Bubble(w, bodyH, look, hover == 1), 0, top);
    struct Part {
        const std::string* path;
        int x, w;
    } parts[3] = {{&left, 0, capW}, {&right, capW + pieceW, capW}, {&piece, capW, pieceW}};
    for (auto& p : parts) {
        Clip c;
        c.path = *p.path;
        int n = c.Add(MaskedFrame(full[0].Cropped(p.x, 0, p.w, h)));
        int hv = c.Add(MaskedFrame(full[1].Cropped(p.x, 0, p.w, h)));
        int none = c.Add(Transparent(p.w, h));
        // Normal, hover, and an overlay layer that adds nothing.
        Tables(c, {n, hv, none, none}, static_cast<int>(kKey));
        out.push_back(std::move(c));
    }
}

// ----------------------------------------------------- small pictures ----

// Draws a symbol (given as a mask at SS) light with a dark outline.
Image Symbol(int w, int h, const Mask& m, bool hover) {
    Image img(w * SS, h * SS);
    Mask outer = Dilate(m, 1.3f * SS);
    if (hover) img.Fill(Blur(outer, 1.5f * SS), WithAlpha(Rgb(0xFFD050), 0.8f));
    img.Fill(outer, Rgb(0x2A1405));
    img.Fill(m, Linear(0, 0, hover ? Rgb(0xFFFFF0) : Rgb(0xFFF6DC), 0, static_cast<float>(h * SS),
                       hover ? Rgb(0xFFD860) : Rgb(0xE8C888)));
    return img.Downsample(SS);
}

Mask TitleIcon(int kind, int w, int h) {
    auto S = [](float v) { return v * SS; };
    int W = w * SS, H = h * SS;
    float cx = w / 2.f, cy = h / 2.f;
    switch (kind) {
    case 0:  // close
        return Rasterize(Union(Capsule(S(cx - 4.2f), S(cy - 4.2f), S(cx + 4.2f), S(cy + 4.2f), S(1.3f)),
                               Capsule(S(cx - 4.2f), S(cy + 4.2f), S(cx + 4.2f), S(cy - 4.2f), S(1.3f))),
                         W, H);
    case 1:  // minimise
        return Rasterize(Capsule(S(cx - 4.5f), S(cy + 4), S(cx + 4.5f), S(cy + 4), S(1.4f)), W, H);
    case 2:  // full screen
        return Rasterize(Union(Outline(Box(S(cx - 5), S(cy - 4.5f), S(cx + 5), S(cy + 5), S(1)), S(1.6f)),
                               Box(S(cx - 5), S(cy - 4.8f), S(cx + 5), S(cy - 2.2f), S(0.8f))),
                         W, H);
    case 3:  // help
        return FitText(kSansBold, 0, "?", W, static_cast<int>(S(13)));
    default: {  // mail
        Sdf env = Outline(Box(S(cx - 6), S(cy - 4), S(cx + 6), S(cy + 4.5f), S(1)), S(1.4f));
        Sdf flap = Union(Capsule(S(cx - 5.5f), S(cy - 3.5f), S(cx), S(cy + 1), S(0.7f)),
                         Capsule(S(cx + 5.5f), S(cy - 3.5f), S(cx), S(cy + 1), S(0.7f)));
        return Rasterize(Union(env, flap), W, H);
    }
    }
}

void TitleButtons(std::vector<Clip>& out) {
    const char* names[5] = {"clp/cl.clp", "clp/minl.clp", "clp/ml.clp", "clp/hl.clp", "clp/maill.clp"};
    const int w = kGlyphCells[1].w, h = kBubbleBodyH - 4;
    for (int k = 0; k < 5; ++k) {
        Mask m = TitleIcon(k, w, h);
        if (k == 3) {  // centre the question mark
            Mask centred(w * SS, h * SS);
            Rect r = InkBox(m);
            int ox = (w * SS - r.w) / 2 - r.x, oy = (h * SS - r.h) / 2 - r.y;
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x)
                    if (x + ox >= 0 && y + oy >= 0 && x + ox < centred.w && y + oy < centred.h)
                        centred.Ref(x + ox, y + oy) = m.At(x, y);
            m = centred;
        }
        Clip c;
        c.path = names[k];
        int n = c.Add(MaskedFrame(Symbol(w, h, m, false)));
        int hv = c.Add(MaskedFrame(Symbol(w, h, m, true)));
        int none = c.Add(Transparent(w, h));
        // The whole picture takes the pointer: no colour key.
        Tables(c, {n, hv, none, none}, kNoKey);
        out.push_back(std::move(c));
    }
}

// A round push button with a symbol: normal, pressed, hover.
Image RoundButton(int w, int h, const Mask& symbol, int state) {
    Image img(w * SS, h * SS);
    float r = std::min(w, h) * SS / 2.f - 0.6f * SS;
    float cx = w * SS / 2.f, cy = h * SS / 2.f;
    Color top = state == 2 ? Lighten(ink::kAmberTop, 0.2f) : ink::kAmberTop;
    Color bottom = state == 1 ? Scale(ink::kAmberBottom, 0.8f) : ink::kAmberBottom;
    if (state == 1) std::swap(top, bottom);
    img.Fill(Circle(cx, cy, r), Linear(0, cy - r, top, 0, cy + r, bottom));
    img.Fill(Outline(Circle(cx, cy, r - 0.35f * SS), 0.9f * SS), ink::kOutline);
    img.Fill(Outline(Circle(cx, cy, r - 1.4f * SS), 0.6f * SS), WithAlpha(Rgb(0xFFE6A8), state == 2 ? 0.8f : 0.35f));
    Mask outer = Dilate(symbol, 1.0f * SS);
    int d = state == 1 ? SS / 2 : 0;
    img.Fill(Moved(outer, d, d), Rgb(0x2A1405));
    img.Fill(Moved(symbol, d, d), state == 2 ? Rgb(0xFFFFF0) : Rgb(0xFFF0D0));
    return img.Downsample(SS);
}

Mask Arrow(int w, int h, float dirX, float dirY, float size) {
    float cx = w * SS / 2.f, cy = h * SS / 2.f, s = size * SS;
    // A triangle pointing along (dirX, dirY).
    float px = -dirY, py = dirX;
    std::vector<Point> tri = {{cx + dirX * s, cy + dirY * s},
                              {cx - dirX * s * 0.6f + px * s * 0.85f, cy - dirY * s * 0.6f + py * s * 0.85f},
                              {cx - dirX * s * 0.6f - px * s * 0.85f, cy - dirY * s * 0.6f - py * s * 0.85f}};
    return Rasterize(Grow(Polygon(tri), -0.4f * SS), w * SS, h * SS);
}

Clip ButtonClip(const std::string& path, int w, int h, const Mask& symbol) {
    Clip c;
    c.path = path;
    int f[3];
    for (int s = 0; s < 3; ++s) f[s] = c.Add(MaskedFrame(RoundButton(w, h, symbol, s)));
    Tables(c, {f[0], f[1], f[2]}, static_cast<int>(kKey));
    return c;
}

// A box of the check-box family; shape 0 square, 1 round. states: checked,
// pressed, hover.
Image BoxPicture(int w, int h, int shape, bool checked, bool pressed, bool hover, Color face, const Mask* label) {
    Image img(w * SS, h * SS);
    Sdf outer = shape == 0 ? Box(1.0f * SS, 1.0f * SS, (w - 1.0f) * SS, (h - 1.0f) * SS, 5.0f * SS)
                           : Circle(w * SS / 2.f, h * SS / 2.f, (std::min(w, h) / 2.f - 1.0f) * SS);
    if (hover) img.Fill(Blur(Rasterize(Grow(outer, 1.2f * SS), w * SS, h * SS), 1.2f * SS), WithAlpha(Rgb(0xFFC840), 0.85f));
    // A wooden rim and a sunken ivory well.
    img.Fill(outer, Linear(0, 0, Rgb(0xC07A30), 0, static_cast<float>(h * SS), Rgb(0x6A3410)));
    img.Fill(Outline(Grow(outer, -0.4f * SS), 0.8f * SS), ink::kOutline);
    Sdf well = Grow(outer, -3.0f * SS);
    Color wellTop = pressed ? Scale(face, 0.78f) : Scale(face, 0.88f);
    img.Fill(well, Linear(0, 0, wellTop, 0, static_cast<float>(h * SS), face));
    img.Fill(Outline(Grow(well, -0.3f * SS), 0.6f * SS), WithAlpha(Rgb(0x3A1A08), 0.7f));
    if (label) {
        // The chosen layer's box lights up.
        if (checked) {
            img.Fill(well, WithAlpha(Rgb(0xFFC840), 0.45f));
            img.Fill(Outline(Grow(well, -0.9f * SS), 1.1f * SS), Rgb(0xE8A020));
        }
        img.Fill(*label, checked ? Rgb(0x7A1A10) : Rgb(0x6A5A48));
    } else if (checked) {
        float cx = w * SS / 2.f, cy = h * SS / 2.f;
        if (shape == 0) {
            Sdf tick = Union(Capsule(cx - 6.0f * SS, cy + 0.2f * SS, cx - 1.8f * SS, cy + 4.6f * SS, 1.7f * SS),
                             Capsule(cx - 1.8f * SS, cy + 4.6f * SS, cx + 6.8f * SS, cy - 6.0f * SS, 1.7f * SS));
            img.Fill(Grow(tick, 0.9f * SS), WithAlpha(Rgb(0xFFFFFF), 0.6f));
            img.Fill(tick, Linear(0, cy - 6 * SS, Rgb(0x2FA050), 0, cy + 5 * SS, Rgb(0x0E5A28)));
        } else {
            float r = (std::min(w, h) / 2.f - 7.5f) * SS;
            img.Fill(Circle(cx, cy, r + 0.9f * SS), WithAlpha(Rgb(0xFFFFFF), 0.6f));
            img.Fill(Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, Rgb(0xF05040), Rgb(0x8A1010)));
        }
    }
    return img.Downsample(SS);
}

// The six pictures of a check box: unchecked, checked, each pressed, each hovered.
Clip BoxClip(const std::string& path, int w, int h, int shape, Color face, const Mask* label = nullptr) {
    Clip c;
    c.path = path;
    std::vector<int> f;
    const bool states[6][3] = {{false, false, false}, {true, false, false}, {false, true, false},
                               {true, true, false},   {false, false, true}, {true, false, true}};
    for (auto& s : states) f.push_back(c.Add(MaskedFrame(BoxPicture(w, h, shape, s[0], s[1], s[2], face, label))));
    Tables(c, f, static_cast<int>(kKey));
    return c;
}

// A groove for sliders and the help text's scroll track.
Image Groove(int w, int h) {
    Image img(w * SS, h * SS);
    float r = std::min(w, h) * SS / 2.f;
    Sdf s = Box(0.5f * SS, 0.5f * SS, (w - 0.5f) * SS, (h - 0.5f) * SS, r);
    img.Fill(s, Linear(0, 0, Rgb(0x1A0E06), 0, static_cast<float>(h * SS), Rgb(0x3A2414)));
    if (w > h) img.Fill(s, Linear(0, 0, Rgb(0x100804), 0, static_cast<float>(h * SS), Rgb(0x4A3018)));
    else img.Fill(s, Linear(0, 0, Rgb(0x100804), static_cast<float>(w * SS), 0, Rgb(0x3A2414)));
    img.Fill(Outline(Grow(s, -0.5f * SS), 1.0f * SS), WithAlpha(ink::kGoldDark, 0.9f));
    return img.Downsample(SS);
}

// A slider thumb, upright or lying: normal, pressed, hover.
Image Thumb(int w, int h, int state) {
    Image img(w * SS, h * SS);
    float r = std::min(w, h) * SS / 2.f - 0.5f * SS;
    Sdf s = Box(0.5f * SS, 0.5f * SS, (w - 0.5f) * SS, (h - 0.5f) * SS, r);
    Color top = state == 2 ? Lighten(ink::kAmberTop, 0.22f) : ink::kAmberTop;
    Color bottom = state == 1 ? Scale(ink::kAmberBottom, 0.8f) : ink::kAmberBottom;
    img.Fill(s, Linear(0, 0, top, static_cast<float>(w * SS), static_cast<float>(h * SS), bottom));
    img.Fill(Outline(Grow(s, -0.5f * SS), 1.0f * SS), ink::kOutline);
    img.Fill(Outline(Grow(s, -1.6f * SS), 0.6f * SS), WithAlpha(Rgb(0xFFE6A8), state == 2 ? 0.8f : 0.4f));
    // Three grip lines across the long side.
    bool upright = h > w;
    for (int i = -1; i <= 1; ++i) {
        float c = (upright ? h : w) * SS / 2.f + i * 3.0f * SS;
        float a = (upright ? w : h) * SS * 0.3f, b = (upright ? w : h) * SS * 0.7f;
        Sdf line = upright ? Capsule(a, c, b, c, 0.55f * SS) : Capsule(c, a, c, b, 0.55f * SS);
        img.Fill(Moved(line, 0.4f * SS, 0.5f * SS), WithAlpha(Rgb(0xFFE8B0), 0.7f));
        img.Fill(line, Rgb(0x4A2008));
    }
    return img.Downsample(SS);
}

Clip ThumbClip(const std::string& path, int w, int h) {
    Clip c;
    c.path = path;
    int f[3];
    for (int s = 0; s < 3; ++s) f[s] = c.Add(MaskedFrame(Thumb(w, h, s)));
    Tables(c, {f[0], f[1], f[2]}, static_cast<int>(kKey));
    return c;
}

// The name field of the game-over screen: a dark inset strip.
Image EditField(int w, int h, int state) {
    Image img(w * SS, h * SS);
    Sdf s = Box(0.5f * SS, 0.5f * SS, (w - 0.5f) * SS, (h - 0.5f) * SS, 4.0f * SS);
    img.Fill(s, Linear(0, 0, Rgb(0x2E2A04), 0, static_cast<float>(h * SS), Rgb(0x4A4408)));
    img.Fill(Outline(Grow(s, -0.5f * SS), 1.0f * SS), state == 0 ? ink::kOutline : ink::kGoldDark);
    img.Fill(Outline(Grow(s, -1.5f * SS), 0.8f * SS), WithAlpha(state == 2 ? ink::kGold : Rgb(0x000000), state == 2 ? 0.7f : 0.35f));
    return img.Downsample(SS);
}

// The bonus picture: a gold ingot.
Image Ingot(int w, int h) {
    Image img(w * SS, h * SS);
    auto S = [](float v) { return v * SS; };
    Color gold = Rgb(0xF2C040), dark = Rgb(0x9A6A10), light = Rgb(0xFFF0B0);
    // The boat-shaped base.
    img.Fill(Union(Ellipse(S(w / 2.f), S(h * 0.62f), S(w / 2.f - 1), S(h * 0.30f)),
                   Box(S(2.5f), S(h * 0.40f), S(w - 2.5f), S(h * 0.62f), S(3))),
             Linear(0, S(h * 0.35f), gold, 0, S(h * 0.95f), dark));
    // The raised middle.
    img.Fill(Ellipse(S(w / 2.f), S(h * 0.40f), S(w * 0.24f), S(h * 0.30f)), Linear(0, S(h * 0.1f), light, 0, S(h * 0.7f), gold));
    img.Fill(Outline(Ellipse(S(w / 2.f), S(h * 0.40f), S(w * 0.24f), S(h * 0.30f)), S(0.7f)), dark);
    img.Fill(Outline(Union(Ellipse(S(w / 2.f), S(h * 0.62f), S(w / 2.f - 1), S(h * 0.30f)),
                           Box(S(2.5f), S(h * 0.40f), S(w - 2.5f), S(h * 0.62f), S(3))),
                     S(0.9f)),
             Rgb(0x5A3A06));
    img.Fill(Capsule(S(w * 0.40f), S(h * 0.22f), S(w * 0.46f), S(h * 0.18f), S(0.8f)), WithAlpha(Rgb(0xFFFFFF), 0.8f));
    return img.Downsample(SS);
}

}  // namespace

std::vector<Clip> WidgetClips() {
    using Job = std::function<std::vector<Clip>()>;
    auto one = [](std::function<Clip()> f) -> Job { return [f] { return std::vector<Clip>{f()}; }; };
    std::vector<Job> jobs;
    // Bubbles: pieces as wide as a glyph of the font drawn on them.
    jobs.push_back([] {
        std::vector<Clip> out;
        BubbleClips(out, "clp/lv.clp", "clp/rv.clp", "clp/eb.clp", kBubbleCapW, kGlyphCells[1].w, kBubbleH, kBubbleTop,
                    kBubbleBodyH, kButtonLook);
        return out;
    });
    jobs.push_back([] {
        std::vector<Clip> out;
        BubbleClips(out, "clp/blv.clp", "clp/brv.clp", "clp/beb.clp", kTitleCapW, kGlyphCells[0].w, kTitleH, kTitleTop,
                    kTitleBodyH, kTitleLook);
        return out;
    });
    jobs.push_back([] {
        std::vector<Clip> out;
        TitleButtons(out);
        return out;
    });
    // The shared button pictures.
    jobs.push_back(one([] {
        Clip c;  // but0: the help text's scroll track
        c.path = "clp/but0.clp";
        c.Add(MaskedFrame(Groove(20, 440)));
        c.AddTable({0}, static_cast<int>(kKey));
        return c;
    }));
    jobs.push_back(one([] {
        Clip c;  // but1: a plain push button
        c.path = "clp/but1.clp";
        int f[3];
        for (int s = 0; s < 3; ++s) {
            Image b = Bubble(120, kBubbleBodyH, kButtonLook, s == 2);
            if (s == 1) b.Modulate([](float, float) { return 0.85f; });
            f[s] = c.Add(MaskedFrame(b));
        }
        Tables(c, {f[0], f[1], f[2]}, static_cast<int>(kKey));
        return c;
    }));
    jobs.push_back(one([] {
        Clip c;  // but2: the name field
        c.path = "clp/but2.clp";
        int f[3];
        for (int s = 0; s < 3; ++s) f[s] = c.Add(MaskedFrame(EditField(16 * kGlyphCells[1].w, kBubbleH - 4, s)));
        Tables(c, {f[0], f[1], f[2]}, static_cast<int>(kKey));
        return c;
    }));
    jobs.push_back(one([] { return BoxClip("clp/but3.clp", 30, 30, 0, ink::kIvory); }));
    jobs.push_back(one([] { return ButtonClip("clp/but4.clp", 20, 20, Arrow(20, 20, 0, -1, 5)); }));
    jobs.push_back(one([] { return ButtonClip("clp/but5.clp", 20, 20, Arrow(20, 20, 0, 1, 5)); }));
    jobs.push_back(one([] { return ThumbClip("clp/but6.clp", 20, 40); }));
    jobs.push_back(one([] { return BoxClip("clp/but7.clp", 30, 30, 1, ink::kIvory); }));
    // Arrows of the tile-set and layout choice: n points left, p right.
    jobs.push_back(one([] { return ButtonClip("clp/bs/n.clp", 36, 36, Arrow(36, 36, -1, 0, 9)); }));
    jobs.push_back(one([] { return ButtonClip("clp/bs/p.clp", 36, 36, Arrow(36, 36, 1, 0, 9)); }));
    // The plain game-over screen's button: on to the next game.
    jobs.push_back(one([] { return ButtonClip("clp/bs/02.clp", 36, 36, Arrow(36, 36, 1, 0, 11)); }));
    // The editor's layer boxes, numbered, in the layer's colour.
    for (int i = 1; i <= kLayerCount; ++i)
        jobs.push_back(one([i] {
            // The number, centred in the box.
            Mask digit = FitText(kSansBold, 0, std::to_string(i), 16 * SS, 15 * SS), label(30 * SS, 30 * SS);
            for (int y = 0; y < digit.h; ++y)
                for (int x = 0; x < digit.w; ++x) label.Ref(x + 7 * SS, y + 15 * SS / 2) = digit.At(x, y);
            return BoxClip("clp/bs/" + std::to_string(i) + ".clp", 30, 30, 0, LayerTint(i - 1), &label);
        }));
    // The volume sliders.
    jobs.push_back(one([] {
        Clip c;
        c.path = "clp/scroll/isph.clp";
        c.Add(MaskedFrame(Groove(200, 12)));
        c.AddTable({0}, static_cast<int>(kKey));
        return c;
    }));
    jobs.push_back(one([] { return ThumbClip("clp/scroll/isb.clp", 16, 26); }));
    // Dialog frames. jp0 fills the screen, jp1 is the question dialogs'
    // and the layout chooser's (their windows are 5 pixels larger for the
    // drop shadow), jp2 a middle size; sqw is the question box's picture.
    auto frame = [&](const std::string& path, int w, int h, int border, uint32_t seed) {
        return one([=] {
            Clip c;
            c.path = path;
            c.Add(OpaqueFrame(Panel(w, h, border, seed, ink::kTeal, true), 0, true, 92));
            c.AddTable({0}, kNoKey);
            return c;
        });
    };
    // The screens put titles 15 pixels below the top and their lowest
    // buttons 15 to 20 pixels above the bottom (plus a glyph's height): the
    // frames of the full-size screens and the questions keep their lines
    // outside that.
    jobs.push_back(frame("clp/jp0.clp", 800, 600, 10, 101));
    jobs.push_back(frame("clp/jp1.clp", kDialogW, kDialogH, 10, 102));
    jobs.push_back(frame("clp/jp2.clp", 600, 420, 20, 103));
    jobs.push_back(frame("clp/sqw.clp", kQuestionW, kQuestionH, 16, 104));
    jobs.push_back(one([] {
        Clip c;
        c.path = "clp/v.clp";
        c.Add(MaskedFrame(Ingot(28, 22)));
        return c;
    }));
    auto parts = ParallelMap<std::vector<Clip>>(static_cast<int>(jobs.size()), [&](int i) { return jobs[static_cast<size_t>(i)](); });
    std::vector<Clip> out;
    for (auto& p : parts)
        for (auto& c : p) out.push_back(std::move(c));
    return out;
}

}  // namespace art
