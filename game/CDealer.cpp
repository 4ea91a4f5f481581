#include "game/CDealer.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/OClip.h"
#include "engine/OUtil.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CExprParser.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"

namespace NMahJong {

namespace {

// Letter faces by frequency: r = random mod 1000 up to `last` gives `face`.
struct LetterRange {
    // Upper bounds are inclusive and must ascend, because DrawLetter takes the first range that
    // reaches r: 131 to 234 gives face 19, so that letter comes 104 times in 1000.
    int last;
    int face;
};
constexpr LetterRange kLetters[] = {
    {130, 4},  {234, 19}, {315, 0},  {394, 14}, {465, 13}, {533, 17}, {596, 8},
    {657, 18}, {709, 7},  {747, 3},  {781, 11}, {810, 5},  {837, 2},  {862, 12},
    {887, 20}, {907, 6},  {927, 24}, {947, 15}, {962, 22}, {976, 1},  {985, 21},
    {989, 10}, {991, 23}, {992, 9},  {993, 16}, {999, 25},
};

// A tile covers two by two cells from its origin; cells outside the grid are skipped.
void SetCells(CFieldLayer* layer, const SCellPos& p, int code) {
    CCellGrid& c = layer->Cells();
    for (int x = p.x; x <= p.x + 1; ++x)
        for (int y = p.y; y <= p.y + 1; ++y)
            if (c.Contains(x, y)) c.At(x, y) = code;
}

void DeleteAll(CDealer::Board& board) {
    // The board vector owns its tiles, so they are deleted here, and the clear leaves no dangling
    // pointers behind.
    for (CDie* d : board) delete d;
    board.clear();
}

}  // namespace

CDealer::CDealer(std::vector<CFieldLayer*>* layers, CMahJongCfg* cfg, OEngine* scene,
                 OClip* hoverMarker, int tileKind)
    : m_layers(layers), m_scene(scene), m_cfg(cfg), m_hoverMarker(hoverMarker),
      m_tileKind(tileKind) {
    // DealOrReshuffle never fills the bag itself and relies on this first filling.
    FillBag();
}

void CDealer::FillBag() {
    m_bag.clear();
    for (int round = 0; round < 4; ++round)
        for (int f = 0; f < kClassicFaces; ++f) m_bag.push_back(f);
    for (int f = kBonusGroupA; f < kNoMatchFace; ++f) m_bag.push_back(f);
}

int CDealer::NextFace() {
    const STileKind* kind = FindTileKind(m_tileKind);
    return kind ? kind->nextFace(*this) : 0;
}

int CDealer::DrawFromBag() {
    if (m_bag.empty()) return 0;
    auto at = m_bag.begin() + Random(static_cast<int>(m_bag.size()));
    // The face is copied before the erase, which invalidates the iterator.
    int face = *at;
    m_bag.erase(at);
    // One draw serves a pair of tiles, so an equal entry leaves too: four copies of a face last
    // for two draws. A bonus face is in the bag once and goes alone.
    auto twin = std::find(m_bag.begin(), m_bag.end(), face);
    if (twin != m_bag.end()) m_bag.erase(twin);
    return face;
}

int CDealer::DrawLetter() {
    int r = Random(1000);
    for (const LetterRange& l : kLetters)
        if (r <= l.last) return l.face;
    return 25;
}

int CDealer::DrawSymbol() {
    if (!m_cfg || m_cfg->m_math_skins.empty() || !m_cfg->m_math_skins[0]) return 0;
    return Random(m_cfg->m_math_skins[0]->GetFrameCount() - 1);
}

CDie* CDealer::CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene,
                         OClip* hoverMarker) {
    if (m_dieMaker) return m_dieMaker(face, x, y, layer);
    const STileKind* kind = FindTileKind(m_tileKind);
    return kind && kind->make ? kind->make(face, x, y, layer, scene, hoverMarker) : nullptr;
}

