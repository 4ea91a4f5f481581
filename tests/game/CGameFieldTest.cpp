// The board: clicks and selections, pair scoring, removal steps, hints, the
// end test, the deal-in, tile sets, undo, the store keys and token sections,
// and the bounded reading of a layout with its fall-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "engine/OBitmap.h"
#include "engine/OPropertyFile.h"
#include "game/CGameField.h"
#include "game/SLayout.h"
#include "support/GameFixtures.h"
#include "support/GridText.h"

using namespace NMahJong;
using gamefix::GameTest;
using gamefix::Section;
using gamefix::TileAt;

namespace {

// n free tiles, two cells apart on every side, faces in pairs: 0 0 1 1 ...
std::vector<STileRecord> FreePairs(int n) {
    std::vector<STileRecord> t;
    // Tile 9, for example, lands at x = 4, y = 4 with face 4. Eight tiles fill a row up to column
    // 29, and a field of 32 by 16 has room for four such rows, so n must not exceed 32 there.
    for (int i = 0; i < n; ++i) t.push_back({0, (i % 8) * 4, (i / 8) * 4, i / 2});
    return t;
}

struct Rec {
    int layer, x, y, face;
    bool operator==(const Rec& o) const = default;
};

// Describes tiles by value, because two boards own different CDie objects and their pointers can
// never be equal. The order of the list is kept, so a comparison of two results also compares the
// order of the tiles.
std::vector<Rec> Records(const CGameField& b, const std::vector<CDie*>& tiles) {
    std::vector<Rec> r;
    for (const CDie* d : tiles) r.push_back({b.LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
    return r;
}

// Returns copies of the cells, so a result taken earlier works as a snapshot that later moves on
// the board do not change.
std::vector<CCellGrid> Grids(const CGameField& b) {
    std::vector<CCellGrid> g;
    for (const CFieldLayer* l : b.Layers()) g.push_back(l->Cells());
    return g;
}

class BoardTest : public GameTest {
protected:
    // Removes the pair of tiles at the two cells of layer 0 by two clicks.
    void ClickPair(CGameField& b, int x1, int y1, int x2, int y2) {
        // Both cells must be the origins of tiles lying there. If the faces do not match, nothing
        // is removed and the second tile is left as the selection, which some tests rely on.
        ClickOn(b, TileAt(b, 0, x1, y1));
        ClickOn(b, TileAt(b, 0, x2, y2));
    }
};

}  // namespace

TEST_F(BoardTest, ClicksSelectDeselectAndSwitchTheSelection) {
    // A row of three (the middle one blocked), and two loose tiles.
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 5}, {0, 2, 0, 5}, {0, 4, 0, 9},
                                                      {0, 10, 0, 9}, {0, 16, 0, 7}})));
    CDie* left = TileAt(b, 0, 0, 0);
    CDie* middle = TileAt(b, 0, 2, 0);
    CDie* nine = TileAt(b, 0, 10, 0);
    CDie* seven = TileAt(b, 0, 16, 0);

    // The tile at column 2 has neighbours at columns 0 and 4, so neither side is open.
    ClickOn(b, middle);  // blocked: refused
    EXPECT_EQ(b.First(), nullptr);
    EXPECT_EQ(Sounds(SoundTileRefused), 1);

    ClickOn(b, left);
    EXPECT_EQ(b.First(), left);
    b.Click(700, 500);  // empty space
    EXPECT_EQ(b.First(), nullptr);
    EXPECT_FALSE(left->IsSelected());

    ClickOn(b, left);
    // A click on the selected tile takes the selection back, so calling code cannot simply click a
    // tile to make sure that it is selected.
    ClickOn(b, left);  // the selected tile again
    EXPECT_EQ(b.First(), nullptr);

    ClickOn(b, left);
    ClickOn(b, middle);  // blocked partner: the first stays
    EXPECT_EQ(b.First(), left);
    EXPECT_TRUE(left->IsSelected());
    EXPECT_EQ(Sounds(SoundTileRefused), 2);

    // Clearing the log restarts the sound counts. The single click that follows accounts for both
    // selection sounds expected below.
    hb.ClearLog();
    ClickOn(b, seven);  // no match: the new tile is the only selection
    EXPECT_EQ(b.First(), seven);
    EXPECT_TRUE(seven->IsSelected());
    EXPECT_FALSE(left->IsSelected());
    EXPECT_EQ(Sounds(SoundTileSelected), 2);

    // The seven is still selected here. It does not match, so the nine replaces it and then pairs
    // with the nine at column 4.
    ClickOn(b, nine);
    ClickOn(b, TileAt(b, 0, 4, 0));  // 9 and 9: removed
    // Count and cells change with the click itself, while the two tiles still wait in Removing for
    // their animation. That is why the middle tile is already free below, without any Update.
    EXPECT_EQ(b.GetDieCount(), 3);
    EXPECT_EQ(b.Removing().size(), 2u);
    EXPECT_EQ(b.First(), nullptr);
    EXPECT_EQ(Sounds(SoundPairRemoved), 1);
    EXPECT_EQ(b.Layers()[0]->Cells().At(10, 0), CELL_EMPTY);
    EXPECT_TRUE(middle->IsFree());  // its right neighbour has gone
}

