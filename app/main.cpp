// Entry point: the program on the SDL backend, run from its game folder.
#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/OMainWindow.h"

int main() {
    plat::SdlBackend sdl;
    plat::SetBackend(&sdl);
    int result = RunProgram(1);
    plat::SetBackend(nullptr);
    return result;
}
