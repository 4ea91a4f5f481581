// The classic game: one classic board on the chosen layout, the labels of the
// tiles left and of the running score, and the saving and restoring of the
// board through the options store and the game screen's snapshot.
#pragma once

#include <string>
#include <vector>

#include "game/CAGame.h"

class CLabel;
class OClip;

namespace NMahJong {

class CGameField;

class CGame : public CAGame {
public:
    // Lists the layouts and starts the one whose path equals layoutPath; no
    // board when none does.
    CGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CGame() override;

    void Update(int elapsedMs) override;
    bool OnLeftClick(int x, int y) override;
    bool OnRightClick(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnCommand(CLabel* widget) override;
    void Undo() override;
    void Hint() override;
    void SetTileSet(int index) override;
    void Show(bool on) override;
    void WriteSection(CTokenWriter& writer) override;
    void SaveFile() override;
    void ReadSection(CTokenReader& reader) override;
    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    bool IsGameOver() override;
    bool IsDealing() override;
    bool HoldsBoard() override;

    void ListLayouts();
    static bool IsLayoutName(const std::string& name);
    // Replaces the board by a new one dealt on layout `index` of the list.
    void StartLayout(int index);
    std::string GetLayoutPath() const { return m_layoutPath; }
    // Reads tokens until the classic marker; false when the text ends first.
    static bool SeekSection(CTokenReader& reader);
    const SGameKind& Kind() const { return *m_kind; }

    CGameField* Board() const { return m_board; }
    const std::vector<std::string>& Layouts() const { return m_layouts; }
    CLabel* ScoreLabel() const { return m_scoreLabel; }
    CLabel* TilesLabel() const { return m_tilesLabel; }
    OClip* Background() const { return m_background; }

protected:
    // Makes the board of a layout (not yet dealt).
    using BoardMaker = CGameField* (*)(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                                       int* score);
    // A game of another kind on the classic game's labels and layout list:
    // its boards come from makeBoard, its section marker from its row, and
    // its background is a copy of `background` (loaded from the row's path
    // when null).
    CGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background, const std::string& layoutPath,
          CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    // Replaces the board by a new one dealt on the layout at `path`, listed
    // or not; the running score starts at 0.
    void StartBoard(const std::string& path);
    // The tiles-left and score labels; a kind adds its own.
    virtual void RefreshLabels();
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

}  // namespace NMahJong
