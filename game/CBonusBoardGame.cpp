#include "game/CBonusBoardGame.h"

#include "engine/OSound.h"
#include "game/CMahJongCfg.h"
#include "game/CPaidReshuffleField.h"
#include "game/GameWidgets.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {
constexpr unsigned kReshufflePieces = 17;  // "Neuanordnungen: 3"
constexpr int kBonusColumn = 4;
}  // namespace

CBonusBoardGame::CBonusBoardGame(const SGameKind& kind, BoardMaker makeBoard, const std::string& layoutPath,
                                 CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
                                 OPoint3 CMahJongCfg::*bonusAt, OPoint3 CMahJongCfg::*reshuffleAt)
    : CBoardGame(kind, std::move(makeBoard), nullptr, 6, layoutPath, cfg, scene, store),
      m_reshuffleAt(reshuffleAt) {
    if (cfg) {
        const OPoint3& at = cfg->*bonusAt;
        m_bonus.Init(scene, static_cast<int>(at.x), static_cast<int>(at.y), kBonusColumn);
        m_bonus.SetFadeSteps(cfg->m_mdt_alphabonus, cfg->m_pdt_alphabonus);
    }
    m_reshuffle_button = MakeGameButton(cfg, scene, kReshufflePieces);
    RefreshReshuffleButton();
}

CBonusBoardGame::~CBonusBoardGame() {
    CLabel* button = m_reshuffle_button;
    DropLabel(button);
    m_reshuffle_button = nullptr;
    m_bonus.Release();
}

CPaidReshuffleField* CBonusBoardGame::PaidBoard() const { return static_cast<CPaidReshuffleField*>(m_board); }

void CBonusBoardGame::RefreshReshuffleButton() {
    ShowReshufflesLeft(m_reshuffle_button, m_board ? PaidBoard()->GetReshuffles() : CPaidReshuffleField::kReshuffles,
                       m_cfg ? &(m_cfg->*m_reshuffleAt) : nullptr);
}

void CBonusBoardGame::EarnBonus(int bonus, bool restartSound) {
    *m_score += bonus;
    ShowScore();
    m_bonus.StartFade();
    m_bonus.SetValue(bonus);
    m_bonus.Show();
    TheSound.Play(SoundBonus, restartSound);
}

void CBonusBoardGame::IdleBonus() {
    m_bonus.StopFade();
    m_bonus.Hide();
}

void CBonusBoardGame::Update(int elapsedMs) {
    if (m_board) {
        if (StepBoard(elapsedMs)) RefreshReshuffleButton();
        FollowBoard();
    }
    m_bonus.FadeStep();
    m_bonus.Update(elapsedMs);
}

void CBonusBoardGame::OnCommand(CLabel* widget) {
    if (!m_board || !widget || widget != m_reshuffle_button) return;
    PaidBoard()->Reshuffle();
    DropPrevious();
    RefreshReshuffleButton();
}

void CBonusBoardGame::Show(bool on) {
    if (on) {
        m_reshuffle_button->Show();
        RefreshReshuffleButton();
    } else {
        m_reshuffle_button->Hide();
        m_bonus.Hide();
    }
    CBoardGame::Show(on);
}

bool CBonusBoardGame::IsGameOver() {
    if (!CBoardGame::IsGameOver()) return false;
    if (PaidBoard()->GetReshuffles() == 0) m_reshuffle_button->Hide();
    return true;
}

}  // namespace NMahJong
