// Finding tiles to click on a dealt board: a free matching pair, and a point
// of a tile that no tile in front of it covers.
#pragma once

#include <cmath>

#include "engine/OClip.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CGame.h"
#include "game/CGameField.h"

namespace boardpoints {

inline NMahJong::CGameField* BoardOf(NMahJong::CAGame* game) {
    auto* classic = dynamic_cast<NMahJong::CGame*>(game);
    return classic ? classic->Board() : nullptr;
}

// The first pair of free tiles that match, in board order.
inline bool FreePair(const NMahJong::CGameField* board, NMahJong::CDie*& a, NMahJong::CDie*& b) {
    if (!board) return false;
    const auto& dies = board->Board();
    for (size_t i = 0; i < dies.size(); ++i) {
        if (!dies[i]->IsFree()) continue;
        for (size_t j = i + 1; j < dies.size(); ++j) {
            if (dies[j]->IsFree() && dies[i]->Matches(dies[j]->GetFace())) {
                a = dies[i];
                b = dies[j];
                return true;
            }
        }
    }
    return false;
}

// A point of the tile's picture where it is the front-most tile.
inline bool ClickPoint(const NMahJong::CGameField* board, const NMahJong::CDie* die, int& x, int& y) {
    const OClip* p = die->GetPicture();
    if (!board || !p) return false;
    for (int fy = 3; fy <= 7; ++fy) {
        for (int fx = 3; fx <= 7; ++fx) {
            int px = static_cast<int>(std::floor(p->x + p->width * fx / 10.0));
            int py = static_cast<int>(std::floor(p->y + p->height * fy / 10.0));
            const NMahJong::CDie* front = nullptr;
            for (const NMahJong::CDie* d : board->Board())
                if (d->HitTest(px, py) && (!front || d->GetPicture()->z < front->GetPicture()->z)) front = d;
            if (front == die) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

}  // namespace boardpoints
