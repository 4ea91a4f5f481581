#include "engine/OBitmap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

// constinit demands constant initialisation, so these three are ready before any constructor of a
// global object in another file runs.
constinit OPen ThePen;
constinit OBrush TheBrush;
// Text drawing and measuring both read this font at the time of the call, so set it before either,
// and leave it alike for both if the measure is to fit.
constinit OFont TheFont;

namespace {

// Larger images are refused: sizes come from data files, and a garbage header
// must not be able to ask for gigabytes.
constexpr int kMaxSide = 16384;
// 16384 x 4096 just fits, 16384 x 16384 does not. At three bytes a pixel this also keeps byte
// offsets within an int.
constexpr long long kMaxPixels = 1LL << 26;

// Blue lies first in memory, so the result is 0xRRGGBB with a zero top byte and compares directly
// with a colour key.
inline uint32_t Load3(const uint8_t* p) {
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

inline void Store3(uint8_t* p, int rgb) {
    p[0] = uint8_t(rgb);
    p[1] = uint8_t(rgb >> 8);
    p[2] = uint8_t(rgb >> 16);
}

// D = S + floor((D - S) * m / 256); the shift of a negative value floors.
inline uint8_t Blend(int s, int d, int m) { return uint8_t(s + (((d - s) * m) >> 8)); }

// m is the share of the destination: s = 200, d = 100, m = 128 gives 150. m = 255 is not quite
// "keep": s = 0, d = 100 gives 99, so a caller that wants the pixel untouched has to skip it.
inline void BlendPixel(const uint8_t* s, uint8_t* d, int m) {
    d[0] = Blend(s[0], d[0], m);
    d[1] = Blend(s[1], d[1], m);
    d[2] = Blend(s[2], d[2], m);
}

// A run of n pixels blended by the mask bytes mk plus the level L (mask + L
// >= 255 skips the pixel) or, without mk, by the constant m = L.
void BlendRun(const uint8_t* s, uint8_t* d, int n, const uint8_t* mk, int L) {
    // The level is added to each mask byte: mask 100 and level 60 blend with 160, while mask 200
    // and level 60 reach 260 and leave the pixel alone.
    for (int i = 0; i < n; ++i, s += 3, d += 3) {
        const int m = mk ? mk[i] + L : L;
        if (m < 255) BlendPixel(s, d, m);
    }
}

// Blends n bytes by weights of their own: 0 copies the source byte, 255 keeps
// the destination byte, 1..254 blend as above. s + floor((d - s) * m / 256)
// equals (s * (256 - m) + d * m) >> 8, which stays below 65536 and so fits
// 16-bit lanes; a weight of 255 counts as 256, which gives d unchanged, so
// every weight shares one formula and vector steps need no branch. Bytes that
// are kept (a span's padding) are written back as they were.
inline void BlendSpanTail(const uint8_t* s, uint8_t* d, const uint8_t* w, int j, int n) {
    // Finishes what the vector steps left, from byte j on; with j = 0 it does the whole span.
    for (; j < n; ++j) {
        const int m = w[j] == 255 ? 256 : w[j];
        d[j] = uint8_t((s[j] * (256 - m) + d[j] * m) >> 8);
    }
}

#if defined(__SSE2__)
// The compare yields -1 in lanes that hold 255, and subtracting it makes them 256. The sum reaches
// at most 255 * 256 = 65280, which is past the signed range, so the shift has to be the logical
// one.
inline __m128i BlendSpanHalf(__m128i s, __m128i d, __m128i w) {
    const __m128i k256 = _mm_set1_epi16(256);
    w = _mm_sub_epi16(w, _mm_cmpeq_epi16(w, _mm_set1_epi16(255)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, _mm_sub_epi16(k256, w)), _mm_mullo_epi16(d, w)), 8);
}

// Does whole 16-byte steps only and returns the first byte not done, so that the caller can go on
// from there.
inline int BlendSpan16(const uint8_t* s, uint8_t* d, const uint8_t* w, int j, int n) {
    const __m128i zero = _mm_setzero_si128();
    for (; j + 16 <= n; j += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        const __m128i wv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + j));
        const __m128i lo = BlendSpanHalf(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero),
                                         _mm_unpacklo_epi8(wv, zero));
        const __m128i hi = BlendSpanHalf(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero),
                                         _mm_unpackhi_epi8(wv, zero));
        // The lanes hold 0..255 after the shift, so the saturating pack changes no value; it puts
        // the low and high halves back in byte order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_packus_epi16(lo, hi));
    }
    return j;
}
#endif

// The weights of a span's last part (n < step bytes), then 255s: one more
// whole step keeps the bytes past the span.
inline void KeepPast(const uint8_t* w, int n, uint8_t* keep, int step) {
    // n must not exceed step, or the copy would run past the buffer.
    std::memset(keep, 255, static_cast<size_t>(step));
    std::memcpy(keep, w, static_cast<size_t>(n));
}

#if defined(__SSE2__)
// (Apart, so that the common calls need no buffer on the stack.)
__attribute__((noinline)) void BlendLastStep16(const uint8_t* s, uint8_t* d, const uint8_t* w, int n) {
    // Reads 16 bytes from s and writes 16 to d whatever n is, so both buffers must reach that far.
    // The weights come from the local buffer, so w needs only n bytes.
    uint8_t keep[16];
    KeepPast(w, n, keep, 16);
    BlendSpan16(s, d, keep, 0, 16);
}
#endif

// With `overrun`, the stores reach 32 bytes past the last whole step, so the
// rest of the span is one more vector step.
void BlendSpanPlain(const uint8_t* s, uint8_t* d, const uint8_t* w, int n, bool overrun) {
    // When n is a multiple of the step nothing is left, and neither ending does any work. Without
    // SSE2 the byte loop does it all and `overrun` has no effect.
    int j = 0;
#if defined(__SSE2__)
    j = BlendSpan16(s, d, w, j, n);
    if (j < n && overrun) {
        BlendLastStep16(s + j, d + j, w + j, n - j);
        return;
    }
#endif
    BlendSpanTail(s, d, w, j, n);
}

#if defined(__GNUC__) && defined(__x86_64__)
// Tells PickSpanBlender that the AVX2 version has been compiled in.
#define TAMAREL_SPAN_AVX2 1
// The same in 32-byte steps where the processor has AVX2 (chosen at run time;
// the lanes unpack and pack within their 128-bit halves, so bytes keep their
// places). Integer arithmetic: the pixels are the same on every path.
__attribute__((target("avx2"))) inline __m256i BlendSpanHalf256(__m256i s, __m256i d, __m256i w) {
    w = _mm256_sub_epi16(w, _mm256_cmpeq_epi16(w, _mm256_set1_epi16(255)));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, _mm256_sub_epi16(_mm256_set1_epi16(256), w)), _mm256_mullo_epi16(d, w)),
        8);
}

