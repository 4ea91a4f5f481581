// The game screen: the 800 x 600 screen on which the games run. It owns the
// screen-layout settings and the tile sets found on disk, makes and replaces
// the running game object by the running game class, forwards the player's
// input to it, ticks it, watches for its end, keeps a snapshot of the real
// game while a demonstration or the editor runs, and saves and restores the
// running game through the options file.
#pragma once

#include <string>
#include <vector>

#include "game/CAGame.h"
#include "game/CMahJongCfg.h"
#include "screens/AGameWnd.h"

class CBubleButton;
class CLabel;

namespace NMahJong {

class CAGame;
struct SGameKind;

class BattleField : public AGameWnd {
public:
    BattleField(OWindow* owner, int x, int y, int w, int h);
    // Deletes the game, the settings' layer pictures and glyph-font copy and
    // every tile-set clip.
    ~BattleField() override;

    void Tick(int elapsedMs) override;
    OClip* OnLButtonUp(int x, int y) override;
    bool OnRButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override;
    using AGameWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    // The base activation, then the opening menu is requested.
    void Activate(OEngine** activeSlot) override;

    void NewGame() override;
    void SaveOptions() override;
    // The options screen's "Ok" writes the options it shows that are
    // game-screen keys (the removal effect, the tile sets) with the others.
    void OnOptionsApplied() override;
    void LoadOptions(bool atStartup) override;
    void PushSettings() override;
    void PopSettings() override;
    void StartDemo(bool push) override;
    void StopDemo(bool restore) override;
    void ShowGameOver() override;
    // The game screen never pauses.
    void Pause() override {}
    void Resume() override {}
    void InitGame() override;
    bool IsGameOver() override;

    void ApplyTileSet(int index);
    // Hides the game's tiles, or shows them with the deal-in.
    void ShowGame(bool on);
    // Whether ShowGame(false) hid the running game and nothing showed it since.
    bool GameHidden() const { return gameHidden_; }
    void ShowKindLabel();

    // The game-screen keys of the options file: the running and the last game
    // class, the layout and the tile-set indexes.
    void LoadGameSettings();
    void SaveGameSettings();
    // A layout that is no longer listed gives way to the first one listed.
    void KeepListedLayout();
    // Fills the four tile-set lists of the settings from their folders. A
    // list left without a usable tile set ends the program like a missing
    // required file.
    void LoadTileSets();
    // "sk", then only digits up to the four-character extension.
    static bool IsTileSetFileName(const std::string& name);

    // --- read and set by the other screens ---
    int m_last_game = -1;
    int m_playing_game = PlayingClassic;
    std::string LayoutPath;  // the full path of the current layout file
    CMahJongCfg Cfg;
    bool NewGameArmed = false;
    bool SavedGamePresent = false;
    bool OpenMenuRequest = true;
    bool EditorRunning() const { return Session.EditorRunning(); }

    CAGame* Game() const { return Session.Game(); }
    CBubleButton* HintButton() const { return hint_; }
    CBubleButton* PickGameButton() const { return pickGame_; }
    CLabel* GameOverLabel() const { return gameOverLabel_; }

private:
    // The row of the class; the classic row for a number that names none.
    static const SGameKind& RowOf(int playingGame);
    // Replaces the game by the game of the class (its row's factory): sets
    // GameKind, the old kind and the last game, and places "Spiel wählen".
    void MakeGame(int playingGame);
    bool Busy();
    double LayerLine() const { return Cfg.layer_pos_y; }
    void FreeTileSets();
    void SaveTileSetKeys();
    void SaveStarsKey();

    CBubleButton* hint_ = nullptr;
    CBubleButton* pickGame_ = nullptr;
    bool endSaved_ = false;  // the end of the running game was saved
    bool gameHidden_ = false;
    CLabel* gameOverLabel_ = nullptr;
};

}  // namespace NMahJong
