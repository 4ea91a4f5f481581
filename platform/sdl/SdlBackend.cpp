#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Keys.h"
#include "platform/sdl/SdlPointer.h"

namespace plat {

namespace {

// Returns 0 for a key without a counterpart, and Translate then drops the event. The range tests
// rely on SDL numbering these keys consecutively: SDLK_c gives VK_A + 2. Keypad 0 follows keypad 9
// in SDL's order, so it needs its own case below.
int VirtualKeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return VK_A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return VK_0 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_PLUS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        default: return 0;
    }
}

}  // namespace

// SDL reads these hints when video starts or a window is made, so they are set here, ahead of
// EnsureVideo.
SdlBackend::SdlBackend() {
    // The window's surface is its own memory, shown with X's image copies, not a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front also arrives as a normal button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// The surface goes before canvas_, whose memory it points into and which is destroyed after this
// body. The window must go before the video subsystem. A refused start has already closed the
// subsystem itself, so only videoReady_ calls for it here.
SdlBackend::~SdlBackend() {
    ShutdownAudio();
    if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The first outcome is kept in one of two flags: later calls return it at once, and the message
// for a missing display is printed a single time.
bool SdlBackend::EnsureVideo() {
    if (videoReady_) return true;
    if (videoRefused_) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        videoRefused_ = true;
        std::fprintf(stderr, "Tamarel Mah Jong: keine Anzeige (%s)\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: the
    // program would run for ever with no window. Only tests ask for them.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    // Only the presence of the variable counts, not its value.
    if ((name == "offscreen" || name == "dummy") && !std::getenv(kAllowHiddenVideo)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoRefused_ = true;
        std::fprintf(stderr,
                     "Tamarel Mah Jong: keine Anzeige gefunden, das Spiel braucht einen Bildschirm "
                     "(X11 oder Wayland; SDL bot nur den Videotreiber \"%s\" an, der nichts zeigt).\n",
                     name.c_str());
        return false;
    }
    videoReady_ = true;
    return true;
}

// The cast keeps the low 32 bits of the millisecond count, so the result wraps to 0 after about
// 49.7 days. Compare times by unsigned subtraction.
uint32_t SdlBackend::Ticks() {
    if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
    return static_cast<uint32_t>(SDL_GetTicks64());
}

int SdlBackend::Modifiers() {
    SDL_Keymod m = SDL_GetModState();
    int r = 0;
    if (m & KMOD_SHIFT) r |= MOD_SHIFT;
    if (m & KMOD_CTRL) r |= MOD_CTRL;
    if (m & KMOD_ALT) r |= MOD_ALT;
    return r;
}

void SdlBackend::KeyStates(uint8_t states[256]) {
    for (int i = 0; i < 256; ++i) states[i] = 0;
    if (!videoReady_) return;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; keys && sc < count; ++sc) {
        if (!keys[sc]) continue;
        int vk = VirtualKeyOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)));
        if (vk > 0 && vk < 256) states[vk] = 0x80;
    }
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) states[1] = 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) states[2] = 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) states[4] = 0x80;
}

bool SdlBackend::CreateWindow(const std::string& title, int w, int h, int background) {
    if (!EnsureVideo()) return false;
    background_ = background;
    if (w <= 0 || h <= 0) { w = 800; h = 600; }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    canvasW_ = canvasH_ = 0;  // a new window starts unfilled
    ResizeCanvas(w, h);
    if (!Target()) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void SdlBackend::ResizeCanvas(int w, int h) {
    if (w <= 0 || h <= 0) return;
    // The same size keeps the picture, wherever it is held (the canvas or the
    // window's own surface): a move must not wipe it to the background.
    if (w == canvasW_ && h == canvasH_) return;
    canvasW_ = w;
    canvasH_ = h;
    DropCanvas();
    unfilled_ = true;  // the next Target() fills whichever holds the picture
    blitted_.clear();
    whole_ = true;
}

// Null unless blits can treat the surface as one plain array of canvasW_ * canvasH_ pixels. The
// pitch test rules out padding at the row ends: a canvas 800 wide needs exactly 3200 bytes per
// row. The surface is asked for anew each time because SDL invalidates it when the window changes
// size.
SDL_Surface* SdlBackend::DirectSurface() const {
    if (fullScreen_ || !window_) return nullptr;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w != canvasW_ || s->h != canvasH_ || s->pitch != canvasW_ * 4 || SDL_MUSTLOCK(s) ||
        s->format->format != SDL_PIXELFORMAT_RGB888)
        return nullptr;
    return s;
}

