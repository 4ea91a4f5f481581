// Tile faces (two classic sets, letters, arithmetic), the layer bodies, the
// hint and selection tints, the drop shadow, the hover mark and the leaves of
// the removal effect.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/lib/Art.h"
#include "tools/lib/Parallel.h"

namespace art {

using namespace raster;

namespace {

// The CJK font draws the numerals, winds, dragons and bonus names; the sans font draws the corner
// indices, letters, digits and operators.
const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Drawings are made on canvases SS times the frame size and reduced in Finish. Any length given in
// frame pixels must therefore be multiplied by SS before it reaches the canvas.
constexpr int SS = 4;  // supersampling of tile drawings
constexpr float kPi = 3.14159265f;

// Ink colours as players know them.
struct Inks {
    // The tables below fill these fields by position, so a change of order here must be repeated
    // in both.
    Color blue, green, red, black, rim, faceTop, faceBottom, dark;
};

const Inks kClassicInks = {Rgb(0x1B4E9B), Rgb(0x1E7B3B), Rgb(0xC4212B), Rgb(0x1A1A2E),
                           Rgb(0xAE9A70), Rgb(0xF8F2E2), Rgb(0xEBE0C3), Rgb(0x0E3F20)};
const Inks kContrastInks = {Rgb(0x0F3C8C), Rgb(0x0B6B2C), Rgb(0xD0101E), Rgb(0x0A0A14),
                            Rgb(0x5E8A6C), Rgb(0xE4F2DE), Rgb(0xC2DCBE), Rgb(0x063318)};

// Draws in face coordinates (kFaceW x kFaceH) onto a supersampled frame canvas.
struct Pen {
    // The pen only refers to the canvas, so the image has to outlive it.
    Image& img;
    // With ox = 20 and s = 4, face x = 10 lands on canvas x = 60.
    float ox, oy, s;  // canvas = o + face * s
    float X(float fx) const { return ox + fx * s; }
    float Y(float fy) const { return oy + fy * s; }

    // The shape and the paint are in canvas coordinates, but the box is in face coordinates. The
    // box limits the pixels that are touched, so it must enclose the shape; the margin of 2 canvas
    // pixels leaves room for the soft edge.
    void Fill(const Sdf& sdf, const Paint& p, float fx0, float fy0, float fx1, float fy1) {
        img.FillRegion(sdf, p, X(fx0) - 2, Y(fy0) - 2, X(fx1) + 2, Y(fy1) + 2);
    }
    void Fill(const Sdf& sdf, Color c, float fx0, float fy0, float fx1, float fy1) { Fill(sdf, Solid(c), fx0, fy0, fx1, fy1); }

    void Disc(float cx, float cy, float r, Color c) {
        Fill(Circle(X(cx), Y(cy), r * s), c, cx - r, cy - r, cx + r, cy + r);
    }
    void RingAt(float cx, float cy, float r, float width, Color c) {
        // The circle is pulled in by half the width so that the band ends at r instead of spilling
        // past it. For r = 16.5 and width 0.5 the band is centred on 16.25.
        Fill(Outline(Circle(X(cx), Y(cy), (r - width / 2) * s), width * s), c, cx - r, cy - r, cx + r, cy + r);
    }
    void Line(float ax, float ay, float bx, float by, float r, Color c) {
        Fill(Capsule(X(ax), Y(ay), X(bx), Y(by), r * s), c, std::min(ax, bx) - r, std::min(ay, by) - r,
             std::max(ax, bx) + r, std::max(ay, by) + r);
    }
    // The points are taken by value because the loop converts them in place. Each one enters the
    // bounds first, while it is still in face coordinates, since Fill converts the box itself.
    void Poly(std::vector<Point> pts, Color c) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& p : pts) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            p = {X(p.x), Y(p.y)};
        }
        Fill(Polygon(pts), c, x0, y0, x1, y1);
    }
    // An ellipse turned by angle (radians) around its centre.
    void Oval(float cx, float cy, float rx, float ry, float angle, Color c) {
        // The larger radius bounds the ellipse at any angle, so the box needs no rotation of its
        // own.
        float r = std::max(rx, ry);
        Fill(Rotated(Ellipse(X(cx), Y(cy), rx * s, ry * s), X(cx), Y(cy), angle), c, cx - r, cy - r, cx + r, cy + r);
    }
    // Text centred on (cx, cy): horizontally by its ink, vertically by its ink
    // when inkV is set, else by its line box (so a row of characters shares a
    // baseline). size is the renderer's pixel height in face pixels.
    void Text(const char* font, const std::string& utf8, float size, float cx, float cy, const Paint& p,
              bool inkV = true, float embolden = 0) {
        // The pixel height is rounded to whole canvas pixels: size 21 at s = 4 gives 84, and at
        // the reduced s = 3.36 it gives 71.
        TextMask t = RenderText(font, 0, static_cast<int>(std::lround(size * s)), utf8);
        Rect ink = InkBox(t.mask);
        // Text that leaves no ink, such as a blank, draws nothing.
        if (ink.w == 0) return;
        Mask m = t.mask;
        if (embolden > 0) {
            // Four empty pixels on each side give the thickened strokes room to grow; the heaviest
            // setting in use, 0.6 at s = 4, needs 2.4. The ink box moves by the same four pixels,
            // and its centre still holds because the strokes thicken evenly.
            Mask padded(m.w + 8, m.h + 8);
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) padded.Ref(x + 4, y + 4) = m.At(x, y);
            m = Dilate(padded, embolden * s);
            ink.x += 4;
            ink.y += 4;
        }
        float midX = ink.x + ink.w / 2.f;
        // The padding is equal above and below, so half the mask height remains the middle of the
        // line box after emboldening.
        float midY = inkV ? ink.y + ink.h / 2.f : m.h / 2.f;
        img.Fill(m, p, static_cast<int>(std::lround(X(cx) - midX)), static_cast<int>(std::lround(Y(cy) - midY)));
    }
    void Text(const char* font, const std::string& utf8, float size, float cx, float cy, Color c, bool inkV = true,
              float embolden = 0) {
        Text(font, utf8, size, cx, cy, Solid(c), inkV, embolden);
    }
    // Text fitted into a face box.
    void FitIn(const char* font, const std::string& utf8, float x0, float y0, float x1, float y1, Color c, float embolden = 0) {
        int w = static_cast<int>(std::lround((x1 - x0) * s)), h = static_cast<int>(std::lround((y1 - y0) * s));
        Mask m = FitText(font, 0, utf8, w, h);
        if (embolden > 0) m = Dilate(m, embolden * s);
        img.Fill(m, c, static_cast<int>(std::lround(X(x0))), static_cast<int>(std::lround(Y(y0))));
    }
};

