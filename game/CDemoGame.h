// The classic and the shuffle demonstrations: the game plays itself on an
// autoplaying board (TDemoBoard) and ignores the player; the game screen
// starts, restarts and stops it. The shuffle demonstration waits 300 updates
// on a stuck board, then spends one of its reshuffles.
#pragma once

#include <string>

#include "game/CDemoBoard.h"
#include "game/CGame.h"
#include "game/CGameField.h"
#include "game/CShufGame.h"
#include "game/CShufGameField.h"

namespace NMahJong {

class CDemoGameField : public TDemoBoard<CGameField> {
public:
    using TDemoBoard::TDemoBoard;
};

class CDemoShufGameField : public TDemoBoard<CShufGameField> {
public:
    using TDemoBoard::TDemoBoard;
};

class CDemoGame : public TDemoGame<CGame> {
public:
    CDemoGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    // Unless the board is over, its update; then the labels.
    void Update(int elapsedMs) override;
    bool IsGameOver() override;
    int DemoPairsRemoved() override;

    CDemoGameField* DemoBoard() const { return static_cast<CDemoGameField*>(m_board); }
};

class CDemoShufGame : public TDemoGame<CShufGame> {
public:
    static constexpr int kStuckUpdates = 300;
    // Where the label goes once the count has changed.
    static constexpr int kMovedLabelX = 215, kMovedLabelY = 36;

    CDemoShufGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    void Update(int elapsedMs) override;
    bool IsGameOver() override;
    int DemoPairsRemoved() override;

    CDemoShufGameField* DemoBoard() const { return static_cast<CDemoShufGameField*>(m_board); }
    int StuckCountdown() const { return m_stuckCountdown; }

private:
    int m_stuckCountdown = kStuckUpdates;
    int m_shownReshuffles = CShufGameField::kReshuffles;
};

}  // namespace NMahJong
