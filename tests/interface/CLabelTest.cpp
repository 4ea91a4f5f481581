#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "interface/CLabel.h"
#include "support/KitFixtures.h"

using kit::KitTest;
using kit::RecordingScreen;

namespace {

// Glyph cells of 20 x 30; caps 10 x 30 and pieces 12 x 30 (kit::Bubble).
struct CLabelTest : kit::ScreenTest {
    kit::Bubble bubble;

    CLabelTest() : ScreenTest(20, 30) {}
    CLabel* Plain() {
        auto* l = new CLabel(screen, font, 0, nullptr, nullptr, nullptr, nullptr, 0);
        screen->AddWidget(l);
        return l;
    }
    CLabel* OnBubble(unsigned pieces) {
        auto* l = new CLabel(screen, font, 0, nullptr, bubble.left, bubble.right, bubble.piece, pieces);
        screen->AddWidget(l);
        return l;
    }
    // The glyph frame a sprite shows, by its colour.
    static int FrameOf(const OClip* sprite) {
        return (sprite->Frames()[0]->GetPixel(0, 0) - kit::GlyphColour(0)) / 0x010101;
    }
};

TEST_F(CLabelTest, GlyphTable) {
    struct Case {
        unsigned char c;
        int glyph;
    } cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'a', 10}, {'Z', 35}, {'z', 35}, {'!', 36},
                 {'.', 37}, {'-', 38}, {':', 39}, {'?', 40}, {'@', 41}, {'_', 42}, {'^', 43},
                 {'+', 44}, {',', 45}, {'"', 47}, {'*', 48}, {'(', 49}, {')', 50}, {'\\', 51},
                 {'/', 52}, {'=', 53}, {0xE4, 54}, {0xF6, 55}, {0xDF, 56}, {0xFC, 57}, {'\'', 58},
                 {' ', -1}, {'\n', -1}, {0xC4, -1}, {'#', -1}, {0xFF, -1}};
    for (const Case& k : cases) EXPECT_EQ(CLabel::GlyphIndex(k.c), k.glyph) << int(k.c);

    CLabel* l = Plain();
    l->SetText("aA", 0, 0, 0, 0);
    EXPECT_EQ(FrameOf(l->Glyph(0)), 10);
    EXPECT_EQ(FrameOf(l->Glyph(1)), 10);
}

TEST_F(CLabelTest, PlainPositionsColumnsAndLineAdvance) {
    CLabel* l = Plain();
    // A blank keeps its column and gets no sprite.
    l->SetText("A B", 100, 50, 0, 0);
    ASSERT_NE(l->Glyph(0), nullptr);
    EXPECT_EQ(l->Glyph(1), nullptr);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 100);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 54);
    EXPECT_DOUBLE_EQ(l->Glyph(2)->x, 140);
    EXPECT_EQ(l->GetWidth(), 60);
    EXPECT_EQ(screen->Clips().size(), 2u);

    // Line feed: 1.2 x the font's 30 pixels; the new line starts at column 0.
    l->SetText("AB\nC", 100, 50, 0, 0);
    EXPECT_EQ(screen->Clips().size(), 3u);
    EXPECT_DOUBLE_EQ(l->Glyph(3)->x, 100);
    EXPECT_DOUBLE_EQ(l->Glyph(3)->y - l->Glyph(0)->y, 36);

    // A pitch sets the columns; a line height replaces the advance and the
    // text is laid out again where it was.
    l->SetText("AB\nC", 100, 50, 0, 25);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->x, 125);
    l->SetLineHeight(50);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 100);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 54);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->x, 125);
    EXPECT_DOUBLE_EQ(l->Glyph(3)->y, 104);

    // Later characters lie in front: index 3 at z - 0.03.
    l->SetText("ABCD", 0, 0, 5, 0);
    EXPECT_NEAR(l->Glyph(3)->z, 4.97, 1e-9);
    EXPECT_EQ(screen->Clips().front(), l->Glyph(0));  // sorted: the back first

    // Alternating offset: even characters 2 lower, odd 2 higher.
    l->SetAlternatingOffset(true);
    l->SetText("AB", 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 6);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->y, 2);
}