TEST_F(BoardTest, BonusFacesPairWithinTheirGroup) {
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 34}, {0, 4, 0, 36}, {0, 8, 0, 33},
                                                      {0, 12, 0, 34}, {0, 16, 0, 38}})));
    // Different faces can pair: 34 goes with 36. The following clicks show the limits, since 33
    // does not go with 34, nor 34 with 38. After each mismatch the tile clicked last stays
    // selected.
    ClickPair(b, 0, 0, 4, 0);
    EXPECT_EQ(b.GetDieCount(), 3);
    ClickPair(b, 8, 0, 12, 0);
    EXPECT_EQ(b.GetDieCount(), 3);
    EXPECT_EQ(b.First(), TileAt(b, 0, 12, 0));
    ClickOn(b, TileAt(b, 0, 16, 0));
    EXPECT_EQ(b.GetDieCount(), 3);
    EXPECT_EQ(b.First(), TileAt(b, 0, 16, 0));
}

TEST_F(BoardTest, PairScoresAgainstTheCountdown) {
    // Without effects a removed pair is finished by the next Update, so the long waits in the
    // table are not mixed with animations.
    TheEffectsOn = false;
    struct Case {
        int waitMs;  // since the previous pair (or the start)
        int points;
    };
    // 100 within a second, five per second left of 21 otherwise.
    const Case cases[] = {{0, 100},    {999, 100},   {1000, 100}, {10500, 52},
                          {11000, 50}, {20999, 0},   {30000, 0},  {500, 100}};
    CGameField b(&cfg, screen, "", &score);
    // 32 tiles make 16 pairs, enough for the eight rows of the table and the extra pair taken
    // after the hint.
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(32))));
    int pair = 0, expected = 0;
    for (const Case& c : cases) {
        b.Update(c.waitMs);
        // With 21000 ms at the start, a wait of 10500 leaves 10.5 seconds, and 5 * 10.5 = 52.5 is
        // cut to 52. No wait would give 105 but is capped at 100. After 20999 ms the remaining
        // millisecond is worth 0, and 30000 ms does not go below zero.
        EXPECT_EQ(b.PairPoints(), c.points) << c.waitMs;
        // Repeats the placing rule of FreePairs for tiles 2*pair and 2*pair+1. For pair 5 these
        // are tiles 10 and 11, at columns 8 and 12 of row 4.
        ClickPair(b, (2 * pair % 8) * 4, (2 * pair / 8) * 4, ((2 * pair + 1) % 8) * 4,
                  ((2 * pair + 1) / 8) * 4);
        expected += c.points;
        EXPECT_EQ(score, expected) << c.waitMs;
        // The history holds the score from before each pair, newest first, which is what an undo
        // has to bring back.
        EXPECT_EQ(b.ScoreHistory().front(), expected - c.points);
        EXPECT_EQ(b.Countdown(), 21000);
        ++pair;
    }
    // The hint button: the next pair scores nothing.
    b.Update(0);
    // No time has passed since the last pair, so without the hint this one would be worth the full
    // 100 points.
    b.ForceHint();
    ClickPair(b, (2 * pair % 8) * 4, (2 * pair / 8) * 4, ((2 * pair + 1) % 8) * 4,
              ((2 * pair + 1) / 8) * 4);
    EXPECT_EQ(score, expected);
}

TEST_F(BoardTest, CountdownRestsDuringTheDealInAndAfterTheEnd) {
    TheEffectsOn = false;
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(2))));
    // Hiding the board and showing it again is what starts the deal-in.
    b.Show(false);
    b.Show(true);
    ASSERT_TRUE(b.IsDealing());
    b.Update(5000);  // the only column group: the deal-in ends
    b.Update(0);
    EXPECT_FALSE(b.IsDealing());
    // The 5000 ms spent dealing would have left 16000 had they counted.
    EXPECT_EQ(b.Countdown(), 21000);
    ClickPair(b, 0, 0, 4, 0);
    b.Update(30);  // the removal ends: nothing left
    EXPECT_TRUE(b.IsGameOver());
    b.Update(5000);
    EXPECT_EQ(b.Countdown(), 21000);
}

TEST_F(BoardTest, RemovalStepsUntilThePairIsRemoved) {
    struct Case {
        const char* what;
        bool effects, stars;
        int minUpdates, maxUpdates;
    };
    const Case cases[] = {
        {"effects off", false, false, 1, 1},
        {"slide", true, false, 21, 21},
        {"sparkles", true, true, 19, 1000},
    };
    for (const Case& c : cases) {
        TheEffectsOn = c.effects;
        TheStarsEffect = c.stars;
        CGameField b(&cfg, screen, "", &score);
        ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4))));
        CDie* first = TileAt(b, 0, 0, 0);
        CDie* second = TileAt(b, 0, 4, 0);
        ClickPair(b, 0, 0, 4, 0);
        ASSERT_TRUE(b.IsRemoving()) << c.what;
        int updates = 0;
        // The bound lies above the largest maxUpdates, so a removal that never ends fails the
        // check below instead of hanging the test.
        while (b.IsRemoving() && updates < 2000) {
            b.Update(30);
            Frame();
            ++updates;
        }
        EXPECT_GE(updates, c.minUpdates) << c.what;
        EXPECT_LE(updates, c.maxUpdates) << c.what;
        // Tiles enter Removed only when their animation is over; until then they are in Removing.
        // Code that needs all tiles taken out has to look at both lists.
        ASSERT_EQ(b.Removed().size(), 2u) << c.what;
        EXPECT_EQ(b.Removed()[0], second) << c.what;  // latest first
        EXPECT_EQ(b.Removed()[1], first) << c.what;
        EXPECT_FALSE(first->GetPicture()->visible);
        EXPECT_TRUE(b.Removing().empty());
        EXPECT_FALSE(b.IsGameOver()) << c.what;
        // The slide moves the picture, so at the end it has to be back at the place of its cell.
        // Otherwise an undo would show the tile somewhere else.
        OPoint3 home = first->GetLayer()->CellToScreen(0, 0);
        EXPECT_DOUBLE_EQ(first->GetPicture()->x, home.x) << c.what;
    }
}

