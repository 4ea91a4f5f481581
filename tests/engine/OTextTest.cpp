/*
 * Tests text layout and the native controls. The text tests measure strings with the same font the
 * text object draws with, then compare wrapping, total size and the columns that hold ink with
 * those measurements. The control test puts a button, a check box and an edit field into a window
 * on a headless backend, clicks them and reads their state back. Measuring goes through the global
 * TheFont, which has to be set before GetTextExtent is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ONativeControls.h"
#include "engine/OText.h"
#include "engine/OWindow.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

int TextWidth(const OFont& font, const std::string& s) {
    // This changes the global font and does not put the old one back, so later measurements use it
    // too.
    TheFont = font;
    int w = 0, h = 0;
    OBitmap().GetTextExtent(s.c_str(), &w, &h);
    return w;
}

// First and last column holding a pixel other than the back colour; -1 when none.
std::pair<int, int> Ink(const OBitmap& b, int back) {
    int first = -1, last = -1;
    for (int x = 0; x < b.Width(); ++x)
        for (int y = 0; y < b.Height(); ++y)
            if (b.GetPixel(x, y) != back) {
                // Columns are visited from left to right, so first is set once while last is
                // overwritten by each further column with ink.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The second colour is the background: the layout test expects it as the colour key and searches
// for ink against it.
const OFont kFont(0x000000, 0xFFFFFF, 0, 10, "Arial");

}  // namespace

TEST(OTextTest, WrapsAtBlanksToTheWidthLessTen) {
    OText t;
    t.SetSize(120, 80);
    const std::string para = "one two three four five six seven eight nine ten";
    t.SetText(para + "\n\nlast", kFont, OText::AlignLeft);
    const std::vector<std::string> lines = t.Lines(t.GetText());
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    size_t i = 0;
    // The loop ends at the empty line between the paragraphs, and i is used after it to check that
    // line.
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        EXPECT_LE(TextWidth(kFont, lines[i]), 110) << lines[i];
        joined += (joined.empty() ? "" : " ") + lines[i];
        // Nothing more of the paragraph would have fitted on the line.
        if (i + 1 < lines.size() && !lines[i + 1].empty()) {
            // If the next line is a single word, find returns npos and substr yields the whole
            // line.
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(TextWidth(kFont, lines[i] + " " + next), 110);
        }
    }
    EXPECT_EQ(joined, para);
    EXPECT_EQ(lines[i], "");  // the empty line is kept
    EXPECT_EQ(lines.back(), "last");
    // A word wider than the line stands alone.
    EXPECT_EQ(t.Lines("a Donaudampfschifffahrtsgesellschaft b").size(), 3u);
}

TEST(OTextTest, MeasureGivesTheWidestLineAndTheTotalHeight) {
    OText t;
    t.SetSize(300, 80);
    int w = 0, h = 0;
    t.Measure("ab\nlonger line\nc", &w, &h);
    TheFont = kFont;
    int lw = 0, lh = 0;
    OBitmap().GetTextExtent("longer line", &lw, &lh);
    EXPECT_EQ(w, lw);
    EXPECT_EQ(h, 3 * lh);
}

TEST(OTextTest, LayoutAlignsTheLinesAndKeysTheBackground) {
    const struct {
        int layout;
    } cases[] = {{OText::AlignLeft}, {OText::AlignCenter}, {OText::AlignRight}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.layout);
        OText t;
        t.SetSize(200, 30);
        // The flag is cleared after sizing, so that finding it set below can be credited to
        // SetText.
        t.drawn.changed = false;
        t.SetText("Mitte", kFont, k.layout);
        EXPECT_TRUE(t.drawn.changed);
        const OBitmap& f = *t.GetFrameBitmap(0);
        EXPECT_EQ(f.GetColorKey(), 0xFFFFFF);
        const auto ink = Ink(f, 0xFFFFFF);
        ASSERT_GE(ink.first, 0);
        const int w = TextWidth(kFont, "Mitte");
        // Left and right keep a margin of 5. For a text 40 wide in the 200 wide frame the left
        // edges are 5, 80 and 155.
        const int expectedLeft = k.layout == OText::AlignLeft ? 5 : k.layout == OText::AlignCenter ? (200 - w) / 2 : 200 - 5 - w;
        EXPECT_GE(ink.first, expectedLeft);
        EXPECT_LE(ink.second, expectedLeft + w - 1);
        // A glyph may begin a little inside its cell, so the ink may start up to 3 columns late.
        EXPECT_LE(ink.first, expectedLeft + 3);
    }
    OText none;
    none.SetText("no frame yet", kFont, OText::AlignLeft);  // draws nothing until sized
    EXPECT_EQ(none.GetFrameBitmap(0), nullptr);
}

namespace {

// Records the controls in the order in which their commands arrive at the window.
struct Host : OWindow {
    std::vector<OControl*> commands;
    void OnCommand(OControl* c) override { commands.push_back(c); }
};

}  // namespace

TEST(NativeControlsTest, KeepTheirStateAndReportThroughTheWindow) {
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    {
        // The window lives in an inner block so that it and its controls are gone before the
        // backend is cleared.
        Host w;
        auto* button = new OButton(1, 2, 80, 20, "Ok");
        auto* box = new OCheckBox(1, 30, 80, 20, "Ton", true);
        auto* edit = new OEdit(1, 60, 80, 40, true);
        w.AddControl(button);
        w.AddControl(box);
        w.AddControl(edit);
        EXPECT_EQ(button->id, 100);
        EXPECT_EQ(box->id, 101);
        EXPECT_EQ(edit->id, 102);
        button->Click();
        box->Click();
        EXPECT_EQ(w.commands, (std::vector<OControl*>{button, box}));
        // The box was created checked, so one click both reports a command and clears it.
        EXPECT_FALSE(box->GetCheck());
        box->SetCheck(true);
        EXPECT_TRUE(box->GetCheck());
        button->SetCaption("Abbrechen");
        EXPECT_EQ(button->GetCaption(), "Abbrechen");
        EXPECT_EQ(box->GetCaption(), "Ton");

        EXPECT_TRUE(edit->IsMultiLine());
        edit->SetText("mitte");
        edit->AppendLine(" eins");
        edit->AppendText("zwei");
        edit->InsertAtStart(">");
        char buf[8];
        // Eight bytes hold seven characters and the closing zero, so the text is cut after the
        // blank.
        EXPECT_EQ(edit->GetText(buf, sizeof buf), 7);
        EXPECT_STREQ(buf, ">mitte ");
        char all[64];
        edit->GetText(all, sizeof all);
        EXPECT_STREQ(all, ">mitte eins\r\nzwei");
        // The line end added by AppendLine is not counted: ">mitte eins" has 11 characters. A line
        // past the last one has length 0.
        EXPECT_EQ(edit->LineLength(0), 11);
        EXPECT_EQ(edit->LineLength(1), 4);
        EXPECT_EQ(edit->LineLength(2), 0);
        EXPECT_EQ(edit->GetText(buf, 0), 0);
    }  // the window deletes its controls
    plat::SetBackend(nullptr);
}
