#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

namespace plat {

HeadlessBackend::HeadlessBackend() = default;

// The growing seq_ breaks ties, so events for the same time come out in the order they were
// pushed. Pushing A at 100, B at 100 and C at 50 gives C, A, B.
void HeadlessBackend::PushAt(uint32_t atMs, const Event& e) {
    Timed t{atMs, seq_++, e};
    auto pos = std::upper_bound(queue_.begin(), queue_.end(), t, [](const Timed& a, const Timed& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    queue_.insert(pos, t);
}

void HeadlessBackend::Click(int x, int y, uint32_t atMs) {
    Event d{EvType::LButtonDown, x, y};
    Event u{EvType::LButtonUp, x, y};
    PushAt(atMs, d);
    PushAt(atMs, u);
}

void HeadlessBackend::Key(int vk, uint32_t atMs, bool sys) {
    Event d{sys ? EvType::SysKeyDown : EvType::KeyDown};
    d.key = vk;
    Event u = d;
    u.type = sys ? EvType::SysKeyUp : EvType::KeyUp;
    PushAt(atMs, d);
    PushAt(atMs, u);
}

void HeadlessBackend::Chars(const std::string& text, uint32_t atMs) {
    // The unsigned type keeps bytes above 127 positive: 0xE9 arrives as 233, not as -23.
    for (unsigned char c : text) {
        Event e{EvType::Char};
        e.ch = c;
        PushAt(atMs, e);
    }
}

void HeadlessBackend::KeyStates(uint8_t states[256]) {
    for (int i = 0; i < 256; ++i) states[i] = keyStates[i];
}

void HeadlessBackend::InvalidateArea(const Area& a) {
    Write("invalidate " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.w) + " " +
          std::to_string(a.h));
    Push(Event{EvType::Paint});
}

void HeadlessBackend::FocusWindow() { Write("focus"); }

bool HeadlessBackend::PollEvent(Event& e) {
    if (quitAt != 0 && now_ >= quitAt) {
        // Clearing quitAt makes the Quit fire once. It is queued at the current time, so events
        // already due are delivered before it.
        quitAt = 0;
        Event q{EvType::Quit};
        PushAt(now_, q);
    }
    if (queue_.empty() || queue_.front().at > now_) return false;
    e = queue_.front().e;
    queue_.pop_front();
    // The cursor moves when a mouse event is delivered, not when it is queued, so its position
    // matches the event the loop is handling.
    if (e.type == EvType::MouseMove || e.type == EvType::LButtonDown || e.type == EvType::LButtonUp ||
        e.type == EvType::RButtonDown || e.type == EvType::RButtonUp || e.type == EvType::LButtonDblClk) {
        cursorX = e.x;
        cursorY = e.y;
        pointerX = winX + e.x;
        pointerY = winY + e.y;
    }
    return true;
}

// The hook runs first so that events it pushes for now end the wait at once. Otherwise the clock
// jumps to the earliest of timeout, next event and quitAt: at 1000 with a timeout of 50, an event
// at 1020 gives 1020, one at 1100 gives 1050.
void HeadlessBackend::WaitEvent(int timeoutMs) {
    if (onWait) onWait(*this);
    if (!queue_.empty() && queue_.front().at <= now_) return;
    if (!autoAdvance || timeoutMs <= 0) return;
    uint32_t deadline = now_ + static_cast<uint32_t>(timeoutMs);
    // The signed difference still orders the two times correctly when the deadline has wrapped
    // past the 32-bit limit.
    if (!queue_.empty() && static_cast<int32_t>(queue_.front().at - deadline) < 0) deadline = queue_.front().at;
    if (quitAt != 0 && static_cast<int32_t>(quitAt - deadline) < 0) deadline = quitAt;
    now_ = deadline;
}

bool HeadlessBackend::CreateWindow(const std::string& title, int w, int h, int background) {
    title_ = title;
    // Must be set before Resize, which fills the new frame with it.
    background_ = background;
    hasWindow_ = true;
    Resize(w, h);
    return true;
}

void HeadlessBackend::DestroyWindow() {
    // A second call does nothing, so one window yields one Quit.
    if (!hasWindow_) return;
    hasWindow_ = false;
    visible = false;
    Event q{EvType::Quit};
    PushAt(now_, q);
}

void HeadlessBackend::ShowWindow(int showState) {
    visible = showState != 0;
    minimised = showState == 2 || showState == 6 || showState == 7;
}

// A real change of size discards the old pixels and refills with the background; an unchanged size
// keeps them. Negative sizes become 0 and leave an empty frame, which Blit checks for.
void HeadlessBackend::Resize(int w, int h) {
    if (w == clientW && h == clientH) return;
    clientW = std::max(0, w);
    clientH = std::max(0, h);
    frame.assign(static_cast<size_t>(clientW) * clientH, static_cast<uint32_t>(background_));
}

void HeadlessBackend::SetWindowRect(int x, int y, int w, int h) {
    const bool moved = x != winX || y != winY;
    winX = x;
    winY = y;
    bool changed = w != clientW || h != clientH;
    Resize(w, h);
    visible = true;
    if (changed) {
        Event s{EvType::Size};
        s.w = w;
        s.h = h;
        Push(s);
    }
    if (moved) {
        Event m{EvType::Moved, x, y};
        Push(m);
    }
}

// Only the reported size drops to zero while minimised; clientW and clientH survive for
// RestoreWindow to announce.
void HeadlessBackend::GetClientSize(int& w, int& h) {
    w = minimised ? 0 : clientW;
    h = minimised ? 0 : clientH;
}

void HeadlessBackend::Minimize() {
    minimised = true;
    Event s{EvType::Size};
    Push(s);
}

void HeadlessBackend::RestoreWindow() {
    minimised = false;
    Event a{EvType::Activate};
    Push(a);
    Event s{EvType::Size};
    s.w = clientW;
    s.h = clientH;
    Push(s);
}

bool HeadlessBackend::SetFullScreen(bool on) {
    if (on && !fullScreenWorks) return false;
    fullScreen = on;
    Write(on ? "fullscreen on" : "fullscreen off");
    return true;
}

void HeadlessBackend::Blit(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    // Counts calls, including those that end up drawing nothing.
    ++blits;
    if (frame.empty()) return;
    Area a = CopyToCanvas(src, srcX, srcY, w, h, dstX, dstY, frame.data(), clientW, clientH);
    if (a.w > 0) blitted_.push_back(a);
}

void HeadlessBackend::Present() {
    ++presents;
    // A long run that nobody clears keeps only its latest rectangles.
    if (shown.size() > 100000) shown.erase(shown.begin(), shown.begin() + 50000);
    // Appended after the trimming, so shown can exceed 100000 until the next Present.
    shown.insert(shown.end(), blitted_.begin(), blitted_.end());
    blitted_.clear();
}

uint32_t HeadlessBackend::PixelAt(int x, int y) const {
    // Outside the window the result is 0, the same as a black pixel.
    if (x < 0 || y < 0 || x >= clientW || y >= clientH) return 0;
    return frame[static_cast<size_t>(y) * clientW + x];
}

bool HeadlessBackend::SaveFrame(const std::string& path) const {
    return WritePng(path, frame.data(), clientW, clientH);
}

int HeadlessBackend::MessageBox(const std::string& title, const std::string& text) {
    Write("box " + title + "|" + text);
    return 1;
}

bool HeadlessBackend::OpenAddress(const std::string& address) {
    Write("open " + address);
    return true;
}

// The sample data is ignored and only its size is logged.
bool HeadlessBackend::SoundLoad(int id, const uint8_t*, size_t size) {
    soundLoaded_[id] = true;
    Write("sound load " + std::to_string(id) + " " + std::to_string(size));
    return true;
}

void HeadlessBackend::SoundUnload(int id) {
    soundLoaded_.erase(id);
    Write("sound unload " + std::to_string(id));
}

void HeadlessBackend::SoundPlay(int id, bool restart) {
    // Playing an id that is not loaded leaves no trace in the log.
    if (!soundLoaded_.count(id)) return;
    // A restart skips the busy test. An id without an entry counts as not busy.
    if (!restart && soundBusy[id]) {
        Write("sound busy " + std::to_string(id));
        return;
    }
    Write("sound play " + std::to_string(id) + (restart ? " restart" : ""));
}

bool HeadlessBackend::SoundPlaying(int id) { return soundBusy[id]; }

void HeadlessBackend::SoundSetVolume(int id, int volume) {
    soundVolume[id] = volume;
    Write("sound volume " + std::to_string(id) + " " + std::to_string(volume));
}

bool HeadlessBackend::MusicOpen(const std::string& path) {
    // Write takes logMutex_ itself and the mutex is not recursive, so it has to finish before the
    // lock below; the other music calls keep the same order.
    Write("music open " + path);
    std::lock_guard<std::mutex> l(logMutex_);
    musicMode_ = MusicMode::Stopped;
    return true;
}

void HeadlessBackend::MusicPlay() {
    Write("music play");
    std::lock_guard<std::mutex> l(logMutex_);
    if (musicMode_ != MusicMode::NotOpen) musicMode_ = MusicMode::Playing;
}

void HeadlessBackend::MusicPause() {
    Write("music pause");
    std::lock_guard<std::mutex> l(logMutex_);
    if (musicMode_ == MusicMode::Playing) musicMode_ = MusicMode::Paused;
}

void HeadlessBackend::MusicResume() {
    Write("music resume");
    std::lock_guard<std::mutex> l(logMutex_);
    // Resuming also starts a stopped track, whereas MusicPause acts only on a playing one.
    if (musicMode_ != MusicMode::NotOpen) musicMode_ = MusicMode::Playing;
}

void HeadlessBackend::MusicClose() {
    Write("music close");
    std::lock_guard<std::mutex> l(logMutex_);
    musicMode_ = MusicMode::NotOpen;
}

MusicMode HeadlessBackend::MusicStatus() {
    std::lock_guard<std::mutex> l(logMutex_);
    return musicMode_;
}

// Writes no log line, so a test can end a track without disturbing what it checks in the log.
void HeadlessBackend::SetMusicMode(MusicMode m) {
    std::lock_guard<std::mutex> l(logMutex_);
    musicMode_ = m;
}

int HeadlessBackend::LineGetVolume(int line) {
    std::lock_guard<std::mutex> l(logMutex_);
    return line >= 0 && line < 3 && !noVolumeControl ? lines_[line] : -1;
}

void HeadlessBackend::LineSetVolume(int line, int volume) {
    {
        // The inner block releases the mutex before Write locks it again; holding it would
        // deadlock.
        std::lock_guard<std::mutex> l(logMutex_);
        if (line < 0 || line >= 3) return;
        lines_[line] = volume;
    }
    Write("line " + std::to_string(line) + " " + std::to_string(volume));
}

void HeadlessBackend::Write(const std::string& line) {
    std::lock_guard<std::mutex> l(logMutex_);
    log_.push_back(line);
}

// Returns a copy, so the caller can walk through it while another thread goes on logging.
std::vector<std::string> HeadlessBackend::Log() const {
    std::lock_guard<std::mutex> l(logMutex_);
    return log_;
}

void HeadlessBackend::ClearLog() {
    std::lock_guard<std::mutex> l(logMutex_);
    log_.clear();
}

// Matches anywhere in a line, so "sound play 1" is also found in "sound play 12"; LogCount
// compares whole lines.
bool HeadlessBackend::LogContains(const std::string& part) const {
    std::lock_guard<std::mutex> l(logMutex_);
    for (const auto& s : log_)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

int HeadlessBackend::LogCount(const std::string& line) const {
    std::lock_guard<std::mutex> l(logMutex_);
    int n = 0;
    for (const auto& s : log_)
        if (s == line) ++n;
    return n;
}

// Searching backwards from position 0 can only match at the start of a line, which makes rfind a
// prefix test.
std::vector<std::string> HeadlessBackend::LogLines(const std::string& prefix) const {
    std::lock_guard<std::mutex> l(logMutex_);
    std::vector<std::string> lines;
    for (const auto& s : log_)
        if (s.rfind(prefix, 0) == 0) lines.push_back(s);
    return lines;
}

}  // namespace plat
