// The shuffle game: its random deal of shuffle tiles, the free and the paid
// reshuffles of the reshuffle driver, the label of the reshuffles left, game
// over, and the count kept through the options store and sections.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/OPropertyFile.h"
#include "game/CShufGame.h"
#include "game/CShufGameField.h"
#include "game/CTokenStream.h"
#include "interface/CLabel.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;
using gamefix::Section;

namespace {

// A board of 144 tiles that match nothing: no arrangement has a move.
class NoMatchBoard : public CShufGameField {
public:
    using CShufGameField::CShufGameField;
    // The normal deal comes first, then each tile is swapped for one with the no-match face in the
    // same place. The loop variable is a reference so that the board's own pointer changes, and
    // the new tile is made before the old one is deleted because it takes its position from it.
    void NewGame() override {
        CShufGameField::NewGame();
        for (CDie*& d : m_board) {
            CDie* other = CreateDie(kNoMatchFace, d->GetX(), d->GetY(), d->GetLayer(), m_scene, m_hoverMarker);
            delete d;
            d = other;
        }
    }
};

class NoMatchGame : public CShufGame {
public:
    // The base class gets its board from the maker function passed here, so the game logic under
    // test stays that of CShufGame and only the board differs.
    NoMatchGame(const std::string& path, CMahJongCfg* cfg, OEngine* scene)
        : CShufGame([](CMahJongCfg* c, OEngine* s, const std::string& p, int* score) -> CGameField* {
              return new NoMatchBoard(c, s, p, score);
          }, path, cfg, scene, nullptr) {}
};

class ShufGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The shuffle game takes its tiles from a list of its own; by default the tests give it
        // the sets of the classic game.
        cfg.m_reshuffle_skins = cfg.m_game_skins;
    }
    std::unique_ptr<CShufGame> Game(const std::string& path = gamefix::ShippedLayout(1)) {
        return std::make_unique<CShufGame>(path, &cfg, screen, nullptr);
    }
    static std::string Label(const CShufGame& g) { return g.ReshuffleLabel()->GetText(); }
    // The match class of a face: equal faces below 34, or a bonus group.
    static int MatchClass(int face) { return face < kBonusGroupA ? face : face < kBonusGroupB ? 100 : 101; }

    // The board's tiles again, faces moved so that no two free tiles match:
    // a stuck board of the same layout.
    static SFieldSection Stuck(const CGameField& board) {
        // Keeps the name, the layers, the places and the number of each face, and only hands the
        // faces out differently. The board is just read, and the result is a separate section to
        // load.
        SFieldSection f;
        f.name = board.Name();
        f.width2 = board.Layers()[0]->Width();
        f.height2 = board.Layers()[0]->Height();
        for (const CFieldLayer* l : board.Layers()) f.layers.push_back(l->Cells());
        std::multimap<int, int> byClass;  // class -> face
        for (const CDie* d : board.Board()) byClass.emplace(MatchClass(d->GetFace()), d->GetFace());
        // One face of every class for the free tiles first, the rest after.
        std::vector<int> firsts, rest;
        for (auto it = byClass.begin(); it != byClass.end();) {
            auto range = byClass.equal_range(it->first);
            // One face of each match class goes to firsts and its other copies to rest, so no two
            // entries of firsts match. Four tiles of face 5 give one entry there and three in
            // rest.
            firsts.push_back(range.first->second);
            for (auto j = std::next(range.first); j != range.second; ++j) rest.push_back(j->second);
            // Jumps to the next class, so that each class is split once.
            it = range.second;
        }
        std::size_t nf = 0, nr = 0;
        for (const CDie* d : board.Board()) {
            // Free tiles draw from firsts and therefore never match each other. Blocked tiles draw
            // from rest, and from firsts once rest is used up. If there were more free tiles than
            // classes, at() would throw instead of building a board that is not stuck.
            int face = d->IsFree() ? firsts.at(nf++) : (nr < rest.size() ? rest[nr++] : firsts.at(nf++));
            f.tiles.push_back({board.LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), face});
        }
        return f;
    }
    // Frames until the removal animations have ended.
    void RunOut(CShufGame& g) {
        // Bounded, so that an animation that never ends cannot hang the test.
        for (int i = 0; i < 300 && g.ShufBoard()->IsRemoving(); ++i) g.Update(30);
    }
    void RemovePair(CShufGame& g, CDie* a, CDie* b) {
        ClickOn(*g.ShufBoard(), a);
        ClickOn(*g.ShufBoard(), b);
        // Waits for the removal to end, so that callers can count the remaining tiles right away.
        RunOut(g);
    }
};

}  // namespace

