// The services the program takes from the operating system: clock, window,
// input, window copies, clipboard, message boxes, opening addresses, sound,
// music and mixer lines. Two backends implement it: SDL (the real one) and
// headless (tests). Text inside the program is Windows-1252; conversion to and
// from UTF-8 happens only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Event kinds, one per window message the window object handles.
enum class EvType : uint8_t {
    MouseMove,
    LButtonDown,
    LButtonUp,
    LButtonDblClk,  // the second press of a fast double click
    RButtonDown,
    RButtonUp,
    KeyDown,        // key = Windows virtual-key code
    KeyUp,
    SysKeyDown,     // a key while Alt is held, or Alt itself (key 18)
    SysKeyUp,
    Char,           // ch = Windows-1252 code 0..255
    Activate,       // the window became active
    Paint,          // the window content must be repainted
    Size,           // w, h: new client size (0, 0 when minimised)
    Moved,          // the window moved on the desktop (x, y: its new place)
    CloseRequest,   // the desktop asked the window to close
    Quit,           // the window was destroyed; the loop ends (key = exit value)
};

struct Event {
    EvType type = EvType::MouseMove;
    int x = 0, y = 0;  // mouse position in client coordinates
    int key = 0;       // virtual-key code, or exit value for Quit
    int ch = 0;        // character code for Char
    int w = 0, h = 0;  // client size for Size
};

// A 24-bit image as the engine stores it: 3 bytes per pixel (blue, green,
// red), rows bottom-up, `stride` bytes per stored row. `bits` points at the
// first stored byte, which is the bottom image row.
struct PixelView {
    const uint8_t* bits = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// A rectangle of client pixels.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area&) const = default;
};

// Whether pixel copies and blends may take AVX2 steps: true where the
// processor has them. Every path gives the same pixels; tests turn the vector
// steps off to check the plain ones (turning on is refused without AVX2).
bool UseAvx2();
void SetUseAvx2(bool on);

// Window copies into a canvas of 0xRRGGBB pixels (rows top-down, dstW x dstH,
// each pixel or-ed with `extra`): the w x h area of src at image (srcX, srcY)
// lands at (dstX, dstY), clipped to both. Returns the canvas area written
// (empty when nothing was).
Area CopyToCanvas(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY, uint32_t* dst,
                  int dstW, int dstH, uint32_t extra = 0);

struct FontSpec {
    std::string face = "Arial";  // "Arial", "Times new roman", ...
    int pixelHeight = 13;        // em height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string file;            // a font file to use instead of the face (tools)
    int faceIndex = 0;           // face inside a collection file (.ttc)
};

// Rendered text: coverage 0..255 per pixel, rows top-down.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

enum class MusicMode { NotOpen, Playing, Paused, Stopped };

// Mixer lines of the process's own output.
enum VolumeLine { LineWave = 0, LineSynth = 1, LineSpeakers = 2 };

class Backend {
public:
    virtual ~Backend() = default;

    // Clock: milliseconds since the backend started; wraps at 2^32.
    virtual uint32_t Ticks() = 0;

    // Input. WaitEvent returns when an event waits or timeoutMs have passed.
    virtual bool PollEvent(Event& e) = 0;
    virtual void WaitEvent(int timeoutMs) = 0;
    virtual int Modifiers() = 0;  // live mask: 1 Shift, 2 Ctrl, 4 Alt
    // The live state of every virtual key (mouse buttons 1, 2 and 4 included):
    // 0x80 while down, else 0.
    virtual void KeyStates(uint8_t states[256]) = 0;

    // Window. One window per process; created hidden.
    virtual bool CreateWindow(const std::string& title, int w, int h, int background) = 0;
    virtual void DestroyWindow() = 0;  // queues Quit with exit value 0
    virtual bool HasWindow() = 0;
    virtual void ShowWindow(int showState) = 0;  // 0 hide, 2/6/7 minimised, else shown
    virtual void SetWindowRect(int x, int y, int w, int h) = 0;
    virtual void GetClientSize(int& w, int& h) = 0;
    virtual void Minimize() = 0;
    virtual void RestoreWindow() = 0;
    virtual bool SetFullScreen(bool on) = 0;
    virtual bool IsForeground() = 0;
    virtual void GetCursorPos(int& x, int& y) = 0;  // client coordinates, as of the last mouse event
    virtual void GetGlobalCursorPos(int& x, int& y) = 0;  // desktop coordinates, as of now
    virtual void GetWindowPos(int& x, int& y) = 0;  // the client area's top left on the desktop
    virtual void GetDesktopSize(int& w, int& h) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Asks for the area (client pixels; the whole window when w or h is 0) to
    // be painted again: a Paint event follows.
    virtual void InvalidateArea(const Area& area) = 0;
    // Gives the window the keyboard focus.
    virtual void FocusWindow() = 0;
    // Copies a w x h area of src starting at image (srcX, srcY) to client (dstX, dstY).
    virtual void Blit(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY) = 0;
    // Shows what was blitted since the last call.
    virtual void Present() = 0;

    // Desktop services.
    virtual std::string ClipboardText() = 0;  // Windows-1252; empty when none
    virtual int MessageBox(const std::string& title, const std::string& text) = 0;  // returns 1 (Ok)
    virtual bool OpenAddress(const std::string& address) = 0;

    // Sound effects: a WAV file image per id, one channel per id.
    virtual bool SoundLoad(int id, const uint8_t* wav, size_t size) = 0;
    virtual void SoundUnload(int id) = 0;
    virtual void SoundPlay(int id, bool restart) = 0;
    virtual bool SoundPlaying(int id) = 0;
    virtual void SoundSetVolume(int id, int volume) = 0;  // 0..65535

