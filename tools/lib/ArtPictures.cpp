// Full pictures: the backgrounds of the game kinds, the editor and the menu
// screens, the splash, the farewell picture, the game-kind explanation and
// the more-games screen's small pictures.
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
const char* kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kPi = 3.14159265f;

// Text centred on (cx, cy) by its ink, light with a dark outline and shadow.
void Label(Image& img, const char* font, const std::string& utf8, int size, float cx, float cy, const Paint& fill,
           Color edge, float edgeWidth, float shadow) {
    TextMask t = RenderText(font, 0, size, utf8);
    Rect ink = InkBox(t.mask);
    if (ink.w == 0) return;
    Mask m = Crop(t.mask, ink);
    int x = static_cast<int>(std::lround(cx - ink.w / 2.f)), y = static_cast<int>(std::lround(cy - ink.h / 2.f));
    DrawText(img, m, x, y, fill, edge, edgeWidth, WithAlpha(Rgb(0x000000), shadow), shadow > 0 ? 2.0f : 0, 2, 3);
}

Paint GoldText(float y0, float y1) {
    return [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
        return t < 0.5f ? Mix(Rgb(0xFFF6C8), Rgb(0xF6C44A), t * 2) : Mix(Rgb(0xF6C44A), Rgb(0xC07818), (t - 0.5f) * 2);
    };
}

// The wooden band along the top of the game screen, behind its title strip:
// the first row of counters and buttons (y 3 to 5) lies on it, the second
// (from y 36 on) below its line.
constexpr int kBandH = 36;

void TopBand(Image& img, int h, uint32_t seed, Color wood = Rgb(0x40200F), Color line = Rgb(0x1A0804)) {
    Image band = Wood(img.w, h, seed, wood);
    band.Modulate([&](float, float y) { return 1.15f - 0.35f * y / h; });
    img.Fill(Blur(Rasterize(Box(-10, -10, img.w + 10.f, h + 1.f, 0), img.w, h + 12), 3.0f), WithAlpha(Rgb(0x000000), 0.5f));
    img.Draw(band, 0, 0);
    img.Fill(Box(0, h - 2.5f, static_cast<float>(img.w), h - 1.0f, 0), ink::kGold);
    img.Fill(Box(0, h - 1.0f, static_cast<float>(img.w), static_cast<float>(h), 0), line);
}

// A faint inlaid double line around the field with small knots at the
// corners: the only ornament of the backgrounds, away from the tiles.
void Inlay(Image& img, float top, Color c, float alpha) {
    float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
    float x0 = 12, y0 = top + 10, x1 = w - 12, y1 = h - 12;
    img.Fill(Outline(Box(x0, y0, x1, y1, 6), 1.2f), WithAlpha(c, alpha));
    img.Fill(Outline(Box(x0 + 5, y0 + 5, x1 - 5, y1 - 5, 4), 0.8f), WithAlpha(c, alpha * 0.7f));
    for (float x : {x0, x1})
        for (float y : {y0, y1}) {
            Sdf knot = Polygon({{x, y - 7}, {x + 7, y}, {x, y + 7}, {x - 7, y}});
            img.Fill(Subtract(knot, Grow(Polygon({{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}}), 0)), WithAlpha(c, alpha * 1.4f));
        }
}

Clip Jpeg(const std::string& path, const Image& img, int quality = 93) {
    Clip c;
    c.path = path;
    c.Add(OpaqueFrame(img, 0, true, quality));
    // Backgrounds key nothing: every colour of the picture is drawn.
    c.AddTable({0}, kNoKey);
    return c;
}

// ---------------------------------------------------------- backgrounds ----

Image ClassicBackground() {
    Image img = Felt(800, 600, 201, Rgb(0x1F4C37), 1.0f);
    Vignette(img, 0.32f);
    Inlay(img, kBandH, Rgb(0xA8E0C0), 0.10f);
    TopBand(img, kBandH, 202);
    return img;
}

Image SilkBackground() {
    Image img = Silk(800, 600, 211, Rgb(0x17414A), 1.0f);
    Vignette(img, 0.32f);
    Inlay(img, kBandH, Rgb(0xB0E4EC), 0.10f);
    TopBand(img, kBandH, 212);
    return img;
}

Image EditorBackground() {
    // Slate and blue-grey wood, far from the dark olive the editor keys.
    Image img = RicePaper(800, 600, 221, Rgb(0x4C6274));
    Vignette(img, 0.25f);
    TopBand(img, kBandH, 222, Rgb(0x34465C), Rgb(0x101828));
    return img;
}

