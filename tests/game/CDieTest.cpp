// Tiles: the free and match tests, selection and hint looks, the removal
// effects and the place exchange.
#include <gtest/gtest.h>

#include <cmath>

#include "game/CDie.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;
using gamefix::Section;

namespace {

// Checks tiles on small boards loaded from hand-written sections, where a record gives layer,
// column, row and face. Tests find a tile by its place or index, act on it and then compare its
// clips, its state and the sounds it caused. A removal is begun with StartRemoval and then driven
// by StepRemoval until that returns true; the effect switches are globals that must be set before
// the start. The face rules need no board and are tested on their own.
struct FreeCase {
    const char* what;
    std::vector<STileRecord> tiles;  // the first one is the tile asked
    bool free;
};

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class DieTest : public GameTest {};

}  // namespace

TEST_F(DieTest, FreeWhenNotCoveredAndOpenOnOneSide) {
    // A tile is two columns wide and two rows high, so the neighbours of column 4 stand at 2 and
    // 6. A neighbour at row 3 still overlaps a tile at row 2 and blocks it, while one at row 4
    // only touches its lower edge. On this board of 16 columns, 14 is the last place a tile fits.
    const std::vector<FreeCase> cases = {
        {"alone", {{0, 4, 2, 0}}, true},
        {"left neighbour only", {{0, 4, 2, 0}, {0, 2, 2, 1}}, true},
        {"right neighbour only", {{0, 4, 2, 0}, {0, 6, 2, 1}}, true},
        {"both sides", {{0, 4, 2, 0}, {0, 2, 2, 1}, {0, 6, 2, 1}}, false},
        {"right neighbour half a tile lower", {{0, 4, 2, 0}, {0, 2, 2, 1}, {0, 6, 3, 1}}, false},
        {"left neighbour half a tile higher", {{0, 4, 2, 0}, {0, 2, 1, 1}, {0, 6, 2, 1}}, false},
        {"neighbours a whole tile lower do not block", {{0, 4, 2, 0}, {0, 2, 4, 1}, {0, 6, 4, 1}}, true},
        {"covered fully", {{0, 4, 2, 0}, {1, 4, 2, 1}}, false},
        {"covered by a tile half over it", {{0, 4, 2, 0}, {0, 6, 2, 2}, {1, 5, 2, 1}}, false},
        {"column 0 with a right neighbour", {{0, 0, 2, 0}, {0, 2, 2, 1}}, true},
        {"right edge with a left neighbour", {{0, 14, 2, 0}, {0, 12, 2, 1}}, true},
    };
    for (const FreeCase& c : cases) {
        // Each case gets a fresh board, so no tile of an earlier case can cover or block.
        CGameField board(&cfg, screen, "", &score);
        ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 2, c.tiles))) << c.what;
        const STileRecord& t = c.tiles[0];
        CDie* d = gamefix::TileAt(board, t.layer, t.x, t.y);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->IsFree(), c.free) << c.what;
    }
}

TEST_F(DieTest, RemovedTileNeitherCoversNorBlocks) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 2, {{0, 4, 2, 0}, {0, 2, 2, 1}, {0, 6, 2, 2},
                                                        {1, 4, 2, 3}})));
    CDie* d = gamefix::TileAt(board, 0, 4, 2);
    EXPECT_FALSE(d->IsFree());
    // The tile starts both covered and blocked on two sides. Taking away the cover alone is not
    // enough; it becomes free once the right neighbour goes too, though the left one stays.
    gamefix::TileAt(board, 1, 4, 2)->RemoveFromGrid();
    EXPECT_FALSE(d->IsFree());
    gamefix::TileAt(board, 0, 6, 2)->RemoveFromGrid();
    EXPECT_TRUE(d->IsFree());
}

