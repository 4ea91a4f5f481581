// The shuffle board and its tile: the classic board's rules with the faces
// placed at random over the layout's slots, and reshuffles when no move is
// left: free while no pair has been removed, otherwise one of three. The
// game over waits until no move and no reshuffle are left, or the board is
// empty.
#pragma once

#include <string>

#include "game/CDie.h"
#include "game/CGameField.h"

namespace NMahJong {

class CShufGameField : public CGameField {
public:
    static constexpr int kReshuffles = 3;
    // Free reshuffles of one deal before the board counts as stuck: on a
    // layout where no arrangement leaves a move they would never end.
    static constexpr int kMaxFreeReshuffles = 1000;

    CShufGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score);

    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    void NewGame() override;
    // Also counts the reshuffles left: stuck with one left is no game over.
    bool NoMovesLeft() override;
    // Pairs of faces on random slots; always completes.
    bool Deal(CDealer& dealer) override;
    // The classic state, then the reshuffles left.
    void WriteState(CTokenWriter& writer) override;
    bool ReadState(CTokenReader& reader) override;
    // The same with the field section in place of the whole state. A text
    // that is not a whole field section and count leaves the board and the
    // reader as they were and answers false.
    void WriteFieldState(CTokenWriter& writer);
    bool ReadFieldState(CTokenReader& reader);

    // Exchanges the places of the tiles on the board (faces and count stay),
    // deselects, and forgets the removed tiles and the score history, so no
    // undo reaches back across it. A paid one (free false) costs a reshuffle
    // and does nothing when none is left.
    void Reshuffle(bool free);
    // No free matching pair and no removal running.
    bool NoMovesLeftIdle() const;
    int GetReshuffles() const { return m_reshuffles; }
    // The free reshuffles of this deal are used up.
    bool FreeReshufflesSpent() const { return m_freeReshuffles >= kMaxFreeReshuffles; }

protected:
    int m_reshuffles = kReshuffles;
    int m_freeReshuffles = 0;

private:
    // A stored or read count kept within 0..3.
    static int KeptCount(int count);
};

// A shuffle tile: frame `face` of the shuffle tile set, whose index is the
// classic one, so shuffle tiles look like the chosen classic tiles.
class CShufDie : public CDie {
public:
    CShufDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
};

}  // namespace NMahJong
