#include "game/CGameField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "game/CAGame.h"
#include "game/CDealer.h"
#include "game/CDie.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"
#include "interface/SoundIds.h"
#include "game/SLayout.h"
#include "interface/SharedResources.h"

namespace NMahJong {

namespace {

constexpr const char* kLayerPicturesPath = "clp/ld.clp";

}  // namespace

CGameField::CGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score)
    : CGameField(ClassicKind(), cfg, scene, layoutPath, score) {}

// No layout is read here. Dealing goes through the virtual Deal and CreateDie, which cannot reach
// a derived board while its base is still being constructed, so StartNewGame or a load has to
// follow. A given score pointer is kept and written through, so the caller's int must outlive the
// board; null selects m_ownScore.
CGameField::CGameField(const SGameKind& kind, CMahJongCfg* cfg, OEngine* scene,
                       const std::string& layoutPath, int* score)
    : m_kind(&kind), m_cfg(cfg), m_scene(scene),
      m_hoverMarker(new OClip(cfg ? &cfg->m_mark_clip : nullptr)),
      m_layoutPath(layoutPath), m_score(score ? score : &m_ownScore) {
    m_hoverMarker->visible = false;
    if (m_scene) m_scene->AddClip(m_hoverMarker);
    // A global shared by all boards: the one constructed last decides which settings it names.
    TheGameCfg = cfg;
    ResetHint();
}

CGameField::~CGameField() {
    // Clear still touches the hover marker, so it has to run before the marker is given up below.
    Clear();
    if (m_scene && m_scene->HasClip(m_hoverMarker)) m_scene->RemoveClip(m_hoverMarker, true);
    else delete m_hoverMarker;
}

void CGameField::StartNewGame() { NewGame(); }

CDie* CGameField::CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene,
                            OClip* hoverMarker) {
    // A tile of the kind's tile class: a CGameDie on the classic board.
    const STileKind* tiles = FindTileKind(m_kind->tileKind);
    // Null also when the kind's row has no maker; Restore and ApplyState skip such a tile.
    return tiles && tiles->make ? tiles->make(face, x, y, layer, scene, hoverMarker) : nullptr;
}

// Frees the tiles of all three lists, then the layers they refer to. The score and the hint delay
// keep their values, so callers that need new ones set them afterwards, as Restore does with the
// score.
void CGameField::Clear() {
    for (std::vector<CDie*>* list : {&m_board, &m_removing, &m_removed}) {
        for (CDie* d : *list) delete d;
        list->clear();
    }
    for (CFieldLayer* l : m_layers) delete l;
    m_layers.clear();
    m_scoreHistory.clear();
    // Nothing may point at the deleted tiles.
    m_first = m_second = m_hovered = nullptr;
    m_hintFirst = m_hintSecond = nullptr;
    m_hintCandidates.clear();
    m_dealGroups.clear();
    m_currentGroup = 0;
    m_removingFlag = 0;
    if (m_hoverMarker) m_hoverMarker->visible = false;
    BoardChanged();
}

// The result may be the address of `local`, so the caller's clip has to live as long as the
// pointer is used.
const OClip* CGameField::LayerPictures(OClip& local) const {
    if (m_cfg && m_cfg->m_layer_pictures && !m_cfg->m_layer_pictures->IsEmpty())
        return m_cfg->m_layer_pictures;
    local.Load(kLayerPicturesPath);
    return &local;
}

void CGameField::BuildLayers(const std::vector<CCellGrid>& grids, const OClip* pictures) {
    for (const CCellGrid& grid : grids) AppendLayoutLayer(m_layers, grid, m_cfg, pictures);
}

void CGameField::Prepare(CDie* die) const {
    if (!die || !m_cfg) return;
    die->SetSelectedLevel(m_cfg->m_min_alpha);
    die->SetLevelStep(m_cfg->m_d_alpha);
}

// The board is cleared before the file is opened, so a failed read leaves it empty instead of
// keeping the previous game. NoFile is kept apart from BadFile because NewGame looks for a
// replacement layout only after the latter or a failed deal.
CGameField::EDealResult CGameField::ReadLayout(const std::string& path, const OClip* pictures) {
    Clear();
    if (!m_cfg) return BadFile;
    SLayout layout;
    ELayoutRead read = layout.Read(path, SLayoutLimits::FromCfg(*m_cfg, pictures->GetFrameCount()));
    if (read == ELayoutRead::CannotOpen) return NoFile;  // a pipe or device counts as damaged
    if (read != ELayoutRead::Ok) return BadFile;
    m_name = layout.name;
    m_author = layout.author;
    m_layoutCount = layout.count;
    BuildLayers(layout.layers, pictures);
    return Dealt;
}

