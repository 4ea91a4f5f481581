#include "screens/OMainWindow.h"

#include <functional>

#include "engine/OClip.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "platform/Platform.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AGameOverWnd.h"
#include "screens/AIntroWnd.h"
#include "screens/AMenuWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"

OMainWindow TheMainWindow;
OEngine* TheActiveScreen = nullptr;
OEngine* TheButtonDownScreen = nullptr;
bool TheQuitRequested = false;

NMahJong::BattleField* TheGameScreen = nullptr;
AIntroWnd* TheIntroScreen = nullptr;
AReklamaWnd* TheMoreGamesScreen = nullptr;
ARestartWnd* TheRestartDialog = nullptr;
AClearTop10Wnd* TheClearTop10Dialog = nullptr;
AExitWnd* TheExitDialog = nullptr;
OEngine* TheHelpScreen = nullptr;
OEngine* TheGameOverScreen = nullptr;
OEngine* TheMenuScreen = nullptr;
OEngine* TheOptionsScreen = nullptr;
OEngine* TheTop10Screen = nullptr;
OEngine* ThePickGameScreen = nullptr;
OEngine* TheKindChooser = nullptr;

namespace {

bool g_startupFailed = false;

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSplashWindow = 400;
constexpr int kBackground = 0x696969;

// While the start-up runs under a test's hook for the program's end, notes
// that a required file was missing, so that the start-up stops there.
class StartupWatch {
public:
    StartupWatch() {
        std::function<void(int)> previous = SetFatalExitHook(nullptr);
        if (previous) {
            previous_ = previous;
            SetFatalExitHook([this](int code) {
                g_startupFailed = true;
                previous_(code);
            });
        }
    }
    ~StartupWatch() {
        SetFatalExitHook(previous_);
        g_startupFailed = false;
    }
    bool Failed() const { return g_startupFailed; }

private:
    std::function<void(int)> previous_;
};

// The size of the second dialog frame plus its 5-pixel shadow.
void DialogSize(int& w, int& h) {
    const OClip* frame = TheFrameClips.size() > 1 ? TheFrameClips[1] : nullptr;
    w = (frame ? frame->width : 0) + 5;
    h = (frame ? frame->height : 0) + 5;
}

}  // namespace

// ------------------------------------------------------------ creation ----

bool OMainWindow::StartupFailed() { return g_startupFailed; }

bool OMainWindow::OnCreate() {
    startedUp_ = false;
    StartupWatch watch;

    TheGameScreen = new NMahJong::BattleField(this, 0, 0, kScreenW, kScreenH);
    TheIntroScreen = new AIntroWnd(this, 0, 0, 600, 600);
    if (watch.Failed()) return false;
    TheIntroScreen->SetBackgroundColor(kBackground);

    int sw = 0, sh = 0;
    GetScreenSize(&sw, &sh);
    SetPosition((sw - kSplashWindow) / 2, (sh - kSplashWindow) / 2, kSplashWindow, kSplashWindow);
    TheActiveScreen = nullptr;
    TheIntroScreen->SetRedrawMode(OEngine::RedrawFull);
    TheIntroScreen->Activate(&TheActiveScreen);
    Show();  // the splash is seen while the rest loads
    SetCloseAllowed(true);

    if (!LoadButtonClips() || !LoadFrameClips() || !LoadGlyphFonts() || watch.Failed()) return false;

    if (!TheGameScreen->Create() || watch.Failed()) return false;
    TheGameScreen->SetBackgroundColor(kBackground);
    TheGameScreen->SetRedrawMode(OEngine::RedrawDirtyRects);

    // The other screens in their fixed order: help, game over, menu,
    // options, more games, high scores, the three questions, the game picker
    // and the game-kind chooser. Those not part of the program yet stay null.
    auto fullSize = [](auto* screen) {
        screen->Create();
        screen->SetRedrawMode(OEngine::RedrawDirtyRects);
        return screen;
    };
    TheGameOverScreen = fullSize(new AGameOverWnd(this, 0, 0, kScreenW, kScreenH));
    TheMenuScreen = fullSize(new AMenuWnd(this, 0, 0, kScreenW, kScreenH));
    TheMoreGamesScreen = new AReklamaWnd(this, 0, 0, kScreenW, kScreenH);
    if (!TheMoreGamesScreen->Create() || watch.Failed()) return false;
    TheMoreGamesScreen->SetRedrawMode(OEngine::RedrawDirtyRects);
    TheTop10Screen = fullSize(new ATop10Wnd(this, 0, 0, kScreenW, kScreenH));

    int dw = 0, dh = 0;
    DialogSize(dw, dh);
    TheRestartDialog = new ARestartWnd(this, 0, 0, dw, dh);
    TheRestartDialog->Create();
    TheRestartDialog->SetRedrawMode(OEngine::RedrawFull);
    TheClearTop10Dialog = new AClearTop10Wnd(this, 0, 0, dw, dh);
    TheClearTop10Dialog->Create();
    TheClearTop10Dialog->SetRedrawMode(OEngine::RedrawFull);
    TheExitDialog = new AExitWnd(this, 0, 0, dw, dh);
    TheExitDialog->Create();
    TheExitDialog->SetRedrawMode(OEngine::RedrawFull);

    LoadSounds(this, TheGameScreen->SoundVolume);
    startedUp_ = true;
    return true;
}

