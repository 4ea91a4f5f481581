// The older plain game-over screen: one picture button in its middle that
// closes it with 0. The main window does not make it.
#pragma once

#include "engine/OEngine.h"

class OClipButton;

namespace NMahJong {

class CGameOverWnd : public OEngine {
public:
    static constexpr const char* kButtonPicture = "clp/bs/02.clp";

    CGameOverWnd(OWindow* owner, int x, int y, int w, int h);

    // Loads the button and centres it on the screen; false when its picture
    // cannot be read (the screen then has no button).
    bool Create();
    void OnCommand(OClip* control) override;

    OClipButton* Button() const { return button_; }

private:
    OClipButton* button_ = nullptr;  // owned by the screen's lists
};

}  // namespace NMahJong
