// The text box and the file view: the geometry of the track, arrows and
// thumb, scrolling by arrows (held), thumb, track and keys, and the files
// the view reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/OClipControl.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OUtil.h"
#include "interface/AScrollText.h"
#include "interface/ATextBox.h"
#include "platform/Keys.h"
#include "support/KitFixtures.h"
#include "support/TestClips.h"

namespace {

// Drives text boxes and file views by direct calls instead of an event loop: a test names the
// pressed control, sends a key or sets the cursor in hb, calls Tick where time must pass, and
// compares Pos with the thumb's place on the track. Page keys, track clicks and ScrollTo act at
// once, while held arrows and thumb drags move on Tick. In a box made by Box, Pos counts lines
// until SetPixelMode(true), then pixels. The fixture owns the template clips and the font and
// passes their addresses, so it must outlive the boxes.
constexpr int kX = 50, kY = 40, kZ = -10, kWidth = 300;

struct ATextBoxTest : kit::ScreenTest {
    OClipButton up, down, thumb;
    OClip track;
    OFont font{0xFFFF00, 0xFFFFFF, 0, 13, "Arial"};

    ATextBoxTest() : ScreenTest(10, 10) {}
    void Build(int trackH, int thumbH) {
        testclips::AddSubClips(&up, {1, 1, 1}, 20, 20);
        testclips::AddSubClips(&down, {1, 1, 1}, 20, 20);
        testclips::AddSubClips(&thumb, {1, 1, 1}, 20, thumbH);
        testclips::AddSolidFrames(&track, 1, 20, trackH, [](int) { return 0x404040; });
    }
    // SetUp reads this after the whole fixture is constructed, so a derived fixture can still
    // change it in its constructor.
    int trackH = 200;  // the thumb is 40 high
    void SetUp() override {
        ScreenTest::SetUp();
        Build(trackH, 40);
    }
    // Paragraphs "line 1" to "line n".
    static std::string Lines(int n) {
        std::string t;
        for (int i = 1; i <= n; ++i) t += "line " + std::to_string(i) + "<br>";
        return t;
    }
    // The four 5s are the margins: on a 20 by 200 track the text is 300 - 20 - 10 = 270 wide and
    // 200 - 10 = 190 high. With outside set, the arrows sit above and below the track instead of
    // on its ends.
    std::unique_ptr<ATextBox> Box(const std::string& text, bool outside = false) {
        return std::make_unique<ATextBox>(screen, kX, kY, kZ, kWidth, &up, &down, &thumb, &track, nullptr, text,
                                          &font, AScrollText::Left, false, 0, 5, 5, 5, 5, outside);
    }
    // Sends no event; the box reads these values when it handles a press or a Tick, so set them
    // before the call that should see them.
    void CursorAt(int x, int y) {
        hb.cursorX = x;
        hb.cursorY = y;
    }
    static int ThumbY(const ATextBox& b) { return static_cast<int>(b.Thumb()->y); }
};

TEST_F(ATextBoxTest, PartsArePlacedOnTheTrackAndGivenToTheScreen) {
    auto box = Box("a");
    const int trackX = kX + kWidth - 20 - 1;
    EXPECT_EQ(box->Track()->x, trackX);
    EXPECT_EQ(box->Track()->y, kY);
    EXPECT_EQ(box->Up()->y, kY);
    EXPECT_EQ(box->Down()->y, kY + 200 - 20);
    EXPECT_EQ(box->Thumb()->y, kY + 20);
    EXPECT_EQ(box->Height(), 200);
    EXPECT_EQ(box->Text()->x, kX + 5);
    EXPECT_EQ(box->Text()->width, kWidth - 20 - 10);
    EXPECT_EQ(box->Text()->height, 190);
    EXPECT_TRUE(screen->HasControl(box->Up()));
    EXPECT_TRUE(screen->HasControl(box->Thumb()));
    EXPECT_TRUE(screen->HasClip(box->Text()));
    // The arrows and the thumb take their heights from the track: 200 - 20 - 20 - 40 = 120 pixels
    // of travel.
    EXPECT_EQ(box->ThumbTravel(), 200 - 20 - 20 - 40);

    auto outside = Box("a", true);
    EXPECT_EQ(outside->Height(), 240);
    EXPECT_EQ(outside->Track()->y, kY + 20);
    EXPECT_EQ(outside->Down()->y, kY + 220);
    OClip* text = box->Text();
    box.reset();
    EXPECT_FALSE(screen->HasClip(text)) << "the box takes its parts away";
}

TEST_F(ATextBoxTest, ShortTextNeverScrollsByPixels) {
    {
        auto box = Box("a<br>b");
        box->SetPixelMode(true);
        for (int p : {5, 100, -3}) {
            box->ScrollTo(p);
            EXPECT_EQ(box->Pos(), 0);
            EXPECT_EQ(ThumbY(*box), box->ThumbTop());
        }
        box->OnKeyDown(plat::VK_NEXT, 0);
        box->Tick(30);
        EXPECT_EQ(box->Pos(), 0);
        EXPECT_EQ(ThumbY(*box), box->ThumbTop());
    }
}

TEST_F(ATextBoxTest, LineModeClampsToTheLastPage) {
    auto box = Box(Lines(40));
    const int fit = box->Text()->LinesFitting(0);
    const int room = box->LineCount() - fit;
    ASSERT_GT(room, 0);
    box->ScrollTo(1000);
    EXPECT_EQ(box->Pos(), room);
    EXPECT_EQ(ThumbY(*box), box->ThumbTop() + box->ThumbTravel());
    box->ScrollTo(3);
    // Multiplying first matters in whole numbers: with a travel of 120 and a room of 28, 120 * 3 /
    // 28 gives 12, while 3 / 28 alone would give 0.
    EXPECT_EQ(ThumbY(*box), box->ThumbTop() + box->ThumbTravel() * 3 / room);
    box->OnKeyDown(plat::VK_NEXT, 0);
    EXPECT_EQ(box->Pos(), 3 + box->Text()->LinesFitting(3));
}

TEST_F(ATextBoxTest, HeldArrowScrollsEveryTickAndStopsAtTheEnd) {
    auto box = Box(Lines(40));
    box->SetPixelMode(true);
    box->SetStep(15);
    const int room = box->Text()->TotalHeight() - box->Text()->height;
    box->OnControlPressed(box->Down());
    for (int i = 1; i <= 3; ++i) {
        box->Tick(30);
        // The press and the first tick together move one step, 15 and not 30.
        EXPECT_EQ(box->Pos(), 15 * i);
    }
    for (int i = 0; i < 200; ++i) box->Tick(30);
    EXPECT_EQ(box->Pos(), room);
    EXPECT_EQ(ThumbY(*box), box->ThumbTop() + box->ThumbTravel());
    box->OnControlReleased(box->Down());
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room);
    // The up arrow, and the arrow keys, hold the same way.
    box->OnControlPressed(box->Up());
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room - 15);
    box->OnControlReleased(nullptr);
    box->OnKeyDown(plat::VK_UP, 0);
    box->Tick(30);
    box->OnKeyUp(plat::VK_UP, 0);
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room - 30);
}

