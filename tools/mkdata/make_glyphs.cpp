// Drawn clips: Glyph fonts.
#include "tools/mkdata/ArtFamilies.h"

namespace {

bool Make(const mkdata::Context& ctx) { return mkart::WriteFamily(ctx, "glyphs", "Glyph fonts"); }

mkdata::MakerRegistration reg("glyphs", 20, Make);

}  // namespace
