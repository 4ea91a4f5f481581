// The dealer: the bag, the face draws, the free pair search, the classic,
// check, random and arithmetic deals and the reshuffle.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <regex>

#include "engine/OUtil.h"
#include "game/CDealer.h"
#include "game/SLayout.h"
#include "support/GameFixtures.h"
#include "support/GridText.h"

using namespace NMahJong;
using gamefix::GameTest;

namespace {

// Layers made from grids, bottom first, placed as a board places them.
struct Layers {
    // Owned, bottom first. The index is the layer number that Record and SCellPos use. The dealers
    // get a pointer to this vector, so it must outlive them.
    std::vector<CFieldLayer*> v;
    Layers(CMahJongCfg& cfg, const std::vector<CCellGrid>& grids) {
        for (std::size_t l = 0; l < grids.size(); ++l) {
            // Each layer is given the one below it, and the bottom one null, so the layers have to
            // be made in this order.
            v.push_back(new CFieldLayer(v.empty() ? nullptr : v.back(), grids[l], &cfg));
            OPoint3 o = LayerOrigin(cfg, static_cast<int>(l));
            v.back()->SetOrigin(o.x, o.y, o.z);
        }
    }
    ~Layers() {
        // From the top down, the reverse of the building, so that no layer outlives the one below
        // that it was given.
        for (auto it = v.rbegin(); it != v.rend(); ++it) delete *it;
    }
    // These are copies of the cells, so a result taken before a deal is not changed by it.
    std::vector<CCellGrid> Grids() const {
        std::vector<CCellGrid> g;
        for (const CFieldLayer* l : v) g.push_back(l->Cells());
        return g;
    }
};

// Owns the dealt tiles. Declare it after the Layers and the dealer: locals are destroyed in
// reverse order, so the tiles go while the layers they point to still exist.
struct Tiles {
    std::vector<CDie*> v;
    ~Tiles() { Clear(); }
    void Clear() {
        for (CDie* d : v) delete d;
        v.clear();
    }
};

SLayout Shipped(int n) {
    SLayout l;
    // An ASSERT is not possible here because the function returns a value. After a failed read the
    // test is marked as failed but goes on with whatever the layout holds.
    EXPECT_EQ(l.Read(gamefix::ShippedLayout(n), {32, 16, 6}), ELayoutRead::Ok);
    return l;
}

// A tile as plain numbers. Two deals make different CDie objects, so they can be compared by these
// values but not by their pointers.
struct Record {
    int layer, x, y, face;
    bool operator==(const Record& o) const = default;
};

std::vector<Record> Records(const Layers& layers, const std::vector<CDie*>& tiles) {
    std::vector<Record> r;
    for (const CDie* d : tiles) {
        // The tile knows its layer as a pointer, and the number is found by searching for it. A
        // layer that is not in the vector would give the number of layers.
        int l = static_cast<int>(std::find(layers.v.begin(), layers.v.end(), d->GetLayer()) -
                                 layers.v.begin());
        r.push_back({l, d->GetX(), d->GetY(), d->GetFace()});
    }
    return r;
}

class DealerTest : public GameTest {};

}  // namespace

// The 34 ordinary faces come four times and the 8 bonus faces, 34 to 41, once: 34 * 4 + 8 = 144.
TEST_F(DealerTest, BagHoldsFourOfEachFaceAndOneOfEachBonus) {
    CDealer dealer(nullptr, &cfg, screen, nullptr, TileClassic);
    ASSERT_EQ(dealer.Bag().size(), 144u);
    std::map<int, int> count;
    for (int f : dealer.Bag()) ++count[f];
    for (int f = 0; f < 34; ++f) EXPECT_EQ(count[f], 4) << f;
    for (int f = 34; f < 42; ++f) EXPECT_EQ(count[f], 1) << f;
    EXPECT_EQ(count.size(), 42u);
}

