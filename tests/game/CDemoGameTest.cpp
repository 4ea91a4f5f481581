// The classic and the shuffle demonstrations: the pace of choosing,
// blinking and removing, 100 points a pair, the player's input ignored, the
// stuck shuffle board that waits and pays, and both run to their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/OPropertyFile.h"
#include "game/CDemoGame.h"
#include "interface/CLabel.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;
using gamefix::Section;

namespace {

// Plays the classic and the shuffle demonstration by calling Update(30) a counted number of times
// and looking at the board, the score and the labels in between. The games are built on the
// fixture's cfg, so the settings must be in place before a test constructs one. RunToEnd plays on
// until the game reports its end, with a limit on the updates, and the stuck case loads a small
// board over the dealt one.
class DemoGameTest : public GameTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because the next line copies m_game_skins as it stands at
        // that moment.
        GameTest::SetUp();
        cfg.m_reshuffle_skins = cfg.m_game_skins;
        cfg.m_d_demo = 7;
    }
    // Updates until the game is over; the number of updates it took.
    template <class Game>
    int RunToEnd(Game& g, int limit) {
        int n = 0;
        // The end is tested before each update, so a game already over takes 0 updates. Reaching
        // the limit also leaves the loop, which is why callers assert IsGameOver afterwards.
        while (!g.IsGameOver() && n < limit) {
            g.Update(30);
            ++n;
        }
        return n;
    }
    // Four tiles side by side that never match.
    static SFieldSection NeverMatching() {
        // The tiles start four columns apart and are two wide, so all of them are free and the
        // board is stuck by its faces 1 to 4 alone. Reordering them cannot produce a pair.
        return Section(32, 16, 1, {{0, 0, 0, 1}, {0, 4, 0, 2}, {0, 8, 0, 3}, {0, 12, 0, 4}});
    }
};

}  // namespace

TEST_F(DemoGameTest, TheClassicDemonstrationChoosesBlinksAndRemovesAtItsPace) {
    CDemoGame g(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    CDemoGameField* b = g.DemoBoard();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->GetDieCount(), 144);
    for (const CDie* d : b->Board()) ASSERT_TRUE(d->GetPicture()->visible) << "no deal-in";
    EXPECT_EQ(score, 0);
    for (int i = 0; i < 20; ++i) g.Update(30);
    EXPECT_EQ(b->ChosenFirst(), nullptr) << "20 updates pass";
    // Cleared just before the deciding update, so the counts below hold only the sounds of
    // choosing and removing this pair.
    hb.ClearLog();
    g.Update(30);
    ASSERT_NE(b->ChosenFirst(), nullptr) << "the 21st chooses";
    EXPECT_EQ(Sounds(SoundTileSelected), 1);
    // The same pair as the hint's: the front-most free tile with a free partner.
    CDie *a = nullptr, *c = nullptr;
    // The break leaves only the inner loop; the !a in the outer condition stops the search after
    // the first pair. It has to run before the removal, while both tiles are still on the board.
    for (std::size_t i = 0; i < b->Board().size() && !a; ++i)
        for (std::size_t j = i + 1; j < b->Board().size(); ++j)
            if (b->Board()[i]->IsFree() && b->Board()[j]->IsFree() &&
                b->Board()[j]->Matches(b->Board()[i]->GetFace())) {
                a = b->Board()[i];
                c = b->Board()[j];
                break;
            }
    EXPECT_EQ(b->ChosenFirst(), a);
    EXPECT_EQ(b->ChosenSecond(), c);
    for (int i = 0; i < 40; ++i) g.Update(30);
    EXPECT_EQ(b->GetDieCount(), 144) << "40 updates of blinking";
    // The first pair goes in update 21 + 40 + 1 = 62, taking the board from 144 to 142 tiles.
    g.Update(30);
    EXPECT_EQ(b->GetDieCount(), 142) << "removed in the 41st";
    EXPECT_EQ(score, 100);
    EXPECT_EQ(Sounds(SoundPairRemoved), 1);
    EXPECT_EQ(g.DemoPairsRemoved(), 1);
    EXPECT_STREQ(g.ScoreLabel()->GetText(), "100");
}

