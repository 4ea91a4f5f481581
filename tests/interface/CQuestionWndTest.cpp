// The question box: its buttons, the layout of title and text lines, the
// answer it stores and hands to the screen below, and its shadows.
#include <gtest/gtest.h>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "interface/CBubleButton.h"
#include "interface/CQuestionWnd.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "support/KitFixtures.h"

using NMahJong::CQuestionWnd;

namespace {

// The box is centred on the 800 by 600 screen below: 200 pixels are left at either side and 150
// above and beneath.
constexpr int kX = 200, kY = 150, kW = 400, kH = 300;
// Bubbles of the kit fixture: caps 10 wide, pieces 12, all 30 high.
constexpr int kBubbleH = 30;
// Left cap, one piece for each character, right cap: 2 characters give 44 pixels, 9 give 128.
int BubbleWidth(int chars) { return 10 + 12 * chars + 10; }

struct QuestionTest : kit::KitTest {
    OClip* font = kit::GlyphFont(8, 10);
    kit::Bubble buttons, titles;
    OClip background;
    // Activate(&slot) puts the active screen here, so the tests read it to see whether the box is
    // open or the screen below is back.
    OEngine* slot = nullptr;
    kit::RecordingScreen* below = nullptr;

    void SetUp() override {
        KitTest::SetUp();
        // Both entries share one clip, which is why TearDown clears the two and deletes font once.
        TheGlyphFonts[0] = TheGlyphFonts[1] = font;
        TheButtonBubble = {buttons.left, buttons.right, buttons.piece};
        TheTitleBubble = {titles.left, titles.right, titles.piece};
        background.AddFrame(testclips::SolidFrame(kW, kH, 0x304050));
        below = new kit::RecordingScreen(&win, 0, 0, 800, 600);
        below->SetBackgroundColor(0x406080);
        below->Activate(&slot);
    }
    void TearDown() override {
        delete below;
        TheGlyphFonts[0] = TheGlyphFonts[1] = nullptr;
        // These globals point at clips owned by the fixture's members, so they must not keep them
        // beyond the test.
        TheButtonBubble = TheTitleBubble = {};
        delete font;
        KitTest::TearDown();
    }
    // The caller owns the box; the tests hold it in a unique_ptr.
    CQuestionWnd* Box() { return new CQuestionWnd(&background, &win, kX, kY, kW, kH); }
    // Releases the button over its middle and ticks the box once.
    void Click(CQuestionWnd& box, const CLabel* button) {
        // Button positions are relative to the box, mouse positions to the window, hence the added
        // kX and kY. A new box's Ok spans 126 to 170, so its middle 148 is clicked at x 348.
        OPoint3 a = button->GetPos(), b = button->GetEndPos();
        int x = kX + static_cast<int>((a.x + b.x) / 2), y = kY + static_cast<int>((a.y + b.y) / 2);
        box.OnLButtonDown(x, y);
        box.OnLButtonUp(x, y);
        box.Tick(30);
    }
};

TEST_F(QuestionTest, ANewBoxIsOpenWithBothButtonsAndItsBackground) {
    std::unique_ptr<CQuestionWnd> box(Box());
    // -1 means not answered yet; Ok turns it into 0 and Cancel into 1.
    EXPECT_EQ(box->Result, -1);
    EXPECT_EQ(box->Tag, 0);
    EXPECT_TRUE(box->Shadows());
    EXPECT_EQ(box->OkButton()->PieceCount(), 2u);
    EXPECT_EQ(box->CancelButton()->PieceCount(), 9u);
    // The buttons keep 60 pixels between them around the middle: Ok runs from 126 to 170, Cancel
    // starts at 230.
    EXPECT_DOUBLE_EQ(box->CancelButton()->GetPos().x, kW / 2 + 30);
    EXPECT_DOUBLE_EQ(box->OkButton()->GetPos().x, kW / 2 - 30 - BubbleWidth(2));
    EXPECT_DOUBLE_EQ(box->OkButton()->GetPos().y, kH - 10 - kBubbleH);
    ASSERT_NE(box->Background(), nullptr);
    EXPECT_DOUBLE_EQ(box->Background()->z, 250);
    EXPECT_FALSE(box->Background()->moving);
    // Without a background picture the box has none.
    CQuestionWnd bare(nullptr, &win, kX, kY, kW, kH);
    EXPECT_EQ(bare.Background(), nullptr);
}

TEST_F(QuestionTest, OneButtonIsCentredAndTheOtherHiddenAndDeaf) {
    struct Case {
        bool ok, cancel;
        bool okShown, cancelShown;
    };
    // Asking for neither button shows both, so a box can't be left without an answer.
    const Case cases[] = {{true, true, true, true},
                          {false, false, true, true},
                          {true, false, true, false},
                          {false, true, false, true}};
    for (const Case& c : cases) {
        std::unique_ptr<CQuestionWnd> box(Box());
        box->SetButtons(c.ok, c.cancel);
        CBubleButton* ok = box->OkButton();
        CBubleButton* cancel = box->CancelButton();
        EXPECT_EQ(ok->IsShown(), c.okShown) << c.ok << c.cancel;
        EXPECT_EQ(cancel->IsShown(), c.cancelShown) << c.ok << c.cancel;
        if (c.okShown && c.cancelShown) {
            // SetButtons moves a pair outwards from its first place: Ok to 60, and Cancel to 400 -
            // 60 - 128 = 212, each 60 pixels from its side.
            EXPECT_DOUBLE_EQ(ok->GetPos().x, 60);
            EXPECT_DOUBLE_EQ(cancel->GetPos().x, kW - 60 - BubbleWidth(9));
        } else {
            CBubleButton* shown = c.okShown ? ok : cancel;
            CBubleButton* hidden = c.okShown ? cancel : ok;
            // A single button is centred by its own width: Ok starts at 200 - 22 = 178, Cancel at
            // 200 - 64 = 136.
            EXPECT_DOUBLE_EQ(shown->GetPos().x, kW / 2 - shown->GetWidth() / 2);
            box->Activate(&slot);
            // The hidden button is tried first, because the answer of the shown one closes the
            // box.
            Click(*box, hidden);
            EXPECT_EQ(box->Result, -1);
            EXPECT_EQ(slot, box.get());
            Click(*box, shown);
            EXPECT_EQ(box->Result, c.okShown ? 0 : 1);
            EXPECT_EQ(slot, below);
        }
    }
}

TEST_F(QuestionTest, TitleLinesStackFromTheTop) {
    std::unique_ptr<CQuestionWnd> box(Box());
    box->SetTitle("Fehler\nMahJong\nErstellung\n");  // the final line end adds no line
    ASSERT_EQ(box->TitleLines().size(), 3u);
    // With bubbles 30 high and gaps of 5 the lines start at 10, 45 and 80.
    double y = 10;
    for (CLabel* line : box->TitleLines()) {
        EXPECT_TRUE(box->HasWidget(line));
        EXPECT_EQ(line->PieceCount(), std::string(line->GetText()).size());
        EXPECT_DOUBLE_EQ(line->GetPos().y, y);
        // Each line is centred by itself: "MahJong" is 104 wide and starts at 148, "Erstellung" is
        // 140 wide and starts at 130.
        EXPECT_DOUBLE_EQ(line->GetPos().x, (kW - line->GetWidth()) / 2);
        EXPECT_NEAR(line->GetPos().z, -10, 0.01);
        y = line->GetEndPos().y + 5;
    }
    EXPECT_STREQ(box->TitleLines()[2]->GetText(), "Erstellung");
}

TEST_F(QuestionTest, TextIsCentredBetweenTheTitleAndTheBottomEdge) {
    std::unique_ptr<CQuestionWnd> box(Box());
    box->Setup(true, true, "Datei speichern", "Willst du\nwirklich speichern?");
    ASSERT_EQ(box->TextLines().size(), 2u);
    double titleBottom = 10 + kBubbleH;
    // Every line counts with its gap of 5, the last one too: the title ends at 40, 260 pixels
    // remain, the two lines take 70, so the text starts at 40 + 190 / 2 = 135.
    double y0 = titleBottom + ((kH - titleBottom) - (kBubbleH + 5) * 2) / 2;
    EXPECT_DOUBLE_EQ(box->TextLines()[0]->GetPos().y, y0);
    EXPECT_DOUBLE_EQ(box->TextLines()[1]->GetPos().y, y0 + kBubbleH + 5);
    for (CLabel* line : box->TextLines())
        EXPECT_DOUBLE_EQ(line->GetPos().x, (kW - line->GetWidth()) / 2);
}

TEST_F(QuestionTest, TextOfManyLinesStartsTenPixelsBelowTheTitleAndRunsOn) {
    std::unique_ptr<CQuestionWnd> box(Box());
    box->Setup(false, true, "Fehler", "a\nb\nc\nd\ne\nf\ng\nh\ni");
    ASSERT_EQ(box->TextLines().size(), 9u);
    // Centring nine lines of 35 in the 260 pixels left would start them at 12.5, inside the title.
    // The start is held at 50 instead, and the ninth line ends at 360, past the box's 300.
    EXPECT_DOUBLE_EQ(box->TextLines()[0]->GetPos().y, 10 + kBubbleH + 10);
    EXPECT_GT(box->TextLines().back()->GetEndPos().y, kH);
}

TEST_F(QuestionTest, NoTitleMeasuresFromTheTopAndEmptyTextsLayOutNothing) {
    std::unique_ptr<CQuestionWnd> box(Box());
    // Counted before Setup hides Cancel: the total checked below stays the same, so a hidden
    // button remains among the widgets.
    size_t widgets = box->Widgets().size();
    box->Setup(true, false, "", "");
    box->SetTitle(nullptr);
    box->SetText(nullptr);
    box->SetText("\n");
    EXPECT_EQ(box->Widgets().size(), widgets);
    EXPECT_TRUE(box->TitleLines().empty());
    EXPECT_TRUE(box->TextLines().empty());
    box->SetText("Nur Text");
    ASSERT_EQ(box->TextLines().size(), 1u);
    // One line takes 35 of the full 300 pixels and starts at 132.5; dividing by 2.0 keeps the
    // half.
    EXPECT_DOUBLE_EQ(box->TextLines()[0]->GetPos().y, (kH - (kBubbleH + 5)) / 2.0);
}

TEST_F(QuestionTest, AnswersGoToTheScreenBelowAndKeysLeaveTheBoxOpen) {
    std::unique_ptr<CQuestionWnd> box(Box());
    box->Setup(true, true, "Frage", "Wirklich?");
    // The tag belongs to the caller and must come through the answer unchanged.
    box->Tag = 3;
    box->Activate(&slot);
    ASSERT_EQ(slot, box.get());
    // Neither Enter (13) nor Escape (27) answers the question.
    for (int key : {13, 27, static_cast<int>(plat::VK_A)}) box->OnKeyDown(key, 0);
    EXPECT_EQ(slot, box.get());
    Click(*box, box->OkButton());
    EXPECT_EQ(box->Result, 0);
    EXPECT_EQ(box->Tag, 3);
    EXPECT_EQ(slot, below);
    ASSERT_EQ(below->closed.size(), 1u);
    // The screen below is told which box closed and with what answer, so one screen can tell
    // several questions apart.
    EXPECT_EQ(below->closed.back(), std::make_pair(static_cast<OEngine*>(box.get()), 0));
    // A reused box answers again; Ok twice keeps 0.
    box->Activate(&slot);
    Click(*box, box->OkButton());
    EXPECT_EQ(box->Result, 0);
    EXPECT_EQ(below->closed.size(), 2u);
    box->Activate(&slot);
    Click(*box, box->CancelButton());
    EXPECT_EQ(box->Result, 1);
    EXPECT_EQ(below->closed.back().second, 1);
    EXPECT_GE(Clicks(), 3);
    // Another sender changes nothing.
    box->OnCommand(box->TextLines().front());
    EXPECT_EQ(box->Result, 1);
}

TEST_F(QuestionTest, ShadowsAreMadeOnlyWhenSwitchedOn) {
    std::unique_ptr<CQuestionWnd> box(Box());
    box->Setup(true, true, "Frage", "Wirklich?");
    // Taken after Setup, so that the labels are already included and a later difference comes from
    // the shadows alone.
    size_t sprites = box->Clips().size();
    box->SetShadows(false);
    box->Activate(&slot);
    EXPECT_EQ(box->Clips().size(), sprites);
    Click(*box, box->CancelButton());

    box->SetShadows(true);
    box->Activate(&slot);
    EXPECT_EQ(box->GetBackgroundColor(), 0x696969);
    ASSERT_EQ(box->Clips().size(), sprites + 2);
    // The strips lie behind the bubbles and in front of the background; the
    // bottom one shows the screen below darkened beyond its first 5 pixels.
    const OBitmap* back = box->BackBuffer();
    ASSERT_NE(back, nullptr);
    // The background picture is as large as the box, so the colour of the screen below can show
    // here only through the bottom strip. Pixel 2 lies within the strip's undarkened start.
    EXPECT_EQ(back->GetPixel(2, kH - 2), 0x406080);
    // Each channel is scaled by 180/256 and cut to a whole number: 0x406080 becomes 0x2D435A.
    int darkened = ((0x40 * 180 / 256) << 16) | ((0x60 * 180 / 256) << 8) | (0x80 * 180 / 256);
    EXPECT_EQ(back->GetPixel(kW / 2, kH - 2), darkened);
    EXPECT_EQ(back->GetPixel(kW / 2, 5), 0x304050);
    // Opening again keeps one pair of strips.
    Click(*box, box->CancelButton());
    box->Activate(&slot);
    EXPECT_EQ(box->Clips().size(), sprites + 2);
    Click(*box, box->CancelButton());
}

}  // namespace