TEST_F(DealerTest, NextFaceTakesPairsAndLoneBonusFaces) {
    CDealer dealer(nullptr, &cfg, screen, nullptr, TileClassic);
    dealer.Bag() = {36};
    EXPECT_EQ(dealer.NextFace(), 36);
    EXPECT_TRUE(dealer.Bag().empty());
    // An empty bag does not fail but answers face 0, which is also a real face. A caller that must
    // know the difference has to look at the bag.
    EXPECT_EQ(dealer.NextFace(), 0);
    dealer.Bag() = {7, 3, 7};
    int f = dealer.NextFace();
    // Drawing 7 takes both sevens and leaves the 3, so one is left. Drawing 3 finds no partner and
    // takes that one alone, so two are left.
    EXPECT_EQ(dealer.Bag().size(), f == 7 ? 1u : 2u);

    // A whole bag: every call a pair or a lone bonus face.
    dealer.FillBag();
    int calls = 0;
    while (!dealer.Bag().empty()) {
        std::size_t before = dealer.Bag().size();
        int face = dealer.NextFace();
        EXPECT_EQ(before - dealer.Bag().size(), face >= 34 ? 1u : 2u);
        ++calls;
    }
    // The 136 ordinary tiles go in 68 pairs, and the 8 bonus faces go one at a time.
    EXPECT_EQ(calls, 68 + 8);
}

TEST_F(DealerTest, LetterAndSymbolDrawsStayWithinTheirFaces) {
    CDealer letters(nullptr, &cfg, screen, nullptr, TileWord);
    std::map<int, int> count;
    // The many draws are there so that rare letters turn up too; the size check below wants all
    // 26.
    for (int i = 0; i < 20000; ++i) ++count[letters.NextFace()];
    EXPECT_GE(count.begin()->first, 0);
    EXPECT_LE(count.rbegin()->first, 25);
    EXPECT_EQ(count.size(), 26u);
    for (const auto& [face, n] : count) EXPECT_LE(n, count[4]) << face;  // E is the most frequent

    OClip symbols;
    testclips::AddSolidFrames(&symbols, 15, 4, 4, [](int f) { return f; });
    cfg.m_math_skins = {&symbols};
    CDealer math(nullptr, &cfg, screen, nullptr, TileMath);
    for (int i = 0; i < 500; ++i) {
        int f = math.NextFace();
        EXPECT_GE(f, 0);
        // The picture has 15 frames, but the draw stays within 0 to 13, so the last frame never
        // comes up.
        EXPECT_LT(f, 14);
    }
    // cfg outlives this test body while symbols does not, so the pointer has to go. It also gives
    // the next check its case: without pictures the draw answers face 0.
    cfg.m_math_skins.clear();
    EXPECT_EQ(math.NextFace(), 0);
    // 9 is not a known kind of tile. It gives face 0 and no tile at all, so callers of CreateDie
    // have to expect null.
    EXPECT_EQ(CDealer(nullptr, &cfg, screen, nullptr, 9).NextFace(), 0);
    EXPECT_EQ(CDealer(nullptr, &cfg, screen, nullptr, 9).CreateDie(1, 0, 0, nullptr, screen, nullptr),
              nullptr);
}

