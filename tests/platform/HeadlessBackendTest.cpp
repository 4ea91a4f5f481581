/*
 * Checks the platform layer without a real display: event timing and pointer positions, text
 * conversion, font measuring and a pixel copy. The backend keeps its own clock, which moves while
 * a test waits, so timed events need no real delay. The other tests call free functions and
 * compare the results with values worked out by hand or by a plain per-pixel formula.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

using namespace plat;

TEST(HeadlessBackend, ScriptedEventsArriveWhenTheirTimeHasCome) {
    HeadlessBackend hb;
    Event e{EvType::MouseMove, 5, 6};
    hb.PushAt(100, e);
    Event got;
    EXPECT_FALSE(hb.PollEvent(got));
    hb.WaitEvent(30);
    EXPECT_EQ(hb.Ticks(), 30u);
    // From 30 the deadline would be 530, but the event due at 100 ends the wait there.
    hb.WaitEvent(500);  // the wait ends at the event's time, not the deadline
    EXPECT_EQ(hb.Ticks(), 100u);
    ASSERT_TRUE(hb.PollEvent(got));
    EXPECT_EQ(got.x, 5);
    EXPECT_EQ(hb.cursorX, 5);
    // The desktop pointer follows mouse events from wherever the window stands.
    hb.SetWindowRect(100, 200, 80, 60);
    Event up{EvType::LButtonUp, 7, 8};
    hb.Push(up);
    // Skips whatever is queued ahead of the button release.
    while (hb.PollEvent(got) && got.type != EvType::LButtonUp) {
    }
    int x = 0, y = 0;
    hb.GetGlobalCursorPos(x, y);
    // The window's left edge 100 plus the event's x of 7; likewise 200 + 8 for y.
    EXPECT_EQ(x, 107);
    EXPECT_EQ(y, 208);
    hb.GetWindowPos(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST(Charset, RoundTripsWindows1252) {
    std::string all;
    // Zero is left out, and so is 0x80 to 0x9F, where some codes have no character in Windows-1252
    // and could not make the round trip.
    for (int c = 1; c < 256; ++c)
        if (c < 0x80 || c >= 0xA0) all += static_cast<char>(c);
    EXPECT_EQ(Utf8To1252(W1252ToUtf8(all)), all);
    EXPECT_EQ(W1252ToUtf8("\xE4\xF6\xFC\xDF"), "äöüß");
    // A character without a code becomes one question mark, however many UTF-8 bytes it had.
    EXPECT_EQ(Utf8To1252("€ ü 中"), "\x80 \xFC ?");
    EXPECT_EQ(Utf8To1252("\xC3"), "?");  // truncated sequence
}

TEST(Text, MeasuresAndRendersWithInstalledFonts) {
    FontSpec f;
    f.pixelHeight = 13;
    int w = 0, h = 0;
    ASSERT_TRUE(MeasureText(f, "Hallo", w, h));
    EXPECT_GT(w, 20);
    EXPECT_GE(h, 13);
    TextImage img;
    ASSERT_TRUE(RenderText(f, "Hallo \xFC", img));
    EXPECT_GT(img.width, w);
    int inked = 0;
    for (auto c : img.coverage) inked += c > 128;
    EXPECT_GT(inked, 20);
}

TEST(CopyToCanvas, EveryWidthAndOffsetCopiesExactlyTheArea) {
    // Bottom-up 24-bit rows with padding and one spare row, as bitmaps store them.
    const int w = 23, h = 3, stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> store(static_cast<size_t>(stride) * (h + 1) + 4);
    // Neighbouring bytes differ, so a copy that is off by one byte or row shows up.
    for (size_t i = 0; i < store.size(); ++i) store[i] = static_cast<uint8_t>(i * 37 + 11);
    plat::PixelView v;
    v.bits = store.data();
    v.stride = stride;
    v.width = w;
    v.height = h;
    // With and without the processor's AVX2 steps.
    const bool avx2 = plat::UseAvx2();
    for (bool vector : {true, false}) {
        for (int srcX = 0; srcX < w; ++srcX)
            for (int cw = 1; srcX + cw <= w; ++cw) {
                // Without AVX2 on the processor both passes take the plain path.
                plat::SetUseAvx2(avx2 && vector);
                std::vector<uint32_t> canvas(static_cast<size_t>(30) * 4, 7u);
                plat::CopyToCanvas(v, srcX, 0, cw, h, 2, 1, canvas.data(), 30, 4, 0xFF000000u);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 30; ++x) {
                        uint32_t want = 7u;
                        if (y >= 1 && x >= 2 && x < 2 + cw) {
                            // Rows are stored upside down: canvas row 1 is area row 0 and reads
                            // stored row 2, canvas row 3 reads stored row 0.
                            const uint8_t* p = store.data() + static_cast<size_t>(h - 1 - (y - 1)) * stride + (srcX + x - 2) * 3;
                            want = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                        }
                        ASSERT_EQ(canvas[static_cast<size_t>(y) * 30 + x], want) << srcX << "+" << cw << " at " << x << "," << y;
                    }
            }
    }
    plat::SetUseAvx2(avx2);
}
