// The shuffle kind and the demonstrations in the running program: a stored
// running-game number 2 deals a shuffle board whose count Autosave keeps;
// "Demo" plays the current kind by itself until a press on the board gives
// the player's game back; ended demonstrations start again; a replaying
// demonstration without its files never starts and never ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/OPropertyFile.h"
#include "game/CDemoGame.h"
#include "game/CGame.h"
#include "game/CShufGame.h"
#include "game/CShufGameField.h"
#include "game/CDemoWordGame.h"
#include "game/CWordGame.h"
#include "game/DemoFiles.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "screens/AMenuWnd.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"
#include "support/SessionSupport.h"

using namespace NMahJong;

namespace {

const std::string kShots = std::string(TAMAREL_BINARY_DIR) + "/screenshots";

std::vector<std::array<int, 4>> Tiles(const CGameField* board) {
    std::vector<std::array<int, 4>> t;
    if (!board) return t;
    for (const CDie* d : board->Board())
        t.push_back({board->LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
    std::sort(t.begin(), t.end());
    return t;
}

bool Overlap(const CLabel* a, const CLabel* b) {
    OPoint3 a0 = a->GetPos(), a1 = a->GetEndPos(), b0 = b->GetPos(), b1 = b->GetEndPos();
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}

class KindScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
        std::filesystem::create_directories(kShots);
    }
    void TearDown() override { run.reset(); }

    // The program started on a good options file whose running game is
    // `playing`, past the splash, without the opening menu.
    void Start(int playing, bool fourTiles = false) {
        // Four free tiles in two pairs: a demonstration that ends soon.
        if (fourTiles) folder.Write("data/mj/001.mj", session::FourTileLayout());
        ASSERT_TRUE(folder.WriteOptions(session::OptionsText([&](OPropertyFile& o) {
            o.SetInt("m_playing_game", playing);
            o.SetInt("Game.Options.GameKind", FindPlaying(playing)->kind);
            o.SetInt("Game.Options.mini_help", 0);
        })));
        Restart();
    }
    void Restart() {
        run = std::make_unique<program::Started>(folder);
        ASSERT_TRUE(run->created);
        run->Click(400, 300);
        run->Frames(2);
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
        ASSERT_TRUE(Settled());
    }
    CGameField* Board() const {
        if (auto* word = dynamic_cast<CWordGame*>(TheGameScreen->Game())) return word->Board();
        auto* game = dynamic_cast<CGame*>(TheGameScreen->Game());
        return game ? game->Board() : nullptr;
    }
    bool Settled() {
        for (int i = 0; i < 600; ++i) {
            if (Board() && !Board()->IsDealing() && !Board()->IsRemoving()) return true;
            run->Frames(1);
        }
        return false;
    }
    void RemoveAPair() {
        CDie *a = nullptr, *b = nullptr;
        ASSERT_TRUE(boardpoints::FreePair(Board(), a, b));
        int x = 0, y = 0;
        ASSERT_TRUE(boardpoints::ClickPoint(Board(), a, x, y));
        run->Click(x, y);
        ASSERT_TRUE(boardpoints::ClickPoint(Board(), b, x, y));
        run->Click(x, y);
        ASSERT_TRUE(Settled());
    }
    void ClickWidget(const CLabel* w) {
        OPoint3 a = w->GetPos(), b = w->GetEndPos();
        const OEngine* s = w->Owner();
        run->Click(s->X() + static_cast<int>((a.x + b.x) / 2), s->Y() + static_cast<int>((a.y + b.y) / 2));
        run->Frames(2);
    }
    // "Demo" of the menu, opened by its button on the title strip.
    void DemoFromTheMenu() {
        ClickWidget(TheGameScreen->MenuButton());
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->DemoButton());
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
    }
    // Frames until the demonstration has removed `pairs` pairs.
    bool Played(int pairs) {
        for (int i = 0; i < 5000; ++i) {
            CAGame* g = TheGameScreen->Game();
            if (g && g->DemoPairsRemoved() >= pairs) return true;
            run->Frames(1);
        }
        return false;
    }
    // Demo in the current kind, tiles removed by themselves, a press on the
    // board below the layer line, and the player's board and score are back.
    template <class Demo>
    void WatchAndStop(const std::string& shot) {
        RemoveAPair();
        const int score = TheGameScreen->Score;
        const auto tiles = Tiles(Board());
        ASSERT_GT(score, 0);
        ASSERT_EQ(tiles.size(), 142u);

        DemoFromTheMenu();
        ASSERT_TRUE(TheGameScreen->DemoRunning());
        auto* demo = dynamic_cast<Demo*>(TheGameScreen->Game());
        ASSERT_NE(demo, nullptr);
        ASSERT_TRUE(Played(2)) << "tiles are removed by themselves";
        EXPECT_EQ(demo->DemoBoard()->GetDieCount(), 144 - 2 * demo->DemoPairsRemoved());
        EXPECT_EQ(TheGameScreen->Score, 100 * demo->DemoPairsRemoved());
        run->Frames(15);
        run->hb.SaveFrame(kShots + "/" + shot);

        // A press on the board that no control takes.
        const int y = static_cast<int>(TheGameScreen->Cfg.layer_pos_y) + 200;
        run->Click(400, y);
        run->Frames(2);
        EXPECT_FALSE(TheGameScreen->DemoRunning());
        EXPECT_EQ(TheGameScreen->DemoLabel(), nullptr);
        EXPECT_EQ(dynamic_cast<Demo*>(TheGameScreen->Game()), nullptr);
        EXPECT_EQ(TheGameScreen->Score, score);
        EXPECT_EQ(Tiles(Board()), tiles);
    }
    // The demonstration running until it ends, then again from the start.
    void RunsToItsEndAndRestarts() {
        TheGameScreen->StartDemo(true);
        ASSERT_TRUE(TheGameScreen->DemoRunning());
        // The screen starts an ended demonstration again within the frame
        // that ends it: the count of removed pairs starts from 0 again.
        int most = 0;
        bool restarted = false;
        for (int i = 0; i < 2000 && !restarted; ++i) {
            run->Frames(1);
            ASSERT_TRUE(TheGameScreen->DemoRunning());
            const int pairs = TheGameScreen->Game()->DemoPairsRemoved();
            restarted = pairs < most;
            most = std::max(most, pairs);
        }
        ASSERT_TRUE(restarted);
        EXPECT_EQ(most, 2) << "the whole board was played";
        EXPECT_FALSE(TheGameScreen->IsGameOver());
        EXPECT_EQ(dynamic_cast<CGame*>(TheGameScreen->Game())->Board()->GetDieCount(), 4) << "a new deal";
        EXPECT_TRUE(Played(1));
    }

