// Start-up of the whole program on the headless backend, from a private copy
// of the generated game folder: the time from the start to the first frame
// presented (the splash) and to the game screen being current, with the
// splash's three seconds passing on the backend's clock at once. Counters:
// first_frame_ms and game_screen_ms, both real time from the start, and
// after_splash_ms, from the splash's last frame to the game screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchFolder.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/AIntroWnd.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TimingBackend : public plat::HeadlessBackend {
public:
    void Present() override {
        if (!presented) {
            presented = true;
            firstPresent = Clock::now();
        }
        plat::HeadlessBackend::Present();
    }
    bool presented = false;
    Clock::time_point firstPresent;
};

void Startup(benchmark::State& state) {
    const fs::path dir = bench::MakeGameFolder("startup");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    double firstFrame = 0, gameScreen = 0, afterSplash = 0;
    for (auto _ : state) {
        fs::remove("mahjong.dat");
        TimingBackend hb;
        hb.quitAt = 600000;
        Clock::time_point start = Clock::now(), current, splashLast = start;
        bool reached = false;
        hb.onWait = [&](plat::HeadlessBackend& b) {
            if (TheIntroScreen && TheActiveScreen == static_cast<OEngine*>(TheIntroScreen)) splashLast = Clock::now();
            if (!reached && TheGameScreen && TheActiveScreen == static_cast<OEngine*>(TheGameScreen)) {
                reached = true;
                current = Clock::now();
                b.quitAt = b.Ticks() + 1;
            }
        };
        plat::SetBackend(&hb);
        RunProgram(1);
        if (TheMainWindow.IsFullScreen()) TheMainWindow.LeaveFullScreen();
        plat::SetBackend(nullptr);
        if (!reached || !hb.presented) {
            state.SkipWithError("the game screen was not reached");
            break;
        }
        firstFrame += std::chrono::duration<double, std::milli>(hb.firstPresent - start).count();
        gameScreen += std::chrono::duration<double, std::milli>(current - start).count();
        afterSplash += std::chrono::duration<double, std::milli>(current - splashLast).count();
        state.SetIterationTime(std::chrono::duration<double>(current - start).count());
    }
    fs::current_path(old);
    fs::remove_all(dir);
    if (state.iterations() > 0) {
        state.counters["first_frame_ms"] = firstFrame / static_cast<double>(state.iterations());
        state.counters["game_screen_ms"] = gameScreen / static_cast<double>(state.iterations());
        state.counters["after_splash_ms"] = afterSplash / static_cast<double>(state.iterations());
    }
}
BENCHMARK(Startup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
