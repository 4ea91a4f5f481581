/*
 * Reads, checks and writes layout files and lists them by name. Read vets the file and hands its
 * text to Parse, which builds a local layout and moves it into place only when every check has
 * passed. FindTiles decides what counts as a tile; Parse, Compose and Write all rely on it through
 * TileCount, so they agree on the number. Write counts the tiles and runs the test deal before it
 * composes any text or touches the file.
 */
#include "game/SLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "engine/OFile.h"
#include "game/CMahJongCfg.h"
#include "platform/Platform.h"

namespace {

// Far above the largest layout the limits allow (nine layers of 499 x 499).
constexpr std::size_t kMaxFileSize = 4u << 20;

// Splits text into lines at LF, dropping one CR before each LF. A last line
// without a line end counts; the empty rest after a final LF does not.
std::vector<std::string> SplitLines(const std::string& text) {
    // "a\r\n\nb" gives "a", "" and "b". Empty lines must survive, as Parse expects one between
    // layers.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t stop = end == std::string::npos ? text.size() : end;
        std::size_t len = stop - start;
        if (end != std::string::npos && len > 0 && text[stop - 1] == '\r') --len;
        lines.push_back(text.substr(start, len));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Blanks and tabs around the number are allowed, but the rest must be the number alone: " 12\t"
// gives 12, while "1 2", "+3", an empty line and a value beyond int are refused.
bool ParseInt(const std::string& line, int& value) {
    std::size_t b = line.find_first_not_of(" \t");
    std::size_t e = line.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = line.data() + b;
    const char* last = line.data() + e + 1;
    auto r = std::from_chars(first, last, value);
    return r.ec == std::errc() && r.ptr == last;
}

bool IsText(const std::string& line) {
    // The length 2 is needed: without it the string would end at the NUL and the search set would
    // be empty.
    return line.size() <= static_cast<std::size_t>(SLayout::kMaxText) &&
           line.find_first_of(std::string("\0\r", 2)) == std::string::npos;
}

// Plain comparison works for negative char values too, for which std::isdigit is undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

SLayoutLimits SLayoutLimits::FromCfg(const CMahJongCfg& cfg, int layerPictures) {
    SLayoutLimits l;
    // The settings count tiles, the grid counts cells, two per tile: a field width of 20 gives 40
    // columns, and 300 is capped at 499.
    l.maxWidth2 = std::min(2 * cfg.m_field_width, SLayout::kMaxText);
    l.maxHeight2 = std::min(2 * cfg.m_field_height, SLayout::kMaxText);
    l.maxLayers = std::min(cfg.m_layers_count, layerPictures);
    return l;
}

// Scans column by column and clears each tile found in a copy of the grid. The first slot still
// standing can then only be a tile's origin, so there is one possible split and no search. A block
// 2 wide and 3 high fails: the tile at y 0 takes two rows and the slot at y 2 has no partner. On
// false, origins may already hold the tiles found before the fault.
bool FindTiles(const CCellGrid& grid, std::vector<SCellPos>* origins, int layer) {
    CCellGrid work = grid;
    int w = work.Width(), h = work.Height();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            int c = work.At(x, y);
            if (c == CELL_EMPTY) continue;
            // The bounds are tested before the neighbour cells are read.
            if (c != CELL_TILE || x + 1 >= w || y + 1 >= h) return false;
            if (work.At(x + 1, y) != CELL_TILE || work.At(x, y + 1) != CELL_TILE ||
                work.At(x + 1, y + 1) != CELL_TILE)
                return false;
            work.At(x, y) = work.At(x + 1, y) = work.At(x, y + 1) = work.At(x + 1, y + 1) = CELL_EMPTY;
            if (origins) origins->push_back({x, y, layer});
        }
    }
    return true;
}

// An empty layout answers 0 and a malformed one -1; Write and Parse treat the two differently.
int SLayout::TileCount() const {
    std::vector<SCellPos> tiles;
    for (const CCellGrid& g : layers)
        if (!FindTiles(g, &tiles)) return -1;
    return static_cast<int>(tiles.size());
}

ELayoutRead SLayout::Read(const std::string& path, const SLayoutLimits& limits) {
    if (!plat::CanReadFile(path)) {
        std::error_code ec;
        // The error_code overload keeps exists from throwing; if it fails, the answer is
        // CannotOpen.
        return std::filesystem::exists(path, ec) ? ELayoutRead::Unreadable : ELayoutRead::CannotOpen;
    }
    std::string text;
    if (!ReadWholeFile(path, text, kMaxFileSize)) return ELayoutRead::TooLarge;
    return Parse(text, limits);
}

