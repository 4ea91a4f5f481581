/*
 * Tests the sound player against a headless backend whose log, sound volumes and wave line show
 * what reached it. The WaveHeader tests call the volume and header functions directly, while the
 * others share a fixture that installs the backend, writes wave files into a temporary folder and
 * shuts the player down afterwards. Two volume modes run through the tests: in mode 0 the player
 * moves the wave line and keeps its buffers at full level, in mode 1 it leaves the line alone and
 * attenuates the buffers. Loading and volume changes are logged as well, so tests that judge the
 * log clear it just before the calls that matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/OSound.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/engine/AudioTestFiles.h"

using audiotest::MakeWav;
using audiotest::WavSpec;

namespace {

// The backend is declared before the player, so it is built first and destroyed last. The player
// therefore has a live backend object for its whole life.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetBackend(&hb); }
    void TearDown() override {
        // Shutdown comes before the backend is taken away because it still works through it, for
        // example to give the wave line its earlier volume back.
        sound.Shutdown();
        plat::SetBackend(nullptr);
    }
    std::string Wav(const std::string& name, const WavSpec& s = {}) { return dir.Write(name, MakeWav(s)); }
    void LoadAll() {
        // A failed ASSERT here leaves LoadAll but not the test that called it, which then goes on
        // with fewer sounds loaded.
        for (int id = 0; id <= 9; ++id) ASSERT_TRUE(sound.Load(id, Wav("i" + std::to_string(id) + ".wav").c_str()));
    }
    size_t Count(const std::string& line) {
        auto log = hb.Log();
        // Whole lines are compared, so counting "sound play 1" does not pick up "sound play 1
        // restart".
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    plat::HeadlessBackend hb;
    audiotest::TempDir dir;
    OSound sound;
};

TEST(WaveHeader, VolumeFormulaTruncatesTowardsZero) {
    // The expected values fit -3000 + volume * 3000 / 65535 with the fraction cut off. Volume
    // 32768 gives about -1499.98 and so -1499, where rounding down would give -1500; 65534 gives
    // about -0.05 and so 0.
    struct Case { int volume, hundredthsDb; } cases[] = {
        {0, -3000}, {32768, -1499}, {65535, 0}, {1, -2999}, {65534, 0}, {16384, -2249},
    };
    for (auto c : cases) EXPECT_EQ(WaveAttenuation(c.volume), c.hundredthsDb) << c.volume;
    EXPECT_EQ(WaveLinearVolume(0), 65535);
    EXPECT_EQ(WaveLinearVolume(-3000), 2072);  // -30 dB
    EXPECT_EQ(WaveLinearVolume(-600), 32845);  // -6 dB, about half
    // On the scale 65535 * 10^(h / 2000) this is about 0.66, which has to come out as 0 and not be
    // rounded up to 1.
    EXPECT_EQ(WaveLinearVolume(-10000), 0);
}

TEST(WaveHeader, CanonicalLayoutRules) {
    // Ten frames of 16-bit mono make 20 bytes, so a stated data size of 20 just fits and 21 is one
    // too many. A size of -1 keeps the real one.
    struct Case { const char* what; WavSpec spec; size_t cut; bool ok; } cases[] = {
        {"16-bit mono", {}, 0, true},
        {"8-bit stereo", {1, 2, 44100, 8, 50}, 0, true},
        {"data size equals the rest", {1, 1, 22050, 16, 10, 20}, 0, true},
        {"data size one past the end", {1, 1, 22050, 16, 10, 21}, 0, false},
        {"huge data size", {1, 1, 22050, 16, 10, 0xFFFFFFFFll}, 0, false},
        {"header cut short", {}, 1000, false},
        {"not PCM", {3, 1, 22050, 32, 10}, 0, false},
        {"24-bit", {1, 1, 22050, 24, 10}, 0, false},
        {"no samples", {1, 1, 22050, 16, 0}, 0, false},
        {"zero rate", {1, 1, 0, 16, 10}, 0, false},
        {"trailing chunk is ignored", {1, 1, 22050, 16, 10, -1, 30}, 0, true},
    };
    for (const auto& c : cases) {
        auto file = MakeWav(c.spec);
        // The cut value acts as a flag: anything but 0 shortens the file to 43 bytes, one less
        // than the 44-byte header.
        if (c.cut) file.resize(std::min<size_t>(file.size(), 43));
        WaveData d;
        EXPECT_EQ(ReadCanonicalWave(file.data(), file.size(), d), c.ok) << c.what;
        if (c.ok) {
            // The samples are not copied but point into the file buffer behind the header, so that
            // buffer must outlive the WaveData.
            EXPECT_EQ(d.samples, file.data() + 44) << c.what;
        }
    }
    WaveData d;
    EXPECT_FALSE(ReadCanonicalWave(nullptr, 0, d));
}

TEST_F(SoundTest, EveryIdPlaysWithAndWithoutRestart) {
    ASSERT_TRUE(sound.SetMode(nullptr, 1));
    LoadAll();
    for (int id = 0; id <= 9; ++id) {
        std::string n = std::to_string(id);
        hb.ClearLog();
        sound.Play(id, false);
        sound.Play(id, true);
        // Mode 1 also logs a volume line when a sound plays, so the test counts particular lines
        // and not the length of the log.
        EXPECT_EQ(Count("sound play " + n), 1u) << id;
        EXPECT_EQ(Count("sound play " + n + " restart"), 1u) << id;
        // While it still plays, a play without restart is dropped and one with
        // restart starts it again.
        hb.soundBusy[id] = true;
        hb.ClearLog();
        sound.Play(id, false);
        sound.Play(id, true);
        EXPECT_EQ(Count("sound busy " + n), 1u) << id;
        EXPECT_EQ(Count("sound play " + n + " restart"), 1u) << id;
    }
}

TEST_F(SoundTest, DisabledPlayerAndUnknownIdsStaySilent) {
    ASSERT_TRUE(sound.Load(1, Wav("a.wav").c_str()));
    hb.ClearLog();
    // Nothing was loaded under 7, so this call must leave no trace even while the player is
    // enabled.
    sound.Play(7, true);
    sound.SetEnabled(false);
    sound.Play(1, true);
    EXPECT_TRUE(hb.Log().empty());
    sound.SetEnabled(true);
    sound.Play(1, true);
    EXPECT_TRUE(hb.LogContains("sound play 1 restart"));
}

TEST_F(SoundTest, BufferVolumeFollowsTheFormulaInMode1) {
    ASSERT_TRUE(sound.SetMode(nullptr, 1));
    LoadAll();
    struct Case { int volume, hundredthsDb; } cases[] = {{0, -3000}, {32768, -1499}, {65535, 0}};
    for (auto c : cases) {
        sound.SetVolume(c.volume);
        for (int id = 0; id <= 9; ++id) {
            EXPECT_EQ(sound.BufferAttenuation(id), c.hundredthsDb) << c.volume;
            // The backend takes a linear level and not hundredths of a decibel: volume 0 becomes
            // -3000 and reaches it as 2072.
            EXPECT_EQ(hb.soundVolume[id], WaveLinearVolume(c.hundredthsDb)) << c.volume;
        }
        EXPECT_EQ(sound.GetVolume(), c.volume);
    }
    EXPECT_EQ(hb.LineGetVolume(plat::LineWave), 32768);  // the line is left alone in mode 1
}

TEST_F(SoundTest, GetVolumeInMode1IsTheLastValueSet) {
    ASSERT_TRUE(sound.SetMode(nullptr, 1));
    for (int v : {12345, 0, 65535, 1}) {
        sound.SetVolume(v);
        hb.LineSetVolume(plat::LineWave, 777);  // someone else moves the line
        EXPECT_EQ(sound.GetVolume(), v);
    }
}

TEST_F(SoundTest, Mode0UsesTheWaveLine) {
    ASSERT_TRUE(sound.Load(2, Wav("a.wav").c_str()));
    EXPECT_EQ(sound.GetMode(), 0);
    EXPECT_EQ(hb.soundVolume[2], 65535);  // full level; the line governs
    sound.SetVolume(20000);
    EXPECT_EQ(hb.LineGetVolume(plat::LineWave), 20000);
    EXPECT_EQ(hb.soundVolume[2], 65535);
    hb.LineSetVolume(plat::LineWave, 5000);  // the user moves the line
    EXPECT_EQ(sound.GetVolume(), 5000);
    // TearDown calls Shutdown again after this, so a second call has to be harmless.
    sound.Shutdown();  // the line gets back what it had before the player
    EXPECT_EQ(hb.LineGetVolume(plat::LineWave), 32768);
}

TEST_F(SoundTest, SwitchingModesMovesTheVolumeBetweenBuffersAndLine) {
    ASSERT_TRUE(sound.Load(4, Wav("a.wav").c_str()));
    EXPECT_TRUE(sound.SetMode(nullptr, 0));  // already there
    sound.SetVolume(32768);
    ASSERT_TRUE(sound.SetMode(nullptr, 1));
    EXPECT_EQ(sound.GetMode(), 1);
    // The 32768 set on the line in mode 0 carries over and now shows up as buffer attenuation.
    EXPECT_EQ(sound.BufferAttenuation(4), -1499);
    EXPECT_EQ(hb.soundVolume[4], WaveLinearVolume(-1499));
    sound.SetVolume(0);
    hb.ClearLog();
    sound.Play(4, true);  // the buffer gets the present volume, then plays
    auto log = hb.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "sound volume 4 " + std::to_string(WaveLinearVolume(-3000)));
    EXPECT_EQ(log[1], "sound play 4 restart");
    ASSERT_TRUE(sound.SetMode(nullptr, 0));
    // The buffer returns to full level because the line governs again; a leftover attenuation
    // would lower the sound twice.
    EXPECT_EQ(hb.soundVolume[4], 65535);
    EXPECT_FALSE(sound.SetMode(nullptr, 2));
    EXPECT_EQ(sound.GetMode(), 0);
}

TEST_F(SoundTest, LoadingUnderAnIdInUseReplacesTheSound) {
    ASSERT_TRUE(sound.Load(3, Wav("short.wav", {1, 1, 22050, 16, 10}).c_str()));
    hb.ClearLog();
    ASSERT_TRUE(sound.Load(3, Wav("long.wav", {1, 1, 22050, 16, 500}).c_str()));
    auto log = hb.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "sound unload 3");
    // The 500 mono samples of 16 bits take 1000 bytes after the 44-byte header. The old sound must
    // be unloaded before this load.
    EXPECT_EQ(log[1], "sound load 3 " + std::to_string(44 + 1000));
    EXPECT_EQ(Count("sound unload 3"), 1u);
    // The argument -1 is not the id of a sound, yet it has to remove sound 3.
    sound.Unload(-1);
    EXPECT_FALSE(sound.IsLoaded(3));
    EXPECT_TRUE(hb.LogContains("sound unload 3"));
}

TEST_F(SoundTest, BadFilesAreRefusedAndLeaveTheIdEmpty) {
    // A good sound sits under the id first, so the first bad file shows that a failed load also
    // drops what was there before.
    ASSERT_TRUE(sound.Load(6, Wav("good.wav").c_str()));
    auto truncated = MakeWav({1, 1, 22050, 16, 100});
    truncated.resize(100);  // the header promises 200 bytes of samples
    struct Case { const char* what; std::string path; } cases[] = {
        {"missing", dir.Path("none.wav")},
        {"empty", dir.Write("empty.wav", {})},
        {"shorter than the header", dir.Write("tiny.wav", std::vector<uint8_t>(43, 0))},
        {"data beyond the end", dir.Write("cut.wav", truncated)},
        {"garbage", dir.Write("junk.wav", std::vector<uint8_t>(300, 0xFF))},
        {"a folder", dir.Path("")},
    };
    for (const auto& c : cases) {
        hb.ClearLog();
        EXPECT_FALSE(sound.Load(6, c.path.c_str())) << c.what;
        EXPECT_FALSE(sound.IsLoaded(6)) << c.what;
        EXPECT_FALSE(hb.LogContains("sound load")) << c.what;
        sound.Play(6, true);
        EXPECT_FALSE(hb.LogContains("sound play")) << c.what;
    }
    EXPECT_FALSE(sound.Load(6, nullptr));
}

TEST_F(SoundTest, BackendGetsOnlyTheSamplesTheHeaderPromises) {
    ASSERT_TRUE(sound.Load(1, Wav("t.wav", {1, 1, 22050, 16, 10, -1, 64}).c_str()));
    // Ten 16-bit samples are 20 bytes; the trailing data in the file must not be counted in the
    // size handed over.
    EXPECT_TRUE(hb.LogContains("sound load 1 " + std::to_string(44 + 20)));
}

}  // namespace
