// The game picker on the real program: the kind boxes, the layouts of
// data/mj and data/custom with their stepping, the previews, the restart
// question and the new game of the chosen kind and layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/OBitmap.h"
#include "engine/OClipControl.h"
#include "game/CAGame.h"
#include "game/SLayout.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AMenuWnd.h"
#include "screens/CPickGameWnd.h"
#include "support/SessionSupport.h"

namespace {

// The test's own folder: the program runs in a game folder of its own.
const std::filesystem::path kShotFolder = std::filesystem::current_path();

class PickGameTest : public session::SessionTest {
protected:
    // The layouts are written before the base class sets up, so the session finds them from its
    // start. The files have the same content and differ in name, which is what the listing is
    // tested on.
    void SetUp() override {
        // Two own layouts and a name that is no layout's.
        folder.Write("data/custom/0001.mj", session::FourTileLayout());
        folder.Write("data/custom/0002.mj", session::FourTileLayout());
        folder.Write("data/custom/abcd.mj", session::FourTileLayout());
        SessionTest::SetUp();
    }
    // Like the click of a player, this needs the menu as active screen. A test that comes from the
    // game screen has to show the menu first.
    CPickGameWnd* Open() {
        EXPECT_EQ(TheActiveScreen, TheMenuScreen);
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->PickGameButton());
        EXPECT_EQ(TheActiveScreen, ThePickGameScreen);
        return static_cast<CPickGameWnd*>(ThePickGameScreen);
    }
    // The list holds full paths, so `rel` is appended to the work folder and must begin with a
    // slash. The result is -1 when the layout is not listed.
    int IndexOf(CPickGameWnd* p, const std::string& rel) {
        const auto& l = p->LayoutPaths();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == TheScreenCfg->m_work_dir + rel) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PickGameTest, OpensOnTheRunningKindAndLayoutWithItsPreview) {
    CPickGameWnd* p = Open();
    // \xe4 is the single Latin-1 byte of the umlaut. The escape ends there because the following h
    // is no hexadecimal digit.
    EXPECT_STREQ(p->Title()->GetText(), "Spiel w\xe4hlen");
    EXPECT_EQ(p->GetSelectedKind(), CPickGameWnd::BoxClassic);
    for (int i = 0; i < CPickGameWnd::BoxCount; ++i) {
        EXPECT_EQ(p->KindBox(i)->IsChecked(), i == CPickGameWnd::BoxClassic);
        EXPECT_EQ(p->KindLabel(i)->GetPos().x, p->KindBox(i)->x + p->KindBox(i)->width + 5);
    }
    ASSERT_EQ(p->SelectedLayout(), IndexOf(p, "/data/mj/001.mj"));
    EXPECT_STREQ(p->FolderLabel()->GetText(), "Standard");
    EXPECT_STREQ(p->NumberLabel()->GetText(), "001");
    ASSERT_NE(p->Preview(), nullptr) << "the classic kind has a preview board";
    // The preview clip is two pixels larger than the configured size in each direction.
    EXPECT_EQ(p->Preview()->width, TheScreenCfg->m_pprevwidth + 2);
    EXPECT_EQ(p->Preview()->height, TheScreenCfg->m_pprevheight + 2);
    // The mirrored arrow.
    EXPECT_EQ(p->PreviousButton()->x, 800 - p->PreviousButton()->width - p->NextButton()->x);
}

