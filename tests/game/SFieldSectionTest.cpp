/*
 * Checks how a saved board state is written as tokens that each end in a blank, and how it is read
 * back under size limits. Most tests start from the board that Sample() builds: TextOf() writes
 * it, while Tokens() and Join() take the text apart and rebuild it so that a single token can be
 * swapped. Whole, altered and shortened texts then go to Read, which has to restore the state or
 * refuse it. The last tests place several sections in one text, to find one by its marker or to
 * copy the text without one kind's sections.
 */
#include <gtest/gtest.h>

#include "game/CMahJongCfg.h"
#include "game/SFieldSection.h"
#include "support/TokenText.h"

namespace {

// In order: cell columns, cell rows, layers and the highest face. Columns and rows count half
// tiles, because a tile covers two cells each way.
const SSectionLimits kLimits{32, 16, 5, 41};

// Two layers of 32 x 16 cells: tiles at (0,0) and (2,1) below, (1,0) above.
SStateSection Sample() {
    SStateSection s;
    SFieldSection& f = s.field;
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" would count as one.
    f.name = "Die gro\xDF" "e Mauer";
    f.author = "";
    f.width2 = 32;
    f.height2 = 16;
    f.score = 1234;
    CCellGrid bottom(32, 16), top(32, 16);
    bottom.Fill('0');
    top.Fill('0');
    // Each origin fills a block of 2 x 2 cells, so (2,1) sets columns 2 and 3 in rows 1 and 2.
    for (auto [x, y] : {std::pair{0, 0}, {2, 1}})
        bottom.At(x, y) = bottom.At(x + 1, y) = bottom.At(x, y + 1) = bottom.At(x + 1, y + 1) = '1';
    top.At(1, 0) = top.At(2, 0) = top.At(1, 1) = top.At(2, 1) = '1';
    f.layers = {bottom, top};
    f.tiles = {{1, 1, 0, 41}, {0, 0, 0, 3}, {0, 2, 1, 34}};
    // Origin (30,14) is the last one that fits, since its tile ends at column 31 and row 15.
    s.removed = {{0, 30, 14, 7}, {0, 28, 14, 7}};
    s.history = {1100, 1000, 0};
    return s;
}

std::string TextOf(const SStateSection& s) {
    CTokenWriter w;
    s.Write(w);
    return w.Text();
}

// A blank ends a token, so two blanks in a row give an empty token, and text after the last blank
// is dropped.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0, blank;
    while ((blank = text.find(' ', start)) != std::string::npos) {
        out.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return out;
}

// Undoes Tokens(): the last token gets its blank too, which the reader needs in order to see it as
// complete.
std::string Join(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) out += t + ' ';
    return out;
}

}  // namespace

TEST(FieldSection, TokensInOrderWithOneBitPerCell) {
    std::vector<std::string> t = Tokens(TextOf(Sample()));
    // name, author (empty: a lone blank), height2, width2, layers, score
    EXPECT_EQ(t[0], "Die%20gro\xDF" "e%20Mauer");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], "16");
    EXPECT_EQ(t[3], "32");
    EXPECT_EQ(t[4], "2");
    EXPECT_EQ(t[5], "1234");
    // 2 layers of 32 x 16 cells: 32 occupancy words. Cell index y + x * 16.
    // Layer 0: (0,0) (0,1) (1,0) (1,1) -> bits 0, 1, 16, 17; (2,1) (2,2) (3,1) (3,2) -> 33, 34, 49, 50.
    EXPECT_EQ(t[6], std::to_string((1u << 0) | (1u << 1) | (1u << 16) | (1u << 17)));
    // Word 1 holds bits 32 to 63, so bits 33, 34, 49 and 50 become 1, 2, 17 and 18 within it.
    EXPECT_EQ(t[7], std::to_string((1u << 1) | (1u << 2) | (1u << 17) | (1u << 18)));
    // Layer 1 starts at bit 512 = word 16: (1,0) (1,1) (2,0) (2,1) -> 16, 17, 32, 33.
    EXPECT_EQ(t[6 + 16], std::to_string((1u << 16) | (1u << 17)));
    EXPECT_EQ(t[6 + 17], std::to_string((1u << 0) | (1u << 1)));
    EXPECT_EQ(t[6 + 32], "3");  // tile count
    EXPECT_EQ(t[6 + 33], "1");  // first tile: layer, x, y, face
    EXPECT_EQ(t[6 + 36], "41");
    // Removed tiles, then the score history.
    EXPECT_EQ(t[6 + 33 + 12], "2");
    EXPECT_EQ(t[6 + 33 + 12 + 9], "3");
    // Six header tokens, 32 words and the tile count, 3 x 4 tile values, 1 + 2 x 4 for the removed
    // tiles and 1 + 3 for the history make 64.
    EXPECT_EQ(t.size(), 6u + 33 + 12 + 9 + 4);
}

