// Reading a 20 kB keyed file: file read, deciphering and the CRC check.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"

static void ReadKeyed20k(benchmark::State& state) {
    std::string text;
    // The loop stops at or just past 20000 characters; the resize then cuts the last line, so the
    // size is exact.
    for (int i = 0; text.size() < 20000; ++i) text += "Game.Options.Value" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    text.resize(20000);
    std::string path = (std::filesystem::temp_directory_path() / "bench-keyed-20k.dat").string();
    if (!WriteKeyedFile(path, text, OKeys::Options)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // Kept outside the loop, so that the last text read can be compared after the timing ends.
    std::string back;
    for (auto _ : state) {
        bool ok = ReadKeyedFile(path, back, OKeys::Options);
        benchmark::DoNotOptimize(ok);
    }
    if (back != text) state.SkipWithError("read back differs");
    // The rate counts bytes of plain text, not the size of the file.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    std::filesystem::remove(path);
}
BENCHMARK(ReadKeyed20k);

BENCHMARK_MAIN();
