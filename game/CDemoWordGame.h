// The word demonstration: replays a recorded word game from a random file of
// the word demonstration folder (TReplayDemo). While a recorded pair blinks,
// the hint text shows the word with the pair's letter; the word, bonus and
// hint logic of the word game runs on the letters as in play.
#pragma once

#include <string>

#include "game/CReplayDemo.h"
#include "game/CWordGame.h"

namespace NMahJong {

class CDemoWordGameField : public TReplayBoard<CWordGameField> {
public:
    using TReplayBoard::TReplayBoard;

protected:
    void Blinking(const CDie* first) override;
};

class CDemoWordGame : public TReplayDemo<CWordGame, CDemoWordGameField> {
public:
    CDemoWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
                  bool record = false);
};

}  // namespace NMahJong
