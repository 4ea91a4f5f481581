// The board of a game: it reads a layout and has it dealt, shows the deal-in,
// owns the layers and tiles, turns clicks into selections and removed pairs,
// scores each pair against a countdown, runs the removal animations, the hover
// marker and the hints, decides when no move is left, changes the tile set,
// and saves itself to and restores itself from the options store and token
// sections. The kinds' boards derive from it and replace some of its virtual
// operations.
#pragma once

#include <string>
#include <vector>

#include "game/SFieldSection.h"

class CCellGrid;
class CFieldLayer;
class CMahJongCfg;
class CTokenReader;
class CTokenWriter;
class OClip;
class OEngine;
class OPropertyFile;

namespace NMahJong {

class CDealer;
class CDie;
struct SGameKind;

class CGameField {
public:
    // Reads of a layout and its deal before the board gives up on it.
    static constexpr int kMaxDealReads = 3;
    // Said once per run when no listed layout can be read and dealt.
    static constexpr const char* kNoLayoutText =
        "Fehler: Kein Spielfeld kann gelegt werden.\n Bitte neu installieren.";
    // Forgets that kNoLayoutText was said (the program's start-up state).
    static void ResetNoLayoutNotice() { noLayoutTold_ = false; }
    // Says kNoLayoutText, once per run: also a game whose layout list is
    // empty, which makes no board at all.
    static void TellNoLayout();
    // The running score stays within what its labels show (eight digits):
    // a score restored from a file, and the points added to it, are kept in
    // 0 .. kMaxScore, so no sum can overflow.
    static constexpr int kMaxScore = 99999999;
    static int ClampScore(long long score) {
        return static_cast<int>(score < 0 ? 0 : score > kMaxScore ? kMaxScore : score);
    }

    // A classic board.
    CGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score);
    virtual ~CGameField();
    CGameField(const CGameField&) = delete;
    CGameField& operator=(const CGameField&) = delete;

    virtual void Update(int elapsedMs);
    virtual void SaveToStore(OPropertyFile& store);
    virtual void LoadFromStore(OPropertyFile& store);
    virtual void SetTileSet(int index);
    // The one place that makes the board's tiles (the dealer asks it too): a
    // tile of the kind's tile class, null for a class this program lacks.
    virtual CDie* CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene,
                            OClip* hoverMarker);
    virtual void NewGame();
    virtual void RemoveSelectedPair();
    virtual bool NoMovesLeft();
    // The deal step of NewGame: fills the layers through the dealer, whose
    // tiles come from CreateDie; true when the layout count was dealt. The
    // classic board deals from the bottom up, pair by pair.
    virtual bool Deal(CDealer& dealer);

    // Reads and deals through the NewGame slot.
    void StartNewGame();
    void Click(int x, int y);
    // Where the pointer is, in window client coordinates: the caller tells
    // the board before each update, and the hover marker follows it.
    void SetPointer(int x, int y) {
        m_pointerX = x;
        m_pointerY = y;
    }
    // Off hides every tile; on starts the deal-in.
    void Show(bool on);
    // Off: a layout that cannot be read or dealt leaves the board empty, with
    // no message and no other layout in its place (a preview of that file).
    void SetFallback(bool on) { m_fallback = on; }
    // The hint at the next update, and no points for the next pair.
    void ForceHint();
    bool IsGameOver() const { return m_gameOver; }
    // Game over := NoMovesLeft, unless a removal runs (its end decides). The
    // deal-in ends with it, so a deal without a move is handled as a board
    // stuck after a removal, not left waiting for a removal that cannot come.
    void DecideGameOver();
    bool IsDealing() const { return m_dealing; }
    int GetDieCount() const { return static_cast<int>(m_board.size()); }
    // Tiles on the board or removed from it: a deal or a restored game.
    bool HoldsTiles() const { return !m_board.empty() || !m_removed.empty(); }
    void Clear();
    void SortByDepth();
    void EraseDie(CDie* die);
    int LayerIndex(const CFieldLayer* layer) const;
    bool Undo();
    // Exchanges random places of the board's tiles, as many times as there
    // are tiles; nothing with fewer than two. Never deals a tile.
    void Reshuffle();

    // Token sections: the field (layers, tiles, score) and the state (the
    // field, the removed tiles and the score history). A reader that finds a
    // section it cannot take leaves the board as it was and answers false.
    void WriteFieldSection(CTokenWriter& writer);
    bool ReadFieldSection(CTokenReader& reader);
    // A kind's board may follow the state with fields of its own.
    virtual void WriteState(CTokenWriter& writer);
    virtual bool ReadState(CTokenReader& reader);
    // The two halves of ReadState: reading a whole state section without
    // touching the board, and rebuilding the board from one.
    bool ParseState(CTokenReader& reader, SStateSection& s) const;
    void ApplyState(const SStateSection& s);

    // --- for the games and tests ---
    const std::vector<CFieldLayer*>& Layers() const { return m_layers; }
    const std::vector<CDie*>& Board() const { return m_board; }
    const std::vector<CDie*>& Removing() const { return m_removing; }
    const std::vector<CDie*>& Removed() const { return m_removed; }
    const std::vector<int>& ScoreHistory() const { return m_scoreHistory; }
    CDie* First() const { return m_first; }
    CDie* Hovered() const { return m_hovered; }
    CDie* HintFirst() const { return m_hintFirst; }
    CDie* HintSecond() const { return m_hintSecond; }
    const std::vector<CDie*>& HintCandidates() const { return m_hintCandidates; }
    OClip* HoverMarker() const { return m_hoverMarker; }
    int HintDelay() const { return m_hintDelay; }
    int Countdown() const { return m_countdown; }
    int Revealed() const { return m_revealed; }
    int DealGroupCount() const { return static_cast<int>(m_dealGroups.size()); }
    bool IsRemoving() const { return m_removingFlag != 0; }
    const std::string& Name() const { return m_name; }
    const std::string& Author() const { return m_author; }
    const std::string& LayoutPath() const { return m_layoutPath; }
    int LayoutCount() const { return m_layoutCount; }
    const SGameKind& Kind() const { return *m_kind; }
    // The points a pair would score now.
    int PairPoints() const;
    // What a pair scores on the boards that do not count the time (the word
    // and arithmetic boards and their demonstrations): twice the settings'
    // points per tile.
    int FixedPairPoints() const;

