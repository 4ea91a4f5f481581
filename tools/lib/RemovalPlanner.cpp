#include "tools/lib/RemovalPlanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <unordered_set>

#include "engine/OClip.h"
#include "engine/OUtil.h"
#include "game/CDealer.h"
#include "game/CDie.h"
#include "game/CFieldLayer.h"
#include "game/CGameField.h"
#include "game/GameKinds.h"

namespace planner {

namespace {

using NMahJong::CDie;

// Which tiles are gone, one bit each (a board holds at most 144).
using State = std::array<std::uint64_t, 3>;
struct StateHash {
    std::size_t operator()(const State& s) const { return s[0] * 31 + s[1] * 17 + s[2]; }
};

class Search {
public:
    Search(const std::vector<CDie*>& board, unsigned seed, long maxSteps)
        : board_(board), random_(seed), stepsLeft_(maxSteps) {}

    bool Run(Order& order) {
        if (board_.size() > 64 * std::tuple_size<State>::value) return false;
        gone_.assign(board_.size(), false);
        return Step(order, 0);
    }

private:
    bool Step(Order& order, std::size_t removed) {
        if (removed == board_.size()) return true;
        if (stepsLeft_ <= 0 || failed_.count(state_)) return false;
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < board_.size(); ++i)
            if (!gone_[i] && board_[i]->IsFree()) free.push_back(i);
        for (std::size_t a = 0; a < free.size(); ++a)
            for (std::size_t b = a + 1; b < free.size(); ++b)
                if (board_[free[b]]->Matches(board_[free[a]]->GetFace())) pairs.emplace_back(free[a], free[b]);
        std::shuffle(pairs.begin(), pairs.end(), random_);
        for (const auto& [a, b] : pairs) {
            if (--stepsLeft_ < 0) break;
            Take(a, b, true);
            order.emplace_back(board_[a], board_[b]);
            if (Step(order, removed + 2)) {
                Take(a, b, false);
                return true;
            }
            order.pop_back();
            Take(a, b, false);
        }
        failed_.insert(state_);
        return false;
    }

    // Removes the pair from its cells, or puts it back.
    void Take(std::size_t a, std::size_t b, bool remove) {
        for (std::size_t i : {a, b}) {
            if (remove) board_[i]->RemoveFromGrid();
            else board_[i]->MarkInGrid();
            gone_[i] = remove;
            state_[i / 64] ^= std::uint64_t{1} << (i % 64);
        }
    }

    const std::vector<CDie*>& board_;
    std::mt19937 random_;
    long stepsLeft_;
    std::vector<bool> gone_;
    State state_{};
    std::unordered_set<State, StateHash> failed_;
};

const NMahJong::SGameKind* RowOfTiles(int tileKind) {
    for (const NMahJong::SGameKind& k : NMahJong::GameKinds())
        if (k.tileKind == tileKind && !k.editor) return &k;
    return nullptr;
}

// A board of the kind's row with plain tiles whatever the kind's tile class,
// dealt from a seed in the reverse of a removal: pair by pair, each tile on
// a slot whose cells below are filled and where the game's free test holds
// with the tiles placed so far, so that every deal can be emptied.
class PlanBoard : public NMahJong::CGameField {
public:
    static constexpr int kAttempts = 500;

    PlanBoard(const NMahJong::SGameKind& kind, CMahJongCfg* cfg, const std::string& path)
        : CGameField(kind, cfg, nullptr, path, nullptr) {}

    CDie* CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) override {
        return new NMahJong::CGameDie(face, x, y, layer, scene, marker);
    }
    bool Deal(NMahJong::CDealer& dealer) override {
        OSrand(seed_);
        std::string symbols;
        if (Kind().tileKind == NMahJong::TileMath) {
            // The equations of the arithmetic deal, one symbol per pair from the second on.
            dealer.DealArithmetic(LayoutCount(), m_board);
            symbols = dealer.Symbols();
            Clear(m_board);
        }
        const std::vector<SCellPos> slots = dealer.ScanSlots();
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            for (const SCellPos& p : slots) m_layers[p.layer]->ClearTile(p.x, p.y);
            if (Attempt(dealer, slots, symbols)) return GetDieCount() == LayoutCount();
            Clear(m_board);
        }
        for (const SCellPos& p : slots) m_layers[p.layer]->MarkTile(p.x, p.y);
        return false;
    }
    // The layout read and dealt from the seed; false when it cannot be read.
    bool DealFrom(unsigned seed) {
        seed_ = seed;
        OClip local;
        if (ReadLayout(LayoutPath(), LayerPictures(local)) != Dealt) return false;
        DealTiles();
        SortByDepth();
        return true;
    }
    SFieldSection Record() { return FieldRecord(); }

