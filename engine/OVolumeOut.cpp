#include "engine/OVolumeOut.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Platform.h"

namespace {

constexpr int kMaxVolume = 65535;

// The open lines, so that a change made through one reaches the callbacks of
// all lines of its kind, as a mixer's change notification does. Never freed:
// lines inside static players close after other statics are gone.
std::mutex& LinesMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<OVolumeOut*>& OpenLines() {
    static auto* lines = new std::vector<OVolumeOut*>;
    return *lines;
}

}  // namespace

OVolumeOut::OVolumeOut(int kind) : kind_(kind) {
    if (Open() && !FindVolumeControl()) Close();
}

OVolumeOut::~OVolumeOut() {
    if (open_) Close();
}

bool OVolumeOut::Open() {
    if (kind_ < WaveOut || kind_ > Speakers) return false;
    {
        std::lock_guard<std::mutex> l(LinesMutex());
        OpenLines().push_back(this);
    }
    open_ = true;
    return true;
}

bool OVolumeOut::FindVolumeControl() {
    // The backend's lines have a volume control exactly when they report a volume.
    if (plat::Get().LineGetVolume(kind_) < 0) return false;
    hasControl_ = true;
    minimum_ = 0;
    maximum_ = kMaxVolume;
    steps_ = kMaxVolume;
    lineFound_ = true;
    return true;
}

void OVolumeOut::Close() {
    {
        std::lock_guard<std::mutex> l(LinesMutex());
        auto& lines = OpenLines();
        lines.erase(std::remove(lines.begin(), lines.end(), this), lines.end());
    }
    open_ = false;
    lineFound_ = false;
    hasControl_ = false;
    minimum_ = maximum_ = steps_ = -1;
}

bool OVolumeOut::HasVolume() { return hasControl_; }

// The process's own lines carry no mute or source-select controls, so there is
// nothing to switch; the operations stay for callers that want them.
void OVolumeOut::EnableLine(bool) {}
void OVolumeOut::Enable() { EnableLine(true); }
void OVolumeOut::Disable() { EnableLine(false); }

int OVolumeOut::GetSteps() { return hasControl_ ? steps_ : -1; }
int OVolumeOut::GetMin() { return hasControl_ ? minimum_ : -1; }
int OVolumeOut::GetMax() { return hasControl_ ? maximum_ : -1; }

int OVolumeOut::GetVolume() {
    if (!hasControl_) return -1;
    int v = plat::Get().LineGetVolume(kind_);
    return v < 0 ? -1 : v;
}

void OVolumeOut::SetVolume(int volume) {
    if (!hasControl_ || volume < minimum_ || volume > maximum_) return;
    plat::Get().LineSetVolume(kind_, volume);
    int now = GetVolume();
    if (now == -1) return;
    std::vector<std::pair<Callback, intptr_t>> calls;
    {
        std::lock_guard<std::mutex> l(LinesMutex());
        for (OVolumeOut* line : OpenLines())
            if (line->kind_ == kind_ && line->callback_) calls.emplace_back(line->callback_, line->user_);
    }
    for (auto& [cb, user] : calls) cb(now, user);
}

void OVolumeOut::SetCallback(Callback callback, intptr_t user) {
    std::lock_guard<std::mutex> l(LinesMutex());
    callback_ = callback;
    user_ = user;
}
