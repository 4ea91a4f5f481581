// Review pictures of the drawn clips: screens composed as the game draws them.
#include "tools/mkdata/ArtFamilies.h"

namespace {

bool Make(const mkdata::Context& ctx) {
    if (ctx.review.empty()) return true;
    std::vector<art::Clip> all;
    for (const char* f : {"tiles", "glyphs", "widgets", "pictures"}) {
        const auto& c = mkart::Family(f);
        all.insert(all.end(), c.begin(), c.end());
    }
    return art::WriteScreenPreviews(all, ctx.review);
}

mkdata::MakerRegistration reg("review", 90, Make);

}  // namespace