Image MenuBackground() {
    // A narrow border: the screens on this picture put their titles and
    // labels at y 15 and x 10, inside the gold hairline.
    constexpr int kBorder = 8;
    Image img = Panel(800, 600, kBorder, 231, Rgb(0x1B4A3E), true);
    // A soft glow in the middle, where the buttons stand.
    img.Fill(Blur(Rasterize(Ellipse(400, 300, 240, 200), 800, 600), 60), WithAlpha(Rgb(0x7FC8A0), 0.10f));
    // A faint emblem behind the buttons: a double ring with the game's name.
    Color mark = WithAlpha(Rgb(0xBFE8D0), 0.055f);
    img.Fill(Outline(Circle(400, 300, 228), 3), mark);
    img.Fill(Outline(Circle(400, 300, 216), 1.2f), mark);
    Mask name = FitText(kCjkFont, 0, "\xE9\xBA\xBB\xE5\xB0\x87", 340, 170);  // 麻將
    img.Fill(name, mark, 230, 215);
    return img;
}

// --------------------------------------------------------- tiles shown ----

void DrawTile(Image& img, TileSet set, int face, int scale, float cx, float cy, float degrees, float shadow = 0.45f) {
    Image t = TilePicture(set, face, scale);
    // A soft shadow under the tile.
    Image sh(t.w + 24, t.h + 24);
    Mask silhouette(sh.w, sh.h);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) silhouette.Ref(x + 12, y + 12) = t.Alpha(x, y);
    sh.Fill(Blur(silhouette, 4.0f * scale / 2), WithAlpha(Rgb(0x000000), shadow));
    float a = degrees * kPi / 180;
    img.DrawTransformed(sh, cx + 4.f * scale, cy + 5.f * scale, a, 1.0f);
    img.DrawTransformed(t, cx, cy, a, 1.0f);
}

Image Lacquer(int w, int h, uint32_t seed) {
    Image img(w, h);
    float cx = w / 2.f, cy = h * 0.42f, r = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
            float n = Fbm(x / 120.f, y / 120.f, 3, seed);
            Color c = Mix(Rgb(0x9A2A18), Rgb(0x3A0A06), std::clamp(d * 1.15f + (n - 0.5f) * 0.25f, 0.f, 1.f));
            img.Set(x, y, c);
        }
    return img;
}

void GoldBorder(Image& img, float inset) {
    float w = static_cast<float>(img.w), h = static_cast<float>(img.h);
    img.Fill(Outline(Box(inset, inset, w - inset, h - inset, 6), 2.0f), ink::kGold);
    img.Fill(Outline(Box(inset + 5, inset + 5, w - inset - 5, h - inset - 5, 4), 0.9f), WithAlpha(ink::kGold, 0.7f));
}

Image Splash() {
    Image img = Lacquer(400, 400, 241);
    GoldBorder(img, 8);
    DrawTile(img, TileSet::Classic, 0, 2, 112, 268, -24);
    DrawTile(img, TileSet::Classic, 27, 2, 168, 252, -9);
    DrawTile(img, TileSet::Classic, 32, 2, 232, 252, 7);
    DrawTile(img, TileSet::Classic, 31, 2, 290, 270, 21);
    Label(img, kSerifBold, "Tamarel", 62, 200, 74, GoldText(48, 100), Rgb(0x2A0C04), 2.5f, 0.6f);
    Label(img, kSansBold, "Mah Jong", 40, 200, 134, GoldText(118, 152), Rgb(0x2A0C04), 2.0f, 0.6f);
    Label(img, kCjkFont, "麻將", 22, 200, 368, Solid(WithAlpha(Rgb(0xF0C060), 0.85f)), Rgb(0x2A0C04), 1.0f, 0);
    return img;
}

Image Farewell() {
    Image img = Lacquer(800, 600, 251);
    GoldBorder(img, 12);
    Label(img, kSerifBold, "Auf Wiedersehen!", 64, 400, 120, GoldText(90, 150), Rgb(0x2A0C04), 2.5f, 0.6f);
    Label(img, kSansBold, "Danke f\xC3\xBCrs Spielen.", 30, 400, 190, Solid(Rgb(0xF6ECD0)), Rgb(0x2A0C04), 1.6f, 0.5f);
    int faces[6] = {31, 32, 33, 27, 34, 0};
    for (int i = 0; i < 6; ++i) {
        float t = (i - 2.5f) / 2.5f;
        DrawTile(img, TileSet::Classic, faces[i], 2, 400 + t * 230, 380 + t * t * 40, t * 22);
    }
    Label(img, kSansBold, "Ein Klick beendet das Spiel.", 18, 400, 548, Solid(Rgb(0xE8D8B0)), Rgb(0x2A0C04), 1.2f, 0);
    return img;
}

