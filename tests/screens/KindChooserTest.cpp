// The game-kind chooser on the real program: opened over the menu at a first
// start and by "Neues Spiel", its quadrants asking the restart question, and
// its hide box turning it off through the options file.
#include <gtest/gtest.h>

#include "engine/OClipControl.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AMenuWnd.h"
#include "screens/CSmallHelpWnd.h"
#include "support/SessionSupport.h"

namespace {

using NMahJong::BattleField;

class KindChooserTest : public session::SessionTest {
protected:
    KindChooserTest() { closeChooser = false; }
    CSmallHelpWnd* Chooser() { return static_cast<CSmallHelpWnd*>(TheKindChooser); }
    // Opens the chooser (over the menu) unless it is open, and clicks at (x, y).
    void ClickInChooser(int x, int y) {
        if (TheActiveScreen != TheKindChooser) {
            ASSERT_EQ(TheActiveScreen, TheGameScreen);
            TheMainWindow.ShowMenu();
            TheMainWindow.ShowKindChooser();
        }
        ASSERT_EQ(TheActiveScreen, TheKindChooser);
        Click(x, y);
    }
    // The game screen's background sprite (the one at depth 500).
    static const OClip* ShownBackground() {
        for (const OClip* c : TheGameScreen->Clips())
            if (c->z == 500) return c;
        return nullptr;
    }
};

TEST_F(KindChooserTest, OpensOverTheMenuAtAFirstStartAndByNewGame) {
    ASSERT_EQ(TheActiveScreen, TheKindChooser);
    EXPECT_EQ(TheKindChooser->Previous(), TheMenuScreen);
    EXPECT_EQ(TheKindChooser->GetRedrawMode(), OEngine::RedrawFull);
    Key(plat::VK_ESCAPE);
    Frames(1);
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->NewGameButton());
    EXPECT_EQ(TheActiveScreen, TheKindChooser);
    // The buttons and the title lie beyond the window's edge.
    EXPECT_GE(Chooser()->OkButton()->GetPos().x, 800);
    EXPECT_GE(Chooser()->CancelButton()->GetPos().x, 800);
    EXPECT_GE(Chooser()->Title()->GetPos().x, 800);
}