TEST_F(BoardTest, LastPairEndsTheGameAfterItsAnimation) {
    TheStarsEffect = false;
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(2))));
    ClickPair(b, 0, 0, 4, 0);
    EXPECT_FALSE(b.IsGameOver());
    // The slide takes 21 updates. After 20 of them the board is already empty by count, yet the
    // game may not end before the pair has left the screen.
    for (int i = 0; i < 20; ++i) b.Update(30);
    EXPECT_FALSE(b.IsGameOver());
    b.Update(30);
    EXPECT_TRUE(b.IsGameOver());
    EXPECT_EQ(b.GetDieCount(), 0);
}

TEST_F(BoardTest, NoMovesLeftOnlyWithoutAFreeMatchingPair) {
    struct Case {
        const char* what;
        std::vector<STileRecord> tiles;
        bool none;
    };
    const std::vector<Case> cases = {
        {"empty board", {}, true},
        {"a free pair", {{0, 0, 0, 3}, {0, 8, 0, 3}}, false},
        {"a free bonus pair", {{0, 0, 0, 38}, {0, 8, 0, 41}}, false},
        {"different faces", {{0, 0, 0, 3}, {0, 8, 0, 4}}, true},
        {"the partner is blocked", {{0, 0, 0, 3}, {0, 8, 0, 5}, {0, 10, 0, 3}, {0, 12, 0, 6}}, true},
        {"the partner is covered", {{0, 0, 0, 3}, {0, 8, 0, 3}, {1, 8, 0, 6}}, true},
    };
    for (const Case& c : cases) {
        CGameField b(&cfg, screen, "", &score);
        // Two layers are set up for every row, since the covered case puts a tile on layer 1. The
        // neighbours at columns 8, 10 and 12 touch, which blocks the middle one from both sides.
        ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 2, c.tiles))) << c.what;
        EXPECT_EQ(b.NoMovesLeft(), c.none) << c.what;
        // The end state is right straight after loading, before any Update has run.
        EXPECT_EQ(b.IsGameOver(), c.none) << c.what;
    }
}

TEST_F(BoardTest, HintShowsAFreePairOrTheSelectionsPartners) {
    // Set before the board is built, so that its hint delay starts at 1000 ms.
    cfg.m_hint = 1000;
    // Face 3: two free tiles and a blocked one; face 8: a free pair.
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 2, 0, 3}, {0, 4, 0, 5},
                                                      {0, 10, 0, 3}, {0, 16, 0, 8},
                                                      {0, 20, 0, 8}})));
    // 999 ms leave one on the delay, and an Update of 0 must not use it up. The Update of 1 brings
    // it to zero, and the following one has the hint ready.
    b.Update(999);
    b.Update(0);
    EXPECT_EQ(b.HintFirst(), nullptr);
    b.Update(1);  // the delay has run out
    b.Update(30);
    ASSERT_NE(b.HintFirst(), nullptr);
    ASSERT_NE(b.HintSecond(), nullptr);
    // Which pair is offered is left open: the two free threes and the two eights are equally good.
    // The three at column 2 is blocked and must not appear.
    EXPECT_TRUE(b.HintFirst()->IsFree());
    EXPECT_TRUE(b.HintSecond()->IsFree());
    EXPECT_TRUE(b.HintSecond()->Matches(b.HintFirst()->GetFace()));
    b.Update(30);
    EXPECT_LT(b.HintFirst()->GetHighlightLevel(), 255);  // blinking
    EXPECT_LT(b.HintSecond()->GetHighlightLevel(), 255);

    // A click starts the delay again and drops the hint's look.
    CDie* hinted = b.HintFirst();
    // HintFirst becomes null with this click, so the tile was remembered beforehand to check that
    // its highlight went back to 255.
    ClickOn(b, TileAt(b, 0, 10, 0));
    EXPECT_EQ(b.HintFirst(), nullptr);
    EXPECT_EQ(b.HintDelay(), 1000);
    EXPECT_EQ(hinted->GetHighlightLevel(), 255);

    // With a selection: every tile of its face, blocked or not, blinks.
    for (int i = 0; i < 3; ++i) b.Update(1000);
    ASSERT_NE(b.HintFirst(), nullptr);
    // With a selection there is no second hint tile; the matching tiles are in HintCandidates
    // instead. The selected tile itself is not among them and keeps its steady highlight at
    // m_min_alpha.
    EXPECT_EQ(b.HintSecond(), nullptr);
    std::vector<CDie*> partners = {TileAt(b, 0, 0, 0), TileAt(b, 0, 2, 0)};
    EXPECT_EQ(b.HintCandidates(), partners);
    b.Update(30);
    EXPECT_LT(TileAt(b, 0, 2, 0)->GetHighlightLevel(), 255);
    EXPECT_EQ(b.First()->GetHighlightLevel(), cfg.m_min_alpha);
}

TEST_F(BoardTest, WithHintsOffOnlyTheHintButtonShowsOne) {
    TheHintsOn = false;
    cfg.m_hint = 1000;
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4))));
    // Also when an update takes exactly the whole delay.
    for (int ms : {1000, 30, 999, 1, 1000, 5000, 30})
        b.Update(ms);
    // The updates above add up to 8060 ms, more than eight times the delay.
    EXPECT_EQ(b.HintFirst(), nullptr);
    b.ForceHint();
    b.Update(30);
    EXPECT_NE(b.HintFirst(), nullptr);
}

