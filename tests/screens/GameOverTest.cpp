// The game-over screen on the real program: who is asked for a name, what is
// recorded, and that a new game follows however it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/OClipControl.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AGameOverWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"
#include "screens/CGameOverWnd.h"
#include "screens/ScreenHost.h"
#include "support/KitFixtures.h"
#include "support/SessionSupport.h"

namespace {

class GameOverTest : public session::GameScreenTest {
protected:
    AGameOverWnd* Screen() { return static_cast<AGameOverWnd*>(TheGameOverScreen); }
    // The game screen opens the game-over screen for a game that ended with
    // this score.
    void Open(int score) {
        TheGameScreen->Score = score;
        TheGameScreen->ShowGameOver();
        ASSERT_EQ(TheActiveScreen, TheGameOverScreen);
        EXPECT_TRUE(TheGameScreen->GameOverOpen);
    }
    // Ten records of the classic group at level 0: 100, 200, ... 1000.
    void FillGroup() {
        for (int i = 1; i <= 10; ++i) TheGameScreen->Scores.AddRecord("1-1-120\tN\t0\t" + std::to_string(i * 100));
    }
    // Back on the game screen, a new game is dealt at its next tick.
    void ExpectNewGameFollows() {
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        EXPECT_FALSE(TheGameScreen->GameOverOpen);
        EXPECT_TRUE(TheNewGameNeeded);
        Frames(1);
        EXPECT_FALSE(TheNewGameNeeded);
        EXPECT_EQ(TheGameScreen->Score, 0);
        EXPECT_TRUE(DealDone());
    }
};

TEST_F(GameOverTest, WhoIsAskedForAName) {
    FillGroup();
    struct Case {
        int score;
        bool custom;
        int level;
        bool asked;
    } cases[] = {
        {0, false, 0, false},    // a score of 0 never
        {100, false, 0, true},   // equal to the tenth best
        {99, false, 0, false},   // below it
        {1, false, 1, true},     // level 1: an empty group takes every score
        {5000, true, 0, false},  // never on the player's own layouts
    };
    const int h = 600, hg = TheGlyphFonts[1]->height;
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        TheCustomLayoutInUse = c.custom;
        TheGameScreen->Level = c.level;
        Open(c.score);
        AGameOverWnd* s = Screen();
        EXPECT_EQ(s->NameField() != nullptr, c.asked);
        EXPECT_EQ(s->NamePrompt() != nullptr, c.asked);
        EXPECT_EQ(s->NameBubble() != nullptr, c.asked);
        EXPECT_STREQ(s->ScoreLabel()->GetText(), std::to_string(c.score).c_str());
        EXPECT_EQ(s->PointsCaption()->GetPos().y, c.asked ? 125 : 190);
        EXPECT_EQ(s->OkButton()->GetPos().y, c.asked ? h - hg - 15 : h - hg - 45);
        EXPECT_EQ(s->ScoreLabel()->GetPos().y, s->PointsCaption()->GetEndPos().y + 5);
        EXPECT_EQ(s->ScoreLabel()->GetPos().x, (800 - s->ScoreLabel()->GetWidth()) / 2);
        if (c.asked) {
            EXPECT_STREQ(s->NamePrompt()->GetText(), "Trag' deinen Namen ein");
            EXPECT_EQ(s->NameField()->y, 410);
            EXPECT_EQ(s->NameField()->x, (800 - s->NameField()->width) / 2);
            EXPECT_TRUE(s->HasControl(s->NameField()));
            // The bubble lies behind the field.
            EXPECT_GT(s->NameBubble()->Pieces().front()->z, s->NameField()->z);
        }
        Key(plat::VK_ESCAPE);
        ExpectNewGameFollows();
        EXPECT_EQ(TheGameScreen->Scores.Size(), 10u) << "nothing recorded";
    }
    TheCustomLayoutInUse = false;
}

TEST_F(GameOverTest, StoredNamesInTheField) {
    struct Case {
        std::string stored;
        std::string shown;
    } cases[] = {
        {"", "Anonym"},
        {"    ", "Anonym"},
        {"Bert", "Bert"},
        // A long stored name is shown cut to what the field takes.
        {std::string(300, 'x'), std::string(AGameOverWnd::NameFieldLength, 'x')},
    };
    for (const Case& c : cases) {
        TheGameScreen->PlayerName = c.stored;
        Open(700);
        ASSERT_NE(Screen()->NameField(), nullptr);
        EXPECT_EQ(Screen()->NameField()->GetText(), c.shown);
        EXPECT_EQ(Screen()->NameField()->maxLength, AGameOverWnd::NameFieldLength);
        Key(plat::VK_ESCAPE);
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        Frames(1);
        ASSERT_TRUE(DealDone());
    }
}

