// The classic deal of the traditional layout (144 tiles, bottom up), also with
// the tiles going onto a screen as in the game, the end test on the full board
// it makes, and the board's update in play: idle (the
// pointer resting on a tile) and with the pointer moving between two tiles.
// Tiles get real pictures but no screen; the deal uses a fixed seed, so every
// run measures the same deal.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "game/CAGame.h"
#include "game/CDealer.h"
#include "game/CDie.h"
#include "game/CFieldLayer.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/SLayout.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

const std::string kLayout = std::string(TAMAREL_GAME_DIR) + "/data/mj/001.mj";

OClip* Frames(int n, int w, int h) {
    auto* c = new OClip();
    for (int i = 0; i < n; ++i) {
        auto* b = new OBitmap(w, h);
        b->SetPixel(0, 0, 0x102030 + i);
        c->AddFrame(b);
    }
    return c;
}

struct Setup {
    CMahJongCfg cfg;
    std::unique_ptr<OClip> tiles{Frames(42, 44, 56)};
    std::unique_ptr<OClip> pictures{Frames(8, 44, 56)};
    SLayout layout;
    bool ok = false;
    Setup() {
        cfg.m_field_width = 16;
        cfg.m_field_height = 8;
        cfg.m_layers_count = 6;
        cfg.m_delta_x = cfg.m_delta_y = 4;
        cfg.layer_dpos_z = -1;
        cfg.m_game_skins = {tiles.get()};
        cfg.m_layer_pictures = pictures.get();
        cfg.m_shadow_clip.AddFrame(new OBitmap(48, 60));  // one frame, as clp/shadow.clp
        ok = layout.Read(kLayout, SLayoutLimits::FromCfg(cfg, 8)) == ELayoutRead::Ok;
    }
};

void DealClassic(benchmark::State& state, OEngine* scene) {
    Setup s;
    if (!s.ok) {
        state.SkipWithError("layout 001 not found");
        return;
    }
    // Layers as the board makes them: each with its one frame of the layer
    // pictures as the tiles' body.
    std::vector<CFieldLayer*> layers;
    for (const CCellGrid& g : s.layout.layers) AppendLayoutLayer(layers, g, &s.cfg, s.pictures.get());
    std::vector<NMahJong::CDie*> board;
    NMahJong::CDealer dealer(&layers, &s.cfg, scene, nullptr, NMahJong::TileClassic);
    for (auto _ : state) {
        bool dealt = dealer.DealClassic(144, board, 20260101);
        benchmark::DoNotOptimize(dealt);
    }
    for (NMahJong::CDie* d : board) delete d;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) delete *it;
}

void BM_DealClassic(benchmark::State& state) { DealClassic(state, nullptr); }
BENCHMARK(BM_DealClassic)->Unit(benchmark::kMicrosecond);

// The same deal onto an 800 x 600 screen on the headless backend: every tile
// adds its sprites to the screen and sorts them, as in the game.
void BM_DealClassicOnScreen(benchmark::State& state) {
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    hb.CreateWindow("bench", 800, 600, 0);
    {
        OWindow win;
        OEngine screen(&win, 0, 0, 800, 600);
        DealClassic(state, &screen);
    }
    plat::SetBackend(nullptr);
}
BENCHMARK(BM_DealClassicOnScreen)->Unit(benchmark::kMicrosecond);

void BM_NoMovesLeftFullBoard(benchmark::State& state) {
    Setup s;
    int score = 0;
    NMahJong::CGameField board(&s.cfg, nullptr, kLayout, &score);
    board.StartNewGame();
    if (board.GetDieCount() != 144) {
        state.SkipWithError("layout 001 could not be dealt");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(board.NoMovesLeft());
    TheGameCfg = nullptr;
}
BENCHMARK(BM_NoMovesLeftFullBoard)->Unit(benchmark::kMicrosecond);

// A full board in play with automatic hints off, so that no hint blinks: one
// update a frame (30 ms) with the pointer at the centre of the back-most free
// tile (the hit test passes nearly every tile in front of it), or moving
// between the centres of the two back-most free tiles.
void BoardUpdates(benchmark::State& state, bool moving) {
    Setup s;
    s.cfg.m_hint = 20000;
    int score = 0;
    NMahJong::CGameField board(&s.cfg, nullptr, kLayout, &score);
    board.StartNewGame();
    std::vector<const OClip*> free;
    for (const NMahJong::CDie* d : board.Board())
        if (d->IsFree()) free.push_back(d->GetPicture());
    if (free.size() < 2) {
        state.SkipWithError("layout 001 could not be dealt");
        return;
    }
    const bool hintsOn = TheHintsOn;
    TheHintsOn = false;
    int at[2][2];
    for (int i = 0; i < 2; ++i) {
        const OClip* p = free[free.size() - 1 - i];
        at[i][0] = static_cast<int>(p->x + p->width / 2);
        at[i][1] = static_cast<int>(p->y + p->height / 2);
    }
    int i = 0;
    board.SetPointer(at[0][0], at[0][1]);
    board.Update(30);
    for (auto _ : state) {
        if (moving) {
            i = 1 - i;
            board.SetPointer(at[i][0], at[i][1]);
        }
        board.Update(30);
    }
    if (board.Hovered() == nullptr) state.SkipWithError("no tile under the pointer");
    TheHintsOn = hintsOn;
    TheGameCfg = nullptr;
}

void BM_IdleBoardUpdate(benchmark::State& state) { BoardUpdates(state, false); }
BENCHMARK(BM_IdleBoardUpdate);

void BM_HoverMoveBoardUpdate(benchmark::State& state) { BoardUpdates(state, true); }
BENCHMARK(BM_HoverMoveBoardUpdate);

}  // namespace

BENCHMARK_MAIN();
