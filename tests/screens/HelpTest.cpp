// The help screen on the real program with the generated help text: opened
// from the menu, the title strip and F1, closed by Esc and "Ok", scrolled by
// the arrow buttons, the thumb, the track and Page Up / Page Down but not by
// the arrow keys; and its screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/OClipControl.h"
#include "interface/AScrollText.h"
#include "interface/ATextBox.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AHelpWindow.h"
#include "screens/AMenuWnd.h"
#include "screens/BattleField.h"
#include "support/SessionSupport.h"

namespace {

// The tests' own folder, where the screenshots go (the program runs in a copy of the game folder).
const std::filesystem::path kShotDir = std::filesystem::current_path();

class HelpTest : public session::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(TheHelpScreen, nullptr);
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    }
    AHelpWindow* Help() { return static_cast<AHelpWindow*>(TheHelpScreen); }
    ATextBox* View() { return Help()->View(); }
    void OpenFromMenu() {
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->HelpButton());
        ASSERT_EQ(TheActiveScreen, TheHelpScreen);
    }
    // The menu closed: the game screen is current.
    void ToGame() {
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->ContinueButton());
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
    }
    static void Centre(const OClip* c, int& x, int& y) {
        x = static_cast<int>(c->x) + c->width / 2;
        y = static_cast<int>(c->y) + c->height / 2;
    }
    // The pointer at (x, y) on the help screen (it fills the window).
    void Pointer(int x, int y) {
        run->hb.cursorX = x;
        run->hb.cursorY = y;
        TheMainWindow.OnMouseMove(x, y);
    }
    void Press(int x, int y) {
        Pointer(x, y);
        TheMainWindow.OnLButtonDown(x, y);
    }
    void Release(int x, int y) {
        Pointer(x, y);
        TheMainWindow.OnLButtonUp(x, y);
    }
    int Room() { return View()->Text()->TotalHeight() - View()->Text()->height; }
    void Shot(const std::string& name) {
        Frames(2);
        EXPECT_TRUE(run->hb.SaveFrame((kShotDir / name).string())) << name;
    }
};

TEST_F(HelpTest, OpensFromTheMenuOverTheGameAndClosesWithEscAndOk) {
    run->hb.ClearLog();
    OpenFromMenu();
    EXPECT_TRUE(run->hb.LogContains("sound play 9"));
    EXPECT_EQ(Help()->Previous(), TheMenuScreen);
    EXPECT_GT(View()->LineCount(), 100) << "the generated help text, laid out";
    EXPECT_EQ(View()->Pos(), 0);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);

    ToGame();
    TheMainWindow.OnKeyDown(plat::VK_F1, 0);
    TheMainWindow.OnKeyUp(plat::VK_F1, 0);
    ASSERT_EQ(TheActiveScreen, TheHelpScreen);
    EXPECT_EQ(Help()->Previous(), TheGameScreen);
    ClickWidget(Help()->OkButton());
    EXPECT_EQ(TheActiveScreen, TheGameScreen);

    ClickWidget(TheGameScreen->HelpButton());
    ASSERT_EQ(TheActiveScreen, TheHelpScreen);
    EXPECT_EQ(Help()->Previous(), TheGameScreen);
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
}

TEST_F(HelpTest, KeysPageButArrowKeysDoNotScroll) {
    OpenFromMenu();
    const int page = View()->Text()->height;
    for (int vk : {plat::VK_DOWN, plat::VK_UP, plat::VK_LEFT, plat::VK_RIGHT, plat::VK_SPACE}) {
        TheMainWindow.OnKeyDown(vk, 0);
        Frames(5);
        TheMainWindow.OnKeyUp(vk, 0);
        EXPECT_EQ(View()->Pos(), 0) << vk;
        EXPECT_EQ(TheActiveScreen, TheHelpScreen) << vk;
    }
    Key(plat::VK_NEXT);
    EXPECT_EQ(View()->Pos(), page);
    Key(plat::VK_NEXT);
    EXPECT_EQ(View()->Pos(), 2 * page);
    Key(plat::VK_PRIOR);
    EXPECT_EQ(View()->Pos(), page);
    // Every opening starts at the top.
    Key(plat::VK_ESCAPE);
    OpenFromMenu();
    EXPECT_EQ(View()->Pos(), 0);
    Frames(1);
    EXPECT_EQ(static_cast<int>(View()->Thumb()->y), View()->ThumbTop());
}

