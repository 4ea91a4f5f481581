#include "game/CDemoWordGame.h"

#include "engine/OEngine.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"
#include "interface/SoundIds.h"

namespace NMahJong {

// --- board ---

CDemoWordGameField::CDemoWordGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                                       int* score, bool record)
    : CWordGameField(cfg, scene, layoutPath, score), m_record(record) {}

void CDemoWordGameField::RemoveSelectedPair() {
    if (m_record && m_first && m_second)
        m_move = {m_first->GetX(), m_first->GetY(), m_second->GetX(), m_second->GetY()};
    CWordGameField::RemoveSelectedPair();
}

void CDemoWordGameField::ResolveMove() {
    if (m_move.x1 == -1) return;
    CDie *first = nullptr, *second = nullptr;
    if (ResolveDemoMove(m_board, m_move, first, second)) {
        m_shownFirst = first;
        m_shownSecond = second;
    }
    m_move = SDemoMove();
}

void CDemoWordGameField::RemoveShownPair() {
    m_blinkCountdown = kBlinkUpdates;
    m_word += Letter(m_shownFirst);
    CDie* a = m_shownFirst;
    CDie* b = m_shownSecond;
    m_shownFirst = m_shownSecond = nullptr;
    ++m_pairsRemoved;
    TakeOffPair(a, b, FixedPairPoints());
}

void CDemoWordGameField::Update(int elapsedMs) {
    if (m_record) {
        CWordGameField::Update(elapsedMs);
        return;
    }
    if (m_shownFirst) {
        if (m_blinkCountdown > 0) {
            --m_blinkCountdown;
            m_shownFirst->BlinkHint(0);
            m_shownSecond->BlinkHint(0);
            m_hintText = m_word + Letter(m_shownFirst);
            return;
        }
        RemoveShownPair();
    }
    if (m_removingFlag == 1) RemovalStep();
}

// --- game ---

CDemoWordGame::CDemoWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                             OPropertyFile* store, bool record)
    : CWordGame(layoutPath, cfg, scene, store), m_record(record) {
    delete m_board;
    m_board = nullptr;
    // The files first: without one nothing more is made.
    m_files = ListDemoFiles(cfg ? cfg->m_work_dir : std::string(), kWordDemoFolder);
    if (!m_record && m_files.empty()) throw CENoDemos();
    m_demoBoard = new CDemoWordGameField(cfg, scene, layoutPath, m_score, m_record);
    if (m_record) {
        m_demoBoard->StartNewGame();
        m_fileIndex = static_cast<int>(m_files.size());
        m_demoBoard->WriteFieldState(m_recorder);
    } else {
        m_fileIndex = m_files.size() == 1 ? 0 : Random(static_cast<int>(m_files.size()));
        // A file whose board cannot be read is a demonstration that has ended.
        if (!m_reader.LoadFile(m_files[m_fileIndex]) || !m_demoBoard->ReadFieldState(m_reader))
            m_reader.Reset();
    }
    RefreshCounts(m_demoBoard);
    if (m_scene) m_scene->SortClips();
}

CDemoWordGame::~CDemoWordGame() {
    if (m_record && m_cfg)
        m_recorder.SaveFile(DemoFilePath(m_cfg->m_work_dir, kWordDemoFolder, m_fileIndex), false);
    delete m_demoBoard;
    m_demoBoard = nullptr;
}

void CDemoWordGame::Update(int elapsedMs) {
    FollowWord(*m_demoBoard);
    FollowHint(*m_demoBoard);
    RefreshCounts(m_demoBoard);
    if (!m_record && m_demoBoard->IsIdle() && !m_reader.AtEnd()) {
        if (ReadDemoMove(m_reader, m_readMove)) {
            m_demoBoard->SetX1(m_readMove.x1);
            m_demoBoard->SetY1(m_readMove.y1);
            m_demoBoard->SetX2(m_readMove.x2);
            m_demoBoard->SetY2(m_readMove.y2);
            m_demoBoard->ResolveMove();
            TheSound.Play(SoundTileSelected, false);
        } else {
            m_reader.Reset();  // a damaged move ends the replay
        }
    }
    m_bonusBar.FadeStep();
    m_demoBoard->SetPointer(m_pointerX, m_pointerY);
    m_demoBoard->Update(elapsedMs);
    m_bonusBar.Update(elapsedMs);
}

bool CDemoWordGame::OnLeftClick(int x, int y) {
    if (!m_record) return false;
    m_demoBoard->Click(x, y);
    RefreshCounts(m_demoBoard);
    const int x1 = m_demoBoard->TakeX1(), y1 = m_demoBoard->TakeY1();
    const int x2 = m_demoBoard->TakeX2(), y2 = m_demoBoard->TakeY2();
    if (x1 != -1) WriteDemoMove(m_recorder, {x1, y1, x2, y2});
    return false;
}

bool CDemoWordGame::IsGameOver() {
    if (m_record) return m_demoBoard->IsGameOver();
    return m_reader.AtEnd() && m_demoBoard->IsIdle();
}

}  // namespace NMahJong
