#include <gtest/gtest.h>

#include <memory>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "interface/AScrollBar.h"
#include "support/KitFixtures.h"
#include "support/TestClips.h"

namespace {

// A screen that hands its mouse, keys and ticks on to one slider, as the
// options screen does, in its own coordinates.
struct SliderScreen : kit::RecordingScreen {
    using RecordingScreen::RecordingScreen;
    AScrollBar* bar = nullptr;
    int reports = 0;
    OClip* OnLButtonDown(int x, int y) override {
        OClip* c = RecordingScreen::OnLButtonDown(x, y);
        bar->OnLButtonDown(x - X(), y - Y());
        return c;
    }
    OClip* OnLButtonUp(int x, int y) override {
        OClip* c = RecordingScreen::OnLButtonUp(x, y);
        bar->OnLButtonUp();
        return c;
    }
    OClip* OnMouseMove(int x, int y) override {
        OClip* c = RecordingScreen::OnMouseMove(x, y);
        bar->OnMouseMove(x - X(), y - Y());
        return c;
    }
    int OnKeyDown(int key, int modifiers) override {
        if (bar->OnKeyDown(key, modifiers)) ++reports;
        return 0;
    }
    void Tick(int elapsedMs) override {
        RecordingScreen::Tick(elapsedMs);
        if (bar->Tick(elapsedMs)) ++reports;
    }
};

// Track 420 x 12 at (100, 300); thumb 20 x 26 lying across it; arrows 20 x 20.
struct AScrollBarTest : kit::KitTest {
    std::unique_ptr<OClip> track{testclips::SolidClip(1, 420, 12, 0x304050)};
    std::unique_ptr<OClip> thumb{testclips::SubClipClip({1, 1, 1}, 20, 26)};
    std::unique_ptr<OClip> arrow{testclips::SubClipClip({1, 1, 1}, 20, 20)};
    std::unique_ptr<SliderScreen> screen;

    void SetUp() override {
        KitTest::SetUp();
        screen = std::make_unique<SliderScreen>(&win, 0, 0, 800, 600);
    }
    void TearDown() override {
        delete screen->bar;
        screen.reset();
        KitTest::TearDown();
    }
    AScrollBar* Make(OClip* first = nullptr, OClip* second = nullptr, OClip* trackPic = nullptr,
                     bool vertical = false) {
        delete screen->bar;
        screen->bar = new AScrollBar(screen.get(), first, second, trackPic ? trackPic : track.get(),
                                     thumb.get(), 100, 300, 460, vertical, -10);
        screen->bar->SetRange(0, 100, 1, 100);
        return screen->bar;
    }
    double Into(AScrollBar* b) const { return b->Thumb()->x - b->Track()->x; }
    // Presses on the thumb's middle, drags so that its left edge moves to
    // `into` pixels into the track, and releases.
    void Drag(AScrollBar* b, int into) {
        const int grabX = static_cast<int>(b->Thumb()->x) + 10, grabY = 310;
        screen->OnLButtonDown(grabX, grabY);
        screen->OnMouseMove(static_cast<int>(b->Track()->x) + into + 10, grabY + 40);
    }
};

}  // namespace

TEST_F(AScrollBarTest, LaysOutThePartsAndAddsThemToTheOwner) {
    AScrollBar* plain = Make();
    EXPECT_EQ(plain->Track()->x, 100);
    EXPECT_EQ(plain->Track()->y, 300);
    EXPECT_EQ(plain->Thumb()->x, 100);
    EXPECT_EQ(plain->Thumb()->y, 300 + 6 - 13);
    EXPECT_EQ(plain->Thumb()->z, -10);
    EXPECT_TRUE(screen->HasClip(plain->Track()));
    EXPECT_TRUE(screen->HasControl(plain->Thumb()));
    EXPECT_FALSE(plain->FirstArrow());

    AScrollBar* arrows = Make(arrow.get(), arrow.get());
    EXPECT_EQ(arrows->FirstArrow()->x, 100);
    EXPECT_EQ(arrows->SecondArrow()->x, 100 + 460 - 20);
    EXPECT_EQ(arrows->Track()->x, 120);
    EXPECT_EQ(arrows->Track()->y, 300 + 10 - 6);
    EXPECT_EQ(arrows->Thumb()->y, 300 + 10 - 13);
    EXPECT_EQ(screen->Controls().size(), 3u);
    EXPECT_EQ(screen->Clips().size(), 4u);  // the first slider's parts went with it

    std::unique_ptr<OClip> upright{testclips::SolidClip(1, 12, 420)};
    AScrollBar* vertical = Make(arrow.get(), arrow.get(), upright.get(), true);
    EXPECT_EQ(vertical->SecondArrow()->y, 300 + 460 - 20);
    EXPECT_EQ(vertical->Track()->x, 100 + 10 - 6);
    EXPECT_EQ(vertical->Track()->y, 320);
    EXPECT_EQ(vertical->Thumb()->x, 100 + 10 - 10);
    EXPECT_EQ(vertical->PixelsPerUnit(), (420 - 26) / 100.0);
    delete screen->bar;
    screen->bar = nullptr;
    EXPECT_TRUE(screen->Clips().empty());
    EXPECT_TRUE(screen->Controls().empty());
    screen->bar = Make();
}