TEST_F(HelpTest, ArrowButtonsScrollWhileHeldAndOneStepMoreOnRelease) {
    OpenFromMenu();
    int x = 0, y = 0;
    Centre(View()->Down(), x, y);
    Press(x, y);
    Frames(4);
    EXPECT_EQ(View()->Pos(), 4 * 15);
    Release(x, y);
    Frames(1);
    EXPECT_EQ(View()->Pos(), 5 * 15) << "the completed click adds one step";
    Frames(3);
    EXPECT_EQ(View()->Pos(), 5 * 15) << "nothing more once released";
    // A click on the up arrow: one step back.
    Centre(View()->Up(), x, y);
    Press(x, y);
    Release(x, y);
    Frames(1);
    EXPECT_EQ(View()->Pos(), 4 * 15);
    // Held to the end, it stays at the end with the thumb at the bottom.
    Centre(View()->Down(), x, y);
    Press(x, y);
    Frames(Room() / 15 + 10);
    EXPECT_EQ(View()->Pos(), Room());
    EXPECT_EQ(static_cast<int>(View()->Thumb()->y), View()->ThumbTop() + View()->ThumbTravel());
    Release(x, y);
}

TEST_F(HelpTest, ThumbDragAndTrackClicksScroll) {
    OpenFromMenu();
    Frames(1);
    const int page = View()->Text()->height;
    int tx = 0, ty = 0;
    Centre(View()->Thumb(), tx, ty);
    // A click on the track below the thumb pages down, above it pages up.
    Press(tx, ty + 100);
    Release(tx, ty + 100);
    EXPECT_EQ(View()->Pos(), page);
    Frames(1);
    Press(tx, View()->ThumbTop() + 2);
    Release(tx, View()->ThumbTop() + 2);
    EXPECT_EQ(View()->Pos(), 0);
    Frames(1);

    // Dragging the thumb half way down scrolls half the text.
    Centre(View()->Thumb(), tx, ty);
    Press(tx, static_cast<int>(View()->Thumb()->y) + 1);
    ASSERT_TRUE(View()->Dragging());
    const int half = View()->ThumbTop() + View()->ThumbTravel() / 2;
    Pointer(tx, half);
    Frames(2);
    const int expected = static_cast<int>(static_cast<double>(half - View()->ThumbTop()) / View()->ThumbTravel() * Room());
    EXPECT_NEAR(View()->Pos(), expected, 1);
    // Far to the left the thumb stays where it is.
    Pointer(tx - 500, View()->ThumbTop());
    Frames(2);
    EXPECT_NEAR(View()->Pos(), expected, 1);
    Release(tx - 500, View()->ThumbTop());
    EXPECT_FALSE(View()->Dragging());
    EXPECT_NEAR(View()->Pos(), expected, 1);
}

TEST_F(HelpTest, Screenshots) {
    OpenFromMenu();
    Shot("help_screen.png");
    // Further pages, for reading the whole text.
    const int page = View()->Text()->height;
    for (int n = 1; n * page < Room() + page; ++n) {
        Key(plat::VK_NEXT);
        Shot("help_screen_" + std::to_string(n) + ".png");
    }
    EXPECT_EQ(View()->Pos(), Room());
}

// Without the help file the screen shows that and works otherwise.
class HelpWithoutFileTest : public HelpTest {
protected:
    void SetUp() override {
        folder.Remove("mahjong.hhh");
        HelpTest::SetUp();
    }
};

TEST_F(HelpWithoutFileTest, ShowsInvalidFile) {
    OpenFromMenu();
    const AScrollText* text = View()->Text();
    ASSERT_EQ(text->LineCount(), 1);
    std::string shown;
    for (const auto& w : text->Line(0)->words) shown += w->text + " ";
    EXPECT_EQ(shown, "Invalid file ");
    Key(plat::VK_NEXT);
    EXPECT_EQ(View()->Pos(), 0);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
}

}  // namespace