// ------------------------------------------------------------ tile body ----

// The face outline in frame pixels times SS.
Sdf FaceShape(float grow = 0) {
    // The corner radius grows together with the sides, which keeps grown and shrunk outlines
    // parallel to the face edge. A negative value shrinks the shape.
    return Box(kFaceX * SS - grow, kFaceY * SS - grow, (kFaceX + kFaceW) * SS + grow, (kFaceY + kFaceH) * SS + grow,
               5.5f * SS + grow);
}

// The face swept down-left by the depth: the whole tile silhouette.
Sdf TileShape(float grow = 0) {
    // The silhouette is the union of nine copies of the face, formed by taking the smallest
    // distance. Reading the face at (x + t, y - t) moves a copy left and down by t, from 0 for the
    // face itself to the full depth. The lambda holds its own copy of the face because it outlives
    // this call.
    Sdf face = FaceShape(grow);
    return [face](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i <= 8; ++i) {
            float t = kTileDepth * SS * i / 8.f;
            d = std::min(d, face(x + t, y - t));
        }
        return d;
    };
}

// Masks made here match the full tile canvas, so they combine with it and with each other pixel
// for pixel.
Mask Supersampled(const Sdf& s) { return Rasterize(s, kTileW * SS, kTileH * SS); }

// The face's paper: ivory with a faint vertical gradient, a soft cushion and
// light on the upper right rim.
Image Paper(Color top, Color bottom) {
    Image img(kTileW * SS, kTileH * SS);
    Mask face = Supersampled(FaceShape());
    float y0 = kFaceY * SS, y1 = (kFaceY + kFaceH) * SS;
    img.Fill(face, Linear(0, y0, top, 0, y1, bottom));
    Mask inner = Rasterize(Grow(FaceShape(), -3.5f * SS), kTileW * SS, kTileH * SS, 5.0f * SS);
    Mask edge(face.w, face.h);
    // Keeps the part of the face not covered by the shrunken shape: full at the edge, where inner
    // is 0, and nothing in the middle, where it is 1.
    for (size_t i = 0; i < edge.v.size(); ++i) edge.v[i] = face.v[i] * (1 - inner.v[i]);
    img.Fill(edge, WithAlpha(Rgb(0x9C8456), 0.16f));
    Mask hi = Rasterize(Outline(Grow(FaceShape(), -1.6f * SS), 0.9f * SS), kTileW * SS, kTileH * SS);
    // The highlight follows x minus half of y. At the top-right corner t is 1 and the alpha 0.75;
    // along the left edge t is 0 and the alpha 0.25.
    img.Fill(hi, [&](float x, float y) {
        float t = std::clamp((x - y * 0.5f) / (kTileW * SS), 0.f, 1.f);
        return WithAlpha(Rgb(0xFFFFFF), 0.25f + 0.5f * t);
    });
    // Clipping comes last so that none of the strokes above leaves paint outside the face.
    img.ClipTo(face);
    return img;
}

void Rim(Image& img, Color c) {
    // A one-pixel line centred half a pixel inside the face fills the outermost frame pixel and
    // does not reach past the outline.
    img.Fill(Rasterize(Outline(Grow(FaceShape(), -0.5f * SS), 1.0f * SS), kTileW * SS, kTileH * SS), c);
}

// The base of every face frame. The paper is only partly opaque: the layer
// body below carries the same paper, and the hint and selection tints, which
// lie between the two, show through it while the symbols stay crisp.
constexpr float kPaperAlpha = 0.3f;

Image FaceBase(const Inks& ink, float paperAlpha = kPaperAlpha) {
    Image img = Paper(ink.faceTop, ink.faceBottom);
    // Fading must come before the rim: the paper becomes translucent while the rim, and the
    // symbols drawn later, keep their full strength.
    img.Fade(paperAlpha);
    Rim(img, ink.rim);
    return img;
}

Pen FacePen(Image& img, float scale = 1, float dx = 0, float dy = 0) {
    // The offsets are in frame pixels and are not affected by scale, which shrinks the drawing
    // towards the pen's origin.
    return Pen{img, (kFaceX + dx) * SS, (kFaceY + dy) * SS, SS * scale};
}

// Every drawing passes through here once, after its last stroke, to get from canvas size to frame
// size.
Frame Finish(const Image& hi) { return MaskedFrame(hi.Downsample(SS)); }

// ---------------------------------------------------------------- dots ----

void Dot(Pen& p, float cx, float cy, float r, Color c, const Inks& ink) {
    // The rings come from discs painted over each other, largest first. For r = 5.6 the radii are
    // 5.6, 3.92, 2.8 and about 0.95, alternating ink and paper.
    p.Disc(cx, cy, r, c);
    p.Disc(cx, cy, r * 0.70f, Mix(ink.faceTop, Rgb(0xFFFFFF), 0.5f));
    p.Disc(cx, cy, r * 0.50f, c);
    p.Disc(cx, cy, r * 0.17f, Mix(ink.faceTop, Rgb(0xFFFFFF), 0.5f));
    // A darker rim gives the rings a little body.
    p.RingAt(cx, cy, r, std::max(0.35f, r * 0.09f), Scale(c, 0.72f));
}

