#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/OMusic.h"
#include "engine/OUtil.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/engine/AudioTestFiles.h"

namespace {

// The music lines of the backend's log ("open a.mid", "play", "close", ...).
std::vector<std::string> MusicLog(const plat::HeadlessBackend& hb) {
    std::vector<std::string> out;
    for (const auto& l : hb.Log())
        if (l.rfind("music ", 0) == 0) out.push_back(l.substr(6));
    return out;
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetBackend(&hb);
        music.SetPollInterval(0);  // status checks only when the test asks
        music.Start();
        for (const char* n : {"a.mid", "b.mid", "c.mid"}) paths[n] = dir.Write(n, {'M', 'T', 'h', 'd'});
    }
    void TearDown() override {
        music.Shutdown();
        plat::SetBackend(nullptr);
    }
    // Handles everything sent so far, then forgets the log.
    void Settle() {
        ASSERT_TRUE(music.Sync());
        hb.ClearLog();
    }
    std::vector<std::string> Handled() {
        EXPECT_TRUE(music.Sync());
        return MusicLog(hb);
    }
    std::string Open(const char* name) { return "open " + paths[name]; }
    void AddAll() {
        ASSERT_TRUE(music.AddTrack(0, paths["a.mid"].c_str()));
        ASSERT_TRUE(music.AddTrack(1, paths["b.mid"].c_str()));
        ASSERT_TRUE(music.AddTrack(2, paths["c.mid"].c_str()));
    }

    plat::HeadlessBackend hb;
    audiotest::TempDir dir;
    std::map<std::string, std::string> paths;
    OMusic music;
};

using Lines = std::vector<std::string>;

TEST_F(MusicTest, PlayPauseResumeStop) {
    AddAll();
    music.Play(1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(Handled(), (Lines{"close", Open("b.mid"), "play"}));
    EXPECT_EQ(hb.MusicStatus(), plat::MusicMode::Playing);
    Settle();

    music.Pause();
    EXPECT_TRUE(music.IsPaused());
    music.Pause();  // already paused: nothing more
    EXPECT_EQ(Handled(), Lines{"pause"});
    Settle();
    music.Poll();  // a paused track does not count as ended
    EXPECT_TRUE(Handled().empty());

    music.Resume();
    EXPECT_FALSE(music.IsPaused());
    EXPECT_EQ(Handled(), Lines{"resume"});
    Settle();

    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(Handled(), Lines{"close"});
    EXPECT_EQ(hb.MusicStatus(), plat::MusicMode::NotOpen);
}

TEST_F(MusicTest, PauseAndResumeNeedAPlayingPlayer) {
    AddAll();
    music.Pause();
    music.Resume();
    EXPECT_TRUE(Handled().empty());
    music.Play(0);
    music.Stop();
    music.Resume();  // stopped: ignored
    EXPECT_EQ(Handled(), (Lines{"close", Open("a.mid"), "play", "close"}));
}

TEST_F(MusicTest, CommandsAreHandledInTheOrderSent) {
    // Sent in one go, before the thread can take any of them.
    music.RemoveTrack(-1);
    AddAll();
    music.Play(2);
    music.Stop();
    music.AddTrack(2, paths["a.mid"].c_str());  // replaces the path of id 2
    music.Play(2);
    music.Pause();
    music.RemoveTrack(2);
    music.Play(2);  // gone: the sequencer stays closed
    EXPECT_EQ(Handled(), (Lines{"close", Open("c.mid"), "play", "close", "close", Open("a.mid"),
                                "play", "pause", "close"}));
    EXPECT_EQ(hb.MusicStatus(), plat::MusicMode::NotOpen);
}

TEST_F(MusicTest, AnEndedTrackIsFollowedByARandomOne) {
    AddAll();
    music.Play(OMusic::RandomTrack);
    Settle();
    std::set<std::string> opened;
    for (int i = 0; i < 20; ++i) {
        hb.Advance(120000);
        hb.SetMusicMode(plat::MusicMode::Stopped);  // the track has ended
        music.Poll();
        auto log = Handled();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "close");
        opened.insert(log[1]);
        EXPECT_EQ(log[2], "play");
        hb.ClearLog();
        music.Poll();  // still playing: nothing
        EXPECT_TRUE(Handled().empty());
    }
    for (const auto& o : opened)
        EXPECT_TRUE(o == Open("a.mid") || o == Open("b.mid") || o == Open("c.mid")) << o;
    EXPECT_GE(opened.size(), 2u);  // 20 draws from three tracks
}