private:
    static void Clear(std::vector<CDie*>& tiles) {
        for (CDie* d : tiles) delete d;
        tiles.clear();
    }
    bool Supported(const SCellPos& p) const {
        const CFieldLayer* below = m_layers[p.layer]->Below();
        if (!below) return true;
        for (int x = p.x; x <= p.x + 1; ++x)
            for (int y = p.y; y <= p.y + 1; ++y)
                if (below->Cells().At(x, y) != CELL_TILE) return false;
        return true;
    }
    // A tile on the slot, in the grid; null (and the slot empty) unless it is free.
    CDie* TryPlace(const SCellPos& p, int face) {
        CFieldLayer* layer = m_layers[p.layer];
        CDie* d = CreateDie(face, p.x, p.y, layer, nullptr, nullptr);
        d->MarkInGrid();
        if (d->IsFree()) return d;
        d->RemoveFromGrid();
        delete d;
        return nullptr;
    }
    // Slots to try first: those next to a tile of their layer, so that rows
    // grow from one place and leave no gap that only a blocked tile could fill.
    std::vector<std::size_t> Candidates(const std::vector<SCellPos>& slots, const std::vector<bool>& used) const {
        std::vector<std::size_t> next, lone;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (used[i] || !Supported(slots[i])) continue;
            const SCellPos& p = slots[i];
            const CFieldLayer* l = m_layers[p.layer];
            const bool touching = l->HasLeftNeighbour(p.x, p.y) || l->HasRightNeighbour(p.x, p.y);
            (touching ? next : lone).push_back(i);
        }
        std::vector<std::size_t> all;
        for (auto* list : {&next, &lone}) {
            for (std::size_t k = list->size(); k > 1; --k)
                std::swap((*list)[k - 1], (*list)[Random(static_cast<int>(k))]);
            all.insert(all.end(), list->begin(), list->end());
        }
        return all;
    }
    bool Attempt(NMahJong::CDealer& dealer, const std::vector<SCellPos>& slots, const std::string& symbols) {
        std::vector<bool> used(slots.size(), false);
        for (std::size_t pair = 0; 2 * pair < slots.size(); ++pair) {
            int face = symbols.empty() ? dealer.NextFace()
                                       : NMahJong::CDealer::SymbolFace(symbols[(pair + 1) % symbols.size()]);
            CDie *a = nullptr, *b = nullptr;
            for (std::size_t i : Candidates(slots, used)) {
                if (!(a = TryPlace(slots[i], face))) continue;
                used[i] = true;
                for (std::size_t j : Candidates(slots, used)) {
                    if (!(b = TryPlace(slots[j], face))) continue;
                    if (a->IsFree()) {
                        used[j] = true;
                        break;
                    }
                    b->RemoveFromGrid();
                    delete b;
                    b = nullptr;
                }
                if (b) break;
                used[i] = false;
                a->RemoveFromGrid();
                delete a;
                a = nullptr;
            }
            if (!a || !b) return false;
            m_board.push_back(a);
            m_board.push_back(b);
        }
        return true;
    }

    unsigned seed_ = 0;
};

}  // namespace

// The moves of the order, each checked against the replay's resolution on
// the board in its order; false when a cell would name another tile.
bool ToMoves(const std::vector<CDie*>& board, const Order& order, std::vector<NMahJong::SDemoMove>& moves) {
    std::vector<CDie*> left = board;
    moves.clear();
    for (const auto& [a, b] : order) {
        NMahJong::SDemoMove m{a->GetX(), a->GetY(), b->GetX(), b->GetY()};
        CDie *first = nullptr, *second = nullptr;
        if (!NMahJong::ResolveDemoMove(left, m, first, second) || first != a || second != b) return false;
        moves.push_back(m);
        std::erase(left, a);
        std::erase(left, b);
    }
    return true;
}

bool PlanRemovals(const std::vector<CDie*>& board, unsigned seed, Order& order, long maxSteps) {
    order.clear();
    return Search(board, seed, maxSteps).Run(order);
}

bool PlanLayout(const std::string& layoutPath, CMahJongCfg& cfg, int tileKind, unsigned seed,
                SPlannedBoard& out, int deals) {
    const NMahJong::SGameKind* kind = RowOfTiles(tileKind);
    if (!kind) return false;
    PlanBoard board(*kind, &cfg, layoutPath);
    for (int d = 0; d < deals; ++d) {
        if (!board.DealFrom(seed + d)) return false;
        if (board.GetDieCount() == 0) return false;
        Order order;
        if (!PlanRemovals(board.Board(), seed + d, order)) continue;
        if (!ToMoves(board.Board(), order, out.moves)) continue;
        out.field = board.Record();
        out.seed = seed + d;
        return true;
    }
    return false;
}

}  // namespace planner
