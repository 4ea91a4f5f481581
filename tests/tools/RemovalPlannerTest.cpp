// The removal planner of the data generator: on every shipped layout, for
// the classic faces, letters and equations, a fixed seed gives a deal and an
// order of free matching pairs that empties it, replayed here as the
// demonstrations replay their moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/OClip.h"
#include "game/CDie.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"
#include "game/GameKinds.h"
#include "game/SLayout.h"
#include "support/KitFixtures.h"
#include "tools/lib/RemovalPlanner.h"

using namespace NMahJong;

namespace {

// The build defines this folder. Layout paths are built from it, while the tile pictures are
// loaded by a path relative to it, after the fixture has changed into it.
const std::string kGame = TAMAREL_GAME_DIR;

// A board of the kind's row with plain tiles, to replay a plan on.
class ReplayBoard : public CGameField {
public:
    ReplayBoard(const SGameKind& kind, CMahJongCfg* cfg) : CGameField(kind, cfg, nullptr, "", nullptr) {}
    CDie* CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) override {
        return new CGameDie(face, x, y, layer, scene, marker);
    }
};

// Editor rows are passed over even when their tile kind matches, so the replay runs on a row meant
// for play. A tile kind without such a row falls back to the classic one.
const SGameKind& RowOf(int tileKind) {
    for (const SGameKind& k : GameKinds())
        if (k.tileKind == tileKind && !k.editor) return k;
    return ClassicKind();
}

class RemovalPlannerTest : public ::testing::Test {
protected:
    // The change of folder has to come before the loads, because "clp/ld.clp" is relative. A
    // failed ASSERT in SetUp also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kGame + "/mahjong.cfg")) << "no generated game folder";
        in_ = std::make_unique<kit::ChangeDir>(kGame);
        cfg.Load();
        pictures.Load("clp/ld.clp");
        ASSERT_GT(pictures.GetFrameCount(), 0);
        cfg.m_layer_pictures = &pictures;
    }
    // The configuration only borrows the address of the pictures, and members are destroyed in
    // reverse order, so pictures goes before cfg. Clearing the pointer first keeps cfg from
    // holding a dead address, and clearing the global does the same for the program once cfg is
    // gone.
    void TearDown() override {
        cfg.m_layer_pictures = nullptr;
        TheGameCfg = nullptr;
        in_.reset();
    }
    // Replays the moves on the planned deal: each names two free matching
    // tiles, and the last empties the board.
    void Replay(const planner::SPlannedBoard& plan, int tileKind) {
        // The planned field is written as tokens and read back, so the board is filled through its
        // own field reader and not by copying tiles. A failed ASSERT leaves Replay alone; the
        // calling test then goes on to its next layout.
        ReplayBoard board(RowOf(tileKind), &cfg);
        CTokenWriter w;
        plan.field.Write(w);
        CTokenReader r;
        r.Assign(w);
        ASSERT_TRUE(board.ReadFieldSection(r));
        // Two tiles go with each move, so 72 moves need exactly 144 tiles. A tile that no move
        // names would show up here before the replay starts.
        ASSERT_EQ(board.GetDieCount(), static_cast<int>(2 * plan.moves.size()));
        for (const SDemoMove& m : plan.moves) {
            CDie *a = nullptr, *b = nullptr;
            ASSERT_TRUE(ResolveDemoMove(board.Board(), m, a, b));
            // Both tiles are tested while both still lie on the board, so a pair in which one tile
            // is freed by taking the other fails.
            ASSERT_TRUE(a->IsFree() && b->IsFree());
            ASSERT_TRUE(b->Matches(a->GetFace()));
            for (CDie* d : {a, b}) {
                // The tile leaves the grid and the board's list before it is deleted, so that
                // neither is left with a pointer to freed memory when the next move is resolved.
                d->RemoveFromGrid();
                board.EraseDie(d);
                delete d;
            }
        }
        EXPECT_EQ(board.GetDieCount(), 0);
    }

    CMahJongCfg cfg;
    OClip pictures;
    std::unique_ptr<kit::ChangeDir> in_;
};

}  // namespace

TEST_F(RemovalPlannerTest, EmptiesEveryShippedLayoutForEveryKindOfFace) {
    const std::vector<std::string> layouts = ListLayoutFiles(kGame);
    // Without this lower bound an empty list would skip the loop and the test would pass without
    // planning anything.
    ASSERT_GE(layouts.size(), 8u);
    for (int tileKind : {TileClassic, TileWord, TileMath}) {
        for (const std::string& path : layouts) {
            SCOPED_TRACE(path + " tiles " + std::to_string(tileKind));
            planner::SPlannedBoard plan;
            ASSERT_TRUE(planner::PlanLayout(path, cfg, tileKind, 1, plan));
            EXPECT_EQ(plan.field.tiles.size(), 144u);
            EXPECT_EQ(plan.moves.size(), 72u);
            Replay(plan, tileKind);
        }
    }
}

TEST_F(RemovalPlannerTest, TheSameSeedGivesTheSamePlan) {
    const std::string path = kGame + "/data/mj/001.mj";
    planner::SPlannedBoard a, b, c;
    ASSERT_TRUE(planner::PlanLayout(path, cfg, TileWord, 5, a));
    ASSERT_TRUE(planner::PlanLayout(path, cfg, TileWord, 5, b));
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.seed, b.seed);
    // The fields are compared by their written text, which covers the whole deal in one
    // comparison, as a saved field would show it.
    CTokenWriter wa, wb;
    a.field.Write(wa);
    b.field.Write(wb);
    EXPECT_EQ(wa.Text(), wb.Text());
    ASSERT_TRUE(planner::PlanLayout(path, cfg, TileWord, 6, c));
    CTokenWriter wc;
    c.field.Write(wc);
    EXPECT_NE(wa.Text(), wc.Text()) << "another seed, another deal";
}

TEST_F(RemovalPlannerTest, ALayoutThatCannotBeReadHasNoPlan) {
    planner::SPlannedBoard plan;
    EXPECT_FALSE(planner::PlanLayout(kGame + "/data/mj/none.mj", cfg, TileClassic, 1, plan));
    EXPECT_TRUE(plan.moves.empty());
}
