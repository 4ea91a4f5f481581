/*
 * Checks the text format of layout files, the rules a layout must meet before it is written, and
 * the listing of layout files in their folders. Full() builds a valid layout of 144 tiles and
 * Small() the text of a tiny one, which Replace() damages in one place at a time. Compose and
 * Parse are tested against each other and against literal text, so that a mistake shared by both
 * would still show. Write, Read and the listing work on a temporary folder, where the tests can
 * also see which files were left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/CMahJongCfg.h"
#include "game/SLayout.h"
#include "support/TempDir.h"

namespace {

// Width and height are in cells, half a tile each, so 32 x 16 cells hold 16 x 8 tiles. The third
// number is the most layers allowed.
const SLayoutLimits kLimits{32, 16, 6};

// A layout of 144 tiles: 16 x 8 tiles on layer 0, 4 x 4 on layer 1, and an
// empty layer 2 on top.
SLayout Full() {
    SLayout l;
    l.name = "Gro\xDF" "e Mauer";
    l.author = "Jemand mit Leerzeichen";
    l.width2 = 32;
    l.height2 = 16;
    CCellGrid bottom(32, 16), top(32, 16), empty(32, 16);
    bottom.Fill('1');
    top.Fill('0');
    empty.Fill('0');
    // Columns 8 to 15 and rows 4 to 11 are 8 x 8 cells, thus 16 tiles. With the 128 tiles of the
    // full bottom layer that makes 144.
    for (int x = 8; x < 16; ++x)
        for (int y = 4; y < 12; ++y) top.At(x, y) = '1';
    l.layers = {bottom, top, empty};
    l.count = 144;
    return l;
}

// Changes the first match only, so a pattern must take in enough of its neighbouring lines to hit
// the intended one. A pattern that is not found fails the test, as the case would otherwise run on
// undamaged text.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    std::size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

// The text of a small valid layout: 2 tiles side by side on a 4 x 2 grid.
std::string Small(const std::string& eol = "\r\n") {
    // The numbers are width 4, height 2, one layer and two tiles. Four grid lines follow, one per
    // column with two characters each, and an empty line closes the layer.
    return "Name" + eol + "Autor" + eol + "4" + eol + "2" + eol + "1" + eol + "2" + eol + "11" +
           eol + "11" + eol + "11" + eol + "11" + eol + eol;
}

}  // namespace

TEST(LayoutFile, ComposedTextReadsBackIntoTheSameCells) {
    SLayout out = Full();
    std::string text = out.Compose();
    // Header lines, then one line per cell column of height2 characters, CR LF.
    const std::string header =
        "Gro\xDF" "e Mauer\r\nJemand mit Leerzeichen\r\n32\r\n16\r\n3\r\n144\r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_EQ(text.substr(header.size(), 18), std::string(16, '1') + "\r\n");
    // Each of the 32 columns takes 16 characters plus CR LF, and each layer ends in an empty line:
    // 32 * 18 + 2 = 578 bytes, three times.
    EXPECT_EQ(text.size(), header.size() + 3 * (32 * 18 + 2));
    SLayout in;
    ASSERT_EQ(in.Parse(text, kLimits), ELayoutRead::Ok);
    EXPECT_EQ(in.name, out.name);
    EXPECT_EQ(in.author, out.author);
    EXPECT_EQ(in.width2, 32);
    EXPECT_EQ(in.height2, 16);
    EXPECT_EQ(in.count, 144);
    ASSERT_EQ(in.layers.size(), 3u);  // the empty top layer too
    for (int l = 0; l < 3; ++l) EXPECT_EQ(in.layers[l], out.layers[l]) << l;
    // A grid line is a column: its characters run downwards.
    SLayout column = Full();
    column.layers[1].Fill('0');
    column.layers[0].Fill('0');
    // Only the two leftmost columns are set. Text written row by row would begin with "11" and
    // zeros instead of two full lines of '1'.
    for (int y = 0; y < 16; ++y) column.layers[0].At(0, y) = column.layers[0].At(1, y) = '1';
    text = column.Compose();
    std::size_t p = 0;
    for (int i = 0; i < 6; ++i) p = text.find("\r\n", p) + 2;  // past the six header lines
    EXPECT_EQ(text.substr(p, 54), std::string(16, '1') + "\r\n" + std::string(16, '1') + "\r\n" +
                                      std::string(16, '0') + "\r\n");
}

TEST(LayoutFile, LineEndsAndTheLastEmptyLine) {
    SLayout l;
    EXPECT_EQ(l.Parse(Small("\r\n"), kLimits), ELayoutRead::Ok);
    EXPECT_EQ(l.Parse(Small("\n"), kLimits), ELayoutRead::Ok);
    EXPECT_EQ(l.count, 2);
    std::string noFinal = Small();
    // Takes away the empty line that closes the last layer; the next cut also removes the CR LF
    // before it.
    noFinal.resize(noFinal.size() - 2);
    EXPECT_EQ(l.Parse(noFinal, kLimits), ELayoutRead::Ok);
    noFinal.resize(noFinal.size() - 2);  // not even the line end of the last grid line
    EXPECT_EQ(l.Parse(noFinal, kLimits), ELayoutRead::Ok);
    EXPECT_EQ(l.Parse(Small() + "\r\n\r\n", kLimits), ELayoutRead::Ok);
    // Blanks around a header number are accepted, whereas a blank inside a grid line is refused in
    // the next test.
    EXPECT_EQ(l.Parse(Replace(Small(), "4\r\n", " 4 \r\n"), kLimits), ELayoutRead::Ok);
    // Only the word goes and its line end stays, so the header still has all its lines.
    EXPECT_EQ(l.Parse(Replace(Small(), "Name", ""), kLimits), ELayoutRead::Ok);  // empty name
    EXPECT_EQ(l.name, "");
}

TEST(LayoutFile, BadFilesAreRefusedAsAWhole) {
    struct Case {
        std::string text;
        ELayoutRead expected;
    };
    const std::string s = Small();
    // One character over the longest accepted name, which is 499.
    const std::string longLine(500, 'x');
    // The expected reason matters as much as the refusal. A count of 3 over two real tiles is
    // BadCount, while a missing cell or tiles shifted by one row are BadTiles, because the cells
    // no longer divide into 2 x 2 blocks. A layout without tiles is refused even when its count
    // says 0.
    const Case cases[] = {
        {"", ELayoutRead::BadText},
        {"Name\r\nAutor\r\n4\r\n2\r\n", ELayoutRead::BadText},
        {Replace(s, "Name", longLine), ELayoutRead::BadText},
        {Replace(s, "Autor", longLine), ELayoutRead::BadText},
        {Replace(s, "Name", std::string("a\0b", 3)), ELayoutRead::BadText},
        {Replace(s, "\r\n4\r\n", "\r\nvier\r\n"), ELayoutRead::BadNumber},
        {Replace(s, "\r\n4\r\n", "\r\n4x\r\n"), ELayoutRead::BadNumber},
        {Replace(s, "\r\n4\r\n", "\r\n99999999999\r\n"), ELayoutRead::BadNumber},
        {Replace(s, "\r\n2\r\n1\r\n", "\r\n\r\n1\r\n"), ELayoutRead::BadNumber},
        {Replace(s, "\r\n4\r\n", "\r\n34\r\n"), ELayoutRead::BadSize},
        {Replace(s, "\r\n4\r\n", "\r\n-4\r\n"), ELayoutRead::BadSize},
        {Replace(s, "\r\n4\r\n2\r\n", "\r\n4\r\n1\r\n"), ELayoutRead::BadSize},
        {Replace(s, "\r\n1\r\n2\r\n", "\r\n7\r\n2\r\n"), ELayoutRead::BadLayers},
        {Replace(s, "\r\n1\r\n2\r\n", "\r\n0\r\n2\r\n"), ELayoutRead::BadLayers},
        {Replace(s, "\r\n1\r\n2\r\n", "\r\n2\r\n2\r\n"), ELayoutRead::BadGrid},  // a layer missing
        {Replace(s, "2\r\n11\r\n", "2\r\n1\r\n"), ELayoutRead::BadGrid},         // short line
        {Replace(s, "2\r\n11\r\n", "2\r\n111\r\n"), ELayoutRead::BadGrid},       // long line
        {Replace(s, "2\r\n11\r\n", "2\r\n12\r\n"), ELayoutRead::BadGrid},        // a '2'
        {Replace(s, "2\r\n11\r\n", "2\r\n1 \r\n"), ELayoutRead::BadGrid},
        {Replace(s, "11\r\n\r\n", "11\r\nxx\r\n"), ELayoutRead::BadGrid},  // no empty line
        {s + "11\r\n", ELayoutRead::Trailing},
        {Replace(s, "2\r\n11\r\n11\r\n11\r\n11", "2\r\n11\r\n11\r\n11\r\n10"), ELayoutRead::BadTiles},
        {Replace(s, "2\r\n11\r\n11\r\n11\r\n11", "2\r\n01\r\n01\r\n01\r\n01"), ELayoutRead::BadTiles},
        {Replace(s, "1\r\n2\r\n11", "1\r\n3\r\n11"), ELayoutRead::BadCount},
        {Replace(s, "1\r\n2\r\n11", "1\r\n4\r\n11"), ELayoutRead::BadCount},
        {Replace(s, "2\r\n11\r\n11\r\n11\r\n11", "0\r\n00\r\n00\r\n00\r\n00"), ELayoutRead::BadCount},
    };
    for (const Case& c : cases) {
        // Starting from a filled layout makes it visible if a refused text had already overwritten
        // part of it.
        SLayout l = Full();
        EXPECT_EQ(l.Parse(c.text, kLimits), c.expected) << c.text;
        EXPECT_EQ(l.name, Full().name);  // left as it was
        EXPECT_EQ(l.layers.size(), 3u);
    }
    // Overlapping slots: three columns of '1' cannot be whole tiles.
    SLayout l;
    // The odd width 3 passes the size check. A tile takes columns 0 and 1, which leaves the two
    // cells of column 2 without a partner.
    EXPECT_EQ(l.Parse("n\na\n3\n2\n1\n2\n11\n11\n11\n", kLimits), ELayoutRead::BadTiles);
    // More than 144 tiles.
    SLayout big = Full();
    // Repeating layer 1 adds 16 tiles: 128 + 16 + 16 = 160. The count field still says 144, so the
    // 160 in the text shows that Compose counts the cells itself. Parse then refuses a number that
    // does match the grid, because it is above 144.
    big.layers[2] = big.layers[1];
    std::string text = big.Compose();
    EXPECT_EQ(text.substr(text.find("\r\n160\r\n"), 7), "\r\n160\r\n");
    EXPECT_EQ(l.Parse(text, kLimits), ELayoutRead::BadCount);
}

TEST(LayoutFile, LimitsComeFromTheSettingsAndTheLayerPictures) {
    CMahJongCfg cfg;
    cfg.m_field_width = 16;
    cfg.m_field_height = 8;
    cfg.m_layers_count = 7;
    // The settings give the field in tiles and the limits are in cells, so both sides double. For
    // the layers the smaller number wins: 5 out of 7 and 5 here, 7 out of 7 and 9 below.
    SLayoutLimits lim = SLayoutLimits::FromCfg(cfg, 5);
    EXPECT_EQ(lim.maxWidth2, 32);
    EXPECT_EQ(lim.maxHeight2, 16);
    EXPECT_EQ(lim.maxLayers, 5);
    EXPECT_EQ(SLayoutLimits::FromCfg(cfg, 9).maxLayers, 7);
    SLayout l;
    // Full() has three layers, and the empty top one counts towards the limit as well.
    EXPECT_EQ(l.Parse(Full().Compose(), SLayoutLimits::FromCfg(cfg, 2)), ELayoutRead::BadLayers);
    // 15 tiles allow 30 cells, two short of the layout's 32 columns.
    cfg.m_field_width = 15;
    EXPECT_EQ(l.Parse(Full().Compose(), SLayoutLimits::FromCfg(cfg, 9)), ELayoutRead::BadSize);
}

TEST(LayoutFile, FindTilesGivesOriginsColumnByColumn) {
    CCellGrid g(5, 4);
    g.Fill('0');
    // Tiles at (0,0), (0,2) and (2,1), offset by half a tile.
    for (auto [x, y] : {std::pair{0, 0}, {0, 2}, {2, 1}}) {
        g.At(x, y) = g.At(x + 1, y) = g.At(x, y + 1) = g.At(x + 1, y + 1) = '1';
    }
    std::vector<SCellPos> origins;
    // The third argument is not searched for; it is copied into each origin as its layer. Origins
    // come ordered by x and then by y, which is why (0,2) stands before (2,1).
    ASSERT_TRUE(FindTiles(g, &origins, 3));
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_EQ(origins[0], (SCellPos{0, 0, 3}));
    EXPECT_EQ(origins[1], (SCellPos{0, 2, 3}));
    EXPECT_EQ(origins[2], (SCellPos{2, 1, 3}));
    // A tile starting here would need column 5 and row 4, both outside the 5 x 4 grid. The null
    // list in the next call asks for the check alone.
    g.At(4, 3) = '1';  // a lone cell at the edge
    EXPECT_FALSE(FindTiles(g, nullptr));
}

TEST(LayoutFile, WriterChecksTheCountAndTheTestDeal) {
    TempDir dir;
    std::string path = dir.Path("0000.mj");
    int deals = 0;
    // Counting the calls lets the test prove later when the trial deal was not reached at all.
    auto pass = [&](int n) { ++deals; EXPECT_EQ(n, 144); return true; };
    auto fail = [&](int) { ++deals; return false; };

    SLayout empty = Full();
    for (auto& g : empty.layers) g.Fill('0');
    // A layout without tiles returns 0 like a successful write, yet creates no file. Callers
    // cannot take 0 as proof that the file exists.
    EXPECT_EQ(empty.Write(path, pass), 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    SLayout less = Full();
    // Clearing the four cells at (8,4) removes exactly one tile; the same four set on the empty
    // layer 2 add one further down.
    less.layers[1].At(8, 4) = less.layers[1].At(9, 4) = less.layers[1].At(8, 5) = less.layers[1].At(9, 5) = '0';
    EXPECT_EQ(less.TileCount(), 143);
    EXPECT_EQ(less.Write(path, pass), 1);
    SLayout more = Full();
    more.layers[2].At(8, 4) = more.layers[2].At(9, 4) = more.layers[2].At(8, 5) = more.layers[2].At(9, 5) = '1';
    EXPECT_EQ(more.TileCount(), 145);
    EXPECT_EQ(more.Write(path, pass), 1);
    // A wrong count returns 1 before the trial deal, so the three writes so far never called it.
    // Code 2 below means that the deal itself refused.
    EXPECT_EQ(deals, 0);
    EXPECT_EQ(Full().Write(path, fail), 2);
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_EQ(Full().Write(path, pass), 0);
    EXPECT_EQ(TempDir::ReadAll(path), Full().Compose());
    SLayout back;
    EXPECT_EQ(back.Read(path, kLimits), ELayoutRead::Ok);
    EXPECT_EQ(back.layers, Full().layers);

    // A write that cannot happen says so and leaves no file behind.
    EXPECT_EQ(Full().Write(dir.Path("missing/0001.mj"), pass), 3);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path()) ->path(), path);
}

TEST(LayoutFile, NameAndAuthorStayOneLineEach) {
    SLayout l = Full();
    // CR and LF each turn into a blank, hence the two blanks in the expected name. Left in place,
    // they would push every later header line down by one.
    l.name = "zwei\r\nZeilen";
    l.author = std::string(600, 'a');
    SLayout back;
    ASSERT_EQ(back.Parse(l.Compose(), kLimits), ELayoutRead::Ok);
    EXPECT_EQ(back.name, "zwei  Zeilen");
    // Compose cuts at 499 characters, the most that Parse accepts, so a long author cannot make
    // the written file unreadable.
    EXPECT_EQ(back.author, std::string(499, 'a'));
}

TEST(LayoutFile, ReadRefusesMissingAndOversizedFiles) {
    TempDir dir;
    SLayout l;
    EXPECT_EQ(l.Read(dir.Path("none.mj"), kLimits), ELayoutRead::CannotOpen);
    // 5 << 20 is 5 MiB of '1'. The size is refused with its own reason, before any complaint about
    // the text.
    dir.Write("huge.mj", std::string(5 << 20, '1'));
    EXPECT_EQ(l.Read(dir.Path("huge.mj"), kLimits), ELayoutRead::TooLarge);
    dir.Write("lf.mj", Small("\n"));
    EXPECT_EQ(l.Read(dir.Path("lf.mj"), kLimits), ELayoutRead::Ok);
}

TEST(LayoutList, AcceptedNames) {
    // Short names such as ab.mj and 001.mj pass, but a name of four characters does so only as
    // four digits here. x0012.mj passes with a letter in front of its four digits, and the
    // extension may be in capitals.
    const std::pair<const char*, bool> cases[] = {
        {"ab.mj", true},     {"abcd.mj", false}, {"0012.mj", true}, {"0007.mj", true},
        {"x0012.mj", true},  {"001.mj", true},   {"a012.mj", false}, {"01a2.mj", false},
        {"0000.MJ", true},
    };
    for (auto [name, ok] : cases) EXPECT_EQ(IsLayoutName(name), ok) << name;
}

TEST(LayoutList, ShippedFirstThenThePlayersSortedByName) {
    TempDir dir;
    for (const char* f : {"data/mj/0002.mj", "data/mj/0001.mj", "data/mj/abcd.mj", "data/mj/ab.mj",
                          "data/mj/0003.txt", "data/custom/0001.mj", "data/custom/0000.mj"})
        dir.Write(f, "x");
    std::filesystem::create_directories(dir.Path("data/mj/0009.mj"));  // a folder is no file
    std::string w = dir.Path();
    // Each folder is sorted on its own and the shipped one comes first, so custom/0000.mj stands
    // behind mj/ab.mj. The names abcd.mj and 0003.txt are left out.
    std::vector<std::string> expected = {w + "/data/mj/0001.mj", w + "/data/mj/0002.mj",
                                         w + "/data/mj/ab.mj", w + "/data/custom/0000.mj",
                                         w + "/data/custom/0001.mj"};
    EXPECT_EQ(ListLayoutFiles(w), expected);
}

TEST(LayoutList, NoShippedLayoutHidesThePlayersToo) {
    TempDir dir;
    dir.Write("data/custom/0000.mj", "x");
    // With no .mj file in data/mj the list stays empty, even though the player has a layout. One
    // such file is enough to bring the player's layouts back, even if it is not listed itself.
    EXPECT_TRUE(ListLayoutFiles(dir.Path()).empty());
    dir.Write("data/mj/abcd.mj", "x");  // matches, though not accepted
    std::vector<std::string> expected = {dir.Path() + "/data/custom/0000.mj"};
    EXPECT_EQ(ListLayoutFiles(dir.Path()), expected);
    // A missing folder gives an empty list and not an exception.
    EXPECT_TRUE(ListLayoutFiles(dir.Path("nowhere")).empty());
}
