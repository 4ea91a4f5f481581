// The arithmetic demonstration: a recorded arithmetic game replayed from a
// random file of data/MDemo/. The file's head gives the board, the
// calculator and the equation; each move then blinks its pair for 40 updates
// and removes it, and the typed symbols run through the calculator as in
// play, bonuses included. It ignores all input. A record mode writes a new
// file from a game played by clicks.
#pragma once

#include <string>
#include <vector>

#include "game/CMathGame.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"

namespace NMahJong {

class CDemoMathGameField : public CMathGameField {
public:
    static constexpr int kBlinkUpdates = 40;

    CDemoMathGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score,
                       bool record);

    void Update(int elapsedMs) override;
    void RemoveSelectedPair() override;

    void SetMove(const SDemoMove& move) { m_move = move; }
    // The cells of the pair last removed in record mode; none afterwards.
    SDemoMove TakeMove();
    // The move's cells to the pair to remove: only two distinct tiles, each
    // the front-most at its cell; otherwise no pair. The cells are used up.
    void ResolveMove();
    // Forgets a chosen pair without removing it.
    void ClearMove() { m_demo_first = m_demo_second = nullptr; }
    bool IsIdle() const { return m_removingFlag == 0 && !m_demo_first; }
    CDie* DemoFirst() const { return m_demo_first; }
    CDie* DemoSecond() const { return m_demo_second; }
    int BlinkCountdown() const { return m_blink_countdown; }
    int PairsRemoved() const { return m_pairs_removed; }

private:
    SDemoMove m_move;
    bool m_recording;
    CDie* m_demo_first = nullptr;
    CDie* m_demo_second = nullptr;
    int m_blink_countdown = kBlinkUpdates;
    int m_pairs_removed = 0;
};

class CDemoMathGame : public CMathGame {
public:
    struct CENoDemos : CNoDemoFiles {};

    // Throws CENoDemos when not recording and no demonstration file is found;
    // no board is made then.
    CDemoMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
                  bool record);
    ~CDemoMathGame() override;

    void Update(int elapsedMs) override;
    bool OnLeftClick(int x, int y) override;
    void OnKeyDown(int, int) override {}
    void OnCommand(CLabel*) override {}
    void Undo() override {}
    void Hint() override {}
    void SetTileSet(int) override {}
    void Show(bool) override {}
    // A demonstration has no game of the player to write.
    void WriteSection(CTokenWriter&) override {}
    void SaveFile() override {}
    void ReadSection(CTokenReader&) override {}
    void SaveToStore(OPropertyFile&) override {}
    void LoadFromStore(OPropertyFile&) override {}
    bool IsGameOver() override;
    bool IsDealing() override { return false; }
    bool HoldsBoard() override { return m_demo_board && m_demo_board->HoldsTiles(); }
    int DemoPairsRemoved() override { return m_demo_board->PairsRemoved(); }

    static bool IsDemoName(const std::string& name) { return IsDemoFileName(name, kMathDemoFolder); }
    CDemoMathGameField* DemoBoard() const { return m_demo_board; }
    const std::vector<std::string>& DemoFiles() const { return m_demo_files; }
    int DemoIndex() const { return m_demo_index; }
    const SDemoMove& LastMove() const { return m_move; }

private:
    void ListDemos();
    void LoadDemo();
    void WriteDemoHeader();

    CDemoMathGameField* m_demo_board = nullptr;
    bool m_recording;
    std::vector<std::string> m_demo_files;
    int m_demo_index = 0;
    SDemoMove m_move;
    CTokenWriter m_record_writer;
    CTokenReader m_demo_reader;
    bool m_moves_ended = false;  // a damaged move ends the replay
};

}  // namespace NMahJong
