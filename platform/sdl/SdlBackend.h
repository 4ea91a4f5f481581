// The real backend: an SDL2 window with a software canvas, SDL2_mixer audio.
//
// Windowed, blits land straight in the window's own surface and Present shows
// only the rectangles blitted since the last call (no GL: on a machine without a GPU that is a software
// stack of several milliseconds and many megabytes per frame). Full screen
// scales the whole canvas into the desktop-sized surface, letterboxed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat {

class SdlBackend : public Backend {
public:
    // SDL's off-screen and dummy video drivers show nothing; without a
    // display they are refused (the window cannot be created) unless this
    // environment variable is set, as tests that need no screen do.
    static constexpr const char* kAllowHiddenVideo = "TAMAREL_ALLOW_HIDDEN_VIDEO";

    SdlBackend();
    ~SdlBackend() override;

    uint32_t Ticks() override;
    bool PollEvent(Event& e) override;
    void WaitEvent(int timeoutMs) override;
    int Modifiers() override;
    void KeyStates(uint8_t states[256]) override;
    bool CreateWindow(const std::string& title, int w, int h, int background) override;
    void DestroyWindow() override;
    bool HasWindow() override { return window_ != nullptr; }
    void ShowWindow(int showState) override;
    void SetWindowRect(int x, int y, int w, int h) override;
    void GetClientSize(int& w, int& h) override;
    void Minimize() override;
    void RestoreWindow() override;
    bool SetFullScreen(bool on) override;
    bool IsForeground() override;
    void GetCursorPos(int& x, int& y) override;
    void GetGlobalCursorPos(int& x, int& y) override;
    void GetWindowPos(int& x, int& y) override;
    void GetDesktopSize(int& w, int& h) override;
    void SetTitle(const std::string& title) override;
    void InvalidateArea(const Area& area) override;
    void FocusWindow() override;
    void Blit(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY) override;
    void Present() override;
    std::string ClipboardText() override;
    int MessageBox(const std::string& title, const std::string& text) override;
    bool OpenAddress(const std::string& address) override;

    // Audio lives in SdlAudio.cpp.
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

    // Writes the canvas (what the window shows) as PNG.
    bool SaveCanvas(const std::string& path) const;
    // Closes the audio device when nothing has played for a few seconds (the
    // loop calls it whenever it waits); true while the device is open.
    void QuietAudio();
    bool AudioOpen() const;

private:
    bool EnsureVideo();
    void ResizeCanvas(int w, int h);
    // Where blits land: windowed, the window's own surface when it is 32-bit
    // XRGB of the canvas size (no second copy of the picture); else the canvas,
    // made on demand. Null without pixels.
    uint32_t* Target();
    SDL_Surface* DirectSurface() const;
    void DropCanvas();
    bool MakeCanvas(const uint32_t* from);  // canvas_ (copied from `from` when given) as a surface
    bool Translate(const void* sdlEvent, Event& e);
    // Window pixels to canvas pixels (they differ only in full screen).
    void ToCanvas(int& x, int& y) const;
    void ScaledPlace(int winW, int winH, int& x, int& y, int& w, int& h) const;
    void ShutdownAudio();

    bool videoReady_ = false;
    bool videoRefused_ = false;  // no display: said once, not tried again
    SDL_Window* window_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    std::vector<uint32_t> canvas_;  // empty while the window's surface holds the picture
    bool unfilled_ = false;         // a new size: the picture is still to be filled
    SDL_Surface* canvasSurface_ = nullptr;  // canvas_'s pixels as a surface
    std::vector<Area> blitted_;  // since the last Present
    bool whole_ = false;         // the whole window must be shown again
    int background_ = 0;
    bool fullScreen_ = false;
    std::vector<Event> pending_;  // events made from one SDL event (key + char)
    bool justPumped_ = false;     // a wait has just read the display's queue
    bool quitQueued_ = false;

    struct Audio;
    Audio* audio_ = nullptr;  // owned; made and freed in SdlAudio.cpp
};

}  // namespace plat
