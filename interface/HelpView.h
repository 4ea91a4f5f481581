// The look and place of the help text's view, shared by the help screen and
// by the data generator, which lays the help text out as the screen will and
// refuses a text that does not fit.
#pragma once

#include "engine/OBitmap.h"

namespace NHelpView {

inline constexpr const char* FileName = "mahjong.hhh";
inline constexpr int X = 70, Y = 90, Z = -10;
inline constexpr int RightGap = 52;  // between the view and the screen's right edge
inline constexpr int Margin = 5;     // between the box and the text, on every side
inline constexpr int Step = 15;      // pixels per frame while an arrow is held
inline constexpr int ShadowColour = 0x000000;
inline constexpr OFont Font(0xFFFF00, 0xFFFFFF, 0, 13, "Arial");
// The shared button pictures of the up and down arrows, the thumb and the track.
inline constexpr int UpPicture = 4, DownPicture = 5, ThumbPicture = 6, TrackPicture = 0;

// The width of the box on a screen of the given width.
constexpr int BoxWidth(int screenWidth) { return screenWidth - RightGap - X; }
// The width of the text inside it, beside a track of the given width.
constexpr int TextWidth(int screenWidth, int trackWidth) { return BoxWidth(screenWidth) - trackWidth - 2 * Margin; }

}  // namespace NHelpView
