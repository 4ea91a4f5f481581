// Layout files (".mj"): the shape of a board as text. Line 1 the name, line 2
// the author, then the cell columns, cell rows, layers and tile count, then per
// layer (bottom first) one line per cell column x whose character y is cell
// (x, y) ('1' a tile slot, '0' none), and an empty line. Lines end with CR LF;
// the reader also takes LF alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/CCellGrid.h"

class CMahJongCfg;

// What a layout may hold to be read: the settings' field size and the layers
// that both the settings and the layer pictures provide.
struct SLayoutLimits {
    int maxWidth2 = 0;
    int maxHeight2 = 0;
    int maxLayers = 0;
    static SLayoutLimits FromCfg(const CMahJongCfg& cfg, int layerPictures);
};

enum class ELayoutRead {
    Ok,
    CannotOpen,  // no such file
    Unreadable,  // there, but no regular file that can be read (a pipe, a device)
    TooLarge,    // the file is far larger than any layout
    BadText,     // name or author too long, or a line cut short
    BadNumber,   // one of the four numbers is not a decimal int
    BadSize,     // cell columns or rows outside the limits
    BadLayers,   // layer count outside the limits
    BadGrid,     // a grid line of the wrong length or with other characters
    BadTiles,    // the slots do not form whole, non-overlapping tiles
    BadCount,    // the tile count is odd, above 144 or not the number of slots
    Trailing,    // text after the last layer
};

struct SLayout {
    static constexpr int kMaxText = 499;  // characters of the name and author lines
    static constexpr int kMaxTiles = 144;

    std::string name;
    std::string author;
    int width2 = 0;   // cell columns
    int height2 = 0;  // cell rows
    int count = 0;    // tiles
    std::vector<CCellGrid> layers;  // bottom first, each width2 x height2

    // Reads a whole file; on any fault the layout is left as it was.
    ELayoutRead Read(const std::string& path, const SLayoutLimits& limits);
    ELayoutRead Parse(const std::string& text, const SLayoutLimits& limits);

    // The file text with CR LF line ends; the tile count written is the number
    // of tiles the layers hold.
    std::string Compose() const;

    // Writes the layout when it holds 144 tiles and passes the test deal:
    // 0 written (or nothing to write: no tiles), 1 not 144 tiles, 2 the test
    // deal failed, 3 the file could not be written. The file is replaced only
    // after a complete write; with replace off an existing file at `path` is
    // never touched and the write answers 3.
    int Write(const std::string& path, const std::function<bool(int count)>& testDeal,
              bool replace = true) const;

    // Number of whole tiles in the layers; -1 when the slots do not form
    // whole, non-overlapping tiles.
    int TileCount() const;
};

// The origins of the tiles of one grid, column by column; false when a slot
// cell is not part of a whole 2 x 2 tile or tiles overlap.
bool FindTiles(const CCellGrid& grid, std::vector<SCellPos>* origins, int layer = 0);

// A layout file name is taken when the four characters before its
// three-character extension are digits; shorter names are taken as they are.
bool IsLayoutName(const std::string& name);

// The path names a layout of the player's own folder "/data/custom/": the
// six characters that begin 14 before its end (before a name of the form
// NNNN.mj) read "custom". Paths too short for that are not.
bool IsOwnLayoutName(std::string_view path);

// Full paths of the layout files: the shipped ones of "/data/mj/", then the
// player's of "/data/custom/" (only when the first folder has any), each
// sorted by name.
std::vector<std::string> ListLayoutFiles(const std::string& workDir);
