#include <gtest/gtest.h>

#include <cmath>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "interface/AFramedWnd.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "support/KitFixtures.h"

using kit::KitTest;
using kit::RecordingScreen;

namespace {

// The picture of the screen below: every pixel tells where it is.
int Pattern(int x, int y) { return ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x90; }

// What the drop shadow makes of a pixel: black at level 180 over it.
int Darkened(int rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return ((r * 180 / 256) << 16) | ((g * 180 / 256) << 8) | (b * 180 / 256);
}

// A dialog with Ok and cancel that closes with 0 and 1, and a frame picture
// that leaves the right and bottom 5 pixels free.
struct TestDialog : AFramedWnd {
    int oks = 0, cancels = 0;
    TestDialog(OWindow* win, int x, int y, int w, int h, OClip* font, const kit::Bubble& b)
        : AFramedWnd(win, x, y, w, h) {
        ok_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 2, true);
        ok_->SetText("Ok", 30, 200, -10, 0);
        cancel_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 9, true);
        cancel_->SetText("Abbrechen", 200, 200, -10, 0);
        frame_->AddFrame(testclips::SolidFrame(w - 5, h - 5, 0x203040));
        Create();
    }
    void OnOk() override {
        ++oks;
        Deactivate(0);
    }
    void OnCancel() override {
        ++cancels;
        Deactivate(1);
    }
};

struct AFramedWndTest : KitTest {
    OClip* font = kit::GlyphFont(8, 10);
    kit::Bubble bubble;
    OEngine* slot = nullptr;
    RecordingScreen* below = nullptr;

    void SetUp() override {
        KitTest::SetUp();
        below = new RecordingScreen(&win, 0, 0, 800, 600);
        auto* picture = new OClip();
        auto* frame = new OBitmap();
        frame->Create(800, 600, 0);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) frame->SetPixel(x, y, Pattern(x, y));
        picture->AddFrame(frame);
        picture->SetPos(0, 0, 100);
        below->AddClip(picture);
        below->Activate(&slot);
    }
    void TearDown() override {
        delete below;
        delete font;
        KitTest::TearDown();
    }
};

TEST_F(AFramedWndTest, ShadowsShowTheScreenBelowDarkenedBeyondTheirFirstFivePixels) {
    TestDialog d(&win, 100, 50, 400, 300, font, bubble);
    d.Activate(&slot);
    ASSERT_EQ(slot, &d);
    ASSERT_NE(d.BottomShadow(), nullptr);
    ASSERT_NE(d.RightShadow(), nullptr);
    EXPECT_DOUBLE_EQ(d.BottomShadow()->y, 295);
    EXPECT_DOUBLE_EQ(d.RightShadow()->x, 395);
    EXPECT_DOUBLE_EQ(d.RightShadow()->z, 25);
    const OBitmap* back = d.BackBuffer();
    ASSERT_NE(back, nullptr);

    // Bottom 5 rows: the screen below's rows 345 to 349 from x = 100 on,
    // darkened from x = 105.
    for (int r = 0; r < 5; ++r) {
        for (int x = 0; x < 400; x += (x < 10 ? 1 : 37)) {
            int src = Pattern(100 + x, 345 + r);
            EXPECT_EQ(back->GetPixel(x, 295 + r), x < 5 ? src : Darkened(src)) << x << "," << r;
        }
    }
    // Right 5 columns: columns 495 to 499 from y = 50 on, darkened from y = 55.
    for (int c = 0; c < 5; ++c) {
        for (int y = 0; y < 300; y += (y < 10 ? 1 : 29)) {
            int src = Pattern(495 + c, 50 + y);
            EXPECT_EQ(back->GetPixel(395 + c, y), y < 5 ? src : Darkened(src)) << c << "," << y;
        }
    }
    // The frame in front, and the dialog in the window at its place.
    EXPECT_EQ(back->GetPixel(200, 100), 0x203040);
    EXPECT_EQ(hb.PixelAt(100 + 200, 50 + 296), static_cast<uint32_t>(Darkened(Pattern(300, 346))));
    EXPECT_EQ(d.GetBackgroundColor(), 0x696969);

    // Closing drops the shadows; a second opening makes new ones.
    d.Deactivate(1);
    EXPECT_EQ(d.BottomShadow(), nullptr);
    EXPECT_EQ(slot, below);
    EXPECT_EQ(below->closed.back(), std::make_pair(static_cast<OEngine*>(&d), 1));
    size_t sprites = d.Clips().size();
    d.Activate(&slot);
    EXPECT_EQ(d.Clips().size(), sprites + 2);
    d.Deactivate(0);
}

