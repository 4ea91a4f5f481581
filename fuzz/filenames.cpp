// The file-name filters: which names of a folder listing count as layouts,
// tile sets, tunes and stale temporary files. Any name is answered without
// reading outside it, and the answers agree with each other.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/SLayout.h"
#include "platform/Platform.h"
#include "screens/BattleField.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A listing never yields a name with a slash or a NUL byte.
    std::string name(reinterpret_cast<const char*>(data), size);
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';

    bool layout = IsLayoutName(name);
    bool tiles = NMahJong::BattleField::IsTileSetFileName(name);
    bool temp = plat::IsReplacementTempName(name);
    bool mj = plat::MatchesPattern("*.mj", name);
    bool clp = plat::MatchesPattern("*.clp", name);
    bool mid = plat::MatchesPattern("*.mid", name);

    if (temp) Check(name.size() > 13 && name.compare(name.size() - 4, 4, ".tmp") == 0, "temporary name");
    if (temp) Check(!mj && !clp && !mid, "a temporary file is no layout, picture or tune");
    if (mj) Check(name.size() >= 3, "a layout name ends in .mj");
    if (tiles) Check(name.compare(0, 2, "sk") == 0, "tile set prefix");
    if (layout && name.size() >= 7 && mj)
        for (size_t i = name.size() - 7; i < name.size() - 3; ++i) Check(name[i] >= '0' && name[i] <= '9', "layout digits");
    return 0;
}