TEST_F(DealerTest, FindFreePairAnswersMinusOneWithoutSlotsAndMinusTwoWithOne) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> layers;
        // -1 stands for no open slot and -2 for exactly one, which tells the deal to start again.
        // 0 stands for any pair found: the place itself is drawn at random and is not compared.
        int firstX;
    };
    const std::vector<Case> cases = {
        {"no slot", {{"0000", "0000"}}, -1},
        {"one slot", {{"1100", "1100"}}, -2},
        {"a slot over an empty cell below", {{"1100", "1100"}, {"0110", "0110"}}, -2},
        {"only the upper slot, its cells below undealt", {{"0000", "0000"}, {"1100", "1100"}}, -1},
        {"two slots", {{"1111", "1111"}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<CCellGrid> grids;
        for (const auto& rows : c.layers) grids.push_back(GridFromRows(rows));
        Layers layers(cfg, grids);
        CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
        auto pair = dealer.FindFreePair();
        if (c.firstX < 0) {
            EXPECT_EQ(pair.first.x, c.firstX) << c.what;
        } else {
            EXPECT_GE(pair.first.x, 0) << c.what;
            EXPECT_NE(pair.first, pair.second) << c.what;
        }
    }
}

TEST_F(DealerTest, FindFreePairWithTwoSlotsAlwaysFindsBoth) {
    Layers layers(cfg, {GridFromRows({"1111", "1111"})});
    // Two slots leave no room for error: a second draw that hits the first slot again must not end
    // the search or return that slot twice. The many rounds make such a clash certain in practice,
    // and the fixed seed makes a failure repeatable.
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    OSrand(1);
    std::map<int, int> firstX;
    for (int i = 0; i < 5000; ++i) {
        auto pair = dealer.FindFreePair();
        ASSERT_GE(pair.first.x, 0) << i;
        ASSERT_NE(pair.first, pair.second) << i;
        ++firstX[pair.first.x];
    }
    EXPECT_EQ(firstX.size(), 2u);  // either may come first
}

TEST_F(DealerTest, WalkAlongARowStopsNextToAPlacedTile) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // one layer, top row first
        SCellPos start;
        bool moved;
        int x;  // the position's x afterwards
    };
    const std::vector<Case> cases = {
        {"a run of two slots ends at a placed tile", {"111122", "111122"}, {0, 0, 0}, true, 2},
        {"the start is already next to it", {"1122", "1122"}, {0, 0, 0}, true, 0},
        {"a run offset by half a tile", {"0111122.", "0111122."}, {1, 1, 0}, true, 3},
        {"only the cell of the start's row counts", {"111100", "111122"}, {0, 0, 0}, false, 0},
        {"the run ends at an empty cell", {"111100", "111100"}, {0, 0, 0}, false, 0},
        {"the run ends at the grid's edge", {"111111", "111111"}, {0, 0, 0}, false, 0},
        {"the start on an empty cell", {"001122", "001122"}, {0, 0, 0}, false, 0},
        {"the start on a placed cell", {"221122", "221122"}, {0, 0, 0}, false, 0},
        {"the start outside the grid", {"1122", "1122"}, {-2, 0, 0}, false, -2},
        {"the start on a layer that is not there", {"1122", "1122"}, {0, 0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        Layers layers(cfg, {GridFromRows(c.rows)});
        const auto before = layers.Grids();
        CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
        SCellPos p = c.start;
        EXPECT_EQ(dealer.WalkToPlacedTile(p), c.moved) << c.what;
        EXPECT_EQ(p, (SCellPos{c.x, c.start.y, c.start.layer})) << c.what;
        EXPECT_EQ(RowsFromGrid(layers.v[0]->Cells()), RowsFromGrid(before[0])) << c.what;  // cells untouched
    }
}

TEST(Dealer, RemoveDuplicatePositionsKeepsTheFirstOfEach) {
    // The copies are not next to each other, so comparing neighbours would miss them. {1, 2, 1}
    // stays because it differs from the first in its last member, and the order of those kept does
    // not change.
    std::vector<SCellPos> p = {{1, 2, 0}, {3, 4, 1}, {1, 2, 0}, {1, 2, 1}, {3, 4, 1}};
    CDealer::RemoveDuplicatePositions(p);
    EXPECT_EQ(p, (std::vector<SCellPos>{{1, 2, 0}, {3, 4, 1}, {1, 2, 1}}));
}

TEST_F(DealerTest, ClassicDealFillsTheLayoutBottomUpInMatchingPairs) {
    SLayout layout = Shipped(1);
    Layers layers(cfg, layout.layers);
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    Tiles tiles;
    ASSERT_TRUE(dealer.DealClassic(144, tiles.v));
    ASSERT_EQ(tiles.v.size(), 144u);
    EXPECT_EQ(layers.Grids(), layout.layers);  // every slot '1' again

    // Counts the tiles on each cell. The check below reads the count before raising it, so a
    // second tile on the same cell finds 1 instead of 0.
    std::vector<CCellGrid> taken(layout.layers.size(), CCellGrid(32, 16));
    for (CCellGrid& g : taken) g.Fill(0);
    std::map<int, int> faces;
    // The tiles lie in the vector pair by pair, so the partner of an even index is the next one.
    // Other tests rely on this order too.
    for (std::size_t i = 0; i < tiles.v.size(); i += 2) {
        EXPECT_EQ(tiles.v[i]->GetFace(), tiles.v[i + 1]->GetFace());
        faces[tiles.v[i]->GetFace()] += 2;
    }
    for (const Record& r : Records(layers, tiles.v))
        for (int x = r.x; x <= r.x + 1; ++x)
            for (int y = r.y; y <= r.y + 1; ++y) {
                EXPECT_EQ(layout.layers[r.layer].At(x, y), CELL_TILE);
                EXPECT_EQ(taken[r.layer].At(x, y)++, 0);
            }
    // A bonus face leaves the bag once but is put on both tiles of its pair, hence up to 2. These
    // are upper bounds because a full bag gives 76 draws and 144 tiles need 72, so some faces stay
    // in the bag.
    for (const auto& [face, n] : faces) EXPECT_LE(n, face < 34 ? 4 : 2) << face;
}

namespace {

// The deal as the rule states it: a fresh scan and FindFreePair after every
// pair, a restart while only one slot is left.
std::vector<Record> ReferenceDeal(CDealer& dealer, Layers& layers, unsigned seed) {
    // The draws have to come in the dealer's own order, fill, then pair, then face, or the same
    // seed would lead to another deal.
    OSrand(seed);
    std::vector<Record> placed;
    // The limit counts the restarts, so with the first attempt there is one round more than
    // kMaxRestarts. If the last round still ends on a lone slot, its incomplete deal is returned.
    for (int attempt = 0; attempt <= CDealer::kMaxRestarts; ++attempt) {
        placed.clear();
        dealer.FillBag();
        auto pair = dealer.FindFreePair();
        while (pair.first.x >= 0) {
            int face = dealer.NextFace();
            for (const SCellPos& p : {pair.first, pair.second}) {
                // Marking the four cells as dealt takes this slot out of the search and can open
                // the slots above it. That is why the search runs again after each pair.
                for (int y = p.y; y <= p.y + 1; ++y)
                    for (int x = p.x; x <= p.x + 1; ++x) layers.v[p.layer]->Cells().At(x, y) = CELL_DEALT;
                placed.push_back({p.layer, p.x, p.y, face});
            }
            pair = dealer.FindFreePair();
        }
        // The marks are taken back after every attempt, good or not, so that a restart finds all
        // slots and the caller gets the layers as they were.
        for (CFieldLayer* l : layers.v)
            for (int y = 0; y < l->Height(); ++y)
                for (int x = 0; x < l->Width(); ++x)
                    if (l->Cells().At(x, y) == CELL_DEALT) l->Cells().At(x, y) = CELL_TILE;
        // -1 means no open slot is left and ends the deal. -2 means one slot without a partner,
        // and the whole deal starts over with a full bag.
        if (pair.first.x != -2) break;
    }
    return placed;
}

}  // namespace

TEST_F(DealerTest, SeededDealsOfEveryShippedLayoutAreValidAndFollowTheRule) {
    for (int n = 1; n <= 10; ++n) {
        SLayout layout = Shipped(n);
        Layers layers(cfg, layout.layers);
        CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
        int slots = 0;
        for (const CCellGrid& g : layout.layers)
            for (int y = 0; y < g.Height(); ++y)
                for (int x = 0; x < g.Width(); ++x) slots += g.At(x, y) == CELL_TILE;
        // A tile covers four cells, so slots, which counts cells, is divided by 4 below. 40 seeds
        // on each of the ten layouts make 400 deals.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Tiles tiles;
            ASSERT_TRUE(dealer.DealClassic(slots / 4, tiles.v, seed)) << n << " " << seed;
            std::vector<Record> dealt = Records(layers, tiles.v);
            ASSERT_EQ(layers.Grids(), layout.layers) << n << " " << seed;
            // Bottom up: every tile lies on tiles dealt before it, and on no other tile.
            std::vector<CCellGrid> taken(layout.layers.size(), CCellGrid(32, 16));
            for (CCellGrid& g : taken) g.Fill(0);
            for (std::size_t i = 0; i < dealt.size(); ++i) {
                const Record& r = dealt[i];
                if (i % 2) {
                    EXPECT_EQ(r.face, dealt[i - 1].face);
                }
                for (int x = r.x; x <= r.x + 1; ++x)
                    for (int y = r.y; y <= r.y + 1; ++y) {
                        EXPECT_EQ(taken[r.layer].At(x, y)++, 0) << n << " " << seed;
                        if (r.layer > 0) {
                            // All four cells below must already hold a tile at this point of the
                            // walk. Since the records are in dealing order, this proves that the
                            // lower tiles were dealt earlier and not just that they are there in
                            // the end.
                            EXPECT_EQ(taken[r.layer - 1].At(x, y), 1) << n << " " << seed;
                        }
                    }
            }
            // The same dealer can be used again because the reference seeds the generator anew and
            // fills the bag, and the deal has put the cells back. Nothing of the first deal is
            // left to change the second.
            EXPECT_EQ(dealt, ReferenceDeal(dealer, layers, seed)) << n << " " << seed;
        }
    }
}

