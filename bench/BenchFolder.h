// A private game folder of links to the generated data, for the benchmarks
// that run the program; the program writes only there.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace bench {

inline std::filesystem::path MakeGameFolder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tamarel-bench-" + name + "-" + std::to_string(std::random_device()()));
    fs::remove_all(dir);
    const fs::path source = TAMAREL_GAME_DIR;
    for (const char* part : {"clp", "wav", "music", "data"}) {
        if (!fs::exists(source / part)) continue;
        for (const auto& e : fs::recursive_directory_iterator(source / part)) {
            fs::path to = dir / fs::relative(e.path(), source);
            fs::create_directories(e.is_directory() ? to : to.parent_path());
            if (!e.is_directory()) fs::create_symlink(e.path(), to);
        }
    }
    fs::create_symlink(source / "mahjong.cfg", dir / "mahjong.cfg");
    return dir;
}

}  // namespace bench
