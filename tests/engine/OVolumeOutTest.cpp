/*
 * Drives volume controls of several kinds against a headless backend and compares their answers
 * with what its mixer lines hold. The backend is a global setting, so it is installed before a
 * control is made and removed before the backend object dies. SetVolume writes through to the line
 * and reaches callbacks, while GetVolume reads the line again. A second backend without lines
 * shows the answers when there is no mixer.
 */
#include <gtest/gtest.h>

#include "engine/OVolumeOut.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// A system without any mixer line.
class NoMixerBackend : public plat::HeadlessBackend {
public:
    int LineGetVolume(int) override { return -1; }
    // Counts writes that get through, so that a test can show there were none.
    void LineSetVolume(int line, int) override { ++sets; }
    int sets = 0;
};

class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetBackend(&hb); }
    void TearDown() override { plat::SetBackend(nullptr); }
    plat::HeadlessBackend hb;
};

TEST_F(VolumeTest, EachKindIsItsOwnLine) {
    for (int kind : {0, 1, 2}) {
        OVolumeOut line(kind);
        ASSERT_TRUE(line.HasVolume());
        EXPECT_EQ(line.GetMin(), 0);
        EXPECT_EQ(line.GetMax(), 65535);
        EXPECT_GT(line.GetSteps(), 0);
        // Different values for the three kinds: if two shared a line, the checks after the loop
        // would find the later value in both.
        line.SetVolume(1000 + kind);
        EXPECT_EQ(line.GetVolume(), 1000 + kind);
    }
    EXPECT_EQ(hb.LineGetVolume(plat::LineWave), 1000);
    EXPECT_EQ(hb.LineGetVolume(plat::LineSynth), 1001);
    EXPECT_EQ(hb.LineGetVolume(plat::LineSpeakers), 1002);
}

TEST_F(VolumeTest, ValuesOutsideTheRangeAreIgnored) {
    OVolumeOut line(OVolumeOut::Synthesizer);
    line.SetVolume(4000);
    // One below the range, one above it, and a value far beyond; none is clamped to 0 or 65535.
    for (int v : {-1, 65536, 1 << 30}) {
        line.SetVolume(v);
        EXPECT_EQ(line.GetVolume(), 4000) << v;
    }
    line.SetVolume(0);
    EXPECT_EQ(line.GetVolume(), 0);
    line.SetVolume(65535);
    EXPECT_EQ(line.GetVolume(), 65535);
}

TEST_F(VolumeTest, ReadsTheLinesPresentVolume) {
    OVolumeOut line(OVolumeOut::WaveOut);
    hb.LineSetVolume(plat::LineWave, 1234);  // changed from outside
    EXPECT_EQ(line.GetVolume(), 1234);
}

TEST(Volume, WithoutMixerEverythingIsQuiet) {
    NoMixerBackend nm;
    plat::SetBackend(&nm);
    for (int kind : {0, 1, 2, 3, -1}) {
        OVolumeOut line(kind);
        EXPECT_FALSE(line.HasVolume());
        EXPECT_EQ(line.GetVolume(), -1);
        EXPECT_EQ(line.GetMin(), -1);
        EXPECT_EQ(line.GetMax(), -1);
        EXPECT_EQ(line.GetSteps(), -1);
        line.SetVolume(100);
        line.Enable();
        line.Disable();
    }
    EXPECT_EQ(nm.sets, 0);
    plat::SetBackend(nullptr);
}

TEST_F(VolumeTest, UnknownKindHasNoControl) {
    OVolumeOut line(7);
    EXPECT_FALSE(line.HasVolume());
    line.SetVolume(10);
    // The ignored write leaves no trace in the backend's log either.
    EXPECT_FALSE(hb.LogContains("line"));
}

TEST_F(VolumeTest, CallbackHearsChangesMadeThroughAnyLineOfItsKind) {
    struct Heard { int calls = 0; int volume = -1; } heard;
    // The address of heard travels through the integer argument, so the lambda needs no capture.
    auto cb = [](int v, intptr_t user) {
        auto* h = reinterpret_cast<Heard*>(user);
        ++h->calls;
        h->volume = v;
    };
    OVolumeOut listener(OVolumeOut::WaveOut);
    listener.SetCallback(cb, reinterpret_cast<intptr_t>(&heard));
    OVolumeOut other(OVolumeOut::WaveOut);
    OVolumeOut music(OVolumeOut::Synthesizer);
    other.SetVolume(2222);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.volume, 2222);
    music.SetVolume(3333);  // another line
    other.SetVolume(70000);  // ignored
    // Still one call: music is of another kind, and 70000 lies above 65535 and changes nothing.
    EXPECT_EQ(heard.calls, 1);
}

}  // namespace
