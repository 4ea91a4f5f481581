/*
 * Checks JPEG encoding and decoding by building small pictures, coding them and comparing sampled
 * pixels with the expected colours. Because the coding loses detail, colours are compared channel
 * by channel within a tolerance. Sources come either from the engine's own encoder or straight
 * from libjpeg, which also supplies grey and progressive data. Size limits are tested by rewriting
 * the dimensions inside finished data, so that a tiny file claims a huge picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "engine/OBitmap.h"
#include "engine/OJpeg.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The callback gives each pixel as 0xRRGGBB, with y counted from the top row down.
std::unique_ptr<OBitmap> Picture(int w, int h, const std::function<int(int, int)>& rgb) {
    auto b = std::make_unique<OBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, rgb(x, y));
    return b;
}

Bytes Encode(const OBitmap& b, int quality = 95) {
    Bytes out;
    EXPECT_TRUE(EncodeJpegMemory(&b, quality, out));
    return out;
}

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult Near(int got, int want, int tolerance = 6) {
    // The three passes compare the low byte (blue), then green, then red; anything above bit 23 is
    // ignored. Got 0xFA0000 against want 0xFF0000 gives a red difference of -5, which still passes
    // at the default 6.
    for (int shift = 0; shift < 24; shift += 8) {
        int d = ((got >> shift) & 255) - ((want >> shift) & 255);
        if (d > tolerance || d < -tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

// A uniform JPEG made straight with the library: grey (one component) or
// RGB, baseline or progressive.
Bytes LibJpeg(int w, int h, int components, int value, bool progressive) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created, because creation itself
    // may report through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates and grows the memory itself. The pointer and size
    // are final only after jpeg_finish_compress, and the caller then owns the buffer.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset tables
    // and scan layout, so quality and progression have to follow.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // One row serves every scanline, since all samples are equal.
    std::vector<JSAMPLE> row(static_cast<size_t>(w * components), static_cast<JSAMPLE>(value));
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

// Rewrites the frame size of the first SOF marker.
void PatchSize(Bytes& jpeg, int w, int h) {
    // The search starts behind the two-byte start marker, and the bound keeps i + 8 inside the
    // data. After the marker come two length bytes and one precision byte, then height and width,
    // high byte first: a height of 16385 is stored as 0x40, 0x01. The scan data stays as it was.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(h >> 8);
            jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8);
            jpeg[i + 8] = uint8_t(w);
            return;
        }
    }
    ADD_FAILURE() << "no frame marker";
}

// Red and white on top, green and blue below: four different colours, so a flipped picture or
// swapped red and blue channels show up.
int Quadrants(int x, int y, int w, int h) {
    bool right = x >= w / 2, bottom = y >= h / 2;
    return bottom ? (right ? 0x0000FF : 0x00FF00) : (right ? 0xFFFFFF : 0xFF0000);
}

}  // namespace

TEST(Jpeg, ColoursAndOrientation) {
    auto src = Picture(32, 24, [](int x, int y) { return Quadrants(x, y, 32, 24); });
    Bytes data = Encode(*src);
    ASSERT_GT(data.size(), 100u);
    OBitmap out;
    ASSERT_TRUE(DecodeJpegMemory(&out, data.data(), uint32_t(data.size())));
    ASSERT_EQ(out.Width(), 32);
    ASSERT_EQ(out.Height(), 24);
    EXPECT_TRUE(Near(out.GetPixel(0, 0), 0xFF0000));  // the picture's top-left pixel
    // These points lie well away from the colour borders at x = 16 and y = 12, where lossy coding
    // mixes neighbouring colours.
    for (int y : {2, 21})
        for (int x : {2, 29}) EXPECT_TRUE(Near(out.GetPixel(x, y), Quadrants(x, y, 32, 24))) << x << "," << y;

    auto red = Picture(1, 1, [](int, int) { return 0xFF0000; });
    OBitmap one;
    Bytes r = Encode(*red, 100);
    ASSERT_TRUE(DecodeJpegMemory(&one, r.data(), uint32_t(r.size())));
    EXPECT_EQ(one.Width(), 1);
    EXPECT_EQ(one.Height(), 1);
    EXPECT_TRUE(Near(one.GetPixel(0, 0), 0xFF0000, 2));
}

TEST(Jpeg, RightSizeIsWrittenInPlaceOtherSizeIsRecreated) {
    auto src = Picture(8, 4, [](int, int) { return 0x2040C0; });
    Bytes data = Encode(*src, 100);

    // A strip of a shared section that already has the size keeps its place.
    ODib* dib = new ODib(20, 4);
    // The widths 4 + 8 + 8 fill the section's 20 columns, so a row written too wide would show in
    // a neighbour's edge pixels, which are checked below.
    OBitmap left(4, 4, dib), strip(8, 4, dib), right(8, 4, dib);
    left.fillColor = right.fillColor = 0x123456;
    left.Fill();
    right.Fill();
    uint8_t* bits = strip.GetBits();
    ASSERT_TRUE(DecodeJpegMemory(&strip, data.data(), uint32_t(data.size())));
    EXPECT_EQ(strip.GetBits(), bits);
    EXPECT_TRUE(Near(strip.GetPixel(7, 3), 0x2040C0, 3));
    EXPECT_EQ(left.GetPixel(3, 0), 0x123456);
    EXPECT_EQ(right.GetPixel(0, 3), 0x123456);
    dib->Release();

    // Another size: a new bitmap of the picture's size with a section of its own.
    OBitmap other(3, 9, nullptr);
    other.fillColor = 0x00FF00;
    ASSERT_TRUE(DecodeJpegMemory(&other, data.data(), uint32_t(data.size())));
    EXPECT_EQ(other.Width(), 8);
    EXPECT_EQ(other.Height(), 4);
    EXPECT_EQ(other.fillColor, 0x00FF00);
    EXPECT_TRUE(Near(other.GetPixel(0, 0), 0x2040C0, 3));
}

TEST(Jpeg, TruncatedPictureDecodesWhatItHas) {
    // Noise below a plain top band, so that the scan data outweighs the tables.
    auto src = Picture(64, 64, [](int x, int y) { return y < 8 ? 0xFFFF00 : int(uint32_t(x * 7919 + y * 104729) * 2654435761u >> 8); });
    Bytes data = Encode(*src);
    ASSERT_GT(data.size(), 4000u);
    // At least 2000 bytes remain, enough to hold the tables and the plain top band that is sampled
    // below.
    data.resize(data.size() / 2);
    OBitmap out;
    ASSERT_TRUE(DecodeJpegMemory(&out, data.data(), uint32_t(data.size())));
    EXPECT_EQ(out.Width(), 64);
    EXPECT_TRUE(Near(out.GetPixel(5, 2), 0xFFFF00));
}

TEST(Jpeg, BadDataFailsCleanly) {
    auto src = Picture(16, 16, [](int x, int) { return x * 0x0F0F0F; });
    Bytes good = Encode(*src);
    Bytes garbage(200, 0x42);
    // Just the bytes FF D8: a valid beginning with no header after it.
    Bytes headerOnly(good.begin(), good.begin() + 2);
    struct Case {
        const char* what;
        const uint8_t* data;
        uint32_t size;
    } cases[] = {
        {"not a JPEG", garbage.data(), uint32_t(garbage.size())},
        {"empty", good.data(), 0},
        {"null", nullptr, 0},
        {"only the start marker", headerOnly.data(), uint32_t(headerOnly.size())},
    };
    for (const Case& c : cases) {
        OBitmap out;
        EXPECT_FALSE(DecodeJpegMemory(&out, c.data, c.size)) << c.what;
    }
    EXPECT_FALSE(DecodeJpegMemory(nullptr, good.data(), uint32_t(good.size())));
    OBitmap out;
    // Unlike the null case above, the size is not zero here, so the pointer itself has to be
    // checked.
    EXPECT_FALSE(DecodeJpegMemory(&out, nullptr, 5));
}

TEST(Jpeg, EnormousSizesAreRefusedBeforeDecoding) {
    auto src = Picture(16, 16, [](int, int) { return 0x808080; });
    // The third case has one side just above 16384. The last keeps both sides within 16384 but
    // claims 16384 * 4097 = 67,125,248 pixels, so checking each side alone would not refuse it.
    struct Case {
        int w, h;
    } cases[] = {{65000, 65000}, {20000, 8}, {8, 16385}, {16384, 4097}};
    for (const Case& c : cases) {
        Bytes data = Encode(*src);
        PatchSize(data, c.w, c.h);
        OBitmap out(16, 16);
        EXPECT_FALSE(DecodeJpegMemory(&out, data.data(), uint32_t(data.size()))) << c.w << "x" << c.h;
    }
    // A progressive picture needs memory for all its coefficients: a large
    // claim is refused by the decoder's memory limit.
    Bytes prog = LibJpeg(16, 16, 3, 100, true);
    OBitmap small;
    // The unpatched picture decodes, so the later refusal is due to the claimed size and not to
    // the progressive format.
    ASSERT_TRUE(DecodeJpegMemory(&small, prog.data(), uint32_t(prog.size())));
    // 16384 * 4096 is one row less than the last case above.
    PatchSize(prog, 16384, 4096);
    OBitmap big;
    EXPECT_FALSE(DecodeJpegMemory(&big, prog.data(), uint32_t(prog.size())));
}

TEST(Jpeg, GreyPicturesComeOutGrey) {
    Bytes data = LibJpeg(10, 6, 1, 0x80, false);
    OBitmap out;
    ASSERT_TRUE(DecodeJpegMemory(&out, data.data(), uint32_t(data.size())));
    EXPECT_EQ(out.Width(), 10);
    EXPECT_TRUE(Near(out.GetPixel(9, 5), 0x808080, 2));
}

TEST(Jpeg, FilesSaveAndLoad) {
    auto path = std::filesystem::temp_directory_path() / "jpeg-file-test.jpg";
    auto src = Picture(20, 10, [](int x, int y) { return Quadrants(x, y, 20, 10); });
    ASSERT_TRUE(SaveJpeg(src.get(), 90, 1, path.c_str()));
    OBitmap out;
    ASSERT_TRUE(LoadJpegFile(&out, path.c_str()));
    EXPECT_EQ(out.Width(), 20);
    EXPECT_TRUE(Near(out.GetPixel(18, 8), 0x0000FF));
    // The file has to go first: the load below needs a missing file, and the last check must show
    // that saving an empty bitmap creates none.
    std::filesystem::remove(path);
    EXPECT_FALSE(LoadJpegFile(&out, path.c_str()));
    OBitmap empty;
    EXPECT_FALSE(SaveJpeg(&empty, 90, 0, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
}