// The 32-byte twin of BlendSpan16, with the same contract: it returns where it stopped.
__attribute__((target("avx2"), always_inline)) inline int BlendSpan32(const uint8_t* s, uint8_t* d, const uint8_t* w,
                                                                      int j, int n) {
    const __m256i zero = _mm256_setzero_si256();
    for (; j + 32 <= n; j += 32) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
        const __m256i wv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + j));
        const __m256i lo = BlendSpanHalf256(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero),
                                            _mm256_unpacklo_epi8(wv, zero));
        const __m256i hi = BlendSpanHalf256(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero),
                                            _mm256_unpackhi_epi8(wv, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), _mm256_packus_epi16(lo, hi));
    }
    return j;
}

// As BlendLastStep16, but s and d must reach 32 bytes.
__attribute__((target("avx2"), noinline)) void BlendLastStep32(const uint8_t* s, uint8_t* d, const uint8_t* w, int n) {
    uint8_t keep[32];
    KeepPast(w, n, keep, 32);
    BlendSpan32(s, d, keep, 0, 32);
}

__attribute__((target("avx2"))) void BlendSpanAvx2(const uint8_t* s, uint8_t* d, const uint8_t* w, int n,
                                                   bool overrun) {
    // Without `overrun` the rest shrinks in stages: 60 bytes are one step of 32, one of 16 and 12
    // single bytes.
    int j = BlendSpan32(s, d, w, 0, n);
    if (j < n && overrun) {
        BlendLastStep32(s + j, d + j, w + j, n - j);
        return;
    }
    j = BlendSpan16(s, d, w, j, n);
    BlendSpanTail(s, d, w, j, n);
}
#endif

using SpanBlender = void (*)(const uint8_t*, uint8_t*, const uint8_t*, int, bool);

SpanBlender PickSpanBlender() {
#if defined(TAMAREL_SPAN_AVX2)
    // This test is what keeps AVX2 instructions from a processor that lacks them; do not call
    // BlendSpanAvx2 around it.
    if (plat::UseAvx2()) return BlendSpanAvx2;
#endif
    return BlendSpanPlain;
}

// Spans: an opaque run at least this long is a copy of its own; a transparent
// gap at least this long ends a blend span. Shorter ones cost less blended
// along than a call of their own.
constexpr int kCopyRun = 16;
// A gap of 7 transparent pixels inside a blend is thus carried along with weights of 255, while a
// gap of 8 starts a new span.
constexpr int kGapRun = 8;

// The span table of a surface's mask (see OSurface), made once per mask.
void MakeMaskSpans(const OSurface& cs) {
    // A finished table has h + 1 row entries, so an empty one means not made yet, or dropped
    // since.
    if (!cs.rowSpans.empty()) return;
    OSurface& s = const_cast<OSurface&>(cs);  // a cache of the mask, not a change
    const int w = s.width, h = s.height;
    // The spans of row y are those from rowSpans[y] up to rowSpans[y + 1]; the entry added after
    // the loop closes the last row.
    s.rowSpans.reserve(size_t(h) + 1);
    auto runOf = [](const uint8_t* m, int i, int w, uint8_t v) {
        int j = i;
        while (j < w && m[j] == v) ++j;
        return j - i;
    };
    for (int y = 0; y < h; ++y) {
        s.rowSpans.push_back(static_cast<uint32_t>(s.spans.size()));
        const uint8_t* m = s.mask.data() + static_cast<size_t>(h - 1 - y) * w;
        int i = 0;
        while (i < w) {
            i += runOf(m, i, w, 255);
            if (i >= w) break;
            const int opaque = runOf(m, i, w, 0);
            // Example: a row of 255, 128, forty zeros, 128, 255 becomes a blend of 1 pixel at 1, a
            // copy of 40 at 2 and a blend of 1 at 42. Both transparent ends are left out.
            if (opaque >= kCopyRun) {
                s.spans.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(opaque), true, 0});
                i += opaque;
                continue;
            }
            // The blend span grows over mixed pixels, short gaps and short opaque runs. It takes
            // at least one pixel: the one at i is not transparent, and if it is opaque its run is
            // too short to break on. So the outer loop moves on.
            int j = i;
            while (j < w) {
                if (m[j] == 255) {
                    const int gap = runOf(m, j, w, 255);
                    // A gap that reaches the right edge ends the span however short it is, as
                    // nothing follows it to blend.
                    if (gap >= kGapRun || j + gap >= w) break;
                    j += gap;
                } else if (m[j] == 0) {
                    const int run = runOf(m, j, w, 0);
                    if (run >= kCopyRun) break;
                    j += run;
                } else {
                    ++j;
                }
            }
            // The offset is taken before the weights are appended, so it names the first weight of
            // this span. Positions fit 16 bits because a side is at most 16384.
            s.spans.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(j - i), false,
                               static_cast<uint32_t>(s.spanWeights.size())});
            // Each mask byte is stored three times, once for each colour byte, so the blenders
            // need no notion of pixels.
            for (int k = i; k < j; ++k) s.spanWeights.insert(s.spanWeights.end(), 3, m[k]);
            const size_t bytes = static_cast<size_t>(j - i) * 3, pad = OSurface::kSpanPad;
            // Fills up to a multiple of the pad with "keep" weights. With a pad of 32, ten pixels
            // have 30 weights and get 2 more; the outer remainder makes it 0 when they already
            // fit.
            s.spanWeights.insert(s.spanWeights.end(), (pad - bytes % pad) % pad, 255);
            i = j;
        }
    }
    s.rowSpans.push_back(static_cast<uint32_t>(s.spans.size()));
}

// The run table of a surface's mask (see OSurface), made once per mask.
void MakeMaskRuns(const OSurface& cs) {
    // Unlike the spans, these runs split wherever opaque and half-transparent pixels meet, because
    // a level above 0 treats the two differently: 255, 128, 0, 0, 255 gives a blended run of 1 at
    // 1 and an opaque run of 2 at 2.
    if (!cs.rowRuns.empty()) return;
    OSurface& s = const_cast<OSurface&>(cs);  // a cache of the mask, not a change
    const int w = s.width, h = s.height;
    s.rowRuns.reserve(size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        s.rowRuns.push_back(static_cast<uint32_t>(s.runs.size()));
        const uint8_t* m = s.mask.data() + static_cast<size_t>(h - 1 - y) * w;
        int i = 0;
        while (i < w) {
            if (m[i] == 255) {
                ++i;
                continue;
            }
            const bool opaque = m[i] == 0;
            int j = i + 1;
            while (j < w && (opaque ? m[j] == 0 : (m[j] != 0 && m[j] != 255))) ++j;
            s.runs.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(j - i), opaque});
            i = j;
        }
    }
    s.rowRuns.push_back(static_cast<uint32_t>(s.runs.size()));
}

