// The bubble labels and buttons that the menu, game-over and high-score
// screens build: the second glyph font on the button bubble of the
// screen-layout settings, and their places from the settings keys.
#pragma once

#include "engine/OUtil.h"
#include "game/CMahJongCfg.h"

class CBubleButton;
class CLabel;
class OEngine;

namespace NScreens {

// A bubble button with highlight; pieces 0 gives one piece per character.
// The text is laid out at (0, 0, -10).
CBubleButton* NewButton(OEngine* owner, const char* text, unsigned pieces = 0);
// A bubble label likewise.
CLabel* NewBubbleLabel(OEngine* owner, const char* text, unsigned pieces = 0);

// The height of the second glyph font (0 before it is loaded).
int GlyphHeight();
// x that centres the label on the screen: (width - label width) / 2.
int CentredX(const OEngine* screen, const CLabel* label);
// The bottom edge of the label (its end position's y).
int Bottom(const CLabel* label);

// The settings key's place, or null while no settings are loaded or when
// its x is -1 (the screen's built-in place).
const OPoint3* SettingsPlace(OPoint3 CMahJongCfg::*key);
// Moves the label to the place, each number truncated to an integer.
void PlaceAt(CLabel* label, const OPoint3& place);

}  // namespace NScreens
