/*
 * Finds demonstration files by a strict name pattern and matches the moves read from them with
 * tiles on a board. A replay takes a move from ReadDemoMove, which yields bare cell numbers, and
 * passes it to ResolveDemoMove with the board as it stands at that moment. Nothing here keeps
 * state between calls.
 */
#include "game/DemoFiles.h"

#include <algorithm>
#include <cstdio>

#include "game/CDie.h"
#include "game/CTokenStream.h"
#include "platform/Platform.h"

namespace NMahJong {

const SDemoFolder kWordDemoFolder{"/data/WordDemo/", "wd"};
const SDemoFolder kMathDemoFolder{"/data/MDemo/", "md"};

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsDemoFileName(const std::string& name, const SDemoFolder& kind) {
    const std::string prefix = kind.prefix;
    // The length test comes first and keeps the digit range and the suffix inside the name:
    // "wd007.dm" has 2 + 6 characters, while "wd07.dm" fails on length alone.
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<long>(prefix.size()),
                       name.begin() + static_cast<long>(prefix.size()) + 3, IsDigit) &&
           name.compare(prefix.size() + 3, 3, ".dm") == 0;
}

std::vector<std::string> ListDemoFiles(const std::string& workDir, const SDemoFolder& kind) {
    const std::string dir = workDir + kind.folder;
    std::vector<std::string> paths;
    for (const std::string& name : plat::ListDir(dir, "*.dm"))
        if (IsDemoFileName(name, kind)) paths.push_back(dir + name);
    return paths;
}

std::string DemoFilePath(const std::string& workDir, const SDemoFolder& kind, int number) {
    char name[32];
    // The width pads but does not cut, so number must lie in 0 to 999 for ListDemoFiles to find
    // the file: 1000 gives "wd1000.dm".
    std::snprintf(name, sizeof name, "%s%03d.dm", kind.prefix, number);
    return workDir + kind.folder + name;
}

void WriteDemoMove(CTokenWriter& w, const SDemoMove& m) {
    for (int v : {m.x1, m.y1, m.x2, m.y2}) w.WriteInt(v).WriteChar(' ');
}

bool ReadDemoMove(CTokenReader& r, SDemoMove& m) {
    // Read into a local first, so that a move broken off halfway leaves m unchanged.
    SDemoMove read;
    if (!ReadNumberToken(r, read.x1) || !ReadNumberToken(r, read.y1) || !ReadNumberToken(r, read.x2) ||
        !ReadNumberToken(r, read.y2))
        return false;
    m = read;
    return true;
}

CDie* TileAtCell(const std::vector<CDie*>& board, int x, int y) {
    for (CDie* d : board)
        if (d && d->GetX() == x && d->GetY() == y) return d;
    return nullptr;
}

bool ResolveDemoMove(const std::vector<CDie*>& board, const SDemoMove& m, CDie*& first, CDie*& second) {
    first = TileAtCell(board, m.x1, m.y1);
    second = first ? TileAtCell(board, m.x2, m.y2) : nullptr;
    if (!first || !second || first == second) {
        first = second = nullptr;
        return false;
    }
    return true;
}

}  // namespace NMahJong
