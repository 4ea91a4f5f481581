// The board's saved sections as token text. The field section: name, author,
// cell rows, cell columns, layers, the running score, the cells as occupancy
// bits ('1' or not) in unsigned 32-bit words, then the tiles in board order
// (layer, x, y, face). The state section adds the removed tiles (latest
// first) and the score history (latest first). A game section is a marker
// token followed by the kind's state.
#pragma once

#include <string>
#include <vector>

#include "game/CCellGrid.h"
#include "game/CTokenStream.h"

struct STileRecord {
    int layer = 0;
    int x = 0;
    int y = 0;
    int face = 0;
    bool operator==(const STileRecord& o) const = default;
};

class CMahJongCfg;

// What a section may hold to be read: the layouts' limits and the kind's faces.
struct SSectionLimits {
    int maxWidth2 = 0;
    int maxHeight2 = 0;
    int maxLayers = 0;
    int maxFace = 0;  // the highest face of the kind's tiles
    static SSectionLimits FromCfg(const CMahJongCfg& cfg, int layerPictures, int maxFace);
};

struct SFieldSection {
    static constexpr int kMaxTiles = 144;

    std::string name;
    std::string author;
    int width2 = 0;   // cell columns of every layer
    int height2 = 0;  // cell rows of every layer
    int score = 0;
    std::vector<CCellGrid> layers;  // bottom first; cells other than '1' are written as empty
    std::vector<STileRecord> tiles;

    void Write(CTokenWriter& w) const;
    // Reads the whole section, or nothing: on a value out of range, a tile off
    // its cells or overlapping another, or a cut text, the section is left as
    // it was and the answer is false.
    bool Read(CTokenReader& r, const SSectionLimits& limits);
};

struct SStateSection {
    SFieldSection field;
    std::vector<STileRecord> removed;
    std::vector<int> history;

    void Write(CTokenWriter& w) const;
    bool Read(CTokenReader& r, const SSectionLimits& limits);
};

// The section markers of the four game kinds: the kind's name between line breaks.
extern const char* const kGameSectionMarker;
extern const char* const kShufGameSectionMarker;
extern const char* const kWordGameSectionMarker;
extern const char* const kMathGameSectionMarker;

// Reads tokens until one equals the marker; false when the text ends first.
bool SeekSection(CTokenReader& r, const std::string& marker);

// Copies every token of r (each followed by a blank) to w, leaving out the
// section that starts with marker, up to the next marker of another kind or
// the end of the text.
void CopyOtherSections(CTokenReader& r, const std::string& marker, CTokenWriter& w);
