// The word demonstration: every generated demonstration file replayed to the
// empty board with its bonuses, a folder without files making nothing, moves
// of a damaged file dropped, and recording a new file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/OFile.h"
#include "game/CDemoWordGame.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"
#include "support/GameFixtures.h"
#include "support/KitFixtures.h"
#include "tools/lib/VocabularySource.h"

using namespace NMahJong;
using gamefix::GameTest;

namespace {

namespace fs = std::filesystem;

class DemoWordGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The board geometry of the shipped settings, which the files are made for.
        {
            CMahJongCfg shipped;
            kit::ChangeDir in(gamefix::kGameDir);
            shipped.Load();
            cfg.m_field_width = shipped.m_field_width;
            cfg.m_field_height = shipped.m_field_height;
            cfg.m_layers_count = shipped.m_layers_count;
        }
        TheGameCfg = nullptr;
        cfg.m_word_skins = {tileSet};
        cfg.m_work_dir = dir.Path();
        fs::create_directories(dir.Path("data/wj"));
        fs::copy_file(gamefix::kGameDir + "/data/wj/eng.voc", dir.Path("data/wj/eng.voc"));
    }
    // The folder holds just this demonstration file.
    void Only(const std::string& text) {
        fs::remove_all(dir.Path("data/WordDemo"));
        dir.Write("data/WordDemo/wd000.dm", text);
    }
    // Updates until the demonstration is over; false when it does not end.
    // `paid` receives every word that earned its bonus.
    bool RunToEnd(CDemoWordGame& game, std::vector<std::string>* paid = nullptr) {
        for (int i = 0; i < 20000; ++i) {
            if (game.IsGameOver()) return true;
            const std::string before = game.CurrentWord();
            game.Update(30);
            const std::string& now = game.CurrentWord();
            if (paid && now != before && game.Vocabulary().Contains(now)) paid->push_back(now);
            if (i % 50 == 0) Frame(30);
        }
        return false;
    }
};

TEST_F(DemoWordGameTest, EveryShippedFileReplaysToTheEmptyBoardWithBonuses) {
    const std::vector<std::string> files = ListDemoFiles(gamefix::kGameDir, kWordDemoFolder);
    ASSERT_GE(files.size(), 3u) << "no generated demonstration files";
    std::string marked, error;
    ASSERT_TRUE(vocabulary::ReadAbbreviations(vocabulary::kAbbreviationFolder, marked, error)) << error;
    const std::vector<std::string> listed = vocabulary::Words(marked);
    const std::set<std::string> abbreviations(listed.begin(), listed.end());
    const std::vector<std::string>& two = vocabulary::kTwoLetterWords;
    std::vector<std::string> names;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        CTokenReader raw;
        ASSERT_TRUE(raw.LoadFile(path));
        std::string name;
        raw.ReadString(name);
        names.push_back(name);
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text, CTokenReader::kMaxFile));
        Only(text);
        hb.ClearLog();
        CDemoWordGame game("", &cfg, screen, nullptr);
        ASSERT_EQ(game.DemoBoard()->GetDieCount(), 144);
        EXPECT_EQ(game.DemoBoard()->GetReshuffles(), 3);
        std::vector<std::string> paid;
        ASSERT_TRUE(RunToEnd(game, &paid));
        EXPECT_EQ(game.DemoBoard()->GetDieCount(), 0);
        const int pairs = 72 * 2 * cfg.m_score_per_jong;
        EXPECT_GT(*game.Score(), pairs) << "no bonus earned";
        EXPECT_GE(Sounds(SoundBonus), 5);
        EXPECT_EQ(Sounds(SoundPairRemoved), 72);
        // Every bonus is paid for a word, never for an abbreviation.
        EXPECT_EQ(static_cast<int>(paid.size()), Sounds(SoundBonus));
        int bonuses = 0;
        for (const std::string& w : paid) {
            EXPECT_EQ(abbreviations.count(w), 0u) << w;
            if (w.size() == 2) {
                EXPECT_NE(std::find(two.begin(), two.end(), w), two.end()) << w;
            }
            bonuses += CWordGame::Bonus(static_cast<int>(w.size()));
        }
        EXPECT_EQ(*game.Score(), pairs + bonuses);
    }
    // Different layouts.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(DemoWordGameTest, WithoutFilesNothingIsMade) {
    const std::size_t sprites = screen->Clips().size();
    const std::size_t widgets = screen->Widgets().size();
    EXPECT_THROW(CDemoWordGame("", &cfg, screen, nullptr), CDemoWordGame::CENoDemos);
    EXPECT_EQ(screen->Clips().size(), sprites);
    EXPECT_EQ(screen->Widgets().size(), widgets);
    // The kind table's factory answers null: a demonstration that cannot be made.
    EXPECT_EQ(FindPlaying(PlayingWord)->makeDemo("", &cfg, screen, nullptr), nullptr);
    // Names that do not count.
    dir.Write("data/WordDemo/wd12.dm", "x ");
    dir.Write("data/WordDemo/xd123.dm", "x ");
    EXPECT_THROW(CDemoWordGame("", &cfg, screen, nullptr), CDemoWordGame::CENoDemos);
}