// Swapping with an empty vector also gives the memory back, which clear() need not do. Call it
// before the mask may change, or draws would go on using the old shape.
void DropMaskRuns(OSurface& s) {
    std::vector<OSurface::MaskRun>().swap(s.runs);
    std::vector<uint32_t>().swap(s.rowRuns);
    std::vector<OSurface::MaskSpan>().swap(s.spans);
    std::vector<uint32_t>().swap(s.rowSpans);
    std::vector<uint8_t>().swap(s.spanWeights);
}

// Windows' MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits, so it cannot overflow. 10 * 96 / 72 is 13.33 and gives 13,
    // 11 * 96 / 72 is 14.67 and gives 15. c must be positive.
    long long p = static_cast<long long>(a) * b;
    long long r = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
    return static_cast<int>(r);
}

// A source area and where it lands in the destination.
struct Span {
    int sx, sy;  // top-left in the source image
    int dx, dy;  // top-left in the destination image
    int w, h;
};

// x, y is where the source's own corner would land; a part only limits which pixels are taken and
// does not move them there. A source 44 wide at x = -10 gives sx 10, dx 0 and w 34. The sums are
// 64-bit, so extreme positions do not wrap. False means nothing is visible and s is unset.
bool Place(int sw, int sh, int dw, int dh, long long x, long long y, const RECT* part, Span& s) {
    long long l = 0, t = 0, r = sw, b = sh;
    if (part) {
        l = std::max<long long>(l, part->left);
        t = std::max<long long>(t, part->top);
        r = std::min<long long>(r, part->right);
        b = std::min<long long>(b, part->bottom);
    }
    if (l >= r || t >= b) return false;
    long long dx0 = std::max<long long>(x + l, 0), dy0 = std::max<long long>(y + t, 0);
    long long dx1 = std::min<long long>(x + r, dw), dy1 = std::min<long long>(y + b, dh);
    if (dx0 >= dx1 || dy0 >= dy1) return false;
    s.sx = int(dx0 - x);
    s.sy = int(dy0 - y);
    s.dx = int(dx0);
    s.dy = int(dy0);
    s.w = int(dx1 - dx0);
    s.h = int(dy1 - dy0);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- ODib ----

ODib::ODib(int width, int height) {
    // A refused size leaves the section without pixels; there is no exception, so the maker has to
    // look at bits_.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels)
        return;
    // Rows are rounded up to 4 bytes: a width of 5 needs 15 bytes and takes 16.
    int stride = ((width * 24 + 31) & ~31) / 8;
    // The spare row and the 4 bytes after it let DrawSmooth read the neighbours above and to the
    // right of the top row without leaving the buffer.
    size_t size = static_cast<size_t>(stride) * (height + 1) + 4;
    bits_ = new (std::nothrow) uint8_t[size]();
    if (!bits_) return;
    width_ = width;
    height_ = height;
    stride_ = stride;
}

ODib::~ODib() { delete[] bits_; }

// A section lives while it is held or a surface uses it, and whichever count runs out last deletes
// it. It must therefore come from new, and the caller must not touch it after giving up its share.
void ODib::Release() {
    if (--holds_ <= 0 && users_ <= 0) delete this;
}

void ODib::DropUser() {
    if (--users_ <= 0 && holds_ <= 0) delete this;
}

// -------------------------------------------------------------- OBitmap ----

OBitmap::OBitmap() : surface_(new OSurface) {}

OBitmap::OBitmap(int w, int h, ODib* shared) : surface_(new OSurface) { Create(w, h, -1, shared); }

// (With a source no surface of its own is made only to be dropped again.)
OBitmap::OBitmap(const OBitmap* source) : surface_(source ? nullptr : new OSurface) { ShareFrom(source); }

OBitmap::~OBitmap() { ReleaseSurface(); }

// count is the number of further owners, so 0 means this bitmap is the only one and takes the
// surface with it. Afterwards surface_ is null, and the caller has to put in another before any
// other method is used.
void OBitmap::ReleaseSurface() {
    if (!surface_) return;
    if (surface_->count > 0) {
        --surface_->count;
    } else {
        if (surface_->section) surface_->section->DropUser();
        delete surface_;
    }
    surface_ = nullptr;
}

// Lets go of the old surface first; bitmaps that shared it keep it. On failure the bitmap has an
// empty surface, so HasPixels is false and draws do nothing. A fill of -1 keeps the present fill
// colour.
bool OBitmap::Create(int w, int h, int fill, ODib* shared) {
    ReleaseSurface();
    surface_ = new OSurface;
    if (fill != -1) fillColor = fill;
    ODib* dib = shared ? shared : new ODib(w, h);
    // In a shared section each bitmap takes the next free columns: with 300 columns and the cursor
    // at 260, a width of 44 is refused. A smaller height is allowed.
    bool fits = dib->bits_ && w > 0 && h > 0 && w <= dib->width_ - dib->cursor_ && h <= dib->height_;
    if (fits) {
        surface_->width = w;
        surface_->height = h;
        surface_->stripX = dib->cursor_;
        surface_->section = dib;
        dib->cursor_ += w;
        // The use is counted before the own hold is released below; the other way round, Release
        // would delete the section just taken. If the size did not fit there is no user, and
        // Release frees it.
        ++dib->users_;
    }
    if (!shared) dib->Release();
    error_ = !fits;
    if (!fits) return false;
    Fill();
    return true;
}

bool OBitmap::ShareFrom(const OBitmap* source) {
    if (!source) return false;
    // Sharing with itself must not release first: as sole owner it would delete the very surface
    // it is about to take.
    if (source->surface_ != surface_) {
        ReleaseSurface();
        surface_ = source->surface_;
        ++surface_->count;
    }
    error_ = source->error_;
    // Level, key and offsets belong to the bitmap, not to the surface, so each sharer can change
    // its own afterwards. Pixels and mask stay common.
    level = source->level;
    colorKey_ = source->colorKey_;
    xOffset = source->xOffset;
    yOffset = source->yOffset;
    return true;
}

bool OBitmap::DeepCopy(const OBitmap* source) {
    if (!source || !source->HasPixels()) return false;
    // Create would drop the pixels that are to be copied. Another bitmap sharing this surface is
    // no problem, as it keeps its own hold on them.
    if (source == this) return true;
    const int w = source->Width(), h = source->Height();
    if (!Create(w, h, source->fillColor, nullptr)) return false;
    // Row by row, because the source may be a strip of a wider section and so have another stride.
    for (int y = 0; y < h; ++y) std::memcpy(GetRow(y), source->GetRow(y), static_cast<size_t>(w) * 3);
    if (!source->surface_->mask.empty()) surface_->mask = source->surface_->mask;
    level = source->level;
    colorKey_ = source->colorKey_;
    xOffset = source->xOffset;
    yOffset = source->yOffset;
    return true;
}

bool OBitmap::HasPixels() const { return surface_->section != nullptr; }

// The stride of the whole section: for a strip in a shared one it can be far more than three times
// the width.
int OBitmap::Stride() const { return surface_->section ? surface_->section->stride_ : 0; }

// Points to the left end of the bottom picture row, which is the first one stored.
uint8_t* OBitmap::GetBits() const {
    const OSurface* s = surface_;
    if (!s->section) return nullptr;
    return s->section->bits_ + static_cast<size_t>(s->stripY) * s->section->stride_ +
           static_cast<size_t>(s->stripX) * 3;
}

// In a bitmap 56 high, row 0 lies 55 strides in and row 55 at offset 0.
int OBitmap::Offset(int x, int y) const { return (Height() - 1 - y) * Stride() + x * 3; }

uint8_t* OBitmap::GetRow(int y) const {
    assert(y >= 0 && y < Height());
    if (y < 0 || y >= Height()) return nullptr;
    return GetBits() + Offset(0, y);
}

plat::PixelView OBitmap::View() const {
    plat::PixelView v;
    if (!HasPixels()) return v;
    v.bits = GetBits();
    v.stride = Stride();
    v.width = Width();
    v.height = Height();
    return v;
}

uint8_t* OBitmap::GetMask() const {
    if (surface_->mask.empty()) return nullptr;
    // Dropping the tables covers writes made before the next draw. That draw builds them again, so
    // a later write needs a fresh call and not a pointer kept from before.
    DropMaskRuns(*surface_);  // the caller may write to it
    return surface_->mask.data();
}

uint8_t* OBitmap::CreateMask() {
    if (!HasPixels()) return nullptr;
    const size_t w = static_cast<size_t>(Width());
    DropMaskRuns(*surface_);
    // The extra w + 1 bytes are what DrawSmooth reads above and to the right of the top row: the
    // last index it touches is w * h + w. At 255 they count as transparent, as does the whole mask
    // until it is filled in.
    surface_->mask.assign(w * Height() + w + 1, 255);
    return surface_->mask.data();
}

void OBitmap::FreeMask() {
    DropMaskRuns(*surface_);
    std::vector<uint8_t>().swap(surface_->mask);
}

void OBitmap::Fill(const RECT* part) {
    if (part) FillClipped(part->left, part->top, part->right, part->bottom, fillColor);
    else FillClipped(0, 0, Width(), Height(), fillColor);
}

void OBitmap::FillClipped(int l, int t, int r, int b, int rgb) {
    if (!HasPixels()) return;
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, Width());
    b = std::min(b, Height());
    if (l >= r || t >= b) return;
    const size_t n = static_cast<size_t>(r - l) * 3;
    uint8_t* first = GetBits() + Offset(l, t);
    for (uint8_t* p = first; p < first + n; p += 3) Store3(p, rgb);
    const int stride = Stride();
    uint8_t* row = first;
    for (int y = t + 1; y < b; ++y) {
        row -= stride;
        std::memcpy(row, first, n);
    }
}