TEST_F(BoardTest, DealInShowsOneColumnOfOneLayerPerUpdate) {
    CGameField b(&cfg, screen, gamefix::ShippedLayout(1), &score);
    b.StartNewGame();
    ASSERT_EQ(b.GetDieCount(), 144);
    b.Show(false);
    // Show(false) hides the pictures but keeps the tiles on the board, so they can be revealed
    // again in groups.
    for (const CDie* d : b.Board()) ASSERT_FALSE(d->GetPicture()->visible);
    EXPECT_EQ(b.Revealed(), 0);
    b.Show(true);
    ASSERT_TRUE(b.IsDealing());
    // Taken before the loop and used as its upper limit. A group is the set of tiles that share a
    // column and a layer.
    const int groups = b.DealGroupCount();
    EXPECT_GT(groups, 16);
    int updates = 0;
    int lastLayer = -1;
    while (b.IsDealing()) {
        // The tiles shown by one Update are found by difference: those hidden before the call and
        // visible after it.
        std::vector<const CDie*> hidden;
        for (const CDie* d : b.Board())
            if (!d->GetPicture()->visible) hidden.push_back(d);
        b.Update(30);
        ++updates;
        std::vector<const CDie*> shown;
        for (const CDie* d : hidden)
            if (d->GetPicture()->visible) shown.push_back(d);
        // An assertion rather than an expectation, because the lines below read shown[0]. It also
        // demands that no Update is wasted on a group without tiles.
        ASSERT_FALSE(shown.empty());
        for (const CDie* d : shown) {
            EXPECT_EQ(d->GetX(), shown[0]->GetX());
            EXPECT_EQ(d->GetLayer(), shown[0]->GetLayer());
        }
        int layer = b.LayerIndex(shown[0]->GetLayer());
        EXPECT_GE(layer, lastLayer);  // back layers first
        lastLayer = layer;
        ASSERT_LE(updates, groups);
    }
    EXPECT_EQ(updates, groups);
    EXPECT_EQ(b.Revealed(), 144);
    // After the deal-in the board is in order of rising z. Smaller z is nearer to the player, so
    // the front-most tiles come first, and a search for the tile under the pointer can stop at its
    // first hit.
    for (std::size_t i = 1; i < b.Board().size(); ++i)
        EXPECT_LE(b.Board()[i - 1]->GetPicture()->z, b.Board()[i]->GetPicture()->z);
}

TEST_F(BoardTest, HoverMarkerFollowsTheMouseOverFreeTiles) {
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 2, 0, 4}, {0, 4, 0, 5}})));
    CDie* free = TileAt(b, 0, 0, 0);
    CDie* blocked = TileAt(b, 0, 2, 0);
    // SetPointer alone does not move the marker; the next Update does the hit test. The sound
    // belongs to a change of tile, so a second Update with a resting pointer stays silent.
    b.SetPointer(CenterX(free), CenterY(free));
    b.Update(30);
    EXPECT_EQ(b.Hovered(), free);
    EXPECT_TRUE(b.HoverMarker()->visible);
    EXPECT_EQ(Sounds(SoundTileHover), 1);
    b.Update(30);
    EXPECT_EQ(Sounds(SoundTileHover), 1);
    b.SetPointer(CenterX(blocked), CenterY(free));
    b.Update(30);
    EXPECT_EQ(b.Hovered(), nullptr);
    EXPECT_FALSE(b.HoverMarker()->visible);
    b.SetPointer(CenterX(free), CenterY(free));
    b.Update(30);
    b.SetPointer(790, CenterY(free));
    b.Update(30);
    EXPECT_EQ(b.Hovered(), nullptr);
    EXPECT_FALSE(b.HoverMarker()->visible);
}

namespace {

// The hover rule applied to the board as it stands: the front-most tile under
// the point when it is free; a blocked one keeps the marker only when it
// already had it.
CDie* ExpectedHover(const CGameField& b, int x, int y, CDie* before) {
    // Relies on the board being sorted front to back. The first hit decides even when that tile is
    // blocked, so a free tile behind it is never considered.
    for (CDie* d : b.Board())
        if (d->HitTest(x, y)) return d->IsFree() || d == before ? d : nullptr;
    return nullptr;
}

}  // namespace

