// The main menu: a full-window framed screen whose surface is one picture,
// with ten bubble buttons placed by the screen-layout settings. It starts new
// games, demonstrations and the layout editor through the game screen, and
// opens the options, help, high-score, more-games, game picker, game-kind
// and question screens over itself. Its top strip drags the main window.
#pragma once

#include "interface/AFramedWnd.h"

class CBubleButton;

class AMenuWnd : public AFramedWnd {
public:
    // The top strip: presses at y <= DragBottom (and x <= DragRight) drag.
    static constexpr int DragBottom = 40, DragRight = 800;

    AMenuWnd(OWindow* owner, int x, int y, int w, int h);
    ~AMenuWnd() override;

    // While dragging: moves the main window with the cursor, then ticks the
    // sprites only.
    void Tick(int elapsedMs) override;
    OClip* OnLButtonDown(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    using AFramedWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnChildClosed(OEngine* child, int result) override;
    bool Create() override;
    // "Weiter" and Enter: closes with 0, then stops a running demonstration.
    void OnOk() override;
    // Esc leaves the menu open.
    void OnCancel() override {}

    CBubleButton* NewGameButton() const { return newGame_; }
    CBubleButton* DemoButton() const { return demo_; }
    CBubleButton* HelpButton() const { return help_; }
    CBubleButton* Top10Button() const { return top10_; }
    CBubleButton* ExitButton() const { return exit_; }
    CBubleButton* OptionsButton() const { return options_; }
    CBubleButton* ContinueButton() const { return continue_; }
    CBubleButton* MoreGamesButton() const { return moreGames_; }
    CBubleButton* EditorButton() const { return editor_; }
    CBubleButton* PickGameButton() const { return pickGame_; }
    bool IsDragging() const { return dragging_; }

private:
    void NewGameCommand();
    void DemoCommand();
    void EditorCommand();

    CBubleButton* newGame_ = nullptr;
    CBubleButton* demo_ = nullptr;
    CBubleButton* help_ = nullptr;
    CBubleButton* top10_ = nullptr;
    CBubleButton* exit_ = nullptr;
    CBubleButton* options_ = nullptr;
    CBubleButton* continue_ = nullptr;
    CBubleButton* moreGames_ = nullptr;
    CBubleButton* editor_ = nullptr;
    CBubleButton* pickGame_ = nullptr;
    bool dragging_ = false;
    int pressX_ = 0, pressY_ = 0;
};
