#include "engine/OWindow.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/OBitmap.h"
#include "engine/OControl.h"
#include "platform/Keys.h"

OWindow::OWindow() = default;

OWindow::~OWindow() {
    for (OControl* c : controls_) delete c;
}

void OWindow::OnCloseRequest() {
    closeAllowed_ = true;
    Close();
}

void OWindow::Restore(bool restore) {
    if (restore) plat::Get().RestoreWindow();
    else plat::Get().Minimize();
}

bool OWindow::Create(const char* title, const char* className, int width, int height, int showState) {
    if (width != 0 && height != 0) {
        width_ = width;
        height_ = height;
    }
    showState_ = showState;
    className_ = className ? className : "";
    plat::Backend& b = plat::Get();
    if (!b.CreateWindow(title ? title : "", width_, height_, background_)) {
        b.MessageBox("Error", "Can't create window");
        return false;
    }
    title_ = title ? std::string(title).substr(0, 1023) : std::string();
    b.GetClientSize(width_, height_);
    if (!OnCreate()) {
        OnDestroy();
        return false;
    }
    return true;
}

void OWindow::Show() {
    plat::Get().ShowWindow(showState_);
    repaintDue_ = false;
    OnPaint(0);
    plat::Get().Present();
}

int OWindow::Run() {
    plat::Backend& b = plat::Get();
    lastFrame_ = b.Ticks();
    int exitValue = 0;
    for (;;) {
        plat::Event e;
        // A hang-up or terminate signal closes the window like the desktop's
        // close: the options are saved on the way out.
        if (plat::TakeTerminationRequest()) {
            e.type = plat::EvType::CloseRequest;
            Dispatch(e);
            b.Present();
            continue;
        }
        if (b.PollEvent(e)) {
            if (e.type == plat::EvType::Quit) {
                exitValue = e.key;
                break;
            }
            Dispatch(e);
            b.Present();
            continue;
        }
        // A frame only when no event waits and a whole period has passed;
        // otherwise sleep until the next event or the frame's deadline. A
        // frame is followed by the wait at once: the wait looks for events
        // first, so the display is read once a frame (not at all beforehand).
        int elapsed = static_cast<int>(b.Ticks() - lastFrame_);
        if (elapsed >= framePeriod_) {
            lastFrame_ = b.Ticks();
            Frame(elapsed);
            b.Present();
            elapsed = static_cast<int>(b.Ticks() - lastFrame_);
        }
        b.WaitEvent(std::max(0, framePeriod_ - elapsed));
    }
    OnDestroy();
    return exitValue;
}

void OWindow::Frame(int elapsedMs) {
    if (repaintDue_) {
        repaintDue_ = false;
        OnPaint(0);
    }
    OnFrame(elapsedMs);
}

void OWindow::Dispatch(const plat::Event& e) {
    using plat::EvType;
    auto mx = [](int v) { return static_cast<int>(static_cast<uint16_t>(v)); };
    switch (e.type) {
        case EvType::Size: {
            int w = 0, h = 0;
            plat::Get().GetClientSize(w, h);
            if (restorePosition_ && w > 0 && h > 0) {
                restorePosition_ = false;
                plat::Get().SetWindowRect(x_, y_, width_, height_);
            }
            // Restored or resized: what the window showed may be gone.
            if (w > 0 && h > 0) repaintDue_ = true;
            OnSize();
            break;
        }
        case EvType::Moved:
            // A move may leave parts of the window unpainted (off the desktop
            // before, or a window system that does not keep the picture).
            repaintDue_ = true;
            break;
        case EvType::Activate:
            restorePosition_ = true;
            OnActivate();
            break;
        case EvType::Paint:
            // Painted with the next frame: a burst of exposures paints once.
            repaintDue_ = true;
            break;
        case EvType::KeyDown:
            OnKeyDown(e.key, GetModifiers());
            break;
        case EvType::KeyUp:
            OnKeyUp(e.key, GetModifiers());
            break;
        case EvType::Char:
            OnChar(static_cast<signed char>(static_cast<unsigned char>(e.ch)), GetModifiers());
            break;
        case EvType::SysKeyDown:
            if (e.key == plat::VK_F4) {
                if (!closeAllowed_) OnCloseRequest();
                else Close();
            } else if (e.key == plat::VK_MENU) {
                OnKeyDown(plat::VK_MENU, GetModifiers());
            }
            break;
        case EvType::SysKeyUp:
            if (e.key == plat::VK_MENU) OnKeyUp(plat::VK_MENU, GetModifiers());
            break;
        case EvType::MouseMove:
            OnMouseMove(mx(e.x), mx(e.y));
            break;
        case EvType::LButtonDown:
            OnLButtonDown(mx(e.x), mx(e.y));
            break;
        case EvType::LButtonUp:
            OnLButtonUp(mx(e.x), mx(e.y));
            break;
        case EvType::LButtonDblClk:
            OnLButtonDblClk(mx(e.x), mx(e.y));
            break;
        case EvType::RButtonDown:
            OnRButtonDown(mx(e.x), mx(e.y));
            break;
        case EvType::RButtonUp:
            OnRButtonUp(mx(e.x), mx(e.y));
            break;
        case EvType::CloseRequest:
            // The desktop's close destroys the window, as the default handling does.
            closeAllowed_ = true;
            Close();
            break;
        case EvType::Quit:
            break;
    }
}

