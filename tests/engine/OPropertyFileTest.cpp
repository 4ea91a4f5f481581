#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/OPropertyFile.h"
#include "support/TempDir.h"

using Values = OPropertyFile::Map;

TEST(PropertyFile, NestedBlocksGiveDottedKeys) {
    OPropertyFile p;
    EXPECT_EQ(p.Parse("Game = {\n\tOptions = {\n\t\tSound=1\n\t}\n}\n"), 0);
    EXPECT_EQ(p.Values(), (Values{{"Game.Options.Sound", "1"}}));
    EXPECT_EQ(p.GetInt("Game.Options.Sound", 7), 1);
    EXPECT_EQ(p.Status(), 0);
    EXPECT_EQ(p.GetInt("Game.Options.Music", 1), 1);
    EXPECT_EQ(p.Status(), 1);
    EXPECT_EQ(p.BlockNames(), (std::vector<std::string>{"Game", "Game.Options"}));
}

TEST(PropertyFile, SaveWritesBlocksInKeyOrder) {
    OPropertyFile p;
    p.SetInt("top", 2);
    p.SetInt("Game.Score", 5);
    p.SetInt("Game.Options.Sound", 1);
    p.SetInt("Game.Options.Music", 1);
    EXPECT_EQ(p.Save(),
              "Game = {\n"
              "\tOptions = {\n"
              "\t\tMusic=1\n"
              "\t\tSound=1\n"
              "\t}\n"
              "\tScore=5\n"
              "}\n"
              "top=2\n");
    EXPECT_EQ(p.Status(), 0);
}

TEST(PropertyFile, StatementForms) {
    struct Case {
        const char* text;
        int result;
        Values values;
    } cases[] = {
        // Dotted keys and blocks name the same entry; the later assignment wins.
        {"Game.Options.Sound=1 Game={Options={Sound=2}}", 0, {{"Game.Options.Sound", "2"}}},
        // "}}" closes two blocks, a key may follow "}" directly, "}" later in a key is a character.
        {"a={b={x=1}}y=2 c}d=3", 0, {{"a.b.x", "1"}, {"y", "2"}, {"c}d", "3"}}},
        // A block key may hold dots itself.
        {"a.b = {\n x=1\n}\nz=0", 0, {{"a.b.x", "1"}, {"z", "0"}}},
        // No white space is needed around "=", a bare token ends before "}".
        {"A={x=5}", 0, {{"A.x", "5"}}},
        {"A = {\n x=}\n", 0, {{"A.x", ""}}},
        // A second "=" is a bare token value.
        {"a = = b=1", 0, {{"a", "="}, {"b", "1"}}},
        // Arrays and strings are kept whole; comments do not count inside values.
        {"arr = [ 1, 2 // x ]\ns=\"a } b // c\"\nv=5//x\n", 0,
         {{"arr", "[ 1, 2 // x ]"}, {"s", "\"a } b // c\""}, {"v", "5//x"}}},
        // An escaped backslash before a quote does not escape it; line ends belong to strings.
        {"s=\"a\\\\\" b=\"x\\\"y\nz\"", 0, {{"s", "\"a\\\\\""}, {"b", "\"x\\\"y\nz\""}}},
        // Comments stand where white space may stand, also at the very end without a line feed.
        {"// head\na // c\n = // c\n 1 // tail", 0, {{"a", "1"}}},
        // An empty key ends the parse without error.
        {"a=1\n= 5\nb=2", 0, {{"a", "1"}}},
        // A missing closing quote or bracket runs to the end of the text.
        {"s=\"abc", 0, {{"s", "\"abc"}}},
        {"r=[1 2", 0, {{"r", "[1 2"}}},
        // Blocks left open at the end are no error.
        {"G = {\n a=1\n", 0, {{"G.a", "1"}}},
        // Syntax errors; what came before stays.
        {"a=1 }", 1, {{"a", "1"}}},
        {"a=1 b c=2", 1, {{"a", "1"}}},
        {"a=1 b", 1, {{"a", "1"}}},
        {"a=1 b =", 1, {{"a", "1"}}},
        {"a=1 b = {", 1, {{"a", "1"}}},
        {"a=1 b = {  \n", 1, {{"a", "1"}}},
    };
    for (const Case& c : cases) {
        OPropertyFile p;
        EXPECT_EQ(p.Parse(c.text), c.result) << c.text;
        EXPECT_EQ(p.Status(), c.result) << c.text;
        EXPECT_EQ(p.Values(), c.values) << c.text;
    }
}