TEST_F(ATextBoxTest, PagesByKeysAndTrackClicks) {
    auto box = Box(Lines(60));
    box->SetPixelMode(true);
    const int page = box->Text()->height;
    box->OnKeyDown(plat::VK_NEXT, 0);
    EXPECT_EQ(box->Pos(), page);
    box->OnKeyDown(plat::VK_PRIOR, 0);
    EXPECT_EQ(box->Pos(), 0);
    box->Tick(30);
    // On the track below the thumb: a page down; above it: a page up.
    const int tx = static_cast<int>(box->Thumb()->x) + 5;
    // 60 below the thumb's top is clear of its 40 pixels. The press names no control, so the box
    // has to find the track from the cursor.
    CursorAt(tx, ThumbY(*box) + 60);
    box->OnControlPressed(nullptr);
    EXPECT_EQ(box->Pos(), page);
    box->Tick(30);
    // This point is above the thumb only because the page down moved it by more than a pixel.
    CursorAt(tx, box->ThumbTop() + 1);
    box->OnControlPressed(nullptr);
    EXPECT_EQ(box->Pos(), 0);
    // Beside the track, nothing.
    CursorAt(tx - 40, ThumbY(*box) + 60);
    box->OnControlPressed(nullptr);
    EXPECT_EQ(box->Pos(), 0);
}

