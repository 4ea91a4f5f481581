// The generator's picture of one clip file before it is written: frames of
// 0xRRGGBB pixels with an optional transparency mask, and the tables that
// place them into the clip or its sub-clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/ClipWriter.h"
#include "tools/lib/Raster.h"

namespace art {

// Colour of fully transparent pixels of masked frames; no drawn pixel has it,
// so it also serves as the colour key for hit tests.
constexpr uint32_t kKey = 0xFF00FF;
// Colour-key value of a table entry that keys nothing.
constexpr int kNoKey = clipfile::kNoKey;

struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // top row first
    std::vector<uint8_t> mask;  // empty, or 0 opaque .. 255 transparent per pixel
    bool jpeg = false;          // stored as a JPEG picture (no mask)
    int quality = 90;
};

struct Entry {
    int frame = 0;
    int x = 0, y = 0;   // offset of the frame
    int key = kNoKey;   // colour key rule of the clip file
    int action = 0, p1 = 0, p2 = 0;
};

struct Clip {
    std::string path;  // relative to the game folder, for example "clp/ld.clp"
    std::vector<Frame> frames;
    // Empty: the frames form the clip directly. One table fills the clip,
    // two or more make one sub-clip each.
    std::vector<std::vector<Entry>> tables;

    // Appends a frame and returns its index.
    int Add(Frame f);
    // Appends a sub-clip table of the given frames, each with the key.
    void AddTable(const std::vector<int>& frames, int key);
};

// A frame with smooth edges: straight colours and a mask; fully transparent
// pixels get kKey.
Frame MaskedFrame(const raster::Image& img);
// A frame without mask, composited over a background colour.
Frame OpaqueFrame(const raster::Image& img, uint32_t background, bool jpeg, int quality = 90);

// The frame as the engine would draw it over a background colour, or over a
// picture of its own size.
std::vector<uint32_t> Composite(const Frame& f, uint32_t background);
std::vector<uint32_t> Composite(const Frame& f, const std::vector<uint32_t>& below);

// The clip file's description of the clip. Clips of several small frames
// keep them as strips of one shared section.
clipfile::Clip ToClipFile(const Clip& c);

}  // namespace art
