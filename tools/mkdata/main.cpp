// Writes the game folder's data from data-src/ and code, deterministically.
// Usage: mkdata <game folder> <data-src folder> [--review=<folder>] [maker names...]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/mkdata/Maker.h"

namespace mkdata {

// A function-local static is built on the first call, so registrations in other source files can
// use it during static initialisation, whatever order those files start in.
std::vector<Maker>& Makers() {
    static std::vector<Maker> makers;
    return makers;
}

std::string Context::Path(const std::string& relPath) const {
    std::filesystem::path p = std::filesystem::path(out) / relPath;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    return p.string();
}

bool Context::Write(const std::string& relPath, const std::string& bytes) const {
    std::string path = Path(relPath);
    // Writing beside the target and renaming at the end keeps an existing file untouched if
    // opening or writing fails. The inner block closes the stream before the rename.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool Context::Write(const std::string& relPath, const std::vector<unsigned char>& bytes) const {
    return Write(relPath, std::string(bytes.begin(), bytes.end()));
}

}  // namespace mkdata

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkdata <game folder> <data-src folder> [--review=<folder>] [maker...]\n");
        return 2;
    }
    mkdata::Context ctx{argv[1], argv[2], {}};
    std::set<std::string> only;
    const std::string reviewFlag = "--review=";
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // rfind from position 0 can match only at the start, so this is a prefix test; other
        // arguments count as maker names.
        if (arg.rfind(reviewFlag, 0) == 0) ctx.review = arg.substr(reviewFlag.size());
        else only.insert(arg);
    }
    auto makers = mkdata::Makers();
    // Order matters where one maker reads another's output: help (30) needs a clip already on
    // disk. Equal orders fall back to the name, because registration order across files is not
    // fixed.
    std::sort(makers.begin(), makers.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    int failed = 0;
    for (const auto& m : makers) {
        // With no names given, every maker runs.
        if (!only.empty() && !only.count(m.name)) continue;
        if (!m.run(ctx)) {
            std::fprintf(stderr, "mkdata: %s failed\n", m.name.c_str());
            // A failure does not stop later makers; it only turns the exit code into 1.
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
