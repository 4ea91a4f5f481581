// Drawn clips: Controls and frames.
#include "tools/mkdata/ArtFamilies.h"

namespace {

bool Make(const mkdata::Context& ctx) { return mkart::WriteFamily(ctx, "widgets", "Controls and frames"); }

mkdata::MakerRegistration reg("widgets", 20, Make);

}  // namespace
