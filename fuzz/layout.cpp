// Layout files: any bytes are read or refused; a layout that is read composes
// into a text that reads back into the same layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/SLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const SLayoutLimits& limits : {SLayoutLimits{32, 16, 9}, SLayoutLimits{64, 48, 9}}) {
        SLayout l;
        if (l.Parse(text, limits) != ELayoutRead::Ok) continue;
        SLayout back;
        if (back.Parse(l.Compose(), limits) != ELayoutRead::Ok || back.name != l.name ||
            back.author != l.author || back.layers != l.layers || back.count != l.count)
            std::abort();
    }
    return 0;
}