void OBitmap::SetColorKey(int rgb) {
    // -1 means the colour of the top-left pixel. Without pixels it stays -1, which the draws take
    // as no key.
    if (rgb == -1) rgb = HasPixels() ? GetPixel(0, 0) : -1;
    colorKey_ = rgb;
}

void OBitmap::SetPixel(int x, int y, int rgb) {
    assert(x >= 0 && y >= 0 && x < Width() && y < Height());
    // Where assertions are compiled out, a position outside is ignored here, and GetPixel answers
    // 0, the same as for a black pixel.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Store3(GetBits() + Offset(x, y), rgb);
}

int OBitmap::GetPixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < Width() && y < Height());
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return static_cast<int>(Load3(GetBits() + Offset(x, y)));
}

// ------------------------------------------ files, copies and shapes ----

bool OBitmap::LoadBmp(const char* path, bool keyTopLeft) {
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    if (!path || !plat::ReadBmp(path, rgb, w, h)) return false;
    if (!Create(w, h, -1, nullptr)) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = GetRow(y);
        const uint32_t* src = rgb.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x, d += 3) Store3(d, static_cast<int>(src[x]));
    }
    if (keyTopLeft) SetColorKey(-1);
    return true;
}

bool OBitmap::MaskFromRenderings(const OBitmap* onBlack, const OBitmap* onWhite) {
    if (!onBlack || !onWhite || !onBlack->HasPixels() || !onWhite->HasPixels()) return false;
    const int w = onBlack->Width(), h = onBlack->Height();
    if (onWhite->Width() != w || onWhite->Height() != h) return false;
    OBitmap made;
    if (!made.Create(w, h, onBlack->fillColor, nullptr) || !made.CreateMask()) return false;
    uint8_t* mask = made.surface_->mask.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* b = onBlack->GetRow(y);
        const uint8_t* wh = onWhite->GetRow(y);
        uint8_t* d = made.GetRow(y);
        uint8_t* m = mask + static_cast<size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x, b += 3, wh += 3, d += 3) {
            int diff = 0;
            for (int k = 0; k < 3; ++k) diff += wh[k] - b[k];
            const int t = std::clamp(diff / 3, 0, 255);
            m[x] = uint8_t(t);
            // Over black a masked draw gives S * (256 - t) / 256.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::min(255, b[k] * 256 / (256 - t)));
        }
    }
    ReleaseSurface();
    surface_ = made.surface_;
    made.surface_ = new OSurface;
    error_ = false;
    fillColor = onBlack->fillColor;
    return true;
}

