/*
 * Builds bubble labels and buttons from the shared glyph font and button bubble, and gives screens
 * the measurements and settings places to lay them out. A null from SettingsPlace leaves the
 * position to the caller; any other result can go straight to PlaceAt.
 */
#include "screens/ScreenWidgets.h"

#include <cmath>
#include <cstring>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"

namespace NScreens {

namespace {

unsigned Pieces(const char* text, unsigned pieces) {
    // The count stops at CLabel::MaxText, but a nonzero count from the caller passes unchanged.
    return pieces ? pieces : static_cast<unsigned>(strnlen(text, CLabel::MaxText));
}

}  // namespace

CBubleButton* NewButton(OEngine* owner, const char* text, unsigned pieces) {
    const SBubbleTemplates& b = TheButtonBubble;
    auto* button = new CBubleButton(owner, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece,
                                    Pieces(text, pieces), true);
    button->SetText(text, 0, 0, -10, 0);
    return button;
}

CLabel* NewBubbleLabel(OEngine* owner, const char* text, unsigned pieces) {
    const SBubbleTemplates& b = TheButtonBubble;
    auto* label = new CLabel(owner, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece, Pieces(text, pieces));
    label->SetText(text, 0, 0, -10, 0);
    return label;
}

int GlyphHeight() { return TheGlyphFonts[1] ? TheGlyphFonts[1]->height : 0; }

// A label wider than the screen gives a negative x: 800 - 900 gives -50.
int CentredX(const OEngine* screen, const CLabel* label) { return (screen->Width() - label->GetWidth()) / 2; }

int Bottom(const CLabel* label) { return static_cast<int>(label->GetEndPos().y); }

const OPoint3* SettingsPlace(OPoint3 CMahJongCfg::*key) {
    if (!TheScreenCfg) return nullptr;
    // The result points into the settings object itself, so it must not outlive it.
    const OPoint3& p = TheScreenCfg->*key;
    return p.x == -1 ? nullptr : &p;
}

void PlaceAt(CLabel* label, const OPoint3& place) {
    // Truncation goes toward zero: 12.7 becomes 12, -3.5 becomes -3.
    label->SetPos(std::trunc(place.x), std::trunc(place.y), std::trunc(place.z));
}

}  // namespace NScreens
