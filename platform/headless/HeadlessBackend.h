// The test backend: a clock that moves only when told to (or when the loop
// waits), scripted input, the window's content kept as a bitmap, and a log of
// every sound, music command, message box and opened address.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // --- test controls ---
    void SetTime(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }
    // Queues an event now, or at a later clock time.
    void Push(const Event& e) { PushAt(now_, e); }
    void PushAt(uint32_t atMs, const Event& e);
    // Convenience: a whole click (down and up) at (x, y).
    void Click(int x, int y, uint32_t atMs);
    void Key(int vk, uint32_t atMs, bool sys = false);
    void Chars(const std::string& text1252, uint32_t atMs);
    // When waiting with nothing queued, the clock jumps to the deadline (default on).
    bool autoAdvance = true;
    // The loop gets a Quit once the clock passes this time (0 = never).
    uint32_t quitAt = 0;
    // Called whenever WaitEvent is entered (for tests that act between frames).
    std::function<void(HeadlessBackend&)> onWait;

    int modifiers = 0;
    std::array<uint8_t, 256> keyStates{};  // what KeyStates reports (tests set it)
    int cursorX = 0, cursorY = 0;    // client position of the last mouse event
    int pointerX = 0, pointerY = 0;  // the pointer on the desktop; mouse events put it at winX + x, winY + y
    bool foreground = true;
    std::string clipboard;
    int desktopW = 1920, desktopH = 1080;
    bool fullScreenWorks = true;

    // The window's content, 0xRRGGBB, rows top-down, clientW x clientH.
    std::vector<uint32_t> frame;
    int clientW = 0, clientH = 0;
    int winX = 0, winY = 0;
    bool visible = false, minimised = false, fullScreen = false;
    int presents = 0;
    int blits = 0;
    // The client rectangles that Present showed (those blitted before it,
    // clipped to the window), in order; tests clear it before a frame (a long
    // run keeps the latest 50000 to 100000).
    std::vector<Area> shown;
    uint32_t PixelAt(int x, int y) const;
    bool SaveFrame(const std::string& path) const;

    // Everything said to the outside, one line each ("sound play 1 restart",
    // "music open x.mid", "box Title|Text", "open http://...", "focus").
    std::vector<std::string> Log() const;
    void ClearLog();
    bool LogContains(const std::string& part) const;
    int LogCount(const std::string& line) const;  // lines equal to `line`
    std::vector<std::string> LogLines(const std::string& prefix) const;  // lines that start with it

    // Music status the "sequencer" reports; tests set Stopped to end a track.
    void SetMusicMode(MusicMode m);

    // --- Backend ---
    uint32_t Ticks() override { return now_; }
    bool PollEvent(Event& e) override;
    void WaitEvent(int timeoutMs) override;
    int Modifiers() override { return modifiers; }
    void KeyStates(uint8_t states[256]) override;
    bool CreateWindow(const std::string& title, int w, int h, int background) override;
    void DestroyWindow() override;
    bool HasWindow() override { return hasWindow_; }
    void ShowWindow(int showState) override;
    void SetWindowRect(int x, int y, int w, int h) override;
    void GetClientSize(int& w, int& h) override;
    void Minimize() override;
    void RestoreWindow() override;
    bool SetFullScreen(bool on) override;
    bool IsForeground() override { return foreground; }
    void GetCursorPos(int& x, int& y) override { x = cursorX; y = cursorY; }
    void GetGlobalCursorPos(int& x, int& y) override { x = pointerX; y = pointerY; }
    void GetWindowPos(int& x, int& y) override { x = winX; y = winY; }
    void GetDesktopSize(int& w, int& h) override { w = desktopW; h = desktopH; }
    void SetTitle(const std::string& title) override { title_ = title; }
    // Logged ("invalidate x y w h", "focus"); an invalidation queues a Paint event.
    void InvalidateArea(const Area& area) override;
    void FocusWindow() override;
    void Blit(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY) override;
    void Present() override;
    std::string ClipboardText() override { return clipboard; }
    int MessageBox(const std::string& title, const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    bool SoundLoad(int id, const uint8_t* wav, size_t size) override;
    void SoundUnload(int id) override;
    void SoundPlay(int id, bool restart) override;
    bool SoundPlaying(int id) override;
    void SoundSetVolume(int id, int volume) override;
    bool MusicOpen(const std::string& path) override;
    void MusicPlay() override;
    void MusicPause() override;
    void MusicResume() override;
    void MusicClose() override;
    MusicMode MusicStatus() override;
    int LineGetVolume(int line) override;
    void LineSetVolume(int line, int volume) override;

    const std::string& Title() const { return title_; }
    std::map<int, int> soundVolume;  // id -> last volume set
    std::map<int, bool> soundBusy;   // id -> "still playing" (tests set it)
    bool noVolumeControl = false;    // the lines answer -1, as without a mixer

private:
    void Write(const std::string& line);
    void Resize(int w, int h);
    struct Timed { uint32_t at; uint64_t seq; Event e; };
    std::atomic<uint32_t> now_{0};  // the music thread reads it too
    uint64_t seq_ = 0;
    std::deque<Timed> queue_;  // kept sorted by (at, seq)
    std::vector<Area> blitted_;  // since the last Present
    bool hasWindow_ = false;
    int background_ = 0;
    std::string title_;
    mutable std::mutex logMutex_;  // the music thread logs too
    std::vector<std::string> log_;
    std::map<int, bool> soundLoaded_;
    MusicMode musicMode_ = MusicMode::NotOpen;
    int lines_[3] = {32768, 32768, 32768};
};

}  // namespace plat
