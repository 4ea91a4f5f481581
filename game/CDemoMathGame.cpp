#include "game/CDemoMathGame.h"

namespace NMahJong {

CDemoMathGame::CDemoMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                             OPropertyFile* store, bool record)
    : TReplayDemo(kMathDemoFolder, layoutPath, cfg, scene, store, record) {}

}  // namespace NMahJong