std::vector<SCellPos> CDealer::ScanSlots() const {
    std::vector<SCellPos> found;
    if (!m_layers) return found;
    std::vector<char> seen;
    for (int l = static_cast<int>(m_layers->size()) - 1; l >= 0; --l) {
        const CFieldLayer& layer = *(*m_layers)[l];
        const CCellGrid& cells = layer.Cells();
        // Equal positions have equal layers: the first of each origin of this
        // layer is kept, marked in a grid of the layer's cells.
        seen.assign(static_cast<std::size_t>(layer.Width()) * layer.Height(), 0);
        for (int y = 0; y < layer.Height(); ++y)
            for (int x = 0; x < layer.Width(); ++x)
                if (cells.At(x, y) == CELL_TILE) {
                    int ox = x, oy = y;
                    // Both rows of a tile lead to its origin. A tile at (4,6) is met at (4,6) and
                    // again at (4,7); the second meeting finds its mark in seen and adds nothing.
                    layer.NormaliseToTileOrigin(ox, oy);
                    if (cells.Contains(ox, oy)) {
                        char& at = seen[static_cast<std::size_t>(oy) * layer.Width() + ox];
                        if (!at) found.push_back({ox, oy, l});
                        at = 1;
                    }
                    // Together with the loop's own step this passes over the tile's right column,
                    // so the next cell looked at is where a neighbour could begin.
                    ++x;
                }
    }
    return found;
}

