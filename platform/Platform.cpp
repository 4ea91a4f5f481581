/*
 * Holds the backend pointer and the system helpers that need no backend: text drawing, character
 * sets, files, starting the opener, PNG files and pixel copies. Text goes from Windows-1252
 * through UTF-8 to a font kept in one shared cache, and comes back as a coverage map. Pixels are
 * 0xRRGGBB words with the top row first, except the source of CopyToCanvas, which is packed 24-bit
 * with the bottom row first. SetBackend must run before Get. Most helpers report failure by a
 * false or empty result.
 */
#include "platform/Platform.h"

#include <SDL2/SDL_ttf.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <malloc.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

// SpawnOpener hands this on, so the opener runs with our own environment.
extern char** environ;

namespace plat {

namespace {
Backend* g_backend = nullptr;
}  // namespace

Backend& Get() {
    // A call without a backend is a fault of the caller: the program and
    // every test choose theirs before they start.
    if (!g_backend) {
        std::fprintf(stderr, "plat::Get(): no backend set\n");
        std::abort();
    }
    return *g_backend;
}
// Keeps just the address: the caller still owns the backend and must keep it alive while Get() can
// be called. After a null, the next Get() aborts.
void SetBackend(Backend* backend) { g_backend = backend; }

// ---------------------------------------------------------------- text ----

namespace {
bool FileReadable(const std::string& p) { return access(p.c_str(), R_OK) == 0; }

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which codes
    // from 0x80 up would be where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Owns the opened fonts. Nothing is evicted, so a pointer from Open stays valid until the cache is
// destroyed, and callers must not close it.
struct FontCache {
    bool ready = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    // The file chosen for each face and style: looked up once, not at every text.
    std::map<std::tuple<std::string, bool, bool>, std::string> files;
    // Fonts are closed first, because TTF_Quit shuts down the library they belong to.
    ~FontCache() {
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (ready) TTF_Quit();
    }
    // Starts SDL_ttf on the first call, settles the font file, then returns the cached font or
    // opens a new one. Null means that the library or the file could not be opened; neither
    // failure is remembered, so the next call tries again.
    TTF_Font* Open(const FontSpec& spec) {
        if (!ready) {
            if (TTF_Init() != 0) return nullptr;
            ready = true;
        }
        std::string file = spec.file;
        if (file.empty()) {
            // try_emplace inserts an empty name only for a new key, and its second member tells
            // whether it did. FontFileFor and its file checks thus run once per face, bold and
            // italic.
            auto chosen = files.try_emplace(std::make_tuple(spec.face, spec.bold, spec.italic));
            if (chosen.second) chosen.first->second = FontFileFor(spec);
            file = chosen.first->second;
        }
        // Bold and italic are not set here, since they come from the chosen file. With spec.file
        // given, they have no effect.
        int style = spec.underline ? TTF_STYLE_UNDERLINE : 0;
        int px = std::clamp(spec.pixelHeight, 1, 400);
        // The style is part of the key because it is set on the font object itself: plain and
        // underlined text of one file need separate objects.
        auto key = std::make_tuple(file + "#" + std::to_string(spec.faceIndex), px, style);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), px, spec.faceIndex);
        if (!f) return nullptr;
        TTF_SetFontStyle(f, style);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        fonts[key] = f;
        return f;
    }
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}
}  // namespace

