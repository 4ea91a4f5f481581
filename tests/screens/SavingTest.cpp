// The options file on a real folder while the program runs: a new high score
// and the end of a game reach the disk at once, a save that cannot be written
// keeps the old file and tells the player once, and a damaged file is kept
// beside the new one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/OClipControl.h"
#include "game/CMathGame.h"
#include "game/CWordGame.h"
#include "game/GameKinds.h"
#include "platform/Keys.h"
#include "screens/AGameOverWnd.h"
#include "screens/BattleField.h"
#include "support/SessionSupport.h"

namespace {

// The records of the options file in the folder, as its table text.
std::string StoredTable(const program::GameFolder& folder) {
    OPropertyFile o;
    if (!folder.ReadOptions(o)) return "(no options file)";
    return o.GetStdString("Game.Scores.Table", "");
}

class SavingTest : public session::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    // A game that ended with `score`; the player enters `name`.
    void EnterHighScore(int score, const std::string& name) {
        TheGameScreen->Score = score;
        TheGameScreen->ShowGameOver();
        auto* screen = static_cast<AGameOverWnd*>(TheGameOverScreen);
        ASSERT_EQ(TheActiveScreen, screen);
        ASSERT_NE(screen->NameField(), nullptr);
        screen->NameField()->SetText(name);
        Key(plat::VK_RETURN);
    }
};

TEST_F(SavingTest, TheEndOfAGameReachesTheDiskAtOnce) {
    ASSERT_FALSE(folder.Has("mahjong.dat")) << "a first start has written nothing yet";
    ASSERT_TRUE(ClearBoard());
    Frames(2);
    ASSERT_TRUE(TheGameScreen->IsGameOver());
    OPropertyFile o;
    ASSERT_TRUE(folder.ReadOptions(o));
    EXPECT_GT(TheGameScreen->Score, 0);
    EXPECT_EQ(o.GetInt("Game.Options.Score", -1), TheGameScreen->Score);
}