TEST_F(CLabelTest, BubbleCentringAndRefusingLongerTexts) {
    CLabel* l = OnBubble(4);
    l->SetText("AB", 100, 50, 0, 0);
    // Left cap at 100, pieces at 110, 122, 134, 146, right cap at 158.
    ASSERT_EQ(l->Pieces().size(), 4u);
    EXPECT_DOUBLE_EQ(l->LeftCap()->x, 100);
    EXPECT_DOUBLE_EQ(l->Pieces()[3]->x, 146);
    EXPECT_DOUBLE_EQ(l->RightCap()->x, 158);
    EXPECT_DOUBLE_EQ(l->LeftCap()->z, 0.001);
    // Centre (110 + 146 + 12) / 2 = 134; start 134 - 2 * 20 / 2 = 114.
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 114);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->x, 134);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 54);
    EXPECT_EQ(l->GetWidth(), 68);
    OPoint3 pos = l->GetPos(), end = l->GetEndPos();
    EXPECT_EQ(pos, OPoint3(100, 50, 0.001));
    EXPECT_EQ(end, OPoint3(168, 80, 0.001));

    // Five letters on four pieces: refused, the old text stays as it was.
    l->SetText("ABCDE", 0, 0, 0, 0);
    EXPECT_STREQ(l->GetText(), "AB");
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 114);
    EXPECT_EQ(l->Glyph(2), nullptr);
    EXPECT_EQ(screen->Clips().size(), 2u + 4u + 2u);

    // With a pitch the text width is length x pitch: 134 - 3 * 16 / 2 = 110.
    l->SetText("ABC", 100, 50, 0, 16);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 110);
    EXPECT_DOUBLE_EQ(l->Glyph(2)->x, 142);

    // Moving re-lays the bubble and re-centres the glyphs.
    l->SetPos(0, 0, -1);
    EXPECT_DOUBLE_EQ(l->LeftCap()->x, 0);
    EXPECT_DOUBLE_EQ(l->Pieces()[0]->x, 10);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, 10);
    EXPECT_DOUBLE_EQ(l->Home(0).x, 10);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 4);
    EXPECT_DOUBLE_EQ(l->Pieces()[0]->z, -0.999);
}

TEST_F(CLabelTest, PositionsOfEmptyAndGlyphlessLabels) {
    CLabel* l = Plain();
    EXPECT_EQ(l->GetPos(), OPoint3(-10000, -10000, -10000));
    EXPECT_EQ(l->GetEndPos(), OPoint3(-10000, -10000, -10000));
    EXPECT_EQ(l->GetWidth(), 0);

    l->SetText("A", 7, 8, 9, 0);
    EXPECT_EQ(l->GetPos(), OPoint3(7, 12, 9));
    EXPECT_EQ(l->GetEndPos(), OPoint3(27, 42, 9));

    // Only characters without glyphs: nothing to measure or draw.
    l->SetText(" \n#", 7, 8, 9, 0);
    EXPECT_EQ(l->GetWidth(), 0);
    EXPECT_EQ(l->GetPos(), OPoint3(-10000, -10000, -10000));
    EXPECT_TRUE(screen->Clips().empty());
    l->SetPos(1, 2, 3);
    l->SetAnimMode(CLabel::AnimFloat);
    l->SetPos(4, 5, 6);
    l->Tick(30);
    l->SetLineHeight(20);
    l->Hide();
    EXPECT_FALSE(l->IsShown());

    // No font at all: every character is without glyph.
    auto* none = new CLabel(screen, nullptr, 0, nullptr, bubble.left, bubble.right, bubble.piece, 3);
    screen->AddWidget(none);
    none->SetText("ABC", 0, 0, 0, 0);
    EXPECT_EQ(none->Glyph(0), nullptr);
    EXPECT_EQ(none->GetWidth(), 10 + 36 + 10);
}

TEST_F(CLabelTest, GlyphsBeyondTheFontsFramesAreLeftOut) {
    OClip* digits = kit::GlyphFont(20, 30, 10);  // frames 0 to 9 only
    auto* l = new CLabel(screen, digits, 0, nullptr, nullptr, nullptr, nullptr, 0);
    screen->AddWidget(l);
    l->SetText("1A2", 0, 0, 0, 0);
    EXPECT_NE(l->Glyph(0), nullptr);
    EXPECT_EQ(l->Glyph(1), nullptr);
    EXPECT_DOUBLE_EQ(l->Glyph(2)->x, 40);
    EXPECT_EQ(l->GetWidth(), 60);
    screen->RemoveWidget(l, true);
    delete digits;
}

TEST_F(CLabelTest, TextsLongerThan255AreCut) {
    std::string longText(300, 'A');
    CLabel* l = Plain();
    l->SetText(longText.c_str(), 0, 0, 0, 1);
    EXPECT_EQ(std::strlen(l->GetText()), 255u);
    EXPECT_NE(l->Glyph(254), nullptr);
    EXPECT_EQ(screen->Clips().size(), 255u);

    // A bubble long enough for the cut text takes it.
    CLabel* b = OnBubble(300);
    b->SetText(longText.c_str(), 0, 0, 0, 1);
    EXPECT_EQ(std::strlen(b->GetText()), 255u);
    EXPECT_EQ(b->Pieces().size(), 300u);

    // The label's own buffer may be passed back in.
    l->SetText(l->GetText() + 250, 0, 0, 0, 0);
    EXPECT_STREQ(l->GetText(), "AAAAA");
}