TEST_F(AFramedWndTest, FullWidthScreenHasNoShadows) {
    TestDialog menu(&win, 0, 0, 800, 600, font, bubble);
    size_t sprites = menu.Clips().size();
    menu.Activate(&slot);
    EXPECT_EQ(menu.BottomShadow(), nullptr);
    EXPECT_EQ(menu.RightShadow(), nullptr);
    EXPECT_EQ(menu.Clips().size(), sprites);
    menu.Deactivate(0);
    EXPECT_EQ(slot, below);
}

TEST_F(AFramedWndTest, EnterAndEscapeAnswerOkAndCancel) {
    TestDialog d(&win, 100, 50, 400, 300, font, bubble);
    d.Activate(&slot);
    d.OnKeyDown(plat::VK_A, 0);  // other keys never close
    EXPECT_EQ(slot, &d);
    d.OnKeyDown(13, 0);
    EXPECT_EQ(d.oks, 1);
    EXPECT_EQ(below->closed.back(), std::make_pair(static_cast<OEngine*>(&d), 0));
    d.Activate(&slot);
    d.OnKeyDown(27, 0);
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(below->closed.back(), std::make_pair(static_cast<OEngine*>(&d), 1));
    EXPECT_EQ(slot, below);
}

TEST_F(AFramedWndTest, ButtonsCloseOnTheTickAfterTheirRelease) {
    TestDialog d(&win, 100, 50, 400, 300, font, bubble);
    d.Activate(&slot);
    // "Abbrechen" lies at 200..327 in the dialog, 300..427 in the window.
    d.OnLButtonUp(100 + 250, 50 + 215);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(slot, &d);
    d.Tick(30);
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(slot, below);
    // A command from some other widget is left alone.
    d.OnCommand(static_cast<CLabel*>(nullptr));
    d.OnCommand(d.Title());
    EXPECT_EQ(d.oks + d.cancels, 1);
}

TEST_F(AFramedWndTest, ControlReleaseSoundsOnceForTheControlAndOnceForEachWidget) {
    TestDialog d(&win, 100, 50, 400, 300, font, bubble);
    auto* control = new OClipButton();
    testclips::AddSubClips(control, {1, 1, 1}, 60, 40);
    control->SetPos(20, 190, -20);
    d.AddControl(control);
    d.Activate(&slot);
    d.OnLButtonDown(100 + 50, 50 + 210);
    d.OnLButtonUp(100 + 50, 50 + 210);  // over the control and the Ok button
    EXPECT_EQ(Clicks(), 2);
    d.OnLButtonDown(100 + 25, 50 + 225);
    d.OnLButtonUp(100 + 25, 50 + 225);  // the control only
    EXPECT_EQ(Clicks(), 3);
    d.Deactivate(1);
}

TEST_F(AFramedWndTest, TitleIsCentredOnABubbleOfOnePiecePerCharacter) {
    TheGlyphFonts[0] = font;
    TheTitleBubble = {bubble.left, bubble.right, bubble.piece};
    {
        TestDialog d(&win, 100, 50, 400, 300, font, bubble);
        d.SetTitle("Dieses", 0);
        CLabel* t = d.Title();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(d.HasWidget(t));
        EXPECT_EQ(t->Pieces().size(), 6u);
        EXPECT_EQ(t->GetWidth(), 10 + 6 * 12 + 10);
        EXPECT_DOUBLE_EQ(t->GetPos().x, std::floor((400 - 5 - 92) / 2.0));
        EXPECT_DOUBLE_EQ(t->GetPos().y, 15);
        EXPECT_EQ(t->GetTag(), 36);
        EXPECT_NE(t->Glyph(0), nullptr);
        d.SetTitle("Neu", 5);  // replaces the title; no such font: no glyphs
        EXPECT_EQ(d.Title()->Pieces().size(), 3u);
        EXPECT_EQ(d.Title()->Glyph(0), nullptr);
    }
    TheGlyphFonts[0] = nullptr;
    TheTitleBubble = {};
}

}  // namespace
