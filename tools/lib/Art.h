// The game's pictures, drawn by code: one function per family returns the
// clips it makes, and WriteClips puts them into the game folder.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/ArtClip.h"

namespace art {

// Tile geometry shared by every tile set and the tile overlays: a frame of
// kTileW x kTileH whose face lies at the top right and whose body shows
// kTileDepth pixels of edge on the left and at the bottom.
constexpr int kTileW = 44;
constexpr int kTileH = 56;
constexpr int kTileDepth = 4;
constexpr int kFaceX = kTileDepth, kFaceY = 0;
constexpr int kFaceW = kTileW - kTileDepth, kFaceH = kTileH - kTileDepth;
constexpr int kLayerCount = 9;  // body frames of clp/ld.clp

// Glyph font cells. The screens place their rows by the height of the
// second font: the title strip of the game screen holds the counters, the
// kind title and "Mah Jong" side by side in 800 pixels, and the high-score
// screen stacks its title, the kind button and "Mah Jong" between y 15 and 96.
struct GlyphCell {
    int w, h;
};
constexpr GlyphCell kGlyphCells[3] = {{22, 28}, {16, 20}, {12, 16}};
constexpr int kGlyphCount = 59;

// Bubbles (buttons and titles): piece widths follow the glyph cells of the
// fonts drawn on them. A bubble frame is kBubbleH (kTitleH) rows high; the
// capsule fills its rows from kBubbleTop (kTitleTop) on, kBubbleBodyH
// (kTitleBodyH) of them, and the rest is transparent. Glyphs stand 4 rows
// below the frame's top. The high-score screen puts the kind button 10 rows
// above the foot of the title's frame, so the title frame keeps its lowest
// rows free.
constexpr int kBubbleH = 26, kBubbleTop = 2, kBubbleBodyH = 24, kBubbleCapW = 12;
constexpr int kTitleH = 41, kTitleTop = 4, kTitleBodyH = 29, kTitleCapW = 15;

// The question dialogs' frame (their windows are 5 pixels larger each way,
// for the drop shadow) and the question box's picture.
constexpr int kDialogW = 497, kDialogH = 300;
constexpr int kQuestionW = 760, kQuestionH = 380;

// The colour the program keys in the splash picture.
constexpr uint32_t kSplashKey = 0x004129;

// The tint of the paper of layer l (0 = bottom), as the layer bodies show it.
raster::Color LayerTint(int layer);

// A whole tile (body of layer 0 and face) as a picture, scale 1, 2 or 4
// times the tile frame.
enum class TileSet { Classic, Contrast, Letters, Arithmetic };
raster::Image TilePicture(TileSet set, int face, int scale);

std::vector<Clip> TileClips();     // tile sets, ld, Lbw, shadow, mark, smoke
std::vector<Clip> GlyphClips();    // a1, a2, a3
std::vector<Clip> WidgetClips();   // bubbles, button pictures, boxes, arrows, frames
std::vector<Clip> PictureClips();  // backgrounds, splash, farewell, explanation
std::vector<Clip> HelpClips();     // the pictures of the help text

// The text a glyph frame shows (UTF-8), for glyph index 0..57.
std::string GlyphText(int index);

// Writes every clip below the game folder. False when a file cannot be written.
bool WriteClips(const std::vector<Clip>& clips, const std::string& gameDir);

// A labelled sheet of every frame of the clips, for review. Tile faces are
// shown on the first layer body, as the game shows them.
bool WriteContactSheet(const std::vector<Clip>& clips, const std::string& pngPath, const std::string& title);

// Review pictures drawn from the clips as the game draws its sprites: a
// dealt board with a selected, a hinted and a hovered tile, a game screen,
// and a menu with dialogs. Written into the folder as PNG files.
bool WriteScreenPreviews(const std::vector<Clip>& clips, const std::string& folder);

}  // namespace art
