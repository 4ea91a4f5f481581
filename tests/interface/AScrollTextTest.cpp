// The rich-text viewer: mark-up, line filling and drawing, checked against
// numbers computed from the measured widths of the words in the test font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "interface/AScrollText.h"
#include "support/KitFixtures.h"

namespace {

constexpr int kText = 0xFFFF00, kBack = 0xFFFFFF, kShadow = 0x000000;

struct AScrollTextTest : kit::KitTest {
    OFont font{kText, kBack, 0, 13, "Arial"};

    int Width(const std::string& s, int flags = 0, int size = 13) const {
        OFont f = font;
        f.flags = flags;
        f.size = size;
        TheFont = f;
        OBitmap probe;
        int w = 0, h = 0;
        probe.GetTextExtent(s.c_str(), &w, &h);
        return w;
    }
    int Height(const std::string& s) const {
        TheFont = font;
        OBitmap probe;
        int w = 0, h = 0;
        probe.GetTextExtent(s.c_str(), &w, &h);
        return h;
    }
    int Blank() const { return Width(" "); }
    // The words of line i, pictures as "[name]".
    static std::vector<std::string> Words(const AScrollText& t, int i) {
        std::vector<std::string> out;
        for (const auto& w : t.Line(i)->words) out.push_back(w->isPicture ? "[" + w->text + "]" : w->text);
        return out;
    }
    // A viewer wide enough for exactly three words "mmm" and their blanks,
    // plus `slack` pixels.
    int ThreeWords(int slack) const { return 3 * Width("mmm") + 2 * Blank() + slack; }
    static bool RowHasInk(const OBitmap* b, int y) {
        for (int x = 0; x < b->Width(); ++x)
            if (b->GetPixel(x, y) != kBack) return true;
        return false;
    }
};

using Strings = std::vector<std::string>;

TEST_F(AScrollTextTest, JustifiedParagraphSpreadsEveryLineButTheLast) {
    const int W = ThreeWords(7), w = Width("mmm"), b = Blank();
    AScrollText t(&font, 0, 0, W, 200);
    t.Parse("mmm mmm mmm mmm mmm", AScrollText::Justify, false);
    ASSERT_EQ(t.LineCount(), 2);
    const AScrollString& first = *t.Line(0);
    EXPECT_EQ(Words(t, 0), Strings(3, "mmm"));
    EXPECT_EQ(first.width, 3 * (w + b));
    // The free room (7 pixels less the trailing blank) shared by two gaps.
    EXPECT_EQ(first.gap, b + (W - 3 * (w + b)) / 2);
    EXPECT_TRUE(first.firstOfParagraph);
    EXPECT_FALSE(first.lastOfParagraph);
    const AScrollString& last = *t.Line(1);
    EXPECT_EQ(Words(t, 1), Strings(2, "mmm"));
    EXPECT_EQ(last.gap, b);
    EXPECT_TRUE(last.lastOfParagraph);
    EXPECT_FALSE(last.firstOfParagraph);
    EXPECT_EQ(first.height, Height("mmm"));
}

TEST_F(AScrollTextTest, AlignmentsAndTheirGaps) {
    const int W = ThreeWords(9), b = Blank(), w = Width("mmm");
    struct Case {
        const char* text;
        int lines;
        int align;  // of line 0
        int gap;    // of line 0
    };
    const Case cases[] = {
        {"<left> mmm mmm mmm mmm", 2, AScrollText::Left, b + (W - 3 * (w + b)) / 2},
        {"<center> mmm mmm mmm mmm", 2, AScrollText::Centre, b},
        {"<right> mmm mmm mmm mmm", 2, AScrollText::Right, b},
        {"<left_clip> mmm mmm mmm mmm mmm", 1, AScrollText::LeftClip, b},
        {"<RIGHT_CLIP> mmm mmm mmm mmm mmm", 1, AScrollText::RightClip, b},
        // A one-word line that wrapped keeps its word left and the rest as gap.
        {"<justify> mmmmmmmmmmmmmmm mmm", 2, AScrollText::Justify, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AScrollText t(&font, 0, 0, W, 200);
        t.Parse(c.text, AScrollText::Left, false);
        ASSERT_EQ(t.LineCount(), c.lines);
        EXPECT_EQ(t.Line(0)->align, c.align);
        if (c.gap >= 0 && c.lines > 1) {
            EXPECT_EQ(t.Line(0)->gap, c.gap);
        }
    }
    // Clip alignments run past the edge on one line.
    AScrollText clip(&font, 0, 0, W, 200);
    clip.Parse("mmm mmm mmm mmm mmm", AScrollText::LeftClip, false);
    ASSERT_EQ(clip.LineCount(), 1);
    EXPECT_EQ(clip.Line(0)->width, 5 * (w + b));
    // The alignment starts afresh with every call.
    AScrollText again(&font, 0, 0, W, 200);
    again.Parse("<center> mmm", AScrollText::Left, false);
    again.Parse("mmm", AScrollText::Right, true);
    EXPECT_EQ(again.Line(1)->align, AScrollText::Right);
    // The wide first word stands alone with the whole rest of the line as gap.
    AScrollText one(&font, 0, 0, W, 200);
    one.Parse("mmmmmmmm mmmmmmmm", AScrollText::Justify, false);
    ASSERT_EQ(one.LineCount(), 2);
    const int wide = Width("mmmmmmmm");
    EXPECT_EQ(one.Line(0)->gap, b + (W - (wide + b)));
}

TEST_F(AScrollTextTest, TagsChangeTheFontsOfTheWordsThatFollow) {
    AScrollText t(&font, 0, 0, 2000, 200);
    t.Parse("a<B>b</b> <i><u>c</U></i> <font_size_20>d</font_size> <font_size_0>e <font_size_abc>f "
            "<font_size_99999999999999999999>g <font_size_1>h </font_size><sh>i</sh> <inverse>j <normal>k",
            AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 1);
    const auto& w = t.Line(0)->words;
    ASSERT_EQ(w.size(), 11u);
    auto at = [&](int i) -> const AScrollWord& { return *w[i]; };
    EXPECT_EQ(at(0).text, "a");
    EXPECT_EQ(at(0).font.flags, 0);
    EXPECT_EQ(at(1).text, "b");
    EXPECT_EQ(at(1).font.flags, FONT_BOLD);
    EXPECT_EQ(at(1).shadowFont.flags, FONT_BOLD);
    EXPECT_EQ(at(1).width, Width("b", FONT_BOLD));
    EXPECT_EQ(at(2).font.flags, FONT_ITALIC | FONT_UNDERLINE);
    EXPECT_EQ(at(3).font.size, 20);
    EXPECT_EQ(at(3).shadowFont.size, 20);
    EXPECT_EQ(at(3).width, Width("d", 0, 20));
    EXPECT_EQ(at(4).font.size, 13) << "size 0 changes nothing";
    EXPECT_EQ(at(5).font.size, 13) << "no number changes nothing";
    EXPECT_EQ(at(6).font.size, AScrollText::MaxFontSize) << "a huge number is clamped";
    EXPECT_EQ(at(7).font.size, AScrollText::MinFontSize);
    EXPECT_TRUE(at(8).shadow);
    EXPECT_EQ(at(8).font.size, 13);
    EXPECT_EQ(at(8).shadowFont.color, kShadow);
    EXPECT_FALSE(at(9).shadow);
    EXPECT_EQ(at(9).font.color, kBack);
    EXPECT_EQ(at(9).font.backColor, kText);
    EXPECT_EQ(at(9).shadowFont.color, kShadow) << "the shadow font keeps its colours";
    EXPECT_EQ(at(10).font.flags, 0);
    // After the call the font is the start font again.
    OFont after;
    t.GetFont(&after);
    EXPECT_EQ(after.color, kText);
    EXPECT_EQ(after.flags, 0);
}

TEST_F(AScrollTextTest, WordsThatOnlyLookLikeTags) {
    AScrollText t(&font, 0, 0, 2000, 200);
    // Prefixes without a rest, an unknown tag, a JPEG declaration in
    // capitals, an unknown picture.
    // A '<' right after a '<' is no tag start.
    t.Parse("<font_size_ <pic_up_ <pic_center_ <add_clip_ <what> <ADD_JPEG_x_y.jpg> <pic_up_nothing> <<b>x",
            AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 1);
    EXPECT_EQ(Words(t, 0), (Strings{"<font_size_", "<pic_up_", "<pic_center_", "<add_clip_", "<what>",
                                    "<ADD_JPEG_x_y.jpg>", "NO_SUCH_PICTURE", "<<b>", "x"}));
    EXPECT_EQ(t.Line(0)->words[8]->font.flags, 0);
    EXPECT_FALSE(t.HasPicture("x"));
    EXPECT_EQ(t.Line(0)->words[6]->width, Width("NO_SUCH_PICTURE"));
}

TEST_F(AScrollTextTest, ParagraphsBreaksAndTabs) {
    AScrollText t(&font, 0, 0, 2000, 200);
    t.Parse("one<BR>two<br><br>three", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 4);
    EXPECT_EQ(Words(t, 0), Strings{"one"});
    EXPECT_EQ(Words(t, 1), Strings{"two"});
    EXPECT_TRUE(Words(t, 2).empty()) << "a paragraph that is a blank is an empty line";
    EXPECT_EQ(t.Line(2)->height, Height("W"));
    EXPECT_EQ(Words(t, 3), Strings{"three"});
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(t.Line(i)->firstOfParagraph);
        EXPECT_TRUE(t.Line(i)->lastOfParagraph);
    }
    AScrollText tabs(&font, 0, 0, 2000, 200);
    tabs.Parse("a <tab> b \tc", AScrollText::Left, false);
    ASSERT_EQ(tabs.LineCount(), 1);
    EXPECT_EQ(Words(tabs, 0), (Strings{"a", "\t", "b", "\t", "c"}));
    EXPECT_EQ(tabs.Line(0)->words[1]->width, 5 * Blank());
    const int b = Blank();
    EXPECT_EQ(tabs.Line(0)->width, Width("a") + Width("b") + Width("c") + 2 * 5 * b + 5 * b);
    // An empty text and a single blank only replace the source text.
    tabs.Parse(" ", AScrollText::Left, false);
    EXPECT_EQ(tabs.LineCount(), 0);
    EXPECT_EQ(tabs.SourceText(), " ");
}

TEST_F(AScrollTextTest, PicturesIndentAndWrap) {
    const int W = 200, b = Blank();
    OBitmap pic(30, 40);
    pic.fillColor = 0x0000FF;
    pic.Fill();
    AScrollText t(&font, 0, 0, W, 300);
    t.AddPicture("p", &pic);
    t.AddPicture("p", nullptr);  // a taken name is not replaced
    std::string words;
    for (int i = 0; i < 12; ++i) words += " mmm";
    t.Parse("<pic_up_p>" + words, AScrollText::Left, false);
    ASSERT_GE(t.LineCount(), 2);
    const AScrollString& first = *t.Line(0);
    EXPECT_EQ(Words(t, 0)[0], "[p]");
    EXPECT_EQ(first.indent, 0);
    EXPECT_EQ(first.pictureMode, 0);
    const int w = Width("mmm");
    // 5, the picture and a blank, then as many words as fit.
    const int n0 = (W - (5 + 30 + b)) / (w + b) + ((W - (5 + 30 + b)) % (w + b) >= w ? 1 : 0);
    EXPECT_EQ(static_cast<int>(first.words.size()), 1 + n0);
    EXPECT_EQ(first.width, 5 + 30 + b + n0 * (w + b));
    for (int i = 1; i < t.LineCount(); ++i) EXPECT_EQ(t.Line(i)->indent, 35) << i;

    // A picture that no longer fits the rest of the line starts the next one.
    AScrollText wrap(&font, 0, 0, ThreeWords(0), 300);
    wrap.AddPicture("p", &pic);
    wrap.Parse("mmm mmm mmm <pic_down_p> mmm", AScrollText::Left, false);
    ASSERT_EQ(wrap.LineCount(), 2);
    EXPECT_EQ(Words(wrap, 1), (Strings{"[p]", "mmm"}));
    EXPECT_EQ(wrap.Line(1)->pictureMode, 1);
}

TEST_F(AScrollTextTest, WordWiderThanTheViewerStandsAlone) {
    const int W = Width("mmm") + 4;
    AScrollText t(&font, 0, 0, W, 300);
    t.Parse("a mmmmmmmmmmmm b", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 3);
    EXPECT_EQ(Words(t, 0), Strings{"a"});
    EXPECT_EQ(Words(t, 1), Strings{"mmmmmmmmmmmm"});
    EXPECT_EQ(t.Line(1)->width, Width("mmmmmmmmmmmm"));
    EXPECT_EQ(t.Line(1)->gap, Blank());
    EXPECT_EQ(Words(t, 2), Strings{"b"});
}

TEST_F(AScrollTextTest, WideWordsLineHasItsOwnHeightNotTheLineBefore) {
    const int W = Width("mmm") + 4;
    AScrollText t(&font, 0, 0, W, 300);
    // The big letter raises the first line; the wide word after it is in
    // the start font again and stands on a line of that font's height.
    t.Parse("<font_size_30>a</font_size> mmmmmmmmmmmm b", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 3);
    EXPECT_EQ(Words(t, 1), Strings{"mmmmmmmmmmmm"});
    EXPECT_GT(t.Line(0)->height, Height("W"));
    EXPECT_EQ(t.Line(1)->height, Height("W"));
    // A wide word that begins the paragraph.
    AScrollText first(&font, 0, 0, W, 300);
    first.Parse("mmmmmmmmmmmm", AScrollText::Left, false);
    ASSERT_EQ(first.LineCount(), 1);
    EXPECT_EQ(first.Line(0)->height, Height("W"));
}

TEST_F(AScrollTextTest, ResizeFillsTheSourceIntoTheNewWidth) {
    const int b = Blank(), w = Width("mmm");
    AScrollText t(&font, 0, 0, ThreeWords(2), 100);
    t.Parse("mmm mmm mmm mmm", AScrollText::Justify, false);
    t.Parse("mmm mmm", AScrollText::Centre, true);
    ASSERT_EQ(t.LineCount(), 3);
    const std::string source = t.SourceText();
    t.Resize(2 * w + b + 1, 50);
    EXPECT_EQ(t.width, 2 * w + b + 1);
    EXPECT_EQ(t.FrameBitmap()->Width(), 2 * w + b + 1);
    EXPECT_EQ(t.FrameBitmap()->Height(), 50);
    EXPECT_EQ(t.SourceText(), source);
    ASSERT_EQ(t.LineCount(), 3) << "two lines of two words, then the appended text's line";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Words(t, i), Strings(2, "mmm")) << i;
    EXPECT_EQ(t.Line(0)->align, AScrollText::Justify);
    EXPECT_EQ(t.Line(2)->align, AScrollText::Centre) << "each text keeps its own alignment";
    // The new frame is drawn from the first line.
    bool ink = false;
    for (int y = 0; y < 50; ++y) ink |= RowHasInk(t.FrameBitmap(), y);
    EXPECT_TRUE(ink);
    // Wider again: one line per text.
    t.Resize(2000, 50);
    EXPECT_EQ(t.LineCount(), 2);
}

