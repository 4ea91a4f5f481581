// Small clips built in memory for tests: solid-colour frames, sub-clips of
// them, and masked frames for smooth drawing.
#pragma once

#include <functional>

class OBitmap;
class OClip;

namespace testclips {

// A w x h frame filled with rgb (no colour key unless given).
OBitmap* SolidFrame(int w, int h, int rgb, int key = -2);
// A w x h frame with a mask: every mask byte is maskByte.
OBitmap* MaskedFrame(int w, int h, int rgb, int maskByte);

// Appends n solid frames to clip; frame i has colour(i).
void AddSolidFrames(OClip* clip, int n, int w, int h, const std::function<int(int)>& colour);
// n frames of colours base, base + 1, ...
OClip* SolidClip(int n, int w, int h, int base = 0x102030);

// Gives clip one sub-clip per entry of framesPerSub; frame f of sub-clip s
// has colour colour(s, f) (default: 0x100000 * (s + 1) + f).
void AddSubClips(OClip* clip, std::initializer_list<int> framesPerSub, int w, int h,
                 std::function<int(int, int)> colour = nullptr);
OClip* SubClipClip(std::initializer_list<int> framesPerSub, int w, int h);

// The colour of sub-clip s, frame f when built with the default colours.
inline int StateColour(int s, int f = 0) { return 0x100000 * (s + 1) + f; }

}  // namespace testclips
