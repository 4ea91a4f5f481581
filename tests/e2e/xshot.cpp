// Takes a screenshot of the X display and checks pixels in it.
// Usage: xshot <out.png> [x,y,RRGGBB[,tolerance] ...]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "XCapture.h"
#include "platform/Platform.h"

// Exits with 0 when all checks match, 1 when capture, writing or a pixel check fails, and 2 for
// bad arguments.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xshot <out.png> [x,y,RRGGBB[,tol] ...]\n");
        return 2;
    }
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    if (!e2e::CaptureDisplay(rgb, w, h)) {
        std::fprintf(stderr, "xshot: cannot read the display\n");
        return 1;
    }
    // Written before the checks run, so a mismatch still leaves the picture to look at.
    if (!plat::WritePng(argv[1], rgb.data(), w, h)) {
        std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
        return 1;
    }
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        int x = 0, y = 0, tol = 0;
        unsigned want = 0;
        // Three parsed fields are enough; without a fourth, tol stays 0. The bounds test must
        // precede the indexing below.
        if (std::sscanf(argv[i], "%d,%d,%x,%d", &x, &y, &want, &tol) < 3 || x < 0 || y < 0 || x >= w || y >= h) {
            std::fprintf(stderr, "xshot: bad check %s\n", argv[i]);
            return 2;
        }
        uint32_t got = rgb[static_cast<size_t>(y) * w + x];
        auto ch = [](uint32_t c, int s) { return static_cast<int>((c >> s) & 0xFF); };
        bool ok = true;
        // The tolerance applies to each channel separately: with 1, 4455A4 matches 4454A4 but
        // 4456A4 does not.
        for (int s : {0, 8, 16})
            if (std::abs(ch(got, s) - ch(want, s)) > tol) ok = false;
        if (!ok) {
            std::fprintf(stderr, "xshot: pixel %d,%d is %06X, expected %06X (tolerance %d)\n", x, y, got, want, tol);
            // Counting instead of returning lets one run report every mismatch.
            ++bad;
        }
    }
    return bad ? 1 : 0;
}
