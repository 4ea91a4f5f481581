/*
 * Reads a layout source line by line and marks each tile as a 2 x 2 block of cells on its layer's
 * grid. The work happens in a local layout that is moved to the caller at the end, so a failed
 * parse leaves the output untouched.
 */
#include "tools/lib/LayoutSource.h"

#include <sstream>

#include "platform/Platform.h"

namespace layouts {

bool ParseSource(const std::string& text, SLayout& out, std::string& error) {
    SLayout l;
    l.width2 = kWidth2;
    l.height2 = kHeight2;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "name" || word == "author") {
            std::string rest;
            std::getline(words >> std::ws, rest);
            (word == "name" ? l.name : l.author) = plat::Utf8To1252(rest);
            continue;
        }
        if (word != "tiles") return fail("unknown word " + word);
        int layer, x, y, cols, rows;
        std::string extra;
        // A sixth word is refused too, even a comment after the numbers.
        if (!(words >> layer >> x >> y >> cols >> rows) || (words >> extra))
            return fail("tiles wants five numbers");
        if (layer < 0 || layer > 8 || cols < 1 || rows < 1) return fail("bad block");
        // Naming layer 3 first also creates layers 0 to 2. They are filled with CELL_EMPTY because
        // the overlap test reads them.
        while (static_cast<int>(l.layers.size()) <= layer) {
            l.layers.emplace_back(kWidth2, kHeight2);
            l.layers.back().Fill(CELL_EMPTY);
        }
        CCellGrid& g = l.layers[layer];
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                // With x = 28, two columns start at 28 and 30 and end at cell 31, which fits; x =
                // 29 would need cell 32 and fails before the grid is touched.
                int tx = x + 2 * c, ty = y + 2 * r;
                if (tx < 0 || ty < 0 || tx + 1 >= kWidth2 || ty + 1 >= kHeight2)
                    return fail("block leaves the grid");
                for (int i = tx; i <= tx + 1; ++i)
                    for (int j = ty; j <= ty + 1; ++j) {
                        if (g.At(i, j) != CELL_EMPTY) return fail("tiles overlap");
                        g.At(i, j) = CELL_TILE;
                    }
            }
        }
    }
    l.count = l.TileCount();
    out = std::move(l);
    return true;
}

}  // namespace layouts
