// Finds tiles to click in a screenshot of the running game, for the
// end-to-end test. The places of the tiles come from the game's own board
// code dealing the same layout (places and free tiles do not depend on the
// faces); the faces are told apart by the screenshot's pixels.
//
//   board_points pair <game-folder> <layout> <shot.png> <winX> <winY>
//       prints "ax ay bx by": display points of two free tiles that look alike
//   board_points close <game-folder>
//       prints "x y": the middle of the game screen's close button, in window
//       coordinates
//   board_points differs <a.png> <b.png> <x> <y> [radius]
//       exit 0 when the square around (x, y) differs between the two pictures
//   board_points same <a.png> <b.png> <ax> <ay> <bx> <by> <w> <h> <percent>
//       exit 0 when the w x h window at (ax, ay) in a and the one at (bx, by)
//       in b differ in at most that percentage of their pixels
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "game/CDie.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "platform/Platform.h"

namespace {

struct Picture {
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    bool Read(const char* path) { return plat::ReadPng(path, rgb, w, h); }
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return rgb[static_cast<size_t>(y) * w + x];
    }
};

int Channel(uint32_t c, int s) { return static_cast<int>((c >> s) & 0xFF); }

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d += std::abs(Channel(a, s) - Channel(b, s));
    return d;
}

struct Tile {
    int x, y, w, h;  // the picture's rectangle in window coordinates
};

// The mean difference of two tile faces, sampled over their inner part.
double FaceDistance(const Picture& shot, const Tile& a, const Tile& b, int ox, int oy) {
    long sum = 0, n = 0;
    for (int fy = 25; fy <= 75; fy += 2)
        for (int fx = 25; fx <= 75; fx += 2) {
            int ax = ox + a.x + a.w * fx / 100, ay = oy + a.y + a.h * fy / 100;
            int bx = ox + b.x + b.w * fx / 100, by = oy + b.y + b.h * fy / 100;
            sum += Distance(shot.At(ax, ay), shot.At(bx, by));
            ++n;
        }
    return n ? static_cast<double>(sum) / n : 1e9;
}

int Pair(const std::string& game, const std::string& layout, const char* shotPath, int ox, int oy) {
    Picture shot;
    if (!shot.Read(shotPath)) {
        std::fprintf(stderr, "board_points: cannot read %s\n", shotPath);
        return 2;
    }
    std::filesystem::current_path(game);
    CMahJongCfg cfg;
    cfg.m_work_dir = std::filesystem::current_path().string();
    cfg.m_layer_pictures = new OClip();
    cfg.m_layer_pictures->Load("clp/ld.clp");
    cfg.m_glyph_font = new OClip();
    cfg.m_glyph_font->Load("clp/a2.clp");
    cfg.Load();
    auto* set = new OClip();
    if (!set->Load("clp/Game/sk0.clp")) return 2;
    cfg.m_game_skins.push_back(set);
    cfg.m_reshuffle_skins.push_back(set);
    TheScreenCfg = TheGameCfg = &cfg;
    OEngine scene(nullptr, 0, 0, 800, 600);
    int score = 0;
    std::vector<Tile> free;
    {
        NMahJong::CGameField board(&cfg, &scene, cfg.m_work_dir + layout, &score);
        board.StartNewGame();
        board.Show(true);
        for (int i = 0; i < 5000 && board.IsDealing(); ++i) board.Update(30);
        for (const NMahJong::CDie* d : board.Board()) {
            if (!d->IsFree()) continue;
            const OClip* p = d->GetPicture();
            free.push_back({static_cast<int>(p->x), static_cast<int>(p->y), p->width, p->height});
        }
    }
    double best = 1e9;
    size_t bi = 0, bj = 0;
    for (size_t i = 0; i < free.size(); ++i)
        for (size_t j = i + 1; j < free.size(); ++j) {
            double d = FaceDistance(shot, free[i], free[j], ox, oy);
            if (d < best) best = d, bi = i, bj = j;
        }
    if (free.size() < 2 || best > 12) {
        std::fprintf(stderr, "board_points: no two free tiles look alike (best %.1f of %zu)\n", best, free.size());
        return 1;
    }
    auto centre = [&](const Tile& t) { return std::make_pair(ox + t.x + t.w / 2, oy + t.y + t.h / 2); };
    auto [ax, ay] = centre(free[bi]);
    auto [bx, by] = centre(free[bj]);
    std::printf("%d %d %d %d\n", ax, ay, bx, by);
    delete cfg.m_layer_pictures;
    delete cfg.m_glyph_font;
    delete set;
    return 0;
}

int Close(const std::string& game) {
    std::filesystem::current_path(game);
    CMahJongCfg cfg;
    cfg.Load();
    OClip picture;
    if (!picture.Load("clp/cl.clp")) return 2;
    std::printf("%d %d\n", static_cast<int>(cfg.m_vclose.x) + picture.width / 2,
                static_cast<int>(cfg.m_vclose.y) + picture.height / 2);
    return 0;
}

int Differs(const char* a, const char* b, int x, int y, int radius) {
    Picture pa, pb;
    if (!pa.Read(a) || !pb.Read(b)) return 2;
    long changed = 0, n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            ++n;
            if (Distance(pa.At(x + dx, y + dy), pb.At(x + dx, y + dy)) > 24) ++changed;
        }
    std::printf("%ld of %ld pixels changed\n", changed, n);
    return changed * 10 >= n ? 0 : 1;
}

int Same(const char* a, const char* b, const int* at) {
    Picture pa, pb;
    if (!pa.Read(a) || !pb.Read(b)) return 2;
    const int ax = at[0], ay = at[1], bx = at[2], by = at[3], w = at[4], h = at[5], percent = at[6];
    if (w <= 0 || h <= 0) return 2;
    long changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Distance(pa.At(ax + x, ay + y), pb.At(bx + x, by + y)) > 24) ++changed;
    const long n = static_cast<long>(w) * h;
    std::printf("%ld of %ld pixels changed\n", changed, n);
    return changed * 100 <= n * percent ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pair" && argc == 7) return Pair(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    if (mode == "close" && argc == 3) return Close(argv[2]);
    if (mode == "differs" && (argc == 6 || argc == 7))
        return Differs(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argc == 7 ? std::atoi(argv[6]) : 16);
    if (mode == "same" && argc == 11) {
        int at[7];
        for (int i = 0; i < 7; ++i) at[i] = std::atoi(argv[4 + i]);
        return Same(argv[2], argv[3], at);
    }
    std::fprintf(stderr,
                 "usage: board_points pair <game> <layout> <shot.png> <winX> <winY>\n"
                 "       board_points close <game>\n"
                 "       board_points differs <a.png> <b.png> <x> <y> [radius]\n"
                 "       board_points same <a.png> <b.png> <ax> <ay> <bx> <by> <w> <h> <percent>\n");
    return 2;
}
