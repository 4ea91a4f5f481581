/*
 * Each function judges or corrects one value from its arguments alone, with no shared state, so
 * they can be called in any order.
 */
#include "screens/OptionValues.h"

#include "game/CGameField.h"
#include "game/GameKinds.h"

namespace NOptions {

bool IsGameKind(int kind) { return NMahJong::IsStoredKind(kind); }

bool IsLevel(int level) { return level >= 0 && level <= 2; }

bool IsPlayingGame(int game) { return NMahJong::IsStoredPlaying(game); }

bool IsLastGame(int game) { return game == -1 || NMahJong::FindPlaying(game) != nullptr; }

bool IsVolume(int v) { return v >= 0 && v <= 65535; }

bool IsScore(int v) { return v >= 0 && v <= NMahJong::CGameField::kMaxScore; }

int Volume(int v, int def) { return IsVolume(v) ? v : def; }

int ListIndex(int index, size_t count) {
    // The sign is tested before the cast, because -1 as size_t would be huge. A count of 0 also
    // gives 0, which then selects nothing.
    return index >= 0 && static_cast<size_t>(index) < count ? index : 0;
}

bool IsLayoutPath(std::string_view relative) {
    std::string_view name;
    for (std::string_view folder : {std::string_view("/data/mj/"), std::string_view("/data/custom/")}) {
        if (relative.substr(0, folder.size()) == folder) {
            name = relative.substr(folder.size());
            break;
        }
    }
    constexpr std::string_view ext = ".mj";
    // The name is still empty when neither folder matched, so such a path fails here, as does a
    // bare ".mj".
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
    if (name[0] == '.') return false;
    for (char c : name) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     c == '_' || c == '-' || c == '.';
        // A slash is not plain, so a path cannot lead into a subfolder.
        if (!plain) return false;
    }
    return name.find("..") == std::string_view::npos;
}

std::string Cut(std::string text, size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}

}  // namespace NOptions
