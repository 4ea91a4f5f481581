/*
 * Checks that clip files built in memory load into an OClip with the right frames, sub-clips,
 * masks and colour keys, and that broken files are refused. A test describes its input as a Clip,
 * Build turns that into bytes and Load hands them to the clip under test. The damage tests cut or
 * overwrite bytes between those two steps. Loading into the same OClip again is part of what is
 * tested, both after a success and after a failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "tools/lib/ClipWriter.h"

namespace {

using clipfile::Clip;
using clipfile::Entry;
using clipfile::Frame;

// A failed build is reported with the writer's message but does not stop the test, so the caller
// still gets whatever bytes were produced.
std::vector<uint8_t> Build(const Clip& c) {
    std::vector<uint8_t> out;
    std::string err;
    EXPECT_TRUE(clipfile::BuildClipFile(c, out, &err)) << err;
    return out;
}

// Callers pass the temporary returned by Build, which is gone once the call ends, so everything
// they check afterwards must live in the clip itself.
bool Load(OClip& clip, const std::vector<uint8_t>& bytes) { return clip.LoadFromMemory(bytes.data(), bytes.size()); }

// A frame whose top-left pixel differs from the rest.
Frame Marked(int w, int h, uint32_t rgb, uint32_t corner) {
    Frame f = clipfile::SolidFrame(w, h, rgb);
    f.pixels[0] = corner;
    return f;
}

// Writes the lowest byte first. The cast to unsigned makes negative values shift as plain bits: -3
// becomes FD FF FF FF. The index is unchecked, so at + 3 must lie inside the vector.
void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

TEST(ClipLoad, ThreeRawFramesKeyedByTheirTopLeftPixel) {
    Clip c;
    c.frames = {Marked(4, 3, 0x112233, 0xA00001), Marked(5, 2, 0x445566, 0xA00002), Marked(2, 6, 0x778899, 0xA00003)};
    OClip clip;
    clip.SetPos(10, 20, 3);
    ASSERT_TRUE(Load(clip, Build(c)));
    ASSERT_EQ(clip.GetFrameCount(), 3);
    // Width and height are maximised separately: 5 comes from the second frame and 6 from the
    // third.
    EXPECT_EQ(clip.width, 5);
    EXPECT_EQ(clip.height, 6);
    EXPECT_EQ(clip.x, 0);  // reset before reading
    for (int i = 0; i < 3; ++i) {
        OBitmap* f = clip.GetFrameBitmap(i);
        EXPECT_EQ(f->GetColorKey(), 0xA00001 + i);
        EXPECT_EQ(f->frameAction, OClip::Advance);
    }
    EXPECT_EQ(clip.GetFrameBitmap(1)->GetPixel(4, 1), 0x445566);
    EXPECT_EQ(clip.display[0], clip.GetFrameBitmap(0));
}

TEST(ClipLoad, SubClipTablesShareRepeatedFrames) {
    Clip c;
    c.frames = {clipfile::SolidFrame(3, 3, 0x010203), clipfile::SolidFrame(3, 3, 0x040506)};
    // The number is the index of a frame in c.frames. Both a and again name frame 0, but again
    // carries its own placement.
    Entry a{0, {}}, b{1, {}}, again{0, {}};
    again.placement.x = 7;
    again.placement.y = -2;
    again.placement.colorKey = 0x00FF00;
    again.placement.action = OClip::Jump;
    again.placement.p1 = 0;
    again.placement.p2 = 2;
    c.subClips = {{a}, {b, again}, {b}};
    c.sharedSection = true;
    OClip clip;
    ASSERT_TRUE(Load(clip, Build(c)));
    ASSERT_EQ(clip.GetSubClipCount(), 3);
    EXPECT_EQ(clip.GetSubClip(0)->GetFrameCount(), 1);
    EXPECT_EQ(clip.GetSubClip(1)->GetFrameCount(), 2);
    EXPECT_EQ(clip.GetSubClip(2)->GetFrameCount(), 1);
    OBitmap* first = clip.GetSubClip(0)->GetFrameBitmap(0);
    OBitmap* shared = clip.GetSubClip(1)->GetFrameBitmap(1);
    EXPECT_NE(first, shared);
    EXPECT_EQ(first->GetBits(), shared->GetBits());  // one pixel store
    EXPECT_EQ(shared->xOffset, 7);
    EXPECT_EQ(shared->yOffset, -2);
    EXPECT_EQ(shared->GetColorKey(), 0x00FF00);
    // The offset set by the second use must not show up on the first, although both bitmaps read
    // the same pixels.
    EXPECT_EQ(first->xOffset, 0);
    EXPECT_EQ(shared->frameAction, OClip::Jump);
    EXPECT_EQ(shared->p2, 2);
    ASSERT_NE(clip.SharedSection(), nullptr);
    EXPECT_EQ(clip.GetSubClip(1)->GetFrameBitmap(0)->GetPixel(2, 2), 0x040506);
}

TEST(ClipLoad, ColourKeyRulesOfTheEntries) {
    struct Case {
        int key;
        int expected;
    } cases[] = {{0x00FF00, 0x00FF00}, {-1, 0xCAFE01}, {0x01000000, 0xCAFE01}, {-5, -5}, {0, 0}};
    for (const Case& k : cases) {
        Clip c;
        c.frames = {Marked(2, 2, 0x123456, 0xCAFE01)};
        Entry e{0, {}};
        // Both -1 and 0x01000000 select the top-left pixel, 0xCAFE01, while 0 stays a real key.
        // For -5 just the sign is checked.
        e.placement.colorKey = k.key;
        c.subClips = {{e}};
        OClip clip;
        ASSERT_TRUE(Load(clip, Build(c)));
        ASSERT_EQ(clip.GetFrameCount(), 1);  // one table fills the clip itself
        int key = clip.GetFrameBitmap(0)->GetColorKey();
        if (k.expected < 0) EXPECT_LT(key, 0) << k.key;
        else EXPECT_EQ(key, k.expected) << k.key;
    }
}

TEST(ClipLoad, TheFirstMaskRowOfTheFileIsTheTopRow) {
    Clip c;
    Frame f = clipfile::SolidFrame(3, 2, 0x808080);
    f.mask = {0, 0, 0, 255, 255, 255};  // top row opaque, bottom transparent
    c.frames = {f};
    OClip clip;
    ASSERT_TRUE(Load(clip, Build(c)));
    OBitmap* b = clip.GetFrameBitmap(0);
    ASSERT_NE(b->GetMask(), nullptr);
    // Stored bottom-up: stored row 0 is the image's bottom row.
    EXPECT_EQ(b->GetMask()[0], 255);
    // The file's top row lands in stored row 1, at offset 1 * 3. Offset 6 is the first byte after
    // the 3 x 2 mask.
    EXPECT_EQ(b->GetMask()[3], 0);
    EXPECT_EQ(b->GetMask()[6], 255);  // trailing bytes stay transparent
    OBitmap dest(3, 2);
    dest.fillColor = 0;
    dest.Fill();
    dest.Draw(b, 0, 0);
    EXPECT_EQ(dest.GetPixel(1, 0), 0x808080);
    EXPECT_EQ(dest.GetPixel(1, 1), 0);
}

TEST(ClipLoad, JpegFramesDecodeIntoTheirStrips) {
    Clip c;
    for (uint32_t rgb : {0xC04020u, 0x2040C0u}) {
        Frame f = clipfile::SolidFrame(16, 16, rgb);
        f.jpeg = true;
        f.quality = 95;
        c.frames.push_back(f);
    }
    c.frames[1].mask.assign(256, 0);
    c.sharedSection = true;
    OClip clip;
    ASSERT_TRUE(Load(clip, Build(c)));
    ASSERT_EQ(clip.GetFrameCount(), 2);
    // JPEG is lossy, so each colour channel may be off by up to 6: a wanted 0xC0 (192) accepts 186
    // to 198.
    auto near = [](int got, int want) {
        for (int s : {0, 8, 16})
            if (std::abs(((got >> s) & 255) - ((want >> s) & 255)) > 6) return false;
        return true;
    };
    EXPECT_TRUE(near(clip.GetFrameBitmap(0)->GetPixel(8, 8), 0xC04020));
    EXPECT_TRUE(near(clip.GetFrameBitmap(1)->GetPixel(8, 8), 0x2040C0));
    EXPECT_NE(clip.GetFrameBitmap(1)->GetMask(), nullptr);
}

TEST(ClipLoad, CountsAndEmptyFiles) {
    Clip none;
    std::vector<uint8_t> empty = Build(none);
    OClip clip;
    EXPECT_TRUE(Load(clip, empty));
    EXPECT_TRUE(clip.IsEmpty());

    std::vector<uint8_t> tooMany = empty;
    PutInt(tooMany, 12, 1001);
    EXPECT_FALSE(Load(clip, tooMany));
    std::vector<uint8_t> badMagic = empty;
    badMagic[0] = 'M';
    EXPECT_FALSE(Load(clip, badMagic));
    EXPECT_FALSE(clip.Load("/nonexistent/clip.clp"));

    Clip big;
    // One thousand frames is the largest count expected to load; the patched value of 1001 above
    // is refused.
    for (int i = 0; i < 1000; ++i) big.frames.push_back(clipfile::SolidFrame(1, 1, i));
    ASSERT_TRUE(Load(clip, Build(big)));
    EXPECT_EQ(clip.GetFrameCount(), 1000);
}

TEST(ClipLoad, DamagedFilesFailWithoutCrashOrHugeAllocation) {
    Clip c;
    Frame j = clipfile::SolidFrame(8, 8, 0x336699);
    j.jpeg = true;
    c.frames = {clipfile::SolidFrame(3, 3, 0x010101), j};
    c.frames[0].mask.assign(9, 7);
    c.subClips = {{Entry{0, {}}, Entry{1, {}}}, {Entry{0, {}}}};
    std::vector<uint8_t> good = Build(c);
    OClip clip;
    ASSERT_TRUE(Load(clip, good));
    // Every truncation fails.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(Load(clip, cut)) << n;
    }
    // Sizes and lengths from the file are checked against what is there.
    struct Patch {
        size_t at;
        int32_t value;
    } patches[] = {
        {28, 0x7FFFFFFF}, {32, 0x7FFFFFFF}, {28, -3}, {28, 0}, {20, 0x7FFF7FFF}, {16, 1000000}, {16, -1},
    };
    for (const Patch& p : patches) {
        // Patching a fresh copy keeps the damage of one case out of the next.
        std::vector<uint8_t> bad = good;
        PutInt(bad, p.at, p.value);
        EXPECT_FALSE(Load(clip, bad)) << p.at << " " << p.value;
    }
    // A frame index out of range in a table.
    std::vector<uint8_t> badIndex = good;
    // The file ends with the two tables, each taking 4 bytes plus 28 per entry: 32 bytes for the
    // last and 60 for the first. This is therefore the start of the first table, 92 bytes before
    // the end. Index 5 is out of range because the clip has just frames 0 and 1.
    size_t firstEntry = good.size() - (4 + 28) - (4 + 2 * 28);
    PutInt(badIndex, firstEntry + 4 + 8, 5);
    EXPECT_FALSE(Load(clip, badIndex));
}

}  // namespace