TEST_F(AScrollBarTest, ValuesPlaceTheThumbAndTheRangeIsOrdered) {
    AScrollBar* b = Make();
    EXPECT_EQ(b->PixelsPerUnit(), 4.0);
    b->SetValue(50);
    EXPECT_EQ(Into(b), 200);
    b->SetValue(100);
    EXPECT_EQ(Into(b), 400);  // flush with the end
    b->SetValue(150);
    EXPECT_EQ(b->GetValue(), 100);
    b->SetValue(-5);
    EXPECT_EQ(b->GetValue(), 0);
    b->SetValue(70);
    b->SetRange(100, 0, 1, 100);
    EXPECT_EQ(b->Minimum(), 0);
    EXPECT_EQ(b->Maximum(), 100);
    EXPECT_EQ(b->GetValue(), 0);
    EXPECT_EQ(Into(b), 0);
}

TEST_F(AScrollBarTest, DraggingTheThumbSetsTheValueByPixelsPerUnit) {
    AScrollBar* b = Make();
    struct Case {
        int into, value;
        double thumbAt;
    } cases[] = {{398, 99, 398}, {400, 100, 400}, {600, 100, 400}, {-50, 0, 0}, {7, 1, 7}, {201, 50, 201}};
    for (const Case& c : cases) {
        b->SetValue(0);
        Drag(b, c.into);
        EXPECT_EQ(b->GetValue(), c.value) << c.into;
        EXPECT_EQ(Into(b), c.thumbAt) << c.into;
        screen->OnLButtonUp(0, 0);
        EXPECT_EQ(b->GetValue(), c.value) << c.into;
    }
    // Released, the thumb stands where the value puts it.
    Drag(b, 201);
    screen->OnLButtonUp(0, 0);
    EXPECT_EQ(Into(b), 200);
    // A move without a held thumb changes nothing.
    screen->OnMouseMove(400, 310);
    EXPECT_EQ(b->GetValue(), 50);
    // While the thumb is held every repeat asks the owner to read the value.
    Drag(b, 100);
    screen->Tick(100);
    EXPECT_EQ(screen->reports, 1);
}

TEST_F(AScrollBarTest, DegenerateRangesAndTracksNeverDivideOrInvert) {
    AScrollBar* b = Make();
    b->SetRange(5, 5, 1, 100);  // an empty range
    EXPECT_EQ(b->PixelsPerUnit(), 0.0);
    for (int into : {0, 150, 400}) {
        Drag(b, into);
        EXPECT_EQ(b->GetValue(), 5) << into;
        screen->OnLButtonUp(0, 0);
        EXPECT_EQ(Into(b), 0) << into;
    }
    // Tracks as long as the thumb and shorter: the thumb cannot move off the
    // track's start and the value stays within the range.
    for (int length : {20, 8}) {
        std::unique_ptr<OClip> shortTrack{testclips::SolidClip(1, length, 12)};
        AScrollBar* s = Make(nullptr, nullptr, shortTrack.get());
        EXPECT_LE(s->PixelsPerUnit(), 0.0);
        for (int v : {0, 40, 100}) {
            s->SetValue(v);
            EXPECT_EQ(Into(s), 0) << length << " " << v;
        }
        for (int to : {-30, 0, 5, 300}) {
            screen->OnLButtonDown(101, 310);
            screen->OnMouseMove(101 + to, 310);
            EXPECT_EQ(Into(s), 0) << length << " " << to;
            EXPECT_TRUE(s->GetValue() == 0 || s->GetValue() == 100) << length << " " << to;
            screen->OnLButtonUp(0, 0);
        }
    }
}

