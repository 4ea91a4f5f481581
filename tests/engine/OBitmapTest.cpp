#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "engine/OBitmap.h"
#include "support/TempDir.h"

namespace {

// A w x h bitmap whose pixel (x, y) has a distinct colour.
std::unique_ptr<OBitmap> Pattern(int w, int h, ODib* shared = nullptr) {
    // Red counts columns from 1, green counts rows from 1 and blue stays 0x40, so pixel (4, 3) is
    // 0x050440. Colours stay distinct while both counts fit in a byte. No pixel is black, so a
    // black result in a test cannot have come from this source.
    auto b = std::make_unique<OBitmap>(w, h, shared);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, 0x010000 * (x + 1) + 0x000100 * (y + 1) + 0x40);
    return b;
}

std::unique_ptr<OBitmap> Filled(int w, int h, int rgb) {
    // Create also sets the bitmap's fillColor to rgb. A test that wants another fill colour, such
    // as one for silhouettes, has to assign it after this call.
    auto b = std::make_unique<OBitmap>();
    EXPECT_TRUE(b->Create(w, h, rgb, nullptr));
    return b;
}

// Image row y of a bitmap as the store holds it.
const uint8_t* StoredPixel(const OBitmap& b, int x, int y) {
    // Row 0 is stored last, hence the Height() - 1 - y. Stepping by Stride() rather than by width
    // * 3 makes this work for strips too, whose rows are as far apart as those of the whole
    // section.
    return b.GetBits() + (b.Height() - 1 - y) * b.Stride() + x * 3;
}

}  // namespace

TEST(OBitmapStore, RowsAreBottomUpBgrPaddedToFourBytes) {
    OBitmap b(5, 3);
    ASSERT_FALSE(b.Error());
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    // Five pixels take 15 bytes, rounded up to the next multiple of four.
    EXPECT_EQ(b.Stride(), 16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(b.GetPixel(x, y), 0xFFFFFF);  // default fill colour

    b.SetPixel(0, 0, 0x112233);  // top-left: the last stored row
    // Image row 0 of 3 is stored row 2, so it starts 2 * 16 bytes in.
    const uint8_t* top = b.GetBits() + 2 * 16;
    EXPECT_EQ(top[0], 0x33);
    EXPECT_EQ(top[1], 0x22);
    EXPECT_EQ(top[2], 0x11);
    b.SetPixel(4, 2, 0xABCDEF);  // bottom-right: the first stored row
    // Column 4 starts at byte 4 * 3 = 12, and blue comes first, so the low byte of 0xABCDEF is
    // found there.
    EXPECT_EQ(b.GetBits()[12], 0xEF);
    EXPECT_EQ(b.GetRow(2), b.GetBits());
    EXPECT_EQ(b.GetRow(0), top);

    plat::PixelView v = b.View();
    EXPECT_EQ(v.bits, b.GetBits());
    EXPECT_EQ(v.stride, 16);
    EXPECT_EQ(v.width, 5);
    EXPECT_EQ(v.height, 3);
}

// A bitmap without pixels is in one of two states: never created, which is no error, or refused by
// the constructor, which sets Error(). Both must accept drawing calls quietly, because callers are
// not required to check first.
TEST(OBitmapStore, EmptyAndFailedBitmapsHaveNoPixels) {
    OBitmap empty;
    EXPECT_FALSE(empty.HasPixels());
    EXPECT_FALSE(empty.Error());
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.View().bits, nullptr);
    EXPECT_EQ(empty.CreateMask(), nullptr);
    empty.Fill();
    empty.TextOut("x", 0, 0);

    // Zero and negative sides, one overlong side, and a pair whose sides are each shorter than
    // that but whose rows of 60000 bytes would add up to 1.2 billion bytes.
    const std::pair<int, int> bad[] = {{0, 5}, {5, 0}, {-3, 4}, {100000, 1}, {20000, 20000}};
    for (auto [w, h] : bad) {
        OBitmap b(w, h);
        EXPECT_TRUE(b.Error()) << w << "x" << h;
        EXPECT_FALSE(b.HasPixels());
        // Drawing into or from a bitmap without pixels does nothing.
        auto other = Filled(4, 4, 0x123456);
        other->Draw(&b, 0, 0);
        b.Draw(other.get(), 0, 0);
        EXPECT_EQ(other->GetPixel(0, 0), 0x123456);
    }

    // A failed bitmap can be used again: a later successful Create clears the error, gives it
    // pixels and takes over the colour as fillColor.
    OBitmap b(0, 0);
    ASSERT_TRUE(b.Error());
    EXPECT_TRUE(b.Create(2, 2, 0x010203));
    EXPECT_FALSE(b.Error());
    EXPECT_EQ(b.fillColor, 0x010203);
    EXPECT_EQ(b.GetPixel(1, 1), 0x010203);
}

TEST(OBitmapStore, FillClipsItsPartAndKeepsRightAndBottomOut) {
    auto b = Filled(6, 5, 0x000000);
    b->fillColor = 0xFF8000;
    // Clipped to the image this leaves x 0 to 1 and y 0 to 2. Column 2 and row 3 stay black
    // because right and bottom are exclusive.
    RECT part{-2, -2, 2, 3};
    b->Fill(&part);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b->GetPixel(x, y), (x < 2 && y < 3) ? 0xFF8000 : 0) << x << "," << y;
    // The left edge equals the width of 6, so nothing is left after clipping. Column 5 is the
    // nearest pixel an off-by-one would paint.
    RECT outside{6, 0, 10, 5};
    b->Fill(&outside);
    EXPECT_EQ(b->GetPixel(5, 0), 0);
}

// The value -1 means different things in the two directions. GetColorKey returns it when no key
// was set, while SetColorKey(-1) reads pixel (0, 0) and stores its colour, here 0x010140. Passing
// -1 therefore does not switch the key off.
TEST(OBitmapStore, ColorKeyDefaultsToNoneAndCanTakeTheTopLeftPixel) {
    auto b = Pattern(3, 3);
    EXPECT_EQ(b->GetColorKey(), -1);
    b->SetColorKey(0x00FF00);
    EXPECT_EQ(b->GetColorKey(), 0x00FF00);
    b->SetColorKey(-1);
    EXPECT_EQ(b->GetColorKey(), b->GetPixel(0, 0));
}

// EXPECT_DEBUG_DEATH expects the assertion to end a child process in debug builds. With NDEBUG the
// same statements run in this process and have to return, so the loop at the end then shows that
// the out-of-range writes did not touch the image.
TEST(OBitmapStoreDeathTest, PixelAccessOutsideTheImageAssertsAndNeverWrites) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto b = Filled(4, 4, 0x111111);
    EXPECT_DEBUG_DEATH(b->SetPixel(-1, 0, 0xFF), "");
    EXPECT_DEBUG_DEATH(b->SetPixel(4, 0, 0xFF), "");
    EXPECT_DEBUG_DEATH(b->SetPixel(0, 4, 0xFF), "");
    EXPECT_DEBUG_DEATH(b->GetPixel(0, -1), "");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b->GetPixel(x, y), 0x111111);
}

// ----------------------------------------------------------- sharing ----

