// The program's one window object: it creates every screen once, in the
// order of its screen table, when the window is created; hands each frame
// and each input event to the current screen only; paints the screen stack;
// and at the end saves the options, stops the music and deletes every
// screen. Opening a screen (ShowMenu, ShowExit, ...) follows the screen's
// row: centred in the 800 x 600 area or not, put over the current screen,
// with its opening sound. It is the screens' host (ScreenHost.h).
#pragma once

#include <vector>

#include "engine/OWindow.h"
#include "screens/ScreenHost.h"

class OEngine;

class OMainWindow : public OWindow, public IScreenHost {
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

    void Open(EScreen screen) override;
    bool IsForeground() const override;
    bool StartupFailed() const override;

    // The opening operations by their names; each does nothing while its
    // screen does not exist.
    void ShowGameOver() { Open(EScreen::GameOver); }
    void ShowMenu() { Open(EScreen::Menu); }
    void ShowHelp() { Open(EScreen::Help); }
    void ShowTop10() { Open(EScreen::Top10); }
    void ShowOptions() { Open(EScreen::Options); }
    void ShowMoreGames() { Open(EScreen::MoreGames); }
    void ShowPickGame() { Open(EScreen::PickGame); }  // nothing when the picker is current already
    void ShowKindChooser() { Open(EScreen::KindChooser); }
    void ShowExit() { Open(EScreen::Exit); }
    void ShowRestart() { Open(EScreen::Restart); }
    void ShowClearTop10() { Open(EScreen::ClearTop10); }

    // False once a start-up step was given up (a missing file under a test
    // hook): nothing is saved at the end then.
    bool StartedUp() const { return startedUp_; }

    // One row per screen. A new screen is its class, its EScreen id and
    // global slot (ScreenHost.h, defined in OMainWindow.cpp) and its row here.
    struct SScreenRow {
        EScreen id;
        OEngine* (*get)();           // the screen's global slot
        void (*set)(OEngine* screen);
        // Constructs the screen (owner, 0, 0, width, height) and runs its
        // Create.
        OEngine* (*make)(OMainWindow* owner, int w, int h);
        bool (*create)(OEngine* screen);
        enum ESize { Full, Splash, Dialog } size;  // 800 x 600, 600 x 600, the dialog frame + 5
        int redrawMode;    // -1: left as the screen's constructor set it
        bool centred;      // placed in the middle of the 800 x 600 area when opened
        int sound;         // played when opened; -1 none
        bool soundFirst;   // the sound before the activation
        bool notOverItself;  // opening it while it is current does nothing
        int deletion;      // the place in the order of deletion at the end
    };
    // The rows in the order of creation: the game screen and the splash
    // first (made by the start-up's own steps), then every other screen.
    static const std::vector<SScreenRow>& ScreenTable();
    static const SScreenRow* FindScreen(EScreen id);

private:
    void DeleteScreens();
    void ScreenSize(const SScreenRow& row, int& w, int& h) const;

    bool startedUp_ = false;
};

extern OMainWindow TheMainWindow;

// The window's setting-up, its creation, the frame loop and the orderly end,
// on the backend in use: the program itself. Returns the loop's result, or 0
// when the window cannot be created.
int RunProgram(int showState);
// The program's globals back at their start values (RunProgram does it first;
// tests that drive the window themselves too).
void ResetProgramState();
