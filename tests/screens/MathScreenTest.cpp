// The arithmetic kind on the game screen of the started program: a stored
// arithmetic game with its equation and calculator through Autosave, and
// "Demo" replaying a generated demonstration file to the empty board.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/OPropertyFile.h"
#include "game/CDemoMathGame.h"
#include "game/CMathGame.h"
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

// Built from a path fixed at compile time and not from the current directory, since the program
// runs in a game folder of its own.
const std::string kShots = std::string(TAMAREL_BINARY_DIR) + "/screenshots";

class MathScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
        std::filesystem::create_directories(kShots);
        // The options have to be on disk before the program starts, because it reads the kind from
        // them. With mini_help at 0 the kind chooser stays closed, so the click in Restart leads
        // straight to the game screen.
        ASSERT_TRUE(folder.WriteOptions(session::OptionsText([&](OPropertyFile& o) {
            o.SetInt("m_playing_game", PlayingMath);
            o.SetInt("Game.Options.GameKind", KindMath);
            o.SetInt("Game.Options.mini_help", 0);
        })));
        Restart();
    }
    void TearDown() override { run.reset(); }
    void Restart() {
        // The new run is built before the assignment lets an old one go, and both would share the
        // same globals. A caller must therefore have reset the pointer first.
        run = std::make_unique<program::Started>(folder);
        ASSERT_TRUE(run->created);
        // The click closes the splash, and the frames after it let the game screen take over.
        run->Click(400, 300);
        run->Frames(2);
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
        ASSERT_NE(Game(), nullptr);
        // Waits for the deal to finish, for at most 600 frames, because the tests count tiles and
        // click on them.
        for (int i = 0; i < 600 && Game()->IsDealing(); ++i) run->Frames(1);
    }
    // Null when a game of another kind is running. Restart checks that once, and the tests rely on
    // it afterwards.
    CMathGame* Game() const { return dynamic_cast<CMathGame*>(TheGameScreen->Game()); }
    // A free pair removed by two clicks on the board; its symbol.
    char RemoveAPair() {
        CMathGameField* board = Game()->Board();
        CDie *a = nullptr, *b = nullptr;
        EXPECT_TRUE(boardpoints::FreePair(board, a, b));
        // A failed expectation does not end the function, so the missing pair is caught here
        // before it is used. The result is then 0.
        if (!a) return 0;
        // Read before the clicks, as the tile is off the board afterwards.
        const char symbol = MathSymbol(a->GetFace());
        int x = 0, y = 0;
        EXPECT_TRUE(boardpoints::ClickPoint(board, a, x, y));
        run->Click(x, y);
        EXPECT_TRUE(boardpoints::ClickPoint(board, b, x, y));
        run->Click(x, y);
        run->Frames(2);
        return symbol;
    }

    // Declared before the run and so destroyed after it: the program writes its options file into
    // this folder when it ends.
    program::GameFolder folder;
    std::unique_ptr<program::Started> run;
};

}  // namespace

