// The game-kind chooser: a full-window picture of the four game kinds in its
// quadrants, each with its title. A click into a quadrant proposes that kind
// and asks the restart question; the box "Diese Erklärung nicht mehr
// anzeigen" turns the chooser off for later (the option mini_help). Its Ok
// and cancel buttons lie beyond the window's right edge: Enter and Esc
// reach them. Opened by the game screen's first tick and by the menu's
// "Neues Spiel" while mini_help is on.
#pragma once

#include "interface/AFramedWnd.h"

class CBubleButton;
class CLabel;
class OClipCheckBox;

class CSmallHelpWnd : public AFramedWnd {
public:
    // The quadrants, in the order of their titles.
    enum { QuadClassic, QuadWord, QuadMath, QuadShuffle, QuadCount };
    // The picture's dividing lines and the band below the quadrants, which
    // belong to no quadrant.
    static constexpr int MidX = 400, MidY = 300, BottomY = 550;

    CSmallHelpWnd(OWindow* owner, int x, int y, int w, int h);
    ~CSmallHelpWnd() override;

    OClip* OnMouseMove(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    using AFramedWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnChildClosed(OEngine* child, int result) override;
    bool Create() override;
    void OnOk() override;
    void OnCancel() override;

    // The quadrant at (x, y), or -1 on a dividing line or below the quadrants.
    static int QuadrantAt(int x, int y);

    OClipCheckBox* HideBox() const { return hideBox_; }
    CBubleButton* HideLabel() const { return hideLabel_; }
    CBubleButton* QuadrantTitle(int i) const { return titles_[i]; }
    int ChosenKind() const { return chosenKind_; }

private:
    // mini_help follows the hide box.
    void TakeHideBox();
    // A close without a new game shows the game that "Neues Spiel" hid.
    void ShowHiddenGame();

    OClipCheckBox* hideBox_ = nullptr;
    CBubleButton* hideLabel_ = nullptr;
    int chosenKind_ = 0;
    int kindBefore_ = 0;
    int classBefore_ = 1;
    CBubleButton* titles_[QuadCount] = {};
    CLabel* caption_ = nullptr;
};
