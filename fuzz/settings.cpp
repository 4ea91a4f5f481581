// Screen-layout settings values from a settings text (what "mahjong.cfg"
// deciphers into): any text is refused for missing keys or read into values
// that every screen can use: every integer in its key's range, finite
// geometry and positions of sensible size, picture paths inside the game
// folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "engine/OPropertyFile.h"
#include "game/CMahJongCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OPropertyFile props;
    props.Parse(std::string(reinterpret_cast<const char*>(data), size));
    bool complete = CMahJongCfg::HasRequiredKeys(props);
    CMahJongCfg cfg;
    cfg.ReadKeys(props);
    Check(complete == CMahJongCfg::HasRequiredKeys(props), "reading changes nothing");

    using Cfg = CMahJongCfg;
    Check(cfg.m_field_width >= 0 && cfg.m_field_width <= Cfg::kMaxFieldTiles, "field width");
    Check(cfg.m_field_height >= 0 && cfg.m_field_height <= Cfg::kMaxFieldTiles, "field height");
    Check(cfg.m_layers_count >= 0 && cfg.m_layers_count <= Cfg::kMaxLayers, "layers");
    for (int w : {cfg.m_select_mj_w, cfg.m_question_wnd_w, cfg.m_pprevwidth}) Check(w >= 0 && w <= Cfg::kScreenW, "width");
    for (int h : {cfg.m_select_mj_h, cfg.m_question_wnd_h, cfg.m_pprevheight}) Check(h >= 0 && h <= Cfg::kScreenH, "height");
    for (const Cfg::SKey& k : Cfg::Keys()) {
        if (k.type == Cfg::EKeyType::Double) {
            double v = cfg.*k.doubleField;
            Check(std::isfinite(v) && std::fabs(v) <= Cfg::kMaxCoordinate, k.name);
        } else if (k.type == Cfg::EKeyType::String) {
            Check(Cfg::IsGameFolderPath(cfg.*k.stringField), k.name);
        } else if (k.type == Cfg::EKeyType::Int) {
            Check(cfg.*k.intField >= k.intMin && cfg.*k.intField <= k.intMax, k.name);
        } else if (k.type == Cfg::EKeyType::Position) {
            const OPoint3& p = cfg.*k.pointField;
            for (double v : {p.x, p.y, p.z}) Check(std::fabs(v) <= Cfg::kMaxCoordinate, k.name);
        }
    }
    // The window rectangles place and centre without overflow.
    volatile int x = Cfg::CenteredX(cfg.m_question_wnd_x, cfg.m_question_wnd_w);
    volatile int y = Cfg::CenteredY(cfg.m_select_mj_y, cfg.m_select_mj_h);
    (void)x;
    (void)y;
    return 0;
}