TEST_F(BoardTest, HoverFollowsBoardChangesUnderAStillPointer) {
    TheEffectsOn = false;
    CGameField b(&cfg, screen, "", &score);
    // Two pairs stacked on two tiles of the bottom layer, and one loose pair.
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 2, {{0, 0, 0, 7}, {0, 8, 0, 7}, {0, 16, 0, 9},
                                                      {0, 24, 0, 9}, {1, 0, 0, 5}, {1, 8, 0, 5}})));
    b.SortByDepth();  // front-most first, as after a deal
    CDie* base = TileAt(b, 0, 0, 0);
    CDie* top = TileAt(b, 1, 0, 0);
    // The point is fixed here and SetPointer is not called again, so every later change of the
    // marker is caused by the board.
    const int px = CenterX(top), py = CenterY(top);
    b.SetPointer(px, py);
    // Layers are drawn shifted against each other. If the point missed the lower tile, removing
    // the upper one could not hand the marker down, and the steps below would prove nothing.
    ASSERT_TRUE(base->HitTest(px, py));  // the pointer is over both
    b.Update(30);
    EXPECT_EQ(b.Hovered(), top);
    for (int i = 0; i < 5; ++i) b.Update(30);
    EXPECT_EQ(b.Hovered(), top);
    EXPECT_EQ(Sounds(SoundTileHover), 1);

    // The pair on top goes: the tile below it takes the marker.
    ClickOn(b, top);
    // Both upper tiles show face 5, so this click completes the pair and uncovers the lower tile.
    ClickOn(b, TileAt(b, 1, 8, 0));
    b.Update(30);
    EXPECT_EQ(b.Hovered(), base);
    EXPECT_TRUE(b.HoverMarker()->visible);
    EXPECT_EQ(Sounds(SoundTileHover), 2);

    // Undone: the top tile is back over it and under the pointer.
    ASSERT_TRUE(b.Undo());
    b.Update(30);
    EXPECT_EQ(b.Hovered(), top);

    // Reshuffled: whichever tile lies under the pointer now.
    for (int round = 0; round < 6; ++round) {
        // The old holder must be read before the reshuffle and the expected tile worked out before
        // the Update, because a blocked tile keeps the marker only if it had it already, and
        // Update overwrites that state.
        CDie* before = b.Hovered();
        b.Reshuffle();
        CDie* expected = ExpectedHover(b, px, py, before);
        b.Update(30);
        EXPECT_EQ(b.Hovered(), expected) << round;
    }

    // A board of its own: the tile under the pointer there.
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 6, 0, 3}})));
    // Loading replaces the tiles, so the hovered one has to be forgotten at once and not at the
    // next Update; the old pointer would refer to a tile that is no longer on the board.
    EXPECT_EQ(b.Hovered(), nullptr);
    b.Update(30);
    EXPECT_EQ(b.Hovered(), TileAt(b, 0, 0, 0));

    // Hidden and dealt in again: no marker while hidden, the same tile after.
    b.Show(false);
    b.Update(30);
    EXPECT_EQ(b.Hovered(), nullptr);
    EXPECT_FALSE(b.HoverMarker()->visible);
    b.Show(true);
    while (b.IsDealing()) b.Update(30);
    // One more Update after the last group, so that a hit test runs on the fully revealed board.
    b.Update(30);
    EXPECT_EQ(b.Hovered(), TileAt(b, 0, 0, 0));
    EXPECT_TRUE(b.HoverMarker()->visible);
}

TEST_F(BoardTest, HoverAfterEveryUpdateIsWhatTheRuleGivesInAPlayedGame) {
    // Pointer moves, rests, clicks (pairs removed), undos and reshuffles in
    // random order on a dealt board: after every update the marker is where
    // a hit test of that moment puts it.
    TheEffectsOn = false;
    CGameField b(&cfg, screen, gamefix::ShippedLayout(1), &score);
    b.StartNewGame();
    ASSERT_EQ(b.GetDieCount(), 144);
    // The fixed seed makes every run play the same moves, so a failing step number can be
    // reproduced.
    std::mt19937 rng(4);
    int x = 0, y = 0, removed = 0;
    for (int step = 0; step < 600; ++step) {
        const std::vector<CDie*>& tiles = b.Board();
        // The board can run empty during play, and the remainder by a size of zero would be
        // undefined.
        const CDie* some = tiles.empty() ? nullptr : tiles[rng() % tiles.size()];
        // Of twelve equally likely turns, three move the pointer onto a tile, one moves it off the
        // board, one clicks a tile, two take a pair, one undoes, one reshuffles and the last three
        // leave everything alone.
        switch (rng() % 12) {
        case 0:
        case 1:
        case 2:
            if (some) {
                // The cast comes before the subtraction, because the random number is unsigned and
                // 0 - 4 would wrap around. The result lies from 4 to the left of the centre to 4
                // to the right.
                x = CenterX(some) + static_cast<int>(rng() % 9) - 4;
                y = CenterY(some) + static_cast<int>(rng() % 9) - 4;
            }
            break;
        case 3:
            x = 790;  // off the board
            break;
        case 4:
            if (some) ClickOn(b, some);
            break;
        case 5:
        case 6: {
            // A free matching pair, clicked one after the other.
            const CDie *first = nullptr, *second = nullptr;
            for (std::size_t i = 0; i < tiles.size() && !second; ++i)
                for (std::size_t j = i + 1; j < tiles.size() && !second; ++j)
                    if (tiles[i]->IsFree() && tiles[j]->IsFree() && tiles[j]->Matches(tiles[i]->GetFace())) {
                        first = tiles[i];
                        second = tiles[j];
                    }
            // Leaves only the switch, so the marker is still checked in a turn that finds no pair.
            if (!second) break;
            // A leftover selection would spoil the two clicks: it could pair with the first tile,
            // or be that tile and lose its selection.
            if (b.First()) ClickOn(b, b.First());  // drops the selection
            const std::size_t before = b.Removing().size();
            ClickOn(b, first);
            ClickOn(b, second);
            // Adds one only when both tiles really went into removal, which feeds the check after
            // the loop.
            removed += b.Removing().size() == before + 2;
            break;
        }
        case 7:
            b.Undo();
            break;
        case 8:
            b.Reshuffle();
            break;
        default:
            break;  // the pointer rests
        }
        b.SetPointer(x, y);
        CDie* expected = ExpectedHover(b, x, y, b.Hovered());
        b.Update(30);
        ASSERT_EQ(b.Hovered(), expected) << "step " << step;
        ASSERT_EQ(b.HoverMarker()->visible, expected != nullptr) << "step " << step;
    }
    // Guards against a game in which the random turns hardly remove anything and the checks pass
    // without having tested much.
    EXPECT_GT(removed, 20);
}

