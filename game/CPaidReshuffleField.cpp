#include "game/CPaidReshuffleField.h"

#include <algorithm>

#include "engine/OPropertyFile.h"
#include "game/CTokenStream.h"

namespace NMahJong {

int CPaidReshuffleField::KeptReshuffles(int count) { return std::clamp(count, 0, kReshuffles); }

void CPaidReshuffleField::SaveToStore(OPropertyFile& store) {
    CGameField::SaveToStore(store);
    store.SetInt(MemberKey("reshuffles"), m_reshuffles);
}

void CPaidReshuffleField::LoadFromStore(OPropertyFile& store) {
    m_reshuffles = KeptReshuffles(store.GetInt(MemberKey("reshuffles"), kReshuffles));
    CGameField::LoadFromStore(store);
    m_gameOver = NoMovesLeft();
}

bool CPaidReshuffleField::NoMovesLeft() {
    if (m_board.empty()) return true;
    return m_reshuffles == 0 && CGameField::NoMovesLeft();
}

bool CPaidReshuffleField::NoMovesLeftIdle() { return CGameField::NoMovesLeft() && !IsRemoving(); }

void CPaidReshuffleField::Reshuffle() {
    if (m_reshuffles <= 0) return;
    --m_reshuffles;
    ReshuffleTiles();
}

void CPaidReshuffleField::WriteState(CTokenWriter& writer) {
    CGameField::WriteState(writer);
    writer.WriteInt(m_reshuffles).WriteChar(' ');
    WriteSymbols(writer);
}

void CPaidReshuffleField::WriteFieldState(CTokenWriter& writer) {
    WriteFieldSection(writer);
    writer.WriteInt(m_reshuffles).WriteChar(' ');
    WriteSymbols(writer);
}

}  // namespace NMahJong
