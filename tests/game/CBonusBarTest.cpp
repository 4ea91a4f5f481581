/*
 * Steps a bonus bar by hand and checks where its caption, number and picture stand and how its
 * smoke bubbles come and go. Init puts the parts on the screen, Show starts the bubbles, Update
 * makes and fades them, and Release takes the parts away. The bar and the screen both know a
 * bubble: the bar can drop it from its list while the screen still holds it until the next frame.
 * Font, configuration and smoke clip are globals, which the tests swap and put back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/OClip.h"
#include "engine/OUtil.h"
#include "game/CBonusBar.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "support/GameFixtures.h"

namespace {

// Third glyph font of 10 x 14 cells, a 28 x 22 bonus picture, and the
// fixture's smoke clip of twelve 8 x 8 frames.
struct CBonusBarTest : gamefix::GameTest {
    OClip* oldFont = nullptr;
    CMahJongCfg* oldCfg = nullptr;
    CBonusBar bar;
    // Set by tests that release the bar themselves, so that TearDown does not do it again.
    bool released = false;

    void SetUp() override {
        GameTest::SetUp();
        oldFont = TheGlyphFonts[2];
        TheGlyphFonts[2] = font;
        oldCfg = TheScreenCfg;
        TheScreenCfg = &cfg;
        testclips::AddSolidFrames(&cfg.m_bonus_clip, 1, 28, 22, [](int) { return 0xC0A000; });
        // Bubbles depend on random draws; a fixed seed makes each run repeat them.
        OSrand(7);
    }
    void TearDown() override {
        // The bar goes first, while its font, configuration and screen are still in place.
        if (!released) bar.Release();
        TheGlyphFonts[2] = oldFont;
        TheScreenCfg = oldCfg;
        GameTest::TearDown();
    }
    // Steps until the bar has made its first bubble; that bubble.
    OClip* FirstBubble() {
        // A step need not make a bubble, hence the loop; the limit turns a bar that makes none
        // into a null result instead of a hang.
        for (int i = 0; i < 100 && bar.Bubbles().empty(); ++i) bar.Update(30);
        return bar.Bubbles().empty() ? nullptr : bar.Bubbles().front();
    }
    // The number's digit sprites, top first.
    std::vector<OClip*> Digits() const {
        std::vector<OClip*> d;
        for (int i = 0; i < 16; ++i)
            if (bar.Number()->Glyph(i)) d.push_back(bar.Number()->Glyph(i));
        return d;
    }
};

}  // namespace

TEST_F(CBonusBarTest, StartsHiddenWithItsPartsOnTheScreen) {
    bar.Init(screen, 20, 140, 4);
    // Four units of 0.3 glyph widths: the centre 6 pixels in, the caption column half a glyph left of it.
    EXPECT_DOUBLE_EQ(bar.CenterX(), 26.0);
    EXPECT_EQ(bar.X(), 21);
    EXPECT_FALSE(bar.IsShown());
    EXPECT_FALSE(bar.Caption()->IsShown());
    EXPECT_FALSE(bar.Number()->IsShown());
    EXPECT_TRUE(screen->HasWidget(bar.Caption()));
    EXPECT_TRUE(screen->HasWidget(bar.Number()));
    EXPECT_TRUE(screen->HasClip(bar.Picture()));
    EXPECT_STREQ(bar.Caption()->GetText(), "B\nO\nN\nU\nS");
    EXPECT_STREQ(bar.Number()->GetText(), "0");
    // Half the picture's width of 28 left of the centre line.
    EXPECT_EQ(bar.Picture()->x, 26 - 14);
    EXPECT_EQ(bar.Picture()->z, -1000);
    // The letters stand one below the other in one column.
    OClip* b = bar.Caption()->Glyph(0);
    // Line breaks count as glyph positions too, so the fifth letter has index 8. It stands four
    // rows of 14 pixels below the first.
    OClip* s = bar.Caption()->Glyph(8);
    ASSERT_TRUE(b && s);
    EXPECT_EQ(b->x, s->x);
    EXPECT_GT(s->y, b->y + 4 * 14 - 1);

    bar.Release();
    released = true;
    EXPECT_TRUE(screen->Widgets().empty());
    EXPECT_TRUE(screen->Clips().empty());
}

TEST_F(CBonusBarTest, TheValueStandsDownwardsCentredAndPushesThePictureDown) {
    bar.Init(screen, 20, 140, 4);
    bar.SetValue(150);
    std::vector<OClip*> digits = Digits();
    ASSERT_EQ(digits.size(), 3u);
    const double captionEnd = bar.Caption()->GetEndPos().y;
    // A gap of 5 pixels separates caption and number, and the same gap follows between number and
    // picture.
    EXPECT_DOUBLE_EQ(digits[0]->y, captionEnd + 5.0);
    for (OClip* d : digits) EXPECT_DOUBLE_EQ(d->x + d->width / 2.0, bar.CenterX());
    EXPECT_LT(digits[0]->y, digits[1]->y);
    EXPECT_LT(digits[1]->y, digits[2]->y);
    EXPECT_DOUBLE_EQ(bar.Picture()->y, bar.Number()->GetEndPos().y + 5.0);
    // Kept as numbers because the next SetValue replaces the sprites that digits points to.
    const double three = bar.Picture()->y, firstDigit = digits[0]->y;
    bar.SetValue(7);  // new digit sprites
    EXPECT_LT(bar.Picture()->y, three);
    EXPECT_GT(bar.Picture()->y, firstDigit);
}

TEST_F(CBonusBarTest, BubblesOnlyWhileShownAndGoneAfterHideOrShow) {
    bar.Init(screen, 20, 140, 4);
    for (int i = 0; i < 50; ++i) bar.Update(30);
    EXPECT_TRUE(bar.Bubbles().empty());
    // The clip count without bubbles, to which the screen must return later.
    const size_t parts = screen->Clips().size();

    bar.Show();
    for (int i = 0; i < 50; ++i) bar.Update(30);
    ASSERT_FALSE(bar.Bubbles().empty());
    for (OClip* b : bar.Bubbles()) {
        EXPECT_TRUE(screen->HasClip(b));
        EXPECT_GE(b->vy, 1);
        EXPECT_LE(b->vy, 3);
        EXPECT_LE(b->x, bar.CenterX());
        EXPECT_GT(b->x, bar.CenterX() - 12);  // within 0.3 x 4 glyph widths
        EXPECT_EQ(b->width, 8);
    }
    bar.Hide();
    EXPECT_TRUE(bar.Bubbles().empty());
    // Hide empties the bar's list at once, but the clips stay on the screen until a frame is run.
    EXPECT_GT(screen->Clips().size(), parts);
    Frame();
    EXPECT_EQ(screen->Clips().size(), parts);  // the screen took the faded bubbles away

    bar.Show();
    for (int i = 0; i < 50; ++i) bar.Update(30);
    ASSERT_FALSE(bar.Bubbles().empty());
    bar.Show();  // deletes them at once
    EXPECT_TRUE(bar.Bubbles().empty());
    EXPECT_EQ(screen->Clips().size(), parts);
}

TEST_F(CBonusBarTest, BubblesFadeFromTheBarsLevelTwoLevelsAStep) {
    bar.Init(screen, 20, 140, 4);
    bar.Show();
    bar.SetAlpha(200);
    EXPECT_EQ(bar.Picture()->level, 200);
    EXPECT_EQ(bar.Caption()->GetLevel(), 200);
    OClip* first = FirstBubble();
    ASSERT_TRUE(first);
    // A bubble starts at the bar's level of 200 and gains 2 in the step that makes it.
    EXPECT_EQ(first->level, 202);  // made and faded in the same step
    int steps = 1;
    while (std::find(bar.Bubbles().begin(), bar.Bubbles().end(), first) != bar.Bubbles().end()) {
        bar.Update(30);
        ++steps;
        ASSERT_LT(steps, 100);
    }
    // After 27 steps the level is 200 + 54 = 254; the 28th would reach 256, past 255, and the
    // bubble leaves the list.
    EXPECT_EQ(steps, 28);
    // The sprite can still be read here, since no frame has run in which the screen could take it
    // away.
    EXPECT_EQ(first->life, 0);
    bar.SetAlpha(0);
    OClip* opaque = nullptr;
    for (int i = 0; i < 100 && !opaque; ++i) {
        bar.Update(30);
        for (OClip* b : bar.Bubbles())
            if (b->level == 2) opaque = b;
    }
    EXPECT_TRUE(opaque);
}

TEST_F(CBonusBarTest, NoSmokeFramesMakeNoBubblesAndANarrowColumnStillWorks) {
    OClip* smoke = TheSmokeClip;
    OClip empty;
    TheSmokeClip = &empty;
    bar.Init(screen, 20, 140, 4);
    bar.Show();
    for (int i = 0; i < 50; ++i) bar.Update(30);
    EXPECT_TRUE(bar.Bubbles().empty());
    // A missing clip must act like one without frames.
    TheSmokeClip = nullptr;
    for (int i = 0; i < 50; ++i) bar.Update(30);
    EXPECT_TRUE(bar.Bubbles().empty());
    // Put back before the second bar, whose bubbles need real frames.
    TheSmokeClip = smoke;
    bar.Release();

    CBonusBar narrow;  // width 0: every bubble on the centre line
    narrow.Init(screen, 20, 140, 0);
    narrow.Show();
    for (int i = 0; i < 50; ++i) narrow.Update(30);
    ASSERT_FALSE(narrow.Bubbles().empty());
    for (OClip* b : narrow.Bubbles()) EXPECT_EQ(b->x, narrow.CenterX());
    narrow.Release();
    released = true;
}
