// The main menu on the real program: its buttons, keys, window drag and the
// answers of the screens it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/OPropertyFile.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AMenuWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"
#include "support/SessionSupport.h"

namespace {

using session::SessionTest;

// The cast is not checked at run time, so it relies on TheMenuScreen pointing to an AMenuWnd; it
// is needed to reach the button getters.
AMenuWnd* Menu() { return static_cast<AMenuWnd*>(TheMenuScreen); }

// The table ties a button to its label and to a pointer to the settings member that holds its
// place. The expected position is thus read from TheScreenCfg while the test runs, and a changed
// setting needs no change here.
TEST_F(SessionTest, MenuButtonsInOrderAtTheirSettingsPlaces) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    AMenuWnd* menu = Menu();
    struct Entry {
        CBubleButton* button;
        const char* label;
        OPoint3 CMahJongCfg::*key;
    } entries[] = {
        {menu->NewGameButton(), "Neues Spiel", &CMahJongCfg::m_vnewgame},
        {menu->DemoButton(), "Demo", &CMahJongCfg::m_vdemo},
        {menu->OptionsButton(), "Optionen", &CMahJongCfg::m_voptions},
        {menu->HelpButton(), "Hilfe", &CMahJongCfg::m_vhelp},
        {menu->Top10Button(), "Highscore", &CMahJongCfg::m_vtop10},
        {menu->MoreGamesButton(), "Mehr Spiele", &CMahJongCfg::m_vmoregames},
        {menu->ContinueButton(), "Weiter", &CMahJongCfg::m_vcontinue},
        {menu->ExitButton(), "Beenden", &CMahJongCfg::m_vexit},
        {menu->EditorButton(), "Editor", &CMahJongCfg::m_veditor},
        {menu->PickGameButton(), "Spiel w\xe4hlen", &CMahJongCfg::m_vpickgame},
    };
    // This has to stop the test on failure, because the loop below indexes Widgets() up to 9.
    ASSERT_EQ(menu->Widgets().size(), 10u) << "no title, no other widget";
    for (size_t i = 0; i < 10; ++i) {
        const Entry& e = entries[i];
        SCOPED_TRACE(e.label);
        EXPECT_EQ(menu->Widgets()[i], e.button) << "widget order";
        EXPECT_STREQ(e.button->GetText(), e.label);
        // There is one piece for each byte of the label. The umlaut is the single byte e4, so the
        // last label counts 12 pieces; as UTF-8 it would be 13 bytes and the check would fail.
        EXPECT_EQ(e.button->PieceCount(), std::string(e.label).size());
        const OPoint3& key = TheScreenCfg->*e.key;
        OPoint3 pos = e.button->GetPos();
        // An x of -1 asks for centring on the 800 wide screen: a button 200 wide would start at
        // (800 - 200) / 2 = 300. Other values lose their fraction, so 12.7 would become 12.
        const int x = key.x == -1 ? (800 - e.button->GetWidth()) / 2 : static_cast<int>(std::trunc(key.x));
        EXPECT_EQ(pos.x, x);
        EXPECT_EQ(pos.y, std::trunc(key.y));
    }
    // The buttons do not overlap: every one lies below the one above it.
    std::vector<double> ys;
    for (const Entry& e : entries) ys.push_back(e.button->GetPos().y);
    // Widget order need not be the order from top to bottom, so the heights are sorted before
    // neighbours are compared. The gap must be at least the height of font 1.
    std::sort(ys.begin(), ys.end());
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], TheGlyphFonts[1]->height) << i;
    EXPECT_EQ(menu->BottomShadow(), nullptr) << "a full-size screen has no shadow";
}

// Escape is tried first because it must leave the menu open for Return to act on. The two frames
// in between give a late close the chance to show.
TEST_F(SessionTest, MenuEnterContinuesEscStays) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    Key(plat::VK_ESCAPE);
    Frames(2);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    // The "Menü" button opens it again, with its sound.
    ASSERT_TRUE(DealDone());
    // The log is emptied so that the sound found below comes from this click and not from
    // something earlier in the session.
    run->hb.ClearLog();
    ClickWidget(TheGameScreen->MenuButton());
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
    EXPECT_TRUE(run->hb.LogContains("sound play 9"));
}

// The two clicks share one session, so a side effect of the first would also show in the checks
// after the second. The score is taken beforehand as the value to compare with.
TEST_F(SessionTest, MenuButtonsOfLaterScreensDoNothing) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    AMenuWnd* menu = Menu();
    const int score = TheGameScreen->Score;
    for (CBubleButton* b : {menu->OptionsButton(), menu->PickGameButton()}) {
        SCOPED_TRACE(b->GetText());
        ClickWidget(b);
        EXPECT_EQ(TheActiveScreen, TheMenuScreen);
        EXPECT_FALSE(TheGameScreen->DemoRunning());
        EXPECT_FALSE(TheGameScreen->EditorRunning());
        EXPECT_FALSE(TheNewGameNeeded);
        EXPECT_EQ(TheGameScreen->m_playing_game, NMahJong::PlayingClassic);
        EXPECT_EQ(TheGameScreen->Score, score);
    }
}