TEST_F(DealerTest, TwoDealsWithinOneSecondAreEqual) {
    SLayout layout = Shipped(1);
    Layers layers(cfg, layout.layers);
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    for (int attempt = 0; attempt < 5; ++attempt) {
        Tiles a, b;
        // Without a seed argument the deal takes its seed from the clock in whole seconds. The
        // time is read before the first deal and after the second: if both are equal, both deals
        // fell into one second and must match, otherwise the round is repeated.
        std::time_t t0 = std::time(nullptr);
        ASSERT_TRUE(dealer.DealClassic(144, a.v));
        std::vector<Record> first = Records(layers, a.v);
        Random(7);  // draws in between do not matter: the deal reseeds
        ASSERT_TRUE(dealer.DealClassic(144, b.v));
        std::vector<Record> second = Records(layers, b.v);
        if (std::time(nullptr) != t0) continue;  // the second changed meanwhile
        EXPECT_EQ(first, second);
        return;
    }
    FAIL() << "the clock's second changed during every attempt";
}

TEST_F(DealerTest, DealThatCannotFillAnswersFalseAndEnds) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> layers;
        int count;
    };
    // Each time the cells hold an odd number of tiles, fewer than asked for: one for 2, three for
    // 4, and two below with one above for 4. Pairs use up two, so a lone slot remains at the end
    // of each attempt.
    const std::vector<Case> cases = {
        {"a lone slot: every attempt restarts", {{"1100", "1100"}}, 2},
        {"a count above the slots", {{"111111", "111111"}}, 4},
        {"a slot half over an empty cell", {{"111100", "111100"}, {"011000", "011000"}}, 4},
    };
    for (const Case& c : cases) {
        std::vector<CCellGrid> grids;
        for (const auto& rows : c.layers) grids.push_back(GridFromRows(rows));
        Layers layers(cfg, grids);
        CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
        Tiles tiles;
        EXPECT_FALSE(dealer.DealClassic(c.count, tiles.v)) << c.what;
        // A deal that gives up must put its marks back too, or the check deal after it would start
        // on half-used layers.
        EXPECT_EQ(layers.Grids(), grids) << c.what;
        EXPECT_FALSE(dealer.DealForCheck(c.count)) << c.what;
    }
}