bool CGameField::DealTiles() {
    CDealer dealer(&m_layers, m_cfg, m_scene, m_hoverMarker, m_kind->tileKind);
    // The dealer gets its tiles through the virtual CreateDie, so a derived board's own tiles are
    // dealt without the dealer knowing of them. Capturing `this` is fine because the dealer lives
    // only in this call.
    dealer.SetDieMaker([this](int face, int x, int y, CFieldLayer* layer) {
        return CreateDie(face, x, y, layer, m_scene, m_hoverMarker);
    });
    return Deal(dealer);
}

bool CGameField::Deal(CDealer& dealer) { return dealer.DealClassic(m_layoutCount, m_board); }

CGameField::EDealResult CGameField::ReadAndDeal(const std::string& path, const OClip* pictures) {
    EDealResult read = ReadLayout(path, pictures);
    if (read != Dealt) return read;
    bool dealt = DealTiles();
    // A deal that fails may have placed part of the tiles, so tiles and layers are both thrown
    // away, and another attempt has to read the layout again.
    if (!dealt) Clear();
    if (m_scene) m_scene->SortClips();
    return dealt ? Dealt : NotFilled;
}

CGameField::EDealResult CGameField::ReadAndDealBounded(const std::string& path,
                                                       const OClip* pictures) {
    EDealResult r = NotFilled;
    // Only NotFilled is worth another attempt, since a new deal can turn out differently; a
    // missing or damaged file ends the loop after one read.
    for (int read = 0; read < kMaxDealReads && r == NotFilled; ++read) r = ReadAndDeal(path, pictures);
    return r;
}

void CGameField::TellNoLayout() {
    if (noLayoutTold_) return;
    noLayoutTold_ = true;
    ErrorBox("%s", kNoLayoutText);
}

void CGameField::NewGame() {
    OClip local;
    const OClip* pictures = LayerPictures(local);
    EDealResult r = ReadAndDealBounded(m_layoutPath, pictures);
    if (r != Dealt && !m_fallback) {
        Clear();
    } else if (r == BadFile || r == NotFilled) {
        // A layout that cannot be read or filled: the first listed layout
        // that can be read and dealt is played instead (also when the broken
        // one is the first). With none the board stays empty, and the player
        // is told that once in the program's run, not at every new game.
        std::vector<std::string> layouts =
            ListLayoutFiles(m_cfg ? m_cfg->m_work_dir : std::string());
        std::string broken = m_layoutPath;
        bool dealt = false;
        for (const std::string& other : layouts) {
            if (other == broken) continue;
            if (ReadAndDealBounded(other, pictures) == Dealt) {
                m_layoutPath = other;
                dealt = true;
                break;
            }
        }
        if (dealt) {
            ErrorBox("Fehler: Das Spielfeld %s kann nicht gelegt werden.\nEs wird das erste "
                     "Spielfeld geladen.",
                     broken.c_str());
        } else {
            Clear();
            TellNoLayout();
        }
    }
    SortByDepth();
    for (CDie* d : m_board) Prepare(d);
}

void CGameField::Update(int elapsedMs) {
    if (m_dealing) {
        if (!m_board.empty() && m_currentGroup < static_cast<int>(m_dealGroups.size())) {
            for (CDie* d : m_dealGroups[m_currentGroup]) {
                d->SetVisible(true);
                if (m_scene) m_scene->SortClips();
                ++m_revealed;
            }
            ++m_currentGroup;
        }
        if (m_currentGroup >= static_cast<int>(m_dealGroups.size()) || m_board.empty()) {
            m_dealing = false;
            SortByDepth();
            m_hoverActive = true;
            DecideGameOver();
        }
        return;
    }
    if (m_removingFlag == 1) RemovalStep();
    UpdateHover();
    if (!m_gameOver) {
        m_countdown = std::max(0, m_countdown - elapsedMs);
        // With hints off no hint comes by itself; a forced one (delay 0 before
        // this update) still shows. A delay that runs out in this very update
        // is not a forced one.
        const int delayBefore = m_hintDelay;
        HintTimer(elapsedMs);
        if (!TheHintsOn && delayBefore != 0) m_hintDelay = m_cfg ? m_cfg->m_hint : 0;
    }
}

