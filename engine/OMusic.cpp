#include "engine/OMusic.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "engine/OUtil.h"
#include "platform/Platform.h"

OMusic TheMusic;

namespace {

enum CommandKind { CmdPlay, CmdStop, CmdResume, CmdPause, CmdRemove, CmdAdd };

struct Command {
    int kind;
    int arg;
    std::string path;
};

using Clock = std::chrono::steady_clock;

}  // namespace

struct OMusic::State {
    std::mutex mutex;
    std::condition_variable wake;     // the thread waits on it
    std::condition_variable changed;  // Sync and Shutdown wait on it
    std::deque<Command> queue;
    int pollRequests = 0;
    int pollMs = 1000;
    bool quit = false;
    bool busy = false;     // the thread handles a command or a poll
    bool running = false;  // the thread has not ended
    bool autoContinue = true;
    std::atomic<bool> left{false};  // given up by Shutdown: no more backend calls

    std::map<int, std::string> tracks;  // the playlist; the thread's alone
    std::set<int> unplayable;           // tracks the backend could not open or play
    bool openFailed = false;            // the last track asked for could not be opened
    int current = RandomTrack;          // the track last started, RandomTrack for none
    uint32_t startedAt = 0;             // the backend clock when it started
    std::atomic<int> shortTrackMs{kShortTrackMs};

    // The backend, or null once the thread has been left to itself.
    plat::Backend* Backend() { return left ? nullptr : &plat::Get(); }

    void Close() {
        if (auto* b = Backend()) b->MusicClose();
    }

    // Random picks skip the tracks that could not be opened.
    std::optional<int> PickPlayable() const {
        if (unplayable.empty()) return PickRandomTrack(tracks);
        std::map<int, std::string> playable;
        for (const auto& [id, path] : tracks)
            if (!unplayable.count(id)) playable.emplace(id, path);
        return PickRandomTrack(playable);
    }

    void HandlePlay(int id) {
        Close();
        openFailed = false;
        if (id == RandomTrack) {
            auto pick = PickPlayable();
            if (!pick) return;
            id = *pick;
        }
        auto it = tracks.find(id);
        if (it == tracks.end()) return;
        auto* b = Backend();
        if (!b) return;
        // The file may have been swapped for a pipe since it was added.
        if (!plat::CanReadFile(it->second) || !b->MusicOpen(it->second)) {
            unplayable.insert(id);
            openFailed = true;
            return;
        }
        if (!(b = Backend())) return;
        b->MusicPlay();
        current = id;
        startedAt = b->Ticks();
    }

    void Handle(const Command& c) {
        switch (c.kind) {
            case CmdPlay: HandlePlay(c.arg); break;
            case CmdStop:
                openFailed = false;
                current = RandomTrack;
                Close();
                break;
            case CmdResume:
                if (auto* b = Backend()) b->MusicResume();
                break;
            case CmdPause:
                if (auto* b = Backend()) b->MusicPause();
                break;
            case CmdRemove:
                if (c.arg == -1) {
                    tracks.clear();
                    unplayable.clear();
                } else {
                    tracks.erase(c.arg);
                    unplayable.erase(c.arg);
                }
                break;
            case CmdAdd:
                tracks[c.arg] = c.path;
                unplayable.erase(c.arg);
                break;
        }
    }

    // A track that has ended, or one that could not be opened, is followed
    // by a random one. A track that ended within a moment of its start was
    // not music the sequencer could play (it takes any bytes on open and
    // fails only on play): it is not picked again, so a bad file cannot keep
    // the thread reloading the synthesizer every second.
    void CheckStatus() {
        auto* b = Backend();
        if (!b) return;
        plat::MusicMode m = b->MusicStatus();
        if (m == plat::MusicMode::Playing || m == plat::MusicMode::Paused) return;
        if (m == plat::MusicMode::NotOpen && !openFailed) return;
        if (current != RandomTrack && m != plat::MusicMode::NotOpen &&
            static_cast<int>(b->Ticks() - startedAt) < shortTrackMs)
            unplayable.insert(current);
        current = RandomTrack;
        bool next;
        {
            std::lock_guard<std::mutex> l(mutex);
            next = autoContinue;
        }
        if (next) HandlePlay(RandomTrack);
    }

    // Runs fn with the lock released, marked busy.
    void Unlocked(std::unique_lock<std::mutex>& l, const std::function<void()>& fn) {
        busy = true;
        l.unlock();
        fn();
        l.lock();
        busy = false;
        changed.notify_all();
    }

    static void Run(std::shared_ptr<State> s) {
        OSrand(static_cast<unsigned>(std::time(nullptr)));
        std::unique_lock<std::mutex> l(s->mutex);
        while (!s->quit) {
            if (!s->queue.empty()) {
                Command c = std::move(s->queue.front());
                s->queue.pop_front();
                s->Unlocked(l, [&] { s->Handle(c); });
                continue;
            }
            if (s->pollRequests > 0) {
                --s->pollRequests;
                s->Unlocked(l, [&] { s->CheckStatus(); });
                continue;
            }
            s->changed.notify_all();  // idle
            auto ready = [&] { return s->quit || !s->queue.empty() || s->pollRequests > 0; };
            Clock::time_point start = Clock::now();
            bool timedOut = false;
            while (!ready()) {
                int ms = s->pollMs;
                if (ms <= 0) {
                    s->wake.wait(l);
                } else if (s->wake.wait_until(l, start + std::chrono::milliseconds(ms)) ==
                                   std::cv_status::timeout &&
                           ms == s->pollMs && !ready()) {
                    timedOut = true;
                    break;
                }
            }
            if (timedOut) s->Unlocked(l, [&] { s->CheckStatus(); });
        }
        l.unlock();
        s->Close();
        l.lock();
        s->running = false;
        s->changed.notify_all();
    }
};