void BigDot(Pen& p, const Inks& ink) {
    float cx = kFaceW / 2.f, cy = kFaceH / 2.f;
    Color paper = Mix(ink.faceTop, Rgb(0xFFFFFF), 0.5f);
    p.Disc(cx, cy, 16.5f, ink.green);
    p.Disc(cx, cy, 14.6f, paper);
    // A wreath of petals between the rings.
    for (int i = 0; i < 12; ++i) {
        float a = i * 2 * kPi / 12;
        // The long axis points outwards, so a petal reaches from 9.8 to 14.2 and fits between the
        // red disc of radius 9.2 and the green ring that begins at 14.6.
        p.Oval(cx + std::cos(a) * 12.0f, cy + std::sin(a) * 12.0f, 2.2f, 1.3f, a, ink.blue);
    }
    p.Disc(cx, cy, 9.2f, ink.red);
    p.Disc(cx, cy, 6.6f, paper);
    p.Disc(cx, cy, 5.0f, ink.blue);
    p.Disc(cx, cy, 1.8f, paper);
    p.RingAt(cx, cy, 16.5f, 0.5f, Scale(ink.green, 0.7f));
}

// Expects n from 1 to 9. The single dot has its own drawing and returns early; the others only
// fill a list of positions and choose a radius, and the loop at the end draws them. Any other n
// leaves the list empty and the face bare.
void DrawDots(Pen& p, int n, const Inks& ink) {
    const Color B = ink.blue, G = ink.green, R = ink.red;
    struct D {
        float x, y;
        Color c;
    };
    std::vector<D> d;
    float r = 5.6f;
    switch (n) {
    case 1: BigDot(p, ink); return;
    case 2: r = 8.6f; d = {{20, 14, G}, {20, 38, B}}; break;
    case 3: r = 7.2f; d = {{9.5f, 10, B}, {20, 26, R}, {30.5f, 42, G}}; break;
    case 4: r = 7.8f; d = {{11, 13, B}, {29, 13, G}, {11, 39, G}, {29, 39, B}}; break;
    case 5: r = 6.6f; d = {{10, 10.5f, B}, {30, 10.5f, G}, {20, 26, R}, {10, 41.5f, G}, {30, 41.5f, B}}; break;
    case 6: r = 6.2f; d = {{11, 8.5f, G}, {29, 8.5f, G}, {11, 27, R}, {29, 27, R}, {11, 43, R}, {29, 43, R}}; break;
    case 7:
        r = 5.4f;
        d = {{8, 7, G}, {20, 11.5f, G}, {32, 16, G}, {12.5f, 30.5f, R}, {27.5f, 30.5f, R}, {12.5f, 44, R}, {27.5f, 44, R}};
        break;
    case 8:
        r = 5.6f;
        d = {{12, 7.5f, B}, {28, 7.5f, B}, {12, 19.8f, B}, {28, 19.8f, B},
             {12, 32.2f, B}, {28, 32.2f, B}, {12, 44.5f, B}, {28, 44.5f, B}};
        break;
    case 9:
        r = 5.7f;
        // Columns fall at 8.2, 20 and 31.8 and rows at 9.6, 26 and 42.4, with one colour per
        // column.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                d.push_back({8.2f + col * 11.8f, 9.6f + row * 16.4f, col == 0 ? B : (col == 1 ? R : G)});
        break;
    }
    for (auto& e : d) Dot(p, e.x, e.y, r, e.c, ink);
}

// -------------------------------------------------------------- bamboo ----

// One bamboo stick centred on (cx, cy), length len, turned by angle.
void Stick(Pen& p, float cx, float cy, float len, float angle, Color body, const Inks& ink, float width = 2.6f) {
    // Half the stick as a vector. At angle 0 it points straight up, so b is the top end; a
    // positive angle moves the top to the right.
    float dx = std::sin(angle) * len / 2, dy = -std::cos(angle) * len / 2;
    float ax = cx - dx, ay = cy - dy, bx = cx + dx, by = cy + dy;
    Color dark = Scale(body, 0.55f), light = Lighten(body, 0.55f);
    // The dark line is 0.55 wider in radius than the body painted over it, and what remains
    // visible is the outline.
    p.Line(ax, ay, bx, by, width + 0.45f, dark);
    p.Line(ax, ay, bx, by, width - 0.1f, body);
    // A lighter stripe along the stick.
    float nx = std::cos(angle) * 0.8f, ny = std::sin(angle) * 0.8f;
    // The stripe is shifted 0.8 to one side across the stick, and both ends are pulled in by 12
    // percent of the half length.
    p.Line(ax - nx + dx * 0.12f, ay - ny + dy * 0.12f, bx - nx - dx * 0.12f, by - ny - dy * 0.12f, 0.55f, light);
    // Nodes at the ends and in the middle.
    for (float t : {-0.82f, 0.0f, 0.82f}) {
        // t counts in half lengths from the centre, so 0.82 puts a node just short of the end.
        float mx = cx + dx * t, my = cy + dy * t;
        float wx = std::cos(angle) * (width + 0.3f), wy = std::sin(angle) * (width + 0.3f);
        p.Line(mx - wx, my - wy, mx + wx, my + wy, 0.75f, dark);
        p.Line(mx - wx * 0.7f, my - wy * 0.7f, mx + wx * 0.7f, my + wy * 0.7f, 0.32f, light);
    }
    (void)ink;
}