TEST(FieldSection, StateReadsBackTheSame) {
    SStateSection out = Sample();
    // This cell has index 15 + 31 * 16 = 511, the very last bit of layer 0.
    out.field.layers[0].At(31, 15) = '2';  // anything but '1' comes back as '0'
    CTokenReader r = ReaderOf(TextOf(out));
    SStateSection in;
    ASSERT_TRUE(in.Read(r, kLimits));
    out.field.layers[0].At(31, 15) = '0';
    EXPECT_EQ(in.field.name, out.field.name);
    EXPECT_EQ(in.field.author, "");
    EXPECT_EQ(in.field.width2, 32);
    EXPECT_EQ(in.field.height2, 16);
    EXPECT_EQ(in.field.score, 1234);
    EXPECT_EQ(in.field.layers, out.field.layers);
    EXPECT_EQ(in.field.tiles, out.field.tiles);
    EXPECT_EQ(in.removed, out.removed);
    EXPECT_EQ(in.history, out.history);
    EXPECT_TRUE(r.Exhausted());
}

TEST(FieldSection, EmptyBoardRoundTrips) {
    SStateSection empty;
    CTokenReader r = ReaderOf(TextOf(empty));
    // The target starts out filled, so the test also shows that reading an empty board clears what
    // was there.
    SStateSection in = Sample();
    ASSERT_TRUE(in.Read(r, kLimits));
    EXPECT_TRUE(in.field.layers.empty());
    EXPECT_TRUE(in.field.tiles.empty());
    EXPECT_EQ(in.field.name, "");
}