TEST_F(SavingTest, ANewHighScoreSurvivesAKillRightAfterItIsEntered) {
    EXPECT_EXIT(
        {
            alarm(20);
            EnterHighScore(4321, "Kim");
            Frames(33);  // one second of the program running on
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    std::string table = StoredTable(folder);
    EXPECT_NE(table.find("\tKim\t0\t4321\n"), std::string::npos) << table;
}

class ReadOnlyFolderTest : public SavingTest {
protected:
    ReadOnlyFolderTest() {
        optionsText = session::OptionsText([](OPropertyFile& o) {
            o.SetInt("Game.Options.mini_help", 1);
            o.SetString("Game.Scores.Table", "1-1-120\tOld\t0\t100\n");
        });
    }
};

TEST_F(ReadOnlyFolderTest, ThePlayerIsToldOnceAndTheOldFileStays) {
    const std::string before = TempDir::ReadAll(folder.Path("mahjong.dat"));
    auto run = [&] {
        alarm(20);
        // Without the superuser's right to write anywhere, the folder (the
        // test's own, not writable by others) is read-only to the program.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(10);
        EnterHighScore(4321, "Kim");
        Key(plat::VK_RETURN);  // the high-score list closes; a new game follows
        Frames(2);
        EnterHighScore(5000, "Lou");  // a second save, failing again
        int boxes = 0;
        for (const std::string& l : this->run->hb.LogLines("box "))
            boxes += l.find("konnten nicht gespeichert werden") != std::string::npos;
        // The scores stay in memory for the next save.
        int kept = 0;
        for (const auto& [score, r] : TheGameScreen->Scores.GetRecords()) kept += r.name == "Kim" || r.name == "Lou";
        // Out at once, the program still running (no end, no leak report).
        std::_Exit(boxes == 1 && kept == 2 ? 0 : 20 + boxes);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat")), before);
    for (const std::string& f : folder.Listing()) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

// A backend whose message box at the end stands for one that is up when a
// terminate signal comes; the run ends with 0 only when the signal waited.
class SignalDuringTheLastBox : public plat::HeadlessBackend {
public:
    std::string expected;  // the box's text
    int MessageBox(const std::string& title, const std::string& text) override {
        if (text.find("beim Beenden") != std::string::npos) {
            if (text != expected) std::_Exit(30);
            std::raise(SIGTERM);
        }
        return plat::HeadlessBackend::MessageBox(title, text);
    }
};

TEST(ReadOnlyFolderAtTheEnd, TheLastSaveSaysWhereAndASignalEndsTheProgramWhileTheBoxIsUp) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
    GTEST_FLAG_SET(death_test_style, "fast");
    program::GameFolder folder;
    ASSERT_TRUE(folder.WriteOptions(session::OptionsText(nullptr)));
    const std::string before = TempDir::ReadAll(folder.Path("mahjong.dat"));
    namespace fs = std::filesystem;
    const fs::perms perms = fs::status(folder.Path()).permissions();
    auto run = [&] {
        alarm(20);
        // Read-only to the program: the superuser becomes a user without the
        // right to write there; another user takes the right away.
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(10);
        } else {
            fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        kit::ChangeDir in(folder.Path());
        SignalDuringTheLastBox hb;
        hb.expected = "Die Punkte und Optionen konnten beim Beenden nicht gespeichert werden.\nDatei: " +
                      folder.Path() + "/mahjong.dat";
        hb.quitAt = 60000;
        program::Run(hb);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "");
    fs::permissions(folder.Path(), perms);
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat")), before);
}

TEST(DamagedOptionsFile, IsKeptOnceBesideTheNewOne) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    program::GameFolder folder;
    folder.Write("mahjong.dat", "scores of years, damaged");
    kit::ChangeDir in(folder.Path());
    {
        program::LoudBackend hb;
        hb.quitAt = 60000;
        program::Run(hb);
        EXPECT_FALSE(hb.LogContains("box")) << "a damaged file starts with defaults without a word";
    }
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat.bad")), "scores of years, damaged");
    OPropertyFile o;
    EXPECT_TRUE(folder.ReadOptions(o));
    // A good file is not copied again: the kept one stays as it was.
    {
        program::LoudBackend hb;
        hb.quitAt = 60000;
        program::Run(hb);
    }
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat.bad")), "scores of years, damaged");
}

TEST(DamagedOptionsFile, AFileWithBadKeysIsKeptWithItsScores) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
    program::GameFolder folder;
    // It deciphers, but three skins make the whole file bad.
    const std::string text = "Game = {\n Options = {\n Skins = [0 0 0]\n }\n"
                             " Scores = {\n Table = \"1-1-120\\tAnna\\t0\\t500\\n\"\n }\n}\n";
    ASSERT_TRUE(folder.WriteOptions(text));
    const std::string before = TempDir::ReadAll(folder.Path("mahjong.dat"));
    kit::ChangeDir in(folder.Path());
    program::LoudBackend hb;
    hb.quitAt = 60000;
    program::Run(hb);
    EXPECT_EQ(TempDir::ReadAll(folder.Path("mahjong.dat.bad")), before);
    OPropertyFile o;
    ASSERT_TRUE(folder.ReadOptions(o));
    EXPECT_EQ(o.GetIntArray("Game.Options.Skins").size(), 9u) << "a good file written in its place";
}

}  // namespace

namespace {

// A stored classic game of two tiles, with Autosave as given; `tile` is the
// second tile's record.
std::string StoredGame(int autosave, const std::string& tile) {
    return session::OptionsText([&](OPropertyFile& o) {
        o.SetInt("Game.Options.mini_help", 0);
        o.SetInt("Game.Options.Autosave", autosave);
        o.SetInt("m_playing_game", 1);
        o.SetInt("m_Game_field_width2", 32);
        o.SetInt("m_Game_field_height2", 16);
        o.SetInt("m_Game_layers_count", 1);
        for (int x = 0; x < 32; ++x) {
            std::string line(16, '0');
            if (x < 2 || (x >= 4 && x < 6)) line[0] = line[1] = '1';
            o.SetString("Game_line0" + std::to_string(x), line);
        }
        o.SetInt("Game_dies", 2);
        o.SetString("Game_die0", "0 3 0 0");
        o.SetString("Game_die1", tile);
        o.SetInt("m_Game_score", 700);
    });
}

class RefusedSavedGameTest : public session::SessionTest {
protected:
    RefusedSavedGameTest() { optionsText = StoredGame(1, "0 99 4 0"); }  // a face of no kind
};

TEST_F(RefusedSavedGameTest, DealsANewGameInsteadOfAnEmptyBoard) {
    ASSERT_TRUE(DealDone());
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->GetDieCount(), 4) << "the four tiles of the layout, dealt anew";
    EXPECT_FALSE(TheGameScreen->IsGameOver());
    EXPECT_EQ(TheGameScreen->Score, 0);
}