TEST(PropertyFile, ArrayBlocks) {
    OPropertyFile p;
    EXPECT_EQ(p.Parse("B = {\n m = {\n  [1, 2] junk // a [comment]\n  [3]\n }\n}\n"), 0);
    EXPECT_EQ(p.Values(), (Values{{"B.m", "{[1, 2][3]}"}}));
    // Closing with the very last character of the text, closed or not, is an error.
    EXPECT_EQ(p.Parse("m = { [1] }"), 1);
    EXPECT_TRUE(p.Values().empty());
    EXPECT_EQ(p.Parse("m = { [1] "), 1);
    EXPECT_EQ(p.Parse("m = { [1 } "), 1);
    EXPECT_EQ(p.Parse("m = { [1] }\n"), 0);
    EXPECT_EQ(p.Values(), (Values{{"m", "{[1]}"}}));
    EXPECT_EQ(p.Parse("m = { // c\n [1] }\nn=2"), 0);
    EXPECT_EQ(p.Values(), (Values{{"m", "{[1]}"}, {"n", "2"}}));
}

TEST(PropertyFile, ParsingRecordsKeysAndBlocksAndResets) {
    OPropertyFile p;
    p.SetInt("old", 1);
    std::string text("G = {\n a=1\n a=2\n}\r\n\tb=3\0c=4", 27);
    EXPECT_EQ(p.Parse(text), 0);
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"G.a", "G.a", "b", "c"}));
    EXPECT_EQ(p.Values(), (Values{{"G.a", "2"}, {"b", "3"}, {"c", "4"}}));
    EXPECT_EQ(p.Text(), text);
    EXPECT_EQ(p.LoadString("x=1"), 0);
    EXPECT_EQ(p.Values(), (Values{{"x", "1"}}));
    EXPECT_TRUE(p.Keys().size() == 1 && p.BlockNames().empty());
    p.Clear();
    EXPECT_TRUE(p.Values().empty());
    EXPECT_EQ(p.LoadString(nullptr), 0);
}

TEST(PropertyFile, IntegerGetters) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"0x1F", 31},
        {"12abc", 12},
        {"\"12\"", 0},
        {"-7", -7},
        {"abc", 0},
        {"0x", 99},  // no hexadecimal digits: the default
        {"0xzz", 99},
        {"0xFFFFFFFF", -1},
        {"0x123456789", -1},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        OPropertyFile p;
        p.Parse(std::string("v=") + c.value + "\n");
        EXPECT_EQ(p.GetInt("v", 99), c.expected) << c.value;
        EXPECT_EQ(p.Status(), 0);
    }
    OPropertyFile p;
    p.Parse("d=2.5e1x n=abc");
    EXPECT_DOUBLE_EQ(p.GetDouble("d", 1), 25.0);
    EXPECT_DOUBLE_EQ(p.GetDouble("n", 1), 0.0);
    EXPECT_DOUBLE_EQ(p.GetDouble("none", 1.5), 1.5);
    EXPECT_EQ(p.Status(), 1);
}