int OWindow::SetPosition(int x, int y, int w, int h) {
    x_ = x;
    y_ = y;
    if (w != 0) width_ = w;
    if (h != 0) height_ = h;
    plat::Get().SetWindowRect(x_, y_, width_, height_);
    return 0;
}

void OWindow::Close() {
    if (closeAllowed_) plat::Get().DestroyWindow();
    else OnCloseRequest();
}

void OWindow::Blit(const OBitmap* bitmap, int x, int y, const RECT* part) {
    if (!bitmap) return;
    plat::PixelView v = bitmap->View();
    if (!v.bits) return;
    if (part) {
        plat::Get().Blit(v, part->left, part->top, part->right - part->left, part->bottom - part->top,
                         x + part->left, y + part->top);
    } else {
        plat::Get().Blit(v, 0, 0, v.width, v.height, x, y);
    }
}

void OWindow::GetCursorClientPos(int* x, int* y) {
    int cx = 0, cy = 0;
    plat::Get().GetCursorPos(cx, cy);
    if (x) *x = cx;
    if (y) *y = cy;
}

void OWindow::MoveUnderPointer(int x, int y) {
    if (fullScreen_) return;
    // The desktop pointer, not the last mouse event: that one is relative to
    // where the window was, and goes stale as soon as the window moves under a
    // still pointer.
    plat::Backend& b = plat::Get();
    int px = 0, py = 0, wx = 0, wy = 0;
    b.GetGlobalCursorPos(px, py);
    b.GetWindowPos(wx, wy);
    if (px - x == wx && py - y == wy) {
        x_ = wx;
        y_ = wy;
        return;
    }
    SetPosition(px - x, py - y, 0, 0);
}

void OWindow::GetScreenSize(int* w, int* h) {
    int sw = 0, sh = 0;
    plat::Get().GetDesktopSize(sw, sh);
    if (w) *w = sw;
    if (h) *h = sh;
}

int OWindow::GetModifiers() { return plat::Get().Modifiers(); }

void OWindow::GetClipboardText(char* buffer, int max) {
    if (!buffer || max < 0) return;
    std::string t = plat::Get().ClipboardText();
    if (t.empty()) return;
    size_t n = std::min(t.size(), static_cast<size_t>(max));
    std::memcpy(buffer, t.data(), n);
    buffer[n] = 0;
}

bool OWindow::EnterFullScreen() {
    if (fullScreen_) return true;
    // A failed switch leaves the window as it was, flag cleared.
    if (!plat::Get().SetFullScreen(true)) return false;
    fullScreen_ = true;
    repaintDue_ = true;
    return true;
}

bool OWindow::LeaveFullScreen() {
    bool was = fullScreen_;
    fullScreen_ = false;
    if (was) plat::Get().SetFullScreen(false);
    plat::Get().SetWindowRect(x_, y_, width_, height_);
    if (was) repaintDue_ = true;
    return true;
}

void OWindow::SetTitle(const char* format, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format ? format : "", ap);
    va_end(ap);
    title_ = text;
    plat::Get().SetTitle(title_);
}

void OWindow::TextOut(const char* text, int x, int y) {
    if (!text || !*text) return;
    OBitmap cell;
    int w = 0, h = 0;
    if (!cell.GetTextExtent(text, &w, &h) || w <= 0 || h <= 0) return;
    if (!cell.Create(w, h, TheFont.backColor)) return;
    cell.TextOut(text, 0, 1);  // device row 1 is image row 0
    Blit(&cell, x, y, nullptr);
}

void OWindow::Invalidate(const RECT* part) {
    plat::Area a;
    if (part) {
        if (part->right <= part->left || part->bottom <= part->top) return;
        a = {part->left, part->top, part->right - part->left, part->bottom - part->top};
    }
    plat::Get().InvalidateArea(a);
}

void OWindow::SetFocus() { plat::Get().FocusWindow(); }

void OWindow::AddControl(OControl* control) {
    if (!control) return;
    control->id = nextControlId_++;
    control->Create(this);
    controls_.push_back(control);
}

void OWindow::ControlCommand(int id) {
    for (OControl* c : controls_)
        if ((c->id & 0xFFFF) == (id & 0xFFFF)) OnCommand(c);
}
