#include "game/CGame.h"

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OSound.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/GameWidgets.h"
#include "interface/SoundIds.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "interface/AMyEngine.h"
#include "interface/CLabel.h"

namespace NMahJong {

namespace {
constexpr const char* kSaveFile = "save.bin";

CGameField* MakeClassicBoard(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score) {
    return new CGameField(cfg, scene, layoutPath, score);
}
}  // namespace

CGame::CGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CGame(ClassicKind(), MakeClassicBoard, nullptr, layoutPath, cfg, scene, store) {}

CGame::CGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background,
             const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CAGame(cfg, scene, store), m_kind(&kind), m_makeBoard(makeBoard), m_layoutPath(layoutPath) {
    if (background) {
        m_background = new OClip(background);
    } else {
        m_background = new OClip();
        // The settings hold the kind's picture, read from the same path: share
        // its pixels instead of decoding a second 1.4 MB copy.
        const OClip* held = cfg && kind.background ? &cfg->Background(kind.background) : nullptr;
        if (held && held->HasFrames())
            m_background->CopyFrom(held);
        else if (cfg && kind.background)
            m_background->Load((cfg->*kind.background).c_str());
    }
    m_background->SetPos(0, 0, 500);
    if (m_scene) m_scene->AddClip(m_background);
    m_scoreLabel = MakeLabel(4);
    m_tilesLabel = MakeLabel(3);
    if (m_scene) m_scene->SortClips();
    ListLayouts();
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i] == m_layoutPath) {
            StartLayout(static_cast<int>(i));
            break;
        }
    if (m_layouts.empty()) CGameField::TellNoLayout();
}

CGame::~CGame() {
    delete m_board;
    m_board = nullptr;
    if (m_scene && m_scene->HasClip(m_background)) m_scene->RemoveClip(m_background, true);
    else delete m_background;
    DropLabel(m_scoreLabel);
    DropLabel(m_tilesLabel);
}

CLabel* CGame::MakeLabel(unsigned pieces) { return MakeGameLabel(m_cfg, m_scene, pieces); }

void CGame::DropLabel(CLabel*& label) { DropGameWidget(m_scene, label); }

void CGame::RefreshLabels() {
    if (m_tilesLabel) m_tilesLabel->SetNumber(m_board ? m_board->GetDieCount() : 0, 6, 3, -10, 0);
    if (m_scoreLabel) m_scoreLabel->SetNumber(*m_score, 120, 3, -10, 0);
}

void CGame::ListLayouts() {
    m_layouts = ListLayoutFiles(m_cfg ? m_cfg->m_work_dir : std::string());
}

bool CGame::IsLayoutName(const std::string& name) { return ::IsLayoutName(name); }

void CGame::StartLayout(int index) {
    if (index < 0 || index >= static_cast<int>(m_layouts.size())) return;
    StartBoard(m_layouts[index]);
    // The board falls back to another layout when this one cannot be dealt.
    CurrentLayoutPath = m_board->LayoutPath();
}

void CGame::StartBoard(const std::string& path) {
    delete m_board;
    m_board = m_makeBoard(m_cfg, m_scene, path, m_score);
    m_board->StartNewGame();
    *m_score = 0;
    RefreshLabels();
}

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

void CGame::Hint() {
    if (m_board) m_board->ForceHint();
}

void CGame::SetTileSet(int index) {
    if (m_board) m_board->SetTileSet(index);
}

void CGame::Show(bool on) {
    for (CLabel* l : {m_scoreLabel, m_tilesLabel}) {
        if (!l) continue;
        if (on) l->Show();
        else l->Hide();
    }
    if (m_board) m_board->Show(on);
}

void CGame::WriteSection(CTokenWriter& writer) {
    if (!m_board || !m_kind->sectionMarker) return;
    writer.WriteCStr(m_kind->sectionMarker).WriteChar(' ');
    m_board->WriteState(writer);
}

void CGame::SaveFile() {
    CTokenReader old;
    old.LoadFile(kSaveFile);
    CTokenWriter w;
    CopyOtherSections(old, m_kind->sectionMarker ? m_kind->sectionMarker : kGameSectionMarker, w);
    WriteSection(w);
    w.SaveFile(kSaveFile, false);
}

bool CGame::SeekSection(CTokenReader& reader) { return ::SeekSection(reader, kGameSectionMarker); }

void CGame::ReadSection(CTokenReader& reader) {
    if (!m_board || reader.AtEnd() || !m_kind->sectionMarker) return;
    reader.Seek(0);
    if (::SeekSection(reader, m_kind->sectionMarker)) m_board->ReadState(reader);
    RefreshLabels();
}

void CGame::SaveToStore(OPropertyFile& store) {
    if (m_board) m_board->SaveToStore(store);
}

void CGame::LoadFromStore(OPropertyFile& store) {
    if (!m_board) return;
    m_board->LoadFromStore(store);
    RefreshLabels();
}

bool CGame::IsGameOver() { return m_board && m_board->IsGameOver(); }

bool CGame::IsDealing() { return m_board && m_board->IsDealing(); }

bool CGame::HoldsBoard() { return m_board && m_board->HoldsTiles(); }

}  // namespace NMahJong
