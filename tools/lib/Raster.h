// A small raster library for the data generator: premultiplied RGBA float
// images, coverage masks from signed distance functions (antialiased circles,
// rounded rectangles, capsules, polygons), gradients, blur, value noise and
// text coverage from the platform's font renderer. Everything is
// deterministic: no clock, no global random state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace raster {

// A straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(uint32_t rgb, float alpha = 1.0f);
uint32_t ToRgb(Color c);  // 0xRRGGBB, alpha ignored
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float f);      // rgb times f, clamped
Color Lighten(Color c, float t);    // towards white by t
Color WithAlpha(Color c, float a);

struct Point {
    float x = 0, y = 0;
};

// A signed distance in pixels: negative inside, positive outside.
using Sdf = std::function<float(float x, float y)>;
// A colour for a point.
using Paint = std::function<Color(float x, float y)>;

Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);  // approximate distance
Sdf Box(float x0, float y0, float x1, float y1, float radius = 0);
Sdf Capsule(float ax, float ay, float bx, float by, float r);
Sdf Polygon(std::vector<Point> pts);  // any simple polygon
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Grow(Sdf a, float d);       // d > 0 grows the shape
Sdf Outline(Sdf a, float width);  // a band of the given width centred on the edge
Sdf Moved(Sdf a, float dx, float dy);
Sdf Rotated(Sdf a, float cx, float cy, float radians);
Sdf Scaled(Sdf a, float cx, float cy, float sx, float sy);  // distance approximate for sx != sy

Paint Solid(Color c);
Paint Linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint Radial(float cx, float cy, float r, Color inner, Color outer);

// Coverage 0..1 per pixel, rows top-down.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask() = default;
    Mask(int w_, int h_, float fill = 0) : w(w_), h(h_), v(static_cast<size_t>(w_) * h_, fill) {}
    float At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.f : v[static_cast<size_t>(y) * w + x]; }
    float& Ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

// Coverage of an SDF sampled at pixel centres; soft widens the edge ramp.
Mask Rasterize(const Sdf& s, int w, int h, float soft = 1.0f);
Mask Blur(const Mask& m, float radius);  // three box passes
Mask Dilate(const Mask& m, float radius);  // antialiased morphological grow
Mask Multiply(const Mask& a, const Mask& b);
Mask Resample(const Mask& m, int w, int h);  // area filter (shrink) or bilinear (grow)
Mask Moved(const Mask& m, int dx, int dy);  // same size, shifted

// Ink box of a mask (first/last columns and rows with coverage > 0).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect InkBox(const Mask& m);
Mask Crop(const Mask& m, Rect r);

// Text coverage (UTF-8). The mask is the renderer's line box: the baseline
// lies at `ascent` rows from the top. Empty text gives an empty mask.
struct TextMask {
    Mask mask;
    int ascent = 0;
};
TextMask RenderText(const std::string& fontFile, int faceIndex, int pixelHeight, const std::string& utf8);

// Text fitted into a box: the ink of the text, scaled to fit w x h (keeping
// its aspect ratio unless stretch is set), centred; rendered large and
// filtered down so that it stays sharp.
Mask FitText(const std::string& fontFile, int faceIndex, const std::string& utf8, int w, int h, bool stretch = false);

// Premultiplied RGBA image, rows top-down.
class Image {
public:
    int w = 0, h = 0;
    std::vector<float> px;  // r, g, b, a per pixel, premultiplied

    Image() = default;
    Image(int w_, int h_, Color fill = {0, 0, 0, 0});

    Color Get(int x, int y) const;  // straight colour
    float Alpha(int x, int y) const { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
    void Set(int x, int y, Color c);
    // Paints colour c over the pixel with the given coverage.
    void Blend(int x, int y, Color c, float coverage);
    void Fill(const Mask& m, Color c, int ox = 0, int oy = 0, float opacity = 1);
    void Fill(const Mask& m, const Paint& p, int ox = 0, int oy = 0, float opacity = 1);
    void Fill(const Sdf& s, Color c, float soft = 1.0f);
    void Fill(const Sdf& s, const Paint& p, float soft = 1.0f);
    // The same, evaluated only inside [x0, x1) x [y0, y1) (clipped to the image).
    void FillRegion(const Sdf& s, const Paint& p, float x0, float y0, float x1, float y1, float soft = 1.0f);
    void Draw(const Image& src, int x, int y, float opacity = 1);  // src over this
    // Multiplies every pixel's colour by paint(x, y) (lighting, tinting), alpha kept.
    void Modulate(const std::function<float(float x, float y)>& f);
    // Multiplies the opacity of every pixel by k.
    void Fade(float k);
    // Keeps only the parts inside the mask (alpha times coverage).
    void ClipTo(const Mask& m);
    // Draws src turned by angle (radians) and scaled, its centre at (cx, cy);
    // bilinear sampling.
    void DrawTransformed(const Image& src, float cx, float cy, float angle, float scale, float opacity = 1);
    Image Downsample(int factor) const;
    Image Cropped(int x, int y, int cw, int ch) const;
    // Composited over a background colour, 0xRRGGBB rows top-down.
    std::vector<uint32_t> Flatten(uint32_t background) const;
};

// Text with a dark outline and a soft drop shadow, as the glyph fonts and
// pictures use it: returns the coverage masks in one place.
void DrawText(Image& img, const Mask& text, int x, int y, const Paint& fill, Color outline, float outlineWidth,
              Color shadow = {0, 0, 0, 0}, float shadowBlur = 0, int shadowDx = 0, int shadowDy = 0);

// Deterministic hash noise.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed);
float HashFloat(uint32_t a, uint32_t b, uint32_t seed);  // 0..1
float ValueNoise(float x, float y, uint32_t seed);        // 0..1, smooth
float Fbm(float x, float y, int octaves, uint32_t seed);  // 0..1

// A small deterministic generator for placing things.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_((seed * 2654435761u + 0x9e3779b9u) | 1u) {}
    uint32_t Next();
    float Uniform(float lo = 0, float hi = 1);
    int Below(int n);

private:
    uint32_t s_;
};

}  // namespace raster