OMusic::OMusic() : state_(std::make_shared<State>()) {}

OMusic::~OMusic() { Shutdown(); }

void OMusic::Start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> l(state_->mutex);
        state_->quit = false;
        state_->running = true;
    }
    thread_ = std::thread(&State::Run, state_);
}

bool OMusic::Shutdown() {
    bool ended = true;
    if (thread_.joinable()) {
        std::shared_ptr<State> s = state_;
        std::unique_lock<std::mutex> l(s->mutex);
        s->quit = true;
        s->wake.notify_all();
        ended = s->changed.wait_for(l, std::chrono::milliseconds(quitTimeoutMs_),
                                    [&] { return !s->running; });
        if (ended) {
            s->queue.clear();
            s->pollRequests = 0;
            l.unlock();
            thread_.join();
        } else {
            // Stuck in a backend call: close the device from here and leave
            // the thread with its own state; it ends on its own.
            s->left = true;
            int pollMs = s->pollMs;
            l.unlock();
            plat::Get().MusicClose();
            thread_.detach();
            leftState_ = s;
            state_ = std::make_shared<State>();
            state_->pollMs = pollMs;
            state_->shortTrackMs = s->shortTrackMs.load();
        }
    }
    playing_ = false;
    paused_ = false;
    if (synthLine_) {
        if (lineChanged_ && savedLineVolume_ >= 0) synthLine_->SetVolume(savedLineVolume_);
        synthLine_.reset();
    }
    lineChanged_ = false;
    savedLineVolume_ = -1;
    return ended;
}

void OMusic::Send(int kind, int arg, std::string path) {
    std::lock_guard<std::mutex> l(state_->mutex);
    auto& q = state_->queue;
    // A stop, pause or resume right behind the same one adds nothing.
    bool plain = kind == CmdStop || kind == CmdPause || kind == CmdResume;
    if (plain && !q.empty() && q.back().kind == kind) return;
    q.push_back({kind, arg, std::move(path)});
    state_->wake.notify_one();
}

bool OMusic::AddTrack(int id, const char* path) {
    // Only a regular file: opening a named pipe under a track's name would
    // wait for a writer for ever.
    if (!path || !plat::CanReadFile(path)) return false;
    Send(CmdAdd, id, path);
    return true;
}

void OMusic::Play(int id) {
    Send(CmdPlay, id);
    paused_ = false;
    playing_ = true;
}

void OMusic::Stop() {
    playing_ = false;
    paused_ = true;
    Send(CmdStop, 0);
}

void OMusic::Pause() {
    if (!playing_ || paused_) return;
    Send(CmdPause, 0);
    paused_ = true;
}

void OMusic::Resume() {
    if (!playing_) return;
    Send(CmdResume, 0);
    paused_ = false;
}

void OMusic::RemoveTrack(int id) { Send(CmdRemove, id); }

OVolumeOut& OMusic::SynthLine() {
    if (!synthLine_) {
        synthLine_ = std::make_unique<OVolumeOut>(OVolumeOut::Synthesizer);
        savedLineVolume_ = synthLine_->GetVolume();
        lineChanged_ = false;
    }
    return *synthLine_;
}

void OMusic::SetVolume(int volume) {
    volume_ = volume;
    SynthLine().SetVolume(volume);
    lineChanged_ = true;
}

int OMusic::GetVolume() { return SynthLine().GetVolume(); }

std::optional<int> OMusic::PickRandomTrack(const std::map<int, std::string>& tracks) {
    if (tracks.empty()) return std::nullopt;
    int n = Random(static_cast<int>(tracks.size()));
    auto it = tracks.begin();
    std::advance(it, n);
    return it->first;
}

void OMusic::SetPollInterval(int ms) {
    std::lock_guard<std::mutex> l(state_->mutex);
    state_->pollMs = ms;
    state_->wake.notify_all();
}

void OMusic::SetQuitTimeout(int ms) { quitTimeoutMs_ = ms; }

void OMusic::SetShortTrackTime(int ms) { state_->shortTrackMs = ms; }

void OMusic::Poll() {
    std::lock_guard<std::mutex> l(state_->mutex);
    ++state_->pollRequests;
    state_->wake.notify_one();
}

bool OMusic::Sync(int timeoutMs) {
    std::shared_ptr<State> s = state_;
    std::unique_lock<std::mutex> l(s->mutex);
    auto done = [&] { return s->queue.empty() && s->pollRequests == 0 && !s->busy; };
    s->changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                        [&] { return !s->running || done(); });
    return s->running && done();
}

bool OMusic::WaitForThreadEnd(int timeoutMs) {
    std::shared_ptr<State> s = leftState_ ? leftState_ : state_;
    std::unique_lock<std::mutex> l(s->mutex);
    return s->changed.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return !s->running; });
}
