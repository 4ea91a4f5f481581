/*
 * Builds bitmaps and clips on the heap and hands them out as raw pointers. The clip builders get
 * their frames from SolidFrame and append them in index order, with colours computed from those
 * indices, so a pixel can tell a test which frame it sees.
 */
#include "TestClips.h"

#include <cstring>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

namespace testclips {

OBitmap* SolidFrame(int w, int h, int rgb, int key) {
    auto* b = new OBitmap();
    b->Create(w, h, rgb, nullptr);
    // -2 leaves the key as Create set it; other values, -1 included, are passed on.
    if (key != -2) b->SetColorKey(key);
    return b;
}

OBitmap* MaskedFrame(int w, int h, int rgb, int maskByte) {
    OBitmap* b = SolidFrame(w, h, rgb);
    if (uint8_t* m = b->CreateMask()) std::memset(m, maskByte, static_cast<size_t>(w) * h);
    return b;
}

void AddSolidFrames(OClip* clip, int n, int w, int h, const std::function<int(int)>& colour) {
    for (int i = 0; i < n; ++i) clip->AddFrame(SolidFrame(w, h, colour(i)));
}

OClip* SolidClip(int n, int w, int h, int base) {
    auto* c = new OClip();
    AddSolidFrames(c, n, w, h, [base](int i) { return base + i; });
    return c;
}

void AddSubClips(OClip* clip, std::initializer_list<int> framesPerSub, int w, int h,
                 std::function<int(int, int)> colour) {
    // Calling an empty std::function would throw. By default, frame 2 of sub-clip 1 is 0x200002.
    if (!colour) colour = [](int s, int f) { return StateColour(s, f); };
    int s = 0;
    for (int n : framesPerSub) {
        OClip* sub = clip->AddSubClip();
        for (int f = 0; f < n; ++f) sub->AddFrame(SolidFrame(w, h, colour(s, f)));
        ++s;
    }
}

OClip* SubClipClip(std::initializer_list<int> framesPerSub, int w, int h) {
    auto* c = new OClip();
    AddSubClips(c, framesPerSub, w, h);
    return c;
}

}  // namespace testclips
