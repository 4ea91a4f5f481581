// A fresh deal without any move, in every game kind: it is handled as the
// kind handles a board stuck after a removal (game over, the reshuffles, or
// the reshuffle button and then game over), never left waiting for a
// removal that cannot come. The games run on small layouts of their own.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/CDealer.h"
#include "game/CGame.h"
#include "game/CMathGame.h"
#include "game/CShufGame.h"
#include "game/CShufGameField.h"
#include "game/CWordGame.h"
#include "game/SLayout.h"
#include "interface/CBubleButton.h"
#include "support/GameFixtures.h"

using namespace NMahJong;

namespace {

// The text of a layout of 32 x 16 cells with tiles at (layer, x, y).
std::string LayoutText(int layers, const std::vector<std::array<int, 3>>& tiles) {
    SLayout l;
    l.name = "Test";
    l.author = "Tests";
    l.width2 = 32;
    l.height2 = 16;
    for (int i = 0; i < layers; ++i) {
        CCellGrid g(l.width2, l.height2);
        g.Fill(CELL_EMPTY);
        l.layers.push_back(g);
    }
    for (const auto& t : tiles)
        for (int x = t[1]; x <= t[1] + 1; ++x)
            for (int y = t[2]; y <= t[2] + 1; ++y) l.layers[t[0]].At(x, y) = CELL_TILE;
    l.count = static_cast<int>(tiles.size());
    return l.Compose();
}

// Two tiles, one on the other: whatever their faces, the lower one is
// covered, so no arrangement has a move. The classic deal cannot build it.
const std::string kTower = LayoutText(2, {{0, 0, 0}, {1, 0, 0}});
// Four tiles in a row: only the two ends are free.
const std::string kRow = LayoutText(1, {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}});

// A classic board whose bottom-up deal draws from a fixed seed.
class SeededBoard : public CGameField {
public:
    static constexpr unsigned kSeed = 1;
    using CGameField::CGameField;
    bool Deal(CDealer& dealer) override { return dealer.DealClassic(m_layoutCount, m_board, kSeed); }
};

class SeededGame : public CGame {
public:
    SeededGame(const std::string& path, CMahJongCfg* cfg, OEngine* scene)
        : CGame(ClassicKind(), [](CMahJongCfg* c, OEngine* s, const std::string& p, int* score) -> CGameField* {
              return new SeededBoard(c, s, p, score);
          }, nullptr, path, cfg, scene, nullptr) {}
};

struct StuckDealTest : gamefix::GameTest {
    void SetUp() override {
        GameTest::SetUp();
        cfg.m_reshuffle_skins = cfg.m_game_skins;
        cfg.m_word_skins = {tileSet};
        cfg.m_wordskin = 0;
        cfg.m_math_skins = {tileSet};
        cfg.m_mathskin = 0;
        cfg.m_work_dir = dir.Path();
        dir.Write("data/wj/eng.voc", "CAT 5\n");
    }
    std::string Layout() const { return dir.Path("data/mj/0000.mj"); }
};

}  // namespace

TEST_F(StuckDealTest, AFreshDealWithoutAMoveIsHandledAsABoardStuckAfterARemoval) {
    struct Kind {
        const char* name;
        const std::string* layout;
        std::function<CAGame*(const std::string&, CMahJongCfg*, OEngine*)> make;
        std::function<CGameField*(CAGame&)> board;
        // The reshuffle button the player has to press, for the kinds that
        // wait for it; null for the kinds that end (or reshuffle) by themselves.
        std::function<CLabel*(CAGame&)> button;
    } kinds[] = {
        {"classic", &kRow, [](auto& p, auto* c, auto* s) { return new SeededGame(p, c, s); },
         [](CAGame& g) { return static_cast<CGame&>(g).Board(); }, nullptr},
        {"shuffle", &kTower, [](auto& p, auto* c, auto* s) { return new CShufGame(p, c, s, nullptr); },
         [](CAGame& g) -> CGameField* { return static_cast<CShufGame&>(g).ShufBoard(); }, nullptr},
        {"word", &kTower, [](auto& p, auto* c, auto* s) { return new CWordGame(p, c, s, nullptr); },
         [](CAGame& g) -> CGameField* { return static_cast<CWordGame&>(g).Board(); },
         [](CAGame& g) -> CLabel* { return static_cast<CWordGame&>(g).ReshuffleButton(); }},
        {"arithmetic", &kTower, [](auto& p, auto* c, auto* s) { return new CMathGame(p, c, s, nullptr); },
         [](CAGame& g) -> CGameField* { return static_cast<CMathGame&>(g).Board(); },
         [](CAGame& g) -> CLabel* { return static_cast<CMathGame&>(g).ReshuffleButton(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        dir.Write("data/mj/0000.mj", *k.layout);
        std::unique_ptr<CAGame> game(k.make(Layout(), &cfg, screen));
        CGameField* board = k.board(*game);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->GetDieCount(), board->LayoutCount()) << "the layout was dealt";
        bool move = false;
        for (const CDie* d : board->Board())
            for (const CDie* e : board->Board())
                move = move || (d != e && d->IsFree() && e->IsFree() && e->Matches(d->GetFace()));
        ASSERT_FALSE(move) << "the fixture deals no move";
        game->Show(false);
        game->Show(true);
        // The deal-in, and a few frames after it.
        for (int i = 0; i < 20 && !game->IsGameOver(); ++i) game->Update(30);
        if (!k.button) {
            EXPECT_TRUE(game->IsGameOver()) << "over by itself within a few frames";
            continue;
        }
        EXPECT_FALSE(game->IsGameOver()) << "waits for the reshuffle button, as after a removal";
        CLabel* button = k.button(*game);
        EXPECT_TRUE(button->IsShown());
        for (int press = 0; press < 3; ++press) {
            EXPECT_FALSE(game->IsGameOver()) << press;
            game->OnCommand(button);
            game->Update(30);
        }
        EXPECT_TRUE(game->IsGameOver()) << "stuck with no reshuffle left";
        EXPECT_EQ(board->GetDieCount(), 2);
    }
}
