// Every text that the program draws with a glyph font has a glyph for each of
// its characters in the font it is drawn in: the labels and buttons of every
// screen, of every game kind on the game screen, of the game-over screen that
// asks for a name and of the editor's question box, as the program made them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/CConstrField.h"
#include "game/CConstrGame.h"
#include "game/GameKinds.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/CQuestionWnd.h"
#include "screens/AGameOverWnd.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/SessionSupport.h"

namespace {

// Where the test program was started (the session runs in a game folder of its own).
const std::filesystem::path kShotFolder = std::filesystem::current_path();

class GlyphTextsTest : public session::GameScreenTest {
protected:
    // Every character but blanks and line feeds became a glyph sprite of
    // the label's font; counts the labels looked at.
    void ExpectGlyphs(const OEngine* screen, const std::string& where) {
        const auto* widgets = dynamic_cast<const AMyEngine*>(screen);
        if (!widgets) return;
        for (const CLabel* label : widgets->Widgets()) {
            const std::string text = label->GetText();
            if (text.empty()) continue;
            ++labels;
            ASSERT_NE(label->GlyphFont(), nullptr) << where << ": \"" << text << "\"";
            for (size_t i = 0; i < text.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                if (c == ' ' || c == '\n') continue;
                EXPECT_NE(label->Glyph(static_cast<int>(i)), nullptr)
                    << where << ": \"" << text << "\" has no glyph for '" << text[i] << "' (" << int(c) << ")";
            }
        }
    }
    int labels = 0;
};

TEST_F(GlyphTextsTest, EveryLabelOfEveryScreenHasItsGlyphs) {
    for (const OMainWindow::SScreenRow& row : OMainWindow::ScreenTable()) {
        if (OEngine* screen = row.get ? row.get() : nullptr) ExpectGlyphs(screen, "screen " + std::to_string(int(row.id)));
    }
    EXPECT_GT(labels, 50) << "the screens hold their labels";

    // The game screen with each kind's game.
    NMahJong::BattleField* g = TheGameScreen;
    for (const NMahJong::SGameKind& row : NMahJong::GameKinds()) {
        g->m_playing_game = row.playing;
        g->NewGameArmed = true;
        g->NewGame();
        ASSERT_NE(g->Game(), nullptr);
        Frames(2);
        ExpectGlyphs(g, row.title);
    }
}

// The editor's questions: saving a layout of one tile, then the error that
// it is not 144.
TEST_F(GlyphTextsTest, TheEditorsQuestionsHaveTheirGlyphs) {
    NMahJong::BattleField* g = TheGameScreen;
    g->m_playing_game = NMahJong::PlayingEditor;
    g->NewGameArmed = true;
    g->NewGame();
    Frames(2);
    auto* editor = dynamic_cast<NMahJong::CConstrGame*>(g->Game());
    ASSERT_NE(editor, nullptr);
    int x = 0, y = 0;
    editor->Field()->CellPoint(0, 0, 0, x, y);
    run->hb.cursorX = x;
    run->hb.cursorY = y;
    TheMainWindow.OnMouseMove(x, y);
    Frames(1);
    Click(x, y);
    Frames(1);
    ASSERT_EQ(editor->Field()->CountTiles(), 1);
    ClickWidget(editor->SaveButton());
    for (int question : {NMahJong::CConstrGame::QuestionSave, NMahJong::CConstrGame::QuestionCount}) {
        NMahJong::CQuestionWnd* box = editor->Question();
        ASSERT_NE(box, nullptr) << question;
        EXPECT_EQ(box->Tag, question);
        const int before = labels;
        ExpectGlyphs(box, "editor question " + std::to_string(question));
        EXPECT_GE(labels - before, 4) << "buttons, title and text";
        ClickWidget(box->OkButton());
        Frames(2);
    }
}

TEST_F(GlyphTextsTest, TheGameOverScreenThatAsksForANameHasItsGlyphs) {
    TheGameScreen->Score = 1000;
    TheGameScreen->ShowGameOver();
    ASSERT_EQ(TheActiveScreen, TheGameOverScreen);
    auto* over = static_cast<AGameOverWnd*>(TheGameOverScreen);
    ASSERT_NE(over->NamePrompt(), nullptr);
    ExpectGlyphs(over, "game over");
    Frames(2);
    over->FullRedraw(0);
    EXPECT_TRUE(run->hb.SaveFrame((kShotFolder / "glyphs_game_over.png").string()));
}

}  // namespace