void SdlBackend::DropCanvas() {
    if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
    canvasSurface_ = nullptr;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint32_t>().swap(canvas_);
}

// Besides choosing the pixels this carries out pending work: the background fill after a new size
// and the move back from canvas_. Fetch the pointer again for each use, as a resize or a mode
// switch makes it stale.
uint32_t* SdlBackend::Target() {
    if (canvasW_ <= 0 || canvasH_ <= 0) return nullptr;
    const size_t n = static_cast<size_t>(canvasW_) * canvasH_;
    // The top byte is set to opaque: a background of 0x008000 becomes 0xFF008000.
    const uint32_t bg = 0xFF000000u | static_cast<uint32_t>(background_);
    SDL_Surface* direct = DirectSurface();
    if (direct) {
        auto* px = static_cast<uint32_t*>(direct->pixels);
        if (unfilled_) std::fill(px, px + n, bg);
        else if (!canvas_.empty()) std::copy(canvas_.begin(), canvas_.end(), px);  // back from full screen
        // Pixels outside the recorded blits have just changed, so single rectangles would no
        // longer be enough. This has to be tested before unfilled_ and canvas_ are reset below.
        if (!canvas_.empty() || unfilled_) whole_ = true;
        unfilled_ = false;
        DropCanvas();
        return px;
    }
    if (canvas_.empty()) {
        canvas_.assign(n, bg);
        if (!MakeCanvas(nullptr)) return nullptr;
    }
    return canvas_.data();
}

// SDL neither copies nor frees the pixels handed over here, so canvas_ must not be resized while
// canvasSurface_ exists. On failure both are dropped, which leaves canvas_ empty as if no canvas
// had been asked for.
bool SdlBackend::MakeCanvas(const uint32_t* from) {
    if (from) canvas_.assign(from, from + static_cast<size_t>(canvasW_) * canvasH_);
    if (canvasSurface_) SDL_FreeSurface(canvasSurface_);
    canvasSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.data(), canvasW_, canvasH_, 32, canvasW_ * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    if (!canvasSurface_) {
        DropCanvas();
        return false;
    }
    SDL_SetSurfaceBlendMode(canvasSurface_, SDL_BLENDMODE_NONE);
    unfilled_ = false;
    whole_ = true;
    return true;
}

// Queues one Quit per window, behind events already waiting; a second call finds window_ null and
// adds nothing.
void SdlBackend::DestroyWindow() {
    if (!window_) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    Event q{EvType::Quit};
    pending_.push_back(q);
}

// State 0 hides the window; 2, 6 and 7 show it minimized; other values raise it. Setting whole_
// makes Present draw even if nothing was blitted since the last call.
void SdlBackend::ShowWindow(int showState) {
    if (!window_) return;
    if (showState == 0) {
        SDL_HideWindow(window_);
        return;
    }
    SDL_ShowWindow(window_);
    if (showState == 2 || showState == 6 || showState == 7) SDL_MinimizeWindow(window_);
    else SDL_RaiseWindow(window_);
    whole_ = true;
    Present();
}

void SdlBackend::SetWindowRect(int x, int y, int w, int h) {
    if (!window_) return;
    if (!fullScreen_) {
        // Only what changes: a drag places the window on every tick, and
        // needs no size request (a round trip to the window system) for it.
        int ow = 0, oh = 0, ox = 0, oy = 0;
        SDL_GetWindowSize(window_, &ow, &oh);
        SDL_GetWindowPosition(window_, &ox, &oy);
        if (w != ow || h != oh) SDL_SetWindowSize(window_, w, h);
        if (x != ox || y != oy) SDL_SetWindowPosition(window_, x, y);
    }
    ResizeCanvas(w, h);
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) SDL_ShowWindow(window_);
}

