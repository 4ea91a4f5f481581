/*
 * Drives the button, edit and check box controls, partly by calling their handlers directly and
 * partly through a screen that routes mouse, key and timer events to them. The direct tests show
 * what one handler returns and which picture it selects; the screen tests add focus, commands and
 * repainting. Pictures are told apart by sub-clip index, or by pixels read back from a headless
 * window. The fixture installs that backend before the window is created and resets the blink
 * timer that all edits share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TestClips.h"

using testclips::AddSubClips;
using testclips::StateColour;

namespace {

// Records each command in order instead of acting on it, so a test can check both which control
// raised one and that none was raised.
struct Screen : OEngine {
    using OEngine::OEngine;
    std::vector<OClip*> commands;
    void OnCommand(OClip* c) override { commands.push_back(c); }
};

struct ControlTest : ::testing::Test {
    plat::HeadlessBackend hb;
    OWindow win;
    void SetUp() override {
        // The backend is a member of the fixture, so TearDown has to clear this global pointer
        // before hb is destroyed.
        plat::SetBackend(&hb);
        hb.CreateWindow("t", 200, 150, 0);
        win.SetFramePeriod(30);
        // The timer is static and keeps running from one test to the next. Starting at 0 gives the
        // blink test a known phase.
        OClipEdit::blinkTimer = 0;
    }
    void TearDown() override { plat::SetBackend(nullptr); }
};

// A control of type T with the given sub-clips of w x h solid frames at (x, y).
template <class T>
T* Make(std::initializer_list<int> subs, int x = 10, int y = 10, int w = 20, int h = 10) {
    // Each number in subs is one sub-clip and gives its frame count: {3} is a single state with
    // three frames, {1, 1, 1} three states with one frame each. The caller takes the raw pointer
    // and either wraps it or passes it to a screen.
    auto* c = new T();
    AddSubClips(c, subs, w, h);
    c->SetXY(x, y);
    return c;
}

// An edit copied from a three-state picture, as screens make them.
std::unique_ptr<OClipEdit> MakeEdit(int w = 60, int h = 18) {
    // The picture is destroyed when this function returns, so the edit has to be complete without
    // it after CopyFrom. The font is set first because CopyFrom also prepares the text overlay,
    // whose colour key is the font's back colour.
    std::unique_ptr<OClip> pic(testclips::SubClipClip({1, 1, 1}, w, h));
    auto e = std::make_unique<OClipEdit>();
    e->font.color = 0xFFFFFF;
    e->font.backColor = 0x000001;
    e->CopyFrom(pic.get());
    return e;
}

void Type(OClipEdit& e, const std::string& s) {
    // The cast makes bytes above 127 arrive as negative numbers on each platform, whatever the
    // sign of plain char.
    for (char c : s) e.OnChar(static_cast<signed char>(c), 0);
}

int Width(const OClipEdit& e, const std::string& s) {
    // Text is measured in the global TheFont, so the edit's font has to be put there first for the
    // widths to agree with what the edit draws.
    TheFont = e.font;
    int w = 0, h = 0;
    OBitmap().GetTextExtent(s.c_str(), &w, &h);
    return w;
}

}  // namespace

// ------------------------------------------------------------- buttons ----

TEST_F(ControlTest, OneStateButtonRestartsOnAPress) {
    // With a single state there is no pressed or hover picture to switch to. A press can only show
    // itself by starting the three frames again.
    std::unique_ptr<OClipButton> b(Make<OClipButton>({3}));
    // Each tick of 100 moves on one frame, so two of them reach the last frame, index 2.
    b->Tick(100);
    b->Tick(100);
    EXPECT_EQ(b->FrameId(), 2);
    EXPECT_TRUE(b->OnLButtonDown(15, 15));
    EXPECT_EQ(b->FrameId(), 0);
    EXPECT_TRUE(b->pressed);
    // Hover on a one-state button keeps the animation running.
    b->Tick(100);
    EXPECT_TRUE(b->OnMouseMove(15, 15, false));
    EXPECT_EQ(b->FrameId(), 1);
}

// Sub-clip 0 is the normal picture, 1 pressed and 2 hover. Holding the button and leaving shows 0
// without forgetting the press, so coming back shows 1 again, and a release over the control
// raises exactly one command.
TEST_F(ControlTest, ThreeStateButtonShowsPressedAndHover) {
    Screen s(&win, 0, 0, 200, 150);
    OClipButton* b = Make<OClipButton>({1, 1, 1});
    s.AddControl(b);
    s.OnMouseMove(15, 15);
    EXPECT_EQ(b->GetSubClipIndex(), 2);
    s.OnLButtonDown(15, 15);
    EXPECT_EQ(b->GetSubClipIndex(), 1);
    s.OnMouseMove(50, 50);  // out with the button held
    EXPECT_EQ(b->GetSubClipIndex(), 0);
    s.OnMouseMove(15, 15);  // back: pressed again
    EXPECT_EQ(b->GetSubClipIndex(), 1);
    EXPECT_EQ(s.OnLButtonUp(15, 15), b);
    EXPECT_EQ(s.commands, (std::vector<OClip*>{b}));
    EXPECT_EQ(b->GetSubClipIndex(), 2);  // released: hover
    s.OnMouseMove(50, 50);
    EXPECT_EQ(b->GetSubClipIndex(), 0);
}

// For a 20 x 10 control at (10, 10) both far edges still count: x = 30 and y = 20 hit, while 31
// and 21 miss. The clickable box is thus one pixel wider and higher than the picture.
TEST_F(ControlTest, TheBoxEdgesAreInside) {
    std::unique_ptr<OClipButton> b(Make<OClipButton>({1, 1}, 10, 10, 20, 10));
    const struct {
        int x, y;
        bool hit;
    } pts[] = {{10, 10, true}, {30, 20, true}, {31, 15, false}, {9, 15, false}, {20, 21, false}};
    for (const auto& p : pts) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // The flag stays set after a hit, so it is cleared for each point; otherwise a miss would
        // seem to have pressed the button.
        b->pressed = false;
        EXPECT_EQ(b->OnLButtonDown(p.x, p.y), p.hit);
        EXPECT_EQ(b->pressed, p.hit);
    }
    b->visible = false;
    EXPECT_FALSE(b->OnLButtonDown(15, 15));
}

TEST_F(ControlTest, PixelExactButtonIgnoresKeyPixels) {
    auto* pic = new OClip();
    OBitmap* f = testclips::SolidFrame(10, 10, 0x123456);
    for (int y = 0; y < 10; ++y) f->SetPixel(0, y, 0x00FF00);
    f->SetColorKey(0x00FF00);
    // Moves the frame inside its clip: with the button at x = 20, the key column appears at 22 and
    // the first coloured column at 23.
    f->xOffset = 2;
    pic->AddFrame(f);
    OClipButton b;
    b.CopyFrom(pic);
    // The button must go on working after the clip it was copied from is deleted, since the hit
    // tests below still look at the frame's pixels.
    delete pic;
    b.SetXY(20, 20);
    EXPECT_TRUE(b.OnLButtonDown(22, 25));  // the key column, but not pixel-exact
    b.pixelExact = true;
    EXPECT_TRUE(b.IsTransparentAt(22, 25));
    EXPECT_FALSE(b.OnLButtonDown(22, 25));
    EXPECT_TRUE(b.OnLButtonDown(23, 25));
    EXPECT_FALSE(b.OnLButtonDown(21, 25));  // inside the box, left of the offset frame
    EXPECT_TRUE(b.IsTransparentAt(20, 25));
}

// A button has no focus picture of its own. SetFocus switches hover on and off instead, so code
// that looks for the focused control cannot go by the focused flag of a button.
TEST_F(ControlTest, ButtonFocusIsItsHoverPicture) {
    std::unique_ptr<OClipButton> b(Make<OClipButton>({1, 1, 1}));
    b->SetFocus(true);
    EXPECT_TRUE(b->hover);
    EXPECT_EQ(b->GetSubClipIndex(), 2);
    EXPECT_FALSE(b->focused);  // the flag itself is left alone
    b->SetFocus(false);
    EXPECT_FALSE(b->hover);
    EXPECT_EQ(b->GetSubClipIndex(), 0);
    EXPECT_FALSE(b->OnKeyDown(plat::VK_RETURN, 0));
}

// --------------------------------------------------------------- edits ----

TEST_F(ControlTest, EditTakesPrintableCharactersUpToItsMaximum) {
    auto e = MakeEdit();
    e->SetFocus(true);
    // Tab and carriage return are control characters and get dropped, which leaves the four
    // letters. 127 passes the test for printable characters and is stored like a letter, so the
    // caret ends at 5.
    Type(*e, "ab\tc\rd");
    e->OnChar(127, 0);
    e->OnChar(static_cast<signed char>(0xE4), 0);  // 228 arrives negative: refused
    EXPECT_EQ(e->GetText(), "abcd\x7f");
    EXPECT_EQ(e->GetCaret(), 5);
    e->OnChar(plat::VK_BACK, 0);
    EXPECT_EQ(e->GetText(), "abcd");

    auto full = MakeEdit();
    // The default limit is 255 characters. Input beyond it is ignored and the text already there
    // stays as it is.
    Type(*full, std::string(255, 'i'));
    EXPECT_EQ(full->GetText().size(), 255u);
    full->OnChar('x', 0);  // the 256th
    EXPECT_EQ(full->GetText().size(), 255u);
    full->maxLength = 3;
    auto small = MakeEdit();
    small->maxLength = 3;
    Type(*small, "abcdef");
    EXPECT_EQ(small->GetText(), "abc");
}

TEST_F(ControlTest, EditKeysMoveTheCaretAndEdit) {
    auto e = MakeEdit(400, 18);  // wide: no scrolling
    e->SetFocus(true);
    Type(*e, "hello");
    struct Step {
        int key;
        bool isChar;
        const char* text;
        int caret;
    };
    // Each step continues from the result of the one before. Moving or deleting past either end
    // changes nothing. Backspace comes as a character, while Delete and the arrows come as keys,
    // and OnKeyDown returns false even for those it acts on.
    const Step steps[] = {
        {plat::VK_LEFT, false, "hello", 4},  {plat::VK_LEFT, false, "hello", 3},
        {plat::VK_DELETE, false, "helo", 3}, {'X', true, "helXo", 4},
        {plat::VK_HOME, false, "helXo", 0},  {plat::VK_LEFT, false, "helXo", 0},
        {plat::VK_BACK, true, "helXo", 0},   {plat::VK_RIGHT, false, "helXo", 1},
        {plat::VK_END, false, "helXo", 5},   {plat::VK_RIGHT, false, "helXo", 5},
        {plat::VK_DELETE, false, "helXo", 5}, {plat::VK_BACK, true, "helX", 4},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.key) + (st.isChar ? " char" : " key"));
        if (st.isChar) e->OnChar(st.key, 0);
        else EXPECT_FALSE(e->OnKeyDown(st.key, 0));
        EXPECT_EQ(e->GetText(), st.text);
        EXPECT_EQ(e->GetCaret(), st.caret);
        EXPECT_EQ(e->GetScroll(), 0);
    }
}

TEST_F(ControlTest, CaretSitsAfterTheTextInTheTextColour) {
    auto e = MakeEdit();
    e->leftMargin = 3;
    e->topMargin = 2;
    e->font.size = 12;
    e->SetFocus(true);
    // The display list is drawn in order: the picture, then the text, then the caret. The last two
    // point at bitmaps inside the edit itself.
    ASSERT_EQ(e->display.size(), 3u);
    EXPECT_EQ(e->display[1], &e->TextBitmap());
    EXPECT_EQ(e->display[2], &e->CaretBitmap());
    const OBitmap& caret = e->CaretBitmap();
    EXPECT_EQ(caret.Width(), 2);
    EXPECT_EQ(caret.Height(), 12);
    EXPECT_EQ(caret.xOffset, 3);  // empty text
    EXPECT_EQ(caret.yOffset, 5);
    EXPECT_EQ(caret.GetPixel(0, 0), 0xFFFFFF);
    EXPECT_EQ(caret.GetColorKey(), 0x000001);
    Type(*e, "ab");
    // The caret stands at the left margin plus the width of the text before it, which here is the
    // whole text.
    EXPECT_EQ(e->CaretBitmap().xOffset, 3 + Width(*e, "ab"));
    // The text bitmap fills the area inside the margins and shows the text.
    const OBitmap& text = e->TextBitmap();
    // The margins are taken off the 60 x 18 picture: 60 - 3 = 57 wide and 18 - 2 = 16 high.
    EXPECT_EQ(text.Width(), 57);
    EXPECT_EQ(text.Height(), 16);
    EXPECT_EQ(text.xOffset, 3);
    EXPECT_EQ(text.GetColorKey(), 0x000001);
    bool inked = false;
    for (int y = 0; y < text.Height(); ++y)
        for (int x = 0; x < text.Width(); ++x) inked = inked || text.GetPixel(x, y) != 0x000001;
    EXPECT_TRUE(inked);
    // Losing the focus takes the caret off the display list.
    e->SetFocus(false);
    EXPECT_EQ(e->display.size(), 2u);
    EXPECT_FALSE(e->IsCaretShown());
    e->SetFocus(true);
    // Focusing twice must not put a second caret on the display list.
    e->SetFocus(true);
    EXPECT_EQ(e->display.size(), 3u);
    EXPECT_EQ(e->GetCaret(), 0);  // focusing puts the caret at the start
}

TEST_F(ControlTest, LongTextScrolls) {
    auto e = MakeEdit(60, 18);
    e->SetFocus(true);
    // Equal letters have equal widths, so how much fits depends only on their number. Thirty of
    // them are far wider than the 60 pixel area.
    const std::string text(30, 'W');
    Type(*e, text);
    const int fit = e->areaWidth - e->leftMargin;
    EXPECT_GT(e->GetScroll(), 0);
    e->OnKeyDown(plat::VK_HOME, 0);
    EXPECT_EQ(e->GetScroll(), 0);
    e->OnKeyDown(plat::VK_END, 0);
    // One step before the first scroll at which the caret fits.
    const int s = e->GetScroll();
    ASSERT_GT(s, 0);
    EXPECT_LE(Width(*e, text.substr(static_cast<size_t>(s) + 1)), fit);
    EXPECT_GT(Width(*e, text.substr(static_cast<size_t>(s))), fit);
    // Left walks back and scrolls when it reaches the first shown character.
    for (int i = 0; i < 30; ++i) e->OnKeyDown(plat::VK_LEFT, 0);
    EXPECT_EQ(e->GetCaret(), 0);
    EXPECT_EQ(e->GetScroll(), 0);
    // Right scrolls forward once the caret is past the area.
    for (int i = 0; i < 30; ++i) e->OnKeyDown(plat::VK_RIGHT, 0);
    EXPECT_EQ(e->GetCaret(), 30);
    EXPECT_GT(e->GetScroll(), 0);
}

TEST_F(ControlTest, EditMouseHandling) {
    Screen s(&win, 0, 0, 200, 150);
    auto e = MakeEdit();
    // The screen is given the bare pointer, so the unique_ptr has to let go of it first; edit is
    // then used only to look at the control.
    OClipEdit* edit = e.release();
    edit->SetXY(10, 10);
    s.AddControl(edit);
    s.OnMouseMove(20, 15);
    EXPECT_EQ(edit->GetSubClipIndex(), 2);
    // A press focuses the edit and shows its pressed picture but leaves the pressed flag off. The
    // release then finds nothing pressed and raises no command.
    s.OnLButtonDown(20, 15);
    EXPECT_TRUE(edit->focused);
    EXPECT_EQ(edit->GetSubClipIndex(), 1);
    EXPECT_FALSE(edit->pressed);
    s.OnMouseMove(20, 15);  // button down: not hover
    EXPECT_EQ(edit->GetSubClipIndex(), 0);
    s.OnLButtonUp(20, 15);
    EXPECT_TRUE(s.commands.empty());  // an edit never causes a command
    s.OnChar('q', 0);
    EXPECT_EQ(edit->GetText(), "q");
    // A press anywhere else takes the focus away, and with it both the caret and the typed
    // characters.
    s.OnLButtonDown(150, 100);
    EXPECT_FALSE(edit->focused);
    EXPECT_FALSE(edit->IsCaretShown());
    s.OnChar('r', 0);
    EXPECT_EQ(edit->GetText(), "q");
}

TEST_F(ControlTest, CaretBlinksAndTheScreenRepaintsIt) {
    Screen s(&win, 0, 0, 200, 150);
    // Only changed areas are painted in this mode, so a caret that blinked without marking its
    // rectangle would leave the old pixels in the window.
    s.SetRedrawMode(OEngine::RedrawDirtyRects);
    s.Activate(nullptr);
    auto e = MakeEdit();
    OClipEdit* edit = e.release();
    edit->SetXY(10, 10);
    edit->life = 50;  // an edit's life does not run
    s.AddControl(edit);
    edit->SetFocus(true);
    s.Tick(30);
    // Window position of the caret's top left pixel: the edit's own position of (10, 10) plus the
    // offset of the caret bitmap.
    const int cx = 10 + edit->CaretBitmap().xOffset, cy = 10 + edit->CaretBitmap().yOffset;
    EXPECT_EQ(hb.PixelAt(cx, cy), 0xFFFFFFu);
    // Follows the timer, which SetUp put at 0 and the first tick moved to 30. The caret is still
    // lit when it reaches exactly 300, and the next tick, at 330, turns it off.
    int t = 30;  // the shared timer
    while (t < 300) {
        s.Tick(30);
        t += 30;
        EXPECT_EQ(hb.PixelAt(cx, cy), 0xFFFFFFu);
    }
    s.Tick(30);  // past 300 ms: off, and shown off
    EXPECT_NE(hb.PixelAt(cx, cy), 0xFFFFFFu);
    // Eleven ticks are 330 ms, the same stretch that took the caret from a fresh timer to off, so
    // it has to be lit again by now.
    for (int i = 0; i < 11; ++i) s.Tick(30);
    EXPECT_EQ(hb.PixelAt(cx, cy), 0xFFFFFFu);
    // Far more than 50 ms have passed, yet the edit is still on the screen and its life is
    // unchanged.
    EXPECT_EQ(s.Clips().size(), 1u);
    EXPECT_EQ(edit->life, 50);
    edit->SetFocus(false);
    // Removing the caret from the display list does not paint by itself; the next tick redraws the
    // place it covered.
    s.Tick(30);
    EXPECT_NE(hb.PixelAt(cx, cy), 0xFFFFFFu);  // the caret left the window too
}

// CopyFrom replaces the picture of a focused edit, and with it the first entry of the display
// list. The text and caret entries must be put back behind it, and the text bitmap remade for the
// new width of 30.
TEST_F(ControlTest, CopyingKeepsTheTextOverlay) {
    auto e = MakeEdit();
    e->SetFocus(true);
    Type(*e, "x");
    std::unique_ptr<OClip> other(testclips::SubClipClip({1}, 30, 12));
    e->CopyFrom(other.get());
    ASSERT_EQ(e->display.size(), 3u);
    EXPECT_EQ(e->display[1], &e->TextBitmap());
    EXPECT_EQ(e->display[2], &e->CaretBitmap());
    EXPECT_EQ(e->areaWidth, 30);
    EXPECT_EQ(e->TextBitmap().Width(), 30);
}

// ---------------------------------------------------------- check boxes ----

TEST_F(ControlTest, CheckBoxPictures) {
    struct Case {
        int subs;
        // pictures: unchecked, checked, hover (unchecked / checked), pressed (unchecked / checked)
        int hover0, hover1, pressed0, pressed1;
    };
    // With six sub-clips the pictures come in pairs, unchecked before checked: 0 and 1 at rest, 2
    // and 3 pressed, 4 and 5 hover. With two there is only the resting pair, so hover and press
    // show the same picture as the plain state.
    const Case cases[] = {{2, 0, 1, 0, 1}, {6, 4, 5, 2, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.subs);
        std::unique_ptr<OClipCheckBox> b(k.subs == 2 ? Make<OClipCheckBox>({1, 1}) : Make<OClipCheckBox>({1, 1, 1, 1, 1, 1}));
        EXPECT_TRUE(b->OnMouseMove(15, 15, false));
        EXPECT_EQ(b->GetSubClipIndex(), k.hover0);
        EXPECT_TRUE(b->OnLButtonDown(15, 15));
        EXPECT_EQ(b->GetSubClipIndex(), k.pressed0);
        // The release toggles first and then picks the picture, so the box shows the pressed
        // picture of its new state until the mouse moves again.
        EXPECT_TRUE(b->OnLButtonUp(15, 15));
        EXPECT_TRUE(b->IsChecked());
        EXPECT_EQ(b->GetSubClipIndex(), k.pressed1);
        EXPECT_TRUE(b->OnMouseMove(15, 15, false));
        EXPECT_EQ(b->GetSubClipIndex(), k.hover1);
        EXPECT_FALSE(b->OnMouseMove(100, 100, false));
        EXPECT_EQ(b->GetSubClipIndex(), 1);
        // A release outside the box is not handled and leaves the check mark alone.
        EXPECT_FALSE(b->OnLButtonUp(100, 100));
        EXPECT_TRUE(b->IsChecked());
        b->OnKeyDown(plat::VK_SPACE, 0);
        EXPECT_FALSE(b->IsChecked());
        EXPECT_EQ(b->GetSubClipIndex(), 0);
        b->Check();
        EXPECT_EQ(b->GetSubClipIndex(), 1);
        b->Uncheck();
        EXPECT_EQ(b->GetSubClipIndex(), 0);
        EXPECT_EQ(b->display[0]->GetPixel(0, 0), StateColour(0));
    }
}

// The toggle hangs on the release alone, so a press that began elsewhere still counts if the
// button is let go over the box. The screen returns the control but raises no command; callers
// have to ask IsChecked.
TEST_F(ControlTest, CheckBoxTogglesOnAnyReleaseOverItAndIsNoCommand) {
    Screen s(&win, 0, 0, 200, 150);
    OClipCheckBox* b = Make<OClipCheckBox>({1, 1});
    s.AddControl(b);
    s.OnLButtonDown(150, 100);  // the press begins elsewhere
    EXPECT_EQ(s.OnLButtonUp(15, 15), b);
    EXPECT_TRUE(b->IsChecked());
    s.OnLButtonDown(15, 15);
    s.OnLButtonUp(15, 15);
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(s.commands.empty());
    s.OnKeyDown(plat::VK_SPACE, 0);  // never focused: keys do not reach it
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(ControlTest, CheckBoxLabelSitsRightOfTheBox) {
    std::unique_ptr<OClipCheckBox> b(Make<OClipCheckBox>({1, 1}, 0, 0, 20, 30));
    b->SetLabel("Ton");
    ASSERT_EQ(b->display.size(), 2u);
    const OBitmap* label = b->display[1];
    // The label bitmap is 10 pixels wide per character, so three letters give 30 and the five of
    // the second label 50. It starts 10 pixels after the 20 pixel wide box and is centred on its
    // height: (30 - 16) / 2 = 7.
    EXPECT_EQ(label->Width(), 30);
    EXPECT_EQ(label->Height(), 16);
    EXPECT_EQ(label->xOffset, 30);
    EXPECT_EQ(label->yOffset, 7);
    EXPECT_EQ(b->GetLabel(), "Ton");
    // A new label replaces the old bitmap in the display list rather than adding another one.
    b->SetLabel("Musik");
    EXPECT_EQ(b->display.size(), 2u);
    EXPECT_EQ(b->display[1]->Width(), 50);
}
