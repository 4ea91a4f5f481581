// The demonstrations that replay a recorded game from a file of their kind's
// folder (the word and arithmetic ones). The board rebuilds the recorded
// deal from the file's head, then each recorded move blinks its pair for 40
// updates and removes it for the board's fixed pair points, while the game's
// own logic (words, equations, bonuses) runs on it as in play. In record mode
// (no screen turns it on) the demonstration plays like its game and writes
// the game as a new file of the folder when it goes.
//
// The game class, made without a board of its own, gives the head of a file
// and its per-frame logic on the demonstration's board: ReadRecordedHead,
// WriteRecordedHead, FollowRecordedBoard, and its BonusBar.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/OEngine.h"
#include "engine/OSound.h"
#include "game/CDemoBoard.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"
#include "interface/SoundIds.h"

namespace NMahJong {

template <class Board>
class TReplayBoard : public Board {
public:
    static constexpr int kBlinkUpdates = 40;

    TReplayBoard(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score, bool record)
        : Board(cfg, scene, layoutPath, score), m_record(record) {}

    // Recording: the board's own update. Replaying: the shown pair blinks,
    // then leaves the board; the removal step runs.
    void Update(int elapsedMs) override {
        if (m_record) {
            Board::Update(elapsedMs);
            return;
        }
        if (m_shownFirst) {
            if (m_blinkCountdown > 0) {
                --m_blinkCountdown;
                m_shownFirst->BlinkHint(elapsedMs);
                m_shownSecond->BlinkHint(elapsedMs);
                Blinking(m_shownFirst);
                return;
            }
            RemoveShownPair();
        }
        if (this->m_removingFlag == 1) this->RemovalStep();
    }
    // Recording: the cells of the removed pair become the pending move.
    void RemoveSelectedPair() override {
        if (m_record && this->m_first && this->m_second)
            m_move = {this->m_first->GetX(), this->m_first->GetY(), this->m_second->GetX(),
                      this->m_second->GetY()};
        Board::RemoveSelectedPair();
    }

    void SetX1(int v) { m_move.x1 = v; }
    void SetY1(int v) { m_move.y1 = v; }
    void SetX2(int v) { m_move.x2 = v; }
    void SetY2(int v) { m_move.y2 = v; }
    void SetMove(const SDemoMove& move) { m_move = move; }
    int TakeX1() { return Take(m_move.x1); }
    int TakeY1() { return Take(m_move.y1); }
    int TakeX2() { return Take(m_move.x2); }
    int TakeY2() { return Take(m_move.y2); }
    // The pending move (recording: the pair last removed); none afterwards.
    SDemoMove TakeMove() {
        const SDemoMove m = m_move;
        m_move = SDemoMove();
        return m;
    }
    // The pending move's pair, shown from the next update: only two distinct
    // tiles, each the front-most at its cell; otherwise no pair. The move is
    // used up.
    void ResolveMove() {
        if (m_move.x1 == -1) return;
        ResolveDemoMove(this->m_board, m_move, m_shownFirst, m_shownSecond);
        m_move = SDemoMove();
    }
    // Forgets a shown pair without removing it.
    void ClearMove() { m_shownFirst = m_shownSecond = nullptr; }
    // No removal runs and no pair is shown.
    bool IsIdle() const { return !this->IsRemoving() && !m_shownFirst; }
    // The kind's demonstration plays its sounds from the start.
    virtual bool RestartsSounds() const { return false; }

    CDie* ShownFirst() const { return m_shownFirst; }
    CDie* ShownSecond() const { return m_shownSecond; }
    int BlinkCountdown() const { return m_blinkCountdown; }
    int PairsRemoved() const { return m_pairsRemoved; }

protected:
    // Each blinking update of a shown pair, by its first tile.
    virtual void Blinking(const CDie* first) {}

private:
    static int Take(int& v) {
        const int r = v;
        v = -1;
        return r;
    }
    void RemoveShownPair() {
        m_blinkCountdown = kBlinkUpdates;
        ++m_pairsRemoved;
        this->TakeOffPair(m_shownFirst, m_shownSecond, this->FixedPairPoints(), RestartsSounds());
    }