// Painted strictly from back to front: twig, tail, body, wing, head, feet. Later shapes cover
// earlier ones, so moving a line changes what is visible.
void Bird(Pen& p, const Inks& ink) {
    // A sparrow on a bamboo twig.
    Color G = ink.green, R = ink.red, B = ink.blue;
    Color beak = Rgb(0xE0A020);
    p.Line(6, 44, 35, 38, 1.1f, Scale(G, 0.6f));  // twig
    p.Line(12, 43, 10, 49, 0.8f, Scale(G, 0.6f));
    // Tail feathers fanned down to the left.
    p.Oval(10.5f, 33, 7.5f, 2.2f, 0.95f, B);
    p.Oval(12.5f, 35, 7.5f, 2.2f, 0.55f, R);
    p.Oval(13.5f, 37, 7.0f, 2.0f, 0.15f, G);
    // Body, breast and wing.
    p.Oval(22, 26, 10.5f, 7.5f, -0.45f, G);
    p.Oval(24.5f, 29.5f, 6.8f, 4.6f, -0.45f, Mix(R, Rgb(0xF0A060), 0.35f));
    p.Oval(19.5f, 23.5f, 7.8f, 4.2f, -0.2f, Scale(G, 0.7f));
    p.Oval(18.5f, 22.5f, 5.4f, 2.6f, -0.2f, Lighten(G, 0.25f));
    // Head with a red crest, eye and beak.
    p.Disc(30, 14, 5.6f, G);
    p.Poly({{26.5f, 9.5f}, {29, 4}, {31, 8.8f}}, R);
    p.Poly({{29, 9}, {33.5f, 4.5f}, {33.3f, 10}}, R);
    p.Poly({{34.5f, 12.5f}, {39.5f, 15.2f}, {34.5f, 16.8f}}, beak);
    p.Disc(31.2f, 13.2f, 1.6f, Rgb(0xFFFFFF));
    // The pupil sits 0.3 to the right of the white, which turns the gaze towards the beak.
    p.Disc(31.5f, 13.2f, 0.9f, ink.black);
    // Feet on the twig.
    p.Line(24, 33, 23, 40.5f, 0.5f, Rgb(0x8A5A20));
    p.Line(27, 32.5f, 27, 39.8f, 0.5f, Rgb(0x8A5A20));
}

// Works like DrawDots: n runs from 1 to 9, the first has a picture of its own, and the rest are
// lists of sticks drawn by the final loop. An n outside that range draws nothing.
void DrawBamboo(Pen& p, int n, const Inks& ink) {
    const Color G = ink.green, R = ink.red, B = ink.blue;
    struct S {
        float x, y, len, a;
        Color c;
    };
    std::vector<S> st;
    // Two rows of long sticks, or three rows of short ones, clear of the rim.
    const float L = 17, M = 9.5f, y1 = 14.5f, y2 = 37.5f;
    float width = 2.6f;
    switch (n) {
    case 1: Bird(p, ink); return;
    case 2: st = {{20, y1, L, 0, G}, {20, y2, L, 0, B}}; break;
    case 3: st = {{20, y1, L, 0, G}, {11, y2, L, 0, G}, {29, y2, L, 0, G}}; break;
    case 4: st = {{11, y1, L, 0, G}, {29, y1, L, 0, B}, {11, y2, L, 0, B}, {29, y2, L, 0, G}}; break;
    case 5: st = {{8, y1, L, 0, G}, {32, y1, L, 0, B}, {20, 26, L, 0, R}, {8, y2, L, 0, B}, {32, y2, L, 0, G}}; break;
    case 6: st = {{8, y1, L, 0, G}, {20, y1, L, 0, G}, {32, y1, L, 0, G}, {8, y2, L, 0, B}, {20, y2, L, 0, B}, {32, y2, L, 0, B}}; break;
    case 7:
        // Three rows need thinner sticks. With rows 16 apart and length 9.5 the ends are 6.5
        // apart, and two round caps of 2.65 leave a gap of 1.2.
        width = 2.2f;
        st = {{20, 10, M, 0, R}, {8, 26, M, 0, G}, {20, 26, M, 0, G}, {32, 26, M, 0, G},
              {8, 42, M, 0, G}, {20, 42, M, 0, G}, {32, 42, M, 0, G}};
        break;
    case 8: {
        // The inner sticks lean together: an M above, a W below.
        float t = 0.32f;
        width = 2.3f;
        // Opposite leans bring the tops of the inner pair together, from 15.5 and 24.5 to about
        // 18.2 and 21.8. The lower row swaps the signs, so there the bottoms meet.
        st = {{6.5f, y1, L, 0, G}, {15.5f, y1, L, t, G}, {24.5f, y1, L, -t, G}, {33.5f, y1, L, 0, G},
              {6.5f, y2, L, 0, B}, {15.5f, y2, L, -t, B}, {24.5f, y2, L, t, B}, {33.5f, y2, L, 0, B}};
        break;
    }
    case 9:
        width = 2.2f;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                st.push_back({8.f + col * 12.f, 10.f + row * 16.f, M, 0, col == 1 ? R : (row == 1 ? B : G)});
        break;
    }
    for (auto& e : st) Stick(p, e.x, e.y, e.len, e.a, e.c, ink, width);
}

// ---------------------------------------------------------- characters ----

const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

void DrawCharacter(Pen& p, int n, const Inks& ink) {
    // The numeral above, 萬 below.
    p.Text(kCjkFont, kNumerals[n - 1], 21, 20, 12.5f, ink.black, n == 1, 0.45f);
    p.Text(kCjkFont, "萬", 25, 20, 35.5f, ink.red, true, 0.35f);
}

// ------------------------------------------------------ winds, dragons ----

const char* kWinds[4] = {"東", "南", "西", "北"};
const char* kWindIndex[4] = {"E", "S", "W", "N"};

void DrawWind(Pen& p, int i, const Inks& ink) {
    // Set slightly right of and below the middle of the face, away from the index in the top-left
    // corner.
    p.Text(kCjkFont, kWinds[i], 33, 21, 28.5f, ink.black, true, 0.55f);
}

void DrawDragon(Pen& p, int i, const Inks& ink) {
    if (i == 0) {
        p.Text(kCjkFont, "中", 40, 20, 26, ink.red, true, 0.6f);
    } else if (i == 1) {
        p.Text(kCjkFont, "發", 36, 20, 26, ink.green, true, 0.45f);
    } else {
        // The white dragon: a blue frame.
        auto frame = [&](float inset, float w) {
            // The box is built in canvas coordinates, as Fill expects. An inset of 0.9 with width
            // 1.8 gives a band from 6.0 to 7.8; the second call, 4.2 with 0.9, gives one from 9.75
            // to 10.65.
            Sdf o = Box(p.X(6 + inset), p.Y(6 + inset), p.X(34 - inset), p.Y(46 - inset), 1.5f * p.s);
            p.Fill(Outline(o, w * p.s), ink.blue, 5, 5, 35, 47);
        };
        frame(0.9f, 1.8f);
        frame(4.2f, 0.9f);
        // Corner brackets.
        for (int cx : {0, 1})
            for (int cy : {0, 1}) {
                float x = cx ? 29.5f : 10.5f, y = cy ? 41.5f : 10.5f;
                p.Disc(x, y, 1.3f, ink.blue);
            }
    }
}