// Reorders m_board itself and cuts it into the groups that Update reveals one by one. Tiles of one
// layer form a run, every second run is reversed so that the reveal changes direction from layer
// to layer, and neighbours in a run with equal x make one group. The groups hold plain pointers
// into the board's tiles and own nothing.
void CGameField::BuildDealGroups() {
    BoardChanged();
    m_dealGroups.clear();
    std::stable_sort(m_board.begin(), m_board.end(), DieDepthGreater);
    const std::size_t n = m_board.size();
    int run = 0;
    for (std::size_t i = 0; i < n; ++run) {
        std::size_t j = i;
        while (j < n && m_board[j]->GetLayer() == m_board[i]->GetLayer()) ++j;
        std::stable_sort(m_board.begin() + i, m_board.begin() + j, DieIntLess);
        // Runs count from 0: the first keeps its sorted order, the second is reversed, the third
        // is not.
        if (run % 2 == 1) std::reverse(m_board.begin() + i, m_board.begin() + j);
        for (std::size_t k = i; k < j;) {
            std::size_t m = k;
            while (m < j && m_board[m]->GetX() == m_board[k]->GetX()) ++m;
            m_dealGroups.emplace_back(m_board.begin() + k, m_board.begin() + m);
            k = m;
        }
        i = j;
    }
}

// Hiding also switches the hover marker off, and it comes back only when Update finishes the
// deal-in. Showing makes no tile visible by itself; it prepares the groups and leaves the rest to
// Update.
void CGameField::Show(bool on) {
    if (!on) {
        for (CDie* d : m_board) d->SetVisible(false);
        for (CDie* d : m_removed) d->SetVisible(false);
        m_hoverActive = false;
        m_revealed = 0;
        m_currentGroup = 0;
        if (m_hovered) m_hovered->SetHover(false);
        m_hovered = nullptr;
        BoardChanged();
        return;
    }
    BuildDealGroups();
    m_currentGroup = 0;
    m_dealing = true;
}

// The first hit in board order wins where tiles overlap, so the order of m_board decides which
// tile a click or the marker reaches.
CDie* CGameField::TileAt(double x, double y) const {
    for (CDie* d : m_board)
        if (d->HitTest(x, y)) return d;
    return nullptr;
}

void CGameField::UpdateHover() {
    if (!m_hoverActive) {
        // Forces a real test on the first update after hovering is switched on again, even if the
        // pointer has not moved.
        m_hoverStale = true;
        return;
    }
    if (!m_hoverStale && m_pointerX == m_hoverX && m_pointerY == m_hoverY &&
        m_hovered == m_hoverSeen && m_board.size() == m_hoverTiles)
        return;
    CDie* found = TileAt(m_pointerX, m_pointerY);
    if (found && found->IsFree()) {
        if (found != m_hovered) {
            if (m_hovered) m_hovered->SetHover(false);
            found->SetHover(true);
            m_hovered = found;
        }
    } else if (found) {
        if (m_hovered && m_hovered != found) {
            m_hovered->SetHover(false);
            m_hovered = nullptr;
        }
    } else {
        if (m_hovered) m_hovered->SetHover(false);
        m_hovered = nullptr;
    }
    m_hoverStale = false;
    m_hoverX = m_pointerX;
    m_hoverY = m_pointerY;
    // Kept only to be compared: a difference from m_hovered shows that the marker was taken away
    // elsewhere, for instance by Show or Clear.
    m_hoverSeen = m_hovered;
    m_hoverTiles = m_board.size();
}

// Any click, even one beside the tiles, cancels the current hint and restarts its delay. The first
// accepted tile becomes m_first; clicking it again or clicking empty space drops it. A second tile
// either completes a pair or takes over as the new first selection.
void CGameField::Click(int x, int y) {
    BoardChanged();
    ResetHint();
    CDie* tile = TileAt(x, y);
    if (!tile) {
        if (m_first) m_first->Select(false);
        m_first = nullptr;
        return;
    }
    if (!m_first) {
        m_first = tile;
        // Select may refuse the tile, and then nothing counts as selected.
        if (!m_first->Select(true)) m_first = nullptr;
        return;
    }
    if (tile == m_first) {
        m_first->Select(false);
        m_first = nullptr;
        return;
    }
    m_second = tile;
    // If the second tile refuses, the first one stays selected.
    if (m_second->Select(true)) {
        if (m_second->Matches(m_first->GetFace())) {
            RemoveSelectedPair();
        } else {
            m_first->Select(false);
            m_second->Select(false);
            m_first = m_second;
            m_first->Select(true);
        }
    }
    m_second = nullptr;
}

