// What the word and arithmetic games share on top of the board games: the
// bonus bar with its fade, and the paid reshuffle button ("Neuanordnungen: "
// and the reshuffles left) that goes once none is left. Each kind says how
// its board reshuffles, what it drops on a reshuffle and what it follows on
// the board each frame.
#pragma once

#include "game/CBoardGame.h"
#include "game/CBonusBar.h"

class CBubleButton;
struct OPoint3;

namespace NMahJong {

class CPaidReshuffleField;

class CBonusBoardGame : public CBoardGame {
public:
    // Releases the bonus bar and deletes the reshuffle button.
    ~CBonusBoardGame() override;

    // The board's update with the reshuffle button, then what the kind
    // follows on the board; the bonus fade and the bonus bar always.
    void Update(int elapsedMs) override;
    // The reshuffle button: a paid reshuffle, and the kind drops what it
    // keeps of the words or equations before.
    void OnCommand(CLabel* widget) override;
    // The reshuffle button shown as the count says, or hidden with the bonus
    // bar; then the board game's parts.
    void Show(bool on) override;
    // Over: the reshuffle button goes once none is left.
    bool IsGameOver() override;

    CBonusBar& BonusBar() { return m_bonus; }
    CBubleButton* ReshuffleButton() const { return m_reshuffle_button; }

protected:
    // The bonus bar at the settings' point `bonusAt` (width 4, the settings'
    // fade steps) and the reshuffle button at `reshuffleAt`.
    CBonusBoardGame(const SGameKind& kind, BoardMaker makeBoard, const std::string& layoutPath,
                    CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store, OPoint3 CMahJongCfg::*bonusAt,
                    OPoint3 CMahJongCfg::*reshuffleAt);

    // The board, which counts the paid reshuffles.
    CPaidReshuffleField* PaidBoard() const;
    // What the kind keeps of the words or equations before a reshuffle.
    virtual void DropPrevious() = 0;
    // The kind's step after the board's update, with a board.
    virtual void FollowBoard() = 0;

    // The button's count, text and visibility; a game without a board shows
    // the reshuffles of a new one.
    void RefreshReshuffleButton();
    // The bonus added to the score and shown on the bar, which starts its
    // fade; the bonus sound, from its start when `restartSound`.
    void EarnBonus(int bonus, bool restartSound);
    // The fade ended and the bar hidden.
    void IdleBonus();

    CBonusBar m_bonus;
    CBubleButton* m_reshuffle_button = nullptr;

private:
    OPoint3 CMahJongCfg::*m_reshuffleAt;
};

}  // namespace NMahJong