// The strip ends at y = 40 inclusive: a press at 41 starts no drag, a press at 40 does. Both ends
// and the middle of the width are tried, since x must not matter.
TEST_F(SessionTest, MenuDragsTheWindowByItsTopStrip) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    AMenuWnd* menu = Menu();
    for (int x : {0, 400, 800}) {
        TheMainWindow.OnLButtonDown(x, 41);
        EXPECT_FALSE(menu->IsDragging()) << x;
        // The release ends the press that started no drag, so that the next press begins from a
        // clean state.
        TheMainWindow.OnLButtonUp(x, 41);
        TheMainWindow.OnLButtonDown(x, 40);
        EXPECT_TRUE(menu->IsDragging()) << x;
        TheMainWindow.OnLButtonUp(x, 40);
        EXPECT_FALSE(menu->IsDragging());
    }

    // The point (100, 20) lies inside the strip, as 20 is not above 40.
    run->ExpectDragFollowsThePointer(100, 20);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "a press on the strip is no button click";
}

// Starting a new game over a played one must ask first. Cancel has to keep the half-played board
// of 2 tiles, and OK has to deal afresh, which shows as 4 tiles and a score of 0.
TEST_F(SessionTest, MenuNewGameAfterAPairAsksFirst) {
    Key(plat::VK_RETURN);
    ASSERT_TRUE(DealDone());
    NMahJong::CDie *a = nullptr, *b = nullptr;
    // FreePair hands back the two tiles through a and b, which start as null; the assertion stops
    // the test before they are used if no pair was found.
    ASSERT_TRUE(boardpoints::FreePair(Board(), a, b));
    int ax, ay, bx, by;
    // Both click points are worked out before the first click, while the board is still untouched.
    ASSERT_TRUE(boardpoints::ClickPoint(Board(), a, ax, ay));
    ASSERT_TRUE(boardpoints::ClickPoint(Board(), b, bx, by));
    Click(ax, ay);
    Frames(1);
    Click(bx, by);
    // The frames give the pair time to leave the board before the score and the tile count are
    // read.
    Frames(40);
    // A score above 0 is the precondition for the last check, which could not show a reset if the
    // score had been 0 all along.
    ASSERT_GT(TheGameScreen->Score, 0);
    ASSERT_EQ(Board()->Board().size(), 2u);

    ClickWidget(TheGameScreen->MenuButton());
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    ClickWidget(Menu()->NewGameButton());
    ASSERT_EQ(TheActiveScreen, TheRestartDialog);
    ClickWidget(TheRestartDialog->CancelButton());
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "cancelled: the menu stays";
    EXPECT_EQ(Board()->Board().size(), 2u);

    // Asking a second time also shows that the cancelled question can be opened again.
    ClickWidget(Menu()->NewGameButton());
    ASSERT_EQ(TheActiveScreen, TheRestartDialog);
    ClickWidget(TheRestartDialog->OkButton());
    EXPECT_EQ(TheActiveScreen, TheGameScreen) << "the menu closed after the question";
    ASSERT_TRUE(DealDone());
    EXPECT_EQ(Board()->Board().size(), 4u);
    EXPECT_EQ(TheGameScreen->Score, 0);
}

// The exit question is answered both ways. Escape returns to the menu, while Return leads to the
// more-games screen, so that answer has to come last. In between, the high scores are closed by
// key and by button, and both ways must end at the menu.
TEST_F(SessionTest, MenuExitQuestionAndHighScores) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    ClickWidget(Menu()->ExitButton());
    ASSERT_EQ(TheActiveScreen, TheExitDialog);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);

    ClickWidget(Menu()->Top10Button());
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "high scores closed with 1: the menu stays";
    ClickWidget(Menu()->Top10Button());
    ClickWidget(static_cast<ATop10Wnd*>(TheTop10Screen)->OkButton());
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "and with 0";

    ClickWidget(Menu()->ExitButton());
    ASSERT_EQ(TheActiveScreen, TheExitDialog);
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheMoreGamesScreen);
}

// Without mini_help the first tick opens no menu.
class SessionWithoutMiniHelp : public SessionTest {
protected:
    // The options text is set before the base SetUp, which brings up the session; set afterwards
    // it would come too late for the first tick.
    void SetUp() override {
        optionsText = session::OptionsText([](OPropertyFile& o) { o.SetInt("Game.Options.mini_help", 0); });
        SessionTest::SetUp();
    }
};

// The other tests here find the menu open at their start. With the option at 0, five frames pass
// and the game screen is still the active one.
TEST_F(SessionWithoutMiniHelp, FirstTickOpensNoMenu) {
    Frames(5);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
}

}  // namespace