// With the initial values a pair is worth 100 while more than 20000 ms remain, then 5 points per
// second left, cut to a whole number: 20000 gives 100, 12500 gives 62 (from 62.5), and 0 gives 0.
int CGameField::PairPoints() const {
    if (m_countdown > m_threshold) return 100;
    return static_cast<int>(std::trunc(m_countdown / 1000.0 * m_factor));
}

int CGameField::FixedPairPoints() const { return ClampScore(2LL * (m_cfg ? m_cfg->m_score_per_jong : 0)); }

void CGameField::RemoveSelectedPair() {
    if (!m_first || !m_second) return;
    m_scoreHistory.insert(m_scoreHistory.begin(), *m_score);
    int points = FixedPairPoints();
    if (m_factor >= 1) {
        points = PairPoints();
        m_countdown = m_countdownReset;
    }
    TakeOffPair(m_first, m_second, points);
}

void CGameField::TakeOffPair(CDie*& first, CDie*& second, int points, bool restartSound) {
    CDie* a = first;
    CDie* b = second;
    first = second = nullptr;
    TypeSymbol(a);
    m_removingFlag = 1;
    BoardChanged();
    a->StartRemoval();
    b->StartRemoval();
    a->RemoveFromGrid();
    b->RemoveFromGrid();
    for (CDie* d : {a, b}) {
        EraseDie(d);
        m_removing.push_back(d);
    }
    *m_score = ClampScore(static_cast<long long>(*m_score) + points);
    TheSound.Play(SoundPairRemoved, restartSound);
}

void CGameField::RemovalStep() {
    bool finished = false;
    for (CDie* d : m_removing)
        if (d->StepRemoval()) {
            finished = true;
            break;
        }
    if (finished) {
        // The oldest pair leaves the animation, whichever tile finished.
        for (int i = 0; i < 2 && !m_removing.empty(); ++i) {
            CDie* d = m_removing.front();
            m_removing.erase(m_removing.begin());
            m_removed.insert(m_removed.begin(), d);
            d->SetVisible(false);
            d->ResetVisual();
        }
    }
    if (m_removing.empty()) {
        m_removingFlag = 0;
        // Decided only once no animation is left, so the game does not end while a pair is still
        // vanishing.
        m_gameOver = NoMovesLeft();
        if (m_scene) m_scene->SortClips();
    }
}

// On false both arguments keep their values. The pairwise search is quadratic in the number of
// free tiles.
bool CGameField::FindFreeMatch(CDie*& a, CDie*& b) const {
    std::vector<CDie*> free;
    for (CDie* d : m_board)
        if (d->IsFree()) free.push_back(d);
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (free[j]->Matches(free[i]->GetFace())) {
                a = free[i];
                b = free[j];
                return true;
            }
    return false;
}

void CGameField::DecideGameOver() {
    if (m_removingFlag == 0) m_gameOver = NoMovesLeft();
}

bool CGameField::NoMovesLeft() {
    // An empty board counts as having no moves, so a cleared board and a stuck one both end the
    // game.
    if (m_board.empty()) return true;
    CDie *a = nullptr, *b = nullptr;
    return !FindFreeMatch(a, b);
}

// Tiles that were blinking get their normal look back before the pointers are dropped, so this
// must run while those tiles still exist. Clear deletes the tiles and therefore only drops the
// pointers.
void CGameField::ResetHint() {
    // The hinted tiles go back to their places.
    BoardChanged();
    m_hintDelay = m_cfg ? m_cfg->m_hint : 0;
    if (m_hintFirst) m_hintFirst->ResetVisual();
    if (m_hintSecond) m_hintSecond->ResetVisual();
    for (CDie* d : m_hintCandidates) d->ResetVisual();
    m_hintCandidates.clear();
    m_hintFirst = m_hintSecond = nullptr;
}

