// 24-bit bitmaps and the blits that compose sprites into back buffers.
//
// Store layout (every operation relies on it):
// - A pixel is 3 bytes: blue, green, red. Colours passed in and out are ints
//   0xRRGGBB; -1 means "none" where a colour is optional.
// - Rows are stored bottom-up: image row y (0 = top) is stored row h - 1 - y.
//   A stored row is Stride() bytes: w * 3 rounded up to a multiple of 4.
// - A section (ODib) holds height + 1 stored rows: a spare row after the top
//   image row, plus 4 slack bytes, so reads one pixel right of or one row above
//   the image stay inside the store (they read zeros or the neighbour strip).
// - The mask, when present, is w * h bytes, rows bottom-up like the pixels and
//   without padding (0 opaque, 255 transparent), followed by w + 1 bytes of 255.
// - Several bitmaps may share one surface (ShareFrom; no pixels are copied), and
//   the images of a clip file may be packed side by side as strips into one
//   shared section (Create with an ODib).
// - Reference counts are plain ints: bitmaps belong to the user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ORect.h"
#include "platform/Platform.h"

// One pixel store, owned by a single bitmap or shared by several as strips laid
// side by side from x = 0. Made with new; the creator's hold is given back with
// Release() (never delete). The section lives while it is held or has strips.
class ODib {
public:
    ODib(int width, int height);  // no pixels (Bits() null) when too large or out of memory
    ODib(const ODib&) = delete;
    ODib& operator=(const ODib&) = delete;

    void Retain() { ++holds_; }
    void Release();  // gives back one hold; deletes the section when nothing uses it

    int Width() const { return width_; }
    int Height() const { return height_; }  // image rows (the store has one more)
    int Stride() const { return stride_; }
    int Users() const { return users_; }        // bitmaps that have a strip in it
    int StripCursor() const { return cursor_; } // x at which the next strip starts
    uint8_t* Bits() const { return bits_; }     // first stored byte (bottom row)
    const uint8_t* End() const { return bits_ + static_cast<size_t>(stride_) * (height_ + 1) + 4; }  // past the store

private:
    friend class OBitmap;
    ~ODib();
    void DropUser();

    int cursor_ = 0;
    int width_ = 0;
    int height_ = 0;
    int users_ = 0;
    int holds_ = 1;
    int stride_ = 0;
    uint8_t* bits_ = nullptr;
};

// The reference-counted pixel store of one or more bitmaps (internal to
// OBitmap; other code goes through OBitmap's accessors).
struct OSurface {
    // A run of one image row's mask: opaque (all 0) or partly transparent
    // (1..254); fully transparent pixels belong to no run.
    struct MaskRun {
        uint16_t x, n;
        bool opaque;
    };
    int count = 0;  // further bitmaps sharing this surface (0 = one owner)
    std::vector<uint8_t> mask;  // empty = no mask
    // The mask's runs, row by row (image row y: runs[rowRuns[y]..rowRuns[y + 1])),
    // made on the first masked draw and dropped whenever the mask may be written.
    std::vector<MaskRun> runs;
    std::vector<uint32_t> rowRuns;
    // The same rows as spans for opaque draws (level 0, another section): a
    // long opaque run is one copy, everything between is one blend over the
    // span's own mask bytes (three times each; 0 copies, 255 keeps), so short
    // runs and gaps cost no call of their own. A span's bytes are padded with
    // 255 to a multiple of kSpanPad, so that a whole span is blended in whole
    // vector steps.
    struct MaskSpan {
        uint16_t x, n;
        bool copy;
        uint32_t weights;  // a blend span: its first byte in `spanWeights`
    };
    static constexpr int kSpanPad = 32;
    std::vector<MaskSpan> spans;
    std::vector<uint32_t> rowSpans;
    std::vector<uint8_t> spanWeights;
    int width = 0;
    int height = 0;
    int stripX = 0;
    int stripY = 0;
    ODib* section = nullptr;
};

class OBitmap {
public:
    OBitmap();                                          // empty: no pixels
    OBitmap(int w, int h, ODib* shared = nullptr);      // Create(w, h, -1, shared)
    explicit OBitmap(const OBitmap* source);            // ShareFrom(source)
    OBitmap(const OBitmap&) = delete;
    OBitmap& operator=(const OBitmap&) = delete;
    virtual ~OBitmap();