TEST_F(MathScreenTest, AStoredArithmeticGameKeepsItsEquationThroughAutosave) {
    CMathGame* game = Game();
    EXPECT_STREQ(TheGameScreen->KindTitle()->GetText(), "Rechen");
    ASSERT_GT(game->Board()->GetDieCount(), 100);
    for (const CDie* d : game->Board()->Board()) ASSERT_NE(dynamic_cast<const CMathDie*>(d), nullptr);
    // Pairs until one is typed (a leading operator is dropped).
    for (int i = 0; i < 10 && game->CompiledWord().empty(); ++i) RemoveAPair();
    ASSERT_FALSE(game->CompiledWord().empty());
    run->ClickWidget(game->ReshuffleButton());
    EXPECT_EQ(game->Board()->GetReshuffles(), 2);
    run->Frames(2);
    EXPECT_STREQ(game->ReshuffleButton()->GetText(), "Neuanordnungen: 2");
    EXPECT_TRUE(game->ClearButton()->IsShown());
    run->hb.SaveFrame(kShots + "/math_board.png");

    // Copies, not references: the game and its screen are gone once the run is reset, and the
    // restored game is compared with these values.
    const std::string word = game->CompiledWord();
    const int tiles = game->Board()->GetDieCount();
    const int score = TheGameScreen->Score;
    const CCalcState calc{game->Calc().Status(), game->Calc().LastEntered(), game->Calc().GetText(),
                          game->Calc().Left(), game->Calc().Right(), game->Calc().Result()};
    // Set before the run ends, because the game is stored while the program shuts down.
    TheGameScreen->Autosave = true;
    run.reset();  // the end of the program writes the options file
    OPropertyFile saved;
    ASSERT_TRUE(folder.ReadOptions(saved));
    EXPECT_EQ(saved.GetInt("m_playing_game", -1), PlayingMath);
    EXPECT_EQ(saved.GetInt("m_MathGameField_reshuffles", -1), 2);
    EXPECT_EQ(saved.GetStdString("m_compil_word", ""), word);

    Restart();
    // The earlier game pointer died with the first run, so the new game has to be fetched.
    CMathGame* back = Game();
    EXPECT_EQ(back->Board()->GetReshuffles(), 2);
    EXPECT_EQ(back->CompiledWord(), word);
    // The game, its board and the label each hold the equation, and all three must agree after
    // loading.
    EXPECT_EQ(back->Board()->GetCompiledWord(), word);
    EXPECT_STREQ(back->CompilLabel()->GetText(), word.c_str());
    EXPECT_EQ(back->Calc().Left(), calc.str_left);
    EXPECT_EQ(back->Calc().Status(), calc.status);
    EXPECT_EQ(back->Calc().LastEntered(), calc.last_entered);
    EXPECT_EQ(back->Board()->GetDieCount(), tiles);
    EXPECT_EQ(TheGameScreen->Score, score);
    // "Löschen" clears it.
    run->ClickWidget(back->ClearButton());
    EXPECT_EQ(back->CompiledWord(), "");
    EXPECT_STREQ(back->CompilLabel()->GetText(), "");
    EXPECT_EQ(TheGameScreen->Score, score);
}

TEST_F(MathScreenTest, DemoReplaysAGeneratedFileToTheEmptyBoardWithBonuses) {
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    auto* demo = dynamic_cast<CDemoMathGame*>(TheGameScreen->Game());
    ASSERT_NE(demo, nullptr);
    // Counted before the first frame, while the board is still full.
    const int pairs = demo->DemoBoard()->GetDieCount() / 2;
    ASSERT_GT(pairs, 50);
    bool shot = false;
    // The -1 keeps a replay that never reached its last pair apart from one that ended with 0
    // tiles.
    int most = 0, scoreAtEnd = 0, tilesAtEnd = -1;
    bool restarted = false;
    // The screen starts an ended demonstration again within the frame that
    // ends it: the count of removed pairs then starts from 0 again.
    for (int i = 0; i < 20000 && !restarted; ++i) {
        run->Frames(1);
        ASSERT_TRUE(TheGameScreen->DemoRunning());
        // Fetched again after each frame, since a restart may have put a new game object in place
        // of the old one.
        demo = dynamic_cast<CDemoMathGame*>(TheGameScreen->Game());
        ASSERT_NE(demo, nullptr);
        const int removed = demo->DemoPairsRemoved();
        // The count only grows during one replay, so a drop means a restart: with 72 pairs removed
        // so far, a count of 0 gives 0 < 72.
        restarted = removed < most;
        if (restarted) break;
        most = removed;
        if (most == pairs) {
            // Taken in each frame in which all pairs are gone, because the restart begins a new
            // replay and the final values could no longer be read.
            scoreAtEnd = TheGameScreen->Score;
            tilesAtEnd = demo->DemoBoard()->GetDieCount();
        }
        if (!shot && demo->BonusBar().IsShown()) {
            // Ten more frames let the bonus display develop before the picture is taken. They pass
            // without the restart check, which the next turn makes up for.
            run->Frames(10);
            run->hb.SaveFrame(kShots + "/math_demo.png");
            shot = true;
        }
    }
    EXPECT_TRUE(restarted) << "an ended demonstration starts again";
    EXPECT_EQ(most, pairs) << "every move removed its pair";
    EXPECT_EQ(tilesAtEnd, 0) << "the replay empties the board";
    // Two tiles a pair at the plain score for each tile is what the replay earns without
    // equations, so only a bonus can lift the score above it.
    EXPECT_GT(scoreAtEnd, pairs * 2 * TheGameScreen->Cfg.m_score_per_jong) << "equations earned bonuses";
    EXPECT_TRUE(shot) << "a bonus was shown";
}
