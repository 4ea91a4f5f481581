// The splash: one picture in a small window while the program loads. It
// closes after more than three seconds of frame time, or at once on a left
// click or any key, and its closing hands the program to the game screen.
#pragma once

#include "engine/OEngine.h"

class AIntroWnd : public OEngine {
public:
    static constexpr unsigned ShowMs = 3000;
    static constexpr int PictureKey = 0x004129;

    // Loads "clp/i1.clp"; a missing picture ends the program (exit code 255).
    AIntroWnd(OWindow* owner, int x, int y, int w, int h);
    ~AIntroWnd() override;

    void Tick(int elapsedMs) override;
    OClip* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override;
    void Activate(OEngine** activeSlot) override;
    // Lets the picture and the back buffer go (the splash is never shown
    // again), builds the music playlist, gives the window the game screen's
    // size centred on the desktop, makes the game screen current and gives
    // the heap's free pages back to the system.
    void Deactivate(int result) override;

    bool Loaded() const { return loaded_; }
    unsigned Elapsed() const { return elapsed_; }
    OClip* Picture() const { return picture_; }

private:
    unsigned elapsed_ = 0;
    OClip* picture_ = nullptr;
    bool loaded_ = false;
};
