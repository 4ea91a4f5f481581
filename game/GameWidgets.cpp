#include "game/GameWidgets.h"

#include "game/CMahJongCfg.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"

namespace NMahJong {

namespace {

void List(OEngine* scene, CLabel* widget) {
    if (auto* widgets = dynamic_cast<AMyEngine*>(scene)) widgets->AddWidget(widget);
}

}  // namespace

CLabel* MakeGameLabel(CMahJongCfg* cfg, OEngine* scene, unsigned pieces) {
    const bool bubble = cfg && pieces > 0;
    auto* label = new CLabel(scene, cfg ? cfg->m_glyph_font : nullptr, 0, nullptr,
                             bubble ? &cfg->m_btn_left : nullptr, bubble ? &cfg->m_btn_right : nullptr,
                             bubble ? &cfg->m_btn_piece : nullptr, pieces);
    List(scene, label);
    return label;
}

CBubleButton* MakeGameButton(CMahJongCfg* cfg, OEngine* scene, unsigned pieces) {
    auto* button = new CBubleButton(scene, cfg ? cfg->m_glyph_font : nullptr, 0, nullptr,
                                    cfg ? &cfg->m_btn_left : nullptr, cfg ? &cfg->m_btn_right : nullptr,
                                    cfg ? &cfg->m_btn_piece : nullptr, pieces, true);
    List(scene, button);
    return button;
}

void DropGameWidget(OEngine* scene, CLabel*& widget) {
    auto* widgets = dynamic_cast<AMyEngine*>(scene);
    if (widgets && widgets->HasWidget(widget)) widgets->RemoveWidget(widget, true);
    else delete widget;
    widget = nullptr;
}

}  // namespace NMahJong
