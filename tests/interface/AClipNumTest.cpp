/*
 * Tests a number drawn as a row of digit sprites, each sprite picking the sub-clip of its digit.
 * The tests read the sub-clip indices, frames and stopped flags back from the sprites after
 * showing, spinning and moving the number. The fixture also swaps the fatal exit hook for one that
 * records exit codes, so a missing template file can be tested without ending the test program.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/OClip.h"
#include "interface/AClipNum.h"
#include "interface/SharedResources.h"
#include "support/KitFixtures.h"
#include "support/TestClips.h"

namespace {

// Digits of 12 x 20 with one three-frame animation per digit.
struct AClipNumTest : kit::KitTest {
    std::unique_ptr<OClip> digit{testclips::SubClipClip({3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 12, 20)};
    std::unique_ptr<kit::RecordingScreen> screen;
    std::vector<int> exits;
    std::function<void(int)> oldHook;

    void SetUp() override {
        KitTest::SetUp();
        screen = std::make_unique<kit::RecordingScreen>(&win, 0, 0, 800, 600);
        oldHook = SetFatalExitHook([this](int code) { exits.push_back(code); });
    }
    void TearDown() override {
        // The recording hook captures this fixture, so the old one has to be back before the
        // fixture is gone.
        SetFatalExitHook(oldHook);
        screen.reset();
        KitTest::TearDown();
    }
    static std::vector<int> Shown(const AClipNum& n) {
        std::vector<int> subs;
        for (OClip* d : n.Digits()) subs.push_back(d->GetSubClipIndex());
        return subs;
    }
};

}  // namespace

TEST_F(AClipNumTest, ARowOfDigitSpritesShowsTheNumberWithLeadingZeros) {
    auto n = std::make_unique<AClipNum>(screen.get(), digit.get(), 507, 4, 100, 50, -5, 2);
    ASSERT_EQ(n->Digits().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The pitch is the digit width of 12 plus the gap of 2.
        EXPECT_EQ(n->Digits()[i]->x, 100 + i * 14);
        EXPECT_EQ(n->Digits()[i]->y, 50);
        EXPECT_TRUE(screen->HasClip(n->Digits()[i]));
        EXPECT_EQ(n->Digits()[i]->GetFrame(), 0);
        EXPECT_FALSE(n->Digits()[i]->stopped);
    }
    // Three pitches and one bare digit, 54 in all: no gap follows the last digit.
    EXPECT_EQ(n->Width(), 3 * 14 + 12);
    EXPECT_EQ(Shown(*n), (std::vector<int>{0, 5, 0, 7}));
    n->ShowValue(123456, false);  // only the last four positions fit
    EXPECT_EQ(Shown(*n), (std::vector<int>{3, 4, 5, 6}));
    // A negative number has no sign to show and appears as zeros.
    n->ShowValue(-3, false);
    EXPECT_EQ(Shown(*n), (std::vector<int>{0, 0, 0, 0}));

    n->MoveBy(10, 5, 1);
    EXPECT_EQ(n->Digits()[0]->x, 110);
    EXPECT_EQ(n->Digits()[3]->z, -4);
    n->SetVisible(false);
    EXPECT_FALSE(n->IsVisible());
    EXPECT_FALSE(n->Digits()[2]->visible);
    n->SetLevel(90);
    EXPECT_EQ(n->Digits()[1]->level, 90);
    n.reset();
    EXPECT_TRUE(screen->Clips().empty());
}

TEST_F(AClipNumTest, SpinningRunsTheReachedDigitsAndStopsTheRest) {
    AClipNum n(screen.get(), digit.get(), 0, 4, 0, 0, 0, 0);
    // 42 reaches only the last two positions. The leading zeros stand still on frame 2, the last
    // of their three, while the 4 and the 2 keep running.
    n.ShowValue(42, true);
    EXPECT_EQ(Shown(n), (std::vector<int>{0, 0, 4, 2}));
    for (int i : {0, 1}) {
        EXPECT_TRUE(n.Digits()[i]->stopped);
        EXPECT_EQ(n.Digits()[i]->GetFrame(), 2);
    }
    for (int i : {2, 3}) {
        EXPECT_FALSE(n.Digits()[i]->stopped);
        EXPECT_LT(n.Digits()[i]->GetFrame(), 3);
    }
    n.Spin(false);
    for (OClip* d : n.Digits()) {
        EXPECT_TRUE(d->stopped);
        EXPECT_EQ(d->GetFrame(), 2);
    }
    EXPECT_EQ(Shown(n), (std::vector<int>{0, 0, 4, 2}));  // each keeps its digit
    // Spin acts on the whole row, so the leading zeros that ShowValue had stopped run as well.
    n.Spin(true);
    for (OClip* d : n.Digits()) EXPECT_FALSE(d->stopped);
    EXPECT_EQ(Shown(n), (std::vector<int>{0, 0, 4, 2}));
}

TEST_F(AClipNumTest, AMissingTemplateFileEndsTheProgramWithItsMessage) {
    {
        // The hook returns here, so the constructor carries on after the error. The inner block
        // destroys the number before the screen is checked for leftover clips.
        AClipNum n(screen.get(), dir.Path("clp/none.clp"), 5, 3, 0, 0, 0, 0);
        EXPECT_EQ(exits, std::vector<int>{255});
        EXPECT_TRUE(hb.LogContains("Error: file " + dir.Path("clp/none.clp") + " not found!"));
    }
    EXPECT_TRUE(screen->Clips().empty());
    dir.Write("one.clp", kit::RawClipFile(9, 11, 0x112233));
    AClipNum fromFile(screen.get(), dir.Path("one.clp"), 5, 2, 0, 0, 0, 1);
    // Still the one exit from before: loading the existing file added none.
    EXPECT_EQ(exits.size(), 1u);
    ASSERT_EQ(fromFile.Digits().size(), 2u);
    // The width of 9 comes from the file just written, plus a gap of 1.
    EXPECT_EQ(fromFile.Digits()[1]->x, 10);
}