TEST_F(AScrollBarTest, HoldingTheTrackStepsTowardsThePressPoint) {
    AScrollBar* b = Make();
    b->SetValue(10);  // thumb over 40..60 of the track
    screen->OnLButtonDown(100 + 100, 305);
    EXPECT_TRUE(b->IsActive());
    screen->Tick(50);
    EXPECT_EQ(b->GetValue(), 10);  // not before the repeat delay
    screen->Tick(50);
    EXPECT_EQ(b->GetValue(), 11);
    for (int i = 0; i < 40; ++i) screen->Tick(100);
    // The thumb stops before it would cover the press point.
    EXPECT_EQ(b->GetValue(), 19);
    EXPECT_LT(Into(b) + 20, 100);
    screen->OnLButtonUp(0, 0);

    // Beyond the last step the value runs to the maximum and the hold ends.
    b->SetValue(95);
    screen->OnLButtonDown(100 + 419, 305);
    for (int i = 0; i < 10; ++i) screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 100);
    const int reports = screen->reports;
    screen->Tick(100);
    EXPECT_EQ(screen->reports, reports);  // nothing held any more
    screen->OnLButtonUp(0, 0);

    // Before the thumb it shrinks, down to the minimum.
    b->SetValue(3);
    screen->OnLButtonDown(100, 305);
    for (int i = 0; i < 10; ++i) screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 0);
}

TEST_F(AScrollBarTest, ArrowsStepWhileHeldWithinTheRange) {
    AScrollBar* b = Make(arrow.get(), arrow.get());
    b->SetRange(0, 10, 3, 200);
    screen->OnLButtonDown(100 + 460 - 5, 310);  // the second arrow
    screen->Tick(100);                           // the countdown from construction runs out
    EXPECT_EQ(b->GetValue(), 3);
    screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 3);
    screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 6);
    for (int i = 0; i < 6; ++i) screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 10);
    EXPECT_EQ(Into(b), 420 - 20);
    screen->OnLButtonUp(0, 0);
    screen->OnLButtonDown(105, 310);  // the first arrow
    for (int i = 0; i < 2; ++i) screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 7);
    for (int i = 0; i < 10; ++i) screen->Tick(100);
    EXPECT_EQ(b->GetValue(), 0);
}

TEST_F(AScrollBarTest, KeysActOnlyAfterAPressOnTheSlider) {
    AScrollBar* b = Make();
    b->SetValue(99);
    EXPECT_FALSE(b->OnKeyDown(39, 0));
    screen->OnLButtonDown(10, 10);  // beside the slider
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(b->OnKeyDown(39, 0));
    EXPECT_EQ(b->GetValue(), 99);
    screen->OnLButtonDown(static_cast<int>(b->Thumb()->x) + 5, 310);
    screen->OnLButtonUp(0, 0);
    EXPECT_TRUE(b->OnKeyDown(39, 0));
    EXPECT_EQ(b->GetValue(), 100);
    EXPECT_EQ(Into(b), 400);
    EXPECT_FALSE(b->OnKeyDown(39, 0));  // would leave the range
    EXPECT_FALSE(b->OnKeyDown(38, 0));  // up is for upright sliders
    EXPECT_TRUE(b->OnKeyDown(37, 0));
    EXPECT_EQ(b->GetValue(), 99);
    b->Disable();
    EXPECT_FALSE(b->OnKeyDown(37, 0));
}

TEST_F(AScrollBarTest, MovesShowsAndFadesAllParts) {
    AScrollBar* b = Make(arrow.get(), arrow.get());
    b->MoveTo(50, 100, -20);
    EXPECT_EQ(b->FirstArrow()->x, 50);
    EXPECT_EQ(b->FirstArrow()->y, 100);
    EXPECT_EQ(b->Track()->x, 70);
    EXPECT_EQ(b->SecondArrow()->x, 50 + 440);
    EXPECT_EQ(b->Thumb()->z, -20);
    b->SetVisible(false);
    EXPECT_FALSE(b->Track()->visible);
    EXPECT_FALSE(b->Thumb()->visible);
    b->SetLevel(128);
    EXPECT_EQ(b->SecondArrow()->level, 128);
}