// ---------------------------------------------------- flowers, seasons ----

void Blossom(Pen& p, float cx, float cy, float r, int petals, Color petal, Color heart, float turn = 0) {
    for (int i = 0; i < petals; ++i) {
        float a = turn + i * 2 * kPi / petals;
        // A petal is centred at 0.55 r and is 0.52 r long on either side, so the petals nearly
        // meet in the middle, where the heart hides the joint, and their tips reach 1.07 r.
        p.Oval(cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, r * 0.52f, r * 0.42f, a, petal);
    }
    p.Disc(cx, cy, r * 0.28f, heart);
}

void Leaf(Pen& p, float cx, float cy, float len, float wid, float angle, Color c) {
    // len and wid are full measures, so they are halved for the oval. The vein covers 84 percent
    // of the length and stops short of both tips.
    p.Oval(cx, cy, len / 2, wid / 2, angle, c);
    float dx = std::cos(angle) * len * 0.42f, dy = std::sin(angle) * len * 0.42f;
    p.Line(cx - dx, cy - dy, cx + dx, cy + dy, 0.25f, Scale(c, 0.6f));
}

// k from 0 to 3 selects a flower and 4 to 7 a season, the same order as the two name tables. The
// pictures keep to the upper part of the face because DrawBonus writes the name beneath them.
void Motif(Pen& p, int k, const Inks& ink) {
    Color branch = Rgb(0x6B4423);
    Color leaf = Rgb(0x3C8A3A);
    switch (k) {
    case 0:  // plum
        p.Line(6, 30, 18, 20, 1.0f, branch);
        p.Line(18, 20, 34, 13, 0.8f, branch);
        p.Line(18, 20, 22, 6, 0.6f, branch);
        Blossom(p, 26, 13, 8.5f, 5, Rgb(0xE0567A), Rgb(0xF5D040), 0.3f);
        Blossom(p, 12, 24, 6.0f, 5, Rgb(0xEC7E98), Rgb(0xF5D040), 0.9f);
        Blossom(p, 21, 6.5f, 4.0f, 5, Rgb(0xEC7E98), Rgb(0xF5D040), 0.1f);
        break;
    case 1:  // orchid
        Leaf(p, 13, 22, 22, 3.2f, -1.05f, leaf);
        Leaf(p, 27, 21, 22, 3.2f, -2.05f, leaf);
        Leaf(p, 20, 20, 18, 2.6f, -1.57f, Scale(leaf, 0.85f));
        for (int i = 0; i < 3; ++i) {
            // Three petals: one straight up and one 1.2 radians, about 69 degrees, to either side.
            float a = -kPi / 2 + (i - 1) * 1.2f;
            p.Oval(20 + std::cos(a) * 4.5f, 11 + std::sin(a) * 4.5f, 4.2f, 2.4f, a, Rgb(0x8A4FC0));
        }
        p.Oval(20, 14.5f, 3.2f, 2.2f, 0, Rgb(0xB482E0));
        p.Disc(20, 11.5f, 1.4f, Rgb(0xF5D040));
        break;
    case 2:  // chrysanthemum
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < 16; ++i) {
                // Petals are about 0.39 radians apart, so turning the inner ring by 0.2 places its
                // petals in the gaps of the outer one, which is painted first.
                float a = i * 2 * kPi / 16 + ring * 0.2f;
                float r = ring ? 6.0f : 9.5f;
                p.Oval(20 + std::cos(a) * r, 15 + std::sin(a) * r, ring ? 2.8f : 3.4f, 1.0f, a,
                       ring ? Rgb(0xF2A81E) : Rgb(0xE07A12));
            }
        p.Disc(20, 15, 3.2f, Rgb(0xC0500A));
        Leaf(p, 8, 27, 9, 4, 0.5f, leaf);
        Leaf(p, 32, 27, 9, 4, -0.5f + kPi, leaf);
        break;
    case 3:  // bamboo
        p.Line(17, 30, 17, 2, 1.5f, Rgb(0x2F7F35));
        for (float y : {9.f, 18.f, 27.f}) p.Line(15.3f, y, 18.7f, y, 0.55f, Rgb(0x1B4E20));
        Leaf(p, 25, 8, 13, 3.2f, -0.45f, leaf);
        Leaf(p, 26, 15, 12, 3.0f, 0.25f, Scale(leaf, 0.9f));
        Leaf(p, 9, 20, 12, 3.0f, 2.7f, leaf);
        Leaf(p, 27, 23, 10, 2.6f, 0.6f, leaf);
        break;
    case 4:  // spring: a cherry sprig
        p.Line(5, 28, 33, 8, 0.8f, branch);
        Blossom(p, 14, 20, 6.5f, 5, Rgb(0xF4A6BA), Rgb(0xE0567A), 0.5f);
        Blossom(p, 27, 11, 6.5f, 5, Rgb(0xF4A6BA), Rgb(0xE0567A), 0.1f);
        Leaf(p, 22, 20, 7, 3, 0.9f, leaf);
        Leaf(p, 33, 18, 6, 2.6f, 1.4f, leaf);
        break;
    case 5:  // summer: a lotus on the water
        // Five petals, 4.2 apart and tilted outwards by 0.38 radians per step. The middle one is
        // raised by 3 and has the full half-height of 7.5; the outermost have 5.1.
        for (int i = -2; i <= 2; ++i)
            p.Oval(20 + i * 4.2f, 17 - std::abs(i) * 0.5f + (i == 0 ? -3 : 0), 2.8f, 7.5f - std::abs(i) * 1.2f,
                   i * 0.38f, i == 0 ? Rgb(0xF08AA0) : Rgb(0xE0567A));
        p.Oval(20, 25, 14, 3.2f, 0, Rgb(0x3C8A3A));
        p.Line(6, 29.5f, 34, 29.5f, 0.45f, Rgb(0x3A78B8));
        break;
    case 6:  // autumn: a maple leaf
    {
        std::vector<Point> pts;
        for (int i = 0; i < 40; ++i) {
            float a = -kPi / 2 + i * 2 * kPi / 40;
            // The sine reaches zero every 72 degrees, which divides the outline into five lobes
            // and closes it after a full turn. The absolute value is needed because pow with a
            // fractional exponent has no real result for a negative base.
            float lobes = std::fabs(std::sin(a * 2.5f + kPi / 2 * 0.0f));
            float r = 5.5f + 7.5f * std::pow(lobes, 0.6f);
            // Near the bottom, where y grows downwards and the sine is close to 1, the radius is
            // held at 4 to make room for the stalk.
            if (std::sin(a) > 0.75f) r = 4.0f;
            pts.push_back({20 + std::cos(a) * r, 15 + std::sin(a) * r});
        }
        p.Poly(pts, Rgb(0xD4481A));
        p.Line(20, 16, 20, 30, 0.6f, Rgb(0x8A2A10));
        // Here the angle is measured from straight up, hence the sine for x and the negated cosine
        // for y.
        for (float a : {-0.9f, 0.9f, -2.2f, 2.2f}) p.Line(20, 16, 20 + std::sin(a) * 8, 16 - std::cos(a) * 8, 0.3f, Rgb(0x8A2A10));
        break;
    }
    case 7:  // winter: a snowflake
        for (int i = 0; i < 6; ++i) {
            float a = i * kPi / 3;
            float ex = 20 + std::cos(a) * 12, ey = 15 + std::sin(a) * 12;
            p.Line(20, 15, ex, ey, 0.75f, Rgb(0x2A6CC0));
            // Side twigs leave each arm at 6 and 9.36 of its 12 units, bent 0.8 radians to either
            // side of the arm's direction.
            for (float t : {0.5f, 0.78f}) {
                float mx = 20 + std::cos(a) * 12 * t, my = 15 + std::sin(a) * 12 * t;
                for (float b : {0.8f, -0.8f})
                    p.Line(mx, my, mx + std::cos(a + b) * 3.2f, my + std::sin(a + b) * 3.2f, 0.5f, Rgb(0x2A6CC0));
            }
        }
        p.Disc(20, 15, 2.0f, Rgb(0x5A9AE0));
        break;
    }
    (void)ink;
}

