// The drawn clips by family, each drawn once per run and shared by the
// makers that write them and the maker of the review pictures.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/lib/Art.h"
#include "tools/mkdata/Maker.h"

namespace mkart {

inline const std::vector<art::Clip>& Family(const std::string& name) {
    static std::map<std::string, std::vector<art::Clip>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::vector<art::Clip> clips;
    if (name == "tiles") clips = art::TileClips();
    else if (name == "glyphs") clips = art::GlyphClips();
    else if (name == "widgets") clips = art::WidgetClips();
    else if (name == "pictures") clips = art::PictureClips();
    else if (name == "help") clips = art::HelpClips();
    return cache.emplace(name, std::move(clips)).first->second;
}

// Review pictures are drawn only into a folder the caller names, so that
// runs into different game folders never share one.
inline bool WriteFamily(const mkdata::Context& ctx, const std::string& name, const std::string& title) {
    const auto& clips = Family(name);
    if (!art::WriteClips(clips, ctx.out)) return false;
    if (ctx.review.empty()) return true;
    return art::WriteContactSheet(clips, (std::filesystem::path(ctx.review) / (name + ".png")).string(), title);
}

}  // namespace mkart
