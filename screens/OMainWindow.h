// The program's one window object: it creates every screen once, in a fixed
// order, when the window is created; hands each frame and each input event
// to the current screen only; paints the screen stack; and at the end saves
// the options, stops the music and deletes every screen. Its opening
// operations (ShowMenu, ShowExit, ...) place a screen in the middle of the
// 800 x 600 area, put it over the current screen and play the opening sound.
#pragma once

#include "engine/OWindow.h"

class OEngine;
class AIntroWnd;
class AReklamaWnd;
class AExitWnd;
class ARestartWnd;
class AClearTop10Wnd;
namespace NMahJong {
class BattleField;
}

class OMainWindow : public OWindow {
public:
    bool OnCreate() override;
    void OnDestroy() override;
    void OnFrame(int elapsedMs) override;
    void OnPaint(int) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnKeyUp(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;

    // Each does nothing while its screen does not exist.
    void ShowGameOver();
    void ShowMenu();
    void ShowHelp();
    void ShowTop10();
    void ShowOptions();
    void ShowMoreGames();
    void ShowPickGame();  // nothing when the picker is current already
    void ShowKindChooser();
    void ShowExit();
    void ShowRestart();
    void ShowClearTop10();

    bool IsForeground() const;
    // False once a start-up step was given up (a missing file under a test
    // hook): nothing is saved at the end then.
    bool StartedUp() const { return startedUp_; }
    // True while the start-up runs after a required file was missing (only
    // under a test hook does the program go on after that).
    static bool StartupFailed();

private:
    // Centres the screen in the 800 x 600 area and makes it current.
    void Open(OEngine* screen, bool centre = true);
    void DeleteScreens();

    bool startedUp_ = false;
};

extern OMainWindow TheMainWindow;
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
// Screens the program opens by these slots; each stays null until its
// screen class is part of the program.
extern OEngine* TheHelpScreen;
extern OEngine* TheGameOverScreen;
extern OEngine* TheMenuScreen;
extern OEngine* TheOptionsScreen;
extern OEngine* TheTop10Screen;
extern OEngine* ThePickGameScreen;
extern OEngine* TheKindChooser;

// The window's setting-up, its creation, the frame loop and the orderly end,
// on the backend in use: the program itself. Returns the loop's result, or 0
// when the window cannot be created.
int RunProgram(int showState);
// The program's globals back at their start values (RunProgram does it first;
// tests that drive the window themselves too).
void ResetProgramState();