TEST_F(KindChooserTest, QuadrantsHaveStrictBounds) {
    const struct {
        int x, y, quadrant;
    } cases[] = {
        {1, 1, CSmallHelpWnd::QuadClassic}, {399, 299, CSmallHelpWnd::QuadClassic},
        {401, 1, CSmallHelpWnd::QuadWord},  {799, 299, CSmallHelpWnd::QuadWord},
        {1, 301, CSmallHelpWnd::QuadMath},  {399, 549, CSmallHelpWnd::QuadMath},
        {401, 301, CSmallHelpWnd::QuadShuffle}, {799, 549, CSmallHelpWnd::QuadShuffle},
        {400, 100, -1}, {100, 300, -1}, {0, 100, -1}, {100, 0, -1}, {100, 550, -1}, {500, 599, -1},
        {800, 100, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CSmallHelpWnd::QuadrantAt(c.x, c.y), c.quadrant) << c.x << "," << c.y;
}

TEST_F(KindChooserTest, EachQuadrantAsksAndItsOkStartsThatKind) {
    const struct {
        int x, y, kind, playing;
    } quadrants[] = {
        {200, 150, NMahJong::KindClassic, NMahJong::PlayingClassic},
        {600, 150, NMahJong::KindWord, NMahJong::PlayingWord},
        {200, 450, NMahJong::KindMath, NMahJong::PlayingMath},
        {600, 450, NMahJong::KindShuffle, NMahJong::PlayingShuffle},
    };
    for (const auto& q : quadrants) {
        SCOPED_TRACE(q.kind);
        ClickInChooser(q.x, q.y);
        ASSERT_EQ(TheActiveScreen, TheRestartDialog);
        EXPECT_EQ(TheGameScreen->GameKind, q.kind);
        EXPECT_EQ(TheGameScreen->m_playing_game, q.playing);
        Key(plat::VK_RETURN);
        EXPECT_EQ(TheActiveScreen, TheGameScreen) << "the chooser and the menu below it closed";
        EXPECT_TRUE(TheNewGameNeeded);
        EXPECT_TRUE(TheGameScreen->NewGameArmed);
        Frames(1);
        EXPECT_FALSE(TheNewGameNeeded) << "the game screen dealt the new game";
        // A kind whose game is not part of the program yet runs the classic one.
        const bool made = NMahJong::FindPlaying(q.playing)->makeGame != nullptr;
        EXPECT_EQ(TheGameScreen->m_playing_game, made ? q.playing : NMahJong::PlayingClassic);
        ASSERT_TRUE(DealDone());
    }
}

TEST_F(KindChooserTest, EachKindShowsItsBackgroundAfterSwitching) {
    // Back to the classic kind at the end: its picture, let go while the
    // others ran, is read again.
    const struct {
        int x, y, playing;
    } quadrants[] = {
        {600, 150, NMahJong::PlayingWord}, {200, 450, NMahJong::PlayingMath},
        {600, 450, NMahJong::PlayingShuffle}, {200, 150, NMahJong::PlayingClassic},
    };
    for (const auto& q : quadrants) {
        SCOPED_TRACE(q.playing);
        ClickInChooser(q.x, q.y);
        ASSERT_EQ(TheActiveScreen, TheRestartDialog);
        Key(plat::VK_RETURN);
        Frames(1);
        ASSERT_TRUE(DealDone());
        ASSERT_EQ(TheGameScreen->m_playing_game, q.playing);
        EXPECT_TRUE(kit::ShowsPicture(ShownBackground(), TheScreenCfg->*NMahJong::FindPlaying(q.playing)->background));
    }
}

TEST_F(KindChooserTest, CancellingTheQuestionRestoresTheKindAndKeepsTheMenu) {
    const int kind = TheGameScreen->GameKind, playing = TheGameScreen->m_playing_game;
    // A click on a dividing line or below the quadrants chooses nothing.
    for (auto [x, y] : {std::pair{400, 100}, {100, 300}, {300, 580}}) {
        Click(x, y);
        EXPECT_EQ(TheActiveScreen, TheKindChooser);
    }
    Click(600, 150);
    ASSERT_EQ(TheActiveScreen, TheRestartDialog);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "the chooser closed with 1, the menu stays";
    EXPECT_EQ(TheGameScreen->GameKind, kind);
    EXPECT_EQ(TheGameScreen->m_playing_game, playing);
    EXPECT_FALSE(TheNewGameNeeded);
}

// "Neues Spiel" at score 0 hides the board behind the chooser; leaving the
// chooser without a new game shows it again.
TEST_F(KindChooserTest, LeavingTheChooserWithoutANewGameShowsTheHiddenBoard) {
    Key(plat::VK_ESCAPE);
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    auto* menu = static_cast<AMenuWnd*>(TheMenuScreen);
    for (int key : {plat::VK_ESCAPE, plat::VK_RETURN}) {
        SCOPED_TRACE(key);
        if (TheActiveScreen == TheGameScreen) TheMainWindow.ShowMenu();
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
        ASSERT_EQ(TheGameScreen->Score, 0);
        const NMahJong::CAGame* game = TheGameScreen->Game();
        ClickWidget(menu->NewGameButton());
        ASSERT_EQ(TheActiveScreen, TheKindChooser);
        ASSERT_TRUE(Board());
        for (const NMahJong::CDie* d : Board()->Board()) ASSERT_FALSE(d->GetPicture()->visible);
        Key(key);
        if (key == plat::VK_ESCAPE) {
            ASSERT_EQ(TheActiveScreen, TheMenuScreen);
            ClickWidget(menu->ContinueButton());
        }
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        ASSERT_TRUE(DealDone());
        EXPECT_EQ(TheGameScreen->Game(), game) << "no new game";
        ASSERT_FALSE(Board()->Board().empty());
        for (const NMahJong::CDie* d : Board()->Board()) EXPECT_TRUE(d->GetPicture()->visible);
    }
}

TEST_F(KindChooserTest, TheHideBoxTurnsTheChooserOffThroughTheOptionsFile) {
    // Enter with the box unchecked keeps the chooser; the label toggles the box.
    ClickWidget(Chooser()->HideLabel());
    EXPECT_TRUE(Chooser()->HideBox()->IsChecked());
    ClickWidget(Chooser()->HideLabel());
    EXPECT_FALSE(Chooser()->HideBox()->IsChecked());
    Key(plat::VK_RETURN);
    EXPECT_TRUE(TheGameScreen->MiniHelp);

    // Checked, then a quadrant whose question is cancelled: off all the same.
    TheMainWindow.ShowMenu();
    TheMainWindow.ShowKindChooser();
    ClickClip(Chooser()->HideBox());
    EXPECT_TRUE(Chooser()->HideBox()->IsChecked());
    Click(200, 150);
    EXPECT_FALSE(TheGameScreen->MiniHelp);
    Key(plat::VK_ESCAPE);

    // The next start shows neither the chooser nor the menu.
    run.reset();
    OPropertyFile saved;
    ASSERT_TRUE(folder.ReadOptions(saved));
    EXPECT_EQ(saved.GetInt("Game.Options.mini_help", -1), 0);
    run = std::make_unique<program::Started>(folder);
    ASSERT_TRUE(run->created);
    Click(400, 300);
    Frames(2);
    EXPECT_FALSE(TheGameScreen->MiniHelp);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
}

}  // namespace
