// Every screen of the started program as the player sees it: its widgets
// (labels and buttons) never cover one another and never lie on one of the
// lines of the picture behind them (a dialog's frame, the game screen's band).
// Each screen is also saved as a PNG next to the test program for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "interface/AMyEngine.h"
#include "interface/CLabel.h"
#include "platform/Keys.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/SessionSupport.h"

namespace {

// Screen pixels, row by row, of one screen's size, and the box around them.
struct PixelSet {
    int w = 0, h = 0;
    std::vector<bool> on;
    int left, top, right = -1, bottom = -1;  // inclusive; right < left when empty
    PixelSet(int w_, int h_) : w(w_), h(h_), on(static_cast<size_t>(w_) * h_, false), left(w_), top(h_) {}
    void Set(int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        on[static_cast<size_t>(y) * w + x] = true;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool Empty() const { return right < left; }
};

int Common(const PixelSet& a, const PixelSet& b) {
    int n = 0;
    for (int y = std::max(a.top, b.top); y <= std::min(a.bottom, b.bottom); ++y)
        for (int x = std::max(a.left, b.left); x <= std::min(a.right, b.right); ++x) {
            const size_t i = static_cast<size_t>(y) * a.w + x;
            n += a.on[i] && b.on[i];
        }
    return n;
}

// Whether a frame shows its pixel (x, y): mostly opaque in a masked frame,
// not the key colour in a keyed one.
bool Shows(const OBitmap* f, int x, int y) {
    if (const uint8_t* mask = f->GetMask()) return mask[static_cast<size_t>(f->Height() - 1 - y) * f->Width() + x] < 128;
    return f->GetColorKey() < 0 || f->GetPixel(x, y) != f->GetColorKey();
}

// Bubble parts and glyphs of a label.
std::vector<OClip*> Sprites(const CLabel* l) {
    std::vector<OClip*> out = {l->LeftCap(), l->RightCap()};
    out.insert(out.end(), l->Pieces().begin(), l->Pieces().end());
    for (int i = 0; i < CLabel::MaxText; ++i) out.push_back(l->Glyph(i));
    out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
    return out;
}

// The screen pixels a shown widget covers.
PixelSet Covered(const CLabel* l, int w, int h) {
    PixelSet out(w, h);
    if (!l->IsShown()) return out;
    for (const OClip* s : Sprites(l)) {
        if (!s->visible || s->display.empty() || !s->display[0] || !s->display[0]->HasPixels()) continue;
        const OBitmap* f = s->display[0];
        const int ox = static_cast<int>(s->x) + f->xOffset, oy = static_cast<int>(s->y) + f->yOffset;
        for (int y = 0; y < f->Height(); ++y)
            for (int x = 0; x < f->Width(); ++x)
                if (Shows(f, x, y)) out.Set(ox + x, oy + y);
    }
    return out;
}

// The lines of a picture: gold hairlines, bright warm pixels that run along
// most of a row or a column (the wood, felt and silk around them are dark or
// cool).
PixelSet Lines(const std::vector<uint32_t>& pic, int w, int h) {
    auto gold = [&](int x, int y) {
        const uint32_t c = pic[static_cast<size_t>(y) * w + x];
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 130 && r > b + 50 && g > b + 15;
    };
    PixelSet lines(w, h);
    for (bool rows : {true, false}) {
        const int count = rows ? h : w, length = rows ? w : h;
        for (int i = 0; i < count; ++i) {
            auto goldAt = [&](int j) { return rows ? gold(j, i) : gold(i, j); };
            int n = 0;
            for (int j = length / 4; j < 3 * length / 4; ++j) n += goldAt(j);
            if (n <= length / 4) continue;
            for (int j = 0; j < length; ++j)
                if (goldAt(j)) rows ? lines.Set(j, i) : lines.Set(i, j);
        }
    }
    return lines;
}

// Where the test program was started (the session runs in a game folder of its own).
const std::filesystem::path kShotFolder = std::filesystem::current_path();

std::string Name(const CLabel* l) { return std::string("\"") + l->GetText() + "\""; }

// An empty bubble that lies behind other widgets as their backing (the game
// screen's button bar behind its picture buttons).
bool Backing(const CLabel* back, const CLabel* front) {
    return back->GetText()[0] == 0 && front->GetText()[0] == 0 && !back->Pieces().empty() &&
           !front->Pieces().empty() && back->Pieces().front()->z > front->Pieces().front()->z;
}

class ScreenLayoutTest : public session::SessionTest {
protected:
    // Saves the window's picture and checks the active screen's widgets;
    // `lined`: the picture behind them carries gold frame or band lines.
    void Check(const std::string& name, bool lined = true) {
        SCOPED_TRACE(name);
        OEngine* screen = TheActiveScreen;
        ASSERT_NE(screen, nullptr);
        Frames(2);
        screen->FullRedraw(0);
        EXPECT_TRUE(run->hb.SaveFrame((kShotFolder / ("screen_" + name + ".png")).string()));

        auto* owner = dynamic_cast<AMyEngine*>(screen);
        ASSERT_NE(owner, nullptr);
        const int w = screen->Width(), h = screen->Height();
        std::vector<const CLabel*> shown;
        std::vector<PixelSet> covered;
        for (const CLabel* l : owner->Widgets()) {
            PixelSet c = Covered(l, w, h);
            if (c.Empty()) continue;
            shown.push_back(l);
            covered.push_back(std::move(c));
        }
        ASSERT_FALSE(shown.empty());
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                if (Backing(shown[a], shown[b]) || Backing(shown[b], shown[a])) continue;
                EXPECT_EQ(Common(covered[a], covered[b]), 0) << Name(shown[a]) << " and " << Name(shown[b]) << " overlap";
            }

