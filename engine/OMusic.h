// The background music player: a playlist of MIDI tracks played on a thread
// of its own, with a random next track whenever one ends.
//
// The interface thread sends commands (play, stop, resume, pause, remove, add)
// that the music thread takes in the order they were sent; quitting goes
// before everything else. Every backend music call is made on that thread.
// When no command arrives for a poll interval (1 s), the thread asks the
// backend for the playback mode and starts a random track when the last one
// has ended or could not be opened. Random picks skip tracks that could not
// be opened or that ended within kShortTrackMs of their start by the
// backend's clock (until they are added again); with none left, nothing plays.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/OVolumeOut.h"

class OMusic {
public:
    static constexpr int RandomTrack = -999999;
    // A track that ends sooner than this after it started was not playable.
    static constexpr int kShortTrackMs = 3000;

    OMusic();
    // Shuts the thread down when the program has not done so.
    ~OMusic();
    OMusic(const OMusic&) = delete;
    OMusic& operator=(const OMusic&) = delete;

    // Starts the music thread (again after a shutdown). Commands sent before
    // wait for it.
    void Start();
    // Asks the thread to quit and waits for it up to the quit timeout (1 s).
    // A thread that has not ended by then is left to itself: the music device
    // is closed from here and the thread makes no backend call any more.
    // Gives the synthesizer line back its volume from before the player
    // changed it. True when the thread ended in time (or none ran).
    bool Shutdown();

    // False when the file cannot be opened for reading; the track is added or
    // replaced under id by the thread, without waiting for it.
    bool AddTrack(int id, const char* path);
    void Play(int id);  // RandomTrack: a random track of the playlist
    void Stop();
    void Pause();   // only while playing and not paused
    void Resume();  // only while playing
    void RemoveTrack(int id);  // -1: every track

    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }

    void SetVolume(int volume);  // the synthesizer line's volume, 0..65535
    int GetVolume();             // -1 without a volume control

    // The id of the entry Random(size) steps after the first; none when empty.
    static std::optional<int> PickRandomTrack(const std::map<int, std::string>& tracks);

    // --- for tests ---
    // The idle time after which the thread checks the playback mode; 0 checks
    // only when Poll asks. Takes effect at the thread's next wait.
    void SetPollInterval(int ms);
    void SetQuitTimeout(int ms);
    // The time below which an ended track counts as unplayable (kShortTrackMs).
    void SetShortTrackTime(int ms);
    // Makes the thread check the playback mode now, as if a poll interval passed.
    void Poll();
    // Waits until the thread has handled every command and poll sent so far.
    // False when it has not within timeoutMs (or no thread runs).
    bool Sync(int timeoutMs = 5000);
    // Waits for the thread to end, also one left to itself by Shutdown.
    bool WaitForThreadEnd(int timeoutMs);

    struct State;

private:
    OVolumeOut& SynthLine();
    void Send(int kind, int arg, std::string path = {});

    bool playing_ = false;
    std::unique_ptr<OVolumeOut> synthLine_;  // opened on first use
    int savedLineVolume_ = -1;
    bool lineChanged_ = false;
    int volume_ = 32768;
    bool paused_ = false;
    std::shared_ptr<State> state_;      // shared with the thread, which may outlive a shutdown
    std::shared_ptr<State> leftState_;  // the state of a thread left to itself
    std::thread thread_;
    int quitTimeoutMs_ = 1000;
};

extern OMusic TheMusic;