TEST(DieFaces, MatchWithinFaceOrBonusGroup) {
    struct Case {
        int a, b;
        bool match;
    };
    // Faces up to 33 match only themselves. 34 to 37 form one group and 38 to 41 another, so 34
    // goes with 36 but 37 not with 38. Numbers outside 0 to 41, such as 42 or -1, match nothing,
    // not even themselves.
    const Case cases[] = {
        {20, 20, true}, {20, 21, false}, {0, 0, true},   {33, 33, true}, {33, 34, false},
        {34, 36, true}, {35, 37, true},  {34, 38, false}, {37, 38, false}, {38, 41, true},
        {41, 39, true}, {42, 42, false}, {42, 41, false}, {50, 50, false}, {-1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDie::FacesMatch(c.a, c.b), c.match) << c.a << " " << c.b;
        // The order of the two faces must not matter, so each case is asked both ways.
        EXPECT_EQ(CDie::FacesMatch(c.b, c.a), c.match) << c.b << " " << c.a;
    }
}

TEST_F(DieTest, SelectRefusesBlockedTilesAndHighlightsFreeOnes) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 4, 2, 0}, {0, 2, 2, 1}, {0, 6, 2, 1}})));
    CDie* blocked = gamefix::TileAt(board, 0, 4, 2);
    CDie* free = gamefix::TileAt(board, 0, 2, 2);
    // The level is set before selecting, because Select gives the highlight this value, as the
    // check for 170 below shows.
    blocked->SetSelectedLevel(170);
    free->SetSelectedLevel(170);

    // Select returns the state the tile ends in, not whether the call succeeded: false for a
    // refused tile and also for a normal deselection.
    EXPECT_FALSE(blocked->Select(true));
    EXPECT_FALSE(blocked->IsSelected());
    EXPECT_EQ(Sounds(SoundTileRefused), 1);
    EXPECT_EQ(Sounds(SoundTileSelected), 0);

    EXPECT_TRUE(free->Select(true));
    EXPECT_TRUE(free->IsSelected());
    EXPECT_EQ(Sounds(SoundTileSelected), 1);
    OClip* h = free->GetHighlight();
    ASSERT_FALSE(h->IsEmpty());
    EXPECT_TRUE(h->visible);
    EXPECT_EQ(h->GetFrame(), 1);
    EXPECT_EQ(h->level, 170);
    EXPECT_TRUE(screen->HasClip(h));
    // The highlight lies between the picture and the body, which sits at the picture's z + 0.002.
    EXPECT_DOUBLE_EQ(h->z, free->GetPicture()->z + 0.001);

    EXPECT_FALSE(free->Select(false));
    EXPECT_FALSE(free->IsSelected());
    // Deselecting empties the highlight clip and takes it off the screen, but the object itself
    // stays and can still be asked for.
    EXPECT_TRUE(free->GetHighlight()->IsEmpty());
    EXPECT_FALSE(screen->HasClip(free->GetHighlight()));
}

TEST_F(DieTest, HintBlinkSwingsBetweenBothLooksAndSparesTheSelection) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 2, 2, 0}, {0, 8, 2, 0}})));
    CDie* d = board.Board()[0];
    d->SetSelectedLevel(170);
    d->SetLevelStep(2);
    // Down from 255 to 171 in 42 steps, up to 255 in 42, then the selected look.
    for (int i = 0; i < 42; ++i) d->BlinkHint(30);
    // 42 steps of 2 give 255 - 84 = 171. One more would be 169, past the selected level of 170, so
    // the swing turns here.
    EXPECT_EQ(d->GetHighlightLevel(), 171);
    EXPECT_EQ(d->GetBlinkPhase(), 1);
    EXPECT_EQ(d->GetHighlight()->GetFrame(), 0);
    for (int i = 0; i < 42; ++i) d->BlinkHint(30);
    EXPECT_EQ(d->GetHighlightLevel(), 255);
    EXPECT_EQ(d->GetBlinkPhase(), 2);
    d->BlinkHint(30);
    EXPECT_EQ(d->GetHighlight()->GetFrame(), 1);
    // The third phase starts down again from 255 with the selected frame, so its first step gives
    // 253.
    EXPECT_EQ(d->GetHighlight()->level, 253);

    CDie* s = board.Board()[1];
    s->SetSelectedLevel(170);
    ASSERT_TRUE(s->Select(true));
    for (int i = 0; i < 10; ++i) s->BlinkHint(30);
    // A selected tile keeps its level and frame through all ten calls, so a hint cannot hide the
    // player's selection.
    EXPECT_EQ(s->GetHighlightLevel(), 170);
    EXPECT_EQ(s->GetBlinkPhase(), 3);
    EXPECT_EQ(s->GetHighlight()->GetFrame(), 1);
}

