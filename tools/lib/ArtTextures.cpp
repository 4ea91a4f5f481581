/*
 * Computes decorative surfaces pixel by pixel. Wood, silk and felt each combine slow noise, drawn
 * from a coarse grid, with fine per-pixel terms into one brightness factor that scales a base
 * colour. Rice paper starts from a low-contrast felt and scatters fibres over it, and the panel
 * layers wood, clipped silk, shading and gold lines from the bottom up. Seeds drive all the
 * randomness, and small offsets added to a seed keep the layers of one surface from sharing a
 * pattern.
 */
#include "tools/lib/ArtTextures.h"

#include <algorithm>
#include <cmath>

namespace art {

using namespace raster;

namespace {

// Fractal noise sampled on a coarse grid and interpolated: slow surfaces
// need no per-pixel noise.
Mask NoiseField(int w, int h, float scale, int octaves, uint32_t seed, int step) {
    // Two extra nodes let the interpolation read ix + 1 and iy + 1 without leaving the grid. With
    // w = 10 and step = 4 there are 4 columns; pixel 9 falls at 2.25 and reads columns 2 and 3.
    int gw = w / step + 2, gh = h / step + 2;
    Mask g(gw, gh);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) g.Ref(x, y) = Fbm(x * step / scale, y * step / scale, octaves, seed);
    Mask out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x) / step, fy = static_cast<float>(y) / step;
            int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            float tx = fx - ix, ty = fy - iy;
            float a = g.At(ix, iy), b = g.At(ix + 1, iy), c = g.At(ix, iy + 1), d = g.At(ix + 1, iy + 1);
            // Bilinear blend: first along x on the upper and lower grid rows, then along y between
            // the two results.
            out.Ref(x, y) = (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
        }
    return out;
}

}  // namespace

Image Wood(int w, int h, uint32_t seed, Color base) {
    Image img(w, h);
    Mask warp = NoiseField(w, h, 90, 3, seed, 3);
    Mask slow = NoiseField(w, h, 260, 3, seed + 7, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One row adds 1/7 but one column only 0.004, so the bands run almost level and the
            // warp noise bends them. Unwarped, a ring repeats about every 21 rows.
            float v = y / 7.0f + warp.At(x, y) * 9.0f + x * 0.004f;
            float ring = 0.5f + 0.5f * std::sin(v * 2.1f);
            // Cubing narrows the bright bands: a middle value of 0.5 drops to 0.125 while 1 stays
            // 1.
            ring = std::pow(ring, 3.0f);
            // Three neighbouring columns share one hash value, which turns the grain into short
            // horizontal streaks.
            float fine = HashFloat(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y), seed + 3);
            float k = 0.78f + 0.34f * slow.At(x, y) + 0.10f * ring + 0.05f * fine;
            img.Set(x, y, Scale(base, k));
        }
    return img;
}

Image Silk(int w, int h, uint32_t seed, Color base, float contrast) {
    Image img(w, h);
    Mask slow = NoiseField(w, h, 180, 4, seed, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float weave = std::sin(x * 1.9f) * std::sin(y * 1.9f) * 0.5f + 0.5f;
            float thread = HashFloat(static_cast<uint32_t>(x), static_cast<uint32_t>(y / 2), seed + 1);
            // A soft diagonal sheen.
            float sheen = 0.5f + 0.5f * std::sin((x + y) * 0.006f + slow.At(x, y) * 3.0f);
            // Every term is centred by subtracting 0.5, so the surface varies around the base
            // colour, and a contrast of 0 gives exactly k = 1.
            float k = 1.0f + contrast * (0.05f * (weave - 0.5f) + 0.03f * (thread - 0.5f) + 0.16f * (sheen - 0.5f) +
                                         0.18f * (slow.At(x, y) - 0.5f));
            img.Set(x, y, Scale(base, k));
        }
    return img;
}

Image Felt(int w, int h, uint32_t seed, Color base, float contrast) {
    Image img(w, h);
    Mask slow = NoiseField(w, h, 240, 4, seed, 4);
    Mask mid = NoiseField(w, h, 40, 2, seed + 5, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fine = HashFloat(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 9);
            float k = 1.0f + contrast * (0.16f * (slow.At(x, y) - 0.5f) + 0.05f * (mid.At(x, y) - 0.5f) +
                                         0.035f * (fine - 0.5f));
            img.Set(x, y, Scale(base, k));
        }
    return img;
}

