/*
 * Checks how a bubble button turns mouse positions into a hover look and releases into reports.
 * Moves and releases go to the button directly or through the screen; an accepted release leaves a
 * click pending, and the next screen Tick records the button in widgetCommands or hands it to the
 * onWidgetCommand handler. The template clips come from a kit::Bubble local to the test, whose
 * argument is the number of looks and decides what hover and the overlay can show.
 */
#include <gtest/gtest.h>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "interface/CBubleButton.h"
#include "support/KitFixtures.h"

using kit::KitTest;
using kit::RecordingScreen;

namespace {

// A button "Ok" on two pieces at (100, 50): left cap 100..109, pieces
// 110..133, right cap 134..143, rows 50..79. The caps' top-left 3 x 3 pixels
// are key-coloured.
struct CBubleButtonTest : kit::ScreenTest {
    CBubleButtonTest() : ScreenTest(8, 10) {}

    // The screen takes the button through AddWidget, so tests free it with RemoveWidget rather
    // than delete. The templates in b stay with the test.
    CBubleButton* Make(const kit::Bubble& b, bool overlay = false, unsigned pieces = 2) {
        auto* button = new CBubleButton(screen, font, 0, nullptr, b.left, b.right, b.piece, pieces, overlay);
        button->SetText("Ok", 100, 50, 0, 0);
        screen->AddWidget(button);
        return button;
    }
};

TEST_F(CBubleButtonTest, HoverFollowsTheRectangleAndTheKeyedCorners) {
    kit::Bubble bubble(2);
    CBubleButton* b = Make(bubble);
    struct Case {
        int x, y;
        bool over;
    } cases[] = {
        {100, 60, true},   // the left edge counts
        {143, 79, true},   // the bottom-right corner
        {99, 60, false},   {144, 60, false}, {120, 80, false}, {120, 49, false},
        {101, 51, false},  // key-coloured corner of the left cap
        {103, 51, true},   // just beside it
        {134, 50, false},  // the right cap's keyed corner
    };
    // The cases share one button, so a miss after a hit also checks that hover ends and the parts
    // return to sub clip 0.
    for (const Case& c : cases) {
        EXPECT_EQ(b->OnMouseMove(c.x, c.y, false), c.over) << c.x << "," << c.y;
        EXPECT_EQ(b->IsHovered(), c.over);
        int sub = c.over ? 1 : 0;
        EXPECT_EQ(b->Pieces()[0]->GetSubClipIndex(), sub);
        EXPECT_EQ(b->Pieces()[1]->GetSubClipIndex(), sub);
        EXPECT_EQ(b->LeftCap()->GetSubClipIndex(), sub);
        EXPECT_EQ(b->RightCap()->GetSubClipIndex(), sub);
    }
    // The screen routes moves in window coordinates minus its own place.
    RecordingScreen moved(&win, 50, 20, 400, 300);
    auto* m = new CBubleButton(&moved, font, 0, nullptr, bubble.left, bubble.right, bubble.piece, 2, false);
    m->SetText("Ok", 100, 50, 0, 0);
    moved.AddWidget(m);
    // 170 - 50 = 120 and 80 - 20 = 60, a point on the first piece; unshifted, 170 would miss the
    // button, which ends at 143.
    moved.OnMouseMove(170, 80);
    EXPECT_TRUE(m->IsHovered());

    // A text set while hovered shows the hover look at once.
    b->OnMouseMove(120, 60, false);
    b->SetText("OK", 100, 50, 0, 0);
    EXPECT_EQ(b->Pieces()[0]->GetSubClipIndex(), 1);
}

TEST_F(CBubleButtonTest, ClickIsReportedOnTheNextTickOnly) {
    kit::Bubble bubble(2);
    CBubleButton* b = Make(bubble);
    screen->OnLButtonDown(120, 60);
    EXPECT_FALSE(b->IsClickPending());
    screen->OnLButtonUp(120, 60);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(b->IsClickPending());
    EXPECT_TRUE(screen->widgetCommands.empty());
    screen->Tick(30);
    ASSERT_EQ(screen->widgetCommands.size(), 1u);
    EXPECT_EQ(screen->widgetCommands[0], b);
    screen->Tick(30);
    EXPECT_EQ(screen->widgetCommands.size(), 1u);

    // Auto release changes nothing on a bubble button.
    b->SetAutoRelease(true, 500);
    // A release counts without a press before it.
    screen->OnLButtonUp(120, 60);
    screen->Tick(30);
    EXPECT_EQ(screen->widgetCommands.size(), 2u);
    EXPECT_FALSE(b->IsFading());
}

TEST_F(CBubleButtonTest, ReleasesOnEdgesCornersAndHiddenButtons) {
    kit::Bubble bubble(2);
    CBubleButton* b = Make(bubble);
    // The edges themselves take no click.
    for (auto [x, y] : {std::pair{100, 60}, {143, 60}, {120, 50}, {120, 79}}) {
        EXPECT_FALSE(b->OnLButtonUp(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(b->OnLButtonUp(101, 60));
    EXPECT_TRUE(b->IsClickPending());
    // Delivers the report of the release at (101, 60), the one still counted after the corner
    // click.
    screen->Tick(30);

    // A keyed corner inside the rectangle: the click sound, but no report.
    hb.ClearLog();
    screen->OnLButtonUp(101, 51);
    EXPECT_EQ(Clicks(), 1);
    screen->Tick(30);
    EXPECT_EQ(screen->widgetCommands.size(), 1u);

    // Hidden: neither hover nor clicks.
    b->Hide();
    EXPECT_FALSE(b->OnMouseMove(120, 60, false));
    EXPECT_FALSE(b->OnLButtonUp(120, 60));
    b->Show();
    EXPECT_TRUE(b->OnLButtonUp(120, 60));
}

TEST_F(CBubleButtonTest, SingleLookTemplatesDoNotChangeOnHover) {
    kit::Bubble bubble(1);
    CBubleButton* b = Make(bubble);
    int before = b->Pieces()[0]->FrameId();
    // Hover is still reported, but with one look there is no second sub clip to switch to.
    EXPECT_TRUE(b->OnMouseMove(120, 60, false));
    EXPECT_EQ(b->Pieces()[0]->FrameId(), before);
    EXPECT_EQ(b->Pieces()[0]->GetSubClipIndex(), 0);
}

TEST_F(CBubleButtonTest, OverlayFromFourAndTwoLooks) {
    kit::Bubble four(4);
    // With four looks the parts use the first two and the overlay the last two, each pair as
    // normal and hover. The overlay's own sub clip index is therefore 1 when it shows the fourth
    // look.
    CBubleButton* b = Make(four, true);
    ASSERT_NE(b->OverlayLeftCap(), nullptr);
    ASSERT_NE(b->OverlayRightCap(), nullptr);
    ASSERT_EQ(b->OverlayPieces().size(), 2u);
    // In front of their parts, showing the templates' third look.
    EXPECT_DOUBLE_EQ(b->OverlayPieces()[1]->x, b->Pieces()[1]->x);
    EXPECT_NEAR(b->OverlayPieces()[1]->z, b->Pieces()[1]->z - 0.01, 1e-12);
    EXPECT_NEAR(b->OverlayLeftCap()->z, b->LeftCap()->z - 0.01, 1e-12);
    OBitmap* shown = b->OverlayPieces()[0]->display[0];
    EXPECT_EQ(shown->GetPixel(5, 5), kit::PartColour(0x600000, 2));
    EXPECT_TRUE(b->OnMouseMove(120, 60, false));
    EXPECT_EQ(b->OverlayPieces()[0]->display[0]->GetPixel(5, 5), kit::PartColour(0x600000, 3));
    EXPECT_EQ(b->Pieces()[0]->GetSubClipIndex(), 1);
    EXPECT_EQ(b->OverlayLeftCap()->GetSubClipIndex(), 1);
    b->SetPos(300, 200, -5);
    EXPECT_DOUBLE_EQ(b->OverlayRightCap()->x, b->RightCap()->x);
    // Smaller z is nearer: the cap lies 0.001 behind the text and its overlay 0.01 in front of the
    // cap, at -5.009.
    EXPECT_NEAR(b->OverlayRightCap()->z, -5 + 0.001 - 0.01, 1e-12);
    b->Hide();
    EXPECT_FALSE(b->OverlayPieces()[0]->visible);
    b->SetLevel(77);
    EXPECT_EQ(b->OverlayLeftCap()->level, 77);
    size_t before = screen->Clips().size();
    screen->RemoveWidget(b, true);
    EXPECT_EQ(screen->Clips().size(), before - (2 + 2 + 2 + 2 + 2));  // glyphs, parts, overlay

    kit::Bubble two(2);
    CBubleButton* t = Make(two, true);
    ASSERT_EQ(t->OverlayPieces().size(), 2u);
    EXPECT_EQ(t->OverlayPieces()[0]->display[0]->GetPixel(5, 5), kit::PartColour(0x600000, 1));
    EXPECT_TRUE(t->OnMouseMove(120, 60, false));
    EXPECT_EQ(t->OverlayPieces()[0]->display[0], nullptr);  // its hover look is empty
}

TEST_F(CBubleButtonTest, OverlayFromTemplatesWithoutLooksDoesNotFail) {
    for (int subs : {0, 1, 3}) {
        // The templates live for one pass only, so the button is removed before they go. None of
        // these counts yields an overlay, and moving or clicking must cope with null overlay caps.
        kit::Bubble odd(subs);
        CBubleButton* b = Make(odd, true);
        EXPECT_EQ(b->OverlayLeftCap(), nullptr);
        EXPECT_TRUE(b->OverlayPieces().empty());
        EXPECT_TRUE(b->OnMouseMove(120, 60, false));
        EXPECT_TRUE(b->OnLButtonUp(120, 60));
        screen->Tick(30);
        b->SetPos(10, 10, 0);
        screen->RemoveWidget(b, true);
    }
    EXPECT_EQ(screen->widgetCommands.size(), 3u);
}

TEST_F(CBubleButtonTest, HandlerMayDeleteTheReportingButton) {
    kit::Bubble bubble(2);
    CBubleButton* b = Make(bubble, true);
    CBubleButton* other = Make(bubble, true);
    // Make put both buttons at 100; this moves one to 300, so (120, 60) and (320, 60) each hit a
    // single button.
    other->SetText("Ok", 300, 50, 0, 0);
    // Runs inside Tick, from the button's own report, so neither the screen nor the button may
    // touch the button once the handler returns.
    screen->onWidgetCommand = [&](CLabel* w) { screen->RemoveWidget(w, true); };
    screen->OnLButtonUp(120, 60);
    screen->Tick(30);
    EXPECT_FALSE(screen->HasWidget(b));
    EXPECT_TRUE(screen->HasWidget(other));
    screen->OnLButtonUp(320, 60);
    screen->Tick(30);
    EXPECT_TRUE(screen->Widgets().empty());
    EXPECT_TRUE(screen->Clips().empty());
}

TEST_F(CBubleButtonTest, ResetPressPutsGlyphsHomeAtTheLabelsLevel) {
    kit::Bubble bubble(2);
    CBubleButton* b = Make(bubble);
    b->SetLevel(40);
    b->Glyph(0)->x += 3;
    // Brings the displaced glyph back and leaves it at the label's level, 40, rather than a fixed
    // one.
    b->ResetPress();
    EXPECT_DOUBLE_EQ(b->Glyph(0)->x, b->Home(0).x);
    EXPECT_EQ(b->Glyph(0)->level, 40);
    EXPECT_FALSE(b->IsFading());
    EXPECT_TRUE(b->IsFadeUp());
    EXPECT_EQ(b->GetStyle(), CBubleButton::StyleBubble);
}

}  // namespace
