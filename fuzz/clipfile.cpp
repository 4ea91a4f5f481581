// Clip files from outside: any bytes load or fail cleanly.
#include <cstddef>
#include <cstdint>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OClip clip;
    clip.LoadFromMemory(data, size);
    // Whatever was placed must be drawable.
    OBitmap dest(64, 64);
    for (OBitmap* f : clip.display)
        if (f) dest.Draw(f, 0, 0);
    return 0;
}
