// The desktop pointer of the SDL backend (SdlPointer.cpp).
#pragma once

struct SDL_Window;

namespace plat {

// The pointer's desktop position as of now.
void DesktopPointer(SDL_Window* window, int& x, int& y);

}  // namespace plat
