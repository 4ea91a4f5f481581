// The WAV reader of the sound-effect player: the canonical header, then the
// buffer made from the samples it promises.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/OSound.h"
#include "platform/headless/HeadlessBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    hb.ClearLog();
    WaveData d;
    if (ReadCanonicalWave(data, size, d)) {
        volatile uint8_t last = d.samples[d.dataSize - 1];
        (void)last;
    }
    std::vector<uint8_t> image(data, data + size);
    auto buffer = WaveBuffer::Create(0, image);
    if (buffer) {
        buffer->SetVolume(static_cast<int>(size % 65536));
        buffer->Play(size % 2 == 0);
    }
    return 0;
}