// Texts that once made the line filling run for ever.
TEST_F(AScrollTextTest, HostileLayoutsEnd) {
    OBitmap pic(95, 20);
    pic.Fill();
    struct Case {
        int width;
        const char* text;
    };
    const Case cases[] = {
        // The picture's indent (95 + 5) is the whole width.
        {100, "<pic_center_p> mmm mmm mmm mmm"},
        // Indent 100, and every word wider than the room left beside it.
        {105, "<pic_center_p> mmmm mmmm mmmm"},
        // No room at all.
        {0, "a b <b> c <pic_up_p> d"},
        {1, "a b <pic_up_p> c d"},
        {-5, "a b c d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AScrollText t(&font, 0, 0, c.width, 100);
        t.AddPicture("p", &pic);
        t.Parse(c.text, AScrollText::Justify, false);
        int words = 0;
        for (int i = 0; i < t.LineCount(); ++i) words += static_cast<int>(t.Line(i)->words.size());
        EXPECT_GE(words, 4) << "every word is placed";
        EXPECT_LE(t.LineCount(), 12);
        t.Render(0, true);
        t.Render(5, true);
    }
}

TEST_F(AScrollTextTest, DeclaredPictures) {
    TempDir& d = dir;
    const std::string good = d.Write("good.clp", kit::RawClipFile(6, 4, 0x123456));
    std::vector<uint8_t> empty;
    for (char c : std::string("morvelin clp")) empty.push_back(static_cast<uint8_t>(c));
    for (int i = 0; i < 4; ++i) kit::Put32(empty, 0);
    const std::string none = d.Write("none.clp", empty);
    AScrollText t(&font, 0, 0, 400, 100);
    t.Parse("<add_clip_g_" + good + "> <ADD_CLIP_e_" + none + "> <add_clip_m_" + d.Path("missing.clp") +
                "> <add_jpeg_j_" + d.Path("missing.jpg") + "> <add_clip_g_" + none + "> <pic_up_g> <pic_up_e>",
            AScrollText::Left, false);
    ASSERT_TRUE(t.HasPicture("g"));
    EXPECT_EQ(t.Picture("g")->Width(), 6);
    EXPECT_EQ(t.Picture("g")->GetPixel(1, 1), 0x123456) << "the second declaration of g is ignored";
    for (const char* name : {"e", "m", "j"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(t.HasPicture(name));
        EXPECT_EQ(t.Picture(name)->Width(), AScrollText::PlaceholderSize);
        EXPECT_EQ(t.Picture(name)->GetPixel(5, 5), AScrollText::PlaceholderColour);
    }
    ASSERT_EQ(t.LineCount(), 1);
    EXPECT_EQ(Words(t, 0), (Strings{"[g]", "[e]"}));
    // Declared pictures outlive a fresh parse; ClearAll forgets them.
    t.Parse("<pic_up_g>", AScrollText::Left, false);
    EXPECT_EQ(Words(t, 0), Strings{"[g]"});
    t.ClearAll();
    EXPECT_FALSE(t.HasPicture("g"));
    EXPECT_EQ(t.LineCount(), 0);
}

TEST_F(AScrollTextTest, MeasuresForScrolling) {
    AScrollText t(&font, 0, 0, 400, 3 * Height("W") + 1);
    t.Parse("a<br>b<br><font_size_26>c</font_size><br>d<br>e", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 5);
    const int h = Height("a");
    int big = 0;
    {
        OFont f = font;
        f.size = 26;
        TheFont = f;
        OBitmap probe;
        int w = 0;
        probe.GetTextExtent("c", &w, &big);
    }
    EXPECT_EQ(t.Line(2)->height, big);
    EXPECT_EQ(t.TotalHeight(), 4 * (h + 2) + big + 2);
    // From line 0: s = 0 -> line 1 (s = h) -> line 2 (s = h + big) stops there
    // when h + big reaches the height.
    const int H = t.height;
    int expect0 = 0;
    for (int i = 0, s = 0; i < 4 && s + t.Line(i)->height < H; ++i, s += t.Line(i)->height) ++expect0;
    EXPECT_EQ(t.LinesFitting(0), expect0);
    EXPECT_EQ(t.LinesFitting(4), 0);
    EXPECT_EQ(t.LinesFitting(9), 0);
}

TEST_F(AScrollTextTest, RenderingAndPixelScrolling) {
    AScrollText t(&font, 0, 0, 200, 60);
    t.Parse("<left>Hx<br>Hx<br>Hx<br>Hx", AScrollText::Left, false);
    t.Render(0, true);
    const OBitmap* f = t.FrameBitmap();
    std::vector<bool> at0, at1;
    for (int y = 0; y < 60; ++y) at0.push_back(RowHasInk(f, y));
    t.Render(1, true);
    for (int y = 0; y < 60; ++y) at1.push_back(RowHasInk(f, y));
    for (int y = 0; y + 1 < 60; ++y) EXPECT_EQ(at1[y], at0[y + 1]) << y;
    EXPECT_EQ(f->GetColorKey(), kBack);
    // Past the first line's height and spacing the second line comes first.
    const int step = t.Line(0)->height + 2;
    t.Render(step, true);
    std::vector<bool> second;
    for (int y = 0; y < 60; ++y) second.push_back(RowHasInk(f, y));
    t.Render(1, false);
    for (int y = 0; y < 60; ++y) EXPECT_EQ(RowHasInk(f, y), second[y]) << y;
    // Beyond the last line nothing is drawn, in either mode.
    for (bool pixels : {false, true}) {
        t.Render(pixels ? 10000 : 4, pixels);
        for (int y = 0; y < 60; ++y) EXPECT_FALSE(RowHasInk(f, y)) << y;
    }
    // No lines at all: an empty frame.
    AScrollText empty(&font, 0, 0, 100, 40);
    empty.Render(3, true);
    for (int y = 0; y < 40; ++y) EXPECT_FALSE(RowHasInk(empty.FrameBitmap(), y));
}

TEST_F(AScrollTextTest, ShadowsAndPicturesAreDrawnWhereTheLineSaysSo) {
    OBitmap pic(12, 30);
    pic.fillColor = 0x0000FF;
    pic.Fill();
    AScrollText t(&font, 0, 0, 300, 60, "", 0, false, kShadow);
    t.AddPicture("p", &pic);
    t.Parse("<left><sh>H</sh> <pic_down_p>", AScrollText::Left, false);
    t.Render(0, false);
    const OBitmap* f = t.FrameBitmap();
    bool shadow = false, text = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            const int p = f->GetPixel(x, y), r = p >> 16, g = (p >> 8) & 0xFF, bl = p & 0xFF;
            shadow |= r < 0x80 && g < 0x80 && bl < 0x80;
            text |= p == kText;
        }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(text);
    // Glyph edges blend with the shadow, never with the key colour: every
    // drawn pixel of the yellow word over its black shadow has no blue.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < Width("H") + 2; ++x) {
            const int p = f->GetPixel(x, y);
            if (p != kBack) {
                EXPECT_LT(p & 0xFF, 0x10) << x << "," << y;
            }
        }
    const AScrollString& line = *t.Line(0);
    const int px = Width("H") + line.gap;
    EXPECT_EQ(f->GetPixel(px + 1, 1), 0x0000FF);
    EXPECT_EQ(f->GetPixel(px + 11, 29), 0x0000FF);
    EXPECT_EQ(line.height, 30);
}