// Works in stages over several updates: count the delay down, choose the tiles, then blink them on
// each later call. m_hintFirst doubles as the sign that a choice was made. With a tile selected
// the hint covers its matches on the board; without one it is a free pair.
void CGameField::HintTimer(int elapsedMs) {
    if (m_hintDelay >= 1) {
        m_hintDelay -= elapsedMs;
        return;
    }
    if (m_hintFirst) {
        BlinkHintTiles();
        return;
    }
    // If nothing matches the selected tile, m_hintFirst stays null and the search is repeated on
    // the next update.
    if (m_first) {
        for (CDie* d : m_board)
            if (d != m_first && d->Matches(m_first->GetFace())) m_hintCandidates.push_back(d);
        if (!m_hintCandidates.empty())
            m_hintFirst = m_hintCandidates[Random(static_cast<int>(m_hintCandidates.size()))];
        return;
    }
    CDie *a = nullptr, *b = nullptr;
    if (FindFreeMatch(a, b)) {
        m_hintFirst = a;
        m_hintSecond = b;
    }
}

// With a selection all candidates blink, and m_hintFirst served only to mark the choice as made.
void CGameField::BlinkHintTiles() {
    if (!m_first) {
        if (m_hintFirst) m_hintFirst->BlinkHint(0);
        if (m_hintSecond) m_hintSecond->BlinkHint(0);
        return;
    }
    for (CDie* d : m_hintCandidates) d->BlinkHint(0);
}

void CGameField::ForceHint() {
    m_hintDelay = 0;
    // A countdown of 0 makes PairPoints answer 0. Removing that pair starts the countdown again,
    // so only one pair pays for the hint.
    m_countdown = 0;
}

// An index outside the list changes nothing. The list and its index are reached through member
// pointers from the kind's row, so each kind switches its own sets in the shared settings.
void CGameField::SetTileSet(int index) {
    if (!m_cfg || !m_kind->tileSets) return;
    const std::vector<OClip*>& sets = m_cfg->*m_kind->tileSets->list;
    if (index < 0 || index >= static_cast<int>(sets.size())) return;
    m_cfg->*m_kind->tileSets->index = index;
    BoardChanged();  // pictures of another size
    const OClip* set = sets[index];
    for (CDie* d : m_board) d->ReplacePicture(NewFramePicture(set, d->GetFace()));
    // Removed tiles change too, because Undo can put them back on the board; their new pictures
    // are hidden again at once.
    for (CDie* d : m_removed) {
        d->ReplacePicture(NewFramePicture(set, d->GetFace()));
        d->GetPicture()->visible = false;
    }
    if (m_scene) m_scene->SortClips();
}

void CGameField::SortByDepth() {
    std::stable_sort(m_board.begin(), m_board.end(), DieDepthLess);
    BoardChanged();
}

// Takes the tile out of the list without deleting it, so the caller must already have, or give it,
// another owner.
void CGameField::EraseDie(CDie* die) {
    auto it = std::find(m_board.begin(), m_board.end(), die);
    if (it != m_board.end()) m_board.erase(it);
    BoardChanged();
}

int CGameField::LayerIndex(const CFieldLayer* layer) const {
    auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    return it == m_layers.end() ? -1 : static_cast<int>(it - m_layers.begin());
}

void CGameField::Reshuffle() {
    if (m_board.size() < 2) return;
    // Exchanging places leaves the list itself out of depth order; ReshuffleInPlace sorts it
    // afterwards.
    CDealer::SwapPlaces(m_board);
    BoardChanged();
}

void CGameField::ReshuffleInPlace() {
    if (m_first) m_first->Select(false);
    m_first = nullptr;
    Reshuffle();
    SortByDepth();
    for (CDie* d : m_removed) delete d;
    m_removed.clear();
    // Dropped together with the removed tiles, so Undo finds an empty history and answers false.
    m_scoreHistory.clear();
    if (m_scene) m_scene->SortClips();
    m_gameOver = NoMovesLeft();
}

bool CGameField::Undo() {
    if (m_scoreHistory.empty()) return false;
    int before = *m_score;
    *m_score = m_scoreHistory.front();
    m_scoreHistory.erase(m_scoreHistory.begin());
    if (*m_score == before) return true;
    if (m_removed.empty()) return false;
    ResetHint();
    for (int i = 0; i < 2 && !m_removed.empty(); ++i) {
        CDie* d = m_removed.front();
        m_removed.erase(m_removed.begin());
        // Inserting before the first tile of the same layer keeps the tiles of a layer together
        // without a full sort.
        auto at = std::find_if(m_board.begin(), m_board.end(),
                               [d](const CDie* b) { return b->GetLayer() == d->GetLayer(); });
        m_board.insert(at == m_board.end() ? m_board.begin() : at, d);
        d->SetVisible(true);
        // Takes the cells again that RemoveFromGrid gave up when the pair was removed.
        d->MarkInGrid();
    }
    BoardChanged();
    if (m_scene) m_scene->SortClips();
    return true;
}