    program::GameFolder folder;
    std::unique_ptr<program::Started> run;
};

}  // namespace

TEST_F(KindScreenTest, AStoredShuffleGameDealsAShuffleBoardAndAutosaveKeepsItsCount) {
    Start(PlayingShuffle);
    auto* game = dynamic_cast<CShufGame*>(TheGameScreen->Game());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(TheGameScreen->GameKind, KindShuffle);
    EXPECT_STREQ(TheGameScreen->KindTitle()->GetText(), "Shuffle");
    CShufGameField* board = game->ShufBoard();
    ASSERT_EQ(board->GetDieCount(), 144);
    for (const CDie* d : board->Board()) ASSERT_NE(dynamic_cast<const CShufDie*>(d), nullptr);
    run->Frames(2);
    run->hb.SaveFrame(kShots + "/shuffle_board.png");
    // The reshuffle label stands clear of the game's labels and the buttons;
    // the kind title, centred over its place, gives way to it.
    BattleField* g = TheGameScreen;
    EXPECT_TRUE(game->ReshuffleLabel()->IsShown());
    EXPECT_FALSE(g->KindTitle()->IsShown());
    EXPECT_FALSE(g->MahJongLabel()->IsShown());
    for (const CLabel* other : {static_cast<const CLabel*>(game->ScoreLabel()), static_cast<const CLabel*>(game->TilesLabel()),
                                static_cast<const CLabel*>(g->MenuButton()), static_cast<const CLabel*>(g->PickGameButton()),
                                static_cast<const CLabel*>(g->MinimizeButton()), static_cast<const CLabel*>(g->MailButton()),
                                static_cast<const CLabel*>(g->HelpButton()), static_cast<const CLabel*>(g->FullScreenButton()),
                                static_cast<const CLabel*>(g->CloseButton()), static_cast<const CLabel*>(g->KindTitle()),
                                static_cast<const CLabel*>(g->MahJongLabel())}) {
        SCOPED_TRACE(other->GetText());
        if (other->IsShown()) {
            EXPECT_FALSE(Overlap(game->ReshuffleLabel(), other));
        }
    }

    RemoveAPair();
    board->Reshuffle(false);
    const auto tiles = Tiles(board);
    const int score = TheGameScreen->Score;
    TheGameScreen->Autosave = true;
    run.reset();  // the end of the program writes the options file
    OPropertyFile saved;
    ASSERT_TRUE(folder.ReadOptions(saved));
    EXPECT_EQ(saved.GetInt("m_ShufGame_reshuffles", -1), 2);
    EXPECT_EQ(saved.GetInt("m_playing_game", -1), PlayingShuffle);

    Restart();
    auto* back = dynamic_cast<CShufGame*>(TheGameScreen->Game());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ShufBoard()->GetReshuffles(), 2);
    EXPECT_STREQ(back->ReshuffleLabel()->GetText(), "Neuanordnungen: 2");
    EXPECT_EQ(Tiles(back->ShufBoard()), tiles);
    EXPECT_EQ(TheGameScreen->Score, score);
}

TEST_F(KindScreenTest, TheClassicDemonstrationPlaysUntilAPressGivesTheGameBack) {
    Start(PlayingClassic);
    WatchAndStop<CDemoGame>("classic_demo.png");
}

TEST_F(KindScreenTest, TheShuffleDemonstrationPlaysUntilAPressGivesTheGameBack) {
    Start(PlayingShuffle);
    WatchAndStop<CDemoShufGame>("shuffle_demo.png");
    EXPECT_NE(dynamic_cast<CShufGame*>(TheGameScreen->Game()), nullptr);
}