TEST_F(MusicTest, AfterStopNoTrackStartsByItself) {
    AddAll();
    music.Play(0);
    music.Stop();
    Settle();
    for (int i = 0; i < 5; ++i) music.Poll();
    EXPECT_TRUE(Handled().empty());
}

TEST_F(MusicTest, RemoveAllThenRandomPlayPlaysNothing) {
    AddAll();
    music.RemoveTrack(-1);
    music.Play(OMusic::RandomTrack);
    music.Poll();
    EXPECT_EQ(Handled(), Lines{"close"});
    EXPECT_EQ(hb.MusicStatus(), plat::MusicMode::NotOpen);
}

TEST_F(MusicTest, PlaylistOfOneAlwaysPlaysThatTrack) {
    ASSERT_TRUE(music.AddTrack(5, paths["b.mid"].c_str()));
    for (int i = 0; i < 10; ++i) {
        music.Play(OMusic::RandomTrack);
        auto log = Handled();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[1], Open("b.mid"));
        hb.ClearLog();
    }
}

TEST_F(MusicTest, AddTrackRefusesUnreadableFilesAndNeverWaits) {
    EXPECT_FALSE(music.AddTrack(0, dir.Path("missing.mid").c_str()));
    EXPECT_FALSE(music.AddTrack(0, nullptr));
    music.Play(0);
    EXPECT_EQ(Handled(), Lines{"close"});

    // Neither a thread that has ended nor one never started holds it up.
    ASSERT_TRUE(music.Shutdown());
    EXPECT_TRUE(music.AddTrack(0, paths["a.mid"].c_str()));
    OMusic idle;
    EXPECT_TRUE(idle.AddTrack(0, paths["a.mid"].c_str()));
    EXPECT_FALSE(idle.Sync(10));

    // What was sent before a start is handled after it.
    hb.ClearLog();
    idle.SetPollInterval(0);
    idle.Play(0);
    idle.Start();
    ASSERT_TRUE(idle.Sync());
    EXPECT_EQ(MusicLog(hb), (Lines{"close", Open("a.mid"), "play"}));
    EXPECT_TRUE(idle.Shutdown());
}

TEST_F(MusicTest, RepeatedStopsWaitingTogetherAreHandledOnce) {
    OMusic later;  // not started: its commands wait
    later.SetPollInterval(0);
    for (int i = 0; i < 30; ++i) later.Stop();  // the frame loop stops it every frame
    later.Play(7);  // no such track: closes only
    later.Stop();
    later.Stop();
    hb.ClearLog();
    later.Start();
    ASSERT_TRUE(later.Sync());
    EXPECT_EQ(MusicLog(hb), (Lines{"close", "close", "close"}));
    EXPECT_TRUE(later.Shutdown());
}

TEST_F(MusicTest, PathsAreHandedOverAsData) {
    std::string odd = dir.Write("a \" b & c; wait.mid", {'M'});
    ASSERT_TRUE(music.AddTrack(0, odd.c_str()));
    music.Play(0);
    EXPECT_EQ(Handled(), (Lines{"close", "open " + odd, "play"}));
}

TEST_F(MusicTest, QuitsPromptlyWithATrackPlaying) {
    AddAll();
    music.Play(0);
    Settle();
    ASSERT_EQ(hb.MusicStatus(), plat::MusicMode::Playing);
    EXPECT_TRUE(music.Shutdown());  // ended within the quit timeout
    EXPECT_EQ(MusicLog(hb), Lines{"close"});
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(hb.MusicStatus(), plat::MusicMode::NotOpen);
}

