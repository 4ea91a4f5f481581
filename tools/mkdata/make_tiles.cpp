// The tile sets and the tile overlays.
#include <filesystem>

#include "tools/lib/Art.h"
#include "tools/mkdata/Maker.h"

namespace {

bool MakeTiles(const mkdata::Context& ctx) {
    auto clips = art::TileClips();
    if (!art::WriteClips(clips, ctx.out)) return false;
    auto sheet = std::filesystem::path(ctx.out).parent_path() / "contact" / "tiles.png";
    if (!art::WriteContactSheet(clips, sheet.string(), "Tiles")) return false;
    return art::WriteBoardPreview(clips, nullptr, (sheet.parent_path() / "board.png").string(), 1) &&
           art::WriteBoardPreview(clips, nullptr, (sheet.parent_path() / "board-x3.png").string(), 3);
}

mkdata::MakerRegistration reg("tiles", 20, MakeTiles);

}  // namespace