TEST_F(DemoWordGameTest, MovesThatNameNoTileOrOneTileTwiceAreDropped) {
    // C C A A T T on one layer; the vocabulary holds CAT.
    dir.Write("data/wj/eng.voc", "CAT 5\n");
    SFieldSection f = gamefix::Section(16, 8, 1,
                                       {{0, 0, 0, 2}, {0, 4, 0, 2}, {0, 0, 4, 0}, {0, 4, 4, 0},
                                        {0, 8, 0, 19}, {0, 8, 4, 19}});
    CTokenWriter w;
    f.Write(w);
    w.WriteString("3 1 ");
    w.WriteString("0 0 4 0 ");    // C C
    w.WriteString("0 4 0 4 ");    // the same tile twice: dropped
    w.WriteString("12 0 0 4 ");   // no tile at the first cell: dropped
    w.WriteString("0 4 4 4 ");    // A A
    w.WriteString("8 0 8 4 ");    // T T
    Only(w.Text());
    CDemoWordGame game("", &cfg, screen, nullptr);
    ASSERT_EQ(game.DemoBoard()->GetDieCount(), 6);
    ASSERT_TRUE(RunToEnd(game));
    EXPECT_EQ(game.DemoBoard()->GetDieCount(), 0);
    EXPECT_EQ(game.CurrentWord(), "CAT");
    EXPECT_EQ(*game.Score(), 3 * 2 * cfg.m_score_per_jong + 600);
    EXPECT_EQ(Sounds(SoundBonus), 1);
}

TEST_F(DemoWordGameTest, ABoardWithoutMovesEndsAtOnceAndADamagedBoardToo) {
    SFieldSection f = gamefix::Section(16, 8, 1, {{0, 0, 0, 2}, {0, 4, 0, 2}});
    CTokenWriter w;
    f.Write(w);
    w.WriteString("3 1 ");
    Only(w.Text());
    {
        CDemoWordGame game("", &cfg, screen, nullptr);
        EXPECT_EQ(game.DemoBoard()->GetDieCount(), 2);
        EXPECT_TRUE(game.IsGameOver());
    }
    Only("Test Tests 999999 ");
    CDemoWordGame game("", &cfg, screen, nullptr);
    EXPECT_EQ(game.DemoBoard()->GetDieCount(), 0);
    EXPECT_TRUE(game.IsGameOver());
}

TEST_F(DemoWordGameTest, RecordingWritesTheBoardAndTheRemovedPairs) {
    Only("x ");  // wd000 exists: the recording becomes wd001
    fs::create_directories(dir.Path("data/mj"));
    fs::copy_file(gamefix::ShippedLayout(1), dir.Path("data/mj/001.mj"));
    std::string layout = dir.Path("data/mj/001.mj");
    {
        CDemoWordGame game(layout, &cfg, screen, nullptr, true);
        EXPECT_EQ(game.FileIndex(), 1);
        SFieldSection f = gamefix::Section(16, 8, 1, {{0, 0, 0, 2}, {0, 4, 0, 2}});
        ASSERT_TRUE(gamefix::Load(*game.DemoBoard(), f));
        game.OnLeftClick(CenterX(game.DemoBoard()->Board()[0]), CenterY(game.DemoBoard()->Board()[0]));
        game.OnLeftClick(CenterX(game.DemoBoard()->Board()[1]), CenterY(game.DemoBoard()->Board()[1]));
    }
    // The dealt board first, then the one move.
    std::string all;
    ASSERT_TRUE(ReadWholeFile(DemoFilePath(dir.Path(), kWordDemoFolder, 1), all, 1 << 20));
    const std::string tail = " 3 1 ";
    EXPECT_NE(all.find(tail), std::string::npos);
    EXPECT_TRUE(all.size() > 8 && (all.substr(all.size() - 8) == "0 0 4 0 " ||
                                   all.substr(all.size() - 8) == "4 0 0 0 "))
        << all.substr(all.size() - 20);
}

}  // namespace
