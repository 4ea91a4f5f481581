// The labels and buttons a game puts on the game screen: made with the
// settings' glyph font and bubble, listed as widgets of the screen (which
// owns them while listed), and taken off and deleted when the game goes.
#pragma once

class CBubleButton;
class CLabel;
class CMahJongCfg;
class OEngine;
struct OPoint3;

namespace NMahJong {

// A label of no pieces has no bubble.
CLabel* MakeGameLabel(CMahJongCfg* cfg, OEngine* scene, unsigned pieces);
CBubleButton* MakeGameButton(CMahJongCfg* cfg, OEngine* scene, unsigned pieces);
// The paid reshuffle button of the word and arithmetic games: "Neuanordnungen: "
// and the reshuffles left, written at `at` (none: left as it is) only when the
// text changes; shown while any is left.
void ShowReshufflesLeft(CBubleButton* button, int left, const OPoint3* at);
// Off the screen's widgets and deleted; the pointer becomes null.
void DropGameWidget(OEngine* scene, CLabel*& widget);

}  // namespace NMahJong
