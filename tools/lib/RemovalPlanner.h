// Plans the removal of a whole board for the data generator: deals a layout
// from a fixed seed and finds an order of removing free matching pairs that
// empties it, with the game's own free and match tests. The demonstration
// files of the replaying kinds are written from such a plan: the deal as
// the board field section, then the pairs as moves.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/DemoFiles.h"
#include "game/SFieldSection.h"

class CMahJongCfg;

namespace NMahJong {
class CDie;
}

namespace planner {

// The pairs of a board in removal order.
using Order = std::vector<std::pair<NMahJong::CDie*, NMahJong::CDie*>>;

// On tiles standing on their layers: an order of free matching pairs that
// empties the board, by a depth-first search whose choices follow `seed`.
// False when the search gives up after `maxSteps` removals tried; the cells
// are as they were in either case.
bool PlanRemovals(const std::vector<NMahJong::CDie*>& board, unsigned seed, Order& order,
                  long maxSteps = 200000);

// The moves of the order, each checked against the replay's resolution on
// the board in its order; false when a cell would name another tile.
bool ToMoves(const std::vector<NMahJong::CDie*>& board, const Order& order,
             std::vector<NMahJong::SDemoMove>& moves);

struct SPlannedBoard {
    SFieldSection field;                     // the deal, tiles in board order (front-most first)
    std::vector<NMahJong::SDemoMove> moves;  // every tile once, in removal order
    unsigned seed = 0;                       // the seed of the deal that was planned
};

// Deals the layout with faces of the tile kind (ETileKind: the classic bag,
// letters or the symbols of the arithmetic deal's equations) from `seed`,
// each pair on slots where the game's free test holds for the tiles dealt
// before it (the reverse of a removal), and plans it; a deal
// without a plan is dealt again from the next seed, up to `deals` times.
// Every move names its pair by the cells of the demonstrations' replay, in
// board order. The settings give the board geometry and the layer pictures
// (else "clp/ld.clp" of the current folder). False when the layout cannot be
// read or no deal had a plan.
bool PlanLayout(const std::string& layoutPath, CMahJongCfg& cfg, int tileKind, unsigned seed,
                SPlannedBoard& out, int deals = 20);

}  // namespace planner
