// The real game screen of the started program on the headless backend, from a
// private copy of the generated game folder, on its dealt classic board: a
// full redraw, a hover frame (the pointer goes from one free tile to another,
// so the marker moves), and an idle frame in which nothing changes. Each frame
// ends with the window's present, as in the frame loop. Automatic hints are
// off so that no hint starts blinking meanwhile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "game/CDie.h"
#include "game/CGame.h"
#include "game/CGameField.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"

namespace {

namespace fs = std::filesystem;

class GameScreen {
public:
    GameScreen() {
        dir_ = bench::MakeGameFolder("screen");
        // A readable options file: windowed, no menu at the start, no music.
        WriteKeyedFile((dir_ / "mahjong.dat").string(),
                       "Game = {\n Options = {\n mini_help=0\n Sound=1\n Music=0\n"
                       " Skins=[0 0 0 0 0 0 0 0 0]\n }\n}\n",
                       OKeys::Options);
        old_ = fs::current_path();
        fs::current_path(dir_);
        plat::SetBackend(&hb);
        ResetProgramState();
        StartSharedServices();
        created_ = TheMainWindow.Create("Tamarel Mah Jong", "OMainWindow", 800, 600, 1);
        for (int i = 0; i < 3000 && created_ && !Dealt(); ++i) Frame();
        TheHintsOn = false;
        ok = Dealt();
        if (ok) PickTiles();
        for (int i = 0; i < 10; ++i) Frame();
    }
    ~GameScreen() {
        if (created_) TheMainWindow.OnDestroy();
        StopSharedServices();
        plat::SetBackend(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    void Frame() {
        hb.Advance(30);
        TheMainWindow.OnFrame(30);
        hb.Present();
    }
    void PointAt(int i) {
        hb.cursorX = pointX[i];
        hb.cursorY = pointY[i];
        TheMainWindow.OnMouseMove(hb.cursorX, hb.cursorY);
    }

    plat::HeadlessBackend hb;
    bool ok = false;
    int pointX[2] = {}, pointY[2] = {};

private:
    static NMahJong::CGameField* Board() {
        if (!TheGameScreen || TheActiveScreen != static_cast<OEngine*>(TheGameScreen)) return nullptr;
        auto* classic = dynamic_cast<NMahJong::CGame*>(TheGameScreen->Game());
        return classic ? classic->Board() : nullptr;
    }
    static bool Dealt() {
        NMahJong::CGameField* b = Board();
        return b && b->GetDieCount() > 0 && !b->IsDealing();
    }
    // The middles of two free tiles far apart, where each is the front-most tile.
    void PickTiles() {
        NMahJong::CGameField* board = Board();
        int found = 0;
        const auto& dies = board->Board();
        for (size_t k = 0; k < dies.size() && found < 2; ++k) {
            const NMahJong::CDie* d = dies[found == 0 ? k : dies.size() - 1 - k];
            if (!d->IsFree()) continue;
            const OClip* p = d->GetPicture();
            const int x = static_cast<int>(p->x + p->width / 2), y = static_cast<int>(p->y + p->height / 2);
            const NMahJong::CDie* front = nullptr;
            for (const NMahJong::CDie* o : dies)
                if (o->HitTest(x, y) && (!front || o->GetPicture()->z < front->GetPicture()->z)) front = o;
            if (front != d) continue;
            pointX[found] = x;
            pointY[found] = y;
            ++found;
        }
        ok = found == 2;
    }

    fs::path dir_, old_;
    bool created_ = false;
};

// What the frames showed: rectangles and pixels per frame.
void CountShown(benchmark::State& state, plat::HeadlessBackend& hb) {
    double pixels = 0;
    for (const auto& a : hb.shown) pixels += static_cast<double>(a.w) * a.h;
    state.counters["rects_per_frame"] =
        benchmark::Counter(static_cast<double>(hb.shown.size()), benchmark::Counter::kAvgIterations);
    state.counters["pixels_per_frame"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    hb.shown.clear();
}

void BM_GameScreenFullRedraw(benchmark::State& state) {
    GameScreen g;
    if (!g.ok) {
        state.SkipWithError("no dealt game screen");
        return;
    }
    for (auto _ : state) {
        TheGameScreen->FullRedraw();
        g.hb.Present();
    }
}
BENCHMARK(BM_GameScreenFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_GameScreenHoverFrame(benchmark::State& state) {
    GameScreen g;
    if (!g.ok) {
        state.SkipWithError("no dealt game screen");
        return;
    }
    int i = 0;
    g.PointAt(0);
    g.Frame();
    g.Frame();
    g.hb.shown.clear();
    for (auto _ : state) {
        g.PointAt(++i % 2);
        g.Frame();
    }
    CountShown(state, g.hb);
}
BENCHMARK(BM_GameScreenHoverFrame)->Unit(benchmark::kMicrosecond);

void BM_GameScreenIdleFrame(benchmark::State& state) {
    GameScreen g;
    if (!g.ok) {
        state.SkipWithError("no dealt game screen");
        return;
    }
    g.hb.shown.clear();
    for (auto _ : state) g.Frame();
    CountShown(state, g.hb);
}
BENCHMARK(BM_GameScreenIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
