// The raster library: coverage of shapes, filters and noise.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "tools/lib/Raster.h"

namespace {

using namespace raster;

// Each value is the covered share of one pixel, from 0 to 1, so the sum is the shape's area in
// pixels.
float Sum(const Mask& m) { return std::accumulate(m.v.begin(), m.v.end(), 0.f); }

TEST(Raster, ShapesCoverTheirArea) {
    struct Case {
        const char* name;
        Sdf shape;
        // Worked out by geometry. Rounding four corners of radius 5 removes (4 - pi) * 25, about
        // 21.5. The capsule is a 40 x 12 box plus two half discs of radius 6, and the ring of
        // width 4 lies half inside and half outside radius 20.
        float area;
    } cases[] = {
        {"circle", Circle(32, 32, 20), 3.14159265f * 400},
        {"square", Box(10, 10, 50, 40, 0), 40 * 30},
        {"rounded", Box(10, 10, 50, 40, 5), 40 * 30 - (4 - 3.14159265f) * 25},
        {"triangle", Polygon({{8, 8}, {56, 8}, {8, 56}}), 48 * 48 / 2.f},
        {"capsule", Capsule(10, 32, 50, 32, 6), 40 * 12 + 3.14159265f * 36},
        {"ring", Outline(Circle(32, 32, 20), 4), 3.14159265f * (22 * 22 - 18 * 18)},
    };
    for (auto& c : cases) {
        Mask m = Rasterize(c.shape, 64, 64);
        EXPECT_NEAR(Sum(m), c.area, c.area * 0.01f + 1) << c.name;
        for (float v : m.v) ASSERT_TRUE(v >= 0 && v <= 1) << c.name;
    }
    // Edges are smooth: a circle's border pixels are partly covered.
    Mask m = Rasterize(Circle(32, 32, 10.5f), 64, 64);
    // The circle's top edge is at 32 - 10.5 = 21.5, through the middle of pixel row 21, so about
    // half of this pixel is covered.
    EXPECT_GT(m.At(32, 21), 0.2f);
    EXPECT_LT(m.At(32, 21), 0.8f);
}

TEST(Raster, CombinedShapes) {
    Sdf a = Box(0, 0, 20, 20), b = Box(10, 0, 30, 20);
    // Two 20 x 20 boxes share a 10 x 20 strip: 400 + 400 - 200 = 600 together.
    EXPECT_NEAR(Sum(Rasterize(Union(a, b), 40, 20)), 600, 1);
    EXPECT_NEAR(Sum(Rasterize(Intersect(a, b), 40, 20)), 200, 1);
    EXPECT_NEAR(Sum(Rasterize(Subtract(a, b), 40, 20)), 200, 1);
    // Growing by 2 turns 20 x 20 into 24 x 24 with corners rounded to radius 2, about 572.6.
    EXPECT_NEAR(Sum(Rasterize(Grow(Box(4, 4, 24, 24), 2), 40, 40)), 24 * 24 - (4 - 3.14159265f) * 4, 2);
    // A quarter turn of a 20 x 10 box about its centre makes it 10 x 20.
    Mask turned = Rasterize(Rotated(Box(10, 15, 30, 25), 20, 20, 3.14159265f / 2), 40, 40);
    EXPECT_GT(turned.At(20, 12), 0.9f);
    EXPECT_LT(turned.At(12, 20), 0.1f);
}

TEST(Raster, FiltersKeepWhatTheyShould) {
    Mask dot = Rasterize(Circle(16, 16, 4), 32, 32);
    // Blurring spreads coverage but keeps its total.
    Mask b = Blur(dot, 2);
    EXPECT_NEAR(Sum(b), Sum(dot), 0.5f);
    EXPECT_GT(b.At(16, 23), dot.At(16, 23));
    // Dilating by 2 grows a radius-4 disc to about radius 6.
    Mask d = Dilate(dot, 2);
    EXPECT_NEAR(Sum(d), 3.14159265f * 36, 8);
    EXPECT_GT(d.At(16, 16), 0.99f);
    // Shrinking by an area filter keeps the mean coverage.
    Mask half = Resample(dot, 16, 16);
    // At half size each pixel stands for four of the original.
    EXPECT_NEAR(Sum(half) * 4, Sum(dot), 0.5f);
    Rect r = InkBox(dot);
    EXPECT_EQ(r.x, 12);
    EXPECT_EQ(r.w, 8);
}

TEST(Raster, ImagesCompositeOverAndDownsample) {
    Image img(4, 4, Rgb(0x000000));
    img.Blend(1, 1, Rgb(0xFFFFFF), 0.5f);
    // Half of 255 is 127.5, rounded up to 0x80.
    EXPECT_EQ(ToRgb(img.Get(1, 1)), 0x808080u);
    Image top(4, 4, WithAlpha(Rgb(0xFF0000), 0.5f));
    img.Draw(top, 0, 0);
    // Pixel (0, 0) was untouched by the white blend, so this is half red over plain black.
    EXPECT_EQ(img.Flatten(0)[0], 0x800000u);
    Image small = img.Downsample(2);
    EXPECT_EQ(small.w, 2);
    EXPECT_NEAR(small.Alpha(0, 0), 1.0f, 1e-5);
}

TEST(Raster, NoiseIsRepeatableAndSmooth) {
    EXPECT_EQ(Hash(1, 2, 3), Hash(1, 2, 3));
    // The order of the coordinates matters, or noise would be mirrored along the diagonal.
    EXPECT_NE(Hash(1, 2, 3), Hash(2, 1, 3));
    float prev = ValueNoise(0, 0.5f, 9);
    for (int i = 1; i < 100; ++i) {
        float v = ValueNoise(i * 0.01f, 0.5f, 9);
        EXPECT_LT(std::fabs(v - prev), 0.05f);
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
        prev = v;
    }
    Rng a(5), b(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
    Rng c(0);
    EXPECT_NE(c.Next(), 0u) << "a zero seed still moves";
}

TEST(Raster, TextCoversItsBox) {
    // The fonts are read from fixed system paths, so this test depends on both being installed
    // there.
    Mask m = FitText("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, "H", 20, 30);
    ASSERT_EQ(m.w, 20);
    Rect r = InkBox(m);
    EXPECT_GE(r.w, 19) << "fitted to the box's width";
    EXPECT_LE(r.h, 30);
    EXPECT_NEAR(r.y + r.h / 2.f, 15, 1.5f) << "centred";
    Mask cjk = FitText("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, "\xE4\xB8\xAD", 30, 30);  // U+4E2D
    EXPECT_GT(Sum(cjk), 60) << "CJK characters render through the UTF-8 path";
}

}  // namespace
