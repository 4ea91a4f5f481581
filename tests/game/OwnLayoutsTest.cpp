// The player's own layouts over a real folder: numbering, renumbering after
// deletions and with odd names, the name of a new layout, a read-only folder,
// and the editor's reading with the board's limits. No file may ever be lost
// or overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game/OwnLayouts.h"
#include "game/SLayout.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const SLayoutLimits kBoard{32, 16, 6};

// name -> contents of every file of the own folder.
std::map<std::string, std::string> Files(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path("data/custom")))
        files[e.path().filename().string()] = TempDir::ReadAll(e.path().string());
    return files;
}

std::multiset<std::string> Contents(const std::map<std::string, std::string>& files) {
    std::multiset<std::string> c;
    for (const auto& [name, text] : files) c.insert(text);
    return c;
}

struct OwnFolder : ::testing::Test {
    TempDir dir;
    std::string Own(const std::string& name) const { return dir.Path("data/custom/" + name); }
    // Each file holds its own first name, so a move can be followed.
    void Make(std::initializer_list<const char*> names) {
        for (const char* n : names) dir.Write(std::string("data/custom/") + n, n);
    }
    std::vector<std::string> Paths(std::initializer_list<const char*> names) const {
        std::vector<std::string> p;
        for (const char* n : names) p.push_back(dir.Path() + kOwnLayoutFolder + n);
        return p;
    }
};

// The board's grid with 144 tiles on the bottom layer (18 x 8 tiles would not
// fit 16 columns: 16 x 8 = 128 plus 16 on layer 1).
SLayout BoardLayout(int layers) {
    SLayout l;
    l.name = "Eigenes";
    l.author = "Ich";
    l.width2 = 32;
    l.height2 = 16;
    for (int i = 0; i < layers; ++i) {
        CCellGrid g(32, 16);
        g.Fill('0');
        l.layers.push_back(g);
    }
    l.layers[0].Fill('1');
    if (layers > 1)
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) l.layers[1].At(x, y) = '1';
    l.count = l.TileCount();
    return l;
}

}  // namespace

TEST(OwnLayouts, NamesAreNumbersOnlyWhenAllDigits) {
    const std::pair<const char*, int> cases[] = {
        {"0000.mj", 0},   {"0001.mj", 1},   {"0012.MJ", 12},  {"7.mj", 7},
        {"00001.mj", 1},  {"-0001.mj", -1}, {"+0001.mj", -1}, {"x0003.mj", -1},
        {"ab.mj", -1},    {".mj", -1},      {"mj", -1},       {"1234567890.mj", -1},
        {"123456789.mj", 123456789},
    };
    for (auto [name, number] : cases) EXPECT_EQ(OwnLayoutNumber(name), number) << name;
}

TEST(OwnLayouts, OwnLayoutPathTestIsBoundsChecked) {
    EXPECT_TRUE(IsOwnLayoutName("/home/p/game/data/custom/0001.mj"));
    EXPECT_TRUE(IsOwnLayoutName("custom/0001.mj"));
    EXPECT_FALSE(IsOwnLayoutName("/home/p/game/data/mj/001.mj"));
    for (const char* shortPath : {"", "x", "custom", "custom/001.m"})
        EXPECT_FALSE(IsOwnLayoutName(shortPath)) << shortPath;
}

TEST_F(OwnFolder, ListOrdersByNumberThenTheOtherNames) {
    Make({"0010.mj", "0002.mj", "x0001.mj", "-0001.mj", "ab.mj", "abcd.mj", "0003.txt"});
    EXPECT_EQ(ListOwnLayouts(dir.Path()),
              Paths({"0002.mj", "0010.mj", "-0001.mj", "ab.mj", "x0001.mj"}));
    EXPECT_TRUE(ListOwnLayouts(dir.Path("nowhere")).empty());
}