// The first column from x on with a pixel other than the background in rows 0 .. h.
int FirstInk(const OBitmap* f, int x, int h) {
    for (; x < f->Width(); ++x)
        for (int y = 0; y < h; ++y)
            if (f->GetPixel(x, y) != kBack) return x;
    return -1;
}

TEST_F(AScrollTextTest, ATabMovesOnByItsBlanksItsWidthAndTheGap) {
    const int b = Blank(), h = Height("b");
    AScrollText alone(&font, 0, 0, 300, 40);
    alone.Parse("b", AScrollText::Left, false);
    alone.Render(0, false);
    const int bearing = FirstInk(alone.FrameBitmap(), 0, h);
    ASSERT_GE(bearing, 0);

    AScrollText t(&font, 0, 0, 300, 40);
    t.Parse("a <tab> b", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 1);
    const AScrollString& line = *t.Line(0);
    ASSERT_EQ(line.gap, b);
    t.Render(0, false);
    // "a" and its gap, the tab's five blanks, then its width (five blanks) and its gap.
    const int at = Width("a") + line.gap + 5 * b + line.words[1]->width + line.gap;
    EXPECT_EQ(FirstInk(t.FrameBitmap(), Width("a") + 1, h), at + bearing);
}

TEST_F(AScrollTextTest, AnInverseLineFillsItsGapsWithTheSwappedBackground) {
    AScrollText t(&font, 0, 0, 300, 60);
    t.Parse("<left>Hx Hx Hx<br>Hx Hx", AScrollText::Left, false);
    ASSERT_EQ(t.LineCount(), 2);
    t.SetLineInverse(0, true);
    EXPECT_TRUE(t.Line(0)->inverse);
    t.Render(0, false);
    const OBitmap* f = t.FrameBitmap();
    const AScrollString& inv = *t.Line(0);
    const int w = Width("Hx"), mid = inv.height / 2;
    for (int gap = 0; gap < 2; ++gap) {
        const int x0 = w + gap * (w + inv.gap);
        for (int x = x0; x < x0 + inv.gap; ++x) {
            EXPECT_EQ(f->GetPixel(x, 0), kText) << x;
            EXPECT_EQ(f->GetPixel(x, inv.height - 1), kText) << x;
        }
    }
    // The words stand in the swapped colours: white ink (blue in it, which
    // the yellow text colour lacks) on a yellow cell.
    bool ink = false, cell = false;
    for (int x = 0; x < w; ++x) {
        ink |= (f->GetPixel(x, mid) & 0xFF) > 0x80;
        cell |= f->GetPixel(x, mid) == kText;
    }
    EXPECT_TRUE(ink);
    EXPECT_TRUE(cell);
    // The plain line below keeps transparent gaps.
    const int y1 = inv.height + t.LineSpacing() + t.Line(1)->height / 2;
    EXPECT_EQ(f->GetPixel(w + 1, y1), kBack);
    // After the last word nothing is filled but its gap.
    EXPECT_EQ(f->GetPixel(299, mid), kBack);
}

}  // namespace
