/*
 * Turns a board and its play state into tokens that each end in a blank, and back. Write and Read
 * handle the same values in the same order, so a change to one needs the same change in the other.
 * Both Read methods fill a local section and move it into place after the last check, which is why
 * a refused text changes nothing. SStateSection reads its field first, because that grid and tile
 * count bound what may follow. The marker functions compare whole tokens to find one game's
 * section or to carry the others over.
 */
#include "game/SFieldSection.h"

#include <charconv>
#include <cstdint>

#include "game/GameKinds.h"
#include "game/SLayout.h"

// The line breaks belong to the token: SeekSection and IsMarker compare it whole, so a bare GAME
// does not match.
const char* const kGameSectionMarker = "\nGAME\n";
const char* const kShufGameSectionMarker = "\nSHUFGAME\n";
const char* const kWordGameSectionMarker = "\nWORDGAME\n";
const char* const kMathGameSectionMarker = "\nMATHGAME\n";

namespace {

// The last number needs its blank too, since Whole refuses a token that the end of the text cuts
// off.
void Token(CTokenWriter& w, int v) { w.WriteInt(v).WriteChar(' '); }

void Token(CTokenWriter& w, const STileRecord& t) {
    Token(w, t.layer);
    Token(w, t.x);
    Token(w, t.y);
    Token(w, t.face);
}

// A token that its blank ends; one cut off by the end of the text is refused.
bool Whole(CTokenReader& r, std::string& t) {
    if (r.Exhausted()) return false;
    // With its blank, "12" moves the position by 3, one more than its size; cut off by the end of
    // the text it moves by 2 and is refused.
    int before = r.Position();
    r.ReadString(t);
    return r.Position() - before == static_cast<int>(t.size()) + 1;
}

// Strict reads: the whole token must be the number.
template <typename T>
bool Number(CTokenReader& r, T& v) {
    std::string t;
    if (!Whole(r, t)) return false;
    const char* last = t.data() + t.size();
    // from_chars takes no leading blank or plus sign and reports a value too large for T, and the
    // end test turns down "12a".
    auto res = std::from_chars(t.data(), last, v);
    return !t.empty() && res.ec == std::errc() && res.ptr == last;
}

bool Count(CTokenReader& r, int& n, int max) { return Number(r, n) && n >= 0 && n <= max; }

bool Text(CTokenReader& r, std::string& s) {
    if (!Whole(r, s)) return false;
    // Unescape only after Whole, which compares the raw token's length with the distance read.
    s = UnescapeToken(s);
    return true;
}

// A tile inside the section's grid, with a face of the kind.
bool Tile(CTokenReader& r, const SFieldSection& f, const SSectionLimits& lim, STileRecord& t) {
    // A tile covers two cells each way, hence the + 1: with width2 10 the last valid x is 8. On
    // failure t may be partly filled, so callers must drop it.
    return Number(r, t.layer) && Number(r, t.x) && Number(r, t.y) && Number(r, t.face) &&
           t.layer >= 0 && t.layer < static_cast<int>(f.layers.size()) && t.x >= 0 &&
           t.x + 1 < f.width2 && t.y >= 0 && t.y + 1 < f.height2 && t.face >= 0 &&
           t.face <= lim.maxFace;
}

bool IsMarker(const std::string& t) {
    // A kind may have a null marker, which must not be compared with a std::string.
    for (const NMahJong::SGameKind& k : NMahJong::GameKinds())
        if (k.sectionMarker && t == k.sectionMarker) return true;
    return false;
}

}  // namespace

SSectionLimits SSectionLimits::FromCfg(const CMahJongCfg& cfg, int layerPictures, int maxFace) {
    SLayoutLimits l = SLayoutLimits::FromCfg(cfg, layerPictures);
    return {l.maxWidth2, l.maxHeight2, l.maxLayers, maxFace};
}

void SFieldSection::Write(CTokenWriter& w) const {
    w.WriteString(EscapeToken(name)).WriteChar(' ');
    w.WriteString(EscapeToken(author)).WriteChar(' ');
    // Rows come before columns here, the reverse of the layout file's order.
    Token(w, height2);
    Token(w, width2);
    Token(w, static_cast<int>(layers.size()));
    Token(w, score);
    const std::size_t cells = static_cast<std::size_t>(height2) * width2 * layers.size();
    // Rounds up to whole words: 33 cells take 2 words, and no cells take none.
    std::vector<uint32_t> words((cells + 31) / 32, 0);
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (int x = 0; x < width2; ++x)
            for (int y = 0; y < height2; ++y)
                if (layers[l].Contains(x, y) && layers[l].At(x, y) == CELL_TILE) {
                    // y runs fastest, then x, then the layer. With 6 columns and 4 rows, cell (2,
                    // 3) of layer 1 is 3 + 8 + 24 = 35, so bit 3 of word 1. Read must use the same
                    // formula.
                    std::size_t i = y + static_cast<std::size_t>(x) * height2 +
                                    l * static_cast<std::size_t>(height2) * width2;
                    words[i / 32] |= 1u << (i % 32);
                }
    // Written unsigned, since a word with bit 31 set does not fit an int.
    for (uint32_t word : words) w.WriteUInt(word).WriteChar(' ');
    Token(w, static_cast<int>(tiles.size()));
    for (const STileRecord& t : tiles) Token(w, t);
}