TEST_F(ATextBoxTest, ThumbDragFollowsTheCursorWhileItStaysNearTheTrack) {
    auto box = Box(Lines(60));
    box->SetPixelMode(true);
    const int room = box->Text()->TotalHeight() - box->Text()->height;
    const int tx = static_cast<int>(box->Thumb()->x);
    // The drag puts the thumb's top at the cursor's y. Here that is 60 + 60 = 120, half of the 120
    // pixels of travel, which gives half of room.
    const int mid = box->ThumbTop() + box->ThumbTravel() / 2;
    box->OnControlPressed(box->Thumb());
    EXPECT_TRUE(box->Dragging());
    CursorAt(tx + 5, mid);
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room / 2);
    // Half a box width to the left the drag holds still.
    CursorAt(tx - kWidth / 2 - 1, box->ThumbTop());
    // ThumbTop would mean position 0 if the drag still followed, so an unchanged Pos shows that
    // the cursor is ignored one pixel past the limit of 150.
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room / 2);
    // Past the bottom the thumb stops at the down arrow.
    CursorAt(tx + 5, 5000);
    box->Tick(30);
    EXPECT_EQ(box->Pos(), room);
    box->OnControlReleased(box->Thumb());
    EXPECT_FALSE(box->Dragging());
    EXPECT_EQ(box->Pos(), room);
}

TEST_F(ATextBoxTest, ReleasedThumbStaysInsideTheText) {
    // In line mode the drag's range counts the lines fitting below the
    // current line, more than the scroll allows; the release clamps it.
    auto box = Box(Lines(40));
    const int room = box->LineCount() - box->Text()->LinesFitting(0);
    box->OnControlPressed(box->Thumb());
    CursorAt(static_cast<int>(box->Thumb()->x) + 5, 5000);
    box->Tick(30);
    box->OnControlReleased(box->Thumb());
    EXPECT_EQ(box->Pos(), room);
    EXPECT_EQ(ThumbY(*box), box->ThumbTop() + box->ThumbTravel());
}

TEST_F(ATextBoxTest, LevelVisibilityVelocityAndPlaceGoToEveryPart) {
    OClip frame;
    testclips::AddSolidFrames(&frame, 1, kWidth, 200, [](int) { return 0x202020; });
    ATextBox box(screen, kX, kY, kZ, kWidth, &up, &down, &thumb, &track, &frame, Lines(40), &font, AScrollText::Left,
                 false, 0, 5, 5, 5, 5, false);
    ASSERT_NE(box.Frame(), nullptr);
    const std::vector<OClip*> parts{box.Track(), box.Up(), box.Down(), box.Thumb(), box.Text(), box.Frame()};
    box.SetLevel(120);
    box.SetVisible(false);
    box.SetVelocity(1.5, -2, 0.25);
    for (const OClip* c : parts) {
        EXPECT_EQ(c->level, 120);
        EXPECT_FALSE(c->visible);
        EXPECT_EQ(c->vx, 1.5);
        EXPECT_EQ(c->vy, -2);
        EXPECT_EQ(c->vz, 0.25);
    }
    box.SetVisible(true);
    for (const OClip* c : parts) EXPECT_TRUE(c->visible);

    box.ScrollTo(3);
    std::vector<OPoint3> before;
    for (const OClip* c : parts) before.push_back(OPoint3(c->x, c->y, c->z));
    box.SetPos(kX + 100, kY - 30, kZ - 5);
    EXPECT_EQ(box.X(), kX + 100);
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i]->x, before[i].x + 100);
        EXPECT_EQ(parts[i]->y, before[i].y - 30);
        EXPECT_EQ(parts[i]->z, before[i].z - 5);
    }
    // Scrolling goes on in the moved box: the thumb keeps to the moved track.
    const int thumbY = ThumbY(box);
    box.Tick(30);
    EXPECT_EQ(ThumbY(box), thumbY);
    box.ScrollTo(0);
    EXPECT_EQ(ThumbY(box), box.ThumbTop());
    EXPECT_EQ(box.ThumbTop(), kY - 30 + 20);
}

