// The arithmetic demonstration: a recorded arithmetic game replayed from a
// random file of data/MDemo/ (TReplayDemo). The file's head gives the board,
// the calculator and the equation; the typed symbols run through the
// calculator as in play, bonuses included. It plays its sounds from the start.
#pragma once

#include <string>
#include <vector>

#include "game/CMathGame.h"
#include "game/CReplayDemo.h"

namespace NMahJong {

class CDemoMathGameField : public TReplayBoard<CMathGameField> {
public:
    using TReplayBoard::TReplayBoard;

    bool RestartsSounds() const override { return true; }
    CDie* DemoFirst() const { return ShownFirst(); }
    CDie* DemoSecond() const { return ShownSecond(); }
};

class CDemoMathGame : public TReplayDemo<CMathGame, CDemoMathGameField> {
public:
    CDemoMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
                  bool record);

    static bool IsDemoName(const std::string& name) { return IsDemoFileName(name, kMathDemoFolder); }
    const std::vector<std::string>& DemoFiles() const { return Files(); }
};

}  // namespace NMahJong