// Reports the canvas size, not the size of the SDL window, so callers keep the same coordinates in
// full screen. Without a window, or while it is minimized, the answer is 0 x 0.
void SdlBackend::GetClientSize(int& w, int& h) {
    w = h = 0;
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
    w = canvasW_;
    h = canvasH_;
}

void SdlBackend::Minimize() {
    if (window_) SDL_MinimizeWindow(window_);
}

void SdlBackend::RestoreWindow() {
    if (window_) SDL_RestoreWindow(window_);
}

bool SdlBackend::SetFullScreen(bool on) {
    if (!window_) return false;
    // The window's surface goes with the switch: the picture moves to the canvas first.
    if (on && !fullScreen_ && canvas_.empty())
        if (SDL_Surface* direct = DirectSurface())
            if (!MakeCanvas(static_cast<const uint32_t*>(direct->pixels))) return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // Set only after SDL has switched, so a refusal leaves the old mode in force. A picture
    // already moved to canvas_ is then copied back by the next Target() that gets the window's
    // surface, just as after leaving full screen.
    fullScreen_ = on;
    whole_ = true;
    return true;
}

bool SdlBackend::IsForeground() {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
}

// Where the canvas lands in a window of winW x winH: as large as fits with its
// shape kept, centred.
void SdlBackend::ScaledPlace(int winW, int winH, int& x, int& y, int& w, int& h) const {
    w = winW;
    h = winH;
    if (canvasW_ > 0 && canvasH_ > 0) {
        // Compares the two aspect ratios by cross-multiplying, in 64 bits so that the products
        // cannot overflow. For an 800 x 600 canvas in a 1920 x 1080 window, 1152000 > 864000, so
        // the height limits: w = 1080 * 800 / 600 = 1440, x = 240, y = 0.
        if (static_cast<long long>(winW) * canvasH_ > static_cast<long long>(winH) * canvasW_)
            w = static_cast<int>(static_cast<long long>(winH) * canvasW_ / canvasH_);
        else
            h = static_cast<int>(static_cast<long long>(winW) * canvasH_ / canvasW_);
    }
    x = (winW - w) / 2;
    y = (winH - h) / 2;
}

// Undoes ScaledPlace. With an 800 x 600 canvas on 1920 x 1080, window x 960 becomes (960 - 240) *
// 800 / 1440 = 400. Points on the black bars are not clamped: x 100 gives -77, so callers must
// expect values outside the canvas.
void SdlBackend::ToCanvas(int& x, int& y) const {
    if (!fullScreen_ || !window_) return;
    int winW = 0, winH = 0, px = 0, py = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    ScaledPlace(winW, winH, px, py, pw, ph);
    if (pw <= 0 || ph <= 0) return;
    x = static_cast<int>(static_cast<long long>(x - px) * canvasW_ / pw);
    y = static_cast<int>(static_cast<long long>(y - py) * canvasH_ / ph);
}

void SdlBackend::GetCursorPos(int& x, int& y) {
    x = y = 0;
    SDL_GetMouseState(&x, &y);
    ToCanvas(x, y);
}

void SdlBackend::GetGlobalCursorPos(int& x, int& y) {
    x = y = 0;
    if (videoReady_) DesktopPointer(window_, x, y);
}

void SdlBackend::GetWindowPos(int& x, int& y) {
    x = y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
}

// May be asked before there is a window, so it starts video itself and takes display 0. If no mode
// can be read, the answer stays 800 x 600.
void SdlBackend::GetDesktopSize(int& w, int& h) {
    w = 800;
    h = 600;
    if (!EnsureVideo()) return;
    SDL_DisplayMode m;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &m) == 0) {
        w = m.w;
        h = m.h;
    }
}

void SdlBackend::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, W1252ToUtf8(title).c_str());
}

void SdlBackend::InvalidateArea(const Area&) {
    // The window keeps what was shown; the handler repaints what it wants.
    if (window_) pending_.push_back(Event{EvType::Paint});
}

void SdlBackend::FocusWindow() {
    if (window_) SDL_RaiseWindow(window_);
}

void SdlBackend::Blit(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    uint32_t* target = Target();
    if (!target) return;
    Area a = CopyToCanvas(src, srcX, srcY, w, h, dstX, dstY, target, canvasW_, canvasH_, 0xFF000000u);
    // An area without width has nothing to show and is not recorded for Present.
    if (a.w > 0) blitted_.push_back(a);
}

