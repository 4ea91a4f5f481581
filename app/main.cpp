// Entry point: the program on the SDL backend, run from its game folder.
#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/OMainWindow.h"

namespace {

// The first data file the program opens.
constexpr const char* kFirstDataFile = "clp/i1.clp";

// Started from another folder (a desktop launcher, a path typed in a
// terminal), the program works in the folder that holds it: its data is
// there, and so are the player's files.
void EnterGameFolder() {
    if (plat::FileExists(kFirstDataFile)) return;
    plat::ChangeDirectory(plat::ExecutableDirectory());
}

}  // namespace

int main() {
    EnterGameFolder();
    plat::SdlBackend sdl;
    plat::SetBackend(&sdl);
    int result = RunProgram(1);
    plat::SetBackend(nullptr);
    return result;
}
