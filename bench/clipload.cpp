// Loading a clip file of 42 enciphered JPEG tile frames (a tile set).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/OClip.h"
#include "tools/lib/ClipWriter.h"

// Frames are built and written once before the timed loop; what is timed is the loading and, since
// the clip is local to the loop, its destruction.
static void BM_LoadJpegTileSet(benchmark::State& state) {
    clipfile::Clip clip;
    for (int i = 0; i < 42; ++i) {
        clipfile::Frame f = clipfile::SolidFrame(44, 56, 0xF0E8D0);
        // Every seventh pixel (352 of 2464) gets a value from frame number and position, so no two
        // frames are alike.
        for (int p = 0; p < 44 * 56; p += 7) f.pixels[size_t(p)] = uint32_t(0x102030 * (i + 1) + p) & 0xFFFFFF;
        f.jpeg = true;
        f.quality = 90;
        f.mask.assign(44 * 56, 0);
        clip.frames.push_back(f);
    }
    clip.sharedSection = true;
    std::string path = (std::filesystem::temp_directory_path() / "tamarel_bench_tileset.clp").string();
    if (!clipfile::WriteClipFile(path, clip)) {
        state.SkipWithError("cannot write the clip file");
        return;
    }
    for (auto _ : state) {
        // A new clip each time, so no load starts from frames already held.
        OClip c;
        if (!c.Load(path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c.GetFrameCount());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadJpegTileSet)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
