// A whole classic session on the real screens, headless, in a game folder
// whose first layout is a small one of four tiles made here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/OClipControl.h"
#include "game/SLayout.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AGameOverWnd.h"
#include "screens/AMenuWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"
#include "screens/Installation.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"
#include "support/SessionSupport.h"

namespace {

using namespace session;

TEST_F(SessionTest, WholeClassicSession) {
    // First start: the menu opens on the game screen's first tick.
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    TheGameScreen->MiniHelp = false;  // "Neues Spiel" without the game-kind chooser
    auto* menu = static_cast<AMenuWnd*>(TheMenuScreen);

    // "Neues Spiel" with no pair removed yet deals at once, without a question.
    ClickWidget(menu->NewGameButton());
    ASSERT_EQ(TheActiveScreen, TheGameScreen);
    ASSERT_TRUE(DealDone());
    NMahJong::CGameField* board = boardpoints::BoardOf(TheGameScreen->Game());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Board().size(), 4u);

    // Both pairs cleared.
    ASSERT_TRUE(ClearBoard());
    EXPECT_GT(TheGameScreen->Score, 0);
    const int score = TheGameScreen->Score;
    Frames(3);
    ASSERT_TRUE(TheGameScreen->IsGameOver());
    CLabel* over = TheGameScreen->GameOverLabel();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->IsShown());
    EXPECT_STREQ(over->GetText(), "Game over \nBeliebige Taste dr\xfc" "cken...");

    // A key does not open the game-over screen, a click above the layer line
    // neither; a click at the line does.
    Key(plat::VK_SPACE);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    const int line = static_cast<int>(TheGameScreen->Cfg.layer_pos_y);
    Click(400, line - 1);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    Click(400, line);
    ASSERT_EQ(TheActiveScreen, TheGameOverScreen);
    auto* gameOver = static_cast<AGameOverWnd*>(TheGameOverScreen);
    EXPECT_STREQ(gameOver->ScoreLabel()->GetText(), std::to_string(score).c_str());
    ASSERT_NE(gameOver->NameField(), nullptr);
    EXPECT_EQ(gameOver->NameField()->GetText(), "Anonym");  // no name stored yet
    EXPECT_TRUE(gameOver->NameField()->focused);

    // A typed name: the stored one deleted, then "  Anna-Lena!" typed.
    for (int i = 0; i < 6; ++i) Key(plat::VK_DELETE);
    Type("  Anna-Lena!");
    EXPECT_EQ(gameOver->NameField()->GetText(), "  Anna-Lena!");
    Key(plat::VK_RETURN);

    // The high-score screen shows it first in the classic group.
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    auto* top10 = static_cast<ATop10Wnd*>(TheTop10Screen);
    EXPECT_EQ(TheGameScreen->PlayerName, "Anna Lena ");
    EXPECT_FALSE(TheGameScreen->GameOverOpen);
    EXPECT_STREQ(top10->KindButton()->GetText(), "Klassisch");
    EXPECT_STREQ(top10->NameLabel(0)->GetText(), "Anna Lena ");
    EXPECT_STREQ(top10->ScoreLabel(0)->GetText(), std::to_string(score).c_str());
    for (int r = 1; r < ATop10Wnd::Rows; ++r) {
        EXPECT_STREQ(top10->NameLabel(r)->GetText(), "LEER") << r;
        EXPECT_STREQ(top10->ScoreLabel(r)->GetText(), "0") << r;
    }
    EXPECT_TRUE(top10->ClearButton()->IsShown());
    EXPECT_TRUE(top10->SendButton()->IsShown());

    // "Löschen" asks; "Abbrechen" keeps the record, Ok clears the group and
    // writes the options file at once.
    ClickWidget(top10->ClearButton());
    ASSERT_EQ(TheActiveScreen, TheClearTop10Dialog);
    ClickWidget(TheClearTop10Dialog->CancelButton());
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    EXPECT_STREQ(top10->NameLabel(0)->GetText(), "Anna Lena ");
    ClickWidget(top10->ClearButton());
    ASSERT_EQ(TheActiveScreen, TheClearTop10Dialog);
    ClickWidget(TheClearTop10Dialog->OkButton());
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    EXPECT_STREQ(top10->NameLabel(0)->GetText(), "LEER");
    EXPECT_STREQ(top10->ScoreLabel(0)->GetText(), "0");
    EXPECT_FALSE(top10->ClearButton()->IsShown());
    EXPECT_FALSE(top10->SendButton()->IsShown());
    OPropertyFile stored;
    ASSERT_TRUE(folder.ReadOptions(stored));
    const std::string table = stored.GetStdString("Game.Scores.Table", "");
    EXPECT_EQ(table.find("Anna"), std::string::npos);
    EXPECT_NE(table.find("USD\tLEER\t0\t0\n"), std::string::npos);

    // Ok: back to the game screen, which deals the next game.
    ClickWidget(top10->OkButton());
    ASSERT_EQ(TheActiveScreen, TheGameScreen);
    ASSERT_TRUE(DealDone());
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->Board().size(), 4u);
    EXPECT_FALSE(TheGameScreen->IsGameOver());
    EXPECT_FALSE(TheGameScreen->GameOverLabel()->IsShown());
    EXPECT_EQ(TheGameScreen->Score, 0);

    // The menu from the title strip, and "Weiter" back to the game.
    ClickWidget(TheGameScreen->MenuButton());
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    ClickWidget(menu->ContinueButton());
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_FALSE(TheGameScreen->IsGameOver());
}

}  // namespace