TEST_F(DieTest, WithEffectsOffRemovalEndsAtTheFirstStep) {
    TheEffectsOn = false;
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 2, 2, 0}})));
    CDie* d = board.Board()[0];
    d->StartRemoval();
    EXPECT_FALSE(d->IsRemoving());
    // With no effect to play, the first step already reports the end, and it still has to hide the
    // tile: level 255 is fully transparent, 0 fully opaque.
    EXPECT_TRUE(d->StepRemoval());
    EXPECT_EQ(d->GetPicture()->level, 255);
    EXPECT_EQ(d->GetBody()->level, 255);
}

TEST_F(DieTest, SlideGoesAwayFromTheBlockedSideIn21Steps) {
    // With the stars off, StartRemoval picks the slide; the sparkle tests leave this switch alone.
    TheStarsEffect = false;
    struct Case {
        const char* what;
        std::vector<STileRecord> tiles;
        int direction;  // 0: either way
    };
    const std::vector<Case> cases = {
        {"blocked on the left", {{0, 4, 2, 0}, {0, 2, 2, 1}}, +1},
        {"blocked on the right", {{0, 4, 2, 0}, {0, 6, 2, 1}}, -1},
        {"no neighbour", {{0, 4, 2, 0}}, 0},
    };
    for (const Case& c : cases) {
        CGameField board(&cfg, screen, "", &score);
        ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, c.tiles))) << c.what;
        CDie* d = gamefix::TileAt(board, 0, 4, 2);
        const double x0 = d->GetPicture()->x;
        d->StartRemoval();
        EXPECT_EQ(d->GetEffect(), CDie::EffectSlide);
        // Taken out of the grid only after StartRemoval, so the slide begins with the tile still
        // in its place beside the neighbour.
        d->RemoveFromGrid();
        int steps = 0;
        while (!d->StepRemoval() && steps < 100) ++steps;
        // The loop counts only the calls that returned false, so the finishing call is added: 20 +
        // 1 = 21.
        EXPECT_EQ(steps + 1, 21) << c.what;
        const double moved = d->GetPicture()->x - x0;
        // 42 pixels in 21 steps is 2 a step. The absolute value is compared because a tile with no
        // neighbour may go either way.
        EXPECT_DOUBLE_EQ(std::fabs(moved), 42.0) << c.what;
        if (c.direction != 0) {
            EXPECT_EQ(moved > 0 ? 1 : -1, c.direction) << c.what;
        }
        EXPECT_EQ(d->GetBody()->level, 255);
        EXPECT_LE(d->GetPicture()->level, 255);

        // Works after the slide and after RemoveFromGrid, since the tile still knows its layer and
        // can work out its home position from it.
        d->ResetVisual();
        OPoint3 home = d->GetLayer()->CellToScreen(4, 2);
        EXPECT_DOUBLE_EQ(d->GetPicture()->x, home.x);
        EXPECT_DOUBLE_EQ(d->GetPicture()->z, home.z);
        EXPECT_EQ(d->GetPicture()->level, 0);
        EXPECT_DOUBLE_EQ(d->GetBody()->z, home.z + 0.002);
    }
}