TEST_F(ATextBoxTest, WithoutAFontTheViewerKeepsItsOwnAndTakesTheShadowColour) {
    ATextBox box(screen, kX, kY, kZ, kWidth, &up, &down, &thumb, &track, nullptr, "a", nullptr, AScrollText::Left,
                 true, 0x123456, 5, 5, 5, 5, false);
    EXPECT_EQ(box.Text()->GetShadowColour(), 0x123456);
    OFont f;
    box.Text()->GetFont(&f);
    EXPECT_EQ(f.color, 0x004129) << "the viewer's own font";
    box.SetText("b", AScrollText::Left, nullptr, true, 0x654321);
    EXPECT_EQ(box.Text()->GetShadowColour(), 0x654321);
    box.Text()->GetFont(&f);
    EXPECT_EQ(f.color, 0x004129);
}

// Arrows of 20 and a thumb of 40 on a track of 80.
struct ShortTrackTest : ATextBoxTest {
    ShortTrackTest() { trackH = 80; }
};

TEST_F(ShortTrackTest, ThumbAsLongAsTheTrackHasNoTravel) {
    auto box = Box(Lines(30));
    box->SetPixelMode(true);
    // 80 - 20 - 20 - 40 = 0, so no cursor height can stand for a position and the drag leaves Pos
    // alone. ScrollTo does not need the travel: Pos goes to 50 while the thumb stays at its top.
    ASSERT_EQ(box->ThumbTravel(), 0);
    box->OnControlPressed(box->Thumb());
    CursorAt(static_cast<int>(box->Thumb()->x) + 5, 500);
    box->Tick(30);
    EXPECT_EQ(box->Pos(), 0);
    box->OnControlReleased(box->Thumb());
    EXPECT_EQ(box->Pos(), 0);
    box->ScrollTo(50);
    EXPECT_EQ(box->Pos(), 50);
    EXPECT_EQ(ThumbY(*box), box->ThumbTop());
}

struct AFileViewTest : ATextBoxTest {
    std::unique_ptr<AFileView> View(const std::string& file, const std::string& key) {
        return std::make_unique<AFileView>(screen, kX, kY, kZ, kWidth, &up, &down, &thumb, &track, nullptr, file, key,
                                           &font, AScrollText::Left, true, 0, 5, 5, 5, 5, false);
    }
    // Writes a space after each word and a bar after each line, so the result shows where the view
    // broke the text.
    static std::string Text(const AScrollText* t) {
        std::string out;
        for (int i = 0; i < t->LineCount(); ++i) {
            for (const auto& w : t->Line(i)->words) out += w->text + " ";
            out += "|";
        }
        return out;
    }
};

TEST_F(AFileViewTest, KeyedFileBreaksOnlyAtTheMarkUp) {
    const std::string path = dir.Path("help.hhh");
    ASSERT_TRUE(WriteKeyedFile(path, "eins\nzwei<br>drei", OKeys::Help));
    auto view = View(path, OKeys::Help);
    EXPECT_TRUE(view->PixelMode());
    // The newline in the file only separates words; the br mark ends the line.
    EXPECT_EQ(Text(view->Text()), "eins zwei |drei |");
    // View passes Left, so the view sets Justify itself.
    EXPECT_EQ(view->Text()->Line(0)->align, AScrollText::Justify);
    EXPECT_TRUE(view->Text()->Line(0)->words[0]->shadow);

    for (const std::string& key : {std::string("wrongkey"), std::string(OKeys::Help)}) {
        // The wrong key gets the existing file and the right key a missing one; both failures must
        // end in the same message.
        auto bad = View(key == OKeys::Help ? dir.Path("missing.hhh") : path, key);
        EXPECT_EQ(Text(bad->Text()), "Invalid file |");
    }
}

TEST_F(AFileViewTest, PlainFileTakesLineBreakLines) {
    // A line holding nothing but a backslash and an n breaks the text, as does a line with only
    // the br mark, even with a carriage return before its line feed. The same two characters
    // inside a line stay as text.
    const std::string path = dir.Write("plain.txt", std::string("eins\n\\n\nzwei a\\nb\n<br>\r\ndrei\n"));
    auto view = View(path, "");
    EXPECT_EQ(Text(view->Text()), "eins |zwei a\\nb |drei |");
    for (const std::string& name : {std::string(), dir.Path("missing.txt")}) {
        auto bad = View(name, "");
        EXPECT_EQ(Text(bad->Text()), "Invalid file name |");
    }
}

}  // namespace
