// The classic game: its board and labels, the interface operations and their
// defaults, its sections and the save file, and whole games played to the end
// on the headless screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/OPropertyFile.h"
#include "game/CGame.h"
#include "game/CGameField.h"
#include "game/CTokenStream.h"
#include "interface/CLabel.h"
#include "support/BareGame.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;

namespace {

using gamefix::BareGame;

std::string Text(const CLabel* l) { return l->GetText(); }

// Shared steps for the tests below. They drive a game only through its public calls and screen
// frames, as the program would, then read the results from labels, board and score.
class GameKindTest : public GameTest {
protected:
    std::string Default() const { return gamefix::ShippedLayout(1); }

    // Frames of the game screen: the game's update, then the screen's tick.
    void Run(CAGame& game, int frames, int ms = 30) {
        for (int i = 0; i < frames; ++i) {
            game.Update(ms);
            Frame(ms);
        }
    }
    // Hiding and showing again starts the deal afresh, then frames run until it ends, at most 500
    // of 30 ms, or 15 seconds of game time. A failed ASSERT leaves only this helper, so the
    // calling test still goes on.
    void DealIn(CGame& game) {
        game.Show(false);
        game.Show(true);
        for (int i = 0; i < 500 && game.IsDealing(); ++i) Run(game, 1);
        ASSERT_FALSE(game.IsDealing());
    }
    // The first free tile in board order with a later free tile matching it.
    static bool FreePair(const CGameField& b, CDie*& x, CDie*& y) {
        const std::vector<CDie*>& t = b.Board();
        // j starts after i, so a tile is never paired with itself and x comes before y on the
        // board.
        for (std::size_t i = 0; i < t.size(); ++i)
            for (std::size_t j = i + 1; j < t.size(); ++j)
                if (t[i]->IsFree() && t[j]->IsFree() && t[j]->Matches(t[i]->GetFace())) {
                    x = t[i];
                    y = t[j];
                    return true;
                }
        // x and y keep their old values here, so callers must check the result before using them.
        return false;
    }
};

}  // namespace

TEST_F(GameKindTest, NewGameObjectResetsTheScoreAndDefaultsDoNothing) {
    // A value other than 0, so that the 0 below can only come from the constructor.
    score = 4711;
    BareGame g(&cfg, screen, nullptr);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(g.Score(), &score);
    EXPECT_EQ(g.GetState(), StateRunning);
    EXPECT_FALSE(g.IsGameOver());
    EXPECT_FALSE(g.IsDealing());
    CTokenWriter w;
    CTokenReader r;
    OPropertyFile store;
    // Each operation is called once on the bare game. The empty writer, the empty store and the
    // unchanged m_skin, despite SetTileSet(1), show that the defaults touch nothing.
    g.Undo();
    g.Hint();
    g.SetTileSet(1);
    g.Show(true);
    g.WriteSection(w);
    g.ReadSection(r);
    g.SaveToStore(store);
    g.LoadFromStore(store);
    EXPECT_TRUE(w.IsEmpty());
    EXPECT_TRUE(store.Values().empty());
    EXPECT_EQ(cfg.m_skin, 0);
}

TEST_F(GameKindTest, ConstructionDealsTheLayoutAndShowsTilesAndScore) {
    score = 99;
    CGame game(Default(), &cfg, screen, nullptr);
    ASSERT_NE(game.Board(), nullptr);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(game.GetLayoutPath(), Default());
    EXPECT_EQ(CurrentLayoutPath, Default());
    EXPECT_GE(game.Layouts().size(), 8u);
    EXPECT_EQ(game.Board()->GetDieCount(), 144);
    EXPECT_EQ(Text(game.TilesLabel()), "144");
    EXPECT_EQ(Text(game.ScoreLabel()), "0");
    EXPECT_TRUE(screen->HasWidget(game.TilesLabel()));
    EXPECT_TRUE(screen->HasWidget(game.ScoreLabel()));
    EXPECT_EQ(game.ScoreLabel()->PieceCount(), 4u);
    EXPECT_EQ(game.TilesLabel()->PieceCount(), 3u);
    EXPECT_DOUBLE_EQ(game.Background()->z, 500);

    DealIn(game);
    EXPECT_TRUE(game.TilesLabel()->IsShown());
    game.Show(false);
    EXPECT_FALSE(game.TilesLabel()->IsShown());
    EXPECT_FALSE(game.ScoreLabel()->IsShown());
    for (const CDie* d : game.Board()->Board()) EXPECT_FALSE(d->GetPicture()->visible);
    game.Show(true);
    EXPECT_TRUE(game.ScoreLabel()->IsShown());
    // Showing a hidden game deals again, which is what DealIn relies on.
    EXPECT_TRUE(game.IsDealing());
}