bool OBitmap::SmoothFrom(const OBitmap* source) {
    if (!source || !source->HasPixels() || source == this) return false;
    const int sw = source->Width(), sh = source->Height();
    OBitmap made;
    if (!made.Create(sw + 1, sh + 1, source->fillColor, nullptr)) return false;
    const uint8_t* smask = source->surface_->mask.empty() ? nullptr : source->surface_->mask.data();
    uint8_t* dmask = smask ? made.CreateMask() : nullptr;
    if (smask && !dmask) return false;
    for (int Y = 0; Y <= sh; ++Y) {
        uint8_t* d = made.GetRow(Y);
        for (int X = 0; X <= sw; ++X, d += 3) {
            int sum[3] = {0, 0, 0}, count = 0, maskSum = 0;
            for (int y = Y - 1; y <= Y; ++y) {
                for (int x = X - 1; x <= X; ++x) {
                    if (x < 0 || y < 0 || x >= sw || y >= sh) {
                        maskSum += 255;
                        continue;
                    }
                    const uint8_t* p = source->GetBits() + source->Offset(x, y);
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                    ++count;
                    if (smask) maskSum += smask[static_cast<size_t>(sh - 1 - y) * sw + x];
                }
            }
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(sum[k] / count);
            if (dmask) dmask[static_cast<size_t>(sh - Y) * (sw + 1) + X] = uint8_t(maskSum / 4);
        }
    }
    made.level = source->level;
    made.colorKey_ = source->colorKey_;
    made.xOffset = source->xOffset;
    made.yOffset = source->yOffset;
    ReleaseSurface();
    surface_ = made.surface_;
    made.surface_ = new OSurface;
    error_ = false;
    fillColor = source->fillColor;
    level = made.level;
    colorKey_ = made.colorKey_;
    xOffset = made.xOffset;
    yOffset = made.yOffset;
    return true;
}

void OBitmap::Copy(const OBitmap* source, int x, int y, const RECT* sourcePart) {
    if (!source || !HasPixels() || !source->HasPixels()) return;
    Span a;
    if (!Place(source->Width(), source->Height(), Width(), Height(), x, y, sourcePart, a)) return;
    const size_t n = static_cast<size_t>(a.w) * 3;
    // Areas of one section may overlap: the rows go through a copy first.
    std::vector<uint8_t> rows;
    const bool sameSection = source->surface_->section == surface_->section;
    if (sameSection) {
        rows.resize(n * a.h);
        for (int r = 0; r < a.h; ++r) std::memcpy(rows.data() + n * r, source->GetRow(a.sy + r) + a.sx * 3, n);
    }
    for (int r = 0; r < a.h; ++r) {
        const uint8_t* from = sameSection ? rows.data() + n * r : source->GetRow(a.sy + r) + a.sx * 3;
        std::memcpy(GetRow(a.dy + r) + a.dx * 3, from, n);
    }
}

void OBitmap::Rectangle(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return;
    const int pw = std::max(ThePen.width, 1);
    FillClipped(l, t, r, b, ThePen.color);
    if (r - l > 2 * pw && b - t > 2 * pw) FillClipped(l + pw, t + pw, r - pw, b - pw, TheBrush.color);
}

void OBitmap::Ellipse(int l, int t, int r, int b) {
    if (!HasPixels()) return;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return;
    const double pw = std::max(ThePen.width, 1);
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double ra = (r - l) / 2.0, rb = (b - t) / 2.0;
    const double ia = ra - pw, ib = rb - pw;  // the inside, without the pen's band
    auto inside = [](double dx, double dy, double a, double b) {
        return a > 0 && b > 0 && (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
    };
    const int y0 = std::max(t, 0), y1 = std::min(b, Height());
    const int x0 = std::max(l, 0), x1 = std::min(r, Width());
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - cx;
            if (!inside(dx, dy, ra, rb)) continue;
            Store3(GetBits() + Offset(x, y), inside(dx, dy, ia, ib) ? TheBrush.color : ThePen.color);
        }
    }
}

void OBitmap::Line(int x1, int y1, int x2, int y2) {
    if (!HasPixels()) return;
    const int pw = std::max(ThePen.width, 1), back = (pw - 1) / 2;
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    long long x = x1, y = y1;
    while (x != x2 || y != y2) {
        FillClipped(int(x) - back, int(y) - back, int(x) - back + pw, int(y) - back + pw, ThePen.color);
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void OBitmap::ShiftBrightness(int delta) {
    if (!HasPixels()) return;
    delta = std::clamp(delta, -255, 255);
    const size_t n = static_cast<size_t>(Width()) * 3;
    for (int y = 0; y < Height(); ++y) {
        uint8_t* p = GetRow(y);
        for (size_t i = 0; i < n; ++i) p[i] = uint8_t(std::clamp(p[i] + delta, 0, 255));
    }
}

// ---------------------------------------------------------------- blits ----

void OBitmap::Draw(const OBitmap* source, int x, int y, const RECT* sourcePart) {
    if (!source || !HasPixels() || !source->HasPixels()) return;
    const int dw = Width(), dh = Height(), sw = source->Width(), sh = source->Height();
    if (x >= dw || y >= dh) return;
    Span a;
    if (!Place(sw, sh, dw, dh, x, y, sourcePart, a)) return;

    const int ss = source->Stride(), ds = Stride();
    const uint8_t* srow = source->GetBits() + source->Offset(a.sx, a.sy);
    uint8_t* drow = GetBits() + Offset(a.dx, a.dy);
    const size_t n = static_cast<size_t>(a.w) * 3;
    // The source's level decides, not the target's: 0 draws plainly, higher values let more of the
    // target show. With a mask the colour key is not looked at.
    const int L = source->level;

    if (!source->surface_->mask.empty()) {
        const OSurface& ms = *source->surface_;
        // Mask rows are exactly sw bytes with no padding, and bottom first like the pixels, so all
        // three pointers step back together.
        const uint8_t* mrow = ms.mask.data() + static_cast<size_t>(sh - 1 - a.sy) * sw + a.sx;
        if (L < 0) {  // (never set by the program; kept exact by the plain rule)
            // The tables leave out pixels with mask 255, but with a level of -50 those come to 205
            // and do show. So this path looks at each pixel.
            for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds, mrow -= sw)
                for (int i = 0; i < a.w; ++i) {
                    const int m = mrow[i] + L;
                    if (m <= 0) std::memcpy(drow + i * 3, srow + i * 3, 3);
                    else if (m < 255) BlendPixel(srow + i * 3, drow + i * 3, m);
                }
            return;
        }
        // Drawing from the own section reads what it writes: pixel by pixel then.
        const bool alias = ms.section == surface_->section;
        // The span path copies with memcpy and may write back bytes past a span, neither of which
        // suits a source in the same section.
        if (L == 0 && !alias) {
            DrawSpans(ms, srow, ss, drow, ds, a.sx, a.sy, a.w, a.h);
            return;
        }
        // Row by row over the mask's runs: fully transparent pixels cost
        // nothing, opaque runs are one copy (or one constant blend).
        MakeMaskRuns(ms);
        const int x0 = a.sx, x1 = a.sx + a.w;
        for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds, mrow -= sw) {
            const int y = a.sy + r;
            const OSurface::MaskRun* run = ms.runs.data() + ms.rowRuns[size_t(y)];
            const OSurface::MaskRun* end = ms.runs.data() + ms.rowRuns[size_t(y) + 1];
            for (; run < end; ++run) {
                // The run is cut to the visible columns. Runs go from left to right, so the first
                // one starting at or past x1 ends the row.
                const int lo = std::max<int>(run->x, x0), hi = std::min<int>(run->x + run->n, x1);
                if (lo >= hi) {
                    if (run->x >= x1) break;
                    continue;
                }
                // Pointers start at the visible area, not at the image's left edge, hence the
                // offset from x0.
                const int i0 = lo - x0, n = hi - lo;
                const uint8_t* s = srow + i0 * 3;
                uint8_t* d = drow + i0 * 3;
                if (!run->opaque) BlendRun(s, d, n, mrow + i0, L);
                else if (L == 0) std::memmove(d, s, static_cast<size_t>(n) * 3);
                else if (L < 255) BlendRun(s, d, n, nullptr, L);
            }
        }
        return;
    }

    const int K = source->colorKey_;
    // A value outside 0..0xFFFFFF can match no pixel, so such a key counts as none.
    const bool keyed = K >= 0 && K <= 0xFFFFFF;
    const uint32_t key = static_cast<uint32_t>(K);
    if (L <= 0) {
        if (!keyed) {
            // memmove, since source and target may lie in the same section and overlap.
            for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds) std::memmove(drow, srow, n);
            return;
        }
        for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds) {
            const uint8_t* s = srow;
            const uint8_t* end = srow + n;
            uint8_t* d = drow;
            // Copy runs of non-key pixels in one go.
            while (s < end) {
                while (s < end && Load3(s) == key) s += 3, d += 3;
                // A run ends at the next key pixel or at the row's end; a row made up of key
                // pixels copies nothing.
                const uint8_t* run = s;
                while (s < end && Load3(s) != key) s += 3;
                if (s > run) {
                    std::memmove(d, run, static_cast<size_t>(s - run));
                    d += s - run;
                }
            }
        }
        return;
    }
    // One weight for the whole picture: at level 128 source and target count half each. There is
    // no skipping here, so even 255 still blends.
    if (L <= 255) {
        for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds) {
            const uint8_t* s = srow;
            uint8_t* d = drow;
            for (int i = 0; i < a.w; ++i, s += 3, d += 3) {
                if (keyed && Load3(s) == key) continue;
                d[0] = Blend(s[0], d[0], L);
                d[1] = Blend(s[1], d[1], L);
                d[2] = Blend(s[2], d[2], L);
            }
        }
        return;
    }
    // Above 255 the source gives only its shape: each pixel that is not the key gets the fill
    // colour of this bitmap, the target.
    const uint8_t fb = uint8_t(fillColor), fg = uint8_t(fillColor >> 8), fr = uint8_t(fillColor >> 16);
    for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds) {
        const uint8_t* s = srow;
        uint8_t* d = drow;
        for (int i = 0; i < a.w; ++i, s += 3, d += 3) {
            if (keyed && Load3(s) == key) continue;
            d[0] = fb;
            d[1] = fg;
            d[2] = fr;
        }
    }
}