// ------------------------------------------------ game-kind explanation ----

void Sentence(Image& img, const std::string& a, const std::string& b, float cx, float y) {
    Label(img, kSansBold, a, 17, cx, y, Solid(Rgb(0xF6ECD0)), Rgb(0x140A04), 1.4f, 0.5f);
    Label(img, kSansBold, b, 17, cx, y + 24, Solid(Rgb(0xF6ECD0)), Rgb(0x140A04), 1.4f, 0.5f);
}

// An arrow along an ellipse from angle a0 to a1 (radians, growing clockwise
// on the screen), light gold with a dark edge.
void ArcArrow(Image& img, float cx, float cy, float rx, float ry, float a0, float a1, float width) {
    const int n = 40;
    std::vector<Point> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * i / n;
        pts.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    // The head points along the tangent at the end.
    Point e = pts.back(), b = pts[pts.size() - 3];
    float tx = e.x - b.x, ty = e.y - b.y, len = std::sqrt(tx * tx + ty * ty);
    tx /= len;
    ty /= len;
    float nx = -ty, ny = tx, hs = width * 2.4f;
    std::vector<Point> head = {{e.x + tx * hs * 1.1f, e.y + ty * hs * 1.1f}, {e.x + nx * hs, e.y + ny * hs}, {e.x - nx * hs, e.y - ny * hs}};
    Paint gold = GoldText(cy - ry, cy + ry);
    for (int pass = 0; pass < 2; ++pass) {
        float grow = pass == 0 ? 2.0f : 0.0f;
        Paint p = pass == 0 ? Solid(Rgb(0x2A0C04)) : gold;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Point u = pts[i], v = pts[i + 1];
            float r = width / 2 + grow;
            img.FillRegion(Capsule(u.x, u.y, v.x, v.y, r), p, std::min(u.x, v.x) - r - 2, std::min(u.y, v.y) - r - 2,
                           std::max(u.x, v.x) + r + 2, std::max(u.y, v.y) + r + 2);
        }
        img.FillRegion(Grow(Polygon(head), grow), p, e.x - hs * 2 - 4, e.y - hs * 2 - 4, e.x + hs * 2 + 4, e.y + hs * 2 + 4);
    }
}

Image Explanation() {
    Image img = Silk(800, 600, 261, Rgb(0x15393E), 1.0f);
    Vignette(img, 0.2f);
    // Four cards, one per kind, and a dark strip at the bottom for the check box.
    struct Card {
        float x0, y0, x1, y1;
    } cards[4] = {{8, 8, 396, 296}, {404, 8, 792, 296}, {8, 304, 396, 546}, {404, 304, 792, 546}};
    for (auto& c : cards) {
        img.Fill(Blur(Rasterize(Box(c.x0 + 3, c.y0 + 5, c.x1 + 3, c.y1 + 5, 10), 800, 600), 4), WithAlpha(Rgb(0x000000), 0.4f));
        img.Fill(Box(c.x0, c.y0, c.x1, c.y1, 10), WithAlpha(Rgb(0x2A5A58), 0.55f));
        img.Fill(Outline(Box(c.x0 + 0.5f, c.y0 + 0.5f, c.x1 - 0.5f, c.y1 - 0.5f, 10), 1.2f), ink::kGold);
    }
    img.Fill(Box(0, 550, 800, 600, 0), WithAlpha(Rgb(0x0A1A1C), 0.6f));
    img.Fill(Box(0, 550, 800, 551.5f, 0), WithAlpha(ink::kGold, 0.8f));
    // Classic: a matching pair lights up.
    DrawTile(img, TileSet::Classic, 32, 2, 112, 140, -6);
    DrawTile(img, TileSet::Classic, 5, 2, 202, 134, 2);
    DrawTile(img, TileSet::Classic, 32, 2, 292, 140, 8);
    Sentence(img, "Finde Paare gleicher freier Steine", "und r\xC3\xA4ume das Feld ab.", 202, 236);
    // Word: the letters of the pairs spell a word.
    const int word[4] = {'W' - 'A', 'O' - 'A', 'R' - 'A', 'D' - 'A'};
    for (int i = 0; i < 4; ++i) DrawTile(img, TileSet::Letters, word[i], 2, 478 + i * 78.f, 124 + (i % 2) * 6.f, -4 + i * 3.f);
    Sentence(img, "Die Buchstaben der Paare bilden", "englische W\xC3\xB6rter: Bonuspunkte!", 598, 236);
    // Arithmetic: a pair types an equation.
    const int sum[4] = {3, 10, 4, 14};
    for (int i = 0; i < 4; ++i) DrawTile(img, TileSet::Arithmetic, sum[i], 2, 62 + i * 72.f, 420, -3 + i * 2.f);
    Label(img, kSansBold, "7", 58, 356, 420, GoldText(395, 445), Rgb(0x2A0C04), 2.2f, 0.5f);
    Sentence(img, "Die Paare ergeben eine Rechnung:", "rechne sie aus, gib das Ergebnis ein.", 202, 492);
    // Shuffle: the tiles are mixed anew.
    DrawTile(img, TileSet::Classic, 27, 2, 566, 428, -10);
    DrawTile(img, TileSet::Classic, 13, 2, 630, 428, 10);
    ArcArrow(img, 598, 428, 118, 66, -kPi * 0.92f, -kPi * 0.18f, 6);
    ArcArrow(img, 598, 428, 118, 66, kPi * 0.08f, kPi * 0.82f, 6);
    Sentence(img, "Kein Paar mehr frei? Dann mische neu,", "aber nur ein paar Mal.", 598, 512);
    return img;
}

