/*
 * Picks where a game keeps its score once, at construction, so TheRunningScore must be set before
 * then.
 */
#include "game/CAGame.h"

namespace {
int g_ownScore = 0;
}

int* TheRunningScore = nullptr;
std::string CurrentLayoutPath;

namespace NMahJong {

CAGame::CAGame(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : m_cfg(cfg), m_scene(scene), m_score(TheRunningScore ? TheRunningScore : &g_ownScore),
      m_store(store) {
    *m_score = 0;
}

}  // namespace NMahJong
