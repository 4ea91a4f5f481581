// The program's one top-level window: turns window events into virtual
// handlers and runs the frame loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

class OBitmap;
class OControl;
struct RECT;

class OWindow {
public:
    OWindow();
    virtual ~OWindow();

    // Handlers (empty unless said otherwise).
    virtual bool OnCreate() { return false; }
    virtual void OnDestroy() {}
    virtual void OnCloseRequest();  // allows closing, then closes
    virtual void OnActivate() {}
    virtual void OnFrame(int elapsedMs) {}
    virtual void OnPaint(int) {}
    virtual void OnMouseMove(int x, int y) {}
    virtual void OnLButtonDown(int x, int y) {}
    virtual void OnRButtonDown(int x, int y) {}
    virtual void OnLButtonUp(int x, int y) {}
    virtual void OnRButtonUp(int x, int y) {}
    virtual void OnLButtonDblClk(int x, int y) {}
    virtual void OnKeyDown(int key, int modifiers) {}
    virtual void OnKeyUp(int key, int modifiers) {}
    virtual void OnChar(int ch, int modifiers) {}  // ch is signed: codes from 128 arrive negative
    virtual void OnSize() {}
    virtual void OnCommand(OControl* control) {}
    virtual void Restore(bool restore);  // true restores, false minimises

    bool Create(const char* title, const char* className, int width, int height, int showState);
    void Show();
    int Run();
    void SetFramePeriod(int ms) { framePeriod_ = ms < 1 ? 1 : ms; }
    int GetFramePeriod() const { return framePeriod_; }
    int SetPosition(int x, int y, int w, int h);
    void Close();
    void Blit(const OBitmap* bitmap, int x, int y, const RECT* part);
    void GetCursorClientPos(int* x, int* y);
    // Moves the window so that its client point (x, y) lies under the pointer
    // (a drag of the window by that point); nothing in full screen.
    void MoveUnderPointer(int x, int y);
    void GetScreenSize(int* w, int* h);
    int GetModifiers();
    void GetClipboardText(char* buffer, int max);
    bool EnterFullScreen();
    bool LeaveFullScreen();
    bool IsFullScreen() const { return fullScreen_; }
    void SetTitle(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the text with TheFont straight into the window, its cell's
    // top-left at client (x, y) (opaque, in the font's back colour).
    void TextOut(const char* text, int x, int y);
    // Asks for the part (client coordinates, right and bottom exclusive), or
    // the whole window, to be painted again: OnPaint follows from the loop.
    void Invalidate(const RECT* part = nullptr);
    // Takes the keyboard focus.
    void SetFocus();
    void AddControl(OControl* control);
    // A control reports a command (the platform's controls call this).
    void ControlCommand(int id);

    void SetBackgroundColor(int rgb) { background_ = rgb; }
    int GetBackgroundColor() const { return background_; }
    void SetNoCaption(bool on) { noCaption_ = on; }
    void SetNoSizingBorder(bool on) { noSizingBorder_ = on; }
    void SetCloseAllowed(bool on) { closeAllowed_ = on; }
    bool IsCloseAllowed() const { return closeAllowed_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    const char* Title() const { return title_.c_str(); }

    // Hands one platform event to the handlers (the loop calls it; tests may too).
    void Dispatch(const plat::Event& e);
    // One frame of the loop: first the whole repaint (OnPaint) that an
    // exposure, a move, a restore or a switch to or from full screen asked
    // for since the last frame, once however many asked; then OnFrame.
    void Frame(int elapsedMs);
    bool RepaintDue() const { return repaintDue_; }

protected:
    std::vector<OControl*> controls_;

private:
    int width_ = 0, height_ = 0;
    int x_ = 0, y_ = 0;
    std::string title_;
    std::string className_;
    int background_ = 0xFFFFFF;
    bool noCaption_ = false;
    bool noSizingBorder_ = false;
    int framePeriod_ = 100;
    bool closeAllowed_ = false;
    bool fullScreen_ = false;
    int showState_ = 1;
    uint32_t lastFrame_ = 0;
    int nextControlId_ = 100;
    bool restorePosition_ = false;
    bool repaintDue_ = false;
};