    SDemoMove m_move;
    bool m_record;
    CDie* m_shownFirst = nullptr;
    CDie* m_shownSecond = nullptr;
    int m_blinkCountdown = kBlinkUpdates;
    int m_pairsRemoved = 0;
};

template <class Game, class Board>
class TReplayDemo : public TDemoGame<Game> {
public:
    // No demonstration file to replay.
    class CENoDemos : public CNoDemoFiles {};

    // Throws CENoDemos when not recording and the folder holds no file;
    // then no board is made. Otherwise the board is dealt on the layout and
    // replaced by the head of a file chosen at random (recording: the dealt
    // board starts the file). The game's own board stays null.
    TReplayDemo(const SDemoFolder& folder, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                OPropertyFile* store, bool record)
        : TDemoGame<Game>(nullptr, layoutPath, cfg, scene, store), m_folder(&folder), m_record(record) {
        m_files = ListDemoFiles(cfg ? cfg->m_work_dir : std::string(), folder);
        if (!m_record && m_files.empty()) throw CENoDemos();
        m_demoBoard = new Board(cfg, scene, layoutPath, this->m_score, record);
        m_demoBoard->StartNewGame();
        *this->m_score = 0;
        this->BoardStarted();
        if (m_record) {
            m_fileIndex = static_cast<int>(m_files.size());
            this->WriteRecordedHead(*m_demoBoard, m_recorder);
        } else {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            const int n = static_cast<int>(m_files.size());
            m_fileIndex = n == 1 ? 0 : std::rand() % n;
            // A file whose head cannot be read is a demonstration that has ended.
            if (!m_reader.LoadFile(m_files[static_cast<std::size_t>(m_fileIndex)]) ||
                !this->ReadRecordedHead(*m_demoBoard, m_reader))
                m_reader.Reset();
        }
        this->RefreshLabelsOf(m_demoBoard);
        if (this->m_scene) this->m_scene->SortClips();
    }
    // Recording: the file is written first; then the board goes.
    ~TReplayDemo() override {
        if (m_record && this->m_cfg)
            m_recorder.SaveFile(DemoFilePath(this->m_cfg->m_work_dir, *m_folder, m_fileIndex), false);
        delete m_demoBoard;
    }
    TReplayDemo(const TReplayDemo&) = delete;
    TReplayDemo& operator=(const TReplayDemo&) = delete;

    void Update(int elapsedMs) override {
        Board* board = m_demoBoard;
        this->FollowRecordedBoard(*board);
        this->BonusBar().FadeStep();
        this->RefreshLabelsOf(board);
        if (!m_record && board->IsIdle() && !m_reader.AtEnd()) {
            if (ReadDemoMove(m_reader, m_move)) {
                board->SetMove(m_move);
                board->ResolveMove();
                TheSound.Play(SoundTileSelected, board->RestartsSounds());
            } else {
                m_reader.Reset();  // a damaged move ends the replay
            }
        }
        board->SetPointer(this->m_pointerX, this->m_pointerY);
        board->Update(elapsedMs);
        this->BonusBar().Update(elapsedMs);
    }
    // Recording only: the click goes to the board, a removed pair to the file.
    bool OnLeftClick(int x, int y) override {
        if (!m_record) return false;
        m_demoBoard->Click(x, y);
        this->RefreshLabelsOf(m_demoBoard);
        const SDemoMove m = m_demoBoard->TakeMove();
        if (m.x1 != -1) WriteDemoMove(m_recorder, m);
        return false;
    }
    // Replaying: the moves have ended and the board is idle. Recording: the
    // board is over and idle.
    bool IsGameOver() override {
        if (m_record) return m_demoBoard->IsGameOver() && m_demoBoard->IsIdle();
        return m_reader.AtEnd() && m_demoBoard->IsIdle();
    }
    bool HoldsBoard() override { return m_demoBoard && m_demoBoard->HoldsTiles(); }
    int DemoPairsRemoved() override { return DemoBoard()->PairsRemoved(); }

    Board* DemoBoard() const { return m_demoBoard; }
    const std::vector<std::string>& Files() const { return m_files; }
    int FileIndex() const { return m_fileIndex; }
    // The move read last.
    const SDemoMove& LastMove() const { return m_move; }

private:
    Board* m_demoBoard = nullptr;
    const SDemoFolder* m_folder;
    bool m_record;
    std::vector<std::string> m_files;
    int m_fileIndex = 0;
    SDemoMove m_move;
    CTokenWriter m_recorder;
    CTokenReader m_reader;
};

}  // namespace NMahJong
