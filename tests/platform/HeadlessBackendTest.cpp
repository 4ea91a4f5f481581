#include <gtest/gtest.h>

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
    hb.WaitEvent(500);  // the wait ends at the event's time, not the deadline
    EXPECT_EQ(hb.Ticks(), 100u);
    ASSERT_TRUE(hb.PollEvent(got));
    EXPECT_EQ(got.x, 5);
    EXPECT_EQ(hb.cursorX, 5);
    // The desktop pointer follows mouse events from wherever the window stands.
    hb.SetWindowRect(100, 200, 80, 60);
    Event up{EvType::LButtonUp, 7, 8};
    hb.Push(up);
    while (hb.PollEvent(got) && got.type != EvType::LButtonUp) {
    }
    int x = 0, y = 0;
    hb.GetGlobalCursorPos(x, y);
    EXPECT_EQ(x, 107);
    EXPECT_EQ(y, 208);
    hb.GetWindowPos(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST(Charset, RoundTripsWindows1252) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c < 0x80 || c >= 0xA0) all += static_cast<char>(c);
    EXPECT_EQ(Utf8To1252(W1252ToUtf8(all)), all);
    EXPECT_EQ(W1252ToUtf8("\xE4\xF6\xFC\xDF"), "äöüß");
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