TEST_F(DealerTest, CheckDealLeavesNoTilesAndEverySlotOpen) {
    SLayout layout = Shipped(2);
    Layers layers(cfg, layout.layers);
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    std::size_t clips = screen->Clips().size();
    EXPECT_TRUE(dealer.DealForCheck(144));
    // The count has to match the slots exactly. 142 is refused although that many tiles could be
    // placed.
    EXPECT_FALSE(dealer.DealForCheck(142));
    // The check deal must leave no tile pictures on the screen, since the editor runs it while its
    // own tiles are shown.
    EXPECT_EQ(screen->Clips().size(), clips);
    EXPECT_EQ(layers.Grids(), layout.layers);
}

TEST_F(DealerTest, ReshuffleMovesPlacesAndNeedsTwoTiles) {
    Layers layers(cfg, {GridFromRows({"111111", "111111"})});
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    Tiles tiles;
    tiles.v.push_back(new CGameDie(3, 0, 0, layers.v[0], screen, nullptr));
    // A vector that already holds tiles is reshuffled, an empty one gets a fresh deal. A single
    // tile is not an error: it stays and the answer is true.
    EXPECT_TRUE(dealer.DealOrReshuffle(tiles.v));  // one tile: nothing to swap with
    EXPECT_EQ(tiles.v[0]->GetX(), 0);

    tiles.v.push_back(new CGameDie(4, 4, 0, layers.v[0], screen, nullptr));
    std::map<int, int> seen;
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(dealer.DealOrReshuffle(tiles.v));
        int x0 = tiles.v[0]->GetX(), x1 = tiles.v[1]->GetX();
        EXPECT_TRUE((x0 == 0 && x1 == 4) || (x0 == 4 && x1 == 0));
        ++seen[x0];
        // The picture has to move with the cell position, or the tile would be drawn in its old
        // place. The face stays with its tile; just the places are swapped.
        EXPECT_DOUBLE_EQ(tiles.v[0]->GetPicture()->x, layers.v[0]->CellToScreen(x0, 0).x);
        EXPECT_EQ(tiles.v[0]->GetFace(), 3);
    }
    EXPECT_EQ(seen.size(), 1u);  // two swaps of two tiles: back where they were
}

