/*
 * Copies the root window of the default X display into a row-by-row pixel array, closing the
 * connection on each path once it is open. On failure the caller's outputs stay untouched.
 */
#include "XCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

bool CaptureDisplay(std::vector<uint32_t>& rgb, int& w, int& h) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* img = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) {
        XCloseDisplay(d);
        return false;
    }
    w = a.width;
    h = a.height;
    rgb.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            // The mask's trailing zeros give the shift: with red mask 0xFF0000 it is 16, so
            // 0xCC2020 yields 0xCC.
            uint32_t r = (p & img->red_mask) >> __builtin_ctzl(img->red_mask);
            uint32_t g = (p & img->green_mask) >> __builtin_ctzl(img->green_mask);
            uint32_t b = (p & img->blue_mask) >> __builtin_ctzl(img->blue_mask);
            rgb[static_cast<size_t>(y) * w + x] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    return true;
}

}  // namespace e2e
