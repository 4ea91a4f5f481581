// JPEG data from outside (clip frames, help pictures): any bytes decode or
// fail cleanly, into a fresh bitmap and into one of a fixed size.
#include <cstdint>

#include "engine/OBitmap.h"
#include "engine/OJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OBitmap fresh;
    if (DecodeJpegMemory(&fresh, data, uint32_t(size)) &&
        (fresh.Width() <= 0 || fresh.Height() <= 0 || !fresh.HasPixels()))
        __builtin_trap();
    OBitmap fixed(16, 16);
    DecodeJpegMemory(&fixed, data, uint32_t(size));
    return 0;
}
