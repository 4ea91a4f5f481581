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

void CGame::Undo() {
    // An undo that the board refuses leaves the labels alone and stays silent.
    if (!m_board || !m_board->Undo()) return;
    RefreshLabels();
    TheSound.Play(SoundUndo, false);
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

}  // namespace NMahJong
