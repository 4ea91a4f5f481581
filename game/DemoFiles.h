// What every demonstration that replays a file shares: where its files are,
// which names count, and the moves at the end of a file. A move names the
// cells of the two tiles of a removed pair (x1 y1 x2 y2, each token followed
// by a blank); a cell is a tile's top-left half-tile cell, and names the first
// tile in board order (front-most first) with that x and y, whatever its layer.
#pragma once

#include <string>
#include <vector>

class CTokenReader;
class CTokenWriter;

namespace NMahJong {

class CDie;

// A kind's folder under the working directory and its name prefix: names are
// the prefix, three decimal digits and ".dm".
struct SDemoFolder {
    const char* folder;
    const char* prefix;
};
// What a demonstration that replays files throws from its constructor when
// it finds none; the word and arithmetic demonstrations' CENoDemos derive
// from it, so that the game screen catches both in one place.
class CNoDemoFiles {};

extern const SDemoFolder kWordDemoFolder;  // "/data/WordDemo/", "wd"
extern const SDemoFolder kMathDemoFolder;  // "/data/MDemo/", "md"

bool IsDemoFileName(const std::string& name, const SDemoFolder& kind);
// Full paths of the kind's demonstration files, sorted by name; empty when
// the folder is missing or holds none.
std::vector<std::string> ListDemoFiles(const std::string& workDir, const SDemoFolder& kind);
// The path of the file with the given number (for recording).
std::string DemoFilePath(const std::string& workDir, const SDemoFolder& kind, int number);

struct SDemoMove {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool operator==(const SDemoMove& o) const = default;
};

void WriteDemoMove(CTokenWriter& w, const SDemoMove& m);
// The next move: four whole decimal tokens. False at the end of the text or
// on a damaged move; the replay then ends there.
bool ReadDemoMove(CTokenReader& r, SDemoMove& m);

// The first tile in board order whose cell is (x, y); null when none.
CDie* TileAtCell(const std::vector<CDie*>& board, int x, int y);
// The two tiles a move names. A move is replayed only when both cells hold a
// tile and the two are distinct tiles; otherwise both answers are null and
// the result is false.
bool ResolveDemoMove(const std::vector<CDie*>& board, const SDemoMove& m, CDie*& first, CDie*& second);

}  // namespace NMahJong