const char* kFlowers[4] = {"梅", "蘭", "菊", "竹"};
const char* kSeasons[4] = {"春", "夏", "秋", "冬"};

void DrawBonus(Pen& p, int k, const Inks& ink) {
    // The picture gets a second pen, moved down by 2.5 face units. Building it from p carries over
    // the position and scale of the set being drawn.
    Pen art{p.img, p.X(0), p.Y(2.5f), p.s};
    Motif(art, k, ink);
    p.Text(kCjkFont, k < 4 ? kFlowers[k] : kSeasons[k - 4], 17, 22, 42.5f, ink.black, true, 0.35f);
}

// A small index in the top-left corner of the face.
void Index(Pen& p, const std::string& text, float size, Color c) {
    p.Text(kSansBold, text, size, 5.3f, 5.6f, c, true);
}

// ------------------------------------------------------------ the sets ----

enum class Style { Classic, Contrast };

// The face number runs through the suits in order: 0 to 8 dots, 9 to 17 bamboo, 18 to 26
// characters, 27 to 30 winds, 31 to 33 dragons, 34 to 41 flowers and seasons. Face 22, for
// example, is the character 22 - 17 = 5. The result is still canvas-sized, so callers can reduce
// it or lay it over a body first.
Image ClassicFaceImage(int face, Style style) {
    const Inks& ink = style == Style::Classic ? kClassicInks : kContrastInks;
    // The second set's jade paper shows more of itself.
    Image img = FaceBase(ink, style == Style::Classic ? kPaperAlpha : 0.55f);
    bool big = style == Style::Contrast;
    // The contrast set keeps its top-left corner for a large index.
    Pen p = big ? FacePen(img, 0.84f, 5.6f, 7.2f) : FacePen(img);
    // Indices are placed with an unscaled pen, so they stay in the true corner of the face even
    // when the symbol itself is shrunk and moved.
    Pen full = FacePen(img);
    if (face < 9) {
        DrawDots(p, face + 1, ink);
        // Dots and bamboo carry an index in the contrast set only; characters, winds and bonus
        // tiles have one in both sets, and dragons have none.
        if (big) Index(full, std::to_string(face + 1), 12, ink.blue);
    } else if (face < 18) {
        DrawBamboo(p, face - 8, ink);
        if (big) Index(full, std::to_string(face - 8), 12, ink.green);
    } else if (face < 27) {
        DrawCharacter(p, face - 17, ink);
        Index(full, std::to_string(face - 17), big ? 12.f : 8.5f, big ? ink.red : Scale(ink.red, 0.85f));
    } else if (face < 31) {
        DrawWind(p, face - 27, ink);
        Index(full, kWindIndex[face - 27], big ? 12.f : 8.5f, ink.red);
    } else if (face < 34) {
        DrawDragon(p, face - 31, ink);
    } else {
        int k = face - 34;
        DrawBonus(p, k, ink);
        // Flowers and seasons both count from 1 to 4; the colour tells them apart.
        Index(full, std::to_string(k % 4 + 1), big ? 12.f : 8.5f, k < 4 ? ink.red : ink.blue);
    }
    return img;
}

Frame ClassicFace(int face, Style style) { return Finish(ClassicFaceImage(face, style)); }

