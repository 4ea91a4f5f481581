// The desktop pointer, asked of the display server where SDL's answer may be
// stale. Kept apart from SdlBackend.cpp: the X headers define many plain names.
#include "platform/sdl/SdlPointer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace plat {

void DesktopPointer(SDL_Window* window, int& x, int& y) {
    x = y = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    // On X11 SDL keeps the answer until the input extension reports raw
    // motion, which a pointer moved through the test extension (remote
    // desktops, xdotool) never does: the window would not follow a drag.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* d = info.info.x11.display;
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask)) {
            x = rx;
            y = ry;
            return;
        }
    }
#endif
    SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace plat