TEST_F(MusicTest, TimedPollStartsTheNextTrack) {
    ASSERT_TRUE(music.AddTrack(0, paths["a.mid"].c_str()));
    music.Play(0);
    Settle();
    hb.Advance(120000);
    hb.SetMusicMode(plat::MusicMode::Stopped);
    music.SetPollInterval(5);
    // Generous bound: the check runs after 5 ms of idleness.
    for (int i = 0; i < 500 && hb.MusicStatus() != plat::MusicMode::Playing; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    music.SetPollInterval(0);
    EXPECT_TRUE(hb.LogContains("music open " + paths["a.mid"]));
}

TEST_F(MusicTest, VolumeIsTheSynthesizerLine) {
    music.SetVolume(1234);
    EXPECT_EQ(hb.LineGetVolume(plat::LineSynth), 1234);
    EXPECT_EQ(music.GetVolume(), 1234);
    music.SetVolume(70000);  // outside the line's range
    EXPECT_EQ(music.GetVolume(), 1234);
    hb.LineSetVolume(plat::LineSynth, 99);
    EXPECT_EQ(music.GetVolume(), 99);
    EXPECT_EQ(hb.LineGetVolume(plat::LineWave), 32768);
    music.Shutdown();  // back to the volume from before
    EXPECT_EQ(hb.LineGetVolume(plat::LineSynth), 32768);
}

// A sequencer that cannot open some files.
class PickyBackend : public plat::HeadlessBackend {
public:
    bool MusicOpen(const std::string& path) override {
        if (path.find("bad") != std::string::npos) {
            HeadlessBackend::MusicClose();
            return false;
        }
        return HeadlessBackend::MusicOpen(path);
    }
};

TEST(MusicBadFiles, ATrackThatCannotBeOpenedIsSkipped) {
    PickyBackend pb;
    plat::SetBackend(&pb);
    audiotest::TempDir dir;
    std::string bad = dir.Write("bad.mid", {'x'}), good = dir.Write("good.mid", {'M'});
    {
        OMusic music;
        music.SetPollInterval(0);
        music.Start();
        ASSERT_TRUE(music.AddTrack(0, bad.c_str()));
        ASSERT_TRUE(music.AddTrack(1, good.c_str()));
        music.Play(0);
        ASSERT_TRUE(music.Sync());
        EXPECT_EQ(pb.MusicStatus(), plat::MusicMode::NotOpen);
        music.Poll();  // the next check goes on with another track
        ASSERT_TRUE(music.Sync());
        EXPECT_EQ(pb.MusicStatus(), plat::MusicMode::Playing);
        for (int i = 0; i < 10; ++i) {  // and random picks leave the bad one out
            pb.ClearLog();
            pb.Advance(120000);
            pb.SetMusicMode(plat::MusicMode::Stopped);
            music.Poll();
            ASSERT_TRUE(music.Sync());
            EXPECT_TRUE(pb.LogContains("music open " + good));
            EXPECT_FALSE(pb.LogContains("music open " + bad));
        }
        // With nothing playable, nothing is tried again and again.
        music.RemoveTrack(1);
        music.Play(OMusic::RandomTrack);
        music.Poll();
        ASSERT_TRUE(music.Sync());
        pb.ClearLog();
        music.Poll();
        ASSERT_TRUE(music.Sync());
        EXPECT_TRUE(MusicLog(pb).empty());
        music.Shutdown();
    }
    plat::SetBackend(nullptr);
}

// A sequencer that opens anything and fails only on play (a file that is not
// MIDI): the track "ends" at once.
class EndsAtOnceBackend : public plat::HeadlessBackend {
public:
    void MusicPlay() override {
        HeadlessBackend::MusicPlay();
        if (bad) SetMusicMode(plat::MusicMode::Stopped);
    }
    std::atomic<bool> bad{true};
};

TEST(MusicBadFiles, ATrackThatEndsAtOnceIsNotPickedAgain) {
    EndsAtOnceBackend eb;
    plat::SetBackend(&eb);
    audiotest::TempDir dir;
    std::string a = dir.Write("a.mid", {'x'}), b = dir.Write("b.mid", {'y'});
    {
        OMusic music;
        music.SetPollInterval(0);
        music.Start();
        ASSERT_TRUE(music.AddTrack(0, a.c_str()));
        ASSERT_TRUE(music.AddTrack(1, b.c_str()));
        music.Play(OMusic::RandomTrack);
        // Each check finds the track ended a moment after its start: both
        // tracks are tried once, then nothing plays and nothing is reloaded.
        for (int i = 0; i < 6; ++i) {
            eb.Advance(1000);
            music.Poll();
        }
        ASSERT_TRUE(music.Sync());
        EXPECT_EQ(eb.LogCount("music open " + a), 1);
        EXPECT_EQ(eb.LogCount("music open " + b), 1);
        eb.ClearLog();
        music.Play(OMusic::RandomTrack);  // the window comes back to the front
        for (int i = 0; i < 5; ++i) {
            eb.Advance(1000);
            music.Poll();
        }
        ASSERT_TRUE(music.Sync());
        EXPECT_TRUE(MusicLog(eb) == Lines({"close"})) << testing::PrintToString(MusicLog(eb));

        // Added again, a track is tried again; one that plays for longer than
        // a moment keeps its place in the playlist.
        eb.bad = false;
        ASSERT_TRUE(music.AddTrack(0, a.c_str()));
        music.Play(0);
        ASSERT_TRUE(music.Sync());
        eb.Advance(OMusic::kShortTrackMs + 1000);
        eb.SetMusicMode(plat::MusicMode::Stopped);
        eb.ClearLog();
        music.Poll();
        ASSERT_TRUE(music.Sync());
        EXPECT_EQ(eb.LogCount("music open " + a), 1);
        music.Shutdown();
    }
    plat::SetBackend(nullptr);
}

TEST(MusicPick, RandomTrackStepsFromTheFirstInIdOrder) {
    std::map<int, std::string> none;
    EXPECT_FALSE(OMusic::PickRandomTrack(none).has_value());
    std::map<int, std::string> tracks{{3, "x"}, {10, "y"}, {-4, "z"}};
    OSrand(99);
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i) {
        int n = Random(3);
        expected.push_back(n == 0 ? -4 : n == 1 ? 3 : 10);
    }
    OSrand(99);
    for (int want : expected) EXPECT_EQ(OMusic::PickRandomTrack(tracks), want);
}