void OBitmap::DrawSpans(const OSurface& ms, const uint8_t* srow, int ss, uint8_t* drow, int ds, int x0, int y0,
                        int w, int h) {
    // Callers must have clipped the area, checked that the level is 0 and ruled out a common
    // section.
    MakeMaskSpans(ms);
    // A blend may end in a whole vector step where both stores reach that far
    // (the bytes past the span are written back as they were).
    constexpr int pad = OSurface::kSpanPad;
    const uint8_t* sEnd = ms.section->End();
    const uint8_t* dEnd = surface_->section->End();
    const SpanBlender blendSpan = PickSpanBlender();
    const int x1 = x0 + w;
    // With no column cut off, spans need no clipping and their stored padding can be used as it
    // is.
    const bool wholeRows = x0 == 0 && w == ms.width;
    for (int r = 0; r < h; ++r, srow -= ss, drow -= ds) {
        const int y = y0 + r;
        const OSurface::MaskSpan* sp = ms.spans.data() + ms.rowSpans[size_t(y)];
        const OSurface::MaskSpan* end = ms.spans.data() + ms.rowSpans[size_t(y) + 1];
        // Tested once for the row: a blend rounded up to whole steps runs less than one pad past
        // its end, and no span ends beyond w.
        if (wholeRows && srow + w * 3 + pad <= sEnd && drow + w * 3 + pad <= dEnd) {
            // Every span whole, each blend in whole steps over its padding.
            for (; sp < end; ++sp) {
                const uint8_t* s = srow + sp->x * 3;
                uint8_t* d = drow + sp->x * 3;
                const int bytes = sp->n * 3;
                if (sp->copy) std::memcpy(d, s, static_cast<size_t>(bytes));
                else blendSpan(s, d, ms.spanWeights.data() + sp->weights, (bytes + pad - 1) / pad * pad, false);
            }
            continue;
        }
        for (; sp < end; ++sp) {
            // sp->x counts from the image's edge, while srow and drow start at x0.
            const int lo = std::max<int>(sp->x, x0), hi = std::min<int>(sp->x + sp->n, x1);
            if (lo >= hi) {
                if (sp->x >= x1) break;
                continue;
            }
            const uint8_t* s = srow + (lo - x0) * 3;
            uint8_t* d = drow + (lo - x0) * 3;
            const int bytes = (hi - lo) * 3;
            if (sp->copy) {
                std::memcpy(d, s, static_cast<size_t>(bytes));
                continue;
            }
            // Three weights a pixel, so a span cut by 4 pixels on the left starts 12 weights in.
            const uint8_t* wt = ms.spanWeights.data() + sp->weights + (lo - sp->x) * 3;
            // Near the end of either buffer only the exact bytes are touched. A whole span may use
            // its stored padding. A cut one may not, because the weights after it belong to pixels
            // outside the area, so the blender is told to put in "keep" weights itself.
            if (s + bytes + pad > sEnd || d + bytes + pad > dEnd) blendSpan(s, d, wt, bytes, false);
            else if (lo == sp->x && hi == sp->x + sp->n) blendSpan(s, d, wt, (bytes + pad - 1) / pad * pad, false);
            else blendSpan(s, d, wt, bytes, true);
        }
    }
}

