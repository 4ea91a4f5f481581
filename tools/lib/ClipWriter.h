// Writes clip files (".clp", read by OClip::Load) from an in-memory
// description. Used by the data generator for every picture of the game.
//
// File layout (all integers little-endian 32-bit signed):
//   header, 28 bytes: "morvelin clp", frameCount (<= 1000), subClipCount,
//                     shared ((width << 16) | height of one shared section, or 0), reserved 0
//   frameCount frame records: width, height, type, pixel data, [mask]
//       type 0  raw:            width * height * 3 bytes, top row first, blue, green, red
//       type 4  raw + mask:     the same, then the mask
//       type 10 JPEG:           plainLength, storedLength, JPEG data enciphered under
//                               OKeys::ClipFrame (DesEncryptBuffer, storedLength bytes)
//       type 26 JPEG + mask:    the same, then the mask
//       mask: width * height bytes, top row first, 0 opaque .. 255 transparent
//   subClipCount tables (none when subClipCount is 0): entryCount, then per entry
//       x offset, y offset, frame index, colour key, action, p1, p2 (28 bytes)
//
// How a Clip maps onto the file:
// - No subClips and every frame with default placement (offsets 0, colour key
//   kTopLeftKey, action Advance, p1 = p2 = 0): subClipCount 0; the loader keys
//   each frame by its top-left pixel.
// - No subClips but some frame with other placement: subClipCount 1, one table
//   with one entry per frame, in order, carrying the frames' placement.
// - subClips given: one table per sub-clip. A single table is subClipCount 1,
//   which the loader reads as the frames of the clip itself (a clip cannot hold
//   exactly one sub-clip); two or more become sub-clips 0, 1, ...
// - Entries may use a frame several times, across tables too: the loader
//   shares the pixels. Frames no entry uses are written but dropped on loading.
// - sharedSection: all frames are packed side by side as strips into one
//   section (width = sum of the frame widths, height = the largest height).
// - JPEG is lossy: a colour key on a JPEG frame only hides pixels that decode
//   to exactly that colour. Give keyed or sharp-edged pictures a mask or keep
//   them raw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clipfile {

// Colour-key values, as the loader reads them.
constexpr int kTopLeftKey = -1;  // the frame's top-left pixel is transparent
constexpr int kNoKey = -2;       // no colour key
// Any 0xRRGGBB value keys that colour.

// End-of-frame actions.
enum Action : int { Advance = 0, Stop = 1, Finish = 2, Jump = 3, JumpAndStop = 4, Event = 5 };

// Where and how a frame appears in a clip or sub-clip.
struct Placement {
    int x = 0;  // offset relative to the clip's position
    int y = 0;
    int colorKey = kTopLeftKey;
    int action = Advance;
    int p1 = 0;
    int p2 = 0;
    bool IsDefault() const {
        return x == 0 && y == 0 && colorKey == kTopLeftKey && action == Advance && p1 == 0 && p2 == 0;
    }
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height colours 0xRRGGBB, top row first
    std::vector<uint8_t> mask;     // empty, or width * height: 0 opaque .. 255 transparent, top row first
    bool jpeg = false;             // store as enciphered JPEG (lossy) instead of raw pixels
    int quality = 90;              // JPEG quality 1..100
    Placement placement;           // used when the clip has no subClips
};

// One entry of a sub-clip table: a frame record and its placement there.
struct Entry {
    int frame = 0;  // index into Clip::frames
    Placement placement;
};

struct Clip {
    std::vector<Frame> frames;
    std::vector<std::vector<Entry>> subClips;  // empty: the frames form the clip
    bool sharedSection = false;
};

// Frame-record types.
constexpr int kTypeRaw = 0;
constexpr int kTypeRawMasked = 4;
constexpr int kTypeJpeg = 10;
constexpr int kTypeJpegMasked = 26;

// The bytes of the clip file. False, with a reason in `error` when given,
// for an invalid description: no frame size, pixel or mask counts that do
// not match, more than 1000 frames, an entry's frame index out of range, a
// JPEG quality outside 1..100, a shared section wider than 16384 pixels or
// a picture that cannot be encoded.
bool BuildClipFile(const Clip& clip, std::vector<uint8_t>& out, std::string* error = nullptr);

// BuildClipFile, then the file written in full (an old file is replaced only
// once the new one is complete).
bool WriteClipFile(const std::string& path, const Clip& clip, std::string* error = nullptr);

// Helpers for building descriptions.
Frame SolidFrame(int width, int height, uint32_t rgb);
// A whole sub-clip table of the frames first .. first + count - 1, in order,
// with default placement; the last entry gets `lastAction` (p1, p2).
std::vector<Entry> Sequence(int first, int count, int lastAction = Advance, int p1 = 0, int p2 = 0);

}  // namespace clipfile
