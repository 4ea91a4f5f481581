#include "game/CShufGame.h"

#include <string>

#include "game/CMahJongCfg.h"
#include "game/CShufGameField.h"
#include "game/GameKinds.h"
#include "interface/CLabel.h"

namespace NMahJong {

namespace {

constexpr const char* kReshufflesText = "Neuanordnungen: ";
// The length of "Neuanordnungen: 3".
constexpr unsigned kLabelPieces = 17;

}  // namespace

CShufGame::CShufGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CShufGame(MakeBoardOf<CShufGameField>, layoutPath, cfg, scene, store) {}

CShufGame::CShufGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                     OPropertyFile* store)
    : CGame(*FindPlaying(PlayingShuffle), std::move(makeBoard), nullptr, layoutPath, cfg, scene, store) {
    m_reshuffleLabel = MakeLabel(kLabelPieces);
    ShowReshuffles(CShufGameField::kReshuffles, kLabelX, kLabelY);
}

CShufGame::~CShufGame() {
    // The board goes first, as in the classic game; the label after it.
    delete m_board;
    m_board = nullptr;
    DropLabel(m_reshuffleLabel);
}

CShufGameField* CShufGame::ShufBoard() const { return static_cast<CShufGameField*>(m_board); }

void CShufGame::ShowReshuffles(int count, int x, int y) {
    if (m_reshuffleLabel)
        m_reshuffleLabel->SetText((kReshufflesText + std::to_string(count)).c_str(), x, y, -10, 0);
}

void CShufGame::RefreshLabels() {
    CGame::RefreshLabels();
    if (m_board) ShowReshuffles(ShufBoard()->GetReshuffles(), kLabelX, kLabelY);
}

void CShufGame::Update(int elapsedMs) {
    CShufGameField* board = ShufBoard();
    if (!board) return;
    // Never on a board that is over or has fewer than two tiles: a cleared
    // board would spend a reshuffle every frame.
    if (!board->IsGameOver() && board->GetDieCount() >= 2 && board->GetReshuffles() > 0 &&
        board->NoMovesLeftIdle()) {
        if (board->GetDieCount() < 144 || board->FreeReshufflesSpent()) {
            board->Reshuffle(false);
            ShowReshuffles(board->GetReshuffles(), kLabelX, kLabelY);
        } else {
            // A stuck deal: reshuffled for free until a move exists, within the bound.
            do {
                board->Reshuffle(true);
            } while (board->NoMovesLeftIdle() && !board->FreeReshufflesSpent());
        }
    }
    CGame::Update(elapsedMs);
}

bool CShufGame::IsGameOver() {
    CShufGameField* board = ShufBoard();
    const bool over = board && board->IsGameOver();
    if (over && board->GetReshuffles() == 0) ShowReshuffles(0, kLabelX, kLabelY);
    return over;
}

}  // namespace NMahJong
