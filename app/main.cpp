// Entry point: the program's window on the SDL backend.
#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// Until the game's screens exist the window shows its background and closes on Esc.
class MainWindow : public OWindow {
public:
    OBitmap back;
    bool OnCreate() override {
        int sw = 0, sh = 0;
        GetScreenSize(&sw, &sh);
        SetPosition((sw - 800) / 2, (sh - 600) / 2, 800, 600);
        return back.Create(800, 600, GetBackgroundColor());
    }
    void OnPaint(int) override { Blit(&back, 0, 0, nullptr); }
    void OnKeyDown(int key, int) override {
        if (key == plat::VK_ESCAPE) {
            SetCloseAllowed(true);
            Close();
        }
    }
};

}  // namespace

int main() {
    plat::SdlBackend sdl;
    plat::SetBackend(&sdl);
    int rc = 0;
    {
        MainWindow w;
        w.SetBackgroundColor(0x696969);
        w.SetNoCaption(true);
        w.SetNoSizingBorder(true);
        w.SetFramePeriod(30);
        if (w.Create("Tamarel Mah Jong", "OMainWindow", 800, 600, 1)) {
            w.Show();
            rc = w.Run();
        }
    }
    plat::SetBackend(nullptr);
    return rc;
}
