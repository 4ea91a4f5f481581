#include "game/CShufGameField.h"

#include <algorithm>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "game/CDealer.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/SFieldSection.h"

namespace NMahJong {

namespace {

const OClip* ShuffleTileSet(const CMahJongCfg* cfg) {
    if (!cfg || !cfg->m_reshufskin) return nullptr;
    const int index = *cfg->m_reshufskin;
    if (index < 0 || index >= static_cast<int>(cfg->m_reshuffle_skins.size())) return nullptr;
    return cfg->m_reshuffle_skins[index];
}

}  // namespace

CShufDie::CShufDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : CDie(x, y, layer, scene, hoverMarker) {
    MakeLooks(face, ShuffleTileSet(Cfg()));
}

CShufGameField::CShufGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score)
    : CGameField(*FindPlaying(PlayingShuffle), cfg, scene, layoutPath, score) {}

int CShufGameField::KeptCount(int count) { return std::clamp(count, 0, kReshuffles); }

void CShufGameField::NewGame() {
    m_freeReshuffles = 0;
    m_reshuffles = kReshuffles;
    m_gameOver = false;
    CGameField::NewGame();
}

bool CShufGameField::Deal(CDealer& dealer) {
    dealer.DealOrReshuffle(m_board);
    return true;
}

bool CShufGameField::NoMovesLeft() {
    // A stuck board with one paid reshuffle left gives false here, so play goes on; an empty board
    // ends the game whatever the count.
    if (CGameField::NoMovesLeft() && m_reshuffles <= 0) return true;
    return m_board.empty();
}

bool CShufGameField::NoMovesLeftIdle() const {
    if (IsRemoving()) return false;
    CDie *a = nullptr, *b = nullptr;
    return m_board.empty() || !FindFreeMatch(a, b);
}

void CShufGameField::Reshuffle(bool free) {
    if (free) {
        ++m_freeReshuffles;
    } else {
        // A paid call at zero leaves before the hint or a tile is touched. A free call skips this
        // test and works at zero too.
        if (m_reshuffles <= 0) return;
        --m_reshuffles;
    }
    ResetHint();
    // Only places change: never the dealer's path that deals fresh tiles.
    ReshuffleInPlace();
    if (m_scene) m_scene->FullRedraw(0);
}

void CShufGameField::SaveToStore(OPropertyFile& store) {
    CGameField::SaveToStore(store);
    store.SetInt(MemberKey("reshuffles"), m_reshuffles);
}

void CShufGameField::LoadFromStore(OPropertyFile& store) {
    CGameField::LoadFromStore(store);
    // A store without the count is a game that never reshuffled.
    m_reshuffles = KeptCount(store.GetInt(MemberKey("reshuffles"), kReshuffles));
    m_freeReshuffles = 0;
    m_gameOver = NoMovesLeft();
}

void CShufGameField::WriteState(CTokenWriter& writer) {
    CGameField::WriteState(writer);
    writer.WriteInt(m_reshuffles).WriteChar(' ');
}

bool CShufGameField::ReadState(CTokenReader& reader) {
    if (!CGameField::ReadState(reader)) return false;
    int count = kReshuffles;
    // A token such as "2x" fails but has already put 2 into count, so the default must be set
    // again.
    if (!ReadNumberToken(reader, count)) count = kReshuffles;
    m_reshuffles = KeptCount(count);
    m_freeReshuffles = 0;
    m_gameOver = NoMovesLeft();
    return true;
}

void CShufGameField::WriteFieldState(CTokenWriter& writer) {
    WriteFieldSection(writer);
    writer.WriteInt(m_reshuffles).WriteChar(' ');
}

bool CShufGameField::ReadFieldState(CTokenReader& reader) {
    const int start = reader.Position();
    OClip local;
    const OClip* pictures = LayerPictures(local);
    SFieldSection field;
    int count = 0;
    if (!field.Read(reader, Limits(pictures)) || !ReadNumberToken(reader, count)) {
        reader.Seek(start);
        return false;
    }
    // The count first: the restore decides game over with it.
    m_reshuffles = KeptCount(count);
    m_freeReshuffles = 0;
    Restore(field, pictures);
    return true;
}

}  // namespace NMahJong
