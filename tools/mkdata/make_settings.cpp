// The screen-layout settings: data-src/settings/mahjong.cfg.txt (property
// text, UTF-8) becomes mahjong.cfg, the same keys in Windows-1252 written by
// the property writer and enciphered with the settings key.
#include <algorithm>
#include <cstdio>

#include "engine/OFile.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "game/CMahJongCfg.h"
#include "platform/Platform.h"
#include "tools/lib/SettingsCheck.h"
#include "tools/mkdata/Maker.h"

namespace {

bool MakeSettings(const mkdata::Context& ctx) {
    const std::string source = ctx.source + "/settings/mahjong.cfg.txt";
    std::string utf8;
    if (!ReadWholeFile(source, utf8, OPropertyFile::kMaxFileSize)) {
        std::fprintf(stderr, "settings: cannot read %s\n", source.c_str());
        return false;
    }
    // The conversion turns characters outside Windows-1252 into '?'.
    std::string text = plat::Utf8To1252(utf8);
    if (std::count(text.begin(), text.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
        std::fprintf(stderr, "settings: %s holds characters outside Windows-1252\n", source.c_str());
        return false;
    }
    OPropertyFile props;
    if (props.Parse(text) != 0) {
        std::fprintf(stderr, "settings: %s does not parse as property text\n", source.c_str());
        return false;
    }
    std::vector<std::string> faults = settings::CheckSettingsText(props);
    for (const std::string& f : faults) std::fprintf(stderr, "settings: %s\n", f.c_str());
    if (!faults.empty()) return false;
    if (!WriteKeyedFile(ctx.Path(CMahJongCfg::kFileName), props.Save(), OKeys::Settings)) {
        std::fprintf(stderr, "settings: cannot write %s\n", CMahJongCfg::kFileName);
        return false;
    }
    return true;
}

mkdata::MakerRegistration reg("settings", 5, MakeSettings);

}  // namespace