TEST_F(DealerTest, RandomDealLeavesAnOddSlotEmpty) {
    Layers layers(cfg, {GridFromRows({"111111", "111111"})});
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    Tiles tiles;
    // The empty vector asks for a fresh deal. Six columns give three slots: one pair is dealt and
    // the third slot stays empty, yet the answer is true, whereas DealClassic answers false when
    // it cannot reach its count.
    EXPECT_TRUE(dealer.DealOrReshuffle(tiles.v));
    ASSERT_EQ(tiles.v.size(), 2u);
    EXPECT_EQ(tiles.v[0]->GetFace(), tiles.v[1]->GetFace());
    EXPECT_EQ(layers.Grids()[0], GridFromRows({"111111", "111111"}));
}

TEST_F(DealerTest, ArithmeticDealSpellsTheCutEquations) {
    SLayout layout = Shipped(1);
    Layers layers(cfg, layout.layers);
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    Tiles tiles;
    ASSERT_TRUE(dealer.DealArithmetic(144, tiles.v));
    ASSERT_EQ(tiles.v.size(), 144u);
    const std::string& s = dealer.Symbols();
    ASSERT_EQ(s.size(), 144u);
    // The symbols are one text of 72 written twice.
    EXPECT_EQ(s.substr(0, 72), s.substr(72));
    // The pairs take the symbols from the second on, the first last.
    for (std::size_t k = 0; k < 72; ++k) {
        EXPECT_EQ(tiles.v[2 * k]->GetFace(), tiles.v[2 * k + 1]->GetFace());
        EXPECT_EQ(tiles.v[2 * k]->GetFace(), CDealer::SymbolFace(s[k + 1])) << k;
    }
    // The first equation is whole and right.
    std::smatch m;
    std::string text = s.substr(0, 72);
    // The text is cut to its length, so the last equation may be broken off. The first is the one
    // that can be read whole.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("^(\\d+)([-+*/])(\\d+)=")));
    int a = std::stoi(m[1]), b = std::stoi(m[3]);
    char op = m[2].str()[0];
    int v = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
    // What follows the result is not looked at; just as many characters as the result has are
    // compared. For "12+7=" the match is 5 long and the value 19, so the two characters from
    // position 5 must be "19".
    EXPECT_EQ(text.substr(m[0].length(), std::to_string(v).size()), std::to_string(v)) << text;
    EXPECT_LT(a, 100);
    EXPECT_LT(b, 100);
    // The divisor has to go in without a rest, because the result is spelled as a whole number.
    if (op == '/') {
        EXPECT_EQ(a % b, 0);
    }
    EXPECT_EQ(layers.Grids(), layout.layers);
}

TEST_F(DealerTest, ArithmeticDealStopsAtTheEndOfItsSymbols) {
    SLayout layout = Shipped(1);
    Layers layers(cfg, layout.layers);
    CDealer dealer(&layers.v, &cfg, screen, nullptr, TileClassic);
    // More slots than symbols: the deal stops where the doubled text ends.
    const std::pair<int, std::size_t> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {5, 6}, {10, 18}};
    for (const auto& [count, expected] : cases) {
        Tiles tiles;
        EXPECT_TRUE(dealer.DealArithmetic(count, tiles.v));
        EXPECT_EQ(tiles.v.size(), expected) << count;
        EXPECT_EQ(dealer.Symbols().size(), static_cast<std::size_t>(count / 2 * 2)) << count;
    }
}