TEST_F(GameKindTest, WithoutItsLayoutTheGameIsEmptyAndIdle) {
    CGame game(dir.Path("data/mj/nowhere.mj"), &cfg, screen, nullptr);
    EXPECT_EQ(game.Board(), nullptr);
    // None of these calls may assume a board, because Board() stays null for the whole test.
    game.Update(30);
    game.Hint();
    game.Show(false);
    game.Show(true);
    EXPECT_FALSE(game.OnLeftClick(100, 100));
    EXPECT_FALSE(game.IsDealing());
    EXPECT_FALSE(game.IsGameOver());
    OPropertyFile store;
    game.SaveToStore(store);
    EXPECT_TRUE(store.Values().empty());
    CTokenWriter w;
    game.WriteSection(w);
    EXPECT_TRUE(w.IsEmpty());
    game.StartLayout(-1);
    EXPECT_EQ(game.Board(), nullptr);
}

TEST_F(GameKindTest, LabelsFollowEveryClick) {
    TheEffectsOn = false;
    CGame game(Default(), &cfg, screen, nullptr);
    DealIn(game);
    CDie *a = nullptr, *b = nullptr;
    ASSERT_TRUE(FreePair(*game.Board(), a, b));
    // The first click only selects: it returns false and the tile becomes First(). The second
    // click, on a matching tile, takes the pair.
    EXPECT_FALSE(game.OnLeftClick(CenterX(a), CenterY(a)));
    EXPECT_EQ(game.Board()->First(), a);
    game.OnLeftClick(CenterX(b), CenterY(b));
    EXPECT_EQ(Text(game.TilesLabel()), "142");  // tiles under removal no longer count
    // Hardly any time has passed since the deal, so the pair earns the full 100 points.
    EXPECT_EQ(Text(game.ScoreLabel()), "100");
    Run(game, 1);
    // Empties the log so that the count below holds only the sound of the undo.
    hb.ClearLog();
    game.Undo();
    EXPECT_EQ(Text(game.TilesLabel()), "144");
    EXPECT_EQ(Text(game.ScoreLabel()), "0");
    EXPECT_EQ(Sounds(SoundUndo), 1);
    game.Hint();
    // A hint uses up the countdown, and a pair taken at 0 earns nothing.
    EXPECT_EQ(game.Board()->Countdown(), 0);
}

TEST_F(GameKindTest, SectionAndStoreRestoreTheGame) {
    TheEffectsOn = false;
    CGame game(Default(), &cfg, screen, nullptr);
    DealIn(game);
    CDie *a = nullptr, *b = nullptr;
    ASSERT_TRUE(FreePair(*game.Board(), a, b));
    game.OnLeftClick(CenterX(a), CenterY(a));
    game.OnLeftClick(CenterX(b), CenterY(b));
    Run(game, 1);
    CTokenWriter w;
    // Text in front of the section, so that reading cannot rely on the section standing at the
    // very start.
    w.WriteString("lead").WriteChar(' ');
    game.WriteSection(w);
    OPropertyFile store;
    game.SaveToStore(store);

    // Building a game sets the shared score to 0, so both saves have to be made before this line.
    // The different layout shows that the board and its name come from the section.
    CGame other(gamefix::ShippedLayout(2), &cfg, screen, nullptr);
    CTokenReader r;
    r.Assign(w);
    r.Seek(3);  // the section is found from the start wherever the reader is
    other.ReadSection(r);
    EXPECT_EQ(Text(other.TilesLabel()), "142");
    EXPECT_EQ(Text(other.ScoreLabel()), "100");
    EXPECT_EQ(other.Board()->Removed().size(), 2u);
    EXPECT_EQ(other.Board()->Name(), game.Board()->Name());

    CGame third(gamefix::ShippedLayout(3), &cfg, screen, nullptr);
    third.LoadFromStore(store);
    EXPECT_EQ(Text(third.TilesLabel()), "142");
    EXPECT_EQ(score, 100);
    // The store brings back the 142 tiles and the score but no removed tiles, while the section
    // also restored the two removed ones.
    EXPECT_TRUE(third.Board()->Removed().empty());

    // A reader at its end, or without the section, changes nothing.
    CTokenReader none;
    third.ReadSection(none);
    CTokenWriter other2;
    // SHUFGAME ends in GAME, so a search for the bare word would wrongly take these numbers for
    // the classic section.
    other2.WriteString("\nSHUFGAME\n 1 2 3 ");
    CTokenReader r2;
    r2.Assign(other2);
    third.ReadSection(r2);
    EXPECT_EQ(third.Board()->GetDieCount(), 142);
}