TEST(FieldSection, OutOfRangeValuesRejectTheWholeSection) {
    const std::vector<std::string> base = Tokens(TextOf(Sample()));
    // These positions follow from the sizes in Sample(); another tile or layer there would shift
    // all of them.
    const int tile = 6 + 33;       // first tile's layer token
    const int removed = tile + 12;  // removed count
    const int history = removed + 9;
    struct Case {
        int index;
        const char* value;
    };
    // Many values lie just past a bound: 33 columns, 17 rows, 6 layers, face 42, or 4294967296,
    // which is 2^32 and no longer fits an occupancy word. An x of 31 is refused although that
    // column exists, because the tile would reach into column 32.
    const Case cases[] = {
        {2, "17"},          {2, "1"},           {3, "33"},          {3, "-32"},
        {4, "6"},           {4, "-1"},          {4, "0"},           {5, "12a"},
        {5, ""},            {6, "-1"},          {6, "4294967296"},  {6, "x"},
        {tile - 1, "145"},  {tile - 1, "-1"},   {tile - 1, "4"},    // count vs the tiles that follow
        {tile, "2"},        {tile, "-1"},       {tile + 1, "31"},   {tile + 1, "-1"},
        {tile + 2, "15"},   {tile + 3, "42"},   {tile + 3, "-1"},
        {tile + 4 + 1, "1"},  // onto the cells of the tile at (2,1): overlap
        {tile + 4 + 1, "4"},  // onto empty cells
        {removed, "142"},   {removed, "-1"},    {removed + 1, "2"}, {removed + 2, "31"},
        {removed + 4, "99"}, {history, "73"},   {history, "-2"},    {history + 1, "1.5"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> t = base;
        t[c.index] = c.value;
        CTokenReader r = ReaderOf(Join(t));
        SStateSection s = Sample();
        // This name is not in the text, so it survives only if a refused read leaves the target
        // untouched.
        s.field.name = "unchanged";
        EXPECT_FALSE(s.Read(r, kLimits)) << c.index << " = " << c.value;
        EXPECT_EQ(s.field.name, "unchanged");
        EXPECT_EQ(s.history.size(), 3u);
    }
    // The kind decides the highest face; the settings and the layer pictures the sizes.
    CMahJongCfg cfg;
    cfg.m_field_width = 16;
    cfg.m_field_height = 8;
    cfg.m_layers_count = 6;
    CTokenReader r = ReaderOf(Join(base));
    SStateSection s;
    // The tiles carry faces 41 and 34, both above a limit of 25. The next two attempts fail on one
    // layer for a board of two, and on 7 * 2 = 14 rows for a board of 16.
    EXPECT_FALSE(s.Read(r, SSectionLimits::FromCfg(cfg, 9, 25)));
    // Each attempt has to start again from the first token, wherever the refused read stopped.
    r.Seek(0);
    EXPECT_FALSE(s.Read(r, SSectionLimits::FromCfg(cfg, 1, 41)));
    r.Seek(0);
    cfg.m_field_height = 7;
    EXPECT_FALSE(s.Read(r, SSectionLimits::FromCfg(cfg, 9, 41)));
    r.Seek(0);
    cfg.m_field_height = 8;
    EXPECT_TRUE(s.Read(r, SSectionLimits::FromCfg(cfg, 9, 41)));
}

TEST(FieldSection, EveryCutTextIsRejected) {
    const std::string text = TextOf(Sample());
    // The longest cut lacks just the final blank, and even that is refused because the last number
    // is then not ended.
    for (std::size_t n = 0; n < text.size(); ++n) {
        CTokenReader r = ReaderOf(text.substr(0, n));
        SStateSection s;
        ASSERT_FALSE(s.Read(r, kLimits)) << n;
    }
    CTokenReader none;
    SStateSection s;
    EXPECT_FALSE(s.Read(none, kLimits));
}

TEST(FieldSection, SectionsFollowOneAnother) {
    CTokenWriter w;
    SStateSection a = Sample();
    w.WriteString("\nGAME\n").WriteChar(' ');
    a.Write(w);
    w.WriteInt(7).WriteChar(' ');  // a kind's own field after the board state
    CTokenReader r;
    r.Assign(w);
    ASSERT_TRUE(SeekSection(r, kGameSectionMarker));
    SStateSection b;
    ASSERT_TRUE(b.Read(r, kLimits));
    int own = 0;
    r.ReadInt(own);
    // Getting 7 here proves that Read stopped exactly behind the history and took nothing of the
    // field that follows.
    EXPECT_EQ(own, 7);
}

TEST(SectionSeek, FindsTheMarkerOrStopsAtTheEnd) {
    // SHUFGAME ends in GAME, so a search that matched part of a marker would stop too early and
    // read 3.
    CTokenReader r = ReaderOf("1 2 \nSHUFGAME\n 3 \nGAME\n 4 ");
    ASSERT_TRUE(SeekSection(r, kGameSectionMarker));
    int v = 0;
    r.ReadInt(v);
    EXPECT_EQ(v, 4);
    r.Seek(0);
    EXPECT_FALSE(SeekSection(r, kMathGameSectionMarker));
    EXPECT_TRUE(r.Exhausted());
    CTokenReader none;
    EXPECT_FALSE(SeekSection(none, kGameSectionMarker));
    CTokenReader noBlank = ReaderOf("\nWORDGAME\n");
    EXPECT_TRUE(SeekSection(noBlank, kWordGameSectionMarker));
}

TEST(SectionSeek, CopyLeavesOutOneKindsSection) {
    const std::string text = "\nSHUFGAME\n 1 2 \nGAME\n 3 4 \nGAME\n 5 \nWORDGAME\n 6 \nGAME\n 7 8 ";
    CTokenReader r = ReaderOf(text);
    CTokenWriter w;
    // A section reaches from its marker to the next marker or the end of the text. All three GAME
    // sections go, including two in a row and the one at the end.
    CopyOtherSections(r, kGameSectionMarker, w);
    EXPECT_EQ(w.Text(), "\nSHUFGAME\n 1 2 \nWORDGAME\n 6 ");
    CTokenReader r2 = ReaderOf(text);
    CTokenWriter w2;
    CopyOtherSections(r2, kMathGameSectionMarker, w2);
    EXPECT_EQ(w2.Text(), text);
}