TEST_F(PickGameTest, TheMenuOptionsAndPickerShowOneDecodedPicture) {
    // Returns the address of the pixels, or null without a bitmap. Equal addresses mean that the
    // screens share one buffer; equal-looking copies would not pass.
    auto pixels = [](const OClip* c) { return c->GetFrameBitmap(0) ? c->GetFrameBitmap(0)->GetBits() : nullptr; };
    auto* picker = static_cast<CPickGameWnd*>(ThePickGameScreen);
    const uint8_t* menu = pixels(static_cast<AFramedWnd*>(TheMenuScreen)->Frame());
    // Checked first because two missing pictures would both give null and compare as equal.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(pixels(static_cast<AFramedWnd*>(TheOptionsScreen)->Frame()), menu);
    EXPECT_EQ(pixels(picker->Background()), menu);
    // The preview's scene makes its back buffer only while it draws a
    // preview: the first opening still deals and draws one.
    ASSERT_EQ(picker->Preview(), nullptr);
    Open();
    ASSERT_NE(picker->Preview(), nullptr);
    const OBitmap* shown = picker->Preview()->GetFrameBitmap(0);
    int board = 0;  // pixels of the dealt board, neither the key nor the scene's background
    // Looks at every third pixel in both directions and leaves out the outermost row and column. A
    // sample is enough, since the test only asks whether anything of a board was drawn.
    for (int y = 1; y + 1 < shown->Height(); y += 3)
        for (int x = 1; x + 1 < shown->Width(); x += 3) {
            const int c = shown->GetPixel(x, y);
            // The comparison adds 1 for a pixel that is neither of the two background colours,
            // otherwise 0.
            board += c != CPickGameWnd::PreviewKey && c != CPickGameWnd::PreviewBackground;
        }
    EXPECT_GT(board, 0);
}

TEST_F(PickGameTest, LayoutsOfBothFoldersStandardFirstAndSteppingWraps) {
    CPickGameWnd* p = Open();
    const auto& l = p->LayoutPaths();
    const int own = IndexOf(p, "/data/custom/0001.mj");
    // Above 0, not just found: at least one standard layout has to stand before the first own one.
    ASSERT_GT(own, 0);
    EXPECT_GT(IndexOf(p, "/data/custom/0002.mj"), 0);
    EXPECT_EQ(IndexOf(p, "/data/custom/abcd.mj"), -1) << "four letters are no number";
    for (int i = 0; i < own; ++i) EXPECT_NE(l[i].find("/data/mj/"), std::string::npos) << l[i];

    // Previous from the first wraps to the last layout, next back to the first.
    while (p->SelectedLayout() != 0) ClickClip(p->PreviousButton());
    // Counted after the loop above, because the steps back to the first layout deal previews too.
    const int dealt = p->PreviewsDealt();
    ClickClip(p->PreviousButton());
    EXPECT_EQ(p->SelectedLayout(), static_cast<int>(l.size()) - 1);
    EXPECT_EQ(p->PreviewsDealt(), dealt + 1) << "each step deals a new preview";
    EXPECT_STREQ(p->FolderLabel()->GetText(), "Eigene");
    // An own layout keeps the four digits of its file name, while a standard one such as "001" has
    // three.
    EXPECT_EQ(std::string(p->NumberLabel()->GetText()).size(), 4u);
    ClickClip(p->NextButton());
    EXPECT_EQ(p->SelectedLayout(), 0);
    EXPECT_STREQ(p->FolderLabel()->GetText(), "Standard");

    // A left click into the preview steps on, a right click back.
    const OPoint3& at = TheScreenCfg->m_vppreview;
    // Five pixels in from the preview's corner, so the click lands inside the clip and not on its
    // edge.
    Click(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
    EXPECT_EQ(p->SelectedLayout(), 1);
    TheMainWindow.OnRButtonDown(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
    TheMainWindow.OnRButtonUp(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
    EXPECT_EQ(p->SelectedLayout(), 0);
}

// The arrow right of the preview goes on to the next layout, the one left of
// it back; each lies beside the preview, the previous one mirrored.
TEST_F(PickGameTest, TheArrowRightOfThePreviewGoesToTheNextLayout) {
    CPickGameWnd* p = Open();
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "pick_game.png").string()));
    const OClip* next = p->NextButton();
    const OClip* previous = p->PreviousButton();
    const OClip* preview = p->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(next->x, preview->x + preview->width);
    EXPECT_LE(previous->x + previous->width, preview->x);
    EXPECT_EQ(previous->x, p->Width() - previous->width - next->x);
    // Each arrow points the way it goes: the layout chooser's forward arrow on the right.
    EXPECT_TRUE(kit::ShowsPicture(next, "clp/bs/p.clp"));
    EXPECT_TRUE(kit::ShowsPicture(previous, "clp/bs/n.clp"));
    while (p->SelectedLayout() != 0) ClickClip(previous);
    ClickClip(next);
    EXPECT_EQ(p->SelectedLayout(), 1);
    ClickClip(previous);
    ClickClip(previous);
    EXPECT_EQ(p->SelectedLayout(), static_cast<int>(p->LayoutPaths().size()) - 1);
}