TEST_F(ShufGameTest, DealsShuffleTilesOfTheShuffleSetsAtRandom) {
    // A set other than the one from SetUp, so that the pixel check below can tell which list the
    // deal used.
    cfg.m_reshuffle_skins = {tileSet2};
    cfg.m_skin = 0;
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDieCount(), 144);
    EXPECT_EQ(b->GetReshuffles(), 3);
    EXPECT_EQ(Label(*g), "Neuanordnungen: 3");
    EXPECT_EQ(g->ReshuffleLabel()->GetPos().x, 275);
    EXPECT_EQ(g->ReshuffleLabel()->GetPos().y, 3);
    for (const CDie* d : b->Board()) {
        ASSERT_NE(dynamic_cast<const CShufDie*>(d), nullptr);
        // The expected colour rises with the face, so this checks both the tile set and the
        // picture chosen from it.
        EXPECT_EQ(d->GetPicture()->GetFrameBitmap(0)->GetPixel(0, 0), 0x500000 + d->GetFace())
            << "the face from the shuffle tile set";
    }
}

TEST_F(ShufGameTest, AStuckFreshDealIsReshuffledForFreeInOneFrame) {
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    // The stuck section is built from the dealt board before Load changes that board, so reading
    // and loading the same object is in order.
    ASSERT_TRUE(gamefix::Load(*b, Stuck(*b)));
    // The full 144 tiles matter: they mark a deal that nobody has played on, and only such a deal
    // is reshuffled without charge.
    ASSERT_EQ(b->GetDieCount(), 144);
    ASSERT_TRUE(b->NoMovesLeftIdle()) << "the fixture is stuck";
    g->Update(30);
    EXPECT_FALSE(b->NoMovesLeftIdle()) << "a move exists after one frame";
    EXPECT_EQ(b->GetReshuffles(), 3) << "free of charge";
    EXPECT_EQ(Label(*g), "Neuanordnungen: 3");
    EXPECT_FALSE(g->IsGameOver());
}

TEST_F(ShufGameTest, ThreeUnluckyPaidReshufflesEndTheGame) {
    auto g = Game();
    // After a removal (fewer than 144 tiles): four tiles that never match.
    ASSERT_TRUE(gamefix::Load(*g->ShufBoard(),
                              Section(32, 16, 1, {{0, 0, 0, 1}, {0, 4, 0, 2}, {0, 8, 0, 3}, {0, 12, 0, 4}})));
    // The faces 1 to 4 are all different, so no arrangement helps and each update spends one
    // reshuffle: 3, 2, 1, 0. Game over is checked before each update as well, since it must not
    // come while one is left.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_FALSE(g->IsGameOver()) << frame;
        g->Update(30);
        EXPECT_EQ(g->ShufBoard()->GetReshuffles(), 3 - frame) << "one reshuffle per frame";
        EXPECT_EQ(Label(*g), "Neuanordnungen: " + std::to_string(3 - frame));
    }
    EXPECT_TRUE(g->IsGameOver());
    EXPECT_EQ(Label(*g), "Neuanordnungen: 0");
    g->Update(30);
    EXPECT_EQ(g->ShufBoard()->GetReshuffles(), 0) << "never below 0";
}

