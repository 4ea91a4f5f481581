// The base of the dialogs and full-size menu screens: a widget screen with a
// grey background, a frame picture, an optional title on a bubble, an
// optional Ok and cancel button pair (Enter and Escape do the same), and a
// 5-pixel drop shadow over the screen below while it is open.
//
// A subclass makes its widgets and controls, including ok_ and cancel_, fills
// frame_ with its picture, then calls Create(); SetTitle where it has a
// title. It opens by Activate over the current screen and closes with
// Deactivate(0) (Ok) or Deactivate(1) (cancel), usually from OnOk and
// OnCancel.
#pragma once

#include "interface/AMyEngine.h"

class CBubleButton;
class OClip;

// The drop shadow of a dialog screen over the screen below it: two sprites
// added to `dialog` at depth 25, one along its last 5 rows and one along its
// last 5 columns, each showing what lies there on the screen below, darkened
// (black at level 180) except for the first 5 pixels of the strip. Both null,
// and nothing added, without a screen below or for a dialog of 5 pixels or
// less either way.
struct SShadowStrips {
    OClip* bottom = nullptr;
    OClip* right = nullptr;
};
SShadowStrips AddShadowStrips(OEngine& dialog, const OEngine* below);
// Removes and deletes the strips that are set and clears both pointers.
void RemoveShadowStrips(OEngine& dialog, OClip*& bottom, OClip*& right);

class AFramedWnd : public AMyEngine {
public:
    static constexpr int Background = 0x696969;
    static constexpr int ShadowSize = 5;
    static constexpr int ShadowLevel = 180;
    static constexpr int TitleTag = 36;

    AFramedWnd(OWindow* owner, int x, int y, int w, int h);
    ~AFramedWnd() override;

    // The widget screen's handling; a sprite control released over itself
    // also plays the click sound.
    OClip* OnLButtonUp(int x, int y) override;
    // Enter calls OnOk, Escape OnCancel; other keys go to the controls.
    int OnKeyDown(int key, int modifiers) override;
    using AMyEngine::OnCommand;
    // The ok button calls OnOk, the cancel button OnCancel; others are the
    // subclass's.
    void OnCommand(CLabel* widget) override;
    void OnClipDead(OClip* clip) override {}
    // Makes the shadows from the present picture of the screen below (none on
    // an 800-wide screen), resets the buttons, then becomes current.
    void Activate(OEngine** activeSlot) override;
    // Drops the shadows; the screen below becomes current and is told.
    void Deactivate(int result) override;

    // Background, the buttons as widgets, the frame at (0, 0, 10). True.
    virtual bool Create();
    // A title label with glyph font TheGlyphFonts[glyphFontIndex] on the title
    // bubble, one piece per character, centred across at y 15, z -10.
    virtual void SetTitle(const char* text, int glyphFontIndex);
    virtual void OnOk() {}
    virtual void OnCancel() {}

    CLabel* Title() const { return title_; }
    OClip* Frame() const { return frame_; }
    CBubleButton* OkButton() const { return ok_; }
    CBubleButton* CancelButton() const { return cancel_; }
    OClip* BottomShadow() const { return bottomShadow_; }
    OClip* RightShadow() const { return rightShadow_; }

protected:
    CLabel* title_ = nullptr;
    OClip* frame_ = nullptr;
    CBubleButton* ok_ = nullptr;
    CBubleButton* cancel_ = nullptr;
    OClip* bottomShadow_ = nullptr;
    OClip* rightShadow_ = nullptr;
    int wndX_, wndY_, wndW_, wndH_;  // the rectangle as constructed

private:
    void DropShadows();
};
