#include "game/CDemoGame.h"

#include "interface/CLabel.h"

namespace NMahJong {

namespace {

// The demonstrations take their own pace: every tile shows from the start,
// and there is no deal-in to end, so a deal without a move ends them here.
void ShowAll(CGameField* board) {
    if (!board) return;
    for (CDie* d : board->Board()) d->SetVisible(true);
    board->DecideGameOver();
}

}  // namespace

CDemoGame::CDemoGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : TDemoGame(ClassicKind(), MakeBoardOf<CDemoGameField>, nullptr, layoutPath, cfg, scene, store) {
    // A layout that is not listed is dealt all the same.
    if (!m_board) StartBoard(layoutPath);
    ShowAll(m_board);
}

void CDemoGame::Update(int elapsedMs) {
    if (m_board && !m_board->IsGameOver()) m_board->Update(elapsedMs);
    CGame::RefreshLabels();
}

bool CDemoGame::IsGameOver() { return m_board && m_board->IsGameOver(); }

int CDemoGame::DemoPairsRemoved() { return DemoBoard() ? DemoBoard()->PairsRemoved() : 0; }

CDemoShufGame::CDemoShufGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                             OPropertyFile* store)
    : TDemoGame(MakeBoardOf<CDemoShufGameField>, layoutPath, cfg, scene, store) {
    if (!m_board) StartBoard(layoutPath);
    ShowAll(m_board);
}

void CDemoShufGame::Update(int elapsedMs) {
    CDemoShufGameField* board = DemoBoard();
    if (!board) return;
    // No free reshuffle here: a stuck board waits, then pays.
    if (board->NoMovesLeftIdle() && !board->IsGameOver() && board->GetDieCount() >= 2) {
        // Counts only stuck updates: from 300, the 300th reaches 0 and reshuffles in that same
        // update, then the wait starts afresh.
        if (m_stuckCountdown > 0) --m_stuckCountdown;
        if (m_stuckCountdown == 0) {
            board->Reshuffle(false);
            m_stuckCountdown = kStuckUpdates;
        }
    }
    // Asked again because the reshuffle above may have changed the answer.
    if (!board->IsGameOver()) board->Update(elapsedMs);
    CGame::RefreshLabels();
    // The label is rewritten and moved only when the count differs from the one last shown.
    if (board->GetReshuffles() != m_shownReshuffles) {
        m_shownReshuffles = board->GetReshuffles();
        ShowReshuffles(m_shownReshuffles, kMovedLabelX, kMovedLabelY);
    }
}

bool CDemoShufGame::IsGameOver() { return m_board && m_board->IsGameOver(); }

int CDemoShufGame::DemoPairsRemoved() { return DemoBoard() ? DemoBoard()->PairsRemoved() : 0; }

}  // namespace NMahJong
