#include "engine/OFile.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/Platform.h"

namespace {

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& data, size_t limit) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = true;
    char chunk[10240];
    size_t total = 0;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, f);
        total += got;
        if (total > limit) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

// Writes a fresh temporary file beside the target and gives it the target's
// name, over an existing file only when replace is set.
bool WriteThroughTemporary(const std::string& path, const void* data, size_t size, bool replace) {
    namespace fs = std::filesystem;
    // A fresh temporary name beside the target, created exclusively.
    std::random_device rd;
    std::string tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rd()));
        tmp = path + suffix;
        f = std::fopen(tmp.c_str(), "wbx");
    }
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) {
        if (replace) {
            fs::rename(tmp, path, ec);
            ok = !ec;
        } else {
            ok = plat::RenameNoReplace(tmp, path);
        }
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, size_t limit) {
    return ReadInto(path, data, limit);
}

bool ReadWholeFile(const std::string& path, std::string& data, size_t limit) { return ReadInto(path, data, limit); }

bool WriteFileReplacing(const std::string& path, const void* data, size_t size) {
    return WriteThroughTemporary(path, data, size, true);
}

bool WriteFileNew(const std::string& path, const void* data, size_t size) {
    return WriteThroughTemporary(path, data, size, false);
}

bool RenameFileNoReplace(const std::string& from, const std::string& to) {
    return plat::RenameNoReplace(from, to);
}