ELayoutRead SLayout::Parse(const std::string& text, const SLayoutLimits& limits) {
    // Repeats the limit of Read because Parse can be called directly with any text.
    if (text.size() > kMaxFileSize) return ELayoutRead::TooLarge;
    std::vector<std::string> lines = SplitLines(text);
    // The six header lines must exist before they are indexed below.
    if (lines.size() < 6) return ELayoutRead::BadText;
    SLayout in;
    in.name = lines[0];
    in.author = lines[1];
    if (!IsText(in.name) || !IsText(in.author)) return ELayoutRead::BadText;
    int layerCount = 0;
    if (!ParseInt(lines[2], in.width2) || !ParseInt(lines[3], in.height2) ||
        !ParseInt(lines[4], layerCount) || !ParseInt(lines[5], in.count))
        return ELayoutRead::BadNumber;
    // Checked before any grid is built, so the numbers in the file cannot ask for a huge one. The
    // minimum is 2 because a tile spans two cells.
    if (in.width2 < 2 || in.width2 > limits.maxWidth2 || in.height2 < 2 ||
        in.height2 > limits.maxHeight2)
        return ELayoutRead::BadSize;
    if (layerCount < 1 || layerCount > limits.maxLayers) return ELayoutRead::BadLayers;

    std::size_t next = 6;
    for (int l = 0; l < layerCount; ++l) {
        CCellGrid grid(in.width2, in.height2);
        for (int x = 0; x < in.width2; ++x, ++next) {
            if (next >= lines.size()) return ELayoutRead::BadGrid;
            const std::string& line = lines[next];
            // A line holds one column, so its length is the number of rows, not the width.
            if (line.size() != static_cast<std::size_t>(in.height2)) return ELayoutRead::BadGrid;
            for (int y = 0; y < in.height2; ++y) {
                char c = line[y];
                if (c != CELL_EMPTY && c != CELL_TILE) return ELayoutRead::BadGrid;
                grid.At(x, y) = c;
            }
        }
        // The empty line after each layer; the last one may be missing at the end.
        if (next < lines.size()) {
            // A layer with more columns than the header says fails here, as its extra line is not
            // empty.
            if (!lines[next].empty()) return ELayoutRead::BadGrid;
            ++next;
        } else if (l + 1 < layerCount) {
            return ELayoutRead::BadGrid;
        }
        in.layers.push_back(std::move(grid));
    }
    for (; next < lines.size(); ++next)
        if (lines[next].find_first_not_of(" \t\r") != std::string::npos) return ELayoutRead::Trailing;

    int tiles = in.TileCount();
    if (tiles < 0) return ELayoutRead::BadTiles;
    // The stated count must match the slots found, and it must be even and from 2 to 144.
    if (in.count != tiles || in.count < 2 || in.count % 2 != 0 || in.count > kMaxTiles)
        return ELayoutRead::BadCount;
    *this = std::move(in);
    return ELayoutRead::Ok;
}

std::string SLayout::Compose() const {
    // Name and author are whole lines: keep them to one line of bounded length.
    auto line = [](std::string s) {
        // A line break inside the name would shift every later line and make the file unreadable,
        // so it becomes a blank.
        for (char& c : s)
            if (c == '\r' || c == '\n' || c == '\0') c = ' ';
        if (s.size() > static_cast<std::size_t>(kMaxText)) s.resize(kMaxText);
        return s + "\r\n";
    };
    std::string out = line(name) + line(author);
    // Malformed layers count as -1 and are written as 0 tiles.
    int tiles = std::max(TileCount(), 0);
    for (int v : {width2, height2, static_cast<int>(layers.size()), tiles})
        out += std::to_string(v) + "\r\n";
    for (const CCellGrid& g : layers) {
        for (int x = 0; x < width2; ++x) {
            // The header's sizes rule the grid lines: cells a layer lacks are filled with '0', so
            // each line has the length Parse expects.
            for (int y = 0; y < height2; ++y)
                out += g.Contains(x, y) ? static_cast<char>(g.At(x, y)) : static_cast<char>(CELL_EMPTY);
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

int SLayout::Write(const std::string& path, const std::function<bool(int)>& testDeal,
                   bool replace) const {
    int tiles = TileCount();
    if (tiles == 0) return 0;
    // Malformed layers, counted as -1, end here as well.
    if (tiles != kMaxTiles) return 1;
    // An empty testDeal skips the test.
    if (testDeal && !testDeal(tiles)) return 2;
    std::string text = Compose();
    bool written = replace ? WriteFileReplacing(path, text.data(), text.size())
                           : WriteFileNew(path, text.data(), text.size());
    return written ? 0 : 3;
}

bool IsOwnLayoutName(std::string_view path) {
    // 14 is "custom" (6), a separator (1) and "NNNN.mj" (7), so "/data/custom/0012.mj" matches.
    constexpr std::size_t kBack = 14;
    return path.size() >= kBack && path.substr(path.size() - kBack, 6) == "custom";
}

bool IsLayoutName(const std::string& name) {
    if (name.size() < 7) return true;
    // Seven characters are four digits and ".mj". Only those four are tested, so "x0012.mj" is
    // taken too.
    std::size_t first = name.size() - 7;
    return std::all_of(name.begin() + first, name.begin() + first + 4, IsDigit);
}

std::vector<std::string> ListLayoutFiles(const std::string& workDir) {
    std::vector<std::string> paths;
    for (const char* folder : {"/data/mj/", "/data/custom/"}) {
        std::string dir = workDir + folder;
        std::vector<std::string> names = plat::ListDir(dir, "*.mj");
        // Tested before the name filter: any "*.mj" file in the first folder is enough to go on to
        // the second.
        if (names.empty()) break;  // no shipped layout: the player's are not listed either
        for (const std::string& n : names)
            if (IsLayoutName(n)) paths.push_back(dir + n);
    }
    return paths;
}