    // Drops the current surface and makes a new w x h one: in a section of its
    // own, or as the next strip of `shared` (refused when it does not fit). A
    // fill colour other than -1 becomes the fill colour; the image is filled
    // with the fill colour. False (and the error flag) when no pixels could be had:
    // w or h not positive, wider or taller than 16384, more than 2^26 pixels,
    // out of memory. The level, key and offsets are kept.
    bool Create(int w, int h, int fill = -1, ODib* shared = nullptr);
    // Shares the source's surface and takes its level, colour key and offsets.
    bool ShareFrom(const OBitmap* source);
    // Makes this bitmap an independent copy of source: pixels, mask, level,
    // colour key, offsets and fill colour, in a section of its own.
    bool DeepCopy(const OBitmap* source);

    // Loads a .bmp file (24-bit or palette, read by the platform's reader)
    // into a section of its own; with keyTopLeft the top-left pixel becomes
    // the colour key. False, and the bitmap as it was, for a file that cannot
    // be read, is damaged or unsupported.
    bool LoadBmp(const char* path, bool keyTopLeft = false);
    // Makes this bitmap an image with a mask from two renderings of it of one
    // size, over black and over white: a pixel's mask byte is the mean of the
    // three channel differences white - black (0 where they agree: opaque),
    // its colour the black rendering undone by that mask, so that a masked
    // Draw over black or white gives the renderings back (up to rounding).
    bool MaskFromRenderings(const OBitmap* onBlack, const OBitmap* onWhite);
    // Makes this bitmap the 2 x 2 box smoothing of source, one pixel larger
    // each way: pixel (X, Y) is the mean of source pixels (X - 1 .. X,
    // Y - 1 .. Y) that lie inside it. A source mask is smoothed alike, the
    // pixels outside counting as transparent. Fill colour, level, colour key
    // and offsets come from the source.
    bool SmoothFrom(const OBitmap* source);
    // Copies the bytes of source (or sourcePart of it) placed and clipped as
    // Draw does, without colour key, level or mask.
    void Copy(const OBitmap* source, int x, int y, const RECT* sourcePart = nullptr);
    // Shapes with ThePen (colour and width; every line is solid) and TheBrush
    // (colour; solid), clipped to the image. A rectangle covers left..right - 1
    // and top..bottom - 1: its border, pen width pixels thick, inside it, the
    // rest filled with the brush. The ellipse is the one inscribed in such a
    // rectangle: a band of pen width along its edge, the inside filled. A line
    // runs from (x1, y1) towards (x2, y2), leaving out the end point; a pen
    // wider than 1 draws a square of its width at each point, (width - 1) / 2
    // pixels up and left of it.
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Line(int x1, int y1, int x2, int y2);
    // Adds delta to every byte of the pixels, clamped to 0..255.
    void ShiftBrightness(int delta);

    bool Error() const { return error_; }
    bool HasPixels() const;
    int Width() const { return surface_->width; }
    int Height() const { return surface_->height; }
    int Stride() const;                       // bytes per stored row; 0 without pixels
    uint8_t* GetBits() const;                 // first stored byte of this image (bottom row)
    uint8_t* GetRow(int y) const;             // first byte of image row y (0 = top)
    plat::PixelView View() const;             // the image for window copies

    // Mask (shared with every bitmap that shares the surface).
    // (Handing out the mask for writing drops the draws' run and span tables of it.)
    uint8_t* GetMask() const;                 // null when there is none
    bool HasMask() const { return !surface_->mask.empty(); }
    uint8_t* CreateMask();                    // w * h + w + 1 bytes, all 255; null without pixels
    void FreeMask();

    // Fills `part` (clipped; right and bottom exclusive), or the whole image,
    // with the fill colour.
    void Fill(const RECT* part = nullptr);
    // The colour not drawn by keyed copies, blends and silhouettes: 0xRRGGBB;
    // -1 takes the colour of the top-left pixel; other negative values: no key.
    void SetColorKey(int rgb);
    int GetColorKey() const { return colorKey_; }  // -1 (none) until set
    // Pixel access; coordinates outside the image assert in debug builds and
    // are otherwise ignored (GetPixel then returns 0).
    void SetPixel(int x, int y, int rgb);
    int GetPixel(int x, int y) const;