        // The picture behind the widgets: the screen drawn without them.
        std::vector<OClip*> hidden;
        for (const CLabel* l : shown)
            for (OClip* s : Sprites(l))
                if (s->visible) {
                    s->visible = false;
                    hidden.push_back(s);
                }
        screen->FullRedraw(0);
        std::vector<uint32_t> below(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                below[static_cast<size_t>(y) * w + x] = run->hb.PixelAt(screen->X() + x, screen->Y() + y);
        for (OClip* s : hidden) s->visible = true;
        screen->FullRedraw(0);
        const PixelSet lines = Lines(below, w, h);
        if (lined) {
            ASSERT_FALSE(lines.Empty()) << "the picture has lines";
        }
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(Common(lines, covered[i]), 0) << Name(shown[i]) << " lies on a line of the picture";
    }
};

TEST_F(ScreenLayoutTest, NoWidgetCoversAnotherOrALineOfThePicture) {
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    Check("menu");
    TheMainWindow.ShowOptions();
    Check("options");
    Key(plat::VK_ESCAPE);
    TheMainWindow.ShowPickGame();
    Check("pickgame");
    Key(plat::VK_ESCAPE);
    TheMainWindow.ShowKindChooser();
    Check("kindchooser");
    Key(plat::VK_ESCAPE);
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    TheMainWindow.ShowTop10();
    Check("highscore");
    Key(plat::VK_RETURN);
    TheMainWindow.ShowClearTop10();
    Check("clear_question");
    Key(plat::VK_ESCAPE);
    Key(plat::VK_ESCAPE);
    Key(plat::VK_RETURN);
    ASSERT_EQ(TheActiveScreen, TheGameScreen);
    ASSERT_TRUE(DealDone());
    using namespace NMahJong;
    for (int game : {PlayingClassic, PlayingShuffle, PlayingWord, PlayingMath, PlayingEditor, PlayingClassic}) {
        TheGameScreen->m_playing_game = game;
        TheNewGameNeeded = true;
        Frames(1);
        ASSERT_TRUE(DealDone());
        // The editor's background has no gold band line.
        Check("game_" + std::to_string(game), game != PlayingEditor);
    }
    // A demonstration's two floating labels side by side at the foot.
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    Frames(1);
    Check("game_demo");
    TheGameScreen->StopDemo(true);
    TheMainWindow.ShowRestart();
    Check("restart_question");
    Key(plat::VK_ESCAPE);
    TheMainWindow.ShowExit();
    Check("exit_question");
    Key(plat::VK_ESCAPE);
    for (int score : {0, 5000}) {
        TheGameScreen->Score = score;
        TheGameScreen->ShowGameOver();
        ASSERT_EQ(TheActiveScreen, TheGameOverScreen);
        Check("gameover_" + std::to_string(score));
        Key(plat::VK_ESCAPE);
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        Frames(1);
    }
}

}  // namespace
