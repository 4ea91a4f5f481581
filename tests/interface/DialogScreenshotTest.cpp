// A framed dialog built from the clips of the game folder, as the
// confirmation questions are, drawn over a plain screen and checked in the
// window's picture. The build generates the game folder before the tests run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "interface/AFramedWnd.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "platform/Platform.h"
#include "support/KitFixtures.h"

namespace {

constexpr int kBelow = 0x2A5A3A;

// The channels are scaled one by one so that no bits spill into a neighbour, and fractions are
// dropped: 0x2A5A3A gives 0x1D3F28.
int Darkened(int rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return ((r * 180 / 256) << 16) | ((g * 180 / 256) << 8) | (b * 180 / 256);
}

// The constructor reads the global fonts, frame clips and button bubbles, so these must be loaded
// before a Question is made.
struct Question : AFramedWnd {
    Question(OWindow* win, int w, int h) : AFramedWnd(win, 0, 0, w, h) {
        OClip* font = TheGlyphFonts[1];
        int y = h - 20 - font->height;
        ok_ = new CBubleButton(this, font, 0, nullptr, TheButtonBubble.left, TheButtonBubble.right,
                               TheButtonBubble.piece, 2, true);
        ok_->SetText("Ok", 30, y, -10, 0);
        cancel_ = new CBubleButton(this, font, 0, nullptr, TheButtonBubble.left, TheButtonBubble.right,
                                   TheButtonBubble.piece, 9, true);
        // The text is set at a makeshift place first, because the width needed to align the button
        // 30 pixels from the right edge depends on it.
        cancel_->SetText("Abbrechen", 0, 0, -10, 0);
        cancel_->SetPos(w - 30 - cancel_->GetWidth(), y, -10);
        frame_->CopyFrom(TheFrameClips[1]);
        Create();
        SetTitle("Dieses", 0);
        // w includes the 5-pixel margin at the right; leaving it out centres the title over the
        // frame picture, not over the whole dialog.
        title_->SetPos(((w - 5) - title_->GetWidth()) / 2, 55, -10);
        SortClips();
        SetRedrawMode(1);
    }
};

struct DialogScreenshotTest : kit::KitTest {
    // Owns the clips that the two global bubbles point at. Holding them by pointer keeps their
    // addresses valid when the vector grows.
    std::vector<std::unique_ptr<OClip>> bubbles;
    std::function<void(int)> oldHook;
    std::vector<int> exits;

    void SetUp() override {
        KitTest::SetUp();
        // Records the code instead of ending the test program. The hook captures this fixture, so
        // TearDown has to put the old one back.
        oldHook = SetFatalExitHook([this](int code) { exits.push_back(code); });
    }
    void TearDown() override {
        TheTitleBubble = {};
        TheButtonBubble = {};
        FreeGlyphFonts();
        FreeFrameClips();
        SetFatalExitHook(oldHook);
        KitTest::TearDown();
    }
    // Returns the clip even when loading failed; the failure is only noted. The fixture keeps
    // ownership.
    OClip* Template(const char* path) {
        bubbles.push_back(std::make_unique<OClip>());
        EXPECT_TRUE(bubbles.back()->Load(path)) << path;
        return bubbles.back().get();
    }
    // Pixels of the window inside the widget's bubble that differ from the
    // frame picture there, as a share of the bubble's area.
    double Covered(const CLabel* w, const OBitmap* framePic, int dx, int dy) {
        // Widget and frame picture use dialog coordinates; dx and dy shift them into the window.
        OPoint3 a = w->GetPos(), b = w->GetEndPos();
        int n = 0, changed = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++n)
                if (hb.PixelAt(dx + x, dy + y) != static_cast<uint32_t>(framePic->GetPixel(x, y))) ++changed;
        // A widget without area yields 0 and so fails the caller's check instead of dividing by
        // zero.
        return n ? static_cast<double>(changed) / n : 0;
    }
};