    // Draws source with its top-left at (x, y), or only sourcePart of it (in the
    // source's coordinates, landing at x + left, y + top). Per pixel:
    // (Levels below 0 draw as 0.)
    // - masked source: m = mask + level; m <= 0 copies, m < 255 blends
    //   D = S + floor((D - S) * m / 256), else skips; the colour key is unused;
    // - unmasked, level 0: copies unless S is the colour key;
    // - unmasked, level 1..255: blends as above with m = level, key skipped;
    // - unmasked, level >= 256: key pixels skipped, others get this bitmap's
    //   fill colour (a silhouette).
    void Draw(const OBitmap* source, int x, int y, const RECT* sourcePart = nullptr);
    // Bilinear draw of a masked source at a fractional position (unmasked
    // sources draw nothing). The source lands at (ix, iy), the whole parts of x and
    // y (x < 0: of x - 1), fx and fy the rest; destination pixel (X, Y) mixes the
    // source's (c, r), (c + 1, r), (c, r - 1), (c + 1, r - 1) with c = X - ix,
    // r = Y - iy by weights fx(1-fy), (1-fx)(1-fy), fx fy, (1-fx)fy in 1/256
    // (so at whole coordinates it takes its right-hand neighbour). Mask and
    // channels are interpolated alike, then blended as a masked Draw.
    void DrawSmooth(const OBitmap* source, double x, double y, const RECT* sourcePart = nullptr);

    // Text with TheFont: opaque cell in the back colour, glyphs in the text
    // colour. (x, y) is a device position: the text's top lies on image row y - 1.
    void TextOut(const char* text, int x, int y);
    bool GetTextExtent(const char* text, int* w, int* h) const;

    // Placement and frame data, set by clips and clip files.
    int xOffset = 0;
    int yOffset = 0;
    int fillColor = 0xFFFFFF;  // colour of Fill and of silhouettes
    int level = 0;             // 0 opaque, 1..255 blended, >= 256 silhouette
    int frameAction = 0;       // end-of-frame action of a clip frame
    int p1 = 0;
    int p2 = 0;

private:
    void ReleaseSurface();
    // A masked level-0 draw from another section over the mask's spans.
    void DrawSpans(const OSurface& mask, const uint8_t* srow, int ss, uint8_t* drow, int ds, int x0, int y0, int w,
                   int h);
    int Offset(int x, int y) const;  // byte offset of pixel (x, y) from GetBits()
    void FillClipped(int left, int top, int right, int bottom, int rgb);  // right, bottom exclusive

    bool error_ = false;
    OSurface* surface_ = nullptr;
    int colorKey_ = -1;
};

// Resamples source to w x h with an area-weighted filter and returns a new
// (w + 2) x (h + 2) bitmap (in `shared` when given) with a one-pixel border in
// the source's fill colour, which is also the result's colour key. Null when w
// or h is not positive, the source has no pixels or creation fails.
OBitmap* ScaleBitmap(const OBitmap* source, int w, int h, ODib* shared = nullptr);

// Drawing descriptors.
struct OPen {
    int color = 0;
    int style = 0;  // 0 solid
    int width = 1;
    constexpr OPen() = default;
    constexpr OPen(int color_, int style_, int width_) : color(color_), style(style_), width(width_) {}
};

struct OBrush {
    int color = 0xFFFFFF;
    int hatch = 0;  // 0 solid
    constexpr OBrush() = default;
    constexpr OBrush(int color_, int hatch_) : color(color_), hatch(hatch_) {}
};

enum : int { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };

struct OFont {
    int color = 0;             // text colour 0xRRGGBB
    int backColor = 0xFFFFFF;  // fills the text's cell
    int flags = 0;             // FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE
    int charSet = 1;
    int size = 10;             // points
    char face[32] = "Arial";

    // A back colour of 0 becomes white, a size of 0 becomes 10, a null face "Arial".
    constexpr OFont(int color_ = 0, int back = 0xFFFFFF, int flags_ = 0, int size_ = 10,
                    const char* face_ = nullptr)
        : color(color_), backColor(back ? back : 0xFFFFFF), flags(flags_), size(size_ ? size_ : 10) {
        SetFace(face_);
    }
    constexpr void SetFace(const char* name) {
        if (!name) name = "Arial";
        int i = 0;
        for (; i < 31 && name[i]; ++i) face[i] = name[i];
        for (; i < 32; ++i) face[i] = 0;
    }
    plat::FontSpec Spec() const;  // the platform font: height from points at 96 pixels per inch
};

extern OPen ThePen;
extern OBrush TheBrush;
extern OFont TheFont;