TEST_F(DieTest, SparklesRiseFadeAndEndWithTheirParticles) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 4, 2, 0}})));
    CDie* d = board.Board()[0];
    d->StartRemoval();
    ASSERT_TRUE(d->IsRemoving());
    EXPECT_EQ(d->GetEffect(), CDie::EffectSparkles);
    // A copy of the list, because the tile's own list becomes empty as the effect runs. The
    // pointers in it are used only before the first step.
    const std::vector<OClip*> particles = d->GetParticles();
    ASSERT_GE(particles.size(), 3u);
    EXPECT_TRUE(particles[0]->visible);
    // Only the first particle starts out visible and playing; the rest exist on the screen from
    // the start but wait hidden.
    EXPECT_FALSE(particles[0]->stopped);
    for (std::size_t i = 1; i < particles.size(); ++i) EXPECT_FALSE(particles[i]->visible);
    for (OClip* p : particles) {
        EXPECT_TRUE(screen->HasClip(p));
        // The particles lie 100 in front of the picture, and a negative vy moves them up the
        // screen.
        EXPECT_DOUBLE_EQ(p->z, d->GetPicture()->z - 100);
        EXPECT_LT(p->vy, 0);
    }
    // Starts at 1 because the call that finally returns true never reaches the increment in the
    // loop.
    int steps = 1;
    int maxLevel = 0;
    while (!d->StepRemoval()) {
        maxLevel = std::max<int>(maxLevel, d->GetPicture()->level);
        ASSERT_LT(++steps, 2000);
        // A frame is run between steps so that the particles on the screen can advance; the limit
        // above stops a removal that never ends.
        Frame();
    }
    EXPECT_GE(steps, 19);  // the first particle alone fades for 19 steps
    EXPECT_LE(maxLevel, 255);
    EXPECT_TRUE(d->GetParticles().empty());
    // The particles are recognised by their z, not by the saved pointers, which may no longer be
    // valid once the effect is over.
    for (OClip* p : screen->Clips()) EXPECT_NE(p->z, d->GetPicture()->z - 100);
}

TEST_F(DieTest, LongSparklesLeaveThePictureInvisibleNotASilhouette) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 4, 2, 0}})));
    CDie* d = board.Board()[0];
    d->StartRemoval();
    ASSERT_FALSE(d->GetParticles().empty());
    OClip* keep = d->GetParticles()[0];
    for (int i = 0; i < 40; ++i) {
        keep->SetLevel(0);  // one particle that goes on fading
        // The removal must stay unfinished as long as one particle lives, even when the tile
        // itself has long faded out.
        ASSERT_FALSE(d->StepRemoval());
        // The fade has to stop at 255 over all 40 steps. A level beyond full transparency would
        // bring the picture back as a silhouette.
        EXPECT_LE(d->GetPicture()->level, 255) << i;
        EXPECT_LE(d->GetShadow()->level, 255) << i;
        EXPECT_LE(d->GetBody()->level, 255) << i;
    }
    EXPECT_EQ(d->GetPicture()->level, 255);
}

TEST_F(DieTest, SparklesOfATinyPictureOrWithoutSmokeEndWithoutHanging) {
    // A one-pixel face: one point per pass, a particle in one pass of nine.
    OClip tiny;
    // One frame for each of the faces 0 to 41.
    testclips::AddSolidFrames(&tiny, 42, 1, 1, gamefix::FaceColour);
    cfg.m_game_skins = {&tiny};
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 4, 2, 0}, {0, 8, 2, 0}})));
    CDie* d = board.Board()[0];
    d->StartRemoval();
    // A pass adds one particle at most here, so the limit on passes also bounds the particles and
    // the search ends even when few are made.
    EXPECT_LE(d->GetParticles().size(), static_cast<std::size_t>(CDie::kMaxSparklePasses));
    int steps = 0;
    while (!d->StepRemoval()) ASSERT_LT(++steps, 2000);

    // The global owns its clip, so the old one is deleted before an empty one replaces it. The
    // first tile has finished its removal by now and no longer needs the smoke.
    delete TheSmokeClip;
    TheSmokeClip = new OClip();
    CDie* e = board.Board()[1];
    e->StartRemoval();
    EXPECT_TRUE(e->GetParticles().empty());
    // Without particles there is nothing to wait for, so the first step ends the removal.
    EXPECT_TRUE(e->StepRemoval());
    // The skin list must not keep pointing at the local clip, which is destroyed when the test
    // returns.
    cfg.m_game_skins = {tileSet, tileSet2};
}

