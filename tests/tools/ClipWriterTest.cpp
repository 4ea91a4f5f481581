/*
 * Builds clip files in memory from `Clip` descriptions and checks them byte by byte with a small
 * parser that shares no layout code with the writer. `BuildAndParse` is the usual path:
 * `BuildClipFile` fills a byte vector, `Parse` walks it through a `Reader` cursor, and the tests
 * compare the resulting `Parsed` with what went in. A short read or a leftover byte throws, so a
 * wrong size anywhere fails the test even if no field is compared. JPEG frames are also deciphered
 * and decoded, bad descriptions must be refused, and the file on disk must equal the bytes built
 * in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OJpeg.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "tools/lib/ClipWriter.h"

using namespace clipfile;

namespace {

using Bytes = std::vector<uint8_t>;

// An independent reading of the file layout, strict about sizes.
struct Parsed {
    struct Rec {
        int width = 0, height = 0, type = 0;
        Bytes pixels;  // raw: the stored bytes; JPEG: the stored (enciphered) block
        // Stays -1 for raw frames, which store no length of their own.
        int plainLength = -1;
        Bytes mask;
    };
    // The fields stand in the order they have in the file, because `Parse` fills them by position.
    struct Ent {
        int x, y, frame, key, action, p1, p2;
    };
    std::string magic;
    // `shared` packs two numbers: the summed frame widths in the upper 16 bits and the greatest
    // frame height in the lower 16. It is 0 without a shared section.
    int frameCount = 0, subClipCount = 0, shared = 0, reserved = 0;
    std::vector<Rec> frames;
    std::vector<std::vector<Ent>> tables;
};

// A cursor over bytes it does not own: the vector must outlive the reader. Every read moves `pos_`
// on, so the order of the calls is the file layout.
class Reader {
public:
    explicit Reader(const Bytes& b) : b_(b) {}
    int32_t I32() {
        if (pos_ + 4 > b_.size()) throw std::runtime_error("short read at " + std::to_string(pos_));
        // Little-endian. The top byte is widened to unsigned before the shift, since a value of
        // 128 or more shifted by 24 would not fit a signed int.
        uint32_t v = b_[pos_] | b_[pos_ + 1] << 8 | b_[pos_ + 2] << 16 | uint32_t(b_[pos_ + 3]) << 24;
        pos_ += 4;
        return int32_t(v);
    }
    Bytes Take(size_t n) {
        if (pos_ + n > b_.size()) throw std::runtime_error("short block at " + std::to_string(pos_));
        Bytes out(b_.begin() + long(pos_), b_.begin() + long(pos_ + n));
        pos_ += n;
        return out;
    }
    bool AtEnd() const { return pos_ == b_.size(); }

private:
    const Bytes& b_;
    size_t pos_ = 0;
};

// Reads strictly front to back: magic, four header numbers, frames, then tables. Nothing in the
// file gives offsets, so one misread length shifts everything after it and normally ends in a
// throw.
Parsed Parse(const Bytes& file) {
    Reader r(file);
    Parsed p;
    Bytes magic = r.Take(12);
    p.magic.assign(magic.begin(), magic.end());
    p.frameCount = r.I32();
    p.subClipCount = r.I32();
    p.shared = r.I32();
    p.reserved = r.I32();
    for (int i = 0; i < p.frameCount; ++i) {
        Parsed::Rec rec;
        rec.width = r.I32();
        rec.height = r.I32();
        rec.type = r.I32();
        size_t n = size_t(rec.width) * size_t(rec.height);
        // JPEG records carry two lengths before their block: first the plain one, then the stored
        // one, which says how many bytes to take. Raw records need none, as width times height
        // times 3 gives the size.
        if (rec.type == 10 || rec.type == 26) {
            rec.plainLength = r.I32();
            rec.pixels = r.Take(size_t(r.I32()));
        } else {
            rec.pixels = r.Take(n * 3);
        }
        // A mask has one byte per pixel and comes after the pixel data, for JPEG frames too.
        if (rec.type == 4 || rec.type == 5 || rec.type == 6 || rec.type == 26) rec.mask = r.Take(n);
        p.frames.push_back(rec);
    }
    for (int t = 0; t < p.subClipCount; ++t) {
        std::vector<Parsed::Ent> table(size_t(r.I32()));
        // The seven reads happen in file order because a braced list is evaluated left to right.
        // As arguments of an ordinary function call their order would not be fixed.
        for (auto& e : table) e = {r.I32(), r.I32(), r.I32(), r.I32(), r.I32(), r.I32(), r.I32()};
        p.tables.push_back(table);
    }
    if (!r.AtEnd()) throw std::runtime_error("bytes after the last table");
    return p;
}

Parsed BuildAndParse(const Clip& clip) {
    Bytes out;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(BuildClipFile(clip, out, &error)) << error;
    return Parse(out);
}

// Red rises by 10 per column and green by 15 per row, with blue fixed at 0x20: pixel (11, 7) is
// 0x6E6920. Up to 26 columns and 18 rows nothing wraps at 256, which keeps the picture smooth
// enough to survive JPEG closely.
Frame Gradient(int w, int h) {
    Frame f;
    f.width = w;
    f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.pixels.push_back(uint32_t((x * 10 % 256) << 16 | (y * 15 % 256) << 8 | 0x20));
    return f;
}

// Compares the three colour bytes one by one and ignores the top byte, so a `got` with something
// in its upper 8 bits can still match.
bool Near(int got, uint32_t want, int tolerance) {
    for (int s = 0; s < 24; s += 8) {
        int d = ((got >> s) & 255) - int((want >> s) & 255);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace

TEST(ClipWriter, HeaderAndRawFrames) {
    Clip clip;
    Frame f;
    f.width = 2;
    f.height = 2;
    f.pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};  // top row first
    clip.frames.push_back(f);
    clip.frames.push_back(SolidFrame(3, 1, 0x00FF00));
    Bytes out;
    ASSERT_TRUE(BuildClipFile(clip, out));
    // The header is 12 bytes of magic and four 4-byte numbers. Each frame adds three numbers and
    // its pixels: 2 x 2 x 3 = 12 and 3 x 1 x 3 = 9, which makes 73 in all.
    ASSERT_EQ(out.size(), 28u + (12 + 12) + (12 + 9));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 12), "morvelin clp");
    Parsed p = Parse(out);
    EXPECT_EQ(p.frameCount, 2);
    EXPECT_EQ(p.subClipCount, 0);  // default placements: no table
    EXPECT_EQ(p.shared, 0);
    EXPECT_EQ(p.reserved, 0);
    EXPECT_EQ(p.frames[0].type, kTypeRaw);
    // Each pixel is stored blue, green, red, so 0x112233 becomes 33 22 11.
    EXPECT_EQ(p.frames[0].pixels, (Bytes{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA}));
    EXPECT_EQ(p.frames[1].width, 3);
    // Nine bytes for a row of three pixels: rows are not padded to a multiple of four.
    EXPECT_EQ(p.frames[1].pixels, (Bytes{0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0}));
}

TEST(ClipWriter, MasksFollowThePixelsTopRowFirst) {
    Clip clip;
    Frame raw = SolidFrame(2, 3, 0x0000FF);
    // All values differ, so a flipped or reordered mask cannot pass.
    raw.mask = {0, 1, 2, 3, 4, 255};
    Frame jpeg = Gradient(4, 2);
    jpeg.jpeg = true;
    jpeg.mask = {9, 8, 7, 6, 5, 4, 3, 2};
    clip.frames = {raw, jpeg};
    Parsed p = BuildAndParse(clip);
    EXPECT_EQ(p.frames[0].type, kTypeRawMasked);
    EXPECT_EQ(p.frames[0].mask, raw.mask);
    EXPECT_EQ(p.frames[1].type, kTypeJpegMasked);
    EXPECT_EQ(p.frames[1].mask, jpeg.mask);
}

TEST(ClipWriter, JpegFramesAreEncipheredAndDecode) {
    Clip clip;
    Frame f = Gradient(24, 16);
    f.jpeg = true;
    f.quality = 95;
    clip.frames.push_back(f);
    Parsed p = BuildAndParse(clip);
    const Parsed::Rec& rec = p.frames[0];
    ASSERT_EQ(rec.type, kTypeJpeg);
    ASSERT_GT(rec.plainLength, 0);
    EXPECT_EQ(int(rec.pixels.size()), DesCipherLength(rec.plainLength));

    // As the loader does it: a buffer of storedLength + 10 bytes.
    Bytes plain(rec.pixels.size() + 10);
    // Returns the length of the plain data, which has to agree with the length kept in the record.
    int n = DesDecryptBuffer(rec.pixels.data(), int(rec.pixels.size()), plain.data(), int(plain.size()),
                             OKeys::ClipFrame);
    ASSERT_EQ(n, rec.plainLength);
    EXPECT_EQ(plain[0], 0xFF);
    EXPECT_EQ(plain[1], 0xD8);  // start of image
    OBitmap bitmap(24, 16);
    ASSERT_TRUE(DecodeJpegMemory(&bitmap, plain.data(), uint32_t(n)));
    // Corners, edges and middle are sampled. The tolerance of 12 per channel allows for JPEG being
    // lossy.
    for (int y : {0, 7, 15})
        for (int x : {0, 11, 23})
            EXPECT_TRUE(Near(bitmap.GetPixel(x, y), f.pixels[size_t(y * 24 + x)], 12)) << x << "," << y;

    // Under any other key the frame does not come back.
    int wrong = DesDecryptBuffer(rec.pixels.data(), int(rec.pixels.size()), plain.data(), int(plain.size()),
                                 OKeys::Help);
    EXPECT_NE(wrong, rec.plainLength);
}

TEST(ClipWriter, PlacementsMakeOneTableOfTheFrames) {
    Clip clip;
    clip.frames = {SolidFrame(1, 1, 1), SolidFrame(1, 1, 2), SolidFrame(1, 1, 3)};
    // The values are x, y, colour key, action and its two parameters. The frame number is not
    // among them: the writer supplies it from the frame's position.
    clip.frames[1].placement = {5, -6, 0x00FF00, JumpAndStop, 0, 1000};
    clip.frames[2].placement.colorKey = kNoKey;
    Parsed p = BuildAndParse(clip);
    ASSERT_EQ(p.subClipCount, 1);
    ASSERT_EQ(p.tables[0].size(), 3u);
    const auto& e = p.tables[0];
    // Frame 0 keeps its default placement and still gets an entry, since a table covers all frames
    // as soon as one is needed.
    EXPECT_EQ(e[0].frame, 0);
    EXPECT_EQ(e[0].key, -1);
    EXPECT_EQ(e[0].action, Advance);
    EXPECT_EQ(e[1].x, 5);
    EXPECT_EQ(e[1].y, -6);
    EXPECT_EQ(e[1].frame, 1);
    EXPECT_EQ(e[1].key, 0x00FF00);
    EXPECT_EQ(e[1].action, JumpAndStop);
    EXPECT_EQ(e[1].p1, 0);
    EXPECT_EQ(e[1].p2, 1000);
    // `kNoKey` is stored as -2, distinct from the -1 of a default placement.
    EXPECT_EQ(e[2].key, -2);
}

TEST(ClipWriter, SubClipTablesAndSharedFrames) {
    Clip clip;
    clip.frames = {SolidFrame(4, 2, 1), SolidFrame(6, 5, 2), SolidFrame(3, 3, 3)};
    clip.sharedSection = true;
    // `Sequence` takes the first frame and a count: (1, 2, Jump, 0, -1) gives frames 1 and 2. The
    // action goes to the last entry alone, and those before it keep `Advance`.
    clip.subClips = {Sequence(0, 1), Sequence(1, 2, Jump, 0, -1), {{1, {2, 3, 0x01000000, Event, 7, 8}}}};
    Parsed p = BuildAndParse(clip);
    // Widths add up to 13 and the tallest frame is 5 high, so the number is 13 * 65536 + 5 =
    // 851973.
    EXPECT_EQ(p.shared, (4 + 6 + 3) << 16 | 5);
    ASSERT_EQ(p.subClipCount, 3);
    ASSERT_EQ(p.tables.size(), 3u);
    EXPECT_EQ(p.tables[0].size(), 1u);
    ASSERT_EQ(p.tables[1].size(), 2u);
    EXPECT_EQ(p.tables[2].size(), 1u);
    EXPECT_EQ(p.tables[1][0].frame, 1);
    EXPECT_EQ(p.tables[1][1].frame, 2);
    EXPECT_EQ(p.tables[1][1].action, Jump);
    EXPECT_EQ(p.tables[1][1].p2, -1);
    EXPECT_EQ(p.tables[1][0].action, Advance);
    const auto& again = p.tables[2][0];  // frame 1 used a second time
    EXPECT_EQ(again.frame, 1);
    EXPECT_EQ(again.x, 2);
    EXPECT_EQ(again.y, 3);
    EXPECT_EQ(again.key, 0x01000000);
    EXPECT_EQ(again.action, Event);
    EXPECT_EQ(again.p1, 7);
    EXPECT_EQ(again.p2, 8);

    Clip one;  // a single table fills the clip itself
    one.frames = {SolidFrame(1, 1, 1)};
    one.subClips = {Sequence(0, 1, Stop)};
    EXPECT_EQ(BuildAndParse(one).subClipCount, 1);

    // A clip without frames is valid and consists of the header alone.
    Clip empty;
    Parsed e = BuildAndParse(empty);
    EXPECT_EQ(e.frameCount, 0);
    EXPECT_EQ(e.subClipCount, 0);
}

TEST(ClipWriter, InvalidDescriptionsAreRefused) {
    // A refusal means three things together: false, an error text, and no bytes left in the
    // output.
    auto refused = [](const Clip& c) {
        Bytes out;
        std::string error;
        bool ok = BuildClipFile(c, out, &error);
        return !ok && !error.empty() && out.empty();
    };
    // The frames are set afresh before each new kind of mistake, so that only one thing is wrong
    // at a time.
    Clip c;
    c.frames = {SolidFrame(2, 2, 0)};
    c.frames[0].pixels.pop_back();
    EXPECT_TRUE(refused(c));
    c.frames = {SolidFrame(2, 2, 0)};
    c.frames[0].mask = {0, 0, 0};
    EXPECT_TRUE(refused(c));
    c.frames = {SolidFrame(0, 2, 0)};
    EXPECT_TRUE(refused(c));
    c.frames = {SolidFrame(2, 2, 0)};
    c.frames[0].jpeg = true;
    c.frames[0].quality = 0;
    EXPECT_TRUE(refused(c));
    c.frames = {SolidFrame(2, 2, 0)};
    // Asks for frames 0 and 1 of a clip that has only frame 0.
    c.subClips = {Sequence(0, 2)};
    EXPECT_TRUE(refused(c));
    c.subClips = {{{-1, {}}}};
    EXPECT_TRUE(refused(c));
    // The bad table has to go first, or it would be the reason for the refusal instead of the
    // frame count.
    c.subClips.clear();
    c.frames.assign(1001, SolidFrame(1, 1, 0));
    EXPECT_TRUE(refused(c));
    // The widths total 18000, too much for a shared section. The same frames pass once
    // `sharedSection` is off, which shows that the section was the reason.
    c.frames.assign(3, SolidFrame(6000, 1, 0));
    c.sharedSection = true;
    EXPECT_TRUE(refused(c));
    c.sharedSection = false;
    EXPECT_FALSE(refused(c));
}

TEST(ClipWriter, WritesFiles) {
    auto dir = std::filesystem::temp_directory_path() / "clipwriter-test";
    std::filesystem::create_directories(dir);
    Clip clip;
    clip.frames = {SolidFrame(3, 2, 0x123456)};
    Bytes built;
    ASSERT_TRUE(BuildClipFile(clip, built));
    std::string path = (dir / "a.clp").string();
    ASSERT_TRUE(WriteClipFile(path, clip));
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(f), {}), built);
    std::string error;
    // The parent folder does not exist and the writer does not create it.
    EXPECT_FALSE(WriteClipFile((dir / "missing" / "a.clp").string(), clip, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    std::filesystem::remove_all(dir);
}