TEST_F(BoardTest, TileSetChangesEveryPictureInPlace) {
    TheEffectsOn = false;
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4))));
    ClickPair(b, 0, 0, 4, 0);
    b.Update(30);
    ASSERT_EQ(b.Removed().size(), 2u);
    // The fixture offers sets 0 and 1. An index beyond them is ignored and leaves m_skin as it
    // was.
    b.SetTileSet(2);  // out of range
    EXPECT_EQ(cfg.m_skin, 0);
    CDie* d = b.Board()[0];
    double x = d->GetPicture()->x;
    b.SetTileSet(1);
    EXPECT_EQ(cfg.m_skin, 1);
    for (const CDie* t : b.Board()) {
        // The expected pixel depends on the face, so a picture given to the wrong tile is noticed
        // as well as one from the old set.
        EXPECT_EQ(t->GetPicture()->GetFrameBitmap(0)->GetPixel(0, 0), 0x500000 + t->GetFace());
        EXPECT_TRUE(t->GetPicture()->visible);
        EXPECT_TRUE(screen->HasClip(t->GetPicture()));
    }
    // Removed tiles change their set too, since an undo may bring them back, but the change must
    // not make them visible.
    for (const CDie* t : b.Removed()) EXPECT_FALSE(t->GetPicture()->visible);
    EXPECT_DOUBLE_EQ(d->GetPicture()->x, x);
    cfg.m_skin = 0;
}

TEST_F(BoardTest, UndoPutsThePairBackWithTheScore) {
    TheEffectsOn = false;
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4))));
    // Taken before the move, so that the comparison after the undo covers the cells as well as the
    // tile count.
    std::vector<CCellGrid> before = Grids(b);
    EXPECT_FALSE(b.Undo());
    ClickPair(b, 0, 0, 4, 0);
    b.Update(30);
    EXPECT_EQ(score, 100);
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(score, 0);
    EXPECT_EQ(b.GetDieCount(), 4);
    EXPECT_TRUE(b.Removed().empty());
    EXPECT_EQ(Grids(b), before);
    EXPECT_TRUE(TileAt(b, 0, 0, 0)->GetPicture()->visible);
}

TEST_F(BoardTest, StoreKeepsTilesAndScoreAndDropsTilesUnderRemoval) {
    CGameField b(&cfg, screen, gamefix::ShippedLayout(1), &score);
    b.StartNewGame();
    ASSERT_EQ(b.GetDieCount(), 144);
    // A free pair taken out while its animation still runs.
    CDie* first = nullptr;
    CDie* second = nullptr;
    // Compares every tile with every other and keeps the first free matching pair; once first is
    // set, the condition shuts out all later ones.
    for (CDie* x : b.Board())
        for (CDie* y : b.Board())
            if (!first && x != y && x->IsFree() && y->IsFree() && y->Matches(x->GetFace())) {
                first = x;
                second = y;
            }
    ASSERT_NE(first, nullptr);
    ClickOn(b, first);
    ClickOn(b, second);
    // No Update has run since the clicks, so both tiles are still in Removing when the board is
    // saved. They are no longer counted as board tiles.
    ASSERT_EQ(b.GetDieCount(), 142);
    score = 1234;
    OPropertyFile store;
    b.SaveToStore(store);
    EXPECT_EQ(store.GetInt("Game_dies", 0), 142);
    EXPECT_EQ(store.GetString("m_Game_name_author", ""), "Tamarel");
    EXPECT_EQ(store.GetInt("m_Game_field_width2", 0), 32);

    OPropertyFile reread;
    // Goes through the text form on purpose, so quoting and number formats are tested and not just
    // the values held in memory.
    ASSERT_EQ(reread.Parse(store.Save()), 0);
    // Both boards write to the same score variable. Clearing it makes sure that 1234 can only come
    // from the store.
    score = 0;
    CGameField c(&cfg, screen, "", &score);
    c.LoadFromStore(reread);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(Records(c, c.Board()), Records(b, b.Board()));
    EXPECT_EQ(Grids(c), Grids(b));
    EXPECT_EQ(c.Name(), b.Name());
    EXPECT_FALSE(c.IsGameOver());
    EXPECT_TRUE(c.Removed().empty());
    for (const CDie* gone : {first, second}) {
        // The tile belongs to board b, so its layer is turned into an index there before it is
        // used on board c. Both the tile and its cells must be missing, or an empty slot would go
        // on blocking its neighbours.
        int l = b.LayerIndex(gone->GetLayer());
        EXPECT_EQ(TileAt(c, l, gone->GetX(), gone->GetY()), nullptr);
        EXPECT_EQ(c.Layers()[l]->Cells().At(gone->GetX(), gone->GetY()), CELL_EMPTY);
    }
}