// Target() is called for its side effects too: it may fill the picture, or move it and empty
// canvas_, which decides the branch below. The early returns leave blitted_ and whole_ as they
// are, so the next call tries again.
void SdlBackend::Present() {
    if (!window_ || (!whole_ && blitted_.empty()) || !Target()) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    if (canvas_.empty()) {
        // The blits went straight into the window's surface: only show them.
        std::vector<SDL_Rect> rects;
        // Up to 64 areas are shown one by one; from the 65th on, a single rectangle covers the
        // window.
        if (!whole_ && blitted_.size() <= 64) {
            rects.reserve(blitted_.size());
            for (const Area& a : blitted_) rects.push_back({a.x, a.y, a.w, a.h});
        } else {
            rects.push_back({0, 0, canvasW_, canvasH_});
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else if (fullScreen_) {
        // Scaled: the whole canvas, letterboxed in black.
        SDL_Rect place;
        ScaledPlace(target->w, target->h, place.x, place.y, place.w, place.h);
        // Clears the bars as well, which the scaled picture does not cover.
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitScaled(canvasSurface_, nullptr, target, &place);
        SDL_UpdateWindowSurface(window_);
    } else {
        // Many small rectangles, or the whole window: one copy of everything.
        // A surface of another size (a resize on its way) gets everything
        // again once it has the canvas's size.
        const bool sameSize = target->w == canvasW_ && target->h == canvasH_;
        std::vector<SDL_Rect> rects;
        if (sameSize && !whole_ && blitted_.size() <= 64) {
            rects.reserve(blitted_.size());
            for (const Area& a : blitted_) rects.push_back({a.x, a.y, a.w, a.h});
        } else {
            rects.push_back({0, 0, canvasW_, canvasH_});
        }
        for (SDL_Rect& r : rects) {
            // SDL writes the clipped result into the destination rectangle, so it gets a copy and
            // r stays intact for the update call below.
            SDL_Rect to = r;
            SDL_BlitSurface(canvasSurface_, &r, target, &to);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        if (!sameSize) {
            blitted_.clear();
            // Kept set so that the next Present does not return early when there are no new blits.
            whole_ = true;
            return;
        }
    }
    blitted_.clear();
    whole_ = false;
}

// Reads the picture from wherever it lies at the moment, and fails if neither place has it.
bool SdlBackend::SaveCanvas(const std::string& path) const {
    const uint32_t* px = canvas_.data();
    if (canvas_.empty()) {
        SDL_Surface* direct = DirectSurface();
        if (!direct) return false;
        px = static_cast<const uint32_t*>(direct->pixels);
    }
    std::vector<uint32_t> rgb(static_cast<size_t>(canvasW_) * canvasH_);
    // Drops the top byte, so 0xFF008000 is written as 0x008000.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = px[i] & 0xFFFFFF;
    return WritePng(path, rgb.data(), canvasW_, canvasH_);
}

// SDL hands over a buffer the caller must release with SDL_free, so the text is converted into a
// string of its own first.
std::string SdlBackend::ClipboardText() {
    if (!videoReady_ || !SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    if (!t) return {};
    std::string s = Utf8To1252(t);
    SDL_free(t);
    return s;
}

// When SDL cannot show a box the text goes to stderr, and the result is 1 either way. window_ may
// be null; the box then has no parent.
int SdlBackend::MessageBox(const std::string& title, const std::string& text) {
    std::string t = W1252ToUtf8(title), m = W1252ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, t.c_str(), m.c_str(), window_) != 0)
        std::fprintf(stderr, "%s%s%s\n", t.c_str(), t.empty() ? "" : ": ", m.c_str());
    return 1;
}

bool SdlBackend::OpenAddress(const std::string& address) { return SpawnOpener(address); }

// Waiting events come first, so a Char made from a key is delivered before the next SDL event is
// read. The loop goes on when Translate returns false, because it may still have put events into
// pending_.
bool SdlBackend::PollEvent(Event& e) {
    for (;;) {
        if (!pending_.empty()) {
            e = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
        if (!videoReady_) return false;
        SDL_Event s;
        // Right after a wait, SDL has just read the display's queue: take
        // what it holds without reading it again.
        const bool fresh = justPumped_;
        justPumped_ = false;
        if (fresh ? SDL_PeepEvents(&s, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 : !SDL_PollEvent(&s))
            return false;
        if (Translate(&s, e)) return true;
    }
}

// Returns at once if events are already waiting. Without video there is no queue to wait on, so it
// sleeps instead, which keeps the caller's loop from spinning.
void SdlBackend::WaitEvent(int timeoutMs) {
    QuietAudio();
    if (!pending_.empty() || !videoReady_) {
        if (!videoReady_ && timeoutMs > 0) SDL_Delay(static_cast<uint32_t>(timeoutMs));
        return;
    }
    SDL_Event s;
    // A negative timeout is raised to 0, because SDL takes -1 as waiting without end.
    if (SDL_WaitEventTimeout(&s, std::max(0, timeoutMs)) == 1) {
        Event e;
        // Inserted at the front: for the Return key, Translate has already queued the Char, and
        // the KeyDown must come out ahead of it.
        if (Translate(&s, e)) pending_.insert(pending_.begin(), e);
    }
    justPumped_ = true;
}

bool SdlBackend::Translate(const void* raw, Event& e) {
    const SDL_Event& s = *static_cast<const SDL_Event*>(raw);
    e = Event{};
    switch (s.type) {
        case SDL_MOUSEMOTION:
            e.type = EvType::MouseMove;
            e.x = s.motion.x;
            e.y = s.motion.y;
            ToCanvas(e.x, e.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = s.type == SDL_MOUSEBUTTONDOWN;
            e.x = s.button.x;
            e.y = s.button.y;
            ToCanvas(e.x, e.y);
            if (s.button.button == SDL_BUTTON_LEFT) {
                // Like a window class with double clicks: every second press is a double click.
                if (down) e.type = (s.button.clicks >= 2 && s.button.clicks % 2 == 0) ? EvType::LButtonDblClk : EvType::LButtonDown;
                else e.type = EvType::LButtonUp;
                return true;
            }
            if (s.button.button == SDL_BUTTON_RIGHT) {
                e.type = down ? EvType::RButtonDown : EvType::RButtonUp;
                return true;
            }
            return false;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = VirtualKeyOf(s.key.keysym.sym);
            if (vk == 0) return false;
            bool down = s.type == SDL_KEYDOWN;
            bool alt = (s.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
            bool ctrl = (s.key.keysym.mod & KMOD_CTRL) != 0;
            e.type = alt ? (down ? EvType::SysKeyDown : EvType::SysKeyUp) : (down ? EvType::KeyDown : EvType::KeyUp);
            e.key = vk;
            if (down && !alt) {
                // Characters that come with keys rather than with text input.
                int ch = 0;
                if (vk == VK_RETURN) ch = 13;
                else if (vk == VK_BACK) ch = 8;
                else if (vk == VK_TAB) ch = 9;
                else if (vk == VK_ESCAPE) ch = 27;
                else if (ctrl && vk >= VK_A && vk <= VK_Z) ch = vk - VK_A + 1;
                if (ch) {
                    Event c{EvType::Char};
                    c.ch = ch;
                    pending_.push_back(c);
                }
            }
            return true;
        }
        case SDL_TEXTINPUT: {
            if (SDL_GetModState() & KMOD_CTRL) return false;
            std::string t = Utf8To1252(s.text.text);
            for (unsigned char c : t) {
                Event ch{EvType::Char};
                ch.ch = c;
                pending_.push_back(ch);
            }
            return false;  // the loop picks them up from pending_
        }
        case SDL_WINDOWEVENT:
            switch (s.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    e.type = EvType::Activate;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    whole_ = true;
                    e.type = EvType::Paint;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    e.type = EvType::Size;
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    e.type = EvType::Moved;
                    e.x = s.window.data1;
                    e.y = s.window.data2;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    e.type = EvType::Size;
                    e.w = canvasW_;
                    e.h = canvasH_;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    e.type = EvType::CloseRequest;
                    return true;
                default:
                    return false;
            }
        case SDL_QUIT:
            e.type = EvType::CloseRequest;
            return true;
        default:
            return false;
    }
}

}  // namespace plat