bool SFieldSection::Read(CTokenReader& r, const SSectionLimits& lim) {
    SFieldSection in;
    int layerCount = 0;
    if (!Text(r, in.name) || !Text(r, in.author) || !Number(r, in.height2) ||
        !Number(r, in.width2) || !Number(r, layerCount) || !Number(r, in.score))
        return false;
    // A board without layers is valid only with both sizes 0. It has no cell words, and Tile then
    // refuses every tile, so its tile count must be 0.
    bool emptyBoard = layerCount == 0 && in.width2 == 0 && in.height2 == 0;
    if (!emptyBoard && (in.width2 < 2 || in.width2 > lim.maxWidth2 || in.height2 < 2 ||
                        in.height2 > lim.maxHeight2 || layerCount < 1 ||
                        layerCount > lim.maxLayers))
        return false;

    // The sizes have passed the limits by now, so none is negative and the allocation stays
    // bounded.
    const std::size_t cells = static_cast<std::size_t>(in.height2) * in.width2 * layerCount;
    std::vector<uint32_t> words((cells + 31) / 32);
    for (uint32_t& word : words)
        if (!Number(r, word)) return false;
    for (int l = 0; l < layerCount; ++l) {
        CCellGrid g(in.width2, in.height2);
        for (int x = 0; x < in.width2; ++x)
            for (int y = 0; y < in.height2; ++y) {
                std::size_t i = y + static_cast<std::size_t>(x) * in.height2 +
                                static_cast<std::size_t>(l) * in.height2 * in.width2;
                g.At(x, y) = (words[i / 32] >> (i % 32)) & 1 ? CELL_TILE : CELL_EMPTY;
            }
        in.layers.push_back(std::move(g));
    }

    int n = 0;
    if (!Count(r, n, kMaxTiles)) return false;
    // Each tile lies on four '1' cells that no other tile takes.
    std::vector<CCellGrid> taken(in.layers.size(), CCellGrid(in.width2, in.height2));
    for (int k = 0; k < n; ++k) {
        STileRecord t;
        // Tile must pass first: it guarantees that the four cells visited below lie inside the
        // grid.
        if (!Tile(r, in, lim, t)) return false;
        for (int x = t.x; x <= t.x + 1; ++x)
            for (int y = t.y; y <= t.y + 1; ++y) {
                if (in.layers[t.layer].At(x, y) != CELL_TILE || taken[t.layer].At(x, y)) return false;
                taken[t.layer].At(x, y) = 1;
            }
        in.tiles.push_back(t);
    }
    *this = std::move(in);
    return true;
}

void SStateSection::Write(CTokenWriter& w) const {
    field.Write(w);
    Token(w, static_cast<int>(removed.size()));
    for (const STileRecord& t : removed) Token(w, t);
    Token(w, static_cast<int>(history.size()));
    for (int v : history) Token(w, v);
}

bool SStateSection::Read(CTokenReader& r, const SSectionLimits& lim) {
    SStateSection in;
    if (!in.field.Read(r, lim)) return false;
    int m = 0;
    // Board and removed tiles share the 144: with 100 still on the board, at most 44 may follow.
    if (!Count(r, m, SFieldSection::kMaxTiles - static_cast<int>(in.field.tiles.size())))
        return false;
    for (int k = 0; k < m; ++k) {
        STileRecord t;
        if (!Tile(r, in.field, lim, t)) return false;
        in.removed.push_back(t);
    }
    int h = 0;
    if (!Count(r, h, SFieldSection::kMaxTiles / 2)) return false;
    for (int k = 0; k < h; ++k) {
        int v = 0;
        if (!Number(r, v)) return false;
        in.history.push_back(v);
    }
    *this = std::move(in);
    return true;
}

// On success the reader stands just behind the marker, at the section's first token; on failure
// the text is used up.
bool SeekSection(CTokenReader& r, const std::string& marker) {
    std::string t;
    while (!r.Exhausted()) {
        r.ReadString(t);
        if (t == marker) return true;
    }
    return false;
}

void CopyOtherSections(CTokenReader& r, const std::string& marker, CTokenWriter& w) {
    bool skipping = false;
    std::string t;
    while (!r.Exhausted()) {
        r.ReadString(t);
        // Test the wanted marker first, as IsMarker may know it too. With GAME left out, "GAME a
        // SHUFGAME b" becomes "SHUFGAME b"; tokens before the first marker are copied, and a
        // repeated section is dropped again. Tokens stay escaped throughout, so they pass
        // unchanged.
        if (t == marker) skipping = true;
        else if (IsMarker(t)) skipping = false;
        if (!skipping) w.WriteString(t).WriteChar(' ');
    }
}
