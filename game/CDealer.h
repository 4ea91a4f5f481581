// Puts tiles on the slots of a board's layers: faces from a bag (or a letter
// table, or random equations), positions by the deal's rule, tiles of the
// requested kind appended to a tile vector. A short-lived local object that a
// board makes for one deal.
//
// Cells during a deal: '1' a slot still to fill, '2' a slot filled in the
// attempt under way; every deal turns '2' back into '1' at its end.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/CCellGrid.h"

class CFieldLayer;
class CMahJongCfg;
class OClip;
class OEngine;

namespace NMahJong {

class CDie;

class CDealer {
public:
    using Board = std::vector<CDie*>;

    // Restarts of one classic deal (a single placeable slot left) before it
    // gives up and answers false.
    static constexpr int kMaxRestarts = 200;
    static constexpr int kCheckAttempts = 3;

    CDealer(std::vector<CFieldLayer*>* layers, CMahJongCfg* cfg, OEngine* scene,
            OClip* hoverMarker, int tileKind);
    ~CDealer() = default;
    CDealer(const CDealer&) = delete;
    CDealer& operator=(const CDealer&) = delete;

    // Faces 0 to 33 four times, then 34 to 41 once: 144 entries.
    void FillBag();
    // A face by the tile kind's rule (0 for an unknown kind).
    int NextFace();
    // The rules: a random face, taken from the bag with one equal entry (0
    // when the bag is empty); a letter by frequency; a random symbol of the
    // first arithmetic tile set.
    int DrawFromBag();
    int DrawLetter();
    int DrawSymbol();
    // A board deals its own tiles: the dealer asks it for every tile.
    using DieMaker = std::function<CDie*(int face, int x, int y, CFieldLayer* layer)>;
    void SetDieMaker(DieMaker maker) { m_dieMaker = std::move(maker); }
    // A new tile: the board's when it gave its maker, else one of the tile
    // kind's class; null for a kind without tiles.
    CDie* CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
    // Two different random placeable slots, the second drawn from the others.
    // The first x is -1 when there is none, -2 when there is only one.
    std::pair<SCellPos, SCellPos> FindFreePair();
    static void RemoveDuplicatePositions(std::vector<SCellPos>& positions);
    // Walks from p to the right along its row, a tile (two cells) at a time,
    // over '1' slots. When the run ends at a '2' cell, p moves to the run's
    // last slot, next to that placed tile, and the answer is true. A run
    // that ends at a '0' cell or the grid's edge, or a p not on a '1' cell of
    // a layer, leaves p as it was.
    bool WalkToPlacedTile(SCellPos& p) const;

    // The board built from the bottom up, pair by pair; true when it holds
    // exactly count tiles. Seeds the random generator with the time in seconds.
    bool DealClassic(int count, Board& board);
    // The same with the generator seeded by the caller (repeatable deals).
    bool DealClassic(int count, Board& board, unsigned seed);
    // The editor's test: up to three classic attempts on tiles of its own,
    // deleted afterwards; true when one filled count tiles.
    bool DealForCheck(int count);
    // Tiles in the vector: exchanges random places as many times as there are
    // tiles. No tiles: a pair on two random slots at a time, no order.
    bool DealOrReshuffle(Board& board);
    // Exchanges random places as many times as there are tiles; nothing with
    // fewer than two.
    static void SwapPlaces(Board& board);
    // Pairs on random slots whose faces spell random equations.
    bool DealArithmetic(int count, Board& board);

    // Every slot origin ('1' cells), top layer first, row by row, without repeats.
    std::vector<SCellPos> ScanSlots() const;
    const std::vector<int>& Bag() const { return m_bag; }
    std::vector<int>& Bag() { return m_bag; }
    // The symbol text of the last arithmetic deal, after its cut and doubling.
    const std::string& Symbols() const { return m_symbols; }

    // The symbol text's tile face: digits 0 to 9, "+" 10, "-" 11, "*" 12, "/" 13, "=" 14.
    static int SymbolFace(char c);

private:
    class SlotPool;
    // A tile of a classic attempt: its face and the rank of its slot in the pool.
    struct SPlanned {
        int face;
        int slot;
    };
    // One classic attempt, planned without tiles: the pairs in the order
    // dealt; answers the last FindFreePair's first x.
    int ClassicAttempt(SlotPool& pool, std::vector<SPlanned>& plan);
    // Attempts while one ends on a lone slot, at most `attempts`; the plan is
    // the last one's.
    void PlanClassic(SlotPool& pool, std::vector<SPlanned>& plan, int attempts);
    // Creates and appends the planned tiles.
    void MakeTiles(const SlotPool& pool, const std::vector<SPlanned>& plan, Board& board);
    // Marks p's cells '2', then creates a tile at p and appends it.
    void Place(int face, const SCellPos& p, Board& board);
    // Creates a tile at p and appends it (nothing for a kind without tiles).
    void MakeTile(int face, const SCellPos& p, Board& board);
    void ResetDealtCells();
    // Takes a random position out of the list; false when it is empty.
    static bool TakeRandom(std::vector<SCellPos>& list, SCellPos& out);

    std::vector<CFieldLayer*>* m_layers;
    OEngine* m_scene;
    CMahJongCfg* m_cfg;
    OClip* m_hoverMarker;
    int m_tileKind;
    DieMaker m_dieMaker;
    std::vector<int> m_bag;
    std::string m_symbols;
};

// Orders of the board's tile vector by picture depth and by cell column.
bool DieDepthLess(const CDie* a, const CDie* b);
bool DieDepthGreater(const CDie* a, const CDie* b);
bool DieIntLess(const CDie* a, const CDie* b);

}  // namespace NMahJong