TEST_F(OwnFolder, RenumberingAfterADeletedMiddleFileClosesTheGap) {
    Make({"0000.mj", "0001.mj", "0002.mj", "0003.mj"});
    fs::remove(Own("0001.mj"));
    EXPECT_EQ(RenumberOwnLayouts(dir.Path()), Paths({"0000.mj", "0001.mj", "0002.mj"}));
    std::map<std::string, std::string> expected = {
        {"0000.mj", "0000.mj"}, {"0001.mj", "0002.mj"}, {"0002.mj", "0003.mj"}};
    EXPECT_EQ(Files(dir), expected);
    // A followed path takes the file's new name, or none once it is gone.
    Make({"0005.mj"});
    std::string edited = Own("0005.mj");
    RenumberOwnLayouts(dir.Path(), &edited);
    EXPECT_EQ(edited, Own("0003.mj"));
    EXPECT_EQ(TempDir::ReadAll(edited), "0005.mj");
    fs::remove(edited);
    RenumberOwnLayouts(dir.Path(), &edited);
    EXPECT_TRUE(edited.empty());
    // Already in order: nothing moves.
    EXPECT_EQ(RenumberOwnLayouts(dir.Path()), Paths({"0000.mj", "0001.mj", "0002.mj"}));
    EXPECT_EQ(Files(dir), expected);
}

TEST_F(OwnFolder, RenumberingOddNamesLosesNoFile) {
    // A listing in name order would put "-0001.mj" first and rename "0003.mj"
    // onto a name still in use; by number nothing is overwritten.
    Make({"0003.mj", "7.mj", "-0001.mj", "ab.mj", "x0001.mj", "abcd.mj"});
    auto before = Contents(Files(dir));
    EXPECT_EQ(RenumberOwnLayouts(dir.Path()),
              Paths({"0000.mj", "0001.mj", "0002.mj", "0003.mj", "0004.mj"}));
    auto after = Files(dir);
    EXPECT_EQ(Contents(after), before);
    EXPECT_EQ(after["0000.mj"], "0003.mj");
    EXPECT_EQ(after["0001.mj"], "7.mj");
    EXPECT_EQ(after["0002.mj"], "-0001.mj");
    EXPECT_EQ(after["0003.mj"], "ab.mj");
    EXPECT_EQ(after["0004.mj"], "x0001.mj");
    EXPECT_EQ(after["abcd.mj"], "abcd.mj");  // not a layout name: left alone
}

TEST_F(OwnFolder, RenumberingKeepsTheOldNameWhenTheNewOneIsTaken) {
    // "00001.mj" and "0001.mj" both stand for 1: the first cannot take
    // 0001.mj, which is still held, and stays as it is.
    Make({"0000.mj", "00001.mj", "0001.mj"});
    EXPECT_EQ(RenumberOwnLayouts(dir.Path()), Paths({"0000.mj", "00001.mj", "0002.mj"}));
    std::map<std::string, std::string> expected = {
        {"0000.mj", "0000.mj"}, {"00001.mj", "00001.mj"}, {"0002.mj", "0001.mj"}};
    EXPECT_EQ(Files(dir), expected);
}

TEST_F(OwnFolder, NewLayoutTakesTheFirstFreeNumber) {
    fs::create_directories(dir.Path("data/custom"));
    EXPECT_EQ(FreeOwnLayoutPath(dir.Path()), Own("0000.mj"));
    Make({"0000.mj", "0002.mj"});
    EXPECT_EQ(FreeOwnLayoutPath(dir.Path()), Own("0001.mj"));
    fs::create_directories(Own("0001.mj"));  // a folder holds the name too
    EXPECT_EQ(FreeOwnLayoutPath(dir.Path()), Own("0003.mj"));
}