void OBitmap::DrawSmooth(const OBitmap* source, double x, double y, const RECT* sourcePart) {
    if (!source || !HasPixels() || !source->HasPixels()) return;
    if (source->surface_->mask.empty()) return;
    const uint8_t* mask = source->surface_->mask.data();
    const int dw = Width(), dh = Height(), sw = source->Width(), sh = source->Height();
    if (!(x < dw) || !(y < dh)) return;  // also refuses NaN
    // Far-off positions are refused before the conversion to integers.
    if (!(x > -1e9) || !(y > -1e9)) return;
    // Goes down below zero too: -0.25 gives -1 and a fraction of 0.75. A whole negative value such
    // as -2 gives -3 and a fraction of 1.
    const double ixd = x >= 0 ? std::trunc(x) : std::trunc(x - 1);
    const double iyd = y >= 0 ? std::trunc(y) : std::trunc(y - 1);
    const double fx = x - ixd, fy = y - iyd;
    // Cut to whole numbers, the four add up to at most 256, so a weighted sum of bytes shifted by
    // 8 stays within a byte. w1 and w3 go to the right-hand neighbours, w3 and w4 to the row
    // above.
    const int w1 = static_cast<int>((1 - fx) * (1 - fy) * 256);
    const int w2 = static_cast<int>(fx * (1 - fy) * 256);
    const int w3 = static_cast<int>((1 - fx) * fy * 256);
    const int w4 = static_cast<int>(fx * fy * 256);
    Span a;
    if (!Place(sw, sh, dw, dh, static_cast<long long>(ixd), static_cast<long long>(iyd), sourcePart, a)) return;

    // Neighbours: right is +3 bytes (+1 mask byte), the row above is one stored
    // row further (+stride, +sw). Past the image's edge these read the store's
    // padding, spare row and slack, or the mask's trailing 255 bytes.
    const int ss = source->Stride(), ds = Stride();
    const uint8_t* srow = source->GetBits() + source->Offset(a.sx, a.sy);
    const uint8_t* mrow = mask + static_cast<size_t>(sh - 1 - a.sy) * sw + a.sx;
    uint8_t* drow = GetBits() + Offset(a.dx, a.dy);
    const int L = source->level;
    for (int r = 0; r < a.h; ++r, srow -= ss, drow -= ds, mrow -= sw) {
        const uint8_t* s = srow;
        const uint8_t* mk = mrow;
        uint8_t* d = drow;
        for (int i = 0; i < a.w; ++i, s += 3, d += 3, ++mk) {
            // The mask is mixed with the same weights as the colours, so the edge moves by
            // fractions of a pixel along with the picture.
            const int m = ((mk[0] * w2 + mk[1] * w1 + mk[sw] * w4 + mk[sw + 1] * w3) >> 8) + L;
            if (m >= 255) continue;
            const uint8_t* u = s + ss;
            const int v0 = (s[0] * w2 + s[3] * w1 + u[0] * w4 + u[3] * w3) >> 8;
            const int v1 = (s[1] * w2 + s[4] * w1 + u[1] * w4 + u[4] * w3) >> 8;
            const int v2 = (s[2] * w2 + s[5] * w1 + u[2] * w4 + u[5] * w3) >> 8;
            // A level below 0 can bring m under 0, which counts as opaque.
            if (m <= 0) {
                d[0] = uint8_t(v0);
                d[1] = uint8_t(v1);
                d[2] = uint8_t(v2);
            } else {
                d[0] = Blend(v0, d[0], m);
                d[1] = Blend(v1, d[1], m);
                d[2] = Blend(v2, d[2], m);
            }
        }
    }
}

// ----------------------------------------------------------------- text ----

plat::FontSpec OFont::Spec() const {
    plat::FontSpec f;
    f.face = face;
    // Points to pixels at 96 dots an inch: size 9 gives 12.
    f.pixelHeight = MulDiv(size, 96, 72);
    f.bold = (flags & FONT_BOLD) != 0;
    f.italic = (flags & FONT_ITALIC) != 0;
    f.underline = (flags & FONT_UNDERLINE) != 0;
    return f;
}

void OBitmap::TextOut(const char* text, int x, int y) {
    if (!text || !HasPixels()) return;
    plat::TextImage img;
    // If the text cannot be rendered the bitmap stays as it was, background included.
    if (!plat::RenderText(TheFont.Spec(), text, img)) return;
    if (img.width <= 0 || img.height <= 0) return;
    // The cell starts one row above y: with y = 20 and a height of 15 it covers rows 19 to 33.
    RECT cell{x, y - 1, x + img.width, y - 1 + img.height};
    const int l = std::max(cell.left, 0), r = std::min(cell.right, Width());
    const int t = std::max(cell.top, 0), b = std::min(cell.bottom, Height());
    if (l >= r || t >= b) return;
    // Index 0 is the low byte, blue, to match the order of bytes in a pixel.
    const int fg[3] = {TheFont.color & 0xFF, (TheFont.color >> 8) & 0xFF, (TheFont.color >> 16) & 0xFF};
    const int bg[3] = {TheFont.backColor & 0xFF, (TheFont.backColor >> 8) & 0xFF,
                       (TheFont.backColor >> 16) & 0xFF};
    for (int yy = t; yy < b; ++yy) {
        // Coverage is stored top row first, unlike the bitmap, so each row is looked up anew on
        // both sides.
        const uint8_t* cov = img.coverage.data() + static_cast<size_t>(yy - cell.top) * img.width + (l - cell.left);
        uint8_t* d = GetRow(yy) + l * 3;
        for (int xx = l; xx < r; ++xx, ++cov, d += 3) {
            const int c = *cov;
            // The whole cell is painted, with the back colour where coverage is 0. Adding 127
            // rounds to nearest: black to 255 at coverage 128 gives 128.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t((bg[k] * (255 - c) + fg[k] * c + 127) / 255);
        }
    }
}

// Needs no pixels, and either pointer may be null. A null text gives 0 x 0 and false.
bool OBitmap::GetTextExtent(const char* text, int* w, int* h) const {
    int tw = 0, th = 0;
    bool ok = text && plat::MeasureText(TheFont.Spec(), text, tw, th);
    if (w) *w = tw;
    if (h) *h = th;
    return ok;
}

// -------------------------------------------------------------- scaling ----

