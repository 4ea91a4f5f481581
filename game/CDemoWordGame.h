// The word demonstration: replays a recorded word game from a random file of
// the word demonstration folder. The recorded board is rebuilt, then each
// recorded pair blinks for 40 updates and is removed, while the word, bonus
// and hint logic of the word game runs on its letters as in play. In record
// mode (no screen turns it on) it plays like the word game and writes the
// game as a new demonstration file when it goes.
#pragma once

#include <string>
#include <vector>

#include "game/CTokenStream.h"
#include "game/CWordGame.h"
#include "game/DemoFiles.h"

namespace NMahJong {

class CDemoWordGameField : public CWordGameField {
public:
    static constexpr int kBlinkUpdates = 40;

    CDemoWordGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score,
                       bool record);

    void Update(int elapsedMs) override;
    // Recording: the cells of the removed pair become the pending move.
    void RemoveSelectedPair() override;

    void SetX1(int v) { m_move.x1 = v; }
    void SetY1(int v) { m_move.y1 = v; }
    void SetX2(int v) { m_move.x2 = v; }
    void SetY2(int v) { m_move.y2 = v; }
    int TakeX1() { return Take(m_move.x1); }
    int TakeY1() { return Take(m_move.y1); }
    int TakeX2() { return Take(m_move.x2); }
    int TakeY2() { return Take(m_move.y2); }
    // No removal runs and no pair is shown.
    bool IsIdle() const { return !IsRemoving() && !m_shownFirst; }
    // The pending move's pair, shown from the next update; a move that does
    // not name two distinct tiles is dropped.
    void ResolveMove();

    CDie* ShownFirst() const { return m_shownFirst; }
    CDie* ShownSecond() const { return m_shownSecond; }
    int BlinkCountdown() const { return m_blinkCountdown; }
    int PairsRemoved() const { return m_pairsRemoved; }

private:
    static int Take(int& v) {
        const int r = v;
        v = -1;
        return r;
    }
    void RemoveShownPair();

    SDemoMove m_move;
    bool m_record;
    CDie* m_shownFirst = nullptr;
    CDie* m_shownSecond = nullptr;
    int m_blinkCountdown = kBlinkUpdates;
    int m_pairsRemoved = 0;
};

class CDemoWordGame : public CWordGame {
public:
    // No demonstration file to replay.
    class CENoDemos : public CNoDemoFiles {};

    // Throws CENoDemos when not recording and the folder holds no file;
    // then no board is made.
    CDemoWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
                  bool record = false);
    ~CDemoWordGame() override;

    void Update(int elapsedMs) override;
    bool OnLeftClick(int x, int y) override;
    bool OnRightClick(int x, int y) override { return false; }
    void OnKeyDown(int key, int modifiers) override {}
    void OnCommand(CLabel* widget) override {}
    void Undo() override {}
    void Hint() override {}
    void SetTileSet(int index) override {}
    void Show(bool on) override {}
    // The player's game is saved around a demonstration, never the demonstration.
    void WriteSection(CTokenWriter& writer) override {}
    void SaveFile() override {}
    void ReadSection(CTokenReader& reader) override {}
    void SaveToStore(OPropertyFile& store) override {}
    void LoadFromStore(OPropertyFile& store) override {}
    bool IsGameOver() override;
    bool IsDealing() override { return false; }
    bool HoldsBoard() override { return m_demoBoard && m_demoBoard->HoldsTiles(); }
    int DemoPairsRemoved() override { return m_demoBoard->PairsRemoved(); }

    CDemoWordGameField* DemoBoard() const { return m_demoBoard; }
    const std::vector<std::string>& Files() const { return m_files; }
    int FileIndex() const { return m_fileIndex; }

private:
    CDemoWordGameField* m_demoBoard = nullptr;
    bool m_record;
    std::vector<std::string> m_files;
    int m_fileIndex = 0;
    SDemoMove m_readMove;
    CTokenWriter m_recorder;
    CTokenReader m_reader;
};

}  // namespace NMahJong