void CDealer::RemoveDuplicatePositions(std::vector<SCellPos>& positions) {
    // Keeps the first of equal positions and the order of the rest; the search is quadratic, which
    // suits short lists.
    std::vector<SCellPos> kept;
    kept.reserve(positions.size());
    for (const SCellPos& p : positions)
        if (std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
    positions.swap(kept);
}

bool CDealer::WalkToPlacedTile(SCellPos& p) const {
    if (!m_layers || p.layer < 0 || p.layer >= static_cast<int>(m_layers->size())) return false;
    const CCellGrid& cells = (*m_layers)[p.layer]->Cells();
    if (!cells.Contains(p.x, p.y) || cells.At(p.x, p.y) != CELL_TILE) return false;
    int x = p.x;
    while (cells.Contains(x + 2, p.y) && cells.At(x + 2, p.y) == CELL_TILE) x += 2;
    if (!cells.Contains(x + 2, p.y) || cells.At(x + 2, p.y) != CELL_DEALT) return false;
    p.x = x;
    return true;
}

// Two different indices below n, the second drawn from the others; false when
// there are fewer than two.
static bool DrawTwo(int n, int& a, int& b) {
    if (n < 2) return false;
    a = Random(n);
    b = Random(n - 1);
    // Shifting past a keeps the draw even over the other indices: with n = 5 and a = 2, raw values
    // 0 and 1 stay, while 2 and 3 become 3 and 4.
    if (b >= a) ++b;
    return true;
}

std::pair<SCellPos, SCellPos> CDealer::FindFreePair() {
    std::vector<SCellPos> slots;
    // Without layers ScanSlots returns nothing, so m_layers is not dereferenced here.
    for (const SCellPos& p : ScanSlots())
        if ((*m_layers)[p.layer]->IsPlaceable(p.x, p.y)) slots.push_back(p);
    std::pair<SCellPos, SCellPos> result;
    int a = 0, b = 0;
    if (!DrawTwo(static_cast<int>(slots.size()), a, b)) {
        result.first.x = slots.empty() ? -1 : -2;
        return result;
    }
    return {slots[a], slots[b]};
}

// The slots of a classic deal, scanned once for all its attempts: which are
// filled, and which of the others are placeable now, in scan order. Placing a
// tile changes only the slots whose origins lie within one cell of its origin
// on its own layer and on the layer above; those are listed once per slot and
// only they are tested again.
class CDealer::SlotPool {
public:
    // Needs a dealer with layers, which the callers check first. The pool keeps a reference to the
    // layer vector and must not outlive it.
    explicit SlotPool(const CDealer& dealer) : m_layers(*dealer.m_layers), m_slots(dealer.ScanSlots()) {
        // Per layer: the rank of the slot with that origin, -1 elsewhere.
        std::vector<std::vector<int>> rankAt(m_layers.size());
        for (std::size_t l = 0; l < m_layers.size(); ++l) {
            const CFieldLayer& layer = *m_layers[l];
            rankAt[l].assign(static_cast<std::size_t>(layer.Width()) * layer.Height(), -1);
        }
        auto rankCell = [&](int l, int x, int y) -> int* {
            const CFieldLayer& layer = *m_layers[l];
            // Neighbours of a slot at the edge can lie outside the layer; null lets the callers
            // skip them.
            if (x < 0 || y < 0 || x >= layer.Width() || y >= layer.Height()) return nullptr;
            return &rankAt[l][static_cast<std::size_t>(y) * layer.Width() + x];
        };
        const int n = static_cast<int>(m_slots.size());
        for (int r = 0; r < n; ++r) {
            const SCellPos& p = m_slots[r];
            if (int* at = rankCell(p.layer, p.x, p.y)) *at = r;
        }
        m_touchStart.reserve(static_cast<std::size_t>(n) + 1);
        for (int r = 0; r < n; ++r) {
            m_touchStart.push_back(static_cast<int>(m_touches.size()));
            const SCellPos& p = m_slots[r];
            // Two tiles of two by two cells share a cell only when their origins differ by at most
            // one in x and in y. If IsPlaceable came to look farther than that, this range would
            // have to grow, or m_free would go stale.
            for (int l = p.layer; l <= p.layer + 1 && l < static_cast<int>(m_layers.size()); ++l)
                for (int y = p.y - 1; y <= p.y + 1; ++y)
                    for (int x = p.x - 1; x <= p.x + 1; ++x) {
                        const int* at = rankCell(l, x, y);
                        if (at && *at >= 0) m_touches.push_back(*at);
                    }
        }
        // The closing entry gives the last slot an end, since Fill reads m_touchStart[rank + 1].
        m_touchStart.push_back(static_cast<int>(m_touches.size()));
    }

    // A new attempt: nothing filled, the cells all '1' again.
    void Restart() {
        // The previous attempt must have reset its cells before this runs, because Placeable reads
        // them. Ranks are added in ascending order, which Retest's binary search needs.
        m_filled.assign(m_slots.size(), 0);
        m_free.clear();
        for (int r = 0; r < static_cast<int>(m_slots.size()); ++r)
            if (Placeable(r)) m_free.push_back(r);
    }

    // The last FindFreePair's answer: 0 with two ranks, -1 none, -2 only one.
    int Draw(int& first, int& second) const {
        int a = 0, b = 0;
        if (!DrawTwo(static_cast<int>(m_free.size()), a, b)) return m_free.empty() ? -1 : -2;
        first = m_free[a];
        second = m_free[b];
        return 0;
    }

    const SCellPos& At(int rank) const { return m_slots[rank]; }

    // The slot's cells have been marked dealt.
    void Fill(int rank) {
        // Marked before the retests: the slot is in its own list, and this is what takes it out of
        // m_free.
        m_filled[rank] = 1;
        for (int i = m_touchStart[rank]; i < m_touchStart[rank + 1]; ++i) Retest(m_touches[i]);
    }

private:
    bool Placeable(int rank) const {
        const SCellPos& p = m_slots[rank];
        // The slot list is fixed, so a filled slot has to be ruled out here; FindFreePair loses it
        // by scanning for '1' cells again.
        return !m_filled[rank] && m_layers[p.layer]->IsPlaceable(p.x, p.y);
    }
    void Retest(int rank) {
        // The search gives the rank's place or the point where it belongs, so both the erase and
        // the insert keep the list sorted, and equal seeds keep drawing equal slots.
        auto it = std::lower_bound(m_free.begin(), m_free.end(), rank);
        const bool listed = it != m_free.end() && *it == rank;
        const bool now = Placeable(rank);
        if (listed && !now) m_free.erase(it);
        else if (!listed && now) m_free.insert(it, rank);
    }

    const std::vector<CFieldLayer*>& m_layers;
    std::vector<SCellPos> m_slots;  // scan order
    std::vector<char> m_filled;
    // The ranks a slot's filling may change: m_touches[m_touchStart[r] ..
    // m_touchStart[r + 1]) for slot r, itself among them.
    std::vector<int> m_touchStart;
    std::vector<int> m_touches;
    std::vector<int> m_free;  // ranks of the placeable slots, ascending
};

void CDealer::Place(int face, const SCellPos& p, Board& board) {
    SetCells((*m_layers)[p.layer], p, CELL_DEALT);
    MakeTile(face, p, board);
}

void CDealer::MakeTile(int face, const SCellPos& p, Board& board) {
    CFieldLayer* layer = (*m_layers)[p.layer];
    if (CDie* d = CreateDie(face, p.x, p.y, layer, m_scene, m_hoverMarker)) board.push_back(d);
}

void CDealer::ResetDealtCells() {
    if (!m_layers) return;
    for (CFieldLayer* layer : *m_layers) {
        CCellGrid& c = layer->Cells();
        for (int x = 0; x < c.Width(); ++x)
            for (int y = 0; y < c.Height(); ++y)
                if (c.At(x, y) == CELL_DEALT) c.At(x, y) = CELL_TILE;
    }
}

int CDealer::ClassicAttempt(SlotPool& pool, std::vector<SPlanned>& plan) {
    plan.clear();
    // The attempt before used up faces, so each one starts with a full bag.
    FillBag();
    pool.Restart();
    // The same draws as FindFreePair after every pair, without scanning again.
    int a = 0, b = 0;
    int found = pool.Draw(a, b);
    while (found == 0) {
        int face = NextFace();
        for (int rank : {a, b}) {
            SetCells((*m_layers)[pool.At(rank).layer], pool.At(rank), CELL_DEALT);
            pool.Fill(rank);
            plan.push_back({face, rank});
        }
        found = pool.Draw(a, b);
    }
    // Done on every outcome: the next attempt and the creation of the tiles both expect '1' cells.
    ResetDealtCells();
    return found;
}

void CDealer::PlanClassic(SlotPool& pool, std::vector<SPlanned>& plan, int attempts) {
    // Counts attempts, not restarts: with attempts = 3, a third lone slot makes the test 3 < 3 and
    // ends the loop. An attempt ending on -1 stops at once, even if slots remain unfilled, so
    // callers compare the tile count.
    int made = 1;
    while (ClassicAttempt(pool, plan) == -2 && made++ < attempts) {
    }
}

void CDealer::MakeTiles(const SlotPool& pool, const std::vector<SPlanned>& plan, Board& board) {
    board.reserve(board.size() + plan.size());
    for (const SPlanned& t : plan) MakeTile(t.face, pool.At(t.slot), board);
}

bool CDealer::DealClassic(int count, Board& board) {
    return DealClassic(count, board, static_cast<unsigned>(std::time(nullptr)));
}

bool CDealer::DealClassic(int count, Board& board, unsigned seed) {
    // Without layers the old board stays as it is and the generator is not seeded.
    if (!m_layers) return false;
    OSrand(seed);
    DeleteAll(board);
    // Tiles only for the attempt that stands: the others are plans thrown away.
    SlotPool pool(*this);
    std::vector<SPlanned> plan;
    PlanClassic(pool, plan, kMaxRestarts + 1);
    MakeTiles(pool, plan, board);
    // On false the board still holds the tiles of the last plan; they are not removed.
    return static_cast<int>(board.size()) == count;
}

bool CDealer::DealForCheck(int count) {
    if (!m_layers) return false;
    SlotPool pool(*this);
    std::vector<SPlanned> plan;
    PlanClassic(pool, plan, kCheckAttempts);
    Board tiles;
    // Real tiles are made because they are what is counted: a kind without tiles yields 0 whatever
    // the plan holds.
    MakeTiles(pool, plan, tiles);
    int made = static_cast<int>(tiles.size());
    DeleteAll(tiles);
    return made == count;
}

bool CDealer::TakeRandom(std::vector<SCellPos>& list, SCellPos& out) {
    if (list.empty()) return false;
    auto at = list.begin() + Random(static_cast<int>(list.size()));
    out = *at;
    list.erase(at);
    return true;
}

void CDealer::SwapPlaces(Board& board) {
    // A swap needs two different tiles.
    const int n = static_cast<int>(board.size());
    // With a single tile the redraw below would never find a different index and would loop
    // forever.
    if (n < 2) return;
    for (int i = 0; i < n; ++i) {
        int a = Random(n), b = a;
        while (b == a) b = Random(n);
        board[a]->SwapPlaceWith(*board[b]);
    }
}

bool CDealer::DealOrReshuffle(Board& board) {
    if (!board.empty()) {
        SwapPlaces(board);
        return true;
    }
    if (!m_layers) return true;
    std::vector<SCellPos> slots = ScanSlots();
    SCellPos a, b;
    // With an odd number of slots the last one is taken out by the first call, the second fails,
    // and that slot stays empty: five slots get two pairs.
    while (TakeRandom(slots, a) && TakeRandom(slots, b)) {
        int face = NextFace();
        Place(face, a, board);
        Place(face, b, board);
    }
    ResetDealtCells();
    return true;
}

int CDealer::SymbolFace(char c) {
    switch (c) {
    case '+': return 10;
    case '-': return 11;
    case '*': return 12;
    case '/': return 13;
    case '=': return 14;
    default: return c >= '0' && c <= '9' ? c - '0' : 0;
    }
}

bool CDealer::DealArithmetic(int count, Board& board) {
    static const char kOperators[] = {'+', '-', '*', '/'};
    // Each symbol goes on two tiles, so 144 tiles need 72 symbols; a count below 2 gives none and
    // skips the loop.
    const std::size_t half = count > 0 ? static_cast<std::size_t>(count / 2) : 0;
    std::string s;
    CExprParser parser;
    while (s.size() < half) {
        int a = Random(100), b = Random(100);
        char op = kOperators[Random(4)];
        if (op == '/') {
            if (b == 0) b = 1;
            // Rounds a down to a multiple of b so that the quotient is whole: 47 and 6 become
            // 42/6, and an a smaller than b becomes 0.
            a = b * (a / b);
        }
        std::string expr = std::to_string(a) + op + std::to_string(b);
        s += expr;
        parser.Parse(expr);
        s += '=';
        // The result is written without decimals and may be negative, as in 12-30=-18; its minus
        // sign is then a symbol like the others.
        s += std::to_string(static_cast<long long>(std::trunc(parser.Eval())));
    }
    // Cuts to exactly half but keeps the final character: 75 symbols with half = 72 lose positions
    // 71 to 73, and the last digit moves to 71. With half = 0 the text is empty, so half - 1
    // cannot wrap.
    if (s.size() > half) s.erase(half - 1, s.size() - half);
    // For 72 pairs the deal reads positions 1 to 72; doubling makes position 72 a copy of position
    // 0, so every symbol is used once.
    s += s;
    m_symbols = s;

    // Unlike in DealClassic, the old tiles go even when there are no layers.
    DeleteAll(board);
    if (!m_layers) return true;
    std::vector<SCellPos> slots = ScanSlots();
    SCellPos a, b;
    // The pairs take the symbols from the second on; the doubled text ends the
    // deal when there are more slots than symbols.
    for (std::size_t k = 1; k < s.size() && TakeRandom(slots, a) && TakeRandom(slots, b); ++k) {
        int face = SymbolFace(s[k]);
        Place(face, a, board);
        Place(face, b, board);
    }
    ResetDealtCells();
    return true;
}

// Strict comparison, as std::sort requires: tiles of equal depth count as equivalent. Both tiles
// need a picture.
bool DieDepthLess(const CDie* a, const CDie* b) {
    return a->GetPicture()->z < b->GetPicture()->z;
}

bool DieDepthGreater(const CDie* a, const CDie* b) {
    return a->GetPicture()->z > b->GetPicture()->z;
}

bool DieIntLess(const CDie* a, const CDie* b) { return a->GetX() < b->GetX(); }

}  // namespace NMahJong