namespace {

// Weights of one axis in 1/4096 units: walks `n` cells of size m against cells
// of size n. first[i] is the share of cell i in the current cell of the other
// axis; second[i] > 0 is its share in the next one, -1 marks that cell i closes
// the current one exactly. A non-zero second moves on to the next cell.
void AxisWeights(int n, int m, int u, int d, std::vector<int>& first, std::vector<int>& second) {
    // m must not exceed n. Shrinking 5 pixels to 2 (u = 1638, d = 5): cells 0 and 1 weigh 1638,
    // cell 2 is split 819 and 819, cells 3 and 4 weigh 1638, and cell 4 is marked -1. Each target
    // pixel so collects 4095 of 4096.
    first.assign(n, 0);
    second.assign(n, 0);
    long long acc = 0;
    for (int i = 0; i < n; ++i) {
        long long next = acc + m;
        if (next > n) {
            first[i] = static_cast<int>((n - acc) * 4096 / d);
            second[i] = static_cast<int>((next - n) * 4096 / d);
            acc = next - n;
        } else {
            first[i] = u;
            if (next == n) {
                second[i] = -1;
                acc = 0;
            } else {
                acc = next;
            }
        }
    }
}

// Source at least as large as the target on both axes.
void Shrink(const OBitmap& src, OBitmap& dst) {
    const int sw = src.Width(), sh = src.Height(), w = dst.Width(), h = dst.Height();
    std::vector<int> x1, x2, y1, y2;
    // With equal sizes each weight is 4096 and each cell closes its own, so the picture is copied
    // exactly.
    AxisWeights(sw, w, static_cast<int>(static_cast<long long>(w) * 4096 / sw), sw, x1, x2);
    AxisWeights(sh, h, static_cast<int>(static_cast<long long>(h) * 4096 / sh), sh, y1, y2);
    // One spare pixel at the end, so that adding to the next pixel stays inside the vector even at
    // the last column.
    std::vector<uint32_t> cur(static_cast<size_t>(w) * 3 + 3, 0), nxt(cur.size(), 0);
    int ty = 0;
    for (int sy = 0; sy < sh && ty < h; ++sy) {
        const uint32_t fy1 = y1[sy], fy2 = y2[sy] > 0 ? y2[sy] : 0;
        const uint8_t* p = src.GetRow(sy);
        int tx = 0;
        for (int sx = 0; sx < sw && tx < w; ++sx, p += 3) {
            const uint32_t fx1 = x1[sx], fx2 = x2[sx] > 0 ? x2[sx] : 0;
            uint32_t* c0 = &cur[static_cast<size_t>(tx) * 3];
            uint32_t* n0 = &nxt[static_cast<size_t>(tx) * 3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = p[k];
                // The weights of both axes multiply to at most 2^24 for a whole pixel, so the sum
                // stays below 2^32 and its top byte is the colour.
                c0[k] += v * fx1 * fy1;
                if (fx2) c0[k + 3] += v * fx2 * fy1;
                if (fy2) {
                    n0[k] += v * fx1 * fy2;
                    if (fx2) n0[k + 3] += v * fx2 * fy2;
                }
            }
            if (x2[sx] != 0) ++tx;
        }
        // The target row is complete. What this source row already gave to the next one is in nxt,
        // which becomes the current row, and the old one is cleared for reuse.
        if (y2[sy] != 0) {
            uint8_t* out = dst.GetRow(ty);
            for (int i = 0; i < w * 3; ++i) out[i] = uint8_t(cur[i] >> 24);
            cur.swap(nxt);
            std::fill(nxt.begin(), nxt.end(), 0);
            ++ty;
        }
    }
}

// Target at least as large as the source on both axes.
void Enlarge(const OBitmap& src, OBitmap& dst) {
    const int sw = src.Width(), sh = src.Height(), w = dst.Width(), h = dst.Height();
    std::vector<int> x1, x2, y1, y2;
    // The axes swap roles: target pixels are the cells. Enlarging 2 to 5 gives the weights 4096,
    // 4096, 2048 with 2048 of the next, 4096, 4096, so the middle pixel is an even mix.
    AxisWeights(w, sw, 4096, sw, x1, x2);
    AxisWeights(h, sh, 4096, sh, y1, y2);
    int jy = 0;
    for (int ty = 0; ty < h; ++ty) {
        // The last source row has no successor to read, so its second weight is dropped.
        const uint32_t fy1 = y1[ty], fy2 = (y2[ty] > 0 && jy + 1 < sh) ? y2[ty] : 0;
        const uint8_t* r0 = src.GetRow(jy);
        const uint8_t* r1 = fy2 ? src.GetRow(jy + 1) : r0;
        uint8_t* out = dst.GetRow(ty);
        int jx = 0;
        for (int tx = 0; tx < w; ++tx, out += 3) {
            const uint32_t fx1 = x1[tx], fx2 = (x2[tx] > 0 && jx + 1 < sw) ? x2[tx] : 0;
            const uint8_t* a = r0 + jx * 3;
            const uint8_t* b = r1 + jx * 3;
            for (int k = 0; k < 3; ++k) {
                uint32_t sum = a[k] * fx1 * fy1;
                if (fx2) sum += a[k + 3] * fx2 * fy1;
                if (fy2) {
                    sum += b[k] * fx1 * fy2;
                    if (fx2) sum += b[k + 3] * fx2 * fy2;
                }
                out[k] = uint8_t(sum >> 24);
            }
            // Several target pixels stay on one source pixel until a non-zero second weight moves
            // on; the bound keeps jx on the last column.
            if (x2[tx] != 0 && jx + 1 < sw) ++jx;
        }
        if (y2[ty] != 0 && jy + 1 < sh) ++jy;
    }
}

}  // namespace

// Returns a new bitmap that the caller owns, or null on failure. It is 2 pixels wider and higher
// than asked, so a shared section needs w + 2 free columns. Only pixels are scaled; a mask is not
// carried over.
OBitmap* ScaleBitmap(const OBitmap* source, int w, int h, ODib* shared) {
    if (!source || !source->HasPixels() || w <= 0 || h <= 0) return nullptr;
    const int sw = source->Width(), sh = source->Height();
    OBitmap work;
    if (!work.Create(w, h, -1, nullptr)) return nullptr;
    if (sw >= w && sh >= h) {
        Shrink(*source, work);
    } else if (sw <= w && sh <= h) {
        Enlarge(*source, work);
    } else {
        // One axis shrinks, the other grows: shrink the first, then enlarge.
        OBitmap mid;
        // 100 x 50 to 60 x 80 goes through 60 x 50, since each scaler handles one direction only.
        if (!mid.Create(std::min(sw, w), std::min(sh, h), -1, nullptr)) return nullptr;
        Shrink(*source, mid);
        Enlarge(mid, work);
    }
    auto* result = new OBitmap;
    if (!result->Create(w + 2, h + 2, source->fillColor, shared)) {
        delete result;
        return nullptr;
    }
    // Drawn at 1, 1, which leaves a rim of one pixel in the fill colour set by Create.
    result->Draw(&work, 1, 1);
    // The pixel at 0, 0 lies in that rim, so the rim's colour becomes the key and the rim is not
    // drawn. Scaled pixels of exactly that colour are left out too.
    result->SetColorKey(-1);
    return result;
}