TEST(OBitmapSharing, SharedBitmapsSeeOnePixelStoreAndOutliveEachOther) {
    // Each attribute gets a value other than its default, so that the checks on b can tell what
    // was carried over from what was left at its default.
    auto a = Filled(4, 4, 0xFF0000);
    a->level = 77;
    a->SetColorKey(0x00FF00);
    a->xOffset = 3;
    a->yOffset = -2;
    a->frameAction = 3;
    a->fillColor = 0x123456;

    // Sharing carries over level, colour key and offsets as well as the pixels. From then on these
    // are separate members of each bitmap, while pixels and mask stay common.
    auto b = std::make_unique<OBitmap>(a.get());
    EXPECT_EQ(b->GetBits(), a->GetBits());
    EXPECT_EQ(b->level, 77);
    EXPECT_EQ(b->GetColorKey(), 0x00FF00);
    EXPECT_EQ(b->xOffset, 3);
    EXPECT_EQ(b->yOffset, -2);
    EXPECT_EQ(b->frameAction, 0);        // frame data is the clip's to set
    EXPECT_EQ(b->fillColor, 0xFFFFFF);

    a->SetPixel(1, 1, 0x0000FF);
    EXPECT_EQ(b->GetPixel(1, 1), 0x0000FF);
    // The mask is created after b began to share and still shows up there, so it belongs to the
    // common store and not to the bitmap that asked for it.
    uint8_t* mask = a->CreateMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(b->GetMask(), mask);

    // c shares from b, which is itself a sharer. It must hold the store directly, since a and b
    // are both gone before the last checks.
    OBitmap c;
    EXPECT_TRUE(c.ShareFrom(b.get()));
    a.reset();  // the first owner goes; the others keep the pixels
    EXPECT_EQ(b->GetPixel(1, 1), 0x0000FF);
    EXPECT_EQ(c.GetPixel(0, 0), 0xFF0000);
    // Create gives b a new store of its own and drops its hold on the old one. It must not resize
    // or repaint what c still shows.
    EXPECT_TRUE(b->Create(2, 2, 0x00FF00));  // re-creating one sharer leaves the other alone
    EXPECT_EQ(c.GetPixel(1, 1), 0x0000FF);
    EXPECT_EQ(c.Width(), 4);
    b.reset();
    EXPECT_EQ(c.GetPixel(3, 3), 0xFF0000);
    EXPECT_NE(c.GetMask(), nullptr);
}

TEST(OBitmapSharing, SharingWithNullOrItselfKeepsThePixels) {
    auto a = Filled(3, 3, 0x404040);
    // A null source is refused before anything is let go, so a keeps its pixels.
    EXPECT_FALSE(a->ShareFrom(nullptr));
    // Sharing with itself counts as success. Dropping the old store before taking the new one
    // would free the pixels here, as a is their only holder.
    EXPECT_TRUE(a->ShareFrom(a.get()));
    EXPECT_EQ(a->GetPixel(2, 2), 0x404040);
    OBitmap b(a.get());
    EXPECT_TRUE(b.ShareFrom(a.get()));  // already shared: no second count
    a.reset();
    EXPECT_EQ(b.GetPixel(0, 0), 0x404040);
}

// Unlike sharing, a deep copy takes new memory for pixels and mask. Both are changed in the source
// before it is destroyed, so the last two checks would notice a copy that still pointed at either
// of them.
TEST(OBitmapSharing, DeepCopyOwnsItsPixelsAndMask) {
    auto a = Pattern(5, 4);
    a->CreateMask()[3] = 17;
    a->level = 9;
    a->SetColorKey(0x010203);
    OBitmap b;
    ASSERT_TRUE(b.DeepCopy(a.get()));
    EXPECT_NE(b.GetBits(), a->GetBits());
    EXPECT_EQ(b.GetPixel(4, 3), a->GetPixel(4, 3));
    EXPECT_EQ(b.GetMask()[3], 17);
    EXPECT_EQ(b.level, 9);
    EXPECT_EQ(b.GetColorKey(), 0x010203);
    a->SetPixel(0, 0, 0);
    a->GetMask()[3] = 0;
    a.reset();
    // The pattern's corner is 0x010140, so a non-zero value means that the black written to the
    // source did not reach the copy.
    EXPECT_NE(b.GetPixel(0, 0), 0);
    EXPECT_EQ(b.GetMask()[3], 17);
}

// A section is one pixel block that several bitmaps divide into side by side columns. Creating a
// strip moves the section's cursor right by the strip's width and adds a user; the creator's own
// hold is separate and is given up with Release.
TEST(OBitmapStrips, StripsLieSideBySideInASharedSection) {
    ODib* dib = new ODib(30, 10);
    ASSERT_NE(dib->Bits(), nullptr);
    // 30 pixels are 90 bytes, padded to 92. Both strips step by this stride, whatever their own
    // width.
    EXPECT_EQ(dib->Stride(), 92);
    auto a = std::make_unique<OBitmap>();
    auto b = std::make_unique<OBitmap>();
    ASSERT_TRUE(a->Create(10, 10, 0xFF0000, dib));
    ASSERT_TRUE(b->Create(20, 5, 0x0000FF, dib));
    // Two strips give two users, so the hold of the test itself is not part of this number.
    EXPECT_EQ(dib->Users(), 2);
    // The cursor counts pixels: 10 + 20 = 30. The 30 added to Bits() below is a byte offset, 10
    // pixels of 3 bytes, and equals it by coincidence.
    EXPECT_EQ(dib->StripCursor(), 30);
    EXPECT_EQ(a->GetBits(), dib->Bits());
    EXPECT_EQ(b->GetBits(), dib->Bits() + 30);
    EXPECT_EQ(b->Stride(), 92);
    EXPECT_EQ(b->View().bits, b->GetBits());
    EXPECT_EQ(b->View().width, 20);
    // Each strip keeps to itself, bottom-up from the section's first row.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(b->GetPixel(x, y), 0x0000FF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(a->GetPixel(x, y), 0xFF0000);
    // b is only 5 rows high in a section of 10. Its bottom row, y = 4, lies in the section's first
    // stored row, so strips of different heights share their bottom edge.
    EXPECT_EQ(StoredPixel(*b, 0, 4), dib->Bits() + 30);

    // A strip that does not fit is refused and takes nothing from the section.
    OBitmap wide, tall;
    // The cursor already stands at the section's full width of 30, so not even one more pixel
    // column fits.
    EXPECT_FALSE(wide.Create(1, 1, -1, dib));
    EXPECT_TRUE(wide.Error());
    EXPECT_FALSE(wide.HasPixels());
    // Five rows do not fit into four. The refused attempt must leave the cursor at 0, or the 8
    // pixel wide strip after it would no longer fit the 8 pixel wide section.
    ODib* other = new ODib(8, 4);
    EXPECT_FALSE(tall.Create(8, 5, -1, other));
    EXPECT_TRUE(tall.Create(8, 4, -1, other));
    other->Release();
    EXPECT_EQ(dib->Users(), 2);
    EXPECT_EQ(dib->StripCursor(), 30);

    // The section outlives its creator's hold while strips remain.
    dib->Release();
    // From here on dib may not be used through the raw pointer, because the section now lives only
    // as long as its strips do. Drawing into b shows that it survived both the Release and the
    // loss of a.
    a.reset();
    b->Draw(Filled(2, 2, 0x00FF00).get(), 0, 0);
    EXPECT_EQ(b->GetPixel(1, 1), 0x00FF00);
    // Sharing works for strips as well: the new bitmap keeps b's columns, and so the section,
    // after b has gone.
    OBitmap shared(b.get());
    b.reset();
    EXPECT_EQ(shared.GetPixel(0, 0), 0x00FF00);
}

// ------------------------------------------------------------- Draw ----