TEST_F(GameOverTest, TypedNamesAreCleanedAndRecorded) {
    struct Case {
        const char* typed;
        const char* recorded;
    } cases[] = {
        {"  Jean-Luc", "Jean Luc"},
        {"?!.,", "Anonym"},
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxy"},
    };
    int score = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TheGameScreen->PlayerName = "";
        Open(score);
        ASSERT_NE(Screen()->NameField(), nullptr);
        for (int i = 0; i < 6; ++i) Key(plat::VK_DELETE);  // "Anonym"
        Type(c.typed);
        Key(plat::VK_RETURN);
        EXPECT_EQ(TheGameScreen->PlayerName, c.recorded);
        ASSERT_EQ(TheActiveScreen, TheTop10Screen);
        EXPECT_EQ(Screen()->NameField(), nullptr);
        EXPECT_EQ(Screen()->NamePrompt(), nullptr);
        EXPECT_NE(Screen()->NameBubble(), nullptr) << "the bubble stays until the next opening";
        const auto* best = NScores::BestOfGroup(TheGameScreen->Scores, "0");
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->first, score);
        EXPECT_EQ(best->second.name, c.recorded);
        // The row shows at most 22 characters.
        EXPECT_EQ(static_cast<ATop10Wnd*>(TheTop10Screen)->NameLabel(0)->GetText(),
                  std::string(c.recorded).substr(0, 22));
        Key(plat::VK_RETURN);
        ExpectNewGameFollows();
        score += 100;
    }
}

TEST_F(GameOverTest, TheFieldTakesFiftyCharacters) {
    Open(400);
    for (int i = 0; i < 6; ++i) Key(plat::VK_DELETE);
    Type(std::string(60, 'q'));
    EXPECT_EQ(Screen()->NameField()->GetText(), std::string(50, 'q'));
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheGameScreen->PlayerName, std::string(25, 'q'));
}

TEST_F(GameOverTest, RecordGoesToTheGroupOfKindAndLevel) {
    TheGameScreen->Level = 2;
    Open(1234);
    Key(plat::VK_RETURN);  // recorded as "Anonym"
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    EXPECT_EQ(static_cast<ATop10Wnd*>(TheTop10Screen)->ShownGroup(), "2");
    const auto* best = NScores::BestOfGroup(TheGameScreen->Scores, "2");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->first, 1234);
    EXPECT_EQ(best->second.name, "Anonym");
    EXPECT_EQ(NScores::BestOfGroup(TheGameScreen->Scores, "0"), nullptr);
}

TEST_F(GameOverTest, WeiterWithoutANameOnlyCloses) {
    Open(0);
    ClickWidget(Screen()->OkButton());  // its frames reach the game screen's next tick
    ASSERT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_FALSE(TheGameScreen->GameOverOpen);
    EXPECT_TRUE(TheGameScreen->Game()->IsDealing()) << "a new game is being dealt";
    EXPECT_EQ(TheGameScreen->Scores.Size(), 0u);
}

}  // namespace

namespace {

// Screenshots go to the folder the tests start in.
const std::filesystem::path kShotFolder = std::filesystem::current_path();

// A bare screen that records which screen closed over it, and how.
class RecordingScreen : public OEngine {
public:
    using OEngine::OEngine;
    void OnChildClosed(OEngine* child, int result) override {
        closed = child;
        this->result = result;
    }
    OEngine* closed = nullptr;
    int result = -1;
};

}  // namespace

// The plain game-over screen, made by hand over a bare screen and over the
// game screen: its one button in the middle closes it with 0.
TEST_F(GameOverTest, PlainGameOverScreenClosesWithZeroByItsButton) {
    EXPECT_EQ(dynamic_cast<NMahJong::CGameOverWnd*>(TheGameOverScreen), nullptr)
        << "the main window makes only the framed game-over screen";
    RecordingScreen bare(&TheMainWindow, 0, 0, 800, 600);
    bare.Activate(&TheActiveScreen);
    for (OEngine* below : {static_cast<OEngine*>(&bare), static_cast<OEngine*>(TheGameScreen)}) {
        SCOPED_TRACE(below == &bare ? "over a bare screen" : "over the game screen");
        ASSERT_EQ(TheActiveScreen, below);
        auto screen = std::make_unique<NMahJong::CGameOverWnd>(&TheMainWindow, 0, 0, 800, 600);
        ASSERT_TRUE(screen->Create());
        const OClipButton* b = screen->Button();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(screen->HasControl(b));
        EXPECT_TRUE(kit::ShowsPicture(b, "clp/bs/02.clp"));
        EXPECT_EQ(b->x, (800 - b->width) / 2);
        EXPECT_EQ(b->y, (600 - b->height) / 2);
        screen->Activate(&TheActiveScreen);
        Frames(1);
        if (below == &bare) ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "plain_game_over.png").string()));
        // A click beside the button changes nothing.
        Click(10, 10);
        Frames(1);
        EXPECT_EQ(TheActiveScreen, screen.get());
        ClickClip(b);
        EXPECT_EQ(TheActiveScreen, below);
        if (below == &bare) {
            EXPECT_EQ(bare.closed, screen.get());
            EXPECT_EQ(bare.result, 0);
            bare.Deactivate(0);
        }
    }
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
}
