// A child control hosted by the window: it gets an id from OWindow::AddControl,
// creates itself on the window, and its commands reach OWindow::OnCommand.
#pragma once

#include <string>

class OWindow;

class OControl {
public:
    OControl(int x = 0, int y = 0, int w = 0, int h = 0) : x(x), y(y), width(w), height(h) {}
    virtual ~OControl() = default;
    virtual bool Create(OWindow* parent) {
        parent_ = parent;
        return true;
    }

    int x, y, width, height;
    int id = 0;  // given by OWindow::AddControl, from 100 on

protected:
    OWindow* parent_ = nullptr;
};