TEST_F(BoardTest, StoreThatDoesNotHoldABoardGivesAnEmptyOne) {
    struct Case {
        const char* what;
        const char* key;
        std::string value;
    };
    // A stored tile lists layer, face, x and y, unlike STileRecord, where the face comes last. "0
    // 3 31 15" fails because a tile at column 31 would need column 32 as well, and the field ends
    // at 31.
    const std::vector<Case> cases = {
        {"huge width", "m_Game_field_width2", "1000000000"},
        {"negative layers", "m_Game_layers_count", "-3"},
        {"too many tiles", "Game_dies", "100000"},
        {"a tile off its slots", "Game_die0", "\"0 3 1 1\""},
        {"a tile off the grid", "Game_die1", "\"0 3 31 15\""},
        {"a face of no kind", "Game_die0", "\"0 99 0 0\""},
        {"a tile on an unknown layer", "Game_die0", "\"7 3 0 0\""},
        {"a cut tile", "Game_die0", "\"0 3\""},
    };
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4), 77)));
    OPropertyFile good;
    b.SaveToStore(good);
    for (const Case& c : cases) {
        OPropertyFile store;
        std::string text = good.Save();
        ASSERT_EQ(store.Parse(text), 0);
        // The changed line is appended to a complete text that already has the key, so a row takes
        // effect only because the later entry wins.
        store.Parse(text + "\n" + c.key + "=" + c.value + "\n");
        CGameField d(&cfg, screen, "", &score);
        d.LoadFromStore(store);
        // One bad entry rejects the whole board rather than the single tile; a board with a tile
        // missing could no longer be cleared in pairs.
        EXPECT_EQ(d.GetDieCount(), 0) << c.what;
        EXPECT_TRUE(d.Layers().empty()) << c.what;
        EXPECT_TRUE(d.IsGameOver()) << c.what;
    }
    OPropertyFile empty;
    CGameField e(&cfg, screen, "", &score);
    e.LoadFromStore(empty);
    EXPECT_EQ(e.GetDieCount(), 0);
    // Loading from a store without any entries also sets the score to zero.
    EXPECT_EQ(score, 0);
}

TEST_F(BoardTest, HostileStoredScoresStayWithinWhatTheLabelsShow) {
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4), 77)));
    OPropertyFile good;
    b.SaveToStore(good);
    const struct {
        const char* stored;
        int restored;
    } cases[] = {{"2147483647", CGameField::kMaxScore}, {"99999999", 99999999}, {"-2147483648", 0}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        OPropertyFile store;
        store.Parse(good.Save() + "\nm_Game_score=" + c.stored + "\n");
        CGameField d(&cfg, screen, "", &score);
        d.LoadFromStore(store);
        // A score out of range is pulled back into it and the board is kept, in contrast to a bad
        // tile, which costs the whole board.
        ASSERT_EQ(d.GetDieCount(), 4);
        EXPECT_EQ(score, c.restored);
        // The next pair adds its points without overflowing.
        ClickPair(d, 0, 0, 4, 0);
        EXPECT_EQ(d.GetDieCount(), 2);
        // At the maximum a further pair may leave the score unchanged, so both limits allow
        // equality. Adding 100 to 2147483647 directly would overflow an int.
        EXPECT_GE(score, c.restored);
        EXPECT_LE(score, CGameField::kMaxScore);
    }
}

TEST_F(BoardTest, StateSectionKeepsBoardRemovedTilesAndHistory) {
    TheEffectsOn = false;
    CGameField b(&cfg, screen, "", &score);
    SFieldSection f = Section(32, 16, 2, FreePairs(8));
    // These tiles are added after Section has built the grids, so their cells on layer 1 have to
    // be marked by hand in the loop below. A tile without its cells would make the section
    // unacceptable.
    f.tiles.push_back({1, 0, 0, 20});
    f.tiles.push_back({1, 4, 0, 20});
    for (const STileRecord& t : {f.tiles[8], f.tiles[9]})
        for (int x = t.x; x <= t.x + 1; ++x)
            for (int y = 0; y <= 1; ++y) f.layers[1].At(x, y) = CELL_TILE;
    f.name = "Zwei Ebenen";
    ASSERT_TRUE(gamefix::Load(b, f));
    ClickPair(b, 8, 0, 12, 0);
    b.Update(30);  // removed
    // No Update follows, so this pair is caught in the middle of its removal, while the pair
    // before it has reached Removed. The section treats the two differently.
    ClickPair(b, 16, 0, 20, 0);  // still being removed when written
    ASSERT_EQ(b.Removed().size(), 2u);
    ASSERT_EQ(b.Removing().size(), 2u);

    CTokenWriter w;
    b.WriteState(w);
    // name, author, rows, columns, layers, score, then 32 words for 1024 cells.
    std::istringstream tokens(w.Text());
    std::vector<std::string> all{std::istream_iterator<std::string>(tokens), {}};
    // Checked first because the lines below read as far as index 38.
    ASSERT_GT(all.size(), 40u);
    // A blank inside the name is written as %20, so the name remains one token and the positions
    // after it hold.
    EXPECT_EQ(all[0], "Zwei%20Ebenen");
    EXPECT_EQ(all[2], "16");
    EXPECT_EQ(all[3], "32");
    EXPECT_EQ(all[4], "2");
    // Six header tokens come first, then 32 * 16 * 2 = 1024 cells at 32 to a word, which makes 32
    // words. Of ten tiles two are removed and two are on their way out, so six are left.
    EXPECT_EQ(all[6 + 32], "6");  // the tile count follows the occupancy words

    CTokenReader r;
    r.Assign(w);
    int saved = score;
    score = 0;
    CGameField c(&cfg, screen, "", &score);
    ASSERT_TRUE(c.ReadState(r));
    EXPECT_EQ(score, saved);
    EXPECT_EQ(c.Name(), "Zwei Ebenen");
    EXPECT_EQ(Records(c, c.Board()), Records(b, b.Board()));
    EXPECT_EQ(Records(c, c.Removed()), Records(b, b.Removed()));
    // Removed tiles and score history have to survive together, because an undo after loading
    // needs both.
    EXPECT_EQ(c.ScoreHistory(), b.ScoreHistory());
    for (const CDie* d : c.Removed()) EXPECT_FALSE(d->GetPicture()->visible);
    EXPECT_EQ(c.Layers()[0]->Cells().At(16, 0), CELL_EMPTY);  // lost with its animation
    // The cells of the pair under removal were emptied at the click, so both boards agree although
    // that pair was not kept.
    EXPECT_EQ(Grids(c), Grids(b));
}