TEST_F(PickGameTest, KindBoxesPreviewWhereTheKindHasABoard) {
    CPickGameWnd* p = Open();
    const int dealt = p->PreviewsDealt();
    ClickClip(p->KindBox(CPickGameWnd::BoxClassic));
    EXPECT_TRUE(p->KindBox(CPickGameWnd::BoxClassic)->IsChecked());
    EXPECT_EQ(p->PreviewsDealt(), dealt) << "the kind shown deals no new preview";
    // Each kind differs from the one before it, and the last pass returns to the classic kind, so
    // every click is a real change.
    for (int box : {CPickGameWnd::BoxWord, CPickGameWnd::BoxMath, CPickGameWnd::BoxShuffle,
                    CPickGameWnd::BoxClassic}) {
        SCOPED_TRACE(box);
        const int before = p->PreviewsDealt();
        ClickWidget(p->KindLabel(box));
        EXPECT_EQ(p->GetSelectedKind(), box);
        EXPECT_EQ(p->PreviewedKind(), box);
        // The table of games decides: a kind without a makePreview function has no board, so the
        // picker must show no preview and leave the count alone.
        const bool board = NMahJong::FindPlaying(CPickGameWnd::PlayingOf(box))->makePreview != nullptr;
        EXPECT_EQ(p->PreviewsDealt(), before + (board ? 1 : 0));
        EXPECT_EQ(p->Preview() != nullptr, board);
    }
}

TEST_F(PickGameTest, OkWithoutChangesClosesAndAChangedChoiceAsks) {
    CPickGameWnd* p = Open();
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen) << "no question; the menu closed too";

    // "Ok" closed the menu together with the picker, and Open needs the menu again.
    TheMainWindow.ShowMenu();
    p = Open();
    // Remembered because answering the question with Escape has to undo both changes, the layout
    // and the kind, and not only close the dialog.
    const int opening = p->SelectedLayout();
    ClickClip(p->NextButton());
    ClickWidget(p->KindLabel(CPickGameWnd::BoxShuffle));
    ClickWidget(p->OkButton());
    ASSERT_EQ(TheActiveScreen, TheRestartDialog);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, ThePickGameScreen) << "the picker stays";
    EXPECT_EQ(p->SelectedLayout(), opening);
    EXPECT_EQ(p->GetSelectedKind(), CPickGameWnd::BoxClassic);
    EXPECT_EQ(p->PreviewedKind(), CPickGameWnd::BoxClassic);
    EXPECT_FALSE(TheNewGameNeeded);
}

TEST_F(PickGameTest, TheQuestionsOkStartsTheChosenKindOnTheChosenLayout) {
    CPickGameWnd* p = Open();
    // Steps until the wanted file is selected. Stepping wraps, so the loop reaches a listed layout
    // from any starting point, but would not end if the file were not listed.
    while (p->LayoutPaths()[p->SelectedLayout()] != TheScreenCfg->m_work_dir + "/data/custom/0002.mj")
        ClickClip(p->NextButton());
    ClickWidget(p->OkButton());
    ASSERT_EQ(TheActiveScreen, TheRestartDialog);
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_EQ(TheGameScreen->LayoutPath, TheScreenCfg->m_work_dir + "/data/custom/0002.mj");
    EXPECT_TRUE(TheCustomLayoutInUse);
    EXPECT_EQ(TheGameScreen->m_playing_game, NMahJong::PlayingClassic);
    EXPECT_EQ(TheGameScreen->m_last_game, NMahJong::PlayingClassic);
    ASSERT_TRUE(DealDone());
    // The deal has to come from the chosen file, and the four tiles checked next are those of the
    // small test layout, so no standard board can pass for it.
    EXPECT_EQ(CurrentLayoutPath, TheGameScreen->LayoutPath);
    EXPECT_EQ(Board()->Board().size(), 4u);

    // Back to a standard layout and another kind.
    TheMainWindow.ShowPickGame();
    p = static_cast<CPickGameWnd*>(ThePickGameScreen);
    EXPECT_STREQ(p->FolderLabel()->GetText(), "Eigene");
    EXPECT_STREQ(p->NumberLabel()->GetText(), "0002");
    while (p->SelectedLayout() != 0) ClickClip(p->NextButton());
    ClickWidget(p->KindLabel(CPickGameWnd::BoxWord));
    // The first Return is the picker's "Ok", which brings up the restart question; the second one
    // answers that question.
    Key(plat::VK_RETURN);
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_EQ(TheGameScreen->GameKind, NMahJong::KindWord);
    EXPECT_FALSE(TheCustomLayoutInUse);
    EXPECT_EQ(TheGameScreen->LayoutPath, p->LayoutPaths()[0]);
}