TEST_F(ShufGameTest, AStuckDealThatNoArrangementFreesEndsWithinTheBound) {
    NoMatchGame g(gamefix::ShippedLayout(1), &cfg, screen);
    ASSERT_EQ(g.ShufBoard()->GetDieCount(), 144);
    // The free attempts run within this single update. As none can succeed here, their bound is
    // what ends the loop.
    g.Update(30);  // the free reshuffles up to their bound
    EXPECT_TRUE(g.ShufBoard()->FreeReshufflesSpent());
    EXPECT_EQ(g.ShufBoard()->GetReshuffles(), 3);
    // With the free attempts spent, each further update takes one from the paid count, as on a
    // board with tiles removed.
    for (int i = 0; i < 3; ++i) g.Update(30);
    EXPECT_EQ(g.ShufBoard()->GetReshuffles(), 0) << "then it counts as stuck after a removal";
    EXPECT_TRUE(g.IsGameOver());
}

TEST_F(ShufGameTest, TheLastPairEndsTheGameWhateverReshufflesAreLeft) {
    auto g = Game();
    ASSERT_TRUE(gamefix::Load(*g->ShufBoard(), Section(32, 16, 1, {{0, 0, 0, 5}, {0, 4, 0, 5}})));
    CShufGameField* b = g->ShufBoard();
    // Both pointers are taken from the board before the first click, so a change in its list
    // cannot shift the second index.
    RemovePair(*g, b->Board()[0], b->Board()[1]);
    EXPECT_EQ(b->GetDieCount(), 0);
    EXPECT_TRUE(g->IsGameOver());
    EXPECT_EQ(Label(*g), "Neuanordnungen: 3") << "the label keeps its count";
    // A cleared board spends nothing, frame after frame.
    for (int i = 0; i < 5; ++i) g->Update(30);
    // An empty board has no moves either, so without a special case it would look stuck and use up
    // its reshuffles.
    EXPECT_EQ(b->GetReshuffles(), 3);
}

TEST_F(ShufGameTest, AReshuffleDeselectsAndClearsTheUndoButKeepsTheScore) {
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    ASSERT_TRUE(gamefix::Load(*b, Section(32, 16, 1, {{0, 0, 0, 5}, {0, 4, 0, 5}, {0, 8, 0, 6}, {0, 12, 0, 6}})));
    RemovePair(*g, gamefix::TileAt(*b, 0, 0, 0), gamefix::TileAt(*b, 0, 4, 0));
    // A removal leaves two tiles in the undo list but a single score entry for the pair.
    ASSERT_EQ(b->Removed().size(), 2u);
    ASSERT_EQ(b->ScoreHistory().size(), 1u);
    const int points = score;
    CDie* selected = gamefix::TileAt(*b, 0, 8, 0);
    // One tile is left selected on purpose, to see that the reshuffle lets go of it both in the
    // board and on the tile.
    ClickOn(*b, selected);
    ASSERT_EQ(b->First(), selected);
    // With false the reshuffle is charged: the count goes from 3 to 2 below.
    b->Reshuffle(false);
    EXPECT_EQ(b->First(), nullptr);
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_TRUE(b->Removed().empty());
    EXPECT_TRUE(b->ScoreHistory().empty());
    EXPECT_FALSE(b->Undo()) << "no undo reaches back across a reshuffle";
    EXPECT_EQ(score, points);
    EXPECT_EQ(b->GetDieCount(), 2);
    EXPECT_EQ(b->GetReshuffles(), 2);

    // Only places change: an emptied board gets no fresh tiles.
    RemovePair(*g, b->Board()[0], b->Board()[1]);
    ASSERT_EQ(b->GetDieCount(), 0);
    b->Reshuffle(true);
    EXPECT_EQ(b->GetDieCount(), 0);
}