TEST(PropertyFile, IntArrays) {
    OPropertyFile p;
    p.Parse("a=[  3   4 5 ] b=[1,, -2,] c=[] z=[ 9,10]");
    EXPECT_EQ(p.GetIntArray("a", ' '), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(p.GetIntArray("b", ','), (std::vector<int>{1, -2}));
    EXPECT_EQ(p.GetIntArray("z", ','), (std::vector<int>{9, 10}));
    EXPECT_TRUE(p.GetIntArray("c", ' ').empty());
    EXPECT_EQ(p.Status(), 0);
    EXPECT_TRUE(p.GetIntArray("missing", ' ').empty());
    EXPECT_EQ(p.Status(), 1);

    int nine[9] = {0, 1, 2, 3, -4, 5, 6, 7, 2147483647};
    p.SetIntArray("opts", nine, 9, ' ');
    EXPECT_EQ(p.Values().at("opts"), "[0 1 2 3 -4 5 6 7 2147483647]");
    EXPECT_EQ(p.GetIntArray("opts", ' '), std::vector<int>(nine, nine + 9));
    p.SetIntArray("none", nullptr, 0, ',');
    EXPECT_EQ(p.Values().at("none"), "[]");
}

TEST(PropertyFile, Strings) {
    OPropertyFile p;
    std::string tricky = "say \"hi\"\tand\nback\\slash\r\\\"";
    tricky += '\0';
    tricky += "after nul";
    p.SetString("Game.Name", tricky);
    OPropertyFile q;
    ASSERT_EQ(q.Parse(p.Save()), 0);
    EXPECT_EQ(q.GetStdString("Game.Name", ""), tricky);
    EXPECT_EQ(q.GetString("Game.Name", nullptr), "say \"hi\"\tand\nback\\slash\r\\\"");
    EXPECT_EQ(q.Status(), 0);

    // Unknown escapes stay; a bare token loses its first and last character.
    q.Parse("a=\"x\\qy\\\\\" b=token d=\"\\\\\" e=\"\\");
    EXPECT_EQ(q.GetStdString("a", ""), "x\\qy\\");
    EXPECT_EQ(q.GetString("b", nullptr), "oke");
    EXPECT_EQ(q.GetString("d", nullptr), "\\");
    EXPECT_EQ(q.GetStdString("e", "def"), "");
    EXPECT_EQ(q.GetString("missing", nullptr), "");
    EXPECT_EQ(q.Status(), 1);
    EXPECT_EQ(q.GetString("missing", "Anna"), "Anna");
    EXPECT_EQ(q.GetStdString("missing", "Bert"), "Bert");
    q.SetString("s", "");  // a setter succeeds and clears the status
    EXPECT_EQ(q.Status(), 0);
    EXPECT_EQ(q.Values().at("s"), "\"\"");
}

TEST(PropertyFile, SaveAndParseRoundTrip) {
    const char* text =
        "Game = {\n"
        " Options = { Sound=1 Music=0 Volume=[1 2 3] }\n"
        " Name=\"Anna \\\"A\\\" \\\\ x\" Grid = { [1,2]\n [3] }\n"
        " Deep = { Er = { Est = { v=-4 } } }\n"
        "}\n"
        "a.b=1 a-b=2 a=3 z.y.x=4 z.y=5\n";
    OPropertyFile p;
    ASSERT_EQ(p.Parse(text), 0);
    std::string saved = p.Save();
    OPropertyFile q;
    ASSERT_EQ(q.Parse(saved), 0) << saved;
    EXPECT_EQ(q.Values(), p.Values());
    EXPECT_EQ(q.Save(), saved);

    // Random stores of every setter survive Save and Parse.
    std::mt19937 rng(5);
    const char* names[] = {"A", "B", "Options", "m_field_width", "x"};
    OPropertyFile r;
    for (int i = 0; i < 300; ++i) {
        std::string key = names[rng() % 5];
        for (int d = int(rng() % 4); d > 0; --d) key = key + "." + names[rng() % 5];
        switch (rng() % 3) {
            case 0: r.SetInt(key, int(rng())); break;
            case 1: {
                std::string s;
                for (int k = int(rng() % 12); k > 0; --k) s += char(rng() % 256);
                r.SetString(key, s);
                break;
            }
            default: {
                std::vector<int> v(rng() % 5);
                for (int& x : v) x = int(rng() % 2001) - 1000;
                r.SetIntArray(key, v);
            }
        }
    }
    OPropertyFile s;
    ASSERT_EQ(s.Parse(r.Save()), 0);
    EXPECT_EQ(s.Values(), r.Values());
}

TEST(PropertyFile, LoadFile) {
    OPropertyFile p;
    EXPECT_EQ(p.LoadFile("/nonexistent/props.txt"), 1);
    EXPECT_EQ(p.Status(), 1);
    auto path = std::filesystem::temp_directory_path() / "props-loadfile-test.txt";
    std::string big(5000, ' ');
    big += "G = { v=\"x\" }\nn=2";
    { std::ofstream(path, std::ios::binary) << big; }
    EXPECT_EQ(p.LoadFile(path.c_str()), 0);
    EXPECT_EQ(p.Values(), (Values{{"G.v", "\"x\""}, {"n", "2"}}));
    { std::ofstream(path, std::ios::binary) << "a=1 }"; }
    EXPECT_EQ(p.LoadFile(path.c_str()), 1);  // a syntax error is reported too
    std::filesystem::remove(path);
}

TEST(PropertyFile, DeepNestingUnderLongNamesIsBounded) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "block={";
    OPropertyFile p;
    EXPECT_EQ(p.Parse(deep), 1);
    size_t names = 0;
    for (const std::string& b : p.BlockNames()) names += b.size();
    EXPECT_LE(names, OPropertyFile::kMaxNameBytes);

    std::string wide(100000, 'k');
    wide += "={";
    for (int i = 0; i < 100000; ++i) wide += " v=1";
    EXPECT_EQ(p.Parse(wide), 1);
    EXPECT_EQ(p.Values().size(), 1u);
    EXPECT_LT(p.Keys().size(), 1000u);
}

TEST(PropertyFile, DoublesAndDoubleLists) {
    OPropertyFile p;
    p.SetDouble("d", 1.5);
    p.SetDouble("n", -0.125);
    EXPECT_EQ(p.Status(), 0);
    const double list[] = {1.5, -2.25, 0};
    p.SetDoubleArray("l", list, 3, ',');
    p.SetDoubleArray("e", std::vector<double>{});
    EXPECT_EQ(p.Values(), (Values{{"d", "1.500000"},
                                  {"e", "[]"},
                                  {"l", "[1.500000,-2.250000,0.000000]"},
                                  {"n", "-0.125000"}}));
    OPropertyFile q;
    ASSERT_EQ(q.Parse(p.Save() + "m=[  7.5  2e3 x -1 ]\n"), 0);
    EXPECT_DOUBLE_EQ(q.GetDouble("n", 9), -0.125);
    EXPECT_EQ(q.GetDoubleArray("l", ','), (std::vector<double>{1.5, -2.25, 0}));
    EXPECT_EQ(q.GetDoubleArray("m"), (std::vector<double>{7.5, 2000, 0, -1}));
    EXPECT_TRUE(q.GetDoubleArray("e").empty());
    EXPECT_EQ(q.Status(), 0);
    EXPECT_TRUE(q.GetDoubleArray("absent").empty());
    EXPECT_EQ(q.Status(), 1);
}

