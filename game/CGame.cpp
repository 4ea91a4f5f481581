#include "game/CGame.h"

#include "engine/OSound.h"
#include "game/CGameField.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "interface/CLabel.h"
#include "interface/SoundIds.h"

namespace NMahJong {

CGame::CGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CGame(ClassicKind(), MakeBoardOf<CGameField>, nullptr, layoutPath, cfg, scene, store) {}

CGame::CGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background, const std::string& layoutPath,
             CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CBoardGame(kind, std::move(makeBoard), background, 4, layoutPath, cfg, scene, store) {
    StartListedLayout();
}

void CGame::RefreshLabels() {
    if (m_tilesLabel) m_tilesLabel->SetNumber(m_board ? m_board->GetDieCount() : 0, 6, 3, -10, 0);
    if (m_scoreLabel) m_scoreLabel->SetNumber(*m_score, 120, 3, -10, 0);
}

bool CGame::IsLayoutName(const std::string& name) { return ::IsLayoutName(name); }

void CGame::Update(int elapsedMs) {
    if (!m_board || m_board->IsGameOver()) return;
    m_board->SetPointer(m_pointerX, m_pointerY);
    m_board->Update(elapsedMs);
}

bool CGame::OnLeftClick(int x, int y) {
    if (!m_board) return false;
    m_board->Click(x, y);
    RefreshLabels();
    return false;
}

bool CGame::OnRightClick(int x, int y) { return false; }

void CGame::OnKeyDown(int key, int modifiers) {}

void CGame::OnCommand(CLabel* widget) {}

void CGame::Undo() {
    if (!m_board || !m_board->Undo()) return;
    RefreshLabels();
    TheSound.Play(SoundUndo, false);
}

void CGame::Show(bool on) {
    for (CLabel* l : {m_scoreLabel, m_tilesLabel}) {
        if (!l) continue;
        if (on) l->Show();
        else l->Hide();
    }
    if (m_board) m_board->Show(on);
}

bool CGame::SeekSection(CTokenReader& reader) { return ::SeekSection(reader, kGameSectionMarker); }

void CGame::ReadSection(CTokenReader& reader) {
    if (!m_board || reader.AtEnd() || !m_kind->sectionMarker) return;
    if (SeekOwnSection(reader)) m_board->ReadState(reader);
    RefreshLabels();
}

void CGame::LoadFromStore(OPropertyFile& store) {
    if (!m_board) return;
    m_board->LoadFromStore(store);
    RefreshLabels();
}

bool CGame::HoldsBoard() { return m_board && (m_board->GetDieCount() > 0 || !m_board->Removed().empty()); }

}  // namespace NMahJong