TEST(OBitmapDraw, SourceIsClippedToTheDestination) {
    auto src = Pattern(10, 10);
    auto dst = Filled(100, 100, 0x123456);
    // Source pixel (5, 5) lands on (0, 0), which leaves a 5 x 5 corner visible. The loop runs two
    // pixels further each way to catch a copy that is too wide or too high.
    dst->Draw(src.get(), -5, -5);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            int want = (x < 5 && y < 5) ? src->GetPixel(x + 5, y + 5) : 0x123456;
            EXPECT_EQ(dst->GetPixel(x, y), want) << x << "," << y;
        }

    auto dst2 = Filled(12, 12, 0);
    dst2->Draw(src.get(), 7, 9);  // off the right and bottom edges
    // Source column 11 - 7 = 4 and row 11 - 9 = 2 land on the last pixel of the destination.
    EXPECT_EQ(dst2->GetPixel(11, 11), src->GetPixel(4, 2));
    EXPECT_EQ(dst2->GetPixel(6, 11), 0);
    dst2->Draw(src.get(), 12, 0);   // x at the width: nothing
    dst2->Draw(src.get(), 0, -10);  // wholly above: nothing
    EXPECT_EQ(dst2->GetPixel(0, 0), 0);
}

TEST(OBitmapDraw, SourcePartLandsAtItsOwnOffset) {
    auto src = Pattern(10, 10);
    auto dst = Filled(40, 40, 0);
    RECT part{2, 3, 6, 7};
    // The part selects source pixels but does not move them to (10, 20). Source (sx, sy) goes to
    // (10 + sx, 20 + sy), so columns 2 to 5 arrive at 12 to 15 and rows 3 to 6 at 23 to 26.
    dst->Draw(src.get(), 10, 20, &part);
    for (int y = 18; y < 32; ++y)
        for (int x = 8; x < 20; ++x) {
            bool in = x >= 12 && x < 16 && y >= 23 && y < 27;
            EXPECT_EQ(dst->GetPixel(x, y), in ? src->GetPixel(x - 10, y - 20) : 0) << x << "," << y;
        }
    RECT beyond{-4, -4, 20, 1};  // clipped to the source: its top row only
    auto dst2 = Filled(40, 40, 0);
    dst2->Draw(src.get(), 0, 0, &beyond);
    EXPECT_EQ(dst2->GetPixel(9, 0), src->GetPixel(9, 0));
    EXPECT_EQ(dst2->GetPixel(0, 1), 0);
    EXPECT_EQ(dst2->GetPixel(10, 0), 0);
    // Left equals right, so there is no column to draw even though the rectangle has height.
    RECT empty{5, 5, 5, 9};
    dst2->Draw(src.get(), 0, 0, &empty);
    EXPECT_EQ(dst2->GetPixel(5, 5), 0);
}

namespace {
constexpr int kNoMask = -1;
// Pixels read back as 0 to 0xFFFFFF, so -2 can never equal one and works as no key at all.
constexpr int kNoKey = -2;  // -1 would take the top-left pixel
// One draw of a single source pixel onto a single destination pixel; want is the destination
// afterwards.
struct PixelCase {
    const char* what;
    int mask;   // mask byte, or kNoMask
    // Zero draws the source as it is, and larger values let more of the destination through. With
    // a mask it is added to the mask byte; without one, 256 and above select the silhouette.
    int level;
    int key;
    int src, dst, want;
};
}  // namespace

// In the level 128 case red goes from 201 towards 100: -101 * 128 / 256 is -50.5, floored to -51,
// which gives 150 = 0x96. Truncation would give 151. The table also fixes precedence: a mask turns
// the key off, and a sum of 255 or more skips the pixel, whereas level 255 without a mask still
// blends.
TEST(OBitmapDraw, PixelRulesOfKeysLevelsMasksAndSilhouettes) {
    // Blends are S + floor((D - S) * m / 256) per channel; floor, not truncation.
    const PixelCase cases[] = {
        {"opaque copy", kNoMask, 0, kNoKey, 0x102030, 0x405060, 0x102030},
        {"keyed copy skips the key", kNoMask, 0, 0x102030, 0x102030, 0x405060, 0x405060},
        {"keyed copy draws other colours", kNoMask, 0, 0x102031, 0x102030, 0x405060, 0x102030},
        {"level 128", kNoMask, 128, kNoKey, 0xC96400, 0x64C9FF, 0x96967F},
        {"level 128 skips the key", kNoMask, 128, 0xC96400, 0xC96400, 0x64C9FF, 0x64C9FF},
        {"level 255 leaves almost the destination", kNoMask, 255, kNoKey, 0x00FF00, 0xFF00FF, 0xFE00FE},
        {"level 1", kNoMask, 1, kNoKey, 0x000000, 0xFFFFFF, 0x000000},
        {"silhouette", kNoMask, 256, kNoKey, 0x102030, 0x405060, 0xABCDEF},
        {"silhouette skips the key", kNoMask, 300, 0x102030, 0x102030, 0x405060, 0x405060},
        {"mask 0 copies, key unused", 0, 0, 0x102030, 0x102030, 0x405060, 0x102030},
        {"mask 200", 200, 0, kNoKey, 0xC96400, 0x64C9FF, 0x7AB2C7},
        {"mask 128 plus level 0 blends", 128, 0, 0xC96400, 0xC96400, 0x64C9FF, 0x96967F},
        {"mask 0 plus level 128", 0, 128, kNoKey, 0xC96400, 0x64C9FF, 0x96967F},
        {"mask 254", 254, 0, kNoKey, 0x000000, 0xFFFFFF, 0xFDFDFD},
        {"mask 200 plus level 60 skips", 200, 60, kNoKey, 0x102030, 0x405060, 0x405060},
        {"mask 255 skips", 255, 0, kNoKey, 0x102030, 0x405060, 0x405060},
        {"mask 100 plus level 155 skips", 100, 155, kNoKey, 0x102030, 0x405060, 0x405060},
        {"masked silhouette level skips", 0, 256, kNoKey, 0x102030, 0x405060, 0x405060},
    };
    for (const auto& c : cases) {
        auto src = Filled(1, 1, c.src);
        src->level = c.level;
        src->SetColorKey(c.key);
        // In a 1 x 1 bitmap byte 0 is the whole image. Cases with kNoMask must not create a mask
        // at all, because its mere presence switches Draw to the other set of rules.
        if (c.mask != kNoMask) src->CreateMask()[0] = uint8_t(c.mask);
        auto dst = Filled(1, 1, c.dst);
        // Silhouettes are painted in the destination's fill colour. Filled has just set that to
        // c.dst, so it has to be changed afterwards for the paint to be visible.
        dst->fillColor = 0xABCDEF;
        dst->Draw(src.get(), 0, 0);
        EXPECT_EQ(dst->GetPixel(0, 0), c.want) << c.what;
    }
}

TEST(OBitmapDraw, SilhouetteOfAKeyedSpritePaintsExactlyItsNonKeyPixels) {
    const int key = 0xFF00FF;
    auto sprite = Filled(6, 5, key);
    // The inked shape is uneven on purpose: row 1 covers columns 1 to 5, row 2 covers 2 to 4 and
    // row 3 covers 3 to 4. A mirrored or shifted silhouette would not match it.
    for (int y = 1; y < 4; ++y)
        for (int x = y; x < 6 - y / 2; ++x) sprite->SetPixel(x, y, 0x102030 * (x + 1));
    // Takes the key from pixel (0, 0), which still has the background colour because the drawn
    // rows begin at 1.
    sprite->SetColorKey(-1);
    sprite->level = 256;
    auto dst = Filled(10, 10, 0x000080);
    dst->fillColor = 0x696969;
    dst->Draw(sprite.get(), 2, 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool in = x >= 2 && x < 8 && y >= 3 && y < 8;
            bool inked = in && sprite->GetPixel(x - 2, y - 3) != key;
            EXPECT_EQ(dst->GetPixel(x, y), inked ? 0x696969 : 0x000080) << x << "," << y;
        }
}