TEST_F(ShufGameTest, TheCountComesBackFromTheStoreWithinItsRange) {
    struct Case {
        const char* stored;  // null: the key is missing
        int want;
    } cases[] = {{"1", 1}, {"0", 0}, {nullptr, 3}, {"-1", 0}, {"10", 3}};
    // The count is clamped on loading: -1 becomes 0, 10 becomes 3, and a missing key gives the
    // full 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        OPropertyFile store;
        {
            auto g = Game();
            ASSERT_TRUE(gamefix::Load(*g->ShufBoard(), Section(32, 16, 1, {{0, 0, 0, 5}, {0, 4, 0, 5}})));
            g->SaveToStore(store);
        }
        // The default of -5 can't be a valid count, so a missing key would fail here.
        EXPECT_EQ(store.GetInt("m_ShufGame_reshuffles", -5), 3);
        EXPECT_EQ(store.GetInt("ShufGame_dies", 0), 2);
        // The saved text without the count's line.
        std::string text, line;
        std::istringstream lines(store.Save());
        // getline drops the line end, so it is added again to each line that is kept.
        while (std::getline(lines, line))
            if (line.find("m_ShufGame_reshuffles") == std::string::npos) text += line + "\n";
        OPropertyFile edited;
        edited.Parse(text);
        // A null case leaves the key out; the others put it back with their own value.
        if (c.stored) edited.SetInt("m_ShufGame_reshuffles", std::stoi(c.stored));
        // A new game starts with 144 tiles and 3 reshuffles, so both values must be replaced by
        // the load.
        auto back = Game();
        back->LoadFromStore(edited);
        EXPECT_EQ(back->ShufBoard()->GetDieCount(), 2);
        EXPECT_EQ(back->ShufBoard()->GetReshuffles(), c.want);
        EXPECT_EQ(Label(*back), "Neuanordnungen: " + std::to_string(c.want));
    }
}

TEST_F(ShufGameTest, TheSectionCarriesTheCountAfterTheBoardState) {
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    ASSERT_TRUE(gamefix::Load(*b, Section(32, 16, 1, {{0, 0, 0, 1}, {0, 4, 0, 2}, {0, 8, 0, 1}, {0, 12, 0, 2}})));
    // Brings the count down to 2, so that the restored value differs from the 3 of a new game.
    b->Reshuffle(false);
    CTokenWriter w;
    g->WriteSection(w);
    const std::string text = w.Text();
    // rfind with position 0 can match at the start alone, so this tests the prefix: the section
    // opens with its marker.
    EXPECT_EQ(text.rfind("\nSHUFGAME\n ", 0), 0u) << text;
    // The last token is the number of reshuffles left, written after the state of the board.
    EXPECT_EQ(text.substr(text.size() - 2), "2 ");

    auto back = Game();
    CTokenReader r;
    r.Assign(w);
    back->ReadSection(r);
    EXPECT_EQ(back->ShufBoard()->GetDieCount(), 4);
    EXPECT_EQ(back->ShufBoard()->GetReshuffles(), 2);
    EXPECT_EQ(Label(*back), "Neuanordnungen: 2");
    // A classic section is no shuffle section.
    CTokenWriter classic;
    classic.WriteCStr(kGameSectionMarker).WriteChar(' ');
    CTokenReader cr;
    cr.Assign(classic);
    back->ReadSection(cr);
    // The foreign marker makes the read stop without touching the game, so the four tiles from
    // before are still there.
    EXPECT_EQ(back->ShufBoard()->GetDieCount(), 4);
}

TEST_F(ShufGameTest, HidingTheGameKeepsTheReshuffleLabel) {
    auto g = Game();
    g->Show(false);
    EXPECT_FALSE(g->ScoreLabel()->IsShown());
    EXPECT_FALSE(g->TilesLabel()->IsShown());
    EXPECT_TRUE(g->ReshuffleLabel()->IsShown());
    // Hiding reaches the pictures of the tiles as well as the two labels; the reshuffle label is
    // the exception.
    for (const CDie* d : g->ShufBoard()->Board()) EXPECT_FALSE(d->GetPicture()->visible);
    g->Show(true);
    EXPECT_TRUE(g->ScoreLabel()->IsShown());
}