// A word or arithmetic game stored with Autosave on but without its board
// (missing, or refused as a whole): a new deal, at this start and the next.
class StoredGameWithoutBoardTest : public ::testing::TestWithParam<int> {};

TEST_P(StoredGameWithoutBoardTest, DealsANewGameInsteadOfAnEmptyBoard) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
    const NMahJong::SGameKind* kind = NMahJong::FindPlaying(GetParam());
    ASSERT_NE(kind, nullptr);
    program::GameFolder folder;
    folder.Write("data/mj/001.mj", session::FourTileLayout());
    ASSERT_TRUE(folder.WriteOptions(session::OptionsText([&](OPropertyFile& o) {
        o.SetInt("Game.Options.mini_help", 0);
        o.SetInt("Game.Options.Autosave", 1);
        o.SetInt("Game.Options.GameKind", kind->kind);
        o.SetInt("m_playing_game", kind->playing);
    })));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        program::Started run(folder);
        ASSERT_TRUE(run.created);
        run.Click(400, 300);
        run.Frames(2);
        NMahJong::CAGame* game = TheGameScreen->Game();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 400 && game->IsDealing(); ++i) run.Frames(1);
        EXPECT_EQ(TheGameScreen->m_playing_game, kind->playing);
        EXPECT_TRUE(game->HoldsBoard());
        NMahJong::CGameField* board = nullptr;
        if (auto* word = dynamic_cast<NMahJong::CWordGame*>(game)) board = word->Board();
        if (auto* math = dynamic_cast<NMahJong::CMathGame*>(game)) board = math->Board();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetDieCount(), 4);
        EXPECT_FALSE(TheGameScreen->IsGameOver());
    }
}

INSTANTIATE_TEST_SUITE_P(WordAndArithmetic, StoredGameWithoutBoardTest,
                         ::testing::Values(NMahJong::PlayingWord, NMahJong::PlayingMath),
                         [](const auto& info) { return info.param == NMahJong::PlayingWord ? "Word" : "Math"; });

TEST(EmptyBoard, NoLayoutAtAllIsToldOnce) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
    for (int playing : {NMahJong::PlayingClassic, NMahJong::PlayingShuffle, NMahJong::PlayingWord,
                        NMahJong::PlayingMath}) {
        SCOPED_TRACE(playing);
        program::GameFolder folder;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path("data/mj")))
            folder.Remove("data/mj/" + e.path().filename().string());
        ASSERT_TRUE(folder.WriteOptions(session::OptionsText([&](OPropertyFile& o) {
            o.SetInt("Game.Options.mini_help", 0);
            o.SetInt("Game.Options.GameKind", NMahJong::FindPlaying(playing)->kind);
            o.SetInt("m_playing_game", playing);
        })));
        kit::ChangeDir in(folder.Path());
        program::LoudBackend hb;
        hb.quitAt = 60000;
        program::Run(hb);
        EXPECT_EQ(hb.LogCount(std::string("box |") + NMahJong::CGameField::kNoLayoutText), 1);
    }
}

TEST(EmptyBoard, NeverOverwritesTheStoredRunningGame) {
    ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
    program::GameFolder folder;
    // No layout of the folder can be dealt.
    for (const auto& e : std::filesystem::directory_iterator(folder.Path("data/mj")))
        folder.Write("data/mj/" + e.path().filename().string(), "garbage\n");
    ASSERT_TRUE(folder.WriteOptions(StoredGame(0, "0 3 4 0")));
    OPropertyFile before;
    ASSERT_TRUE(folder.ReadOptions(before));
    kit::ChangeDir in(folder.Path());
    program::LoudBackend hb;
    hb.quitAt = 60000;
    program::Run(hb);
    EXPECT_EQ(hb.LogCount(std::string("box |") + NMahJong::CGameField::kNoLayoutText), 1);
    OPropertyFile after;
    ASSERT_TRUE(folder.ReadOptions(after));
    for (const char* key : {"Game_dies", "m_Game_score", "m_playing_game"})
        EXPECT_EQ(after.GetInt(key, -1), before.GetInt(key, -2)) << key;
    for (const char* key : {"Game_die0", "Game_die1", "Game_line00", "m_game_num"})
        EXPECT_EQ(after.GetStdString(key, "(none)"), before.GetStdString(key, "(none)")) << key;
}

}  // namespace