TEST_F(KindScreenTest, AWordGameAutosavesWithItsWordAndTheWordDemonstrationReplaysAFile) {
    Start(PlayingWord);
    auto* game = dynamic_cast<CWordGame*>(TheGameScreen->Game());
    ASSERT_NE(game, nullptr);
    EXPECT_STREQ(TheGameScreen->KindTitle()->GetText(), "Wort");
    ASSERT_TRUE(Settled());
    RemoveAPair();
    run->Frames(2);
    const std::string word = game->CurrentWord();
    ASSERT_EQ(word.size(), 1u);
    run->hb.SaveFrame(kShots + "/word_board.png");
    const auto tiles = Tiles(Board());
    const int score = TheGameScreen->Score;

    // "Demo": a generated file replayed, with its words and bonuses.
    DemoFromTheMenu();
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    auto* demo = dynamic_cast<CDemoWordGame*>(TheGameScreen->Game());
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(Played(6));
    run->Frames(20);
    EXPECT_GT(TheGameScreen->Score, 2 * TheGameScreen->Cfg.m_score_per_jong * demo->DemoPairsRemoved())
        << "a word was spelled";
    run->hb.SaveFrame(kShots + "/word_demo.png");
    run->Click(400, static_cast<int>(TheGameScreen->Cfg.layer_pos_y) + 200);
    run->Frames(2);
    EXPECT_FALSE(TheGameScreen->DemoRunning());
    EXPECT_EQ(TheGameScreen->Score, score);
    EXPECT_EQ(Tiles(Board()), tiles);

    // Autosave keeps the board and the word.
    TheGameScreen->Autosave = true;
    run.reset();
    OPropertyFile saved;
    ASSERT_TRUE(folder.ReadOptions(saved));
    EXPECT_EQ(saved.GetStdString("m_compil_word", ""), word);
    Restart();
    auto* back = dynamic_cast<CWordGame*>(TheGameScreen->Game());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->CurrentWord(), word);
    EXPECT_STREQ(back->WordLabel()->GetText(), word.c_str());
    EXPECT_EQ(Tiles(back->Board()), tiles);
    EXPECT_EQ(TheGameScreen->Score, score);
}

TEST_F(KindScreenTest, TheClassicDemonstrationRunsToItsEndAndStartsAgain) {
    Start(PlayingClassic, true);
    RunsToItsEndAndRestarts();
}

TEST_F(KindScreenTest, TheShuffleDemonstrationRunsToItsEndAndStartsAgain) {
    Start(PlayingShuffle, true);
    RunsToItsEndAndRestarts();
}

namespace {

int g_made = 0;
struct NoFiles : CNoDemoFiles {};
CAGame* ThrowingDemo(const std::string&, CMahJongCfg*, OEngine*, OPropertyFile*) {
    ++g_made;
    throw NoFiles();
}
CAGame* StandInGame(const std::string& layout, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    return new CGame(layout, cfg, scene, store);
}

}  // namespace

TEST_F(KindScreenTest, ReplayingDemonstrationsWithoutFilesNeverStartAndEndNoProgram) {
    Start(PlayingClassic);
    RemoveAPair();
    const int score = TheGameScreen->Score;
    const auto tiles = Tiles(Board());
    struct Kind {
        int playing;
        const char* file;
    } kinds[] = {{PlayingWord, "data/WordDemo/wd000.dm"}, {PlayingMath, "data/MDemo/md000.dm"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.playing);
        // The folder holds none of the kind's files (the generated ones too).
        std::filesystem::remove_all(std::filesystem::path(folder.Path(k.file)).parent_path());
        // Stand-ins for the kind's game and for a demonstration that finds no files.
        TheGameScreen->Session.UseFactories(k.playing, StandInGame, ThrowingDemo);
        g_made = 0;
        // The generated files of the kind are links of this folder: gone here only.
        std::filesystem::remove_all(folder.Path(std::filesystem::path(k.file).parent_path().string()));
        TheGameScreen->m_playing_game = k.playing;
        CAGame* players = TheGameScreen->Game();
        TheGameScreen->StartDemo(true);
        EXPECT_EQ(g_made, 0) << "no file: nothing is made";
        EXPECT_EQ(TheGameScreen->Game(), players);
        EXPECT_FALSE(TheGameScreen->DemoRunning());
        EXPECT_EQ(TheGameScreen->DemoLabel(), nullptr);

        // A file that passes the check, and a constructor that throws all the same.
        folder.Write(k.file, "");
        TheGameScreen->StartDemo(true);
        EXPECT_EQ(g_made, 1);
        EXPECT_FALSE(TheGameScreen->DemoRunning());
        EXPECT_EQ(TheGameScreen->DemoLabel(), nullptr);
        run->Frames(3);
        EXPECT_EQ(TheGameScreen->Score, score);
        EXPECT_EQ(Tiles(Board()), tiles) << "the player's game stays";
        folder.Remove(k.file);
        TheGameScreen->Session.UseFactories(k.playing, nullptr, nullptr);
        TheGameScreen->m_playing_game = PlayingClassic;
    }
}
