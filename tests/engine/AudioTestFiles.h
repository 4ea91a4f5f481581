// Files for the audio tests: a private temporary folder and WAV files made
// byte by byte.
#pragma once

#include "support/TempDir.h"


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

using TempDir = ::TempDir;

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t samples = 100;      // sample frames written
    int64_t declaredData = -1;   // the data size written at byte 40; -1: the real size
    uint32_t trailing = 0;       // bytes after the samples (another chunk)
};

// A canonical 44-byte-header WAV file with a quiet ramp as its samples.
inline std::vector<uint8_t> MakeWav(const WavSpec& s = {}) {
    uint16_t block = static_cast<uint16_t>(s.channels * s.bits / 8);
    uint32_t data = s.samples * block;
    std::vector<uint8_t> v;
    v.reserve(44 + data + s.trailing);
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i])); };
    tag("RIFF");
    Put32(v, 36 + data + s.trailing);
    tag("WAVE");
    tag("fmt ");
    Put32(v, 16);
    Put16(v, s.tag);
    Put16(v, s.channels);
    Put32(v, s.rate);
    Put32(v, s.rate * block);
    Put16(v, block);
    Put16(v, s.bits);
    tag("data");
    Put32(v, s.declaredData >= 0 ? static_cast<uint32_t>(s.declaredData) : data);
    for (uint32_t i = 0; i < data; ++i) v.push_back(static_cast<uint8_t>(i * 7));
    for (uint32_t i = 0; i < s.trailing; ++i) v.push_back(0xAB);
    return v;
}

}  // namespace audiotest
