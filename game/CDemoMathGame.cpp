#include "game/CDemoMathGame.h"

#include <cstdlib>
#include <ctime>

#include "engine/OSound.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"
#include "interface/SoundIds.h"

namespace NMahJong {

// --- the board ---

CDemoMathGameField::CDemoMathGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                                       int* score, bool record)
    : CMathGameField(cfg, scene, layoutPath, score), m_recording(record) {}

SDemoMove CDemoMathGameField::TakeMove() {
    SDemoMove m = m_move;
    m_move = SDemoMove();
    return m;
}

void CDemoMathGameField::ResolveMove() {
    if (m_move.x1 == -1) return;
    ResolveDemoMove(m_board, m_move, m_demo_first, m_demo_second);
    m_move = SDemoMove();
}

void CDemoMathGameField::RemoveSelectedPair() {
    CMathGameField::RemoveSelectedPair();
    // The pair just removed is the last two of the removing list.
    if (m_removing.size() < 2) return;
    const CDie* a = m_removing[m_removing.size() - 2];
    const CDie* b = m_removing.back();
    m_move = {a->GetX(), a->GetY(), b->GetX(), b->GetY()};
}

void CDemoMathGameField::Update(int elapsedMs) {
    if (m_recording) {
        CGameField::Update(elapsedMs);
        return;
    }
    if (m_demo_first && m_demo_second) {
        if (m_blink_countdown > 0) {
            --m_blink_countdown;
            m_demo_first->BlinkHint(elapsedMs);
            m_demo_second->BlinkHint(elapsedMs);
            return;
        }
        m_blink_countdown = kBlinkUpdates;
        AppendSymbol(m_demo_first);
        CDie* a = m_demo_first;
        CDie* b = m_demo_second;
        m_demo_first = m_demo_second = nullptr;
        ++m_pairs_removed;
        // This demonstration restarts its sounds.
        TakeOffPair(a, b, FixedPairPoints(), true);
    }
    if (m_removingFlag == 1) RemovalStep();
}

// --- the demonstration ---

CDemoMathGame::CDemoMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                             OPropertyFile* store, bool record)
    : CMathGame(layoutPath, cfg, scene, store, false), m_recording(record) {
    // The files are looked for before any board is made.
    ListDemos();
    if (!m_recording && m_demo_files.empty()) throw CENoDemos();
    m_demo_board = new CDemoMathGameField(cfg, scene, layoutPath, m_score, record);
    m_demo_board->StartNewGame();
    *m_score = 0;
    m_calc.Reset();
    if (m_recording) {
        m_demo_index = static_cast<int>(m_demo_files.size());
        WriteDemoHeader();
    } else {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        const int n = static_cast<int>(m_demo_files.size());
        m_demo_index = n == 1 ? 0 : std::rand() % n;
        LoadDemo();
    }
    RefreshLabels(m_demo_board);
}

CDemoMathGame::~CDemoMathGame() {
    if (m_recording && m_cfg)
        m_record_writer.SaveFile(DemoFilePath(m_cfg->m_work_dir, kMathDemoFolder, m_demo_index), false);
    delete m_demo_board;
}

void CDemoMathGame::ListDemos() {
    m_demo_files = ListDemoFiles(m_cfg ? m_cfg->m_work_dir : std::string(), kMathDemoFolder);
}

void CDemoMathGame::LoadDemo() {
    m_demo_reader.LoadFile(m_demo_files[static_cast<std::size_t>(m_demo_index)]);
    std::string word;
    if (m_demo_reader.AtEnd() || !m_demo_board->ReadFieldState(m_demo_reader) ||
        !m_calc.ReadSection(m_demo_reader) || !ReadTextToken(m_demo_reader, word)) {
        // A damaged head replays nothing.
        m_moves_ended = true;
        return;
    }
    m_compil_word = word;
    ShowEquation();
}

void CDemoMathGame::WriteDemoHeader() {
    m_demo_board->WriteFieldState(m_record_writer);
    m_calc.WriteSection(m_record_writer);
    WriteTextToken(m_record_writer, m_compil_word);
}

bool CDemoMathGame::OnLeftClick(int x, int y) {
    if (!m_recording) return false;
    const int before = m_demo_board->GetDieCount();
    m_demo_board->Click(x, y);
    RefreshLabels(m_demo_board);
    if (m_demo_board->GetDieCount() < before) WriteDemoMove(m_record_writer, m_demo_board->TakeMove());
    return false;
}

void CDemoMathGame::Update(int elapsedMs) {
    const std::string typed = m_demo_board->GetCompiledWord();
    if (typed != m_compil_word) {
        TakeTypedSymbols(*m_demo_board);
        ShowEquation();
    }
    m_bonus.FadeStep();
    RefreshLabels(m_demo_board);
    if (!m_recording && m_demo_board->IsIdle() && !m_moves_ended && !m_demo_reader.AtEnd()) {
        if (ReadDemoMove(m_demo_reader, m_move)) {
            m_demo_board->SetMove(m_move);
            m_demo_board->ResolveMove();
            TheSound.Play(SoundTileSelected, true);
        } else {
            m_moves_ended = true;
        }
    }
    m_bonus.Update(elapsedMs);
    m_demo_board->Update(elapsedMs);
}

bool CDemoMathGame::IsGameOver() {
    if (m_recording) return m_demo_board->IsGameOver() && m_demo_board->IsIdle();
    return (m_moves_ended || m_demo_reader.AtEnd()) && m_demo_board->IsIdle();
}

}  // namespace NMahJong
