// Drawn clips: Tiles.
#include "tools/mkdata/ArtFamilies.h"

namespace {

// Leaves the drawing and writing to mkart::WriteFamily, whose failure becomes this maker's.
bool Make(const mkdata::Context& ctx) { return mkart::WriteFamily(ctx, "tiles", "Tiles"); }

mkdata::MakerRegistration reg("tiles", 20, Make);

}  // namespace
