#include "game/GameWidgets.h"

#include <string>

#include "engine/OUtil.h"

#include "game/CMahJongCfg.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"

namespace NMahJong {

namespace {

void List(OEngine* scene, CLabel* widget) {
    // On any other scene, or a null one, the widget stays unlisted and its maker must drop it.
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

void ShowReshufflesLeft(CBubleButton* button, int left, const OPoint3* at) {
    if (!button) return;
    const std::string text = "Neuanordnungen: " + std::to_string(left);
    if (at && text != button->GetText())
        button->SetText(text.c_str(), static_cast<int>(at->x), static_cast<int>(at->y), static_cast<int>(at->z),
                        0);
    if (left > 0) button->Show();
    else button->Hide();
}

void DropGameWidget(OEngine* scene, CLabel*& widget) {
    auto* widgets = dynamic_cast<AMyEngine*>(scene);
    // A widget the screen does not list, or no longer lists, has to be deleted directly.
    if (widgets && widgets->HasWidget(widget)) widgets->RemoveWidget(widget, true);
    else delete widget;
    widget = nullptr;
}

}  // namespace NMahJong