TEST_F(DialogScreenshotTest, QuestionDialogFromTheGeneratedClips) {
    const std::string game = TAMAREL_GAME_DIR;
    ASSERT_TRUE(plat::FileExists(game + "/clp/jp1.clp") && plat::FileExists(game + "/clp/a1.clp"))
        << "the game folder has no generated clips";
    // Made absolute before the change of folder, otherwise the picture would land in the game
    // folder.
    const std::string shot = (std::filesystem::current_path() / "question_dialog.png").string();
    kit::ChangeDir in(game);
    ASSERT_TRUE(LoadFrameClips());
    ASSERT_TRUE(LoadGlyphFonts());
    ASSERT_TRUE(exits.empty());
    TheButtonBubble = {Template("clp/lv.clp"), Template("clp/rv.clp"), Template("clp/eb.clp")};
    TheTitleBubble = {Template("clp/blv.clp"), Template("clp/brv.clp"), Template("clp/beb.clp")};

    // Declared before the dialog, so it is destroyed after it and outlives the box lying on top.
    kit::RecordingScreen below(&win, 0, 0, 800, 600);
    below.SetBackgroundColor(kBelow);
    OEngine* slot = nullptr;
    below.Activate(&slot);

    // The 5 extra pixels at the right and bottom are not covered by the frame picture and leave
    // room for the shadows.
    const int w = TheFrameClips[1]->width + 5, h = TheFrameClips[1]->height + 5;
    Question q(&win, w, h);
    const int dx = (800 - w) / 2, dy = (600 - h) / 2;
    q.SetRect(dx, dy, w, h);
    q.Activate(&slot);
    // Saved ahead of the pixel checks, so a failing check still leaves a picture to look at.
    hb.SaveFrame(shot);

    // Around the dialog: the screen below.
    EXPECT_EQ(hb.PixelAt(dx - 1, dy - 1), static_cast<uint32_t>(kBelow));
    EXPECT_EQ(hb.PixelAt(dx + w, dy + h), static_cast<uint32_t>(kBelow));
    // The 5-pixel margins: the screen below, darkened beyond the first 5.
    EXPECT_EQ(hb.PixelAt(dx + 2, dy + h - 3), static_cast<uint32_t>(kBelow));
    // Row h - 3 lies below the frame picture, which ends at h - 5.
    EXPECT_EQ(hb.PixelAt(dx + w / 2, dy + h - 3), static_cast<uint32_t>(Darkened(kBelow)));
    EXPECT_EQ(hb.PixelAt(dx + w - 3, dy + 2), static_cast<uint32_t>(kBelow));
    EXPECT_EQ(hb.PixelAt(dx + w - 3, dy + h / 2), static_cast<uint32_t>(Darkened(kBelow)));

    // The frame picture between the title and the buttons.
    const OBitmap* framePic = q.Frame()->display[0];
    ASSERT_NE(framePic, nullptr);
    // Halfway between the title's top and the bottom edge, where only the frame is drawn: with h =
    // 305 this is row 180.
    int my = (55 + h) / 2;
    EXPECT_EQ(hb.PixelAt(dx + w / 2, dy + my), static_cast<uint32_t>(framePic->GetPixel(w / 2, my)));

    // The title and both buttons are drawn over it, and their letters show:
    // the picture changes where the glyphs lie when they are hidden.
    const std::vector<const CLabel*> widgets = {q.Title(), q.OkButton(), q.CancelButton()};
    for (const CLabel* widget : widgets)
        EXPECT_GT(Covered(widget, framePic, dx, dy), 0.5) << widget->GetText();
    // A copy is needed, since the redraw below changes hb.frame.
    const std::vector<uint32_t> withLetters = hb.frame;
    for (const CLabel* widget : widgets)
        for (int i = 0; i < CLabel::MaxText; ++i)
            if (OClip* g = widget->Glyph(i)) g->visible = false;
    q.FullRedraw();
    for (const CLabel* widget : widgets) {
        const OClip* g = widget->Glyph(0);
        ASSERT_NE(g, nullptr) << widget->GetText();
        int lit = 0;
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x) {
                // Row times window width plus column: with dx 100, dy 50, a glyph at 20, 30 and a
                // window 800 wide, its first pixel is 80 * 800 + 120 = 64120.
                size_t at = static_cast<size_t>(dy + static_cast<int>(g->y) + y) * hb.clientW +
                            static_cast<size_t>(dx + static_cast<int>(g->x) + x);
                if (at < withLetters.size() && withLetters[at] != hb.frame[at]) ++lit;
            }
        // Letters cover just part of their cell, so a tenth of changed pixels is enough to prove
        // them drawn.
        EXPECT_GT(lit, g->width * g->height / 10) << widget->GetText();
    }
    EXPECT_EQ(q.Title()->Pieces().size(), 6u);
    q.Deactivate(1);
    EXPECT_EQ(below.closed.back().second, 1);
}

}  // namespace