TEST_F(GameKindTest, SaveFileReplacesOnlyTheClassicSection) {
    TheEffectsOn = false;
    // Two classic sections surround a foreign one. Saving must drop both and leave the one between
    // them as it was.
    dir.Write("save.bin", "\nGAME\n old stuff \nSHUFGAME\n 7 8 9 \nGAME\n more ");
    CGame game(Default(), &cfg, screen, nullptr);
    game.SaveFile();
    std::string text = TempDir::ReadAll(dir.Path("save.bin"));
    EXPECT_NE(text.find("\nSHUFGAME\n 7 8 9 "), std::string::npos);
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_EQ(text.find("more"), std::string::npos);
    CTokenReader r;
    ASSERT_TRUE(r.LoadFile(dir.Path("save.bin")));
    CGame back(gamefix::ShippedLayout(2), &cfg, screen, nullptr);
    back.ReadSection(r);
    // An ASSERT, because the loop below indexes 144 tiles and would run past the end of a shorter
    // board.
    ASSERT_EQ(back.Board()->GetDieCount(), 144);
    for (std::size_t i = 0; i < 144; ++i)
        EXPECT_EQ(back.Board()->Board()[i]->GetFace(), game.Board()->Board()[i]->GetFace());
}

TEST_F(GameKindTest, WholeGamePlayedToTheEndScoresByTheCountdown) {
    CGame game(Default(), &cfg, screen, nullptr);
    DealIn(game);
    CGameField& board = *game.Board();

    // Frames after the deal-in: one tile's middle shows its face.
    Run(game, 1);
    CDie* front = board.Board().back();
    int colour = static_cast<int>(hb.PixelAt(CenterX(front), CenterY(front)));
    bool someFace = false;
    // The face colour of any tile will do, so the check does not depend on which tile lies on top
    // at that point.
    for (CDie* d : board.Board())
        if (colour == gamefix::FaceColour(d->GetFace())) someFace = true;
    EXPECT_TRUE(someFace);

    // Waits between pairs, in ms, one after the other.
    const int waits[] = {0, 600, 1500, 4000, 11000, 30, 25000, 300, 7000, 90};
    // since mirrors the countdown from outside: it holds the milliseconds run since the last pair,
    // and expected adds up the points the test works out itself.
    int since = 0, expected = 0, pairs = 0;
    // Splits a wait into frames of at most 500 ms, so 600 becomes 500 and 100. Time is added
    // before Update, because the state at the start of the frame decides whether the countdown
    // runs.
    auto frames = [&](int total) {
        for (int left = total; left > 0;) {
            int ms = std::min(left, 500);
            if (!board.IsDealing() && !board.IsGameOver()) since += ms;
            game.Update(ms);
            Frame(ms);
            left -= ms;
        }
    };
    CDie *a = nullptr, *b = nullptr;
    while (FreePair(board, a, b)) {
        // 144 tiles make 72 pairs, so a board that never shrinks ends the test instead of looping
        // forever.
        ASSERT_LT(pairs, 72);
        frames(waits[pairs % 10]);
        int left = std::max(0, 21000 - since);
        // The third pair comes after 1500 ms plus the 30 ms frame that follows each pair: 19470 ms
        // are left, 97.35 is cut to 97 points. After 630 ms, 20370 are left and the pair earns
        // 100; after 25030 ms it earns 0.
        int points = left > 20000 ? 100 : static_cast<int>(std::trunc(left / 1000.0 * 5));
        game.OnLeftClick(CenterX(a), CenterY(a));
        ASSERT_EQ(board.First(), a);
        game.OnLeftClick(CenterX(b), CenterY(b));
        ASSERT_EQ(board.First(), nullptr);
        expected += points;
        since = 0;
        ++pairs;
        ASSERT_EQ(score, expected) << "pair " << pairs;
        EXPECT_EQ(Text(game.TilesLabel()), std::to_string(144 - 2 * pairs));
        frames(30);
    }
    // Tiles may still be on their way out after the last pair, so frames run until the removal
    // ends, with a limit of 3000.
    for (int i = 0; i < 3000 && board.IsRemoving(); ++i) frames(30);
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(score, expected);
    EXPECT_EQ(Text(game.ScoreLabel()), std::to_string(expected));
    // A game can also end with tiles left but no free pair, so the count follows from the pairs
    // taken and is not expected to be 0.
    EXPECT_EQ(board.GetDieCount(), 144 - 2 * pairs);
    EXPECT_EQ(board.Removed().size(), static_cast<std::size_t>(2 * pairs));
    // Without this, a board that offered no pair at all would pass the checks above.
    EXPECT_GT(pairs, 0);
    // Once over, the game stands still.
    int countdown = board.Countdown();
    frames(5000);
    EXPECT_EQ(board.Countdown(), countdown);
}
