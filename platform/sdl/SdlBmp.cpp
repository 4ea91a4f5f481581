// .bmp files through SDL's own reader. The file is read whole (regular files
// only, bounded) and its header's size is checked before SDL sees it, so a
// damaged header cannot ask for gigabytes.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace plat {

namespace {

constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 26;
constexpr size_t kMaxFileSize = 512u << 20;

long long LittleEndian(const std::vector<unsigned char>& d, size_t at, int bytes) {
    unsigned long long v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d[at + i];
    if (bytes == 2) return static_cast<int16_t>(v);
    return static_cast<int32_t>(v);
}

// The image size that the header claims is one that the engine can hold.
bool SizeFits(const std::vector<unsigned char>& d) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    long long header = LittleEndian(d, 14, 4);
    long long w = 0, h = 0;
    if (header == 12) {
        w = LittleEndian(d, 18, 2);
        h = LittleEndian(d, 20, 2);
    } else {
        w = LittleEndian(d, 18, 4);
        h = std::llabs(LittleEndian(d, 22, 4));
    }
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

}  // namespace

bool ReadBmp(const std::string& path, std::vector<uint32_t>& rgb, int& w, int& h) {
    std::vector<unsigned char> data;
    if (!ReadRegularFile(path, data, kMaxFileSize) || !SizeFits(data)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    bool ok = SDL_LockSurface(s) == 0;
    if (ok) {
        w = s->w;
        h = s->h;
        rgb.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) rgb[static_cast<size_t>(y) * w + x] = row[x] & 0xFFFFFF;
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace plat