TEST(OBitmapDraw, MaskRowsAreBottomUpLikeThePixels) {
    auto src = Filled(3, 2, 0xFFFFFF);
    uint8_t* m = src->CreateMask();
    // w * h bytes, then w + 1 trailing bytes of 255.
    for (int i = 0; i < 3 * 2 + 3 + 1; ++i) EXPECT_EQ(m[i], 255);
    // Mask rows have no padding, so they step by the width of 3 while the pixel rows step by 12
    // bytes. These two lines set bytes 5 and 0, in opposite corners, so a mask read top-down would
    // open the wrong two pixels.
    m[(2 - 1 - 0) * 3 + 2] = 0;  // image (2, 0): stored row 1
    m[(2 - 1 - 1) * 3 + 0] = 0;  // image (0, 1): stored row 0
    auto dst = Filled(3, 2, 0x000000);
    dst->Draw(src.get(), 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst->GetPixel(x, y), ((x == 2 && y == 0) || (x == 0 && y == 1)) ? 0xFFFFFF : 0);
    src->FreeMask();
    EXPECT_EQ(src->GetMask(), nullptr);
}

namespace {

// The drawing rule pixel by pixel, as plainly as it reads, for comparing the
// fast paths of Draw against.
void ReferenceDraw(OBitmap& dst, const OBitmap& src, int x, int y, const RECT* part) {
    // Bounds are in source coordinates with exclusive ends. A part that is empty or turned inside
    // out leaves l >= r or t >= b, and the loops then do nothing.
    int l = 0, t = 0, r = src.Width(), b = src.Height();
    if (part) {
        l = std::max(l, part->left);
        t = std::max(t, part->top);
        r = std::min(r, part->right);
        b = std::min(b, part->bottom);
    }
    const uint8_t* mask = src.GetMask();
    const int L = src.level, K = src.GetColorKey();
    // The shift of a negative product rounds down, which gives the floor the rule asks for: (100 -
    // 201) * 128 >> 8 is -51. A division by 256 would round towards zero and differ by one.
    auto blend = [](int s, int d, int m) { return s + (((d - s) * m) >> 8); };
    for (int sy = t; sy < b; ++sy)
        for (int sx = l; sx < r; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height()) continue;
            const int S = src.GetPixel(sx, sy), D = dst.GetPixel(dx, dy);
            int m = 0;
            if (mask) {
                // Mask byte and level are added before any test, so a level can push a partly
                // transparent pixel over the limit, as 200 + 60 does. A negative level can only
                // make it more opaque, down to 0.
                m = mask[(src.Height() - 1 - sy) * src.Width() + sx] + L;
                if (m >= 255) continue;
                if (m <= 0) m = 0;
            } else {
                // The key is tested before the silhouette, so key pixels stay unpainted at level
                // 256 and above. Only sources without a mask come here.
                if (S == K) continue;
                if (L >= 256) {
                    dst.SetPixel(dx, dy, dst.fillColor);
                    continue;
                }
                // Level 255 reaches this line and still blends in 1/256 of the source, although
                // the same sum would be skipped under a mask.
                m = std::max(L, 0);
            }
            int out = 0;
            // For m from 0 to 255 the blend stays between source and destination value, so no
            // channel spills into its neighbour and the results can simply be joined with or.
            for (int c = 0; c < 24; c += 8) out |= blend((S >> c) & 255, (D >> c) & 255, m) << c;
            dst.SetPixel(dx, dy, out);
        }
}

}  // namespace

TEST(OBitmapDraw, FastPathsMatchThePixelRuleOnRandomSprites) {
    // Masks with runs of every kind (opaque, partly and fully transparent, of
    // random lengths), keys, levels, parts and positions clipped on every side;
    // sources and destinations as strips of shared sections. With and without
    // the processor's AVX2 steps.
    std::mt19937 rng(20261226);
    // The seed is constant and the output of mt19937 is fixed by the standard, so the round number
    // in a failure message identifies the same sprite on each run. Adding or removing a call to
    // rnd changes all the data after it.
    auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Plain copies are the commonest case, so 0 appears three times. The rest sit on the borders
    // of the rule: below zero, around 255 and in silhouette range. The index drawn with rnd(11)
    // must match the length of this list.
    const int levels[] = {0, 0, 0, -3, 1, 60, 128, 254, 255, 256, 400};
    const bool avx2 = plat::UseAvx2();
    for (int round = 0; round < 800; ++round) {
        // Even rounds use the AVX2 steps if they were on at the start, odd rounds never do. On a
        // processor without them all rounds take the plain path.
        plat::SetUseAvx2(avx2 && round % 2 == 0);
        const int sw = 1 + rnd(70), sh = 1 + rnd(12);
        ODib* srcDib = new ODib(sw + 5, sh);
        // The left strip takes the first 5 pixels, so the rows of src begin 15 bytes into the
        // section's rows.
        OBitmap left(5, sh, srcDib), src(sw, sh, srcDib);
        srcDib->Release();
        for (int yy = 0; yy < sh; ++yy)
            for (int xx = 0; xx < sw; ++xx) src.SetPixel(xx, yy, rnd(4) == 0 ? 0x00FF00 : static_cast<int>(rng() & 0xFFFFFF));
        src.level = levels[rnd(11)];
        src.SetColorKey(rnd(2) ? 0x00FF00 : -2);
        if (rnd(3)) {
            uint8_t* m = src.CreateMask();
            for (int i = 0; i < sw * sh;) {
                // Runs pay no heed to the row width, so many cross from one row into the next. A
                // fast path that joins equal mask bytes must still stop at the row's end.
                const int run = 1 + rnd(20), kind = rnd(3);
                for (int k = 0; k < run && i < sw * sh; ++k, ++i)
                    m[i] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : 1 + rnd(254));
            }
        }
        const int dw = 1 + rnd(90), dh = 1 + rnd(16);
        ODib* dstDib = new ODib(dw + 3, dh);
        // Declaration order decides the places: dst takes the left columns and dstRight the 3
        // directly after them. Nothing draws into dstRight, so its default white shows any write
        // past the end of a row.
        OBitmap dst(dw, dh, dstDib), dstRight(3, dh, dstDib);
        dstDib->Release();
        for (int yy = 0; yy < dh; ++yy)
            for (int xx = 0; xx < dw; ++xx) dst.SetPixel(xx, yy, static_cast<int>(rng() & 0xFFFFFF));
        dst.fillColor = 0x123456;
        // The reference draws into pixels of its own that start out equal. The fill colour is set
        // before the copy, since ReferenceDraw paints silhouettes in the fillColor of want.
        OBitmap want;
        ASSERT_TRUE(want.DeepCopy(&dst));
        // The middle of the sprite falls from 10 pixels before the left edge to 9 past the right
        // one. With dw = 50 and sw = 40, x runs from -30 to 39, so sprites get cut on either side
        // or miss altogether.
        const int x = rnd(dw + 20) - 10 - sw / 2, y = rnd(dh + 10) - 5 - sh / 2;
        // Edges may lie outside the source, and right may be less than left, so clipped, empty and
        // inverted parts all occur.
        RECT part{rnd(sw + 2) - 1, rnd(sh + 2) - 1, rnd(sw + 4), rnd(sh + 4)};
        const RECT* p = rnd(2) ? &part : nullptr;
        // Twice: the second draw uses what the first one left (a mask's runs).
        for (int pass = 0; pass < 2; ++pass) {
            dst.Draw(&src, x, y, p);
            ReferenceDraw(want, src, x, y, p);
        }
        for (int yy = 0; yy < dh; ++yy)
            for (int xx = 0; xx < dw; ++xx)
                ASSERT_EQ(dst.GetPixel(xx, yy), want.GetPixel(xx, yy))
                    << "round " << round << " at " << xx << "," << yy << " level " << src.level;
        for (int yy = 0; yy < dh; ++yy)
            for (int xx = 0; xx < 3; ++xx) ASSERT_EQ(dstRight.GetPixel(xx, yy), 0xFFFFFF) << "strip neighbour";
    }
    plat::SetUseAvx2(avx2);
}

