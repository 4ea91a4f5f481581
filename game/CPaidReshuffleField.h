// The board of the word and arithmetic games: a board with a count of paid
// reshuffles. The game is over only when no reshuffle is left and no move;
// the count is stored with the board's keys and follows its state sections.
#pragma once

#include "game/CGameField.h"

namespace NMahJong {

class CPaidReshuffleField : public CGameField {
public:
    static constexpr int kReshuffles = 3;

    using CGameField::CGameField;

    // The board's keys and "reshuffles".
    void SaveToStore(OPropertyFile& store) override;
    // The count first (a missing one is a new game's), as the board's own
    // restore asks NoMovesLeft; then game over decided anew.
    void LoadFromStore(OPropertyFile& store) override;
    bool NoMovesLeft() override;

    // A paid reshuffle: nothing when none is left; else one less and the
    // board's tiles reshuffled in place.
    void Reshuffle();
    // No move on the board and no removal running.
    bool NoMovesLeftIdle();
    int GetReshuffles() const { return m_reshuffles; }

    // The board state (or its field section), the reshuffles left and the
    // board's typed symbols.
    void WriteState(CTokenWriter& writer) override;
    void WriteFieldState(CTokenWriter& writer);

protected:
    // The paid reshuffle's step on the tiles.
    virtual void ReshuffleTiles() { ReshuffleInPlace(); }
    // The typed symbols after the reshuffles in a state text.
    virtual void WriteSymbols(CTokenWriter& writer) = 0;
    // A count within what a game can have.
    static int KeptReshuffles(int count);
    static bool IsReshuffleCount(int count) { return count == KeptReshuffles(count); }

    int m_reshuffles = kReshuffles;
};

}  // namespace NMahJong
