// A screen-less window that draws a few bitmaps and a text once, then idles
// until a key is pressed. Used by the end-to-end test and the idle benchmark.
// Usage: demo_window [--ready FILE] [--quit-after MS] [--report-cpu]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/sdl/SdlBackend.h"

namespace {

class DemoWindow : public OWindow {
public:
    std::string readyFile;
    int quitAfter = 0;
    int elapsed = 0;
    bool drawn = false;
    std::clock_t cpuAt1s = 0;  // processor time once start-up is over
    OBitmap back;

    bool OnCreate() override {
        SetPosition(0, 0, 800, 600);
        back.Create(800, 600, 0x696969);
        OBitmap keyed(100, 100);
        keyed.fillColor = 0xCC2020;
        keyed.Fill();
        keyed.fillColor = 0x00FF00;
        RECT hole{40, 40, 60, 60};
        keyed.Fill(&hole);
        keyed.SetColorKey(0x00FF00);
        back.Draw(&keyed, 50, 50);

        OBitmap blended(100, 100);
        blended.fillColor = 0x2040E0;
        blended.Fill();
        blended.level = 128;
        back.Draw(&blended, 200, 50);

        TheFont = OFont(0xFFFFFF, 0x696969, FONT_BOLD, 20, "Arial");
        back.TextOut("Tamarel Mah Jong", 300, 300);
        return true;
    }

    void OnPaint(int) override { Blit(&back, 0, 0, nullptr); }

    void OnFrame(int ms) override {
        if (elapsed < 1000 && elapsed + ms >= 1000) cpuAt1s = std::clock();
        elapsed += ms;
        if (!drawn) {
            // Draw once; afterwards the window idles without redrawing.
            Blit(&back, 0, 0, nullptr);
            drawn = true;
        } else if (!readyFile.empty()) {
            WriteChecks();
            readyFile.clear();
        }
        if (quitAfter > 0 && elapsed >= quitAfter) {
            SetCloseAllowed(true);
            Close();
        }
    }

    // The pixels the test expects on the display: fixed ones and a text pixel.
    void WriteChecks() {
        std::ofstream f(readyFile + ".tmp");
        f << "60,60,CC2020 100,100,696969 250,100,4454A4,1 10,590,696969";
        for (int y = 290; y < 340; ++y)
            for (int x = 300; x < 500; ++x)
                if (back.GetPixel(x, y) == 0xFFFFFF) {
                    char b[64];
                    std::snprintf(b, sizeof b, " %d,%d,FFFFFF,8", x, y);
                    f << b;
                    y = 1000;
                    break;
                }
        f << "\n";
        f.close();
        std::rename((readyFile + ".tmp").c_str(), readyFile.c_str());
    }

    void OnKeyDown(int key, int) override {
        if (key == plat::VK_ESCAPE) {
            SetCloseAllowed(true);
            Close();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    plat::SdlBackend sdl;
    plat::SetBackend(&sdl);
    DemoWindow w;
    bool reportCpu = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--ready") && i + 1 < argc) w.readyFile = argv[++i];
        else if (!std::strcmp(argv[i], "--quit-after") && i + 1 < argc) w.quitAfter = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--report-cpu")) reportCpu = true;
    }
    w.SetBackgroundColor(0x696969);
    w.SetNoCaption(true);
    w.SetNoSizingBorder(true);
    w.SetFramePeriod(30);
    if (!w.Create("Tamarel Mah Jong demo", "OMainWindow", 800, 600, 1)) return 1;
    w.Show();
    int rc = w.Run();
    if (reportCpu) {
        // Measured from the first second on, when start-up is over.
        double cpu = double(std::clock() - w.cpuAt1s) / CLOCKS_PER_SEC;
        double wall = (w.elapsed - 1000) / 1000.0;
        std::printf("idle window: %.3f s CPU over %.1f s = %.2f %% of a core\n", cpu, wall,
                    wall > 0 ? 100.0 * cpu / wall : 0.0);
    }
    plat::SetBackend(nullptr);
    return rc;
}