// Picks by parts of the lower-case face name, and the first match wins: "DejaVu Sans Mono"
// contains "mono" and so gets LiberationMono. Unknown names such as "Arial" get LiberationSans.
std::string FontFileFor(const FontSpec& font) {
    static const char* kLib = "/usr/share/fonts/truetype/liberation2/";
    static const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
    std::string face = Lower(font.face);
    std::string file;
    const char* style = font.bold ? (font.italic ? "BoldItalic" : "Bold") : (font.italic ? "Italic" : "Regular");
    if (face.find("times") != std::string::npos || face.find("serif") != std::string::npos)
        file = std::string(kLib) + "LiberationSerif-" + style + ".ttf";
    else if (face.find("courier") != std::string::npos || face.find("mono") != std::string::npos)
        file = std::string(kLib) + "LiberationMono-" + style + ".ttf";
    else if (face.find("dejavu") != std::string::npos)
        file = std::string(kDejaVu) + (font.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    else
        file = std::string(kLib) + "LiberationSans-" + style + ".ttf";
    // If the wanted file cannot be read, DejaVu Sans stands in, first in the wanted weight and
    // then regular. The last name is returned unchecked, so opening it can still fail.
    if (FileReadable(file)) return file;
    file = std::string(kDejaVu) + (font.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    if (FileReadable(file)) return file;
    return std::string(kDejaVu) + "DejaVuSans.ttf";
}

// On a false result from Open both sizes are 0. Empty text succeeds with width 0 and the font's
// line height, without asking SDL_ttf to measure it.
bool MeasureText(const FontSpec& font, const std::string& text, int& w, int& h) {
    TTF_Font* f = Fonts().Open(font);
    w = h = 0;
    if (!f) return false;
    std::string utf8 = W1252ToUtf8(text);
    if (utf8.empty()) {
        h = TTF_FontHeight(f);
        return true;
    }
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return false;
    return true;
}

bool RenderText(const FontSpec& font, const std::string& text, TextImage& out) {
    return RenderTextUtf8(font, W1252ToUtf8(text), out);
}

// Draws the text in white and keeps just the alpha channel, so the caller can apply a colour of
// its own. out is reset first, so it holds no older image after a failure.
bool RenderTextUtf8(const FontSpec& font, const std::string& utf8, TextImage& out) {
    out = TextImage{};
    TTF_Font* f = Fonts().Open(font);
    if (!f) return false;
    // SDL_ttf refuses to render text of zero width, so empty text is answered here with a height
    // and no coverage.
    if (utf8.empty()) {
        out.height = TTF_FontHeight(f);
        return true;
    }
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!s) return false;
    // A fixed pixel format puts alpha in the top byte of each 32-bit word, where the loop below
    // takes it with a shift by 24.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.width = c->w;
    out.height = c->h;
    out.coverage.resize(static_cast<size_t>(c->w) * c->h);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y) {
        // Rows are found through pitch, in bytes, because a surface may pad its rows beyond width
        // * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x) out.coverage[static_cast<size_t>(y) * c->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

// ------------------------------------------------------ character sets ----

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes.
const uint16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, enough for code points up to 0xFFFF and so for the whole table
// above. The euro sign 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string W1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        uint32_t cp = c;
        // Outside 0x80..0x9F a Windows-1252 code equals its Unicode code point; inside, the table
        // decides, and an unassigned code becomes '?'.
        if (c >= 0x80 && c < 0xA0) cp = k1252High[c - 0x80] ? k1252High[c - 0x80] : '?';
        AppendUtf8(out, cp);
    }
    return out;
}

// Decodes one sequence at a time, then maps it back. E2 82 AC gives 0x20AC, found at table index
// 0, so the result is the byte 0x80.
std::string Utf8To1252(const std::string& utf8) {
    std::string out;
    size_t i = 0, n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp;
        int len;
        // The lead byte tells the length and supplies the top bits. A stray continuation byte
        // matches no case and costs one '?'.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        // A sequence cut off by the end of the text gives a single '?' and ends the conversion.
        if (i + len > n) { out += '?'; break; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(utf8[i + k]);
            if ((d & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read again: C3 41
        // gives "?A".
        if (!ok) { out += '?'; ++i; continue; }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += static_cast<char>(cp); continue; }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (k1252High[k] == cp && cp != 0) { mapped = static_cast<char>(0x80 + k); break; }
        out += mapped;
    }
    return out;
}

// --------------------------------------------------------------- files ----

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    // Without FNM_PERIOD, a leading dot is matched by "*" like any other character, so hidden
    // names are found too.
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// A folder that cannot be opened gives an empty list, just like one without matches. An empty dir
// means the current folder.
std::vector<std::string> ListDir(const std::string& dir, const std::string& pattern, bool wantDirs) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesPattern(pattern, name)) continue;
        struct stat st {};
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
        // stat follows symbolic links: a link to a folder counts as a folder, and a broken link is
        // left out.
        if (stat(full.c_str(), &st) != 0) continue;
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir != wantDirs) continue;
        names.push_back(name);
    }
    closedir(d);
    // readdir promises no order. This one compares bytes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void ReleaseFreeMemory() { malloc_trim(0); }