// ----------------------------------------------------------------- end ----

void OMainWindow::DeleteScreens() {
    auto drop = [](auto*& screen) {
        delete screen;
        screen = nullptr;
    };
    drop(TheIntroScreen);
    drop(TheGameScreen);
    drop(TheGameOverScreen);
    drop(TheHelpScreen);
    drop(TheExitDialog);
    drop(TheRestartDialog);
    drop(TheClearTop10Dialog);
    drop(TheTop10Screen);
    drop(TheOptionsScreen);
    drop(TheMoreGamesScreen);
    drop(TheMenuScreen);
    drop(ThePickGameScreen);
    drop(TheKindChooser);
    TheActiveScreen = nullptr;
    TheButtonDownScreen = nullptr;
}

void OMainWindow::OnDestroy() {
    // A start-up that was given up saves nothing.
    if (startedUp_ && TheGameScreen) {
        if (TheGameScreen->DemoRunning) TheGameScreen->StopDemo(true);
        TheGameScreen->SaveOptions();
    }
    TheMusic.Stop();
    DeleteScreens();
    FreeGlyphFonts();
    FreeButtonClips();
    FreeFrameClips();
    startedUp_ = false;
}

// --------------------------------------------------------------- frame ----

bool OMainWindow::IsForeground() const { return plat::Get().IsForeground(); }

void OMainWindow::OnFrame(int elapsedMs) {
    if (TheQuitRequested && TheActiveScreen != TheMoreGamesScreen) {
        Close();
        return;
    }
    bool foreground = IsForeground();
    if (foreground && !TheMusic.IsPlaying() && TheMusicOn) TheMusic.Play(OMusic::RandomTrack);
    if (!foreground) TheMusic.Stop();
    if (TheActiveScreen) TheActiveScreen->Tick(elapsedMs);
}

void OMainWindow::OnPaint(int) {
    if (!TheActiveScreen) return;
    TheActiveScreen->RedrawChain();
    TheActiveScreen->FullRedraw(0);
}

// --------------------------------------------------------------- input ----

void OMainWindow::OnMouseMove(int x, int y) {
    if (TheActiveScreen) TheActiveScreen->OnMouseMove(x, y);
}

void OMainWindow::OnLButtonDown(int x, int y) {
    if (TheActiveScreen) TheActiveScreen->OnLButtonDown(x, y);
    TheButtonDownScreen = TheActiveScreen;
}

void OMainWindow::OnRButtonDown(int x, int y) {
    if (TheActiveScreen) TheActiveScreen->OnRButtonDown(x, y);
    TheButtonDownScreen = TheActiveScreen;
}

void OMainWindow::OnLButtonUp(int x, int y) {
    if (TheActiveScreen && TheActiveScreen == TheButtonDownScreen) TheActiveScreen->OnLButtonUp(x, y);
}

