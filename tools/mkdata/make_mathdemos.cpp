// The arithmetic demonstrations: data/MDemo/md000.dm and the next numbers,
// one per chosen shipped layout, written by the game's own writers (the
// arithmetic board's field state, the calculator's section, the moves).
// Each file empties its board: the removal planner finds an order of free
// pairs on the game's own board and tiles (each tile the front-most at its
// cell when it goes); the pairs then get the symbols of true equations, checked with the game's
// calculator, so that the replay earns bonuses. Seeded: the same every run.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "game/CCalc.h"
#include "game/CDealer.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"
#include "game/CMathGame.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "platform/Platform.h"
#include "tools/lib/LayoutSource.h"
#include "tools/lib/RemovalPlanner.h"
#include "tools/mkdata/Maker.h"

namespace {

using NMahJong::CDie;
using NMahJong::CMathGameField;
using NMahJong::SDemoMove;

// The shipped layouts that get a demonstration, in file-number order.
constexpr const char* kLayouts[] = {"001-", "002-", "003-"};
constexpr int kMaxPlans = 20;

using Rng = std::mt19937;
int Draw(Rng& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

// Settings as the game has them where the plan depends on them: the board's
// limits and the layers' depth order (front-most first).
struct PlanCfg {
    CMahJongCfg cfg;
    OClip pictures;
    explicit PlanCfg(int layers) {
        cfg.m_layers_count = layers;
        cfg.layer_pos_z = 100;
        cfg.layer_dpos_z = -1;
        for (int l = 0; l < layers; ++l) pictures.AddFrame(new OBitmap(1, 1));
        cfg.m_layer_pictures = &pictures;
    }
};

// The layout's slots as tiles of one face, board order by depth.
SFieldSection FullBoard(const SLayout& layout) {
    SFieldSection f;
    f.name = layout.name;
    f.author = layout.author;
    f.width2 = layout.layers.front().Width();
    f.height2 = layout.layers.front().Height();
    f.layers = layout.layers;
    for (std::size_t l = 0; l < layout.layers.size(); ++l) {
        std::vector<SCellPos> origins;
        FindTiles(layout.layers[l], &origins, static_cast<int>(l));
        for (const SCellPos& p : origins) f.tiles.push_back({static_cast<int>(l), p.x, p.y, 0});
    }
    return f;
}

bool Load(CMathGameField& board, const SFieldSection& f) {
    CTokenWriter w;
    f.Write(w);
    CTokenReader r;
    r.Assign(w);
    if (!board.ReadFieldSection(r)) return false;
    board.SortByDepth();
    return true;
}

// Symbols for `pairs` removed pairs: true equations as long as they fit, then
// digits that open an equation left unfinished. Every equation is typed into
// the game's calculator and kept only when its last symbol solves it.
std::string Equations(int pairs, Rng& rng, int& bonuses) {
    static const char kOps[] = "+-*/";
    std::string s;
    CCalc calc;
    bonuses = 0;
    while (static_cast<int>(s.size()) < pairs) {
        const int room = pairs - static_cast<int>(s.size());
        bool placed = false;
        for (int attempt = 0; attempt < 50 && room >= 5 && !placed; ++attempt) {
            int a = Draw(rng, 20), b = 1 + Draw(rng, 9);
            const char op = kOps[Draw(rng, 4)];
            int r = 0;
            switch (op) {
                case '+': r = a + b; break;
                case '-': if (a < b) std::swap(a, b); r = a - b; break;
                case '*': r = a * b; break;
                default: a = b * Draw(rng, 10); r = a / b; break;
            }
            const std::string eq = std::to_string(a) + op + std::to_string(b) + "=" + std::to_string(r);
            if (static_cast<int>(eq.size()) > room) continue;
            CCalc trial = calc;
            bool solvedEarly = false;
            for (std::size_t k = 0; k < eq.size(); ++k) {
                trial.OnChar(eq[k]);
                if (trial.IsSolved() && k + 1 < eq.size()) solvedEarly = true;
            }
            if (solvedEarly || !trial.IsSolved()) continue;
            calc = trial;
            s += eq;
            ++bonuses;
            placed = true;
        }
        if (!placed) {
            const char digit = static_cast<char>('1' + Draw(rng, 9));
            calc.OnChar(digit);
            s += digit;
        }
    }
    return s;
}

bool MakeDemo(const mkdata::Context& ctx, const SLayout& layout, int number, unsigned seed) {
    PlanCfg plan(static_cast<int>(layout.layers.size()));
    const SFieldSection full = FullBoard(layout);
    int score = 0;
    Rng rng(seed);
    CMathGameField board(&plan.cfg, nullptr, std::string(), &score);
    if (!Load(board, full)) return false;
    for (int attempt = 0; attempt < kMaxPlans; ++attempt) {
        // One face everywhere: the order needs free pairs only; the faces
        // then follow the order.
        planner::Order order;
        std::vector<SDemoMove> moves;
        if (!planner::PlanRemovals(board.Board(), seed + static_cast<unsigned>(attempt), order) ||
            !planner::ToMoves(board.Board(), order, moves))
            continue;
        int bonuses = 0;
        const std::string symbols = Equations(static_cast<int>(order.size()), rng, bonuses);
        if (bonuses == 0) return false;

        SFieldSection dealt = full;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int face = NMahJong::CDealer::SymbolFace(symbols[k]);
            for (const CDie* d : {order[k].first, order[k].second})
                for (STileRecord& t : dealt.tiles)
                    if (t.layer == board.LayerIndex(d->GetLayer()) && t.x == d->GetX() && t.y == d->GetY())
                        t.face = face;
        }
        CMathGameField shown(&plan.cfg, nullptr, std::string(), &score);
        if (!Load(shown, dealt)) return false;
        CTokenWriter w;
        shown.WriteFieldState(w);
        CCalc().WriteSection(w);
        WriteTextToken(w, std::string());
        for (const SDemoMove& m : moves) NMahJong::WriteDemoMove(w, m);
        char name[32];
        std::snprintf(name, sizeof name, "data/MDemo/md%03d.dm", number);
        return ctx.Write(name, w.Text());
    }
    std::fprintf(stderr, "mathdemos: no removal order found for %s\n", layout.name.c_str());
    return false;
}

bool MakeMathDemos(const mkdata::Context& ctx) {
    const std::string dir = ctx.source + "/layouts";
    bool ok = true;
    int number = 0;
    for (const char* prefix : kLayouts) {
        std::vector<std::string> names = plat::ListDir(dir, std::string(prefix) + "*.txt");
        if (names.size() != 1) {
            std::fprintf(stderr, "mathdemos: no layout source %s*.txt\n", prefix);
            ok = false;
            continue;
        }
        std::ifstream f(dir + "/" + names.front(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        SLayout layout;
        std::string error;
        if (!layouts::ParseSource(text, layout, error) || layout.layers.empty() ||
            !MakeDemo(ctx, layout, number, 1000u + static_cast<unsigned>(number))) {
            std::fprintf(stderr, "mathdemos: %s: not written %s\n", names.front().c_str(), error.c_str());
            ok = false;
        }
        ++number;
    }
    return ok;
}

mkdata::MakerRegistration reg("mathdemos", 40, MakeMathDemos);

}  // namespace