// Doubles the buffer while getcwd reports that it is too small (ERANGE). Any other error, or a
// path too long even for the 2 MiB buffer, gives ".".
std::string CurrentDirectory() {
    std::vector<char> buf(256);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool RenameByLink(const std::string& from, const std::string& to) {
    // link fails when the new name exists, and that is what keeps this from replacing a file.
    // Until the unlink below, both names lead to the same file.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) != 0) {
        // The clean-up call may change errno, so the reason of the first failure is kept for the
        // caller.
        int saved = errno;
        unlink(to.c_str());  // the old name still holds the file
        errno = saved;
        return false;
    }
    return true;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only a file system (or kernel) without the flag gets the fallback; an
    // existing target, a missing source or a read-only folder stay failures.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    return RenameByLink(from, to);
}

bool ChangeDirectory(const std::string& dir) { return !dir.empty() && chdir(dir.c_str()) == 0; }

std::string ExecutableDirectory() {
    std::vector<char> buf(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "";
        // readlink cuts a long path without an error and adds no terminator. A result that fills
        // the buffer may therefore be cut, and is read again with twice the room.
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            if (slash == std::string::npos) return "";
            // For a program directly in the root, the slash itself must stay, or the folder would
            // be empty.
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        if (buf.size() > (1u << 20)) return "";
        buf.resize(buf.size() * 2);
    }
}

// True means that the opener was started, not that it managed to open the address.
bool SpawnOpener(const std::string& address) {
    if (address.empty()) return false;
    std::string prog = "xdg-open";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(address.c_str()), nullptr};
    // The opener gets no descriptor of ours (the window's connection, open
    // files) and reads nothing from our input.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Descriptors 1 and 2 stay open, so the opener's messages still go where ours go.
    bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    pid_t pid = 0;
    bool started = ready && posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    // The opener may take its time (it can wait for the browser); a thread of
    // its own reaps it, so that no dead child stays behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// ----------------------------------------------------------------- png ----

bool WritePng(const std::string& path, const uint32_t* rgb, int w, int h) {
    if (!rgb || w <= 0 || h <= 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        // libpng wants the bytes red, green, blue: 0x112233 is stored as 11 22 33.
        bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGB;
    // Written under a second name and then renamed over path, so a failed write leaves an older
    // picture as it was.
    std::string tmp = path + ".tmp";
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, bytes.data(), w * 3, nullptr)) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// rgb, w and h are set only after the whole picture has been decoded, so a failure leaves them
// unchanged.
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& w, int& h) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts to three bytes per pixel.
    img.format = PNG_FORMAT_RGB;
    // The limit comes before the allocation, since the header alone decides its size. Leaving here
    // skips png_image_finish_read, which would release the reader, so it is freed by hand.
    if (img.width > 16384 || img.height > 16384) {
        png_image_free(&img);
        return false;
    }
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, bytes.data(), 0, nullptr)) return false;
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    rgb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint32_t(bytes[i * 3]) << 16) | (uint32_t(bytes[i * 3 + 1]) << 8) | bytes[i * 3 + 2];
    return true;
}