// Draw may keep what it learned about a mask, such as its runs, for the next draw. The first draw
// here sees four opaque bytes; if that result were reused after the change, pixel 3 would come out
// black again.
TEST(OBitmapDraw, ChangingAMaskAfterADrawIsSeenByTheNextDraw) {
    auto src = Filled(4, 1, 0x000000);
    uint8_t* m = src->CreateMask();
    std::memset(m, 0, 4);
    auto dst = Filled(4, 1, 0xFFFFFF);
    dst->Draw(src.get(), 0, 0);
    EXPECT_EQ(dst->GetPixel(3, 0), 0x000000);
    src->GetMask()[3] = 255;  // now transparent
    auto dst2 = Filled(4, 1, 0xFFFFFF);
    dst2->Draw(src.get(), 0, 0);
    EXPECT_EQ(dst2->GetPixel(3, 0), 0xFFFFFF);
    EXPECT_EQ(dst2->GetPixel(2, 0), 0x000000);
}

TEST(OBitmapDraw, DrawingOntoItselfOrAStripNeighbourStaysInside) {
    ODib* dib = new ODib(8, 4);
    OBitmap a(4, 4, dib), b(4, 4, dib);
    dib->Release();
    // Only two columns of b fit at x = 2; two more would run into b's own strip, which follows
    // directly in memory. The next call reads and writes the same overlapping pixels. Both strips
    // hold the default white, so white is the right result throughout.
    a.Draw(&b, 2, 0);
    a.Draw(&a, 1, 1);
    b.Draw(&a, -1, -1);
    EXPECT_EQ(a.GetPixel(0, 0), 0xFFFFFF);
}

// ------------------------------------------------------- DrawSmooth ----

TEST(OBitmapDrawSmooth, IntegerPositionTakesTheRightHandNeighbour) {
    // 4 pixels wide: a row is exactly 12 bytes, so the top-right neighbour
    // lies past the image's store, and must read as transparent.
    ODib* dib = new ODib(4, 3);
    OBitmap src(4, 3, dib);
    dib->Release();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, 0x100000 * (x + 1) + 0x1000 * (y + 1) + 0x10 * (x + y));
    // Opens the 4 * 3 image bytes only. The trailing bytes stay at 255: image (3, 0) is byte 11,
    // so its right-hand neighbour is byte 12, the first of them, and counts as transparent.
    std::memset(src.CreateMask(), 0, 12);
    auto dst = Filled(10, 10, 0x000000);
    dst->DrawSmooth(&src, 3.0, 4.0);
    // At a whole position each destination pixel shows the source pixel one column to the right,
    // so the picture appears shifted left by one. That leaves three columns to compare instead of
    // four.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dst->GetPixel(3 + c, 4 + r), src.GetPixel(c + 1, r)) << c << "," << r;
    EXPECT_EQ(dst->GetPixel(6, 4), 0x000000);  // beyond the top-right corner: transparent
    EXPECT_EQ(dst->GetPixel(2, 4), 0x000000);
    EXPECT_EQ(dst->GetPixel(3, 7), 0x000000);

    // A negative whole number has fx = 1: the source pixel itself, one further left.
    auto dst2 = Filled(10, 10, 0x000000);
    // Here the picture starts at -2 rather than -1, so source column 2 shows at destination column
    // 0 and column 3 at column 1.
    dst2->DrawSmooth(&src, -1.0, 0.0);
    EXPECT_EQ(dst2->GetPixel(0, 0), src.GetPixel(2, 0));
    EXPECT_EQ(dst2->GetPixel(1, 1), src.GetPixel(3, 1));
}

TEST(OBitmapDrawSmooth, HalfPixelAveragesFourNeighboursWithTheirMask) {
    auto src = Filled(3, 3, 0);
    src->SetPixel(1, 1, 0x400000);
    src->SetPixel(2, 1, 0x800000);
    src->SetPixel(1, 0, 0x0000C0);
    src->SetPixel(2, 0, 0x000040);
    uint8_t* m = src->CreateMask();
    std::memset(m, 0, 9);
    // Byte 8, the last one of the image, because row 0 is stored last. The other three neighbours
    // stay fully opaque.
    m[(3 - 1 - 0) * 3 + 2] = 200;  // image (2, 0)
    auto dst = Filled(6, 6, 0x00FF00);
    dst->DrawSmooth(src.get(), 0.5, 0.5);  // ix = iy = 0, all four weights 64
    // Destination (1, 1): P(1,1), P(2,1), P(1,0), P(2,0), each a quarter.
    // Colour: R (0x40 + 0x80) / 4 = 0x30, B (0xC0 + 0x40) / 4 = 0x40; mask 200 / 4 = 50.
    // D = S + floor((D - S) * 50 / 256) per channel, D = 0x00FF00.
    int r = 0x30 + ((0x00 - 0x30) * 50 >> 8), g = 0 + ((0xFF - 0) * 50 >> 8), b = 0x40 + ((0 - 0x40) * 50 >> 8);
    // Red is 48 - 10 = 38, green 0 + 49 = 49 and blue 64 - 13 = 51, so the pixel is 0x263133. The
    // negative differences round down, as they do in Draw.
    EXPECT_EQ(dst->GetPixel(1, 1), (r << 16) | (g << 8) | b);

    src->level = 205;  // 50 + 205 = 255: skipped
    auto dst2 = Filled(6, 6, 0x00FF00);
    dst2->DrawSmooth(src.get(), 0.5, 0.5);
    EXPECT_EQ(dst2->GetPixel(1, 1), 0x00FF00);
}

TEST(OBitmapDrawSmooth, UnmaskedSourceAndFarPositionsDrawNothing) {
    auto src = Filled(4, 4, 0xFFFFFF);
    auto dst = Filled(8, 8, 0);
    // DrawSmooth needs a mask. Without one it draws nothing, even for a white source at a position
    // well inside the destination.
    dst->DrawSmooth(src.get(), 1.0, 1.0);
    EXPECT_EQ(dst->GetPixel(2, 2), 0);
    std::memset(src->CreateMask(), 0, 16);
    // The first position begins exactly at the width. The others do not fit an int, or are not a
    // number at all, and converting such a double is undefined in C++, so they have to be rejected
    // while still in floating point.
    dst->DrawSmooth(src.get(), 8.0, 1.0);
    dst->DrawSmooth(src.get(), 1.0, 7.5e300);
    dst->DrawSmooth(src.get(), -3e12, 0.0);
    dst->DrawSmooth(src.get(), std::nan(""), 0.0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(dst->GetPixel(x, y), 0);
    // A position that just touches the last pixel does draw. This shows that source and mask were
    // usable and that the calls above drew nothing because of where they pointed.
    dst->DrawSmooth(src.get(), 7.5, 7.5);
    EXPECT_NE(dst->GetPixel(7, 7), 0);
}

// ------------------------------------------------------ ScaleBitmap ----

TEST(OBitmapScale, ZeroSizeGivesNull) {
    auto src = Pattern(4, 4);
    // A size of zero or less, a null source and a source without pixels all give a null result
    // instead of an empty bitmap, so callers have one thing to test.
    EXPECT_EQ(ScaleBitmap(src.get(), 0, 5), nullptr);
    EXPECT_EQ(ScaleBitmap(src.get(), 5, 0), nullptr);
    EXPECT_EQ(ScaleBitmap(src.get(), -1, 5), nullptr);
    EXPECT_EQ(ScaleBitmap(nullptr, 5, 5), nullptr);
    OBitmap empty;
    EXPECT_EQ(ScaleBitmap(&empty, 5, 5), nullptr);
}

TEST(OBitmapScale, HalvingAveragesTwoByTwoBlocksInsideAKeyedBorder) {
    auto src = std::make_unique<OBitmap>(100, 50);
    // A small generator in unsigned arithmetic, which wraps by definition, so the picture is the
    // same on each platform. The shift by 8 drops the low bits, which repeat quickly in this kind
    // of generator.
    uint32_t seed = 12345;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            seed = seed * 1103515245u + 12345u;
            src->SetPixel(x, y, int(seed >> 8) & 0xFFFFFF);
        }
    src->fillColor = 0xA0A168;
    // The caller owns the result. It is one pixel larger on each side than the size asked for, 52
    // x 27 here, and the border has the source's fill colour, which also becomes the colour key.
    std::unique_ptr<OBitmap> out(ScaleBitmap(src.get(), 50, 25));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Width(), 52);
    EXPECT_EQ(out->Height(), 27);
    EXPECT_EQ(out->GetColorKey(), 0xA0A168);
    EXPECT_EQ(out->fillColor, 0xA0A168);
    for (int x = 0; x < 52; ++x) {
        ASSERT_EQ(out->GetPixel(x, 0), 0xA0A168);
        ASSERT_EQ(out->GetPixel(x, 26), 0xA0A168);
    }
    for (int y = 0; y < 27; ++y) {
        ASSERT_EQ(out->GetPixel(0, y), 0xA0A168);
        ASSERT_EQ(out->GetPixel(51, y), 0xA0A168);
    }
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 50; ++x) {
            int want = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                int sum = 0;
                // k runs through the offsets (0, 0), (1, 0), (0, 1) and (1, 1) of a block.
                // Channels are summed separately and the average is rounded down.
                for (int k = 0; k < 4; ++k) sum += (src->GetPixel(2 * x + k % 2, 2 * y + k / 2) >> shift) & 0xFF;
                want |= (sum / 4) << shift;
            }
            ASSERT_EQ(out->GetPixel(x + 1, y + 1), want) << x << "," << y;
        }
}