TEST(PropertyFile, CharacterGridsInArrayBlocks) {
    const std::vector<std::string> grid = {"0110", "1  1", "//2{", ""};
    OPropertyFile p;
    EXPECT_TRUE(p.SetCharGrid("L.cells", grid));
    EXPECT_EQ(p.Values().at("L.cells"), "{[0110][1  1][//2{][]}");
    OPropertyFile q;
    ASSERT_EQ(q.Parse(p.Save()), 0);
    EXPECT_EQ(q.GetCharGrid("L.cells"), grid);

    // Text outside the brackets (and comments there) is no part of a row.
    ASSERT_EQ(q.Parse("m = {\n  [ab]  junk\n  // [no]\n  [c d]\n}\nz=1\n"), 0);
    EXPECT_EQ(q.GetCharGrid("m"), (std::vector<std::string>{"ab", "c d"}));
    EXPECT_EQ(q.GetInt("z", 0), 1);

    // A row holding "]" could not be read back: refused, nothing stored.
    EXPECT_FALSE(p.SetCharGrid("bad", {"ok", "a]b"}));
    EXPECT_EQ(p.Status(), 1);
    EXPECT_EQ(p.Values().count("bad"), 0u);
    // An empty grid reads back as no rows.
    EXPECT_TRUE(p.SetCharGrid("none", {}));
    ASSERT_EQ(q.Parse(p.Save()), 0);
    EXPECT_TRUE(q.GetCharGrid("none").empty());
    EXPECT_EQ(q.GetCharGrid("L.cells"), grid) << "the empty grid leaves the others alone";
    EXPECT_TRUE(q.GetCharGrid("absent").empty());
    EXPECT_EQ(q.Status(), 1);
}

TEST(PropertyFile, BlocksAreListedAndTested) {
    OPropertyFile p;
    ASSERT_EQ(p.Parse("Game = { Options = { Sound=1 Music=0 } Score=5 }\nGame2.x=3\nGame-y=4\ntop=2\n"), 0);
    const struct {
        const char* block;
        bool exists;
    } cases[] = {{"", true},       {"Game", true},           {"Game.Options", true}, {"Gam", false},
                 {"Game2", true},  {"Game.Options.Sound", false}, {"top", false},  {"Nope", false}};
    for (const auto& c : cases) EXPECT_EQ(p.HasBlock(c.block), c.exists) << c.block;

    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(p.ListBlock("Game"), (Entries{{"Options.Music", "0"}, {"Options.Sound", "1"}, {"Score", "5"}}));
    EXPECT_EQ(p.Status(), 0);
    EXPECT_EQ(p.ListBlock("Game.Options"), (Entries{{"Music", "0"}, {"Sound", "1"}}));
    EXPECT_EQ(p.ListBlock("").size(), p.Values().size());
    EXPECT_TRUE(p.ListBlock("Nope").empty());
    EXPECT_EQ(p.Status(), 1);
    // Blocks follow the map, also for keys set rather than parsed.
    p.SetInt("New.Inner.k", 1);
    EXPECT_TRUE(p.HasBlock("New.Inner"));
}

TEST(PropertyFile, SaveFileReplacesThroughATemporaryFile) {
    TempDir dir;
    OPropertyFile p;
    p.SetInt("Game.Score", 5);
    p.SetString("name", "Anna");
    const std::string path = dir.Write("props.txt", "old");
    EXPECT_EQ(p.SaveFile(path.c_str()), 0);
    EXPECT_EQ(p.Status(), 0);
    EXPECT_EQ(TempDir::ReadAll(path), p.Save());
    OPropertyFile q;
    EXPECT_EQ(q.LoadFile(path.c_str()), 0);
    EXPECT_EQ(q.Values(), p.Values());

    // Failures keep what was there and leave no temporary file behind.
    const std::string folder = dir.Path("sub");
    std::filesystem::create_directory(folder);
    for (const char* bad : {folder.c_str(), "/nonexistent-folder/p.txt", ""}) {
        EXPECT_EQ(p.SaveFile(bad), 1) << bad;
        EXPECT_EQ(p.Status(), 1);
    }
    EXPECT_EQ(p.SaveFile(nullptr), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}
