/*
 * Builds the main menu and carries out its commands. Create makes the buttons from one table, and
 * OnCommand matches the clicked widget against them, either opening another screen or changing the
 * state of the game screen. Commands that start something leave their request in TheNewGameNeeded
 * or the game screen's fields and close the menu with 0. Screens opened from here report to
 * OnChildClosed, which decides whether the menu closes too.
 */
#include "screens/AMenuWnd.h"

#include <cmath>

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "screens/AConfirmDialogs.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

AMenuWnd::AMenuWnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {}

AMenuWnd::~AMenuWnd() = default;

bool AMenuWnd::Create() {
    LoadSharedPicture(frame_, "clp/sk2.clp");
    AFramedWnd::Create();

    struct Entry {
        // A reference to the member pointer, so the loop below fills newGame_, demo_ and the
        // others directly. A new button needs a row here and a branch in OnCommand.
        CBubleButton*& button;
        const char* label;
        OPoint3 CMahJongCfg::*key;
    };
    const Entry entries[] = {
        {newGame_, "Neues Spiel", &CMahJongCfg::m_vnewgame},
        {demo_, "Demo", &CMahJongCfg::m_vdemo},
        {options_, "Optionen", &CMahJongCfg::m_voptions},
        {help_, "Hilfe", &CMahJongCfg::m_vhelp},
        {top10_, "Highscore", &CMahJongCfg::m_vtop10},
        {moreGames_, "Mehr Spiele", &CMahJongCfg::m_vmoregames},
        {continue_, "Weiter", &CMahJongCfg::m_vcontinue},
        {exit_, "Beenden", &CMahJongCfg::m_vexit},
        {editor_, "Editor", &CMahJongCfg::m_veditor},
        {pickGame_, "Spiel w\xe4hlen", &CMahJongCfg::m_vpickgame},
    };
    for (const Entry& e : entries) {
        e.button = NScreens::NewButton(this, e.label);
        OPoint3 place = TheScreenCfg ? TheScreenCfg->*e.key : OPoint3(-1, 0, -10);
        int x = static_cast<int>(std::trunc(place.x));
        // An x of -1 asks for centring, which needs the finished button's width. The test follows
        // the truncation, so -1.6 is centred too, while -0.5 becomes 0 and is taken as a position.
        if (x == -1) x = NScreens::CentredX(this, e.button);
        e.button->SetPos(x, std::trunc(place.y), std::trunc(place.z));
        AddWidget(e.button);
    }
    return true;
}

// --------------------------------------------------------------- commands ----

void AMenuWnd::OnCommand(CLabel* widget) {
    if (!widget) return;
    if (widget == newGame_) {
        NewGameCommand();
    } else if (widget == demo_) {
        DemoCommand();
    } else if (widget == options_) {
        ScreenHost().Open(EScreen::Options);
    } else if (widget == help_) {
        ScreenHost().Open(EScreen::Help);
    } else if (widget == top10_) {
        ScreenHost().Open(EScreen::Top10);
    } else if (widget == moreGames_) {
        ScreenHost().Open(EScreen::MoreGames);
    } else if (widget == continue_) {
        OnOk();
    } else if (widget == exit_) {
        ScreenHost().Open(EScreen::Exit);
    } else if (widget == editor_) {
        EditorCommand();
    } else if (widget == pickGame_) {
        ScreenHost().Open(EScreen::PickGame);
    }
}

void AMenuWnd::NewGameCommand() {
    NMahJong::BattleField* game = TheGameScreen;
    if (!game) return;
    // The demonstration ends first, so the score and settings tested below are read after the
    // player's settings are back.
    if (game->DemoRunning()) game->StopDemo(true);
    // With mini_help the game-kind chooser asks for the kind; without a
    // chooser the new game follows as when mini_help is off.
    const bool chooser = game->MiniHelp && TheKindChooser;
    // A score of 0 means there is nothing to lose, so no confirmation is asked. With 120 points
    // and no chooser, the restart dialog opens; with a chooser, the chooser opens at either score.
    if (game->Score == 0) {
        game->ShowGame(false);
        if (chooser) {
            TheNewGameNeeded = false;
            ScreenHost().Open(EScreen::KindChooser);
        } else {
            TheNewGameNeeded = true;
            Deactivate(0);
        }
    } else if (chooser) {
        // Withdraws any earlier request, so that no game is dealt before a kind has been chosen.
        TheNewGameNeeded = false;
        ScreenHost().Open(EScreen::KindChooser);
    } else {
        ScreenHost().Open(EScreen::Restart);
    }
}

// The game screen keeps the running game and its settings, and makes the
// editor in its place on its next tick.
void AMenuWnd::EditorCommand() {
    NMahJong::BattleField* game = TheGameScreen;
    if (!game) return;
    // Must precede the lines below: the restore in StopDemo would overwrite the editor kind with
    // the pushed one.
    if (game->DemoRunning()) game->StopDemo(true);
    game->m_playing_game = NMahJong::PlayingEditor;
    game->GameKind = NMahJong::KindEditor;
    // Pushed after GameKind is set, so the stored kind is the editor and a later PopSettings gives
    // the editor back.
    game->PushSettings();
    game->ShowGame(false);
    game->ShowKindLabel();
    TheNewGameNeeded = true;
    Deactivate(0);
}

void AMenuWnd::DemoCommand() {
    NMahJong::BattleField* game = TheGameScreen;
    if (!game) return;
    // If a demonstration is already running, the command only closes the menu and lets it go on.
    if (!game->DemoRunning()) game->StartDemo(true);
    // A game class without a demonstration starts none: the menu stays.
    if (game->DemoRunning()) Deactivate(0);
}

void AMenuWnd::OnOk() {
    Deactivate(0);
    // Continuing means going back to the player's own game, so a running demonstration is ended
    // and the pushed settings return.
    if (TheGameScreen && TheGameScreen->DemoRunning()) TheGameScreen->StopDemo(true);
}

void AMenuWnd::OnChildClosed(OEngine* child, int result) {
    if (!child) return;
    if (child == TheOptionsScreen) {
        // Tested before the result, because the game screen applies and saves the options and must
        // hear of either outcome. The menu stays open.
        if (TheGameScreen) TheGameScreen->OnChildClosed(child, result);
    } else if (result != 0) {
        // Cancelled: the menu stays open.
    } else if (child == ThePickGameScreen || child == TheRestartDialog || child == TheKindChooser) {
        Deactivate(0);
    } else if (child == TheExitDialog) {
        ScreenHost().Open(EScreen::MoreGames);
    }
}

// ------------------------------------------------------------------ drag ----

OClip* AMenuWnd::OnLButtonDown(int x, int y) {
    OClip* hit = OEngine::OnLButtonDown(x, y);
    // The drag area reaches from the top left corner to DragRight and DragBottom, edges included.
    // A press there hides any hit from the caller.
    if (y <= DragBottom && x <= DragRight) {
        pressX_ = x;
        pressY_ = y;
        dragging_ = true;
        return nullptr;
    }
    return hit;
}

OClip* AMenuWnd::OnLButtonUp(int x, int y) {
    // Cleared before the base handles the release, since that may run a command that closes the
    // menu.
    dragging_ = false;
    return AFramedWnd::OnLButtonUp(x, y);
}

void AMenuWnd::Tick(int elapsedMs) {
    if (!dragging_) {
        AFramedWnd::Tick(elapsedMs);
        return;
    }
    owner_->MoveUnderPointer(pressX_, pressY_);
    // While dragging, the frame's own tick is left out and only the plain engine tick runs.
    OEngine::Tick(elapsedMs);
}
