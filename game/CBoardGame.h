// What the board games (classic, shuffle, word, arithmetic and their
// demonstrations) share: the kind's row, its background, the tiles-left and
// score labels, the layout list and the board on the chosen layout, the
// forwarders to the board and the saved-game file. Each kind adds its own
// labels, buttons and rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/CAGame.h"

class CLabel;
class OClip;

namespace NMahJong {

class CGameField;

class CBoardGame : public CAGame {
public:
    // Makes the board of a layout (not yet dealt).
    using BoardMaker = std::function<CGameField*(CMahJongCfg* cfg, OEngine* scene,
                                                 const std::string& layoutPath, int* score)>;
    // The file of the kinds' sections; each kind rewrites only its own.
    static constexpr const char* kSaveFile = "save.bin";

    // Deletes the board, the background and the two labels.
    ~CBoardGame() override;

    // The board's update, unless it is over.
    void Update(int elapsedMs) override { StepBoard(elapsedMs); }
    // A click on the board; the labels follow.
    bool OnLeftClick(int x, int y) override;
    bool OnRightClick(int x, int y) override { return false; }
    void OnKeyDown(int key, int modifiers) override {}
    void OnCommand(CLabel* widget) override {}
    // The two labels and the board; a kind shows and hides its own parts.
    void Show(bool on) override;
    void Hint() override;
    void SetTileSet(int index) override;
    bool IsGameOver() override;
    bool IsDealing() override;
    bool HoldsBoard() override;
    // The kind's marker, then the board's state; a kind appends its fields.
    void WriteSection(CTokenWriter& writer) override;
    void SaveFile() override;
    void SaveToStore(OPropertyFile& store) override;

    void ListLayouts();
    // Replaces the board by a new one dealt on layout `index` of the list;
    // nothing for an index outside it.
    void StartLayout(int index);
    std::string GetLayoutPath() const { return m_layoutPath; }
    const SGameKind& Kind() const { return *m_kind; }
    const std::vector<std::string>& Layouts() const { return m_layouts; }
    CLabel* ScoreLabel() const { return m_scoreLabel; }
    CLabel* TilesLabel() const { return m_tilesLabel; }
    OClip* Background() const { return m_background; }

protected:
    // The kind's background (a copy of `background`, else of the settings'
    // picture of the row's path), the score label of `scorePieces` pieces,
    // the tiles-left label and the layout list. No board yet: each kind's
    // constructor ends with StartListedLayout, once its own parts are made.
    CBoardGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background, unsigned scorePieces,
               const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    // The board's update with the pointer, unless there is no board or it is
    // over: then false.
    bool StepBoard(int elapsedMs);
    // A board on the layout path when it is listed; none when it is not.
    void StartListedLayout();
    // Replaces the board by a new one dealt on the layout at `path`, listed
    // or not; the running score starts at 0, then BoardStarted. A game
    // without a board maker has no board of its own (a replaying
    // demonstration plays a board it holds itself).
    void StartBoard(const std::string& path);
    // A new board was dealt: the kind sets its labels and its own parts.
    virtual void BoardStarted() { RefreshLabels(); }
    // The tiles-left and score labels at the settings' places.
    virtual void RefreshLabels() { RefreshLabelsOf(m_board); }
    void RefreshLabelsOf(const CGameField* board);
    // The score label alone, at the settings' place.
    void ShowScore();
    // Seeks the kind's marker from the start of the text; false without a
    // board, at the end of the text or when the section is missing.
    bool SeekOwnSection(CTokenReader& reader);
    CLabel* MakeLabel(unsigned pieces);
    void DropLabel(CLabel*& label);

    const SGameKind* m_kind;
    BoardMaker m_makeBoard;
    CGameField* m_board = nullptr;
    std::vector<std::string> m_layouts;
    std::string m_layoutPath;
    OClip* m_background = nullptr;
    CLabel* m_scoreLabel = nullptr;
    CLabel* m_tilesLabel = nullptr;
};

// The maker of a board class with the usual constructor.
template <class Board>
CGameField* MakeBoardOf(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score) {
    return new Board(cfg, scene, layoutPath, score);
}

}  // namespace NMahJong