Image LetterFaceImage(int letter) {
    Image img = FaceBase(kClassicInks);
    Pen p = FacePen(img);
    // letter counts from 0 for A to 25 for Z.
    char c = static_cast<char>('A' + letter);
    bool vowel = std::string("AEIOU").find(c) != std::string::npos;
    Color col = vowel ? Rgb(0xB8182A) : Rgb(0x173F8A);
    // A thin inner frame marks the set.
    p.Fill(Outline(Box(p.X(3.2f), p.Y(3.2f), p.X(36.8f), p.Y(48.8f), 3 * p.s), 0.5f * p.s), WithAlpha(col, 0.45f), 2, 2, 38, 50);
    // A gradient is evaluated in canvas coordinates, so its end points go through p.Y; the text
    // position is converted by the pen itself.
    p.Text(kSansBold, std::string(1, c), 33, 20, 26, Linear(0, p.Y(12), Lighten(col, 0.12f), 0, p.Y(40), Scale(col, 0.85f)));
    return img;
}

Frame LetterFace(int letter) { return Finish(LetterFaceImage(letter)); }

Image MathFaceImage(int face) {
    Image img = FaceBase(kClassicInks);
    Pen p = FacePen(img);
    static const char* kOps[5] = {"+", "−", "×", "÷", "="};
    // Faces 0 to 9 are the digits and 10 to 14 the operators in the order of kOps, so face 12
    // shows ×. The equals sign, face 14, has a colour of its own.
    bool digit = face < 10;
    Color col = digit ? Rgb(0x173F8A) : (face == 14 ? Rgb(0x1E7B3B) : Rgb(0xB8182A));
    p.Fill(Outline(Box(p.X(3.2f), p.Y(3.2f), p.X(36.8f), p.Y(48.8f), 3 * p.s), 0.5f * p.s), WithAlpha(col, 0.45f), 2, 2, 38, 50);
    std::string t = digit ? std::string(1, static_cast<char>('0' + face)) : kOps[face - 10];
    p.Text(kSansBold, t, digit ? 36.f : 40.f, 20, 26, Linear(0, p.Y(12), Lighten(col, 0.12f), 0, p.Y(40), Scale(col, 0.85f)));
    return img;
}

Frame MathFace(int face) { return Finish(MathFaceImage(face)); }

// ------------------------------------------------------- layer bodies ----

Image LayerBodyImage(int layer) {
    Image img(kTileW * SS, kTileH * SS);
    Mask tile = Supersampled(TileShape());
    // Each layer is 4.5 percent darker than the one before: layer 0 keeps the full colour and
    // layer 8 has 0.64 of it. The factor applies to the sides and the hairline, not to the paper.
    float dark = 1.0f - 0.045f * layer;
    Color bone = Scale(Rgb(0xDCC79B), dark), boneDark = Scale(Rgb(0xB59A68), dark);
    Color back = Scale(Rgb(0xC8802E), dark), backDark = Scale(Rgb(0x9A5C22), dark);
    // The edge: bone next to the face, an amber back behind it; the bottom
    // catches the light, the left side lies in shade.
    img.Fill(tile, [&](float x, float y) {
        // Depth along the sweep: 0 at the face, 1 at the back.
        float fx = x / SS - kFaceX, fy = y / SS - kFaceY;
        // fx is negative to the left of the face, so left grows towards the back edge. A pixel
        // half the depth to the left gets 0.5, lies beyond the limit of 0.42 and takes the shaded
        // back colour.
        float left = std::clamp(-fx / kTileDepth, 0.f, 1.f);
        float below = std::clamp((fy - kFaceH) / kTileDepth, 0.f, 1.f);
        float depth = std::max(left, below);
        bool side = left > below;
        Color c = depth < 0.42f ? (side ? boneDark : bone) : (side ? backDark : back);
        return c;
    });
    // The paper under the face frames, with a faint tint per layer (the
    // editor shows these bodies alone).
    Color tint = LayerTint(layer);
    Image paper = Paper(Mix(kClassicInks.faceTop, tint, 0.3f), Mix(kClassicInks.faceBottom, tint, 0.3f));
    // The paper is laid over the finished sides and covers the face area, which the fill above had
    // painted bone as well.
    img.Draw(paper, 0, 0);
    Rim(img, kClassicInks.rim);
    // A hairline around the whole tile separates it from its neighbours.
    img.Fill(Rasterize(Outline(Grow(TileShape(), -0.35f * SS), 0.7f * SS), kTileW * SS, kTileH * SS),
             WithAlpha(Scale(Rgb(0x3A3018), dark), 0.7f));
    // Removes whatever the hairline painted outside the silhouette.
    img.ClipTo(tile);
    return img;
}

Frame LayerBody(int layer) { return Finish(LayerBodyImage(layer)); }

// ----------------------------------------------------- tints and marks ----

Frame Tint(Color c) {
    Image img(kTileW * SS, kTileH * SS);
    // This mask is the whole silhouette, sides included, although the lighter centre below is
    // taken from the face alone. The sides therefore get the deeper shade.
    Mask face = Supersampled(TileShape());
    // Opaque over the tile, so that the transparency level alone fades it;
    // deeper at the rim, lighter in the middle, so the face stays readable.
    Mask inner = Rasterize(Grow(FaceShape(), -3 * SS), kTileW * SS, kTileH * SS, 6.0f * SS);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float f = face.At(x, y);
            if (f <= 0) continue;
            // The inner mask chooses between the deep and the light shade, and the tile's coverage
            // f is the opacity, so the outer edge stays smooth.
            img.Blend(x, y, Mix(Scale(c, 0.8f), Lighten(c, 0.45f), inner.At(x, y)), f);
        }
    return Finish(img);
}

