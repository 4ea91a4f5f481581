/*
 * Tests two groups of check boxes built from template clips: a bar that checks its boxes up to a
 * value and a radio group that checks a single one. Each test builds a group on a recording
 * screen, sets it by index or by a clicked box, and reads the row back as a string of ones and
 * zeros. A click only toggles the box itself; the test then hands the reported control to the
 * group, as an owner would, and the group corrects the row. Destroying a group must take its boxes
 * off the screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "interface/ACheckBoxGroups.h"
#include "support/KitFixtures.h"
#include "support/TestClips.h"

namespace {

struct CheckBoxGroupsTest : kit::KitTest {
    // The template has two sub-clips of one frame each and measures 20 x 20, which the expected
    // positions below build on.
    std::unique_ptr<OClip> box{testclips::SubClipClip({1, 1}, 20, 20)};
    std::unique_ptr<kit::RecordingScreen> screen;

    void SetUp() override {
        KitTest::SetUp();
        screen = std::make_unique<kit::RecordingScreen>(&win, 0, 0, 800, 600);
    }
    void TearDown() override {
        // The screen was given the address of the base fixture's window, so it goes before the
        // base is torn down.
        screen.reset();
        KitTest::TearDown();
    }
    // The checked state of each box, as "1" and "0".
    static std::string Checks(const std::vector<OClipCheckBox*>& boxes) {
        std::string s;
        for (OClipCheckBox* b : boxes) s += b->IsChecked() ? '1' : '0';
        return s;
    }
    // A click on a box; the control the screen reports.
    OClip* Click(const OClip* b) {
        // Five pixels in from the corner lies inside even the smallest box used here.
        const int x = static_cast<int>(b->x) + 5, y = static_cast<int>(b->y) + 5;
        screen->OnLButtonDown(x, y);
        return screen->OnLButtonUp(x, y);
    }
};

}  // namespace

TEST_F(CheckBoxGroupsTest, ProgressBarChecksTheBoxesUpToItsValue) {
    auto bar = std::make_unique<AProgressBar>(screen.get(), 5, 10, 40, -3, 3, box.get());
    ASSERT_EQ(bar->Boxes().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The pitch is the box width of 20 plus the gap of 3.
        EXPECT_EQ(bar->Boxes()[i]->x, 10 + i * 23);
        EXPECT_EQ(bar->Boxes()[i]->y, 40);
        EXPECT_TRUE(screen->HasControl(bar->Boxes()[i]));
    }
    EXPECT_EQ(Checks(bar->Boxes()), "00000");
    // The value is the index of the last checked box, so 2 checks three of them.
    bar->SetValue(2);
    EXPECT_EQ(Checks(bar->Boxes()), "11100");
    EXPECT_EQ(bar->GetValue(), 2);
    // With five boxes the range is -1 to 4; a value beyond it leaves both the row and the value
    // alone.
    for (int outside : {5, 6, -2, 1000}) {
        bar->SetValue(outside);
        EXPECT_EQ(Checks(bar->Boxes()), "11100") << outside;
        EXPECT_EQ(bar->GetValue(), 2) << outside;
    }
    // -1 is the lowest value accepted and means an empty row.
    bar->SetValue(-1);
    EXPECT_EQ(Checks(bar->Boxes()), "00000");
    bar->SetValue(4);
    EXPECT_EQ(Checks(bar->Boxes()), "11111");

    // A clicked box toggles itself; the owner hands it on and the bar puts the row right.
    OClip* clicked = Click(bar->Boxes()[1]);
    ASSERT_EQ(clicked, bar->Boxes()[1]);
    // The value was 4, so the click left 10111; the bar finds the box at index 1 and sets the row
    // to 11000.
    EXPECT_TRUE(bar->SetValue(clicked));
    EXPECT_EQ(Checks(bar->Boxes()), "11000");
    OClip stranger;
    EXPECT_FALSE(bar->SetValue(&stranger));
    EXPECT_EQ(bar->GetValue(), 1);
    bar.reset();
    EXPECT_TRUE(screen->Controls().empty());
    EXPECT_TRUE(screen->Clips().empty());
}

TEST_F(CheckBoxGroupsTest, ProgressBarFromTemplatesSideBySideOrInPlace) {
    std::unique_ptr<OClip> wide{testclips::SubClipClip({1, 1}, 30, 24)};
    wide->SetPos(300, 200, 4);
    AProgressBar row(screen.get(), 10, 40, -3, 2, {box.get(), wide.get(), box.get()}, true);
    // Each box follows the width of the one before: 10 + 20 + 2 is 32, then 32 + 30 + 2 is 64.
    EXPECT_EQ(row.Boxes()[1]->x, 32);
    EXPECT_EQ(row.Boxes()[2]->x, 64);
    AProgressBar placed(screen.get(), 10, 40, -3, 2, {wide.get()}, false);
    // Without side by side placing the template's own position counts, and the 10, 40 passed in is
    // not used.
    EXPECT_EQ(placed.Boxes()[0]->x, 300);
    EXPECT_EQ(placed.Boxes()[0]->y, 200);
}

TEST_F(CheckBoxGroupsTest, RadioGroupChecksExactlyTheSelectedBox) {
    std::unique_ptr<OClip> tall{testclips::SubClipClip({1, 1}, 20, 30)};
    auto group = std::make_unique<ARadioGroup>(screen.get(), 50, 60, -2, 4,
                                               std::vector<const OClip*>{box.get(), tall.get(), box.get()}, true);
    const auto& boxes = group->Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->y, 60);
    EXPECT_EQ(boxes[1]->y, 60 + 20 + 4);
    // The heights above it, 20 and 30, plus two gaps of 4.
    EXPECT_EQ(boxes[2]->y, 60 + 50 + 8);
    EXPECT_EQ(boxes[2]->x, 50);
    EXPECT_EQ(group->GetSelected(), -1);

    group->Select(1);
    EXPECT_EQ(Checks(boxes), "010");
    // Unlike the bar, the radio group ignores -1 too, so an index cannot clear a selection once
    // made.
    for (int outside : {3, -1, 99}) {
        group->Select(outside);
        EXPECT_EQ(Checks(boxes), "010") << outside;
        EXPECT_EQ(group->GetSelected(), 1) << outside;
    }
    OClip* clicked = Click(boxes[2]);
    EXPECT_EQ(Checks(boxes), "011");  // the box toggled itself
    EXPECT_TRUE(group->Select(clicked));
    EXPECT_EQ(Checks(boxes), "001");
    clicked = Click(boxes[2]);  // a click on the checked box unchecks it; the group checks it again
    EXPECT_TRUE(group->Select(clicked));
    EXPECT_EQ(Checks(boxes), "001");
    OClip stranger;
    EXPECT_FALSE(group->Select(&stranger));

    group->MoveBy(5, -10, 1);
    EXPECT_EQ(boxes[0]->x, 55);
    EXPECT_EQ(boxes[0]->y, 50);
    group->SetDepth(-7);
    EXPECT_EQ(boxes[1]->z, -7);
    group->SetVelocity(1, 2, 0);
    EXPECT_EQ(boxes[2]->vy, 2);
    group->SetVisible(false);
    EXPECT_FALSE(boxes[1]->visible);
    // The reference boxes points into the group and must not be used after this.
    group.reset();
    EXPECT_TRUE(screen->Controls().empty());

    tall->SetPos(400, 300, 0);
    ARadioGroup placed(screen.get(), 0, 0, 0, 0, {tall.get()}, false);
    EXPECT_EQ(placed.Boxes()[0]->x, 400);
}
