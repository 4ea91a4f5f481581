// A game kind that defines only what every kind must, for tests that need a
// game object of their own.
#pragma once

#include "game/CAGame.h"

class CLabel;

namespace gamefix {

struct BareGame : NMahJong::CAGame {
    using CAGame::CAGame;
    void Update(int) override {}
    bool OnLeftClick(int, int) override { return false; }
    bool OnRightClick(int, int) override { return false; }
    void OnKeyDown(int, int) override {}
    void OnCommand(CLabel*) override {}
};

}  // namespace gamefix