// Shrinking from 3 to 2 splits the middle source cell, and the rounded-down weights lose 1/4096.
// That is enough for 255 to come out as 254, hence 0xFEFEFE. Flat colours make the other cases
// independent of which source pixels are mixed.
TEST(OBitmapScale, WeightsOfUnevenShrinkingEnlargingAndMixedSizes) {
    struct Case {
        int sw, sh, w, h, colour, want;
    };
    const Case cases[] = {
        {3, 3, 2, 2, 0xFFFFFF, 0xFEFEFE},  // split cells: weights 2730 + 1365 = 4095 of 4096
        {2, 2, 5, 7, 0x80FF01, 0x80FF01},  // enlarging keeps a flat colour
        {8, 1, 2, 3, 0xC08040, 0xC08040},  // one axis shrinks, the other grows
        {1, 8, 4, 2, 0x336699, 0x336699},
        {5, 5, 5, 5, 0x123456, 0x123456},  // same size: an exact copy
    };
    for (const auto& c : cases) {
        auto src = Filled(c.sw, c.sh, c.colour);
        std::unique_ptr<OBitmap> out(ScaleBitmap(src.get(), c.w, c.h));
        ASSERT_NE(out, nullptr);
        // The inner loops start at 1 because row and column 0 belong to the border.
        ASSERT_EQ(out->Width(), c.w + 2);
        for (int y = 1; y <= c.h; ++y)
            for (int x = 1; x <= c.w; ++x)
                ASSERT_EQ(out->GetPixel(x, y), c.want) << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h;
    }

    // Doubling repeats every source pixel in a 2 x 2 block.
    auto src = Pattern(3, 2);
    std::unique_ptr<OBitmap> big(ScaleBitmap(src.get(), 6, 4));
    ASSERT_NE(big, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(big->GetPixel(x + 1, y + 1), src->GetPixel(x / 2, y / 2));
}

TEST(OBitmapScale, ResultCanBeAStripOfASharedSection) {
    auto src = Pattern(8, 8);
    // The 4 x 4 result needs 6 x 6 with its border, which just fits the 6 rows and moves the
    // cursor to 6. The border counts towards the fit, so a height of 5 is already too much.
    ODib* dib = new ODib(20, 6);
    std::unique_ptr<OBitmap> first(ScaleBitmap(src.get(), 4, 4, dib));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBits(), dib->Bits());
    EXPECT_EQ(dib->StripCursor(), 6);
    EXPECT_EQ(ScaleBitmap(src.get(), 4, 5, dib), nullptr);  // 7 rows do not fit
    dib->Release();
}

// ------------------------------------------------------------- text ----

namespace {
void ExpectFont(const OFont& f, int color, int back, int flags, int size, const std::string& face) {
    EXPECT_EQ(f.color, color);
    EXPECT_EQ(f.backColor, back);
    EXPECT_EQ(f.flags, flags);
    EXPECT_EQ(f.size, size);
    EXPECT_EQ(f.charSet, 1);
    EXPECT_EQ(std::string(f.face), face);
}
}  // namespace

// A back colour of 0 is replaced by white, a size of 0 by 10 and a null face by Arial. A nearly
// black 0x000001 is kept, so that is the value to pass for a dark background. Long face names are
// cut to 31 characters.
TEST(OFontDescriptor, ConstructorDefaultsAndGlobals) {
    ExpectFont(OFont(0x112233, 0, 3, 0, nullptr), 0x112233, 0xFFFFFF, 3, 10, "Arial");
    ExpectFont(OFont(0, 0x000001, 0, 14, "Times new roman with a name longer than the field"), 0, 0x000001, 0,
               14, "Times new roman with a name lon");
    ExpectFont(TheFont, 0, 0xFFFFFF, 0, 10, "Arial");
    EXPECT_EQ(ThePen.color, 0);
    EXPECT_EQ(ThePen.style, 0);
    EXPECT_EQ(ThePen.width, 1);
    EXPECT_EQ(TheBrush.color, 0xFFFFFF);
    EXPECT_EQ(TheBrush.hatch, 0);
}

TEST(OFontDescriptor, PointsBecomePixelsAtNinetySixPerInch) {
    const std::pair<int, int> sizes[] = {{10, 13}, {12, 16}, {11, 15}, {7, 9}, {9, 12}, {24, 32}};
    // Points times 96 / 72, rounded to the nearest pixel: 10 gives 13.33 and so 13, while 11 gives
    // 14.67 and so 15.
    for (auto [pt, px] : sizes) EXPECT_EQ(OFont(0, 0, 0, pt).Spec().pixelHeight, px) << pt;
    plat::FontSpec s = OFont(0, 0, FONT_BOLD | FONT_UNDERLINE, 10, "Times new roman").Spec();
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.italic);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(s.face, "Times new roman");
}

// TextOut and GetTextExtent read the global TheFont, so each test here changes state that other
// tests see. The fixture saves it beforehand and restores it even after a failed assertion.
class OBitmapText : public ::testing::Test {
protected:
    void SetUp() override { saved_ = TheFont; }
    void TearDown() override { TheFont = saved_; }
    OFont saved_;
};