// An own layout that cannot be read gives way to a shipped one: the own-layout
// flag follows the layout played.
TEST_F(PickGameTest, ABrokenOwnLayoutLeavesTheOwnLayoutFlagOff) {
    const std::string broken = folder.Write("data/custom/0003.mj", "kaputt");
    for (int box : {CPickGameWnd::BoxShuffle, CPickGameWnd::BoxWord, CPickGameWnd::BoxMath,
                    CPickGameWnd::BoxClassic}) {
        SCOPED_TRACE(box);
        if (TheActiveScreen == TheGameScreen) TheMainWindow.ShowMenu();
        CPickGameWnd* p = Open();
        while (p->LayoutPaths()[p->SelectedLayout()] != broken) ClickClip(p->NextButton());
        ClickWidget(p->KindLabel(box));
        ClickWidget(p->OkButton());
        ASSERT_EQ(TheActiveScreen, TheRestartDialog);
        Key(plat::VK_RETURN);
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        Frames(1);
        ASSERT_TRUE(DealDone());
        EXPECT_EQ(TheGameScreen->m_playing_game, CPickGameWnd::PlayingOf(box));
        // A board that plays another layout (the arithmetic one stays empty).
        if (Board() && !Board()->Board().empty()) {
            EXPECT_NE(CurrentLayoutPath.find("/data/mj/"), std::string::npos) << CurrentLayoutPath;
            EXPECT_FALSE(TheCustomLayoutInUse);
        }
        EXPECT_EQ(TheCustomLayoutInUse, IsOwnLayoutName(CurrentLayoutPath));
    }
}

TEST_F(PickGameTest, WithoutAnyLayoutThereIsNoPreviewAndOkChangesNothing) {
    namespace fs = std::filesystem;
    // Only the standard folder is emptied; the own layouts from SetUp are still there. The picker
    // has not been opened yet, so it finds the folder in this state.
    for (const auto& e : fs::directory_iterator(folder.Path("data/mj"))) fs::remove(e.path());
    CPickGameWnd* p = Open();
    EXPECT_TRUE(p->LayoutPaths().empty()) << "no standard layout: the own ones are not listed either";
    EXPECT_EQ(p->Preview(), nullptr);
    // Stepping through an empty list must do nothing; wrapping by the list's size would have no
    // valid index to land on.
    ClickClip(p->NextButton());
    ClickWidget(p->KindLabel(CPickGameWnd::BoxShuffle));
    const std::string layout = TheGameScreen->LayoutPath;
    // The kind was changed above, yet no question appears: without a layout there is nothing that
    // could be dealt.
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_EQ(TheGameScreen->LayoutPath, layout);
    EXPECT_FALSE(TheNewGameNeeded);
}

TEST_F(PickGameTest, APreviewSizeOfZeroGivesNoPreviewClip) {
    // Changed before opening, because the preview is made when the screen opens.
    TheScreenCfg->m_pprevwidth = 0;
    CPickGameWnd* p = Open();
    EXPECT_EQ(p->Preview(), nullptr);
    // The deal still takes place and is counted; only the clip that would show it is missing.
    EXPECT_GT(p->PreviewsDealt(), 0);
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
}

}  // namespace