TEST_F(DemoGameTest, TheClassicDemonstrationIgnoresThePlayerAndRunsToItsEnd) {
    CDemoGame g(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    CDemoGameField* b = g.DemoBoard();
    const CDie* front = b->Board().front();
    // The click is aimed at the centre of a real tile, so a false result means the game ignored
    // it, not that it missed.
    EXPECT_FALSE(g.OnLeftClick(CenterX(front), CenterY(front)));
    EXPECT_FALSE(g.OnRightClick(CenterX(front), CenterY(front)));
    g.OnKeyDown('A', 0);
    g.Hint();
    g.Undo();
    EXPECT_EQ(b->First(), nullptr);
    EXPECT_FALSE(g.IsDealing());
    EXPECT_EQ(g.GetState(), StateRunning);
    OPropertyFile store;
    g.SaveToStore(store);
    EXPECT_TRUE(store.Values().empty()) << "a demonstration saves nothing";

    RunToEnd(g, 20000);
    ASSERT_TRUE(g.IsGameOver());
    EXPECT_EQ(score, 100 * g.DemoPairsRemoved()) << "exactly 100 points a pair";
    // The demonstration may get stuck with tiles left, so the count is checked against the removed
    // pairs and not against 0: 10 pairs would leave 124 tiles and 1000 points.
    EXPECT_EQ(b->GetDieCount(), 144 - 2 * g.DemoPairsRemoved());
    EXPECT_GT(g.DemoPairsRemoved(), 0);
}

TEST_F(DemoGameTest, AStuckShuffleDemonstrationWaitsThenPaysUntilNoReshuffleIsLeft) {
    CDemoShufGame g(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    CDemoShufGameField* b = g.DemoBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(g.ReshuffleLabel()->GetText(), "Neuanordnungen: 3");
    EXPECT_EQ(g.ReshuffleLabel()->GetPos().x, 275);
    // Replaces the dealt tiles before the first update, so the waiting starts from zero with the
    // loop below.
    ASSERT_TRUE(gamefix::Load(*b, NeverMatching()));
    // Each round spends one reshuffle, 3 to 2, 2 to 1 and 1 to 0, after a full wait of its own:
    // 900 updates in all.
    for (int left = 2; left >= 0; --left) {
        for (int i = 0; i < CDemoShufGame::kStuckUpdates - 1; ++i) g.Update(30);
        EXPECT_EQ(b->GetReshuffles(), left + 1) << "299 stuck updates pass";
        g.Update(30);
        EXPECT_EQ(b->GetReshuffles(), left) << "the 300th reshuffles";
        EXPECT_EQ(g.ReshuffleLabel()->GetText(), "Neuanordnungen: " + std::to_string(left));
        // The label starts at x 275 and stands at 215 after a reshuffle; later rounds must not
        // shift it further.
        EXPECT_EQ(g.ReshuffleLabel()->GetPos().x, 215);
        EXPECT_EQ(g.ReshuffleLabel()->GetPos().y, 36);
    }
    // The last reshuffle leaves the board stuck again, and the game ends within that same update,
    // without another 300 to wait.
    EXPECT_TRUE(g.IsGameOver()) << "stuck with no reshuffle left";
    EXPECT_EQ(g.DemoPairsRemoved(), 0);
}

TEST_F(DemoGameTest, TheShuffleDemonstrationRunsToItsEnd) {
    TheStarsEffect = false;
    // A fixed seed set before the game is built keeps the run repeatable.
    OSrand(11);
    CDemoShufGame g(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    CDemoShufGameField* b = g.DemoBoard();
    for (const CDie* d : b->Board()) ASSERT_NE(dynamic_cast<const CShufDie*>(d), nullptr);
    EXPECT_FALSE(g.OnLeftClick(CenterX(b->Board().front()), CenterY(b->Board().front())));
    RunToEnd(g, 40000);
    ASSERT_TRUE(g.IsGameOver());
    EXPECT_GT(g.DemoPairsRemoved(), 0);
    EXPECT_EQ(score, 100 * g.DemoPairsRemoved());
    // Either end is valid: a cleared board, or tiles left over once the reshuffles are used up.
    EXPECT_TRUE(b->GetDieCount() == 0 || b->GetReshuffles() == 0);
}

TEST_F(DemoGameTest, ADemonstrationDealsALayoutThatIsNotListedAndEnds) {
    // A copy of a shipped layout outside the layout folders.
    std::filesystem::copy_file(gamefix::ShippedLayout(1), dir.Path("elsewhere.mj"));
    const std::string unlisted = dir.Path("elsewhere.mj");
    struct Kind {
        const char* name;
        std::function<CAGame*(const std::string&)> make;
        std::function<CGameField*(CAGame&)> board;
    } kinds[] = {
        {"classic", [&](const std::string& p) { return new CDemoGame(p, &cfg, screen, nullptr); },
         [](CAGame& g) -> CGameField* { return static_cast<CDemoGame&>(g).DemoBoard(); }},
        {"shuffle", [&](const std::string& p) { return new CDemoShufGame(p, &cfg, screen, nullptr); },
         [](CAGame& g) -> CGameField* { return static_cast<CDemoShufGame&>(g).DemoBoard(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        cfg.m_work_dir = gamefix::kGameDir;
        std::unique_ptr<CAGame> g(k.make(unlisted));
        CGameField* b = k.board(*g);
        ASSERT_NE(b, nullptr) << "a board for the path given";
        EXPECT_EQ(b->LayoutPath(), unlisted);
        EXPECT_EQ(b->GetDieCount(), 144);
        EXPECT_FALSE(g->IsGameOver());
        RunToEnd(*g, 40000);
        EXPECT_TRUE(g->IsGameOver());
        EXPECT_GT(g->DemoPairsRemoved(), 0);
        g.reset();

        // No layout anywhere: an empty board, which ends the demonstration at once.
        CGameField::ResetNoLayoutNotice();
        cfg.m_work_dir = dir.Path();
        g.reset(k.make(dir.Path("none.mj")));
        ASSERT_NE(k.board(*g), nullptr);
        EXPECT_EQ(k.board(*g)->GetDieCount(), 0);
        EXPECT_TRUE(g->IsGameOver());
        EXPECT_EQ(g->DemoPairsRemoved(), 0);
    }
    CGameField::ResetNoLayoutNotice();
}
