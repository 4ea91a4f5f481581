// Arithmetic demonstration files: any text is read as a file's head (the
// arithmetic board's field state, the calculator, the equation) and moves by
// the demonstration's own readers. A head is taken whole or refused with the
// board left empty; a head taken writes back into a text that reads back the
// same; every move resolves to two distinct tiles of the board or to none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "game/CCalc.h"
#include "game/CDemoMathGame.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"

namespace {

struct Settings {
    CMahJongCfg cfg;
    OClip pictures;
    Settings() {
        cfg.m_layers_count = 9;
        cfg.layer_pos_z = 100;
        cfg.layer_dpos_z = -1;
        for (int l = 0; l < 9; ++l) pictures.AddFrame(new OBitmap(1, 1));
        cfg.m_layer_pictures = &pictures;
    }
};

std::string Head(NMahJong::CMathGameField& board, const CCalc& calc, const std::string& word) {
    CTokenWriter w;
    board.WriteFieldState(w);
    calc.WriteSection(w);
    WriteTextToken(w, word);
    return w.Text();
}

bool ReadHead(CTokenReader& r, NMahJong::CMathGameField& board, CCalc& calc, std::string& word) {
    return board.ReadFieldState(r) && calc.ReadSection(r) && ReadTextToken(r, word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Settings settings;
    CTokenWriter w;
    w.WriteString(std::string(reinterpret_cast<const char*>(data), size));
    CTokenReader r;
    r.Assign(w);
    NMahJong::CDemoMathGameField board(&settings.cfg, nullptr, "", nullptr, false);
    CCalc calc;
    std::string word;
    if (!board.ReadFieldState(r)) {
        if (board.GetDieCount() != 0) std::abort();
        return 0;
    }
    if (!calc.ReadSection(r) || !ReadTextToken(r, word)) return 0;

    const std::string once = Head(board, calc, word);
    CTokenWriter again;
    again.WriteString(once);
    CTokenReader r2;
    r2.Assign(again);
    NMahJong::CDemoMathGameField back(&settings.cfg, nullptr, "", nullptr, false);
    CCalc calc2;
    std::string word2;
    if (!ReadHead(r2, back, calc2, word2) || Head(back, calc2, word2) != once) std::abort();

    NMahJong::SDemoMove m;
    while (NMahJong::ReadDemoMove(r, m)) {
        board.SetMove(m);
        board.ResolveMove();
        const NMahJong::CDie* a = board.DemoFirst();
        const NMahJong::CDie* b = board.DemoSecond();
        if ((a == nullptr) != (b == nullptr) || (a && a == b)) std::abort();
        if (a && (NMahJong::TileAtCell(board.Board(), m.x1, m.y1) != a ||
                  NMahJong::TileAtCell(board.Board(), m.x2, m.y2) != b))
            std::abort();
        board.ClearMove();
    }
    return 0;
}