Frame HoverMark() {
    // This frame is two pixels wider and higher than a tile. The shape is moved by one pixel to
    // match, so the frame lines up with a tile when placed one pixel further left and up.
    const int w = kTileW + 2, h = kTileH + 2;
    Image img(w * SS, h * SS);
    // The tile silhouette, one pixel larger on every side.
    Sdf shape = Moved(TileShape(), 1.0f * SS, 1.0f * SS);
    // The blurred glow goes down first, and the narrower bright line is painted sharply on top.
    Mask glow = Blur(Rasterize(Outline(shape, 2.2f * SS), w * SS, h * SS), 1.2f * SS);
    img.Fill(glow, Rgb(0xFFB000));
    img.Fill(Rasterize(Outline(shape, 1.3f * SS), w * SS, h * SS), Rgb(0xFFF4B0));
    return Finish(img);
}

Frame Shadow() {
    Image img(kTileW * SS, kTileH * SS);
    // The canvas has no margin around the tile, so the silhouette is shrunk by a pixel before
    // blurring to keep more of the soft edge inside the frame.
    Mask m = Blur(Supersampled(Grow(TileShape(), -1.0f * SS)), 1.4f * SS);
    img.Fill(m, WithAlpha(Rgb(0x000000), 0.5f));
    return Finish(img);
}

// A falling leaf, turned and tilted by the frame number.
Frame LeafFrame(int i) {
    // Leaf frames are 16 pixels square and have their own pen starting at the canvas corner, since
    // there is no tile face here.
    const int n = 16;
    Image img(n * SS, n * SS);
    Pen p{img, 0, 0, static_cast<float>(SS)};
    // Each frame turns the leaf by 30 degrees, so twelve frames make one full turn.
    float a = i * 2 * kPi / 12;
    // The tilt repeats every six frames: the leaf is at full width in frame 0 and down to 0.35 of
    // it in frame 3. The constant added to the oval keeps it visible even then.
    float squash = 0.35f + 0.65f * std::fabs(std::cos(i * kPi / 6));
    Color warm = Mix(Rgb(0xE8A020), Rgb(0xD4481A), 0.5f + 0.5f * std::sin(i * 1.3f));
    float cx = n / 2.f, cy = n / 2.f;
    p.Oval(cx, cy, 6.4f, 3.0f * squash + 0.4f, a, warm);
    // The midrib ends at 6.8 on one side, beyond the leaf's tip at 6.4, and so forms a short
    // stalk.
    p.Line(cx - std::cos(a) * 5.5f, cy - std::sin(a) * 5.5f, cx + std::cos(a) * 6.8f, cy + std::sin(a) * 6.8f, 0.35f,
           Scale(warm, 0.6f));
    p.Oval(cx - std::sin(a) * 0.8f * squash, cy + std::cos(a) * 0.8f * squash, 3.8f, 1.0f * squash, a, Lighten(warm, 0.35f));
    return Finish(img);
}

}  // namespace

Image TilePicture(TileSet set, int face, int scale) {
    // The face's paper is translucent, so it needs a body beneath it; the picture uses that of the
    // lowest layer. Both images are canvas-sized and are joined before any reduction.
    Image img = LayerBodyImage(0);
    switch (set) {
    case TileSet::Classic: img.Draw(ClassicFaceImage(face, Style::Classic), 0, 0); break;
    case TileSet::Contrast: img.Draw(ClassicFaceImage(face, Style::Contrast), 0, 0); break;
    case TileSet::Letters: img.Draw(LetterFaceImage(face), 0, 0); break;
    case TileSet::Arithmetic: img.Draw(MathFaceImage(face), 0, 0); break;
    }
    // scale is the number of picture pixels per frame pixel: 1 reduces the canvas by 4, 2 reduces
    // it by 2, and 4 or more returns it as drawn. Zero and negative values count as 1, which
    // avoids a division by zero.
    return scale >= SS ? img : img.Downsample(SS / std::max(1, scale));
}

Color LayerTint(int layer) {
    static const uint32_t kTints[kLayerCount] = {0xF2E7CB, 0xE4EED2, 0xD6E6F0, 0xF0D8E2, 0xF2E2B8,
                                                 0xD4EBDA, 0xE0D8F2, 0xF4D6C4, 0xDEDEDE};
    // In C++ the remainder of a negative number is negative, so the count is added and the
    // remainder taken again. Layer -1 thus gives the last tint, and layer kLayerCount the first.
    return Rgb(kTints[((layer % kLayerCount) + kLayerCount) % kLayerCount]);
}

// Collects the clips with their paths. The frame index within a clip is the face or layer number,
// so the counts must match the ranges of the drawing functions: 42 is 27 suit tiles, 4 winds, 3
// dragons and 8 bonus tiles.
std::vector<Clip> TileClips() {
    std::vector<Clip> out;
    auto set = [&](const std::string& path, int n, std::function<Frame(int)> face) {
        Clip c;
        c.path = path;
        // Frames may be drawn at the same time, so a frame function must depend on its index alone
        // and leave shared state unchanged.
        c.frames = ParallelMap<Frame>(n, face);
        out.push_back(std::move(c));
    };
    set("clp/Game/sk0.clp", 42, [](int i) { return ClassicFace(i, Style::Classic); });
    set("clp/Game/sk1.clp", 42, [](int i) { return ClassicFace(i, Style::Contrast); });
    set("clp/WordGame/sk0.clp", 26, LetterFace);
    set("clp/MathGame/sk0.clp", 15, MathFace);
    set("clp/ld.clp", kLayerCount, LayerBody);
    {
        // The order of the two Add calls fixes the frame numbers: 0 is the hint and 1 the
        // selection.
        Clip c;
        c.path = "clp/Lbw.clp";
        c.Add(Tint(Rgb(0xFF9400)));  // hint: warm amber
        c.Add(Tint(Rgb(0x1F6FF0)));  // selected: cool blue
        out.push_back(std::move(c));
    }
    {
        Clip c;
        c.path = "clp/shadow.clp";
        c.Add(Shadow());
        out.push_back(std::move(c));
    }
    {
        Clip c;
        c.path = "clp/mark.clp";
        c.Add(HoverMark());
        out.push_back(std::move(c));
    }
    set("clp/smoke.clp", 12, LeafFrame);
    return out;
}

}  // namespace art