TEST_F(OBitmapText, TextIsInkedOnItsBackColourWithItsTopOnTheRowAboveY) {
    // Blue text on green makes the check direct: the blue channel is then the coverage of a pixel,
    // green is what remains of 255, and red has to be 0.
    TheFont = OFont(0x0000FF, 0x00FF00, 0, 12);
    plat::TextImage img;
    ASSERT_TRUE(plat::RenderText(TheFont.Spec(), "Hallo", img));
    int w = 0, h = 0;
    // Measuring needs no pixels, so a bitmap that was never created will do.
    OBitmap probe;
    ASSERT_TRUE(probe.GetTextExtent("Hallo", &w, &h));
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);

    auto b = Filled(120, 40, 0xFF0000);
    const int x0 = 5, y0 = 10;
    b->TextOut("Hallo", x0, y0);
    int inked = 0, back = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const int px = b->GetPixel(x, y);
            // The text box starts one row above the y that was passed, so with y0 = 10 its first
            // row is 9. Outside the box the old red must be untouched.
            const int cx = x - x0, cy = y - (y0 - 1);
            if (cx < 0 || cy < 0 || cx >= img.width || cy >= img.height) {
                ASSERT_EQ(px, 0xFF0000) << x << "," << y;
                continue;
            }
            const int c = img.coverage[cy * img.width + cx];
            const int blue = px & 0xFF, green = (px >> 8) & 0xFF;
            ASSERT_EQ(px >> 16, 0) << x << "," << y;
            // One step of tolerance allows for rounding in the blend.
            ASSERT_NEAR(blue, c, 1);
            ASSERT_NEAR(green, 255 - c, 1);
            inked += px == 0x0000FF;
            back += px == 0x00FF00;
        }
    // Without these counts a rendered image lacking full ink or plain background could pass the
    // loop above.
    EXPECT_GT(inked, 10);
    EXPECT_GT(back, 10);
}

TEST_F(OBitmapText, TextIsClippedToTheImage) {
    TheFont = OFont(0x000000, 0xFFFFFF, FONT_BOLD, 10);
    auto b = Filled(20, 8, 0x808080);
    // The bitmap is smaller than the text, so these calls cut it at the top, right and bottom, and
    // the one at -500 lies wholly to the left. Empty and null text are accepted too.
    b->TextOut("Mahjong", 0, 0);  // its top row lies above the image
    b->TextOut("Mahjong", 15, 6);
    b->TextOut("Mahjong", -500, 3);
    b->TextOut("", 2, 2);
    b->TextOut(nullptr, 2, 2);
    bool changed = false;
    for (int x = 0; x < 20; ++x) changed |= b->GetPixel(x, 0) != 0x808080;
    EXPECT_TRUE(changed);
    int w = -1, h = -1;
    // Null text cannot be measured and returns false. Empty text can: its width is 0 but it still
    // has the height of a line.
    EXPECT_FALSE(b->GetTextExtent(nullptr, &w, &h));
    EXPECT_TRUE(b->GetTextExtent("", &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_GT(h, 0);
}

// ------------------------------------------------------------ .bmp files ----

namespace {

void Put(std::vector<uint8_t>& d, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) d.push_back(uint8_t(v >> (8 * i)));
}

// A .bmp file: the headers, then rows bottom-up padded to 4 bytes. `rows`
// holds the stored bytes of each image row, top row first.
std::vector<uint8_t> BmpFile(int w, int h, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<std::vector<uint8_t>>& rows) {
    const uint32_t offset = 54 + 4 * uint32_t(palette.size());
    const int stride = ((w * bits + 31) / 32) * 4;
    std::vector<uint8_t> d = {'B', 'M'};
    Put(d, offset + uint32_t(stride) * h, 4);
    Put(d, 0, 4);
    Put(d, offset, 4);
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) Put(d, v, 4);
    Put(d, 1, 2);
    Put(d, uint32_t(bits), 2);
    for (uint32_t v : {0u, uint32_t(stride * h), 2835u, 2835u, uint32_t(palette.size()), 0u}) Put(d, v, 4);
    for (uint32_t c : palette) Put(d, c, 4);  // blue, green, red, 0
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row = rows[size_t(y)];
        row.resize(size_t(stride), 0);
        d.insert(d.end(), row.begin(), row.end());
    }
    return d;
}

}  // namespace

TEST(OBitmapFiles, TwentyFourBitAndPaletteFilesLoadWithTheirColours) {
    TempDir dir;
    // 3 x 2, 24 bits: blue, green, red bytes.
    const std::string rgb = dir.Write("rgb.bmp", BmpFile(3, 2, 24, {},
                                                        {{0x30, 0x20, 0x10, 0xFF, 0, 0, 0, 0xFF, 0},
                                                         {0, 0, 0xFF, 1, 2, 3, 0xFF, 0xFF, 0xFF}}));
    // 2 x 2, 8 bits with a palette of three colours.
    const std::string pal = dir.Write("pal.bmp", BmpFile(2, 2, 8, {0x00112233, 0x00ABCDEF, 0x00000000},
                                                        {{1, 0}, {2, 1}}));
    const struct {
        std::string path;
        int w, h;
        std::vector<int> pixels;  // rows top-down
    } cases[] = {
        {rgb, 3, 2, {0x102030, 0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0xFFFFFF}},
        {pal, 2, 2, {0xABCDEF, 0x112233, 0x000000, 0xABCDEF}},
    };
    for (const auto& c : cases) {
        for (bool keyed : {false, true}) {
            OBitmap b;
            b.level = 7;
            ASSERT_TRUE(b.LoadBmp(c.path.c_str(), keyed)) << c.path;
            ASSERT_EQ(b.Width(), c.w);
            ASSERT_EQ(b.Height(), c.h);
            for (int i = 0; i < c.w * c.h; ++i) EXPECT_EQ(b.GetPixel(i % c.w, i / c.w), c.pixels[size_t(i)]) << i;
            EXPECT_EQ(b.GetColorKey(), keyed ? c.pixels[0] : -1);
            EXPECT_FALSE(b.HasMask());
            EXPECT_EQ(b.level, 7);
        }
    }
}

TEST(OBitmapFiles, DamagedOrUnsupportedFilesAreErrorsAndLeaveTheBitmapAlone) {
    TempDir dir;
    std::vector<uint8_t> good = BmpFile(4, 4, 24, {}, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 9)));
    std::vector<uint8_t> cut(good.begin(), good.begin() + 54 + 20);
    std::vector<uint8_t> huge = good;
    huge[18] = huge[19] = huge[20] = 0xFF;  // a width of 16 million
    huge[21] = 0;
    std::vector<uint8_t> oddDepth = good;
    oddDepth[28] = 13;
    std::vector<uint8_t> magic = good;
    magic[0] = 'P';
    std::vector<uint8_t> palette = BmpFile(2, 1, 8, {0x00FFFFFF}, {{0, 200}});  // an index past the palette
    const std::string paths[] = {
        dir.Write("cut.bmp", cut),     dir.Write("huge.bmp", huge), dir.Write("depth.bmp", oddDepth),
        dir.Write("magic.bmp", magic), dir.Write("empty.bmp", std::vector<uint8_t>{}),
        dir.Path(),                    dir.Path("missing.bmp"),
    };
    for (const std::string& p : paths) {
        OBitmap b;
        ASSERT_TRUE(b.Create(2, 3, 0x123456));
        EXPECT_FALSE(b.LoadBmp(p.c_str())) << p;
        EXPECT_EQ(b.Width(), 2);
        EXPECT_EQ(b.GetPixel(1, 2), 0x123456);
    }
    // An index past a short palette is SDL's to judge: whatever it says, no crash.
    OBitmap b;
    (void)b.LoadBmp(dir.Write("palette.bmp", palette).c_str());
    EXPECT_FALSE(OBitmap().LoadBmp(nullptr));
}

// ---------------------------------------------- masks, copies and shapes ----