TEST_F(BoardTest, SectionThatCannotBeTakenLeavesTheBoard) {
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, FreePairs(4))));
    const std::vector<std::string> bad = {
        "",
        "a b 16 32 1 0 ",
        "a b 16 32 9 0 ",            // more layers than allowed
        "a b 16 64 1 0 ",            // wider than the field
    };
    for (const std::string& text : bad) {
        CTokenWriter w;
        w.WriteString(text);
        CTokenReader r;
        r.Assign(w);
        EXPECT_FALSE(b.ReadFieldSection(r)) << text;
        // A refused section must leave the old tiles in place, so nothing on the board may be
        // given up before the whole section has been accepted.
        EXPECT_EQ(b.GetDieCount(), 4) << text;
    }
    // A section whose tile lies off its slots.
    SFieldSection f = Section(32, 16, 1, FreePairs(2));
    // The tile record stays at (0, 0) while its slot there loses a cell, so tiles and slots
    // contradict each other.
    f.layers[0].At(0, 0) = CELL_EMPTY;
    EXPECT_FALSE(gamefix::Load(b, f));
    EXPECT_EQ(b.GetDieCount(), 4);
}

namespace {

// A layout that reads but can never be dealt: a slot of the upper layer lies
// half over an empty cell.
SLayout Undealable() {
    SLayout l;
    l.name = "Unm\xf6glich";
    l.author = "Tests";
    l.width2 = 32;
    l.height2 = 16;
    // The bottom has slots at columns 0, 2 and 6, the top one at column 3. That slot also needs
    // column 4 below it, where there is no slot, so it never becomes placeable. Together these are
    // the four tiles of count.
    l.layers = {GridFromRows({"11110011" + std::string(24, '0'), "11110011" + std::string(24, '0')}),
                GridFromRows({"00011000" + std::string(24, '0'), "00011000" + std::string(24, '0')})};
    for (CCellGrid& g : l.layers) {
        CCellGrid full(32, 16);
        // The drawings have two rows only. Each is copied into an empty grid of full height, and
        // filling it first gives the other fourteen rows a defined content.
        full.Fill(CELL_EMPTY);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 2; ++y) full.At(x, y) = g.At(x, y);
        g = full;
    }
    l.count = 4;
    return l;
}

}  // namespace

TEST_F(BoardTest, LayoutThatCannotBeDealtFallsBackToTheFirstShippedOne) {
    std::filesystem::create_directories(dir.Path("data/mj"));
    std::filesystem::copy_file(gamefix::ShippedLayout(1), dir.Path("data/mj/001.mj"));
    dir.Write("data/mj/002.mj", Undealable().Compose());
    dir.Write("data/mj/003.mj", "garbage\n");
    // The search for a replacement runs through data/mj below this directory, so it has to be set
    // before a game starts.
    cfg.m_work_dir = dir.Path();
    // Shows that the layout reads properly with the right number of tiles, so what fails later is
    // the placing and not the reading.
    ASSERT_EQ(Undealable().TileCount(), 4);

    for (const char* name : {"002.mj", "003.mj"}) {
        hb.ClearLog();
        CGameField b(&cfg, screen, dir.Path(std::string("data/mj/") + name), &score);
        b.StartNewGame();
        EXPECT_TRUE(hb.LogContains("kann nicht gelegt werden")) << name;
        // The board takes over the path of the layout it really uses, so the path may differ after
        // StartNewGame from the one given to the constructor.
        EXPECT_EQ(b.LayoutPath(), dir.Path("data/mj/001.mj")) << name;
        EXPECT_EQ(b.GetDieCount(), 144) << name;
    }

    // The first layout itself broken: the first later one that can be dealt.
    dir.Write("data/mj/000.mj", Undealable().Compose());
    hb.ClearLog();
    CGameField first(&cfg, screen, dir.Path("data/mj/000.mj"), &score);
    first.StartNewGame();
    EXPECT_TRUE(hb.LogContains("kann nicht gelegt werden"));
    EXPECT_EQ(first.LayoutPath(), dir.Path("data/mj/001.mj"));
    EXPECT_EQ(first.GetDieCount(), 144);

    // None that can be dealt: an empty board, and the player is told once.
    std::filesystem::remove(dir.Path("data/mj/001.mj"));
    // The notice is remembered across boards and not in each one. Without the reset, an earlier
    // test that had already shown it would make the count below 0.
    NMahJong::CGameField::ResetNoLayoutNotice();
    hb.ClearLog();
    for (int game = 0; game < 3; ++game) {
        CGameField b(&cfg, screen, dir.Path("data/mj/000.mj"), &score);
        b.StartNewGame();
        EXPECT_EQ(b.GetDieCount(), 0);
        EXPECT_TRUE(b.Layers().empty());
        EXPECT_TRUE(b.NoMovesLeft());
    }
    EXPECT_EQ(hb.LogCount(std::string("box |") + CGameField::kNoLayoutText), 1);
    // The message about a replacement appears only when there is one; here the other notice takes
    // its place.
    EXPECT_FALSE(hb.LogContains("kann nicht gelegt werden"));

    // A missing file: an empty board, nothing said.
    hb.ClearLog();
    CGameField m(&cfg, screen, dir.Path("data/mj/404.mj"), &score);
    m.StartNewGame();
    // A missing file is handled apart from a broken one: neither notice appears, even though the
    // directory still holds no layout that can be dealt.
    EXPECT_FALSE(hb.LogContains("box"));
    EXPECT_EQ(m.GetDieCount(), 0);
}
