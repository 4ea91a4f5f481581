// Drawn clips: Pictures.
#include "tools/mkdata/ArtFamilies.h"

namespace {

// Registers a maker that passes the shared family writer's result straight back.
bool Make(const mkdata::Context& ctx) { return mkart::WriteFamily(ctx, "pictures", "Pictures"); }

mkdata::MakerRegistration reg("pictures", 20, Make);

}  // namespace