// --------------------------------------- the more-games screen's parts ----

Image Brighter(const Image& src, float k) {
    Image img = src;
    img.Modulate([k](float, float) { return k; });
    return img;
}

Clip ButtonPictures(const std::string& path, const Image& normal) {
    Clip c;
    c.path = path;
    int n = c.Add(MaskedFrame(normal));
    int p = c.Add(MaskedFrame(Brighter(normal, 0.85f)));
    int h = c.Add(MaskedFrame(Brighter(normal, 1.12f)));
    c.AddTable({n}, static_cast<int>(kKey));
    c.AddTable({p}, static_cast<int>(kKey));
    c.AddTable({h}, static_cast<int>(kKey));
    return c;
}

Image Medallion(const std::string& cjk, Color colour) {
    const int S = 4, n = 64;
    Image img(n * S, n * S);
    float c = n * S / 2.f;
    img.Fill(Circle(c, c, 30.5f * S), Linear(0, 0, Rgb(0xB8432C), 0, n * S, Rgb(0x460C08)));
    img.Fill(Outline(Circle(c, c, 29.5f * S), 1.6f * S), ink::kGold);
    img.Fill(Circle(c, c, 24.0f * S), ink::kIvory);
    Mask m = FitText(kCjkFont, 0, cjk, 34 * S, 34 * S);
    img.Fill(Dilate(m, 1.0f * S), colour, (n * S - m.w) / 2, (n * S - m.h) / 2);
    return img.Downsample(S);
}

}  // namespace

std::vector<Clip> PictureClips() {
    std::vector<std::function<Clip()>> jobs = {
        [] { return Jpeg("clp/gb1.clp", SilkBackground()); },
        [] { return Jpeg("clp/gb2.clp", ClassicBackground()); },
        [] { return Jpeg("clp/gb3.clp", EditorBackground()); },
        [] { return Jpeg("clp/sk2.clp", MenuBackground()); },
        [] { return Jpeg("clp/jp3.clp", Explanation(), 92); },
        [] {
            // The program keys the splash with 0x004129; it is stored raw so
            // that no pixel can turn into that colour.
            Clip c;
            c.path = "clp/i1.clp";
            Frame f = OpaqueFrame(Splash(), 0, false);
            for (auto& p : f.rgb)
                if (p == kSplashKey) p = kSplashKey + 0x000100;
            c.Add(std::move(f));
            c.AddTable({0}, kNoKey);
            return c;
        },
        [] { return Jpeg("clp/bck.clp", Farewell()); },
        [] { return ButtonPictures("clp/bd.clp", TilePicture(TileSet::Classic, 31, 1)); },
        [] { return ButtonPictures("clp/ba.clp", TilePicture(TileSet::Classic, 9, 1)); },
        [] { return ButtonPictures("clp/bc.clp", Medallion("中", Rgb(0xC4212B))); },
        [] { return ButtonPictures("clp/be.clp", Medallion("發", Rgb(0x1E7B3B))); },
    };
    return ParallelMap<Clip>(static_cast<int>(jobs.size()), [&](int i) { return jobs[static_cast<size_t>(i)](); });
}

}  // namespace art
