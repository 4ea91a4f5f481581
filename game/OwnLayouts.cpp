/*
 * Lists, renumbers and reads the layout files of one folder. RenumberOwnLayouts builds on the
 * number order of ListOwnLayouts to close gaps in the names, and FreeOwnLayoutPath finds the
 * lowest unused name. The folder is read afresh on each call, so paths obtained before a
 * renumbering may be out of date.
 */
#include "game/OwnLayouts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "engine/OFile.h"
#include "platform/Platform.h"

namespace {

constexpr std::size_t kExtension = 3;  // ".mj"
constexpr std::size_t kMaxDigits = 9;  // numbers that fit an int
constexpr int kMaxFreeName = 100000;

std::string NumberedName(int i) {
    char name[24];
    std::snprintf(name, sizeof name, "%04d.mj", i);
    return name;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, so a dangling link still counts as existing. An error other
    // than "not found" also counts as existing, which keeps the name from being handed out.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

// Cuts off the last three characters without checking them, so the caller must pass a ".mj" name:
// "0012.mj" gives 12, "a1.mj" gives -1.
int OwnLayoutNumber(const std::string& name) {
    if (name.size() <= kExtension) return -1;
    std::size_t digits = name.size() - kExtension;
    if (digits > kMaxDigits) return -1;
    int n = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::vector<std::string> ListOwnLayouts(const std::string& workDir) {
    std::vector<std::string> names;
    for (const std::string& n : plat::ListDir(workDir + kOwnLayoutFolder, "*.mj"))
        if (IsLayoutName(n)) names.push_back(n);
    // Unnumbered names sort after every number.
    auto key = [](const std::string& n) {
        int number = OwnLayoutNumber(n);
        // False sorts before true, which keeps the -1 of unnumbered names from putting them first.
        // The name settles equal numbers, such as "0001.mj" before "1.mj".
        return std::make_tuple(number < 0, number, n);
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(workDir + kOwnLayoutFolder + n);
    return paths;
}

std::vector<std::string> RenumberOwnLayouts(const std::string& workDir, std::string* follow) {
    std::vector<std::string> paths = ListOwnLayouts(workDir);
    bool found = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Compared before the rename, which may overwrite paths[i].
        bool followed = follow && paths[i] == *follow;
        std::string expected = workDir + kOwnLayoutFolder + NumberedName(static_cast<int>(i));
        // Ascending order matters, as each rename can free the next target: with 0000, 0002 and
        // 0005, 0002 becomes 0001 and then 0005 becomes 0002. A file that cannot be renamed keeps
        // its old path in the result.
        if (paths[i] != expected && RenameFileNoReplace(paths[i], expected)) paths[i] = expected;
        if (followed) {
            *follow = paths[i];
            found = true;
        }
    }
    if (follow && !found) follow->clear();
    return paths;
}

std::string FreeOwnLayoutPath(const std::string& workDir) {
    for (int i = 0; i < kMaxFreeName; ++i) {
        std::string path = workDir + kOwnLayoutFolder + NumberedName(i);
        if (!Exists(path)) return path;
    }
    return {};
}

ELayoutRead ReadOwnLayout(const std::string& path, const SLayoutLimits& limits, SLayout& out) {
    SLayout layout;
    ELayoutRead read = layout.Read(path, limits);
    if (read != ELayoutRead::Ok) return read;
    // The limits serve as the exact size here, so a smaller layout is refused too. On any failure
    // out stays untouched.
    if (layout.width2 != limits.maxWidth2 || layout.height2 != limits.maxHeight2)
        return ELayoutRead::BadSize;
    // Missing layers are added empty at the end, so callers always get at least maxLayers grids.
    while (static_cast<int>(layout.layers.size()) < limits.maxLayers) {
        CCellGrid empty(layout.width2, layout.height2);
        empty.Fill(CELL_EMPTY);
        layout.layers.push_back(std::move(empty));
    }
    out = std::move(layout);
    return ELayoutRead::Ok;
}