TEST_F(OwnFolder, ANewLayoutNeverReplacesAFile) {
    Make({"0000.mj"});
    SLayout l = BoardLayout(3);
    auto pass = [](int) { return true; };
    EXPECT_EQ(l.Write(Own("0000.mj"), pass, false), 3);
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), "0000.mj");
    EXPECT_EQ(Files(dir).size(), 1u);  // no temporary file left
    EXPECT_EQ(l.Write(FreeOwnLayoutPath(dir.Path()), pass, false), 0);
    EXPECT_EQ(TempDir::ReadAll(Own("0001.mj")), l.Compose());
    // The edited file itself is replaced.
    EXPECT_EQ(l.Write(Own("0000.mj"), pass, true), 0);
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), l.Compose());
}

TEST_F(OwnFolder, ReadOnlyFolderRefusesEveryChangeAndKeepsTheFiles) {
    Make({"0000.mj", "0002.mj"});
    fs::permissions(dir.Path("data/custom"), fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write,
                    fs::perm_options::remove);
    SLayout l = BoardLayout(3);
    {
        OrdinaryUser user;
        // The folder really refuses writes here.
        ASSERT_FALSE(std::ofstream(Own("probe")).is_open());
        EXPECT_EQ(RenumberOwnLayouts(dir.Path()), Paths({"0000.mj", "0002.mj"}));
        std::string path = FreeOwnLayoutPath(dir.Path());
        EXPECT_EQ(path, Own("0001.mj"));
        EXPECT_EQ(l.Write(path, [](int) { return true; }, false), 3);
        EXPECT_EQ(l.Write(Own("0000.mj"), [](int) { return true; }, true), 3);
    }
    fs::permissions(dir.Path("data/custom"), fs::perms::owner_write, fs::perm_options::add);
    std::map<std::string, std::string> expected = {{"0000.mj", "0000.mj"}, {"0002.mj", "0002.mj"}};
    EXPECT_EQ(Files(dir), expected);
}

TEST_F(OwnFolder, EditorReadsOnlyTheBoardsGridAndPadsMissingLayers) {
    auto write = [&](const std::string& name, const std::string& text) {
        dir.Write("data/custom/" + name, text);
        return Own(name);
    };
    SLayout out;
    // Fewer layers than the board: padded with empty ones.
    ASSERT_EQ(ReadOwnLayout(write("0000.mj", BoardLayout(2).Compose()), kBoard, out), ELayoutRead::Ok);
    ASSERT_EQ(out.layers.size(), 6u);
    EXPECT_EQ(out.layers[1], BoardLayout(2).layers[1]);
    CCellGrid empty(32, 16);
    empty.Fill('0');
    for (int l = 2; l < 6; ++l) EXPECT_EQ(out.layers[l], empty) << l;
    EXPECT_EQ(out.TileCount(), 144);

    SLayout before = out;
    SLayout small;
    small.width2 = 4;
    small.height2 = 2;
    CCellGrid g(4, 2);
    g.Fill('1');
    small.layers = {g};
    const std::string numbers = "Name\r\nAutor\r\n";
    const std::pair<std::string, ELayoutRead> refused[] = {
        {small.Compose(), ELayoutRead::BadSize},            // another grid
        {BoardLayout(7).Compose(), ELayoutRead::BadLayers},  // more layers than the board
        {numbers + "99999999\r\n16\r\n1\r\n144\r\n", ELayoutRead::BadSize},
        {numbers + "-32\r\n16\r\n1\r\n144\r\n", ELayoutRead::BadSize},
        {numbers + "32\r\n-16\r\n1\r\n144\r\n", ELayoutRead::BadSize},
        {numbers + "32\r\n16\r\n-1\r\n144\r\n", ELayoutRead::BadLayers},
        {numbers + "32\r\n16\r\n1\r\n144\r\n111\r\n", ELayoutRead::BadGrid},  // cut short
        {"", ELayoutRead::BadText},
    };
    for (const auto& [text, why] : refused) {
        EXPECT_EQ(ReadOwnLayout(write("0001.mj", text), kBoard, out), why) << text.substr(0, 40);
        EXPECT_EQ(out.layers, before.layers);
    }
    EXPECT_EQ(ReadOwnLayout(Own("none.mj"), kBoard, out), ELayoutRead::CannotOpen);
}
