// Blit speed: a full-screen keyed picture, and a board of 144 masked tiles,
// into an 800 x 600 back buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/OBitmap.h"

namespace {

constexpr int kKey = 0xFF00FF;

// A picture with key-coloured holes (a quarter of its pixels, in runs).
std::unique_ptr<OBitmap> KeyedPicture() {
    // Blocks of 16 x 16 take the key in diagonal bands: in row 0 the pixels 0..15 and 64..79 are
    // holes. The other colours reach at most 799 * 7 + 599 * 13 = 13380, so none of them equals
    // the key by accident.
    auto b = std::make_unique<OBitmap>(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            b->SetPixel(x, y, ((x / 16 + y / 16) % 4 == 0) ? kKey : (x * 7 + y * 13) & 0xFFFFFF);
    b->SetColorKey(kKey);
    return b;
}

// A tile face with a transparent rim and soft corners, as clip frames have.
std::unique_ptr<OBitmap> MaskedTile(int w, int h) {
    auto b = std::make_unique<OBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, 0x203040 + x * 0x010101 + y * 0x000201);
    // The mask is stored bottom row first, hence h - 1 - y below. 255 is transparent, 0 opaque: a
    // middle row of a 44-pixel tile is 255, 128, forty zeros, 128, 255.
    uint8_t* m = b->CreateMask();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            m[(h - 1 - y) * w + x] = edge == 0 ? 255 : edge == 1 ? 128 : 0;
        }
    return b;
}

void BM_KeyedFullScreen(benchmark::State& state) {
    OBitmap back(800, 600);
    auto pic = KeyedPicture();
    for (auto _ : state) {
        back.Draw(pic.get(), 0, 0);
        benchmark::DoNotOptimize(back.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_KeyedFullScreen)->Unit(benchmark::kMicrosecond);

void BM_OpaqueFullScreen(benchmark::State& state) {
    // Neither a mask nor a key is set, so this measures plain row copies.
    OBitmap back(800, 600), pic(800, 600);
    for (auto _ : state) {
        back.Draw(&pic, 0, 0);
        benchmark::DoNotOptimize(back.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_OpaqueFullScreen)->Unit(benchmark::kMicrosecond);

void BM_MaskedTiles144(benchmark::State& state) {
    OBitmap back(800, 600);
    std::vector<std::unique_ptr<OBitmap>> tiles;
    // Each tile has pixels and a mask of its own, so the draws do not keep reading one cached
    // picture.
    for (int i = 0; i < 144; ++i) tiles.push_back(MaskedTile(44, 56));
    for (auto _ : state) {
        // 18 columns by 8 rows, 40 and 50 pixels apart: neighbours overlap, and the last tile ends
        // at 744, 426, so nothing is clipped.
        for (int i = 0; i < 144; ++i) back.Draw(tiles[i].get(), 20 + (i % 18) * 40, 20 + (i / 18) * 50);
        benchmark::DoNotOptimize(back.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 144);
}
BENCHMARK(BM_MaskedTiles144)->Unit(benchmark::kMicrosecond);

void BM_SmoothTiles144(benchmark::State& state) {
    OBitmap back(800, 600);
    auto tile = MaskedTile(44, 56);
    for (auto _ : state) {
        // The fractions 0.25 and 0.5 give the four neighbours the weights 96, 32, 96 and 32 of
        // 256, so none drops out.
        for (int i = 0; i < 144; ++i) back.DrawSmooth(tile.get(), 20.25 + (i % 18) * 40, 20.5 + (i / 18) * 50);
        benchmark::DoNotOptimize(back.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * 144);
}
BENCHMARK(BM_SmoothTiles144)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