// A sequencer that hangs in open until released.
class StuckBackend : public plat::HeadlessBackend {
public:
    bool MusicOpen(const std::string& path) override {
        std::unique_lock<std::mutex> l(m);
        entered = true;
        cv.notify_all();
        cv.wait(l, [&] { return released; });
        return plat::HeadlessBackend::MusicOpen(path);
    }
    void WaitEntered() {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> l(m);
        released = true;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false;
};

TEST(MusicStuck, AThreadStuckInTheSequencerIsLeftBehind) {
    static StuckBackend sb;  // outlives the thread left behind
    plat::SetBackend(&sb);
    audiotest::TempDir dir;
    std::string a = dir.Write("a.mid", {'M'});
    {
        OMusic music;
        music.SetPollInterval(0);
        music.SetQuitTimeout(50);
        music.Start();
        ASSERT_TRUE(music.AddTrack(0, a.c_str()));
        music.Play(0);
        sb.WaitEntered();
        sb.ClearLog();
        EXPECT_FALSE(music.Shutdown());
        EXPECT_EQ(MusicLog(sb), Lines{"close"});  // sent from the caller
        sb.Release();
        EXPECT_TRUE(music.WaitForThreadEnd(5000));
        // The thread made no backend call after it was left behind (its open
        // went through the stuck call only).
        EXPECT_EQ(MusicLog(sb), (Lines{"close", "open " + a}));
    }
    plat::SetBackend(nullptr);
}

}  // namespace