TEST_F(CLabelTest, ShowHideAndLevel) {
    CLabel* empty = Plain();
    empty->Hide();  // no text, no bubble: nothing changes
    EXPECT_TRUE(empty->IsShown());
    empty->SetText("A", 0, 0, 0, 0);
    EXPECT_TRUE(empty->Glyph(0)->visible);

    CLabel* l = OnBubble(2);
    l->SetText("AB", 0, 0, 0, 0);
    l->Hide();
    EXPECT_FALSE(l->Glyph(1)->visible);
    EXPECT_FALSE(l->LeftCap()->visible);
    EXPECT_FALSE(l->Pieces()[1]->visible);
    l->SetText("B", 0, 0, 0, 0);  // new sprites take the hidden state
    EXPECT_FALSE(l->Glyph(0)->visible);
    EXPECT_FALSE(l->Pieces()[0]->visible);
    l->Show();
    EXPECT_TRUE(l->Glyph(0)->visible);
    EXPECT_TRUE(l->RightCap()->visible);

    l->SetLevel(120);
    EXPECT_EQ(l->Glyph(0)->level, 120);
    EXPECT_EQ(l->Glyph(0)->Frames()[0]->level, 120);
    EXPECT_EQ(l->RightCap()->level, 120);
    EXPECT_EQ(l->Pieces()[1]->level, 120);
    l->SetText("A", 0, 0, 0, 0);
    EXPECT_EQ(l->Glyph(0)->level, 120);
}

TEST_F(CLabelTest, VerticalTextAndItsMove) {
    CLabel* l = Plain();
    l->SetTextVertical("12", 10, 20, 0, 0);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 24);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->y, 34);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->x, 10);
    l->SetPosVertical(10, 20, 0);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, 20);
    EXPECT_DOUBLE_EQ(l->Glyph(1)->y, 40);
    EXPECT_DOUBLE_EQ(l->Home(1).y, 40);

    CLabel* b = OnBubble(2);
    b->SetTextVertical("12", 10, 20, 0, 0);
    b->SetPosVertical(10, 20, 0);
    EXPECT_DOUBLE_EQ(b->Glyph(1)->y - b->Glyph(0)->y, 10);
}

TEST_F(CLabelTest, FloatingGlyphsStayNearHomeAndComeBack) {
    OSrand(7);
    CLabel* l = Plain();
    l->SetText("FLOAT ME", 100, 100, 0, 0);
    l->SetAnimMode(CLabel::AnimFloat);
    double furthest = 0;
    bool moved = false;
    for (int step = 0; step < 400; ++step) {
        screen->Tick(30);
        for (int i = 0; i < 8; ++i) {
            OClip* g = l->Glyph(i);
            if (!g) continue;
            double d = std::hypot(g->x - l->Home(i).x, g->y - l->Home(i).y);
            furthest = std::max(furthest, d);
            if (d > 0) moved = true;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(furthest, 6.0 + 1e-9);
    EXPECT_GT(furthest, 4.0);

    // Floating moves only the homes; leaving the mode puts the glyphs home.
    l->SetPos(200, 100, 0);
    EXPECT_NE(l->Home(0).x, 100);
    l->SetAnimMode(CLabel::AnimNone);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->x, l->Home(0).x);
    EXPECT_DOUBLE_EQ(l->Glyph(0)->y, l->Home(0).y);
}

TEST_F(CLabelTest, PressAnimationHidesAndEnds) {
    CLabel* l = Plain();
    l->SetText("AB", 0, 0, 0, 0);
    l->SetAnimMode(CLabel::AnimPress);
    l->SetAnimMode(CLabel::AnimFloat);  // ignored while pressing
    EXPECT_EQ(l->GetAnimMode(), CLabel::AnimPress);
    l->Tick(30);
    EXPECT_FALSE(l->IsShown());
    l->Tick(30);
    EXPECT_EQ(l->GetAnimMode(), CLabel::AnimNone);
    EXPECT_FALSE(l->IsShown());
}

TEST_F(CLabelTest, DestructorRemovesEverySprite) {
    CLabel* l = OnBubble(3);
    l->SetText("ABC", 0, 0, 0, 0);
    EXPECT_EQ(screen->Clips().size(), 3u + 3u + 2u);
    screen->RemoveWidget(l, true);
    EXPECT_TRUE(screen->Clips().empty());

    // A template without pictures gives no sprite, and no failure.
    OClip empty;
    auto* e = new CLabel(screen, font, 0, nullptr, &empty, &empty, &empty, 2);
    screen->AddWidget(e);
    e->SetText("AB", 10, 0, 0, 0);
    EXPECT_EQ(e->LeftCap(), nullptr);
    EXPECT_TRUE(e->Pieces().empty());
    EXPECT_EQ(screen->Clips().size(), 2u);
    EXPECT_EQ(e->GetWidth(), 40);
}

}  // namespace
