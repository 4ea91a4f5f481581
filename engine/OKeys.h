// The keys of the enciphered data. Every file written under one of them relies
// on its value, so they live here, in one place, and nowhere else.
#pragma once

#include <string_view>

namespace OKeys {

// Options and high scores (mahjong.dat), read and written.
inline constexpr const char* Options = "40962175";
// Screen-layout settings (mahjong.cfg); nine characters, the ninth has no effect.
inline constexpr const char* Settings = "907Lod318";
// Help text (mahjong.hhh).
inline constexpr const char* Help = "RovKelmu";
// JPEG-coded frames inside clip files (no trailer).
inline constexpr const char* ClipFrame = "MirvTolk";

struct Named {
    const char* name;
    const char* key;
};

// The keys by the short names the tools accept.
inline constexpr Named All[] = {
    {"options", Options},
    {"settings", Settings},
    {"help", Help},
    {"clip", ClipFrame},
};

// The key called `name`, or nullptr.
inline const char* ByName(std::string_view name) {
    for (const Named& n : All)
        if (name == n.name) return n.key;
    return nullptr;
}

}  // namespace OKeys
