// The running game of the game screen: the one game object (a game, a
// demonstration or the layout editor) with what it is as one state, the
// demonstration swap, the snapshot of the player's game while a
// demonstration or the editor runs, and the saved game of the options file.
// A plain class: the game screen owns it and keeps the widgets, the labels
// and the option fields; the session keeps the game.
#pragma once

#include <map>
#include <string>

#include "engine/OPropertyFile.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"

class CMahJongCfg;
class OEngine;

namespace NMahJong {

class CAGame;
struct SGameKind;

class CGameSession {
public:
    enum class EState {
        Playing,  // a game of the player (or no game yet)
        Demo,     // a demonstration runs in place of the player's game
        Editor,   // the layout editor runs; the game before it is pushed
    };

    CGameSession() = default;
    ~CGameSession();
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    // What the factories are given: the settings, the screen the game draws
    // on and the options store.
    void Attach(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* options);
    // The factories this session uses for a kind in place of its row's (a
    // test's stand-ins); a null one leaves the row's.
    void UseFactories(int playing, GameFactory makeGame, GameFactory makeDemo);
    // The factory of the kind's game or demonstration; null when it has none.
    GameFactory Factory(const SGameKind& kind, bool demo) const;

    CAGame* Game() const { return game_; }
    EState State() const { return state_; }
    bool DemoRunning() const { return state_ == EState::Demo; }
    bool EditorRunning() const { return state_ == EState::Editor; }

    // Deletes the game and makes the kind's game over the layout (the
    // editor's row gives the editor state, every other row Playing).
    void MakeGame(const SGameKind& kind, const std::string& layoutPath);
    void DeleteGame();

    // --- the demonstration swap ---
    // The player's game must be pushed first (PushGame): then the game is
    // deleted and the kind's demonstration made over the layout; the same
    // starts a demonstration that ended again. A demonstration that cannot
    // be made (no factory, the factory answers null or finds no
    // demonstration files) gives the kind's game back, made anew and not
    // yet restored (PopGame does): false.
    // Stopping a demonstration is making the game again (MakeGame).
    bool StartDemo(const SGameKind& kind, const std::string& layoutPath);

    // --- the snapshot ---
    // The pushed settings and the pushed game's store keys.
    OPropertyFile& Settings() { return settings_; }
    bool SettingsPushed() const { return settingsPushed_; }
    void SetSettingsPushed(bool pushed) { settingsPushed_ = pushed; }
    // The game's section into the snapshot, its keys into the settings store.
    void PushGame();
    // The snapshot's section back into the (new) game; the settings store is
    // emptied.
    void PopGame();

    // --- the saved game of the options file ---
    // The game's keys, and whether the editor runs: then "UndoBuffer" holds
    // the settings store, the game that ran before the editor.
    void SaveGame(OPropertyFile& options);
    // The game from the options store, or from its "UndoBuffer" when the
    // file was written while the editor ran.
    void RestoreSaved(OPropertyFile& options);

private:
    CAGame* Make(const SGameKind& kind, const std::string& layoutPath, bool demo) const;

    CMahJongCfg* cfg_ = nullptr;
    OEngine* scene_ = nullptr;
    OPropertyFile* options_ = nullptr;
    CAGame* game_ = nullptr;
    EState state_ = EState::Playing;
    struct SFactories {
        GameFactory makeGame = nullptr;
        GameFactory makeDemo = nullptr;
    };
    std::map<int, SFactories> factories_;  // by EPlayingGame
    CTokenWriter snapshotWriter_;
    CTokenReader snapshotReader_;
    OPropertyFile settings_;
    bool settingsPushed_ = false;
};

}  // namespace NMahJong