TEST(OBitmapMaskFromRenderings, DrawingTheResultGivesBothRenderingsBack) {
    // A sprite with every kind of mask byte, rendered over black and white.
    auto sprite = Pattern(8, 4);
    uint8_t* m = sprite->CreateMask();
    for (int i = 0; i < 32; ++i) m[i] = uint8_t(i * 255 / 31);
    auto onBlack = Filled(8, 4, 0x000000), onWhite = Filled(8, 4, 0xFFFFFF);
    onBlack->Draw(sprite.get(), 0, 0);
    onWhite->Draw(sprite.get(), 0, 0);
    OBitmap made;
    ASSERT_TRUE(made.MaskFromRenderings(onBlack.get(), onWhite.get()));
    ASSERT_TRUE(made.HasMask());
    for (const OBitmap* want : {onBlack.get(), onWhite.get()}) {
        auto back = Filled(8, 4, want == onBlack.get() ? 0x000000 : 0xFFFFFF);
        back->Draw(&made, 0, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                for (int k = 0; k < 24; k += 8)
                    EXPECT_NEAR((back->GetPixel(x, y) >> k) & 0xFF, (want->GetPixel(x, y) >> k) & 0xFF, 3)
                        << x << "," << y;
    }
    EXPECT_EQ(made.GetMask()[0], 0) << "the opaque pixel (0, 3)";
    EXPECT_GE(made.GetMask()[31], 250) << "the transparent pixel (7, 0)";
    OBitmap other(3, 4);
    EXPECT_FALSE(made.MaskFromRenderings(onBlack.get(), &other)) << "sizes must match";
    EXPECT_FALSE(made.MaskFromRenderings(nullptr, onWhite.get()));
    EXPECT_EQ(made.Width(), 8);
}

TEST(OBitmapSmooth, BoxSmoothingIsOnePixelLargerWithItsMask) {
    OBitmap src;
    ASSERT_TRUE(src.Create(2, 2, 0));
    src.SetPixel(0, 0, 0x000000);
    src.SetPixel(1, 0, 0x400000);
    src.SetPixel(0, 1, 0x008000);
    src.SetPixel(1, 1, 0x0000FF);
    src.SetColorKey(0x0000FF);
    src.xOffset = 3;
    uint8_t* m = src.CreateMask();
    m[0] = 0, m[1] = 100, m[2] = 0, m[3] = 200;  // bottom row first: (0,1), (1,1), (0,0), (1,0)
    OBitmap s;
    ASSERT_TRUE(s.SmoothFrom(&src));
    ASSERT_EQ(s.Width(), 3);
    ASSERT_EQ(s.Height(), 3);
    const struct {
        int x, y, rgb, mask;
    } cases[] = {
        {0, 0, 0x000000, (255 * 3 + 0) / 4},                   // one pixel inside
        {1, 0, 0x200000, (255 * 2 + 0 + 200) / 4},             // two along the top
        {2, 2, 0x0000FF, (255 * 3 + 100) / 4},
        {1, 1, 0x10203F, (0 + 200 + 0 + 100) / 4},             // all four
        {0, 1, 0x004000, (255 * 2 + 0 + 0) / 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.GetPixel(c.x, c.y), c.rgb) << c.x << "," << c.y;
        EXPECT_EQ(s.GetMask()[(2 - c.y) * 3 + c.x], c.mask) << c.x << "," << c.y;
    }
    EXPECT_EQ(s.GetColorKey(), 0x0000FF);
    EXPECT_EQ(s.xOffset, 3);
    src.FreeMask();
    ASSERT_TRUE(s.SmoothFrom(&src));
    EXPECT_FALSE(s.HasMask());
    EXPECT_FALSE(s.SmoothFrom(&s));
    EXPECT_FALSE(s.SmoothFrom(nullptr));
}

TEST(OBitmapCopy, PlainCopiesIgnoreKeyLevelAndMaskAndClipLikeDraw) {
    auto src = Pattern(4, 4);
    src->SetColorKey(src->GetPixel(1, 1));
    src->level = 300;
    src->CreateMask();
    auto dst = Filled(6, 6, 0x777777);
    const RECT part{1, 1, 4, 4};
    dst->Copy(src.get(), -2, 3, &part);  // the part lands at (-1, 4): clipped to 2 x 2
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool in = x < 2 && y >= 4;
            EXPECT_EQ(dst->GetPixel(x, y), in ? src->GetPixel(x + 2, y - 3) : 0x777777) << x << "," << y;
        }
    // Within one bitmap the areas may overlap.
    auto self = Pattern(5, 5);
    auto want = Pattern(5, 5);
    self->Copy(self.get(), 1, 1);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) EXPECT_EQ(self->GetPixel(x, y), want->GetPixel(x - 1, y - 1));
    dst->Copy(nullptr, 0, 0);
}

struct OBitmapShapes : ::testing::Test {
    OPen pen = ThePen;
    OBrush brush = TheBrush;
    void SetUp() override {
        ThePen = OPen(0xFF0000, 0, 1);
        TheBrush = OBrush(0x00FF00, 0);
    }
    void TearDown() override {
        ThePen = pen;
        TheBrush = brush;
    }
    // The image as characters: P pen, B brush, . untouched.
    static std::vector<std::string> Picture(const OBitmap& b) {
        std::vector<std::string> rows;
        for (int y = 0; y < b.Height(); ++y) {
            std::string r;
            for (int x = 0; x < b.Width(); ++x) {
                int p = b.GetPixel(x, y);
                r += p == 0xFF0000 ? 'P' : p == 0x00FF00 ? 'B' : '.';
            }
            rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(OBitmapShapes, RectanglesAndEllipsesHaveAPenBorderAndABrushInside) {
    auto b = Filled(8, 7, 0);
    b->Rectangle(6, 5, 1, 1);  // corners in either order
    ThePen.width = 2;
    b->Rectangle(-3, 6, 3, 9);  // clipped to the image's last row
    EXPECT_EQ(Picture(*b), (std::vector<std::string>{"........", ".PPPPP..", ".PBBBP..", ".PBBBP..",
                                                     ".PPPPP..", "........", "PPP....."}));
    auto e = Filled(9, 7, 0);
    ThePen.width = 1;
    e->Ellipse(0, 0, 9, 7);
    EXPECT_EQ(Picture(*e), (std::vector<std::string>{"..PPPPP..", ".PBBBBBP.", "PBBBBBBBP", "PBBBBBBBP",
                                                     "PBBBBBBBP", ".PBBBBBP.", "..PPPPP.."}));
    e->Ellipse(50, 50, 60, 60);  // outside: nothing
    e->Rectangle(2, 2, 2, 5);    // empty: nothing
    EXPECT_EQ(Picture(*e)[2], "PBBBBBBBP");
}

TEST_F(OBitmapShapes, LinesLeaveOutTheirEndPoint) {
    const struct {
        int x1, y1, x2, y2, width;
        std::vector<std::string> picture;
    } cases[] = {
        {0, 0, 4, 0, 1, {"PPPP.", ".....", "....."}},
        {4, 2, 0, 0, 1, {".P...", "..PP.", "....P"}},
        {0, 0, 0, 3, 1, {"P....", "P....", "P...."}},
        {-5, 1, 3, 1, 1, {".....", "PPP..", "....."}},
        {1, 1, 4, 1, 2, {".....", ".PPPP", ".PPPP"}},
        {1, 1, 4, 1, 3, {"PPPPP", "PPPPP", "PPPPP"}},
        {2, 2, 2, 2, 1, {".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        auto b = Filled(5, 3, 0);
        ThePen.width = c.width;
        b->Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Picture(*b), c.picture) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(OBitmapBrightness, EveryByteIsShiftedAndClamped) {
    const struct {
        int delta, before, after;
    } cases[] = {
        {100, 0x10F080, 0x74FFE4}, {-100, 0x10F080, 0x008C1C}, {0, 0x123456, 0x123456},
        {1000, 0x000000, 0xFFFFFF}, {-1000, 0xFFFFFF, 0x000000}, {INT_MIN, 0x808080, 0x000000},
    };
    for (const auto& c : cases) {
        auto b = Filled(3, 2, c.before);
        b->ShiftBrightness(c.delta);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b->GetPixel(x, y), c.after) << c.delta;
    }
    OBitmap().ShiftBrightness(5);
}