// --- store and sections ---

SSectionLimits CGameField::Limits(const OClip* pictures) const {
    // Without settings the limits keep their default values.
    if (!m_cfg) return {};
    return SSectionLimits::FromCfg(*m_cfg, pictures ? pictures->GetFrameCount() : 0, m_kind->largestFace);
}

std::string CGameField::PlainKey(const char* name) const {
    return std::string(m_kind->storePrefix ? m_kind->storePrefix : "") + "_" + name;
}

std::string CGameField::MemberKey(const char* name) const { return "m_" + PlainKey(name); }

SFieldSection CGameField::FieldRecord() {
    SFieldSection f;
    f.name = m_name;
    f.author = m_author;
    // The first layer's size stands for all layers; SaveToStore walks every layer with it.
    if (!m_layers.empty()) {
        f.width2 = m_layers[0]->Width();
        f.height2 = m_layers[0]->Height();
    }
    f.score = *m_score;
    for (const CFieldLayer* l : m_layers) f.layers.push_back(l->Cells());
    for (const CDie* d : m_board)
        f.tiles.push_back({LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
    return f;
}

// Expects a section that has passed its check, since t.layer is used as an index without a test.
// The layers must be built before the tiles that stand on them. Tiles are appended in record order
// and not sorted, so the depth order comes from the writer.
void CGameField::Restore(const SFieldSection& field, const OClip* pictures) {
    Clear();
    m_name = field.name;
    m_author = field.author;
    *m_score = ClampScore(field.score);
    BuildLayers(field.layers, pictures);
    for (const STileRecord& t : field.tiles) {
        CDie* d = CreateDie(t.face, t.x, t.y, m_layers[t.layer], m_scene, m_hoverMarker);
        if (!d) continue;
        Prepare(d);
        m_board.push_back(d);
    }
    BoardChanged();
    if (m_scene) m_scene->SortClips();
    m_gameOver = NoMovesLeft();
}

void CGameField::SaveToStore(OPropertyFile& store) {
    // Sorted before recording because loading keeps the stored order as the board order.
    SortByDepth();
    SFieldSection f = FieldRecord();
    store.SetString(MemberKey("name"), f.name);
    store.SetString(MemberKey("name_author"), f.author);
    store.SetInt(MemberKey("field_width2"), f.width2);
    store.SetInt(MemberKey("field_height2"), f.height2);
    store.SetInt(MemberKey("layers_count"), static_cast<int>(f.layers.size()));
    store.SetInt(MemberKey("score"), f.score);
    for (std::size_t l = 0; l < f.layers.size(); ++l)
        for (int x = 0; x < f.width2; ++x) {
            // One string holds one column of a layer, with one character per cell from top index 0
            // to height2 - 1.
            std::string line(static_cast<std::size_t>(f.height2), static_cast<char>(CELL_EMPTY));
            for (int y = 0; y < f.height2; ++y) line[y] = static_cast<char>(f.layers[l].At(x, y));
            store.SetString(PlainKey("line") + std::to_string(l) + std::to_string(x), line);
        }
    for (std::size_t i = 0; i < f.tiles.size(); ++i) {
        const STileRecord& t = f.tiles[i];
        char text[64];
        // The text order is layer, face, x, y, unlike the record's: face 17 on layer 2 at x 4, y 6
        // is stored as "2 17 4 6". LoadFromStore reads the same order.
        std::snprintf(text, sizeof text, "%i %i %i %i", t.layer, t.face, t.x, t.y);
        store.SetString(PlainKey("die") + std::to_string(i), text);
    }
    // Loading reads exactly this many tiles, so entries left from a larger board are ignored.
    store.SetInt(PlainKey("dies"), static_cast<int>(f.tiles.size()));
}

// Unlike the section readers this clears the board first, so a stored board that is refused leaves
// an empty one, with the stored score already taken over and the game marked as over.
void CGameField::LoadFromStore(OPropertyFile& store) {
    Clear();
    OClip local;
    const OClip* pictures = LayerPictures(local);
    const SSectionLimits limits = Limits(pictures);
    SFieldSection f;
    f.name = store.GetString(MemberKey("name"), "");
    f.author = store.GetString(MemberKey("name_author"), "");
    f.score = ClampScore(store.GetInt(MemberKey("score"), 0));
    *m_score = f.score;
    f.width2 = store.GetInt(MemberKey("field_width2"), 0);
    f.height2 = store.GetInt(MemberKey("field_height2"), 0);
    int layers = store.GetInt(MemberKey("layers_count"), 0);
    int dies = store.GetInt(PlainKey("dies"), 0);
    // Sizes beyond what a layout may hold make an empty board before anything is built.
    if (f.width2 < 0 || f.width2 > limits.maxWidth2 || f.height2 < 0 ||
        f.height2 > limits.maxHeight2 || layers < 0 || layers > limits.maxLayers || dies < 0 ||
        dies > SFieldSection::kMaxTiles) {
        m_gameOver = NoMovesLeft();
        return;
    }
    for (int l = 0; l < layers; ++l) {
        CCellGrid g(f.width2, f.height2);
        g.Fill(CELL_EMPTY);
        for (int x = 0; x < f.width2; ++x) {
            std::string line = store.GetString(PlainKey("line") + std::to_string(l) + std::to_string(x), "");
            for (int y = 0; y < f.height2 && y < static_cast<int>(line.size()); ++y)
                g.At(x, y) = static_cast<unsigned char>(line[y]);
        }
        f.layers.push_back(std::move(g));
    }
    for (int i = 0; i < dies; ++i) {
        STileRecord t;
        std::string text = store.GetString(PlainKey("die") + std::to_string(i), "");
        // Text without four numbers gets layer -1, which is no index into the layers, and is left
        // to the section check below.
        if (std::sscanf(text.c_str(), "%i %i %i %i", &t.layer, &t.face, &t.x, &t.y) != 4) t.layer = -1;
        f.tiles.push_back(t);
    }
    // The stored board is checked as a field section is: tiles on whole
    // slots of their layer, no two on one cell, faces of the kind.
    CTokenWriter w;
    // Writing the record out and reading it back puts store data through the same limits as a
    // section from a file.
    f.Write(w);
    CTokenReader r;
    r.Assign(w);
    SFieldSection checked;
    if (checked.Read(r, limits)) {
        Restore(checked, pictures);
    } else {
        m_gameOver = NoMovesLeft();
    }
}

void CGameField::WriteFieldSection(CTokenWriter& writer) {
    SortByDepth();
    FieldRecord().Write(writer);
}

bool CGameField::ReadFieldSection(CTokenReader& reader) {
    OClip local;
    const OClip* pictures = LayerPictures(local);
    SFieldSection f;
    // Read into a local record first; the board is touched only after the whole section was
    // accepted.
    if (!f.Read(reader, Limits(pictures))) return false;
    Restore(f, pictures);
    return true;
}

void CGameField::WriteState(CTokenWriter& writer) {
    // Sorting comes first so that the recorded tiles are in depth order. The removed tiles keep
    // theirs, newest first, which Undo relies on.
    SortByDepth();
    SStateSection s;
    s.field = FieldRecord();
    for (const CDie* d : m_removed)
        s.removed.push_back({LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
    s.history = m_scoreHistory;
    s.Write(writer);
}

bool CGameField::ParseState(CTokenReader& reader, SStateSection& s) const {
    OClip local;
    return s.Read(reader, Limits(LayerPictures(local)));
}

// Restore clears the removed tiles and the history, so both can be filled only after it. The
// removed tiles are made anew but hidden, ready for Undo.
void CGameField::ApplyState(const SStateSection& s) {
    OClip local;
    const OClip* pictures = LayerPictures(local);
    Restore(s.field, pictures);
    for (const STileRecord& t : s.removed) {
        CDie* d = CreateDie(t.face, t.x, t.y, m_layers[t.layer], m_scene, m_hoverMarker);
        if (!d) continue;
        Prepare(d);
        d->SetVisible(false);
        m_removed.push_back(d);
    }
    m_scoreHistory = s.history;
    // History entries become the score again on Undo, so they are held to the same range.
    for (int& h : m_scoreHistory) h = ClampScore(h);
    if (m_scene) m_scene->SortClips();
}

bool CGameField::ReadState(CTokenReader& reader) {
    SStateSection s;
    if (!ParseState(reader, s)) return false;
    ApplyState(s);
    return true;
}

}  // namespace NMahJong
