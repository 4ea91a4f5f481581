#include "game/CDemoWordGame.h"

namespace NMahJong {

void CDemoWordGameField::Blinking(const CDie* first) { m_hintText = m_word + Letter(first); }

CDemoWordGame::CDemoWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                             OPropertyFile* store, bool record)
    : TReplayDemo(kWordDemoFolder, layoutPath, cfg, scene, store, record) {}

}  // namespace NMahJong