TEST(Dealer, SymbolFaces) {
    // The place in this string is the face: a digit is its own value, and the signs follow from 10
    // for the plus to 14 for the equals sign.
    const std::string symbols = "0123456789+-*/=";
    for (std::size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(CDealer::SymbolFace(symbols[i]), static_cast<int>(i));
}

namespace {

// A digest of a deal: every tile's layer, place and face in vector order.
std::uint64_t Digest(const std::vector<Record>& records) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Record& r : records)
        for (int v : {r.layer, r.x, r.y, r.face}) {
            // The multiplication after each value makes the order count, so the same tiles dealt
            // in another order give another digest. Going through unsigned keeps a negative value
            // from filling the upper half with ones, and the product wraps, which is defined for
            // unsigned numbers.
            h ^= static_cast<std::uint64_t>(static_cast<unsigned>(v));
            h *= 1099511628211ull;
        }
    return h;
}

}  // namespace

// The deals of fixed seeds stay what they were: a change to the dealer that
// draws in another order, or places other slots, shows here.
TEST_F(DealerTest, SeededDealsArePinned) {
    struct Case {
        const char* what;
        int layout;
        int tileKind;
        unsigned seed;
        std::uint64_t digest;
    };
    enum { Classic, Fresh, Reshuffled, Arithmetic };
    // The groups differ in how the tiles are dealt. The digests hold for this exact chain of seed,
    // layout and kind of tile, so changing any of them in a row means a new digest.
    const std::pair<int, std::vector<Case>> groups[] = {
        {Classic,
         {{"classic 1", 1, TileClassic, 20260101, 0xe5d65ba69baea5d4},
          {"classic 1", 1, TileClassic, 7, 0xb64d93660c0f10f4},
          {"classic 4", 4, TileClassic, 1, 0x8ffe8fa182f495db},
          {"classic 9", 9, TileClassic, 12345, 0x4975a6c166ccb63f}}},
        {Fresh,
         {{"shuffle 1", 1, TileShuffle, 3, 0xaf87faaa033b1518}, {"word 2", 2, TileWord, 11, 0x848fb0ffa524d46c}}},
        {Reshuffled, {{"reshuffled shuffle 1", 1, TileShuffle, 5, 0x9d6f8dc77668b5e8}}},
        {Arithmetic, {{"arithmetic 1", 1, TileMath, 9, 0x2caf220b8c7e3064}}},
    };
    for (const auto& [how, cases] : groups)
        for (const Case& c : cases) {
            SLayout layout = Shipped(c.layout);
            Layers layers(cfg, layout.layers);
            CDealer dealer(&layers.v, &cfg, screen, nullptr, c.tileKind);
            // Each kind gets the same CGameDie here, so the digest depends on the faces and places
            // the dealer draws and not on how the kinds make their tiles.
            dealer.SetDieMaker([this](int face, int x, int y, CFieldLayer* layer) -> CDie* {
                return new CGameDie(face, x, y, layer, screen, nullptr);
            });
            Tiles tiles;
            std::string symbols;
            switch (how) {
            case Classic:
                // DealClassic seeds the generator itself from its argument. The other two deals
                // draw from the generator as it stands, so they need OSrand right before the call.
                ASSERT_TRUE(dealer.DealClassic(layout.count, tiles.v, c.seed)) << c.what;
                break;
            case Fresh:
            case Reshuffled:
                OSrand(c.seed);
                ASSERT_TRUE(dealer.DealOrReshuffle(tiles.v)) << c.what;
                if (how == Reshuffled) {
                    // The vector is full now, so the same call reshuffles. It goes on with the
                    // random numbers after the first deal and is not seeded again, so the digest
                    // covers both steps.
                    ASSERT_TRUE(dealer.DealOrReshuffle(tiles.v)) << c.what;
                }
                break;
            default:
                OSrand(c.seed);
                ASSERT_TRUE(dealer.DealArithmetic(layout.count, tiles.v)) << c.what;
                break;
            }
            EXPECT_EQ(layers.Grids(), layout.layers) << c.what;
            std::vector<Record> records = Records(layers, tiles.v);
            EXPECT_EQ(records.size(), static_cast<std::size_t>(layout.count)) << c.what;
            // On a mismatch the message shows the digest found in hex, in the form the table uses.
            // The seed is written before std::hex and so stays decimal.
            EXPECT_EQ(Digest(records), c.digest) << c.what << " seed " << c.seed << " 0x" << std::hex
                                                 << Digest(records);
        }
}
