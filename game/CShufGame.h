// The shuffle game: the classic game's labels, layout list and rules on a
// shuffle board, with a label of the reshuffles left and the reshuffle
// driver, which reshuffles a board that has no move left.
#pragma once

#include <string>

#include "game/CGame.h"

namespace NMahJong {

class CShufGameField;

class CShufGame : public CGame {
public:
    static constexpr int kLabelX = 275, kLabelY = 3;

    CShufGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CShufGame() override;

    // The reshuffle driver, then the classic update.
    void Update(int elapsedMs) override;
    // Also sets the label to 0 once the game is over without reshuffles.
    bool IsGameOver() override;

    CShufGameField* ShufBoard() const;
    CLabel* ReshuffleLabel() const { return m_reshuffleLabel; }

protected:
    // For the demonstration: the same game on boards of its own.
    CShufGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
              OPropertyFile* store);
    void RefreshLabels() override;
    // "Neuanordnungen: " and the count at (x, y).
    void ShowReshuffles(int count, int x, int y);

    CLabel* m_reshuffleLabel = nullptr;
};

}  // namespace NMahJong