TEST_F(ShufGameTest, AWholeGamePlayedToItsEnd) {
    // The sparkles reseed from the clock; the sliding removal keeps the game
    // of the seed.
    TheStarsEffect = false;
    // Seeded before the game is made, because the deal already draws random numbers. The exact
    // results at the end depend on this seed.
    OSrand(7);
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    g->Show(false);
    g->Show(true);
    for (int i = 0; i < 300 && g->IsDealing(); ++i) g->Update(30);
    ASSERT_FALSE(g->IsDealing());
    // It starts stuck: reshuffled for free.
    ASSERT_TRUE(gamefix::Load(*b, Stuck(*b)));
    g->Update(30);
    EXPECT_EQ(b->GetReshuffles(), 3);
    int pairs = 0, paid = 0;
    // Each step runs one update and then removes at most one pair. The bound ends the loop should
    // the game never finish.
    for (int step = 0; step < 2000 && !g->IsGameOver(); ++step) {
        const int before = b->GetReshuffles();
        g->Update(30);
        if (b->GetReshuffles() < before) {
            ++paid;
            EXPECT_EQ(Label(*g), "Neuanordnungen: " + std::to_string(b->GetReshuffles()));
            // A step that spent a reshuffle makes no move; the next one searches the new
            // arrangement after its own update.
            continue;
        }
        CDie *x = nullptr, *y = nullptr;
        // Takes the first free matching pair in board order. The check of x in the outer loop ends
        // the search, since the break leaves just the inner one.
        for (std::size_t i = 0; i < b->Board().size() && !x; ++i)
            for (std::size_t j = i + 1; j < b->Board().size(); ++j) {
                CDie* p = b->Board()[i];
                CDie* q = b->Board()[j];
                if (p->IsFree() && q->IsFree() && q->Matches(p->GetFace())) {
                    x = p;
                    y = q;
                    break;
                }
            }
        if (!x) continue;
        const int tiles = b->GetDieCount();
        RemovePair(*g, x, y);
        // Counted by the tiles that really went, so clicks that removed nothing do not add a pair.
        if (b->GetDieCount() == tiles - 2) ++pairs;
    }
    ASSERT_TRUE(g->IsGameOver());
    // The loop sees a reshuffle only when its own update spends it. Equal numbers show that none
    // went unnoticed, for example while a removal was running out.
    EXPECT_EQ(paid, 3 - b->GetReshuffles());
    EXPECT_GT(score, 0);
    // The game of this seed gets stuck on the way, and is cleared with a
    // reshuffle left.
    EXPECT_GE(paid, 1);
    // 72 pairs are the 144 tiles of the deal, so reshuffles neither added nor lost a tile.
    EXPECT_EQ(pairs, 72);
    EXPECT_EQ(b->GetDieCount(), 0);
    EXPECT_GT(b->GetReshuffles(), 0);
    EXPECT_EQ(Label(*g), "Neuanordnungen: " + std::to_string(b->GetReshuffles()));
}

TEST_F(ShufGameTest, TheFieldStateCarriesTheFieldAndTheCountOnly) {
    auto g = Game();
    CShufGameField* b = g->ShufBoard();
    ASSERT_TRUE(gamefix::Load(*b, Section(32, 16, 1, {{0, 0, 0, 5}, {0, 4, 0, 5}, {0, 8, 0, 6}, {0, 12, 0, 6}})));
    RemovePair(*g, gamefix::TileAt(*b, 0, 0, 0), gamefix::TileAt(*b, 0, 4, 0));
    b->Reshuffle(false);
    const int points = score;
    CTokenWriter w;
    b->WriteFieldState(w);
    EXPECT_EQ(w.Text().substr(w.Text().size() - 2), "2 ");

    auto back = Game();
    CShufGameField* r = back->ShufBoard();
    score = 0;
    CTokenReader reader;
    reader.Assign(w);
    ASSERT_TRUE(r->ReadFieldState(reader));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(r->GetReshuffles(), 2);
    EXPECT_EQ(score, points);
    ASSERT_EQ(r->GetDieCount(), 2);
    for (const CDie* d : b->Board()) {
        const CDie* same = gamefix::TileAt(*r, 0, d->GetX(), d->GetY());
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->GetFace(), d->GetFace());
    }
    EXPECT_TRUE(r->Removed().empty()) << "no removed tiles in a field section";
    EXPECT_FALSE(r->IsGameOver());

    // A field section without its count is refused and leaves all as it was.
    CTokenWriter field;
    b->WriteFieldSection(field);
    auto other = Game();
    CShufGameField* o = other->ShufBoard();
    CTokenReader cut;
    cut.Assign(field);
    EXPECT_FALSE(o->ReadFieldState(cut));
    EXPECT_EQ(cut.Position(), 0);
    EXPECT_EQ(o->GetDieCount(), 144);
    EXPECT_EQ(o->GetReshuffles(), 3);
}
