#include "game/GameKinds.h"

#include <cstring>

#include "game/CAGame.h"
#include "game/CDealer.h"
#include "game/CConstrGame.h"
#include "game/CDie.h"
#include "game/CDemoGame.h"
#include "game/CGame.h"
#include "game/CGameField.h"
#include "game/CDemoMathGame.h"
#include "game/CMathGame.h"
#include "game/CShufGame.h"
#include "game/CShufGameField.h"
#include "game/DemoFiles.h"
#include "game/CMahJongCfg.h"
#include "game/SFieldSection.h"
#include "game/CWordGame.h"
#include "game/CDemoWordGame.h"

namespace NMahJong {

namespace {

// Read in this order; a folder without any clip file ends the search.
const std::vector<STileSetList> kTileSetLists = {
    {"clp/Game/", &CMahJongCfg::m_game_skins, kNoMatchFace, &CMahJongCfg::m_skin, "skin"},
    {"clp/MathGame/", &CMahJongCfg::m_math_skins, 15, &CMahJongCfg::m_mathskin, "mathskin"},
    {"clp/WordGame/", &CMahJongCfg::m_word_skins, 26, &CMahJongCfg::m_wordskin, "wordskin"},
    // The shuffle tiles draw from the classic sets with the classic index.
    {"clp/Game/", &CMahJongCfg::m_reshuffle_skins, kNoMatchFace, &CMahJongCfg::m_skin, "reshufskin"},
};
// These names depend on the order of the entries above, so moving an entry means changing the
// index here. The kind rows keep the addresses of these elements, so the list table must be built
// before Rows() is first called.
const STileSetList& kClassicSets = kTileSetLists[0];
const STileSetList& kMathSets = kTileSetLists[1];
const STileSetList& kWordSets = kTileSetLists[2];
const STileSetList& kShuffleSets = kTileSetLists[3];

template <class Game>
CAGame* Make(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    // Compiles only for a class whose constructor takes these four arguments in this order. Each
    // instance is a plain function, which is what a GameFactory can point to.
    return new Game(layoutPath, cfg, scene, store);
}

// The word demonstration without its files is one that cannot be made.
CAGame* MakeWordDemo(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    // Only the lack of files becomes null; other exceptions pass on to the caller. When a
    // constructor throws, new frees the memory itself, so nothing is left to delete.
    try {
        return new CDemoWordGame(layoutPath, cfg, scene, store, false);
    } catch (const CDemoWordGame::CENoDemos&) {
        return nullptr;
    }
}

// Needs its own function because the constructor of CConstrGame takes no layout path, so Make
// cannot build it.
CAGame* MakeEditor(const std::string&, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    return new CConstrGame(cfg, scene, store);
}

template <class Board>
CGameField* MakeBoard(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score) {
    return new Board(cfg, scene, layoutPath, score);
}

// Null without demonstration files: the game screen then plays the game.
CAGame* MakeMathDemo(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                     OPropertyFile* store) {
    try {
        return new CDemoMathGame(layoutPath, cfg, scene, store, false);
    } catch (const CDemoMathGame::CENoDemos&) {
        return nullptr;
    }
}

const std::vector<SGameKind>& Rows() {
    static const std::vector<SGameKind> rows = {
        {PlayingClassic, KindClassic, TileClassic, "Klassisch", &kClassicSets, kGameSectionMarker,
         &CMahJongCfg::m_game, "Game", kNoMatchFace - 1, 0, false, 36, false, Make<CGame>, Make<CDemoGame>,
         nullptr, MakeBoard<CShufGameField>},  // the picker previews a random deal
        {PlayingShuffle, KindShuffle, TileShuffle, "Shuffle", &kShuffleSets, kShufGameSectionMarker,
         &CMahJongCfg::m_shufgame, "ShufGame", kNoMatchFace - 1, 1, false, 36, true, Make<CShufGame>,
         Make<CDemoShufGame>, nullptr, MakeBoard<CShufGameField>},
        {PlayingWord, KindWord, TileWord, "Wort", &kWordSets, kWordGameSectionMarker,
         &CMahJongCfg::m_wordgame, "WordGameField", 25, 3, false, 3, false, Make<CWordGame>, MakeWordDemo,
         &kWordDemoFolder, MakeBoard<CWordGameField>},
        {PlayingMath, KindMath, TileMath, "Rechen", &kMathSets, kMathGameSectionMarker,
         &CMahJongCfg::m_mathgame, "MathGameField", 14, 2, false, 3, false, Make<CMathGame>, MakeMathDemo,
         &kMathDemoFolder, MakeBoard<CMathGameField>},
        // The editor's test deal uses classic tiles; it has no tile sets, sections
        // or store keys of its own and loads its own background.
        {PlayingEditor, KindEditor, TileClassic, "Editor", nullptr, nullptr, nullptr, nullptr,
         kNoMatchFace - 1, -1, true, 3, false, MakeEditor, nullptr, nullptr, nullptr},
    };
    return rows;
}

// The lambdas capture nothing, which lets them convert to the function pointers of STileKind. The
// makers spell out CDie* as their return type because the pointer types must match exactly.
const std::vector<STileKind> kTileKinds = {
    {TileClassic, [](CDealer& d) { return d.DrawFromBag(); },
     [](int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) -> CDie* {
         return new CGameDie(face, x, y, layer, scene, marker);
     }},
    {TileWord, [](CDealer& d) { return d.DrawLetter(); },
     [](int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) -> CDie* {
         return new CWordDie(face, x, y, layer, scene, marker);
     }},
    {TileMath, [](CDealer& d) { return d.DrawSymbol(); },
     [](int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) -> CDie* {
         return new CMathDie(face, x, y, layer, scene, marker);
     }},
    {TileShuffle, [](CDealer& d) { return d.DrawFromBag(); },
     [](int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) -> CDie* {
         return new CShufDie(face, x, y, layer, scene, marker);
     }},
};

}  // namespace

const std::vector<SGameKind>& GameKinds() { return Rows(); }

// The numberings overlap, so a number must go to the lookup of its own numbering: 3 is PlayingWord
// here but KindEditor in FindKind.
const SGameKind* FindPlaying(int playing) {
    for (const SGameKind& k : Rows())
        if (k.playing == playing) return &k;
    return nullptr;
}

const SGameKind* FindKind(int kind) {
    for (const SGameKind& k : Rows())
        if (k.kind == kind) return &k;
    return nullptr;
}

// Relies on the classic row standing first in Rows().
const SGameKind& ClassicKind() { return Rows().front(); }

bool IsStoredKind(int kind) {
    const SGameKind* k = FindKind(kind);
    return k && !k->editor;
}

bool IsStoredPlaying(int playing) {
    const SGameKind* k = FindPlaying(playing);
    return k && !k->editor;
}

// Not the opposite of IsStoredKind: for an unknown number both are false.
bool IsEditorKind(int kind) {
    const SGameKind* k = FindKind(kind);
    return k && k->editor;
}

const char* KindTitle(int kind) {
    const SGameKind* k = FindKind(kind);
    return k ? k->title : "";
}

// Goes by the kind numbers, not by row order, in a single pass that keeps the lowest scored kind
// and the lowest one above the given kind. From KindWord (2) the editor (3) is skipped and
// KindMath (4) follows; from 4 nothing is higher, so the answer is KindClassic (0). The given kind
// need not be scored itself, and it comes back unchanged if no row is scored.
int NextScoredKind(int kind) {
    const SGameKind* next = nullptr;
    const SGameKind* first = nullptr;
    for (const SGameKind& k : Rows()) {
        if (k.sendIndex < 0) continue;
        if (!first || k.kind < first->kind) first = &k;
        if (k.kind > kind && (!next || k.kind < next->kind)) next = &k;
    }
    if (next) return next->kind;
    return first ? first->kind : kind;
}

const std::vector<STileSetList>& TileSetLists() { return kTileSetLists; }

// Compares the folder text, so the shuffle list yields the classic one, which stands earlier with
// the same folder. A list with an unknown folder comes back as the same reference and must outlive
// its use.
const STileSetList& OwnerOf(const STileSetList& list) {
    for (const STileSetList& l : kTileSetLists)
        if (std::strcmp(l.folder, list.folder) == 0) return l;
    return list;
}

const STileKind* FindTileKind(int tileKind) {
    for (const STileKind& t : kTileKinds)
        if (t.tileKind == tileKind) return &t;
    return nullptr;
}

}  // namespace NMahJong
