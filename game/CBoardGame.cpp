#include "game/CBoardGame.h"

#include <cmath>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/GameWidgets.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "interface/CLabel.h"

namespace NMahJong {

namespace {

void SetNumberAt(CLabel* label, int n, const OPoint3& at) {
    if (label)
        label->SetNumber(n, static_cast<int>(std::trunc(at.x)), static_cast<int>(std::trunc(at.y)),
                         static_cast<int>(std::trunc(at.z)), 0);
}

}  // namespace

CBoardGame::CBoardGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background,
                       unsigned scorePieces, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                       OPropertyFile* store)
    : CAGame(cfg, scene, store), m_kind(&kind), m_makeBoard(std::move(makeBoard)), m_layoutPath(layoutPath) {
    m_background = new OClip();
    // The settings hold the kind's picture, read from the same path: share
    // its pixels instead of decoding a second 1.4 MB copy.
    const OClip* held = background;
    if (!held && cfg && kind.background) held = &cfg->Background(kind.background);
    if (held && (held->HasFrames() || background))
        m_background->CopyFrom(held);
    else if (cfg && kind.background)
        m_background->Load((cfg->*kind.background).c_str());
    m_background->SetPos(0, 0, 500);
    if (m_scene) m_scene->AddClip(m_background);
    m_scoreLabel = MakeLabel(scorePieces);
    m_tilesLabel = MakeLabel(3);
    if (m_scene) m_scene->SortClips();
    ListLayouts();
}

CBoardGame::~CBoardGame() {
    delete m_board;
    m_board = nullptr;
    if (m_scene && m_scene->HasClip(m_background)) m_scene->RemoveClip(m_background, true);
    else delete m_background;
    DropLabel(m_scoreLabel);
    DropLabel(m_tilesLabel);
}

CLabel* CBoardGame::MakeLabel(unsigned pieces) { return MakeGameLabel(m_cfg, m_scene, pieces); }

void CBoardGame::DropLabel(CLabel*& label) { DropGameWidget(m_scene, label); }

void CBoardGame::ListLayouts() { m_layouts = ListLayoutFiles(m_cfg ? m_cfg->m_work_dir : std::string()); }

void CBoardGame::StartListedLayout() {
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i] == m_layoutPath) {
            StartLayout(static_cast<int>(i));
            return;
        }
    if (m_layouts.empty()) CGameField::TellNoLayout();
}

void CBoardGame::StartLayout(int index) {
    if (!m_makeBoard || index < 0 || index >= static_cast<int>(m_layouts.size())) return;
    StartBoard(m_layouts[index]);
    // The board falls back to another layout when this one cannot be dealt.
    CurrentLayoutPath = m_board->LayoutPath();
}

void CBoardGame::StartBoard(const std::string& path) {
    if (!m_makeBoard) return;
    delete m_board;
    m_board = m_makeBoard(m_cfg, m_scene, path, m_score);
    m_board->StartNewGame();
    *m_score = 0;
    BoardStarted();
}

void CBoardGame::RefreshLabelsOf(const CGameField* board) {
    if (!m_cfg) return;
    SetNumberAt(m_tilesLabel, board ? board->GetDieCount() : 0, m_cfg->m_vdies);
    ShowScore();
}

void CBoardGame::ShowScore() {
    if (m_cfg) SetNumberAt(m_scoreLabel, *m_score, m_cfg->m_vscore);
}

bool CBoardGame::StepBoard(int elapsedMs) {
    if (!m_board || m_board->IsGameOver()) return false;
    m_board->SetPointer(m_pointerX, m_pointerY);
    m_board->Update(elapsedMs);
    return true;
}

bool CBoardGame::OnLeftClick(int x, int y) {
    if (!m_board) return false;
    m_board->Click(x, y);
    RefreshLabels();
    return false;
}

void CBoardGame::Show(bool on) {
    for (CLabel* l : {m_scoreLabel, m_tilesLabel}) {
        if (!l) continue;
        if (on) l->Show();
        else l->Hide();
    }
    if (m_board) m_board->Show(on);
}

void CBoardGame::Hint() {
    if (m_board) m_board->ForceHint();
}

void CBoardGame::SetTileSet(int index) {
    if (m_board) m_board->SetTileSet(index);
}

bool CBoardGame::IsGameOver() { return m_board && m_board->IsGameOver(); }

bool CBoardGame::IsDealing() { return m_board && m_board->IsDealing(); }

bool CBoardGame::HoldsBoard() { return m_board && m_board->HoldsTiles(); }

void CBoardGame::WriteSection(CTokenWriter& writer) {
    if (!m_board || !m_kind->sectionMarker) return;
    writer.WriteCStr(m_kind->sectionMarker).WriteChar(' ');
    m_board->WriteState(writer);
}

void CBoardGame::SaveFile() {
    if (!m_kind->sectionMarker) return;
    CTokenReader old;
    old.LoadFile(kSaveFile);
    CTokenWriter w;
    CopyOtherSections(old, m_kind->sectionMarker, w);
    WriteSection(w);
    w.SaveFile(kSaveFile, false);
}

bool CBoardGame::SeekOwnSection(CTokenReader& reader) {
    if (!m_board || reader.AtEnd() || !m_kind->sectionMarker) return false;
    reader.Seek(0);
    return SeekSection(reader, m_kind->sectionMarker);
}

void CBoardGame::SaveToStore(OPropertyFile& store) {
    if (m_board) m_board->SaveToStore(store);
}

}  // namespace NMahJong
