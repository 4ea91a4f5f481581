/*
 * Turns drawn images into clip frames, previews those frames over a background, and hands finished
 * clips to the clip file writer. Frames are built with or without a mask, added to a clip, and
 * named by index in its tables. Mask values run opposite to alpha, 0 being opaque and 255
 * transparent, and the frame builder and the compositing both depend on that. The conversion at
 * the end copies frames and tables in order, so the indices stay valid.
 */
#include "tools/lib/ArtClip.h"

#include <algorithm>
#include <cmath>

namespace art {

int Clip::Add(Frame f) {
    frames.push_back(std::move(f));
    return static_cast<int>(frames.size()) - 1;
}

void Clip::AddTable(const std::vector<int>& ids, int key) {
    std::vector<Entry> t;
    for (int id : ids) {
        Entry e;
        e.frame = id;
        e.key = key;
        t.push_back(e);
    }
    tables.push_back(std::move(t));
}

Frame MaskedFrame(const raster::Image& img) {
    Frame f;
    f.w = img.w;
    f.h = img.h;
    f.rgb.resize(static_cast<size_t>(img.w) * img.h);
    f.mask.resize(f.rgb.size());
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            size_t i = static_cast<size_t>(y) * img.w + x;
            float a = std::clamp(img.Alpha(x, y), 0.f, 1.f);
            // Alpha 1 gives 0, alpha 0 gives 255, and alpha 0.5 gives 255 - 128 = 127. Very faint
            // pixels round to 255 and are treated as fully transparent.
            int m = 255 - static_cast<int>(std::lround(a * 255.f));
            f.mask[i] = static_cast<uint8_t>(m);
            if (m >= 255) {
                f.rgb[i] = kKey;
            } else {
                uint32_t c = raster::ToRgb(img.Get(x, y));
                // A visible pixel that happens to have the key colour is moved to a near
                // neighbour, otherwise a hit test would take it for transparent.
                f.rgb[i] = c == kKey ? 0xFE00FE : c;
            }
        }
    return f;
}

Frame OpaqueFrame(const raster::Image& img, uint32_t background, bool jpeg, int quality) {
    Frame f;
    f.w = img.w;
    f.h = img.h;
    f.rgb = img.Flatten(background);
    f.jpeg = jpeg;
    f.quality = quality;
    return f;
}

std::vector<uint32_t> Composite(const Frame& f, uint32_t background) {
    return Composite(f, std::vector<uint32_t>(f.rgb.size(), background));
}

// The picture below must have at least as many pixels as the frame, as it is read by the same
// index.
std::vector<uint32_t> Composite(const Frame& f, const std::vector<uint32_t>& below) {
    std::vector<uint32_t> out(f.rgb.size());
    for (size_t i = 0; i < out.size(); ++i) {
        int m = f.mask.empty() ? 0 : f.mask[i];
        uint32_t s = f.rgb[i], d = below[i];
        // Handled apart because the division by 256 below would leave a trace of the frame's
        // colour even at 255.
        if (m >= 255) {
            out[i] = d;
            continue;
        }
        uint32_t r = 0;
        for (int sh = 0; sh <= 16; sh += 8) {
            int sc = (s >> sh) & 255, dc = (d >> sh) & 255;
            // With frame 200, background 100 and mask 127 the channel is 200 + (-12700 / 256) =
            // 200 - 49 = 151. The result stays between the two colours, so it cannot spill into
            // the next channel.
            r |= static_cast<uint32_t>(sc + ((dc - sc) * m) / 256) << sh;
        }
        out[i] = r;
    }
    return out;
}

clipfile::Clip ToClipFile(const Clip& c) {
    clipfile::Clip out;
    int width = 0;
    bool jpeg = false;
    for (const Frame& f : c.frames) {
        clipfile::Frame cf;
        cf.width = f.w;
        cf.height = f.h;
        cf.pixels = f.rgb;
        cf.mask = f.mask;
        cf.jpeg = f.jpeg;
        cf.quality = f.quality;
        out.frames.push_back(std::move(cf));
        width += f.w;
        jpeg = jpeg || f.jpeg;
    }
    for (const auto& t : c.tables) {
        std::vector<clipfile::Entry> table;
        for (const Entry& e : t) {
            clipfile::Entry ce;
            ce.frame = e.frame;
            ce.placement.x = e.x;
            ce.placement.y = e.y;
            ce.placement.colorKey = e.key;
            ce.placement.action = e.action;
            ce.placement.p1 = e.p1;
            ce.placement.p2 = e.p2;
            table.push_back(ce);
        }
        out.subClips.push_back(std::move(table));
    }
    // Sharing needs several frames, no JPEG among them, and a summed width of at most 16384. The
    // 58 glyphs of the 22-pixel font come to 1276 and qualify; a single JPEG frame rules it out
    // for the whole clip.
    out.sharedSection = c.frames.size() > 1 && !jpeg && width <= 16384;
    return out;
}

}  // namespace art
