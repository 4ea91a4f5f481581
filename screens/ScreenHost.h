// What a screen may ask of the window that holds every screen: to open
// another screen over the current one, whether the window is in front, and
// whether the start-up was given up. Screens include this header, never the
// main window's, so that no screen depends on the window that creates them.
// Also the globals through which screens reach one another.
#pragma once

class OEngine;
class AIntroWnd;
class AReklamaWnd;
class AExitWnd;
class ARestartWnd;
class AClearTop10Wnd;
namespace NMahJong {
class BattleField;
}

// Every screen of the program, one row each in the main window's table.
enum class EScreen {
    Game,
    Intro,
    Help,
    GameOver,
    Menu,
    Options,
    MoreGames,
    Top10,
    Restart,
    ClearTop10,
    Exit,
    PickGame,
    KindChooser,
};

class IScreenHost {
public:
    // Opens the screen over the current one as its row says (centring,
    // opening sound); nothing while the screen does not exist.
    virtual void Open(EScreen screen) = 0;
    virtual bool IsForeground() const = 0;
    // True while the start-up runs after a required file was missing (only
    // under a test hook does the program go on after that).
    virtual bool StartupFailed() const = 0;

protected:
    ~IScreenHost() = default;
};

// The window that holds the screens.
IScreenHost& ScreenHost();

// The current screen; the slot that OEngine::Activate and Deactivate update.
extern OEngine* TheActiveScreen;
// The screen that received the last left or right button-down.
extern OEngine* TheButtonDownScreen;
// Set by the more-games screen; the next frame closes the window.
extern bool TheQuitRequested;

extern NMahJong::BattleField* TheGameScreen;
extern AIntroWnd* TheIntroScreen;
extern AReklamaWnd* TheMoreGamesScreen;
extern ARestartWnd* TheRestartDialog;
extern AClearTop10Wnd* TheClearTop10Dialog;
extern AExitWnd* TheExitDialog;
// Screens opened by these slots; a slot whose screen class is not part of
// the program yet stays null.
extern OEngine* TheHelpScreen;
extern OEngine* TheGameOverScreen;
extern OEngine* TheMenuScreen;
extern OEngine* TheOptionsScreen;
extern OEngine* TheTop10Screen;
extern OEngine* ThePickGameScreen;
extern OEngine* TheKindChooser;
