// Screen redraws of 300 tile-sized sprites (44 x 56, masked, overlapping like a
// board) on an 800 x 600 screen: a dirty-rectangle frame in which one sprite
// moves, and a full redraw. The window copies go to the headless backend.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

OBitmap* TileFrame(int shade) {
    auto* b = new OBitmap(44, 56);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 44; ++x) b->SetPixel(x, y, 0x303030 + shade + x * 0x010100 + y * 0x000101);
    uint8_t* m = b->CreateMask();
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 44; ++x) {
            const int edge = std::min(std::min(x, 43 - x), std::min(y, 55 - y));
            m[(55 - y) * 44 + x] = edge == 0 ? 255 : edge == 1 ? 128 : 0;
        }
    return b;
}

struct Board {
    plat::HeadlessBackend hb;
    OWindow win;
    OEngine screen{&win, 0, 0, 800, 600};
    OClip* mover = nullptr;
    Board() {
        plat::SetBackend(&hb);
        hb.CreateWindow("bench", 800, 600, 0);
        win.SetFramePeriod(30);
        screen.SetBackgroundColor(0x696969);
        screen.SetRedrawMode(OEngine::RedrawDirtyRects);
        // Five layers of 60 tiles, each layer shifted up and left like a stack.
        for (int i = 0; i < 300; ++i) {
            const int layer = i / 60, k = i % 60;
            auto* c = new OClip();
            c->AddFrame(TileFrame((i * 7) % 64));
            c->SetPos(60 + (k % 15) * 42 - layer * 5, 60 + (k / 15) * 54 - layer * 5 + layer * 30, -layer - k * 0.001);
            screen.AddClip(c);
        }
        screen.SortClips();
        screen.Activate(nullptr);
        screen.FullRedraw();
        mover = screen.Clips()[150];
    }
    ~Board() {
        plat::SetBackend(nullptr);
    }
};

void BM_DirtyFrameOneSpriteMoving(benchmark::State& state) {
    Board b;
    int step = 0;
    for (auto _ : state) {
        b.mover->SetXY(200 + (step % 40), 200 + (step % 23));
        ++step;
        b.screen.Tick(30);
    }
}
BENCHMARK(BM_DirtyFrameOneSpriteMoving);

void BM_FullRedraw(benchmark::State& state) {
    Board b;
    for (auto _ : state) b.screen.FullRedraw();
}
BENCHMARK(BM_FullRedraw);

}  // namespace

BENCHMARK_MAIN();
