#include "game/CMahJongCfg.h"

CMahJongCfg* TheScreenCfg = nullptr;
CMahJongCfg* TheGameCfg = nullptr;

CMahJongCfg::CMahJongCfg() : m_reshufskin(&m_skin) {}
