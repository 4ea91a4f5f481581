// Fixtures for tests of widget screens: a glyph font and bubble parts built in
// memory, a headless backend with a loaded click sound, a temporary folder,
// and a screen that records the commands it receives.
#pragma once

#include "support/TempDir.h"


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OSound.h"
#include "engine/OWindow.h"
#include "interface/AMyEngine.h"
#include "interface/SoundIds.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TestClips.h"

namespace kit {

constexpr int kKey = 0x00FF00;  // colour key of the bubble parts' corners

using TempDir = ::TempDir;

// Runs the test inside a folder and goes back afterwards.
class ChangeDir {
public:
    explicit ChangeDir(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ChangeDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
};

inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A canonical WAV file of a few silent 16-bit samples.
inline std::vector<uint8_t> SilentWav() {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    const uint32_t data = 64;
    Put32(v, 36 + data);
    for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<uint8_t>(c));
    Put32(v, 16);
    Put32(v, 1 | (1u << 16));  // PCM, one channel
    Put32(v, 22050);
    Put32(v, 22050 * 2);
    Put32(v, 2 | (16u << 16));  // block 2, 16 bits
    for (char c : std::string("data")) v.push_back(static_cast<uint8_t>(c));
    Put32(v, data);
    v.resize(v.size() + data, 0);
    return v;
}

// A clip file of one raw frame of w x h in rgb, as the clip reader reads it.
inline std::vector<uint8_t> RawClipFile(int w, int h, int rgb) {
    std::vector<uint8_t> v;
    for (char c : std::string("morvelin clp")) v.push_back(static_cast<uint8_t>(c));
    Put32(v, 1);  // frames
    Put32(v, 0);  // sub-clips
    Put32(v, 0);  // no shared section
    Put32(v, 0);
    Put32(v, static_cast<uint32_t>(w));
    Put32(v, static_cast<uint32_t>(h));
    Put32(v, 0);  // raw
    for (int i = 0; i < w * h; ++i) {
        v.push_back(static_cast<uint8_t>(rgb));
        v.push_back(static_cast<uint8_t>(rgb >> 8));
        v.push_back(static_cast<uint8_t>(rgb >> 16));
    }
    return v;
}

// Whether a clip's first frame shows the first frame of the clip file at
// `path` (relative to the current folder): same size, same pixels.
inline ::testing::AssertionResult ShowsPicture(const OClip* clip, const std::string& path) {
    OClip expected;
    if (!expected.Load(path.c_str())) return ::testing::AssertionFailure() << path << " cannot be read";
    // A clip of sub clips (a button's states) shows the first frame of its first sub clip.
    auto first = [](const OClip* c) -> const OBitmap* {
        if (c && !c->GetFrameBitmap(0) && c->GetSubClip(0)) c = c->GetSubClip(0);
        return c ? c->GetFrameBitmap(0) : nullptr;
    };
    const OBitmap* a = first(clip);
    const OBitmap* b = first(&expected);
    if (!a || !b) return ::testing::AssertionFailure() << "no frame";
    if (a->Width() != b->Width() || a->Height() != b->Height())
        return ::testing::AssertionFailure() << a->Width() << " x " << a->Height() << " against " << b->Width()
                                             << " x " << b->Height() << " of " << path;
    int differing = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) differing += a->GetPixel(x, y) != b->GetPixel(x, y);
    if (differing) return ::testing::AssertionFailure() << differing << " pixels differ from " << path;
    return ::testing::AssertionSuccess();
}

// The colour of glyph g in GlyphFont.
inline int GlyphColour(int g) { return 0x200000 + g * 0x010101; }

// A glyph font of `frames` frames, each a w x h cell of GlyphColour(g).
inline OClip* GlyphFont(int w, int h, int frames = 58) {
    auto* font = new OClip();
    testclips::AddSolidFrames(font, frames, w, h, GlyphColour);
    return font;
}

// The colour of sub-clip s of a bubble part made by BubblePart.
inline int PartColour(int base, int s) { return base + s * 0x000010; }

// A bubble part of `subs` sub-clips (0: frames only), one w x h frame each in
// PartColour(base, s), keyed with kKey, whose top-left corner (corner x
// corner pixels) is key-coloured.
inline OClip* BubblePart(int w, int h, int subs, int base, int corner = 3) {
    auto* part = new OClip();
    auto frame = [&](int s) {
        OBitmap* b = testclips::SolidFrame(w, h, PartColour(base, s));
        for (int y = 0; y < corner && y < h; ++y)
            for (int x = 0; x < corner && x < w; ++x) b->SetPixel(x, y, kKey);
        b->SetColorKey(kKey);
        return b;
    };
    if (subs == 0) {
        part->AddFrame(frame(0));
    } else {
        for (int s = 0; s < subs; ++s) part->AddSubClip()->AddFrame(frame(s));
    }
    return part;
}

// The three bubble templates of a test: caps 10 x 30, pieces 12 x 30.
struct Bubble {
    OClip* left;
    OClip* right;
    OClip* piece;
    explicit Bubble(int subs = 2)
        : left(BubblePart(10, 30, subs, 0x400000)),
          right(BubblePart(10, 30, subs, 0x500000)),
          piece(BubblePart(12, 30, subs, 0x600000, 0)) {}
    ~Bubble() {
        delete left;
        delete right;
        delete piece;
    }
    Bubble(const Bubble&) = delete;
    Bubble& operator=(const Bubble&) = delete;
};

// A widget screen that records the commands it gets.
struct RecordingScreen : AMyEngine {
    using AMyEngine::AMyEngine;
    std::vector<CLabel*> widgetCommands;
    std::vector<OClip*> controlCommands;
    std::vector<std::pair<OEngine*, int>> closed;
    std::function<void(CLabel*)> onWidgetCommand;
    void OnCommand(CLabel* w) override {
        widgetCommands.push_back(w);
        if (onWidgetCommand) onWidgetCommand(w);
    }
    void OnCommand(OClip* c) override { controlCommands.push_back(c); }
    void OnChildClosed(OEngine* child, int result) override { closed.emplace_back(child, result); }
};

// Headless backend, a window with the 30 ms frame period and the click sound
// loaded, for every widget test.
struct KitTest : ::testing::Test {
    plat::HeadlessBackend hb;
    OWindow win;
    TempDir dir;

    void SetUp() override {
        plat::SetBackend(&hb);
        hb.CreateWindow("kit", 800, 600, 0);
        win.SetFramePeriod(30);
        std::string wav = dir.Write("click.wav", SilentWav());
        ASSERT_TRUE(TheSound.Load(SoundClick, wav.c_str()));
        hb.ClearLog();
    }
    void TearDown() override {
        TheSound.Shutdown();
        plat::SetBackend(nullptr);
    }
    int Count(const std::string& line) const { return hb.LogCount(line); }
    int Clicks() const { return Count("sound play 0"); }
};

// KitTest with an 800 x 600 widget screen at (0, 0) and a glyph font of
// w x h cells; subclasses pass the cell size.
struct ScreenTest : KitTest {
    OClip* font;
    RecordingScreen* screen = nullptr;

    ScreenTest(int glyphW, int glyphH) : font(GlyphFont(glyphW, glyphH)) {}
    ~ScreenTest() override { delete font; }
    void SetUp() override {
        KitTest::SetUp();
        screen = new RecordingScreen(&win, 0, 0, 800, 600);
    }
    void TearDown() override {
        delete screen;
        screen = nullptr;
        KitTest::TearDown();
    }
};

}  // namespace kit
