// The base of every game object: the game screen owns one at a time and drives
// it only through these virtual operations. Also the game states and faces;
// the kind numberings are those of the kind table (GameKinds.h).
#pragma once

#include <string>

#include "game/GameKinds.h"

class CLabel;
class CMahJongCfg;
class CTokenReader;
class CTokenWriter;
class OEngine;
class OPropertyFile;

namespace NMahJong {

// What GetState answers: -1 running; 0 leave this game; 1, 2 or 5 switch to
// that EPlayingGame. Any value but -1 makes the screen delete the game.
enum EGameState : int {
    StateRunning = -1,
    StateLeave = 0,
};

// Classic faces: 0 to 33 four times each, then two bonus groups of four faces
// with one tile each; faces of a bonus group match one another.
constexpr int kClassicFaces = 34;
constexpr int kBonusGroupA = 34;  // 34 to 37
constexpr int kBonusGroupB = 38;  // 38 to 41
constexpr int kNoMatchFace = 42;  // this face and above match nothing

class CAGame {
public:
    // Resets the running score to 0.
    CAGame(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    virtual ~CAGame() = default;
    CAGame(const CAGame&) = delete;
    CAGame& operator=(const CAGame&) = delete;

    virtual void Update(int elapsedMs) = 0;
    // True when the click was used.
    virtual bool OnLeftClick(int x, int y) = 0;
    virtual bool OnRightClick(int x, int y) = 0;
    virtual void OnKeyDown(int key, int modifiers) = 0;
    virtual void OnCommand(CLabel* widget) = 0;
    virtual void Undo() {}
    virtual void Hint() {}
    virtual int GetState() { return m_state; }
    virtual void SetTileSet(int index) {}
    virtual void Show(bool on) {}
    virtual void WriteSection(CTokenWriter& writer) {}
    virtual void SaveFile() {}
    virtual void ReadSection(CTokenReader& reader) {}
    virtual void SaveToStore(OPropertyFile& store) {}
    virtual void LoadFromStore(OPropertyFile& store) {}
    virtual bool IsGameOver() { return false; }
    virtual bool IsDealing() { return false; }
    // Whether the game holds a board that was dealt or restored: tiles on it
    // or removed from it. A layout that could not be dealt, or a stored game
    // that was refused, leaves none; such a game is never saved over the
    // stored one. Kinds without a board answer true.
    virtual bool HoldsBoard() { return true; }
    // A demonstration: the pairs it has removed by itself so far. The game
    // screen starts an ended demonstration again only when it removed one.
    virtual int DemoPairsRemoved() { return 0; }

    int* Score() const { return m_score; }
    // Where the pointer is, in window client coordinates; the game screen
    // tells the game before each update, so that no board asks for it.
    void SetPointer(int x, int y) {
        m_pointerX = x;
        m_pointerY = y;
    }

protected:
    CMahJongCfg* m_cfg;
    OEngine* m_scene;
    int m_state = StateRunning;
    int* m_score;
    OPropertyFile* m_store;
    int m_pointerX = -1, m_pointerY = -1;
};

}  // namespace NMahJong

// The running score of the game screen. The game screen points it at its own
// score field; until it does, games keep the score in a place of their own.
extern int* TheRunningScore;

// The layout path of the running game, empty until a layout was started; the
// game picker reads it.
extern std::string CurrentLayoutPath;
