// The program started in a game folder whose first layout is four single
// tiles (two pairs, every tile free from the start), run past the splash to
// the menu of the first start; and the player's hands: clicks on widgets and
// tiles, keys, typing, frames.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "game/CCellGrid.h"
#include "game/SLayout.h"
#include "platform/Keys.h"
#include "interface/CLabel.h"
#include "platform/Keys.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"

namespace session {

// Four tiles side by side with gaps: all free, dealt as two pairs; their
// top cells in the grid's row `row`.
inline std::string FourTileLayout(int row = 6) {
    SLayout layout;
    layout.name = "Vier";
    layout.author = "Test";
    layout.width2 = 32;
    layout.height2 = 16;
    CCellGrid grid(layout.width2, layout.height2);
    grid.Fill(CELL_EMPTY);
    for (int x0 : {4, 10, 16, 22}) {
        for (int dx = 0; dx < 2; ++dx)
            for (int dy = 0; dy < 2; ++dy) grid.At(x0 + dx, row + dy) = CELL_TILE;
    }
    layout.layers.push_back(grid);
    return layout.Compose();
}

// A good options file: the keys that every file holds, then those that
// `set` writes.
inline std::string OptionsText(const std::function<void(OPropertyFile&)>& set) {
    OPropertyFile o;
    const int skins[9] = {};
    o.SetIntArray("Game.Options.Skins", skins, 9, ' ');
    if (set) set(o);
    return o.Save();
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "no generated game folder";
        folder.Write("data/mj/001.mj", FourTileLayout());
        if (!optionsText.empty()) {
            ASSERT_TRUE(folder.WriteOptions(optionsText));
        }
        run = std::make_unique<program::Started>(folder);
        ASSERT_TRUE(run->created);
        // The splash closes on a click; the game screen's first tick opens
        // the menu when mini_help is on.
        Click(400, 300);
        Frames(2);
        // The game-kind chooser of the first start stands over the menu;
        // Esc leaves the menu open.
        if (closeChooser && TheKindChooser && TheActiveScreen == TheKindChooser) {
            Key(plat::VK_ESCAPE);
            Frames(1);
        }
    }
    void TearDown() override { run.reset(); }

    void Frames(int n) { run->Frames(n); }
    void Click(int x, int y) { run->Click(x, y); }
    void Key(int vk) {
        TheMainWindow.OnKeyDown(vk, 0);
        TheMainWindow.OnKeyUp(vk, 0);
    }
    void Type(const std::string& text) {
        for (char c : text) TheMainWindow.OnChar(static_cast<signed char>(c), 0);
    }
    // A click in the middle of a widget's bubble, and the frames in which it
    // reports itself and its screen reacts.
    void ClickWidget(const CLabel* widget) { run->ClickWidget(widget); }
    // A click in the middle of a sprite control of the current screen, and
    // the frame in which its screen reacts.
    void ClickClip(const OClip* c) {
        ASSERT_NE(c, nullptr);
        const OEngine* screen = TheActiveScreen;
        Click(screen->X() + static_cast<int>(c->x) + c->width / 2, screen->Y() + static_cast<int>(c->y) + c->height / 2);
        Frames(1);
    }
    NMahJong::CGameField* Board() { return boardpoints::BoardOf(TheGameScreen->Game()); }
    // Frames until the game screen's game has dealt its tiles.
    bool DealDone() {
        for (int i = 0; i < 400; ++i) {
            if (TheGameScreen->Game() && !TheGameScreen->Game()->IsDealing()) return true;
            Frames(1);
        }
        return false;
    }
    // Removes free pairs until none is left; true when the board is empty.
    bool ClearBoard() {
        for (int pairs = 0; pairs < 80; ++pairs) {
            NMahJong::CGameField* board = Board();
            NMahJong::CDie *a = nullptr, *b = nullptr;
            if (!board || !boardpoints::FreePair(board, a, b)) break;
            int ax = 0, ay = 0, bx = 0, by = 0;
            if (!boardpoints::ClickPoint(board, a, ax, ay) || !boardpoints::ClickPoint(board, b, bx, by)) break;
            const size_t before = board->Board().size();
            Click(ax, ay);
            Frames(1);
            Click(bx, by);
            for (int i = 0; i < 200 && (board->Board().size() == before || board->IsRemoving()); ++i) Frames(1);
            if (board->Board().size() == before) return false;
        }
        return Board() && Board()->Board().empty();
    }

    // Whether SetUp closes the game-kind chooser of a start with mini_help on.
    bool closeChooser = true;
    // The options file written before the start ("" for none).
    std::string optionsText;
    program::GameFolder folder;
    std::unique_ptr<program::Started> run;
};

// The same, past the first start's menu: the game screen is current with its
// game dealt.
class GameScreenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Key(plat::VK_RETURN);  // the first start's menu
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        ASSERT_TRUE(DealDone());
    }
};

}  // namespace session