    // Music: one MIDI file open at a time. Called from the music thread only.
    virtual bool MusicOpen(const std::string& path) = 0;
    virtual void MusicPlay() = 0;
    virtual void MusicPause() = 0;
    virtual void MusicResume() = 0;
    virtual void MusicClose() = 0;
    virtual MusicMode MusicStatus() = 0;

    // Volume of the process's own mixer lines, 0..65535; -1 when unknown.
    virtual int LineGetVolume(int line) = 0;
    virtual void LineSetVolume(int line, int volume) = 0;
};

// The backend in use. Calling Get() before a backend is set ends the process
// with a message.
Backend& Get();
void SetBackend(Backend* backend);  // null: none

// Text rendering with the installed fonts (shared by every backend).
bool RenderText(const FontSpec& font, const std::string& text1252, TextImage& out);
// The same for UTF-8 text (characters outside Windows-1252, such as CJK; tools only).
bool RenderTextUtf8(const FontSpec& font, const std::string& utf8, TextImage& out);
bool MeasureText(const FontSpec& font, const std::string& text1252, int& w, int& h);
std::string FontFileFor(const FontSpec& font);  // the font file chosen for a face

// Character sets.
std::string Utf8To1252(const std::string& utf8);  // unknown characters become '?'
std::string W1252ToUtf8(const std::string& text);

// Files.
// Names (not paths) of the entries of dir that match the shell pattern, sorted
// by name. Folders are listed only when wantDirs is set.
std::vector<std::string> ListDir(const std::string& dir, const std::string& pattern,
                                 bool wantDirs = false);
// Whether a name matches a shell pattern ("*.mj"), without regard to case.
bool MatchesPattern(const std::string& pattern, const std::string& name);
// True for a regular file (never a folder, pipe or device).
bool FileExists(const std::string& path);
std::string CurrentDirectory();
// Moves a file to a new name in one step, never over an existing entry: false
// (and nothing changed) when `to` exists or the move fails. Uses the kernel's
// no-replace rename; where the file system lacks it, a hard link to the new
// name (which refuses an existing one) and the removal of the old name.
bool RenameNoReplace(const std::string& from, const std::string& to);
// The fallback alone: link, then unlink.
bool RenameByLink(const std::string& from, const std::string& to);
bool ChangeDirectory(const std::string& dir);
// The folder that holds the running program's executable (symbolic links
// resolved); empty when the system does not tell.
std::string ExecutableDirectory();

// Whether a regular file can be opened for reading (checked without waiting).
bool CanReadFile(const std::string& path);
// Appends the bytes of a regular file to data. False, without waiting, for
// anything else (a named pipe or device under a data file's name, a folder),
// for a file that cannot be read, and for one of more than limit bytes.
bool ReadRegularFile(const std::string& path, std::vector<unsigned char>& data, size_t limit);
bool ReadRegularFile(const std::string& path, std::string& data, size_t limit);
// Writes the bytes to a new temporary file beside path (path + ".xxxxxxxx.tmp",
// eight hex digits), checks every write, flushes it to the disk, renames it
// over path and flushes the folder. On failure (a full disk, a read-only
// folder, a file-size limit) the old file is left as it was, the temporary
// file is removed and the result is false.
bool ReplaceFile(const std::string& path, const void* data, size_t size);
// The same for a file that must not exist yet: the finished temporary file
// takes the name only when nothing holds it (RenameNoReplace), so no other
// file is ever overwritten. False, and nothing left behind, when path exists.
bool WriteNewFile(const std::string& path, const void* data, size_t size);
// Appends the bytes to a regular file, made when missing; false for anything
// else under the name (a folder, a named pipe, a device) and on a failed write.
bool AppendFile(const std::string& path, const void* data, size_t size);
// Empties a regular file, made when missing; false for anything else.
bool TruncateFile(const std::string& path);
// Makes `to` a copy of the regular file `from` (replacing an older `to`):
// a second name of the same file when the file system allows, else a copy
// through ReplaceFile. False when no copy could be made.
bool KeepCopy(const std::string& from, const std::string& to);
// Whether a file name has the pattern of ReplaceFile's temporary files.
bool IsReplacementTempName(const std::string& name);
// Removes the regular files of dir that an interrupted ReplaceFile left
// behind; returns how many.
int RemoveStaleTempFiles(const std::string& dir);
// A write beyond the file-size limit then fails with an error instead of
// ending the process with SIGXFSZ.
void IgnoreFileSizeSignal();

// Memory. Gives the heap's free pages back to the system (after start-up,
// whose decoding buffers and closed screens leave free holes in the heap).
void ReleaseFreeMemory();

// Signals. After InstallTerminationSignals, a hang-up, terminate or interrupt
// signal no longer ends the process: TakeTerminationRequest answers true
// (once per signal) and the program closes its window in order. A file-size
// signal is ignored (the write fails instead).
void InstallTerminationSignals();
bool TakeTerminationRequest();
// For the last moments of the program, when nothing is left to save: a
// hang-up, terminate or interrupt signal ends the process at once again (one
// that came since the last TakeTerminationRequest ends it now), so that a
// message box at the end does not hold a signal back.
void EndOnTerminationSignals();

// Starts the desktop's opener with the address as its one argument (no shell).
bool SpawnOpener(const std::string& address);

// Writes 0xRRGGBB pixels (rows top-down) as a PNG file.
bool WritePng(const std::string& path, const uint32_t* rgb, int w, int h);
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& w, int& h);
// Reads a .bmp file with SDL's reader into 0xRRGGBB pixels (rows top-down).
// False for anything that is not a regular file, a damaged or unsupported
// file, and an image wider or taller than 16384 or of more than 2^26 pixels.
bool ReadBmp(const std::string& path, std::vector<uint32_t>& rgb, int& w, int& h);

}  // namespace plat
