// The help screen: a full-window framed screen titled "Hilfe" with one "Ok"
// button and a file view that shows the enciphered help text mahjong.hhh,
// read and laid out once, when the screen is made. Every opening starts at
// the top of the text. The arrow buttons (clicked or held), the thumb, the
// track and Page Up / Page Down scroll it; the arrow keys do not. Esc closes
// with 1, Enter and "Ok" with 0.
#pragma once

#include "interface/AFramedWnd.h"

class AFileView;

class AHelpWindow : public AFramedWnd {
public:
    AHelpWindow(OWindow* owner, int x, int y, int w, int h);
    // The file view goes first: its parts are sprites of this screen.
    ~AHelpWindow() override;

    void Tick(int elapsedMs) override;
    OClip* OnLButtonDown(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override;
    bool OnKeyUp(int key, int modifiers) override;
    using AFramedWnd::OnCommand;
    // A completed click on an arrow scrolls one step more.
    void OnCommand(OClip* control) override;
    void Activate(OEngine** activeSlot) override;
    bool Create() override;
    void OnOk() override { Deactivate(0); }
    void OnCancel() override { Deactivate(1); }

    AFileView* View() const { return view_; }

private:
    AFileView* view_ = nullptr;
};
