// The more-games screen: one advertising picture shown when the player leaves
// the program. Any left click on it requests the end of the program.
#pragma once

#include "engine/OEngine.h"

class OClipButton;

class AReklamaWnd : public OEngine {
public:
    AReklamaWnd(OWindow* owner, int x, int y, int w, int h);
    ~AReklamaWnd() override;

    OClip* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override { return 0; }
    void OnCommand(OClip* control) override {}
    // Centres the screen in the window and allows the window to close.
    void Activate(OEngine** activeSlot) override;
    // Loads the pictures; a missing one ends the program (exit code 255).
    // False when the end was intercepted.
    virtual bool Create();

    OClip* Background() const { return background_; }

private:
    OClip* background_ = nullptr;
    OClipButton* tiles_[8] = {};
    OClipButton* modes_[2] = {};
};