Image RicePaper(int w, int h, uint32_t seed, Color base) {
    Image img = Felt(w, h, seed, base, 0.5f);
    Rng rng(seed);
    // One fibre per 900 pixels: a 300 by 300 sheet gets 100, and a sheet below 900 pixels gets
    // none.
    int fibres = w * h / 900;
    for (int i = 0; i < fibres; ++i) {
        float x = rng.Uniform(0, static_cast<float>(w)), y = rng.Uniform(0, static_cast<float>(h));
        float a = rng.Uniform(0, 6.2832f), len = rng.Uniform(6, 22);
        float bx = x + std::cos(a) * len, by = y + std::sin(a) * len;
        bool light = rng.Below(3) != 0;
        Color c = light ? Lighten(base, 0.5f) : Scale(base, 0.82f);
        c.a = rng.Uniform(0.10f, 0.25f);
        // The margin of 2 covers the fibre's radius, at most 0.6, and its soft edge.
        img.FillRegion(Capsule(x, y, bx, by, rng.Uniform(0.25f, 0.6f)), Solid(c), std::min(x, bx) - 2, std::min(y, by) - 2,
                       std::max(x, bx) + 2, std::max(y, by) + 2);
    }
    return img;
}

void Vignette(Image& img, float strength) {
    float cx = img.w / 2.f, cy = img.h / 2.f;
    // Half the diagonal, so d runs from 0 at the centre to 1 in the corners. Strength 0.4 leaves
    // 0.6 of the light there and 0.9 halfway out.
    float r = std::sqrt(cx * cx + cy * cy);
    img.Modulate([&](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        return 1.0f - strength * d * d;
    });
}

Image Panel(int w, int h, int border, uint32_t seed, Color field, bool ornate) {
    Image img = Wood(w, h, seed, Rgb(0x4A1C10));
    // Lacquer: light from above on the wooden border.
    img.Modulate([&](float, float y) { return 1.12f - 0.25f * y / h; });
    float b = static_cast<float>(border);
    // Bevels of the border: a dark outer line, a light inner line.
    img.Fill(Outline(Box(0.5f, 0.5f, w - 0.5f, h - 0.5f, 0), 1.0f), Rgb(0x1A0804));
    img.Fill(Outline(Box(1.5f, 1.5f, w - 1.5f, h - 1.5f, 0), 1.0f), WithAlpha(Rgb(0xFFD8A0), 0.25f));
    // The inner field, sunk into the border.
    Image silk = Silk(w, h, seed + 11, field, 1.0f);
    Mask inner = Rasterize(Box(b, b, w - b, h - b, 3), w, h);
    // Clipping before drawing keeps the silk off the wooden border.
    silk.ClipTo(inner);
    img.Draw(silk, 0, 0);
    Mask rim = Rasterize(Outline(Box(b, b, w - b, h - b, 3), 6), w, h);
    // Multiplying by the inner mask drops the part of the outline lying on the border, so the
    // blurred shade falls mainly inside the field.
    img.Fill(Blur(Multiply(rim, inner), 3), WithAlpha(Rgb(0x000000), 0.55f));
    // The gold hairline around the field, and a finer one inside the border.
    img.Fill(Outline(Box(b - 2.5f, b - 2.5f, w - b + 2.5f, h - b + 2.5f, 4), 1.2f), ink::kGold);
    img.Fill(Outline(Box(b * 0.45f, b * 0.45f, w - b * 0.45f, h - b * 0.45f, 2), 0.8f), WithAlpha(ink::kGold, 0.55f));
    if (ornate) {
        // Gold corner knots.
        for (int cx : {0, 1})
            for (int cy : {0, 1}) {
                // The knots sit on the corners of the finer gold line. For a border of 40 the
                // centre is 18 in and the half-width 12.8, so a knot spans 5.2 to 30.8 and stays
                // on the border.
                float x = cx ? w - b * 0.45f : b * 0.45f, y = cy ? h - b * 0.45f : b * 0.45f;
                float s = b * 0.32f;
                img.Fill(Polygon({{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}}), ink::kGold);
                img.Fill(Polygon({{x, y - s * 0.5f}, {x + s * 0.5f, y}, {x, y + s * 0.5f}, {x - s * 0.5f, y}}),
                         Rgb(0x5A2412));
                img.Fill(Circle(x, y, s * 0.18f), ink::kGold);
            }
    }
    return img;
}

}  // namespace art
