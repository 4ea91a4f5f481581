/*
 * Turns an in-memory clip description into the bytes of a clip file and can put those bytes on
 * disk. BuildClipFile first checks the frames, packs the shared section's size and settles the
 * placement tables, then appends header, frame records and tables to one growing buffer. JPEG
 * encoding is the one step that can still fail after bytes were appended, so the buffer counts
 * only when the result is true. SolidFrame and Sequence prepare input and leave its checking to
 * the build.
 */
#include "tools/lib/ClipWriter.h"

#include <cstring>

#include "engine/OBitmap.h"
#include "engine/OFile.h"
#include "engine/OJpeg.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"

namespace clipfile {

namespace {

constexpr char kMagic[12] = {'m', 'o', 'r', 'v', 'e', 'l', 'i', 'n', ' ', 'c', 'l', 'p'};
constexpr size_t kMaxFrames = 1000;
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 26;

// Shifting an unsigned copy gives the same byte order on any machine, for negative values too: 258
// becomes 02 01 00 00 and -2 becomes FE FF FF FF.
void Put32(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

void PutEntry(std::vector<uint8_t>& out, int frame, const Placement& p) {
    Put32(out, p.x);
    Put32(out, p.y);
    Put32(out, frame);
    Put32(out, p.colorKey);
    Put32(out, p.action);
    Put32(out, p.p1);
    Put32(out, p.p2);
}

bool PutJpeg(std::vector<uint8_t>& out, const Frame& f) {
    OBitmap bitmap(f.width, f.height);
    if (!bitmap.HasPixels()) return false;
    for (int y = 0; y < f.height; ++y) {
        uint8_t* row = bitmap.GetRow(y);
        const uint32_t* src = &f.pixels[size_t(y) * size_t(f.width)];
        for (int x = 0; x < f.width; ++x) {
            // The low byte of 0xRRGGBB is blue, so 0x112233 goes into the row as 33 22 11.
            row[3 * x] = uint8_t(src[x]);
            row[3 * x + 1] = uint8_t(src[x] >> 8);
            row[3 * x + 2] = uint8_t(src[x] >> 16);
        }
    }
    std::vector<uint8_t> jpeg;
    if (!EncodeJpegMemory(&bitmap, f.quality, jpeg, true)) return false;
    int plain = int(jpeg.size());
    int stored = DesCipherLength(plain);
    if (stored < 0) return false;
    std::vector<uint8_t> cipher(static_cast<size_t>(stored));
    if (DesEncryptBuffer(jpeg.data(), plain, cipher.data(), stored, OKeys::ClipFrame) != stored) return false;
    // Both lengths are stored because the cipher can be longer than the JPEG data. Nothing is
    // appended here until encoding and enciphering have both succeeded.
    Put32(out, plain);
    Put32(out, stored);
    out.insert(out.end(), cipher.begin(), cipher.end());
    return true;
}

}  // namespace

bool BuildClipFile(const Clip& clip, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    const std::vector<Frame>& frames = clip.frames;
    if (frames.size() > kMaxFrames) return Fail(error, "more than 1000 frames");
    long long sectionWidth = 0;
    int sectionHeight = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        std::string which = "frame " + std::to_string(i) + ": ";
        // The area has its own limit besides the sides: 16384 x 4096 is exactly 1 << 26 and
        // passes, 16384 x 4097 does not.
        if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide ||
            (long long)f.width * f.height > kMaxPixels)
            return Fail(error, which + "bad size " + std::to_string(f.width) + "x" + std::to_string(f.height));
        size_t n = size_t(f.width) * size_t(f.height);
        if (f.pixels.size() != n) return Fail(error, which + "pixel count does not match the size");
        if (!f.mask.empty() && f.mask.size() != n) return Fail(error, which + "mask size does not match");
        if (f.jpeg && (f.quality < 1 || f.quality > 100)) return Fail(error, which + "JPEG quality not in 1..100");
        sectionWidth += f.width;
        if (f.height > sectionHeight) sectionHeight = f.height;
    }
    int shared = 0;
    if (clip.sharedSection && !frames.empty()) {
        // This test must precede the shift: frames of 100 x 50 and 60 x 80 give 160 << 16 | 80 =
        // 10485840, but a width of 32768 would no longer fit a signed int. Heights are at most
        // 16384 and so stay in the lower half.
        if (sectionWidth > kMaxSide) return Fail(error, "shared section wider than 16384 pixels");
        shared = int(sectionWidth) << 16 | sectionHeight;
    }

    // The tables: as given, or one from the frames' own placements.
    std::vector<std::vector<Entry>> tables = clip.subClips;
    if (tables.empty()) {
        // One frame with its own placement is enough to give every frame an entry, because the
        // loader drops frames that a table leaves out.
        bool placed = false;
        for (const Frame& f : frames) placed = placed || !f.placement.IsDefault();
        if (placed) {
            tables.emplace_back();
            for (size_t i = 0; i < frames.size(); ++i) tables[0].push_back({int(i), frames[i].placement});
        }
    }
    for (size_t t = 0; t < tables.size(); ++t)
        for (const Entry& e : tables[t])
            if (e.frame < 0 || size_t(e.frame) >= frames.size())
                return Fail(error, "sub-clip " + std::to_string(t) + ": frame index " + std::to_string(e.frame) +
                                       " out of range");

    out.insert(out.end(), kMagic, kMagic + sizeof kMagic);
    Put32(out, int(frames.size()));
    Put32(out, int(tables.size()));
    Put32(out, shared);
    Put32(out, 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        bool masked = !f.mask.empty();
        Put32(out, f.width);
        Put32(out, f.height);
        Put32(out, f.jpeg ? (masked ? kTypeJpegMasked : kTypeJpeg) : (masked ? kTypeRawMasked : kTypeRaw));
        if (f.jpeg) {
            if (!PutJpeg(out, f)) return Fail(error, "frame " + std::to_string(i) + ": JPEG encoding failed");
        } else {
            for (uint32_t rgb : f.pixels) {
                out.push_back(uint8_t(rgb));
                out.push_back(uint8_t(rgb >> 8));
                out.push_back(uint8_t(rgb >> 16));
            }
        }
        out.insert(out.end(), f.mask.begin(), f.mask.end());
    }
    for (const std::vector<Entry>& table : tables) {
        Put32(out, int(table.size()));
        for (const Entry& e : table) PutEntry(out, e.frame, e.placement);
    }
    return true;
}

bool WriteClipFile(const std::string& path, const Clip& clip, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!BuildClipFile(clip, bytes, error)) return false;
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) return Fail(error, "cannot write " + path);
    return true;
}

Frame SolidFrame(int width, int height, uint32_t rgb) {
    Frame f;
    f.width = width;
    f.height = height;
    // A size of zero or less leaves the pixels empty, as a negative side cast to size_t would ask
    // for a huge buffer; BuildClipFile then refuses the frame.
    if (width > 0 && height > 0) f.pixels.assign(size_t(width) * size_t(height), rgb);
    return f;
}

// Sequence(3, 4, Stop) lists frames 3, 4, 5 and 6, and only 6 stops. A count of zero or less gives
// an empty table.
std::vector<Entry> Sequence(int first, int count, int lastAction, int p1, int p2) {
    std::vector<Entry> table;
    for (int i = 0; i < count; ++i) table.push_back({first + i, {}});
    if (!table.empty()) {
        table.back().placement.action = lastAction;
        table.back().placement.p1 = p1;
        table.back().placement.p2 = p2;
    }
    return table;
}

}  // namespace clipfile