void OMainWindow::OnRButtonUp(int x, int y) {
    if (TheActiveScreen && TheActiveScreen == TheButtonDownScreen) TheActiveScreen->OnRButtonUp(x, y);
}

void OMainWindow::OnKeyDown(int key, int modifiers) {
    if (TheActiveScreen) TheActiveScreen->OnKeyDown(key, modifiers);
}

void OMainWindow::OnKeyUp(int key, int modifiers) {
    if (TheActiveScreen) TheActiveScreen->OnKeyUp(key, modifiers);
}

void OMainWindow::OnChar(int ch, int modifiers) {
    if (TheActiveScreen) TheActiveScreen->OnChar(ch, modifiers);
}

// ------------------------------------------------------------- opening ----

void OMainWindow::Open(OEngine* screen, bool centre) {
    if (centre) {
        int w = screen->Width(), h = screen->Height();
        screen->SetRect((kScreenW - w) / 2, (kScreenH - h) / 2, w, h);
    }
    screen->Activate(&TheActiveScreen);
}

void OMainWindow::ShowGameOver() {
    if (!TheGameOverScreen) return;
    TheSound.Play(SoundScreen, false);
    Open(TheGameOverScreen);
}

void OMainWindow::ShowMenu() {
    if (!TheMenuScreen) return;
    Open(TheMenuScreen);
    TheSound.Play(SoundScreen, false);
}

void OMainWindow::ShowHelp() {
    if (TheHelpScreen) Open(TheHelpScreen);
}

void OMainWindow::ShowTop10() {
    if (TheTop10Screen) Open(TheTop10Screen);
}

void OMainWindow::ShowOptions() {
    if (!TheOptionsScreen) return;
    Open(TheOptionsScreen);
    TheSound.Play(SoundScreen, false);
}

void OMainWindow::ShowMoreGames() {
    if (!TheMoreGamesScreen) return;
    Open(TheMoreGamesScreen, false);
    TheSound.Play(SoundScreen, false);
}

void OMainWindow::ShowPickGame() {
    if (!ThePickGameScreen || TheActiveScreen == ThePickGameScreen) return;
    Open(ThePickGameScreen);
    TheSound.Play(SoundScreen, false);
}

void OMainWindow::ShowKindChooser() {
    if (TheKindChooser) Open(TheKindChooser, false);
}

void OMainWindow::ShowExit() {
    if (!TheExitDialog) return;
    Open(TheExitDialog);
    TheSound.Play(SoundQuestion, false);
}

void OMainWindow::ShowRestart() {
    if (!TheRestartDialog) return;
    Open(TheRestartDialog);
    TheSound.Play(SoundQuestion, false);
}

void OMainWindow::ShowClearTop10() {
    if (!TheClearTop10Dialog) return;
    TheSound.Play(SoundQuestion, false);
    Open(TheClearTop10Dialog);
}

// ------------------------------------------------------------- program ----

void ResetProgramState() {
    TheQuitRequested = false;
    TheActiveScreen = TheButtonDownScreen = nullptr;
    TheNewGameNeeded = false;
    ThePendingGameKind = 0;
    TheOptionsFileBad = TheCustomLayoutInUse = false;
    TheMusicOn = TheBubblesSoundOn = TheStarsEffect = TheEffectsOn = TheHintsOn = true;
    TheSound.SetEnabled(true);
    OMainWindow& w = TheMainWindow;
    w.SetCloseAllowed(false);
    w.SetBackgroundColor(kBackground);
    w.SetNoCaption(true);
    w.SetNoSizingBorder(true);
    w.SetFramePeriod(30);
}

int RunProgram(int showState) {
    plat::InstallTerminationSignals();
    ResetProgramState();
    StartSharedServices();
    OMainWindow& w = TheMainWindow;
    int result = 0;
    if (w.Create("Tamarel Mah Jong", "OMainWindow", kScreenW, kScreenH, showState)) {
        w.Show();
        result = w.Run();
    }
    StopSharedServices();
    return result;
}
