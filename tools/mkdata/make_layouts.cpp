// The shipped layouts: data-src/layouts/NNN-name.txt becomes data/mj/NNN.mj,
// written by the game's own layout writer after the classic deal has been
// replayed on it. Also makes the empty folder for the player's layouts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/OUtil.h"
#include "platform/Platform.h"
#include "tools/lib/LayoutCheck.h"
#include "tools/lib/LayoutSource.h"
#include "tools/mkdata/Maker.h"

namespace {

bool MakeLayouts(const mkdata::Context& ctx) {
    std::string dir = ctx.source + "/layouts";
    std::vector<std::string> sources = plat::ListDir(dir, "[0-9][0-9][0-9]-*.txt");
    if (sources.empty()) {
        std::fprintf(stderr, "layouts: no sources in %s\n", dir.c_str());
        return false;
    }
    OSrand(1);  // the replayed deals are the same on every run
    bool ok = true;
    for (const std::string& name : sources) {
        std::ifstream f(dir + "/" + name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        SLayout layout;
        std::string error;
        if (!layouts::ParseSource(text, layout, error)) {
            std::fprintf(stderr, "layouts: %s: %s\n", name.c_str(), error.c_str());
            ok = false;
            continue;
        }
        // The writer's test deal: the classic deal must fill every slot.
        auto testDeal = [&](int count) {
            layouts::DealRun run = layouts::SimulateClassicDeal(layout, 1000);
            return run.filled && static_cast<int>(run.order.size()) == count;
        };
        std::string out = "data/mj/" + name.substr(0, 3) + ".mj";
        int result = layout.Write(ctx.Path(out), testDeal);
        if (result != 0 || layout.TileCount() != SLayout::kMaxTiles) {
            std::fprintf(stderr, "layouts: %s: not written (%d, %d tiles)\n", name.c_str(), result,
                         layout.TileCount());
            ok = false;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(ctx.out + "/data/custom", ec);
    return ok && !ec;
}

mkdata::MakerRegistration reg("layouts", 10, MakeLayouts);

}  // namespace
