// A word demonstration file: the board section, the reshuffles and the word,
// then the moves, replayed as the word demonstration replays them. Any text
// gives a board within the settings' limits (or none), counts that the text
// can hold, and a replay that ends with every resolved move removing two
// distinct tiles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "game/CDemoWordGame.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"

namespace {

// The board geometry of the shipped settings.
CMahJongCfg& Settings() {
    static CMahJongCfg cfg;
    static OClip pictures;
    static bool made = false;
    if (!made) {
        made = true;
        cfg.m_field_width = 16;
        cfg.m_field_height = 8;
        cfg.m_layers_count = 9;
        cfg.layer_pos_x = 68;
        cfg.layer_pos_y = 94;
        cfg.layer_pos_z = 100;
        cfg.layer_dpos_x = 4;
        cfg.layer_dpos_y = -4;
        cfg.layer_dpos_z = -1;
        cfg.m_score_per_jong = 10;
        // Layer pictures: their count is what the limits read.
        for (int l = 0; l < 9; ++l) pictures.AddFrame(new OBitmap(44, 56));
        cfg.m_layer_pictures = &pictures;
    }
    return cfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMahJongCfg& cfg = Settings();
    CTokenWriter w;
    w.WriteString(std::string(reinterpret_cast<const char*>(data), size));
    CTokenReader r;
    r.Assign(w);
    int score = 0;
    NMahJong::CDemoWordGameField board(&cfg, nullptr, "", &score, false);
    if (!board.ReadFieldState(r)) {
        if (board.GetDieCount() != 0) std::abort();  // refused whole
        return 0;
    }
    if (board.GetReshuffles() < 0 || board.GetReshuffles() > 3) std::abort();
    if (board.GetDieCount() > 144) std::abort();
    NMahJong::SDemoMove m;
    while (!r.AtEnd() && NMahJong::ReadDemoMove(r, m)) {
        const int before = board.GetDieCount();
        board.SetX1(m.x1);
        board.SetY1(m.y1);
        board.SetX2(m.x2);
        board.SetY2(m.y2);
        board.ResolveMove();
        const bool shown = board.ShownFirst() != nullptr;
        if (shown && board.ShownFirst() == board.ShownSecond()) std::abort();
        for (int i = 0; i < 10000 && !board.IsIdle(); ++i) board.Update(30);
        if (!board.IsIdle()) std::abort();
        if (board.GetDieCount() != before - (shown ? 2 : 0)) std::abort();
    }
    return 0;
}