TEST_F(DieTest, HoverMarkerSitsAtTheBodyCorner) {
    CGameField board(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 1, {{0, 4, 2, 0}})));
    CDie* d = board.Board()[0];
    // The marker belongs to the board, not to the tile; SetHover moves and shows this same clip,
    // so the pointer stays good throughout.
    OClip* marker = board.HoverMarker();
    EXPECT_FALSE(marker->visible);
    d->SetHover(true);
    EXPECT_TRUE(marker->visible);
    EXPECT_DOUBLE_EQ(marker->x, d->GetBody()->x - 1);
    EXPECT_DOUBLE_EQ(marker->y, d->GetBody()->y + d->GetBody()->width - marker->width + 1);
    EXPECT_DOUBLE_EQ(marker->z, d->GetBody()->z - 2);
    EXPECT_EQ(Sounds(SoundTileHover), 1);
    d->SetHover(false);
    EXPECT_FALSE(marker->visible);
}

TEST_F(DieTest, SwapPlaceExchangesPlacesLayersAndBodies) {
    CGameField board(&cfg, screen, "", &score);
    // The tile with face 6 lies under the upper one, so the exchange is made between two layers
    // with another tile in between.
    ASSERT_TRUE(gamefix::Load(board, Section(16, 8, 2, {{0, 2, 2, 5}, {0, 8, 2, 6}, {1, 8, 2, 7}})));
    CDie* a = gamefix::TileAt(board, 0, 2, 2);
    CDie* b = gamefix::TileAt(board, 1, 8, 2);
    // The coordinates are copied as values before the exchange, since the clips themselves move.
    OPoint3 pa(a->GetPicture()->x, a->GetPicture()->y, a->GetPicture()->z);
    OPoint3 pb(b->GetPicture()->x, b->GetPicture()->y, b->GetPicture()->z);
    CFieldLayer* la = a->GetLayer();
    CFieldLayer* lb = b->GetLayer();
    a->SwapPlaceWith(*b);
    // The faces stay with their tile objects; only place, layer and looks change hands.
    EXPECT_EQ(a->GetFace(), 5);
    EXPECT_EQ(b->GetFace(), 7);
    EXPECT_EQ(a->GetLayer(), lb);
    EXPECT_EQ(b->GetLayer(), la);
    EXPECT_EQ(a->GetX(), 8);
    EXPECT_EQ(b->GetX(), 2);
    EXPECT_DOUBLE_EQ(a->GetPicture()->x, pb.x);
    EXPECT_DOUBLE_EQ(b->GetPicture()->z, pa.z);
    EXPECT_DOUBLE_EQ(a->GetBody()->z, pb.z + 0.002);
    // The body is the picture of the new layer.
    EXPECT_EQ(a->GetBody()->GetFrameBitmap(0)->GetPixel(0, 0), 0x705001);
    // The test pictures of the two layers differ in the last digit, 1 for the upper and 0 for the
    // lower, so a pixel tells which body a tile wears.
    EXPECT_EQ(b->GetBody()->GetFrameBitmap(0)->GetPixel(0, 0), 0x705000);
    EXPECT_TRUE(screen->HasClip(a->GetBody()));
    ASSERT_NE(a->GetShadow(), nullptr);
    EXPECT_DOUBLE_EQ(a->GetShadow()->x, a->GetBody()->x - 4);
    // The shadow must follow the new body: 4 to its left and 0.03 behind it.
    EXPECT_DOUBLE_EQ(a->GetShadow()->z, a->GetBody()->z + 0.03);
}