namespace {

bool HasAvx2() {
#if defined(__GNUC__) && defined(__x86_64__)
    // Called explicitly because this runs while globals are being initialised.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool g_avx2 = HasAvx2();

#if defined(__GNUC__) && defined(__x86_64__)
// Eight pixels a step: two loads of 16 bytes (4 pixels and 4 bytes more, so
// ten pixels must remain), one shuffle spreads each lane's pixels to 32 bits.
__attribute__((target("avx2"))) int CopyRowAvx2(const uint8_t* s, uint32_t* d, int w, uint32_t extra) {
    // Each index names a source byte within its own 16-byte lane, and -1 writes a zero. Blue,
    // green, red, 0 reads as 0x00RRGGBB on this little-endian processor.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i more = _mm256_set1_epi32(static_cast<int>(extra));
    int col = 0;
    // Returns the number of pixels done, a multiple of 8. For w = 20 it steps at 0 and 8 and
    // returns 16, leaving four to the caller; below 10 it does nothing.
    for (; col + 10 <= w; col += 8, s += 24) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // The shuffle cannot move bytes across lanes, so the second load starts at pixel 4, byte
        // 12. It ends at byte 28, within the 30 bytes of ten pixels.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
        const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + col), _mm256_or_si256(_mm256_shuffle_epi8(v, spread), more));
    }
    return col;
}
#endif

}  // namespace

bool UseAvx2() { return g_avx2; }

// Asks the processor again, so that a request to turn it on cannot select instructions it lacks.
void SetUseAvx2(bool on) { g_avx2 = on && HasAvx2(); }

Area CopyToCanvas(const PixelView& src, int srcX, int srcY, int w, int h, int dstX, int dstY, uint32_t* dst,
                  int dstW, int dstH, uint32_t extra) {
    if (!src.bits || !dst) return {};
    // A negative start is cut off on both sides at once: srcX = -5, w = 20, dstX = 10 becomes srcX
    // = 0, w = 15, dstX = 15. The canvas steps below only raise srcX and srcY, so neither becomes
    // negative again.
    if (srcX < 0) { dstX -= srcX; w += srcX; srcX = 0; }
    if (srcY < 0) { dstY -= srcY; h += srcY; srcY = 0; }
    if (dstX < 0) { srcX -= dstX; w += dstX; dstX = 0; }
    if (dstY < 0) { srcY -= dstY; h += dstY; dstY = 0; }
    // With all starts at 0 or above, the far edges are a plain minimum. An area wholly outside
    // ends with w or h at 0 or less.
    w = std::min({w, src.width - srcX, dstW - dstX});
    h = std::min({h, src.height - srcY, dstH - dstY});
    if (w <= 0 || h <= 0) return {};
    for (int row = 0; row < h; ++row) {
        // Turns the image upside down: in an image 100 rows high, image row 0 is stored row 99.
        const uint8_t* s = src.bits + static_cast<size_t>(src.height - 1 - (srcY + row)) * src.stride + srcX * 3;
        uint32_t* d = dst + static_cast<size_t>(dstY + row) * dstW + dstX;
        // Eight-byte loads, two pixels each, while at least two more pixels
        // follow (so no load passes the store's end), then four-byte loads for
        // all but the last pixel.
        int col = 0;
#if defined(__GNUC__) && defined(__x86_64__)
        if (g_avx2) {
            col = CopyRowAvx2(s, d, w, extra);
            s += col * 3;
        }
#endif
        const uint64_t extra2 = extra | (uint64_t(extra) << 32);
        // For w = 7 on the plain path, this copies pixels 0 to 3, the next loop copies 4 and 5,
        // and the last line copies 6.
        for (; col + 6 <= w; col += 4, s += 12) {
            uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + 6, 8);
            // The low 24 bits are the first pixel. The next 24 move up by 8 to start at bit 32,
            // and the two surplus bytes are masked off.
            a = (a & 0xFFFFFFu) | ((a << 8) & 0xFFFFFF00000000u) | extra2;
            b = (b & 0xFFFFFFu) | ((b << 8) & 0xFFFFFF00000000u) | extra2;
            std::memcpy(d + col, &a, 8);
            std::memcpy(d + col + 2, &b, 8);
        }
        for (; col + 1 < w; ++col, s += 3) {
            uint32_t v;
            std::memcpy(&v, s, 4);
            d[col] = extra | (v & 0xFFFFFFu);
        }
        // Exactly one pixel is left here, as w is at least 1 and the loops above stop short of the
        // last. It is read by single bytes, because a four-byte load would reach past it.
        d[col] = extra | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
    }
    return {dstX, dstY, w, h};
}

}  // namespace plat
