#include "screens/OMainWindow.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "engine/OClip.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "game/CGameField.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "platform/Platform.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AGameOverWnd.h"
#include "screens/AHelpWindow.h"
#include "screens/AIntroWnd.h"
#include "screens/AMenuWnd.h"
#include "screens/AOptionsWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"
#include "screens/CPickGameWnd.h"
#include "screens/CSmallHelpWnd.h"

OMainWindow TheMainWindow;
OEngine* TheActiveScreen = nullptr;
// The screen that was active once the last button press had been handled; a release reaches the
// active screen only if it is still this one.
OEngine* TheButtonDownScreen = nullptr;
bool TheQuitRequested = false;

// The slots below are filled and emptied through the screen table. While a slot is null, Open does
// nothing for its screen.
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

// Kept outside StartupWatch so that StartupFailed can read it while OnCreate runs; the watch's
// destructor clears it again.
bool g_startupFailed = false;

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSplashWindow = 400;
constexpr int kSplashSize = 600;
constexpr int kBackground = 0x696969;

// While the start-up runs under a test's hook for the program's end, notes
// that a required file was missing, so that the start-up stops there.
class StartupWatch {
public:
    StartupWatch() {
        // Setting an empty hook is how the current one is read, as the call hands back what it
        // replaces. If there was none, none is installed and Failed stays false.
        std::function<void(int)> previous = SetFatalExitHook(nullptr);
        if (previous) {
            previous_ = previous;
            // The hook holds a pointer to this watch, so it must not outlive it; the destructor
            // puts the former hook back on every way out of OnCreate.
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
    // Index 1 needs two loaded clips. A frame of 300 x 200 gives a dialog of 305 x 205; without
    // the frame only 5 x 5 is left.
    const OClip* frame = TheFrameClips.size() > 1 ? TheFrameClips[1] : nullptr;
    w = (frame ? frame->width : 0) + 5;
    h = (frame ? frame->height : 0) + 5;
}

}  // namespace

// --------------------------------------------------------------- table ----

namespace {

// The slot's address is a template argument, so each slot gets plain functions of its own that fit
// the table's function pointers, whatever the slot's type. Set casts down unchecked: a row must
// pair a slot with the class it makes.
template <class T, T** Slot>
OEngine* Get() {
    return *Slot;
}

template <class T, T** Slot>
void Set(OEngine* screen) {
    *Slot = static_cast<T*>(screen);
}

template <class T>
OEngine* Make(OMainWindow* owner, int w, int h) {
    return new T(owner, 0, 0, w, h);
}

// Runs the screen's Create; a screen without one (the splash) needs none.
template <class T>
bool CreateAs(OEngine* screen) {
    if constexpr (requires(T* t) { t->Create(); }) return static_cast<T*>(screen)->Create();
    else return true;
}

using Row = OMainWindow::SScreenRow;
constexpr int kDirty = OEngine::RedrawDirtyRects, kWhole = OEngine::RedrawFull, kOwn = -1;

// The id, slot and class of a screen.
#define SLOT(slot) \
    Get<std::remove_pointer_t<decltype(slot)>, &slot>, Set<std::remove_pointer_t<decltype(slot)>, &slot>
#define SCREEN(id, type, slot) id, SLOT(slot), Make<type>, CreateAs<type>

const std::vector<Row> kScreens = {
    // screen, size, redraw mode, centred, opening sound, sound first, not over itself, deletion
    {SCREEN(EScreen::Game, NMahJong::BattleField, TheGameScreen), Row::Full, kDirty, false, -1, false, false, 1},
    {SCREEN(EScreen::Intro, AIntroWnd, TheIntroScreen), Row::Splash, kWhole, false, -1, false, false, 0},
    // The help screen plays its own sound.
    {SCREEN(EScreen::Help, AHelpWindow, TheHelpScreen), Row::Full, kDirty, true, -1, false, false, 3},
    {SCREEN(EScreen::GameOver, AGameOverWnd, TheGameOverScreen), Row::Full, kDirty, true, SoundScreen, true,
     false, 2},
    {SCREEN(EScreen::Menu, AMenuWnd, TheMenuScreen), Row::Full, kDirty, true, SoundScreen, false, false, 10},
    {SCREEN(EScreen::Options, AOptionsWnd, TheOptionsScreen), Row::Full, kDirty, true, SoundScreen, false, false, 8},
    // The more-games screen centres itself in the window when it is activated.
    {SCREEN(EScreen::MoreGames, AReklamaWnd, TheMoreGamesScreen), Row::Full, kDirty, false, SoundScreen, false,
     false, 9},
    // The high-score screen plays its own sound.
    {SCREEN(EScreen::Top10, ATop10Wnd, TheTop10Screen), Row::Full, kDirty, true, -1, false, false, 7},
    {SCREEN(EScreen::Restart, ARestartWnd, TheRestartDialog), Row::Dialog, kWhole, true, SoundQuestion, false,
     false, 5},
    {SCREEN(EScreen::ClearTop10, AClearTop10Wnd, TheClearTop10Dialog), Row::Dialog, kWhole, true,
     SoundQuestion, true, false, 6},
    {SCREEN(EScreen::Exit, AExitWnd, TheExitDialog), Row::Dialog, kWhole, true, SoundQuestion, false, false, 4},
    // The game picker sets its own redraw mode.
    {SCREEN(EScreen::PickGame, CPickGameWnd, ThePickGameScreen), Row::Full, kOwn, true, SoundScreen, false, true, 11},
    // The kind chooser opens with the rectangle it has.
    {SCREEN(EScreen::KindChooser, CSmallHelpWnd, TheKindChooser), Row::Full, kWhole, false, -1, false, false, 12},
};

#undef SCREEN
#undef SLOT

}  // namespace

const std::vector<OMainWindow::SScreenRow>& OMainWindow::ScreenTable() { return kScreens; }

const OMainWindow::SScreenRow* OMainWindow::FindScreen(EScreen id) {
    for (const SScreenRow& row : kScreens)
        if (row.id == id) return &row;
    // OnCreate uses the rows of the game screen and the splash without a null check, so both must
    // stay in the table.
    return nullptr;
}

// ------------------------------------------------------------ creation ----

bool OMainWindow::StartupFailed() const { return g_startupFailed; }

IScreenHost& ScreenHost() { return TheMainWindow; }

void OMainWindow::ScreenSize(const SScreenRow& row, int& w, int& h) const {
    switch (row.size) {
    case SScreenRow::Full: w = kScreenW, h = kScreenH; break;
    // The dialogs take their size from the loaded frame clips, so they can be made only after
    // LoadFrameClips.
    case SScreenRow::Splash: w = h = kSplashSize; break;
    case SScreenRow::Dialog: DialogSize(w, h); break;
    }
}

bool OMainWindow::OnCreate() {
    startedUp_ = false;
    StartupWatch watch;
    auto make = [this](const SScreenRow& row) {
        int w = 0, h = 0;
        ScreenSize(row, w, h);
        row.set(row.make(this, w, h));
        return row.get();
    };

    // The game screen first: its construction reads the options file.
    const SScreenRow& game = *FindScreen(EScreen::Game);
    make(game);
    const SScreenRow& splash = *FindScreen(EScreen::Intro);
    OEngine* intro = make(splash);
    if (watch.Failed()) return false;
    intro->SetBackgroundColor(kBackground);

    int sw = 0, sh = 0;
    GetScreenSize(&sw, &sh);
    SetPosition((sw - kSplashWindow) / 2, (sh - kSplashWindow) / 2, kSplashWindow, kSplashWindow);
    TheActiveScreen = nullptr;
    intro->SetRedrawMode(splash.redrawMode);
    intro->Activate(&TheActiveScreen);
    Show();  // the splash is seen while the rest loads
    SetCloseAllowed(true);

    if (!LoadButtonClips() || !LoadFrameClips() || !LoadGlyphFonts() || watch.Failed()) return false;

    if (!game.create(TheGameScreen) || watch.Failed()) return false;
    TheGameScreen->SetBackgroundColor(kBackground);
    TheGameScreen->SetRedrawMode(game.redrawMode);

    // The other screens in the table's order.
    for (const SScreenRow& row : ScreenTable()) {
        if (&row == &game || &row == &splash) continue;
        OEngine* screen = make(row);
        if (!row.create(screen) || watch.Failed()) return false;
        if (row.redrawMode >= 0) screen->SetRedrawMode(row.redrawMode);
    }

    LoadSounds(this, TheGameScreen->SoundVolume);
    startedUp_ = true;
    return true;
}

// ----------------------------------------------------------------- end ----

void OMainWindow::DeleteScreens() {
    std::vector<const SScreenRow*> order;
    for (const SScreenRow& row : ScreenTable()) order.push_back(&row);
    // Pointers are sorted because the table itself is constant.
    std::sort(order.begin(), order.end(),
              [](const SScreenRow* a, const SScreenRow* b) { return a->deletion < b->deletion; });
    for (const SScreenRow* row : order) {
        delete row->get();
        row->set(nullptr);
    }
    // Both pointers may still name a screen just deleted.
    TheActiveScreen = nullptr;
    TheButtonDownScreen = nullptr;
}

void OMainWindow::OnDestroy() {
    // A start-up that was given up saves nothing.
    if (startedUp_ && TheGameScreen) {
        if (TheGameScreen->DemoRunning()) TheGameScreen->StopDemo(true);
        TheGameScreen->SaveAtEnd();
    }
    TheMusic.Stop();
    DeleteScreens();
    FreeGlyphFonts();
    FreeButtonClips();
    FreeFrameClips();
    FreeSharedPictures();
    startedUp_ = false;
}

// --------------------------------------------------------------- frame ----

bool OMainWindow::IsForeground() const { return plat::Get().IsForeground(); }

void OMainWindow::OnFrame(int elapsedMs) {
    // A requested end waits for as long as the more-games screen is active.
    if (TheQuitRequested && TheActiveScreen != TheMoreGamesScreen) {
        Close();
        return;
    }
    bool foreground = IsForeground();
    // Checked on each frame, so a track that has ended is followed by another random one, and
    // music stopped in the background starts again when the window returns to the front.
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
    // Noted after the press was handled: if the press itself switches from screen A to B, B is
    // noted and gets the release. If the switch comes later, the release is dropped.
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

void OMainWindow::Open(EScreen id) {
    const SScreenRow* row = FindScreen(id);
    OEngine* screen = row ? row->get() : nullptr;
    // An unknown id gives a null screen, so the first test also keeps row from being used when it
    // is null.
    if (!screen || (row->notOverItself && TheActiveScreen == screen)) return;
    if (row->sound >= 0 && row->soundFirst) TheSound.Play(row->sound, false);
    if (row->centred) {
        int w = screen->Width(), h = screen->Height();
        // A 305 x 205 dialog lands at (247, 197), the halves rounded down; a full-size screen
        // lands at (0, 0).
        screen->SetRect((kScreenW - w) / 2, (kScreenH - h) / 2, w, h);
    }
    screen->Activate(&TheActiveScreen);
    if (row->sound >= 0 && !row->soundFirst) TheSound.Play(row->sound, false);
}

// ------------------------------------------------------------- program ----

void ResetProgramState() {
    // Sets back state that outlives a run, so that a second RunProgram in the same process starts
    // like the first.
    NMahJong::CGameField::ResetNoLayoutNotice();
    TheQuitRequested = false;
    TheActiveScreen = TheButtonDownScreen = nullptr;
    TheNewGameNeeded = false;
    ThePendingGameKind = NMahJong::KindClassic;
    TheOptionsFileBad = TheCustomLayoutInUse = false;
    TheMusicOn = TheBubblesSoundOn = TheStarsEffect = TheEffectsOn = TheHintsOn = true;
    TheSound.SetEnabled(true);
    OMainWindow& w = TheMainWindow;
    // Holds until OnCreate has shown the splash.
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
    // If the window cannot be created the result stays 0, and the shared services are stopped all
    // the same.
    if (w.Create("Tamarel Mah Jong", "OMainWindow", kScreenW, kScreenH, showState)) {
        w.Show();
        result = w.Run();
    }
    StopSharedServices();
    return result;
}