protected:
    // A board of the kind's row: its tile sets, store keys and faces.
    CGameField(const SGameKind& kind, CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
               int* score);

    enum EDealResult { Dealt, NoFile, BadFile, NotFilled };
    // Clears the board, reads the layout at `path` (name, author, tile count)
    // and builds its layers; the board stays empty unless it answers Dealt.
    EDealResult ReadLayout(const std::string& path, const OClip* pictures);
    // The deal step on the board's layers with a dealer of the kind's tiles.
    bool DealTiles();
    // One read of the layout at `path` and its deal; the board is empty
    // unless it answers Dealt.
    EDealResult ReadAndDeal(const std::string& path, const OClip* pictures);
    // Reads and deals up to kMaxDealReads times while the deal fails.
    EDealResult ReadAndDealBounded(const std::string& path, const OClip* pictures);
    // The layer pictures: the settings' clip, else "clp/ld.clp" loaded into
    // `local`.
    const OClip* LayerPictures(OClip& local) const;
    // Makes and places the layers of the grids, bottom first.
    void BuildLayers(const std::vector<CCellGrid>& grids, const OClip* pictures);
    // Sets a new tile's blink levels from the settings.
    void Prepare(CDie* die) const;
    SSectionLimits Limits(const OClip* pictures) const;
    // The store keys under the kind's prefix: "Game_die" and "m_Game_name"
    // for the classic board. The line keys join layer and column without a
    // separator.
    std::string PlainKey(const char* name) const;
    std::string MemberKey(const char* name) const;
    // Builds layers and tiles from a section read whole.
    void Restore(const SFieldSection& field, const OClip* pictures);
    SFieldSection FieldRecord();

    // The one way a pair leaves the board: the caller's two pointers are
    // emptied; the first tile types its symbol (TypeSymbol); both tiles start
    // their removal effect, leave their cells and the board and join the
    // removing list (first, then second); the score grows by `points`; the
    // pair sound plays, restarted when `restartSound`. The removal step then
    // runs the animation.
    void TakeOffPair(CDie*& first, CDie*& second, int points, bool restartSound = false);
    // What a pair types as it leaves the board, by its first tile: a letter
    // on the word board, a symbol on the arithmetic board; nothing here.
    virtual void TypeSymbol(const CDie* first) {}
    void RemovalStep();
    // Moves the hover marker to the free tile under the pointer. The hit test
    // runs only when the pointer moved, the board changed (BoardChanged) or
    // the marker was taken away since the last one; otherwise it would find
    // what it found then.
    void UpdateHover();
    // Tiles were added, removed, reordered or moved, their cells or pictures
    // changed: the next update tests the pointer against the board again.
    void BoardChanged() { m_hoverStale = true; }
    void BuildDealGroups();
    void ResetHint();
    // A reshuffle of the tiles on the board, common to the boards that have
    // one: the selection is dropped, places are swapped (Reshuffle), the
    // board sorted by depth, the removed tiles and the score history (undo)
    // discarded, the sprites sorted and game over decided anew.
    void ReshuffleInPlace();
    void HintTimer(int elapsedMs);
    void BlinkHintTiles();
    CDie* TileAt(double x, double y) const;
    // The first free tile in board order with a later free tile matching it.
    bool FindFreeMatch(CDie*& a, CDie*& b) const;

    const SGameKind* m_kind;
    bool m_dealing = false;
    CMahJongCfg* m_cfg;
    OEngine* m_scene;
    OClip* m_hoverMarker;
    std::vector<CFieldLayer*> m_layers;
    std::vector<CDie*> m_board;
    int m_layoutCount = 0;
    CDie* m_first = nullptr;
    CDie* m_second = nullptr;
    CDie* m_hovered = nullptr;
    int m_removingFlag = 0;
    std::vector<CDie*> m_removing;
    std::vector<CDie*> m_removed;
    std::vector<int> m_scoreHistory;
    std::string m_name, m_author;
    std::string m_layoutPath;
    int m_hintDelay = 0;
    CDie* m_hintFirst = nullptr;
    CDie* m_hintSecond = nullptr;
    std::vector<CDie*> m_hintCandidates;
    bool m_gameOver = false;
    int* m_score;
    bool m_hoverActive = true;
    int m_revealed = 144;
    std::vector<std::vector<CDie*>> m_dealGroups;
    int m_currentGroup = 0;
    int m_factor = 5;
    int m_countdown = 21000;
    int m_countdownReset = 21000;
    int m_threshold = 20000;
    int m_ownScore = 0;  // the score when none is given
    int m_pointerX = -1, m_pointerY = -1;
    // What the last hover test saw.
    bool m_hoverStale = true;
    int m_hoverX = -1, m_hoverY = -1;
    std::size_t m_hoverTiles = 0;
    const CDie* m_hoverSeen = nullptr;

private:
    bool m_fallback = true;
    static inline bool noLayoutTold_ = false;
};

}  // namespace NMahJong
