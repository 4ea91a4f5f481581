/*
 * Draws shapes, gradients, noise and text into float images. A shape is a function giving a
 * distance and a paint is a function giving a colour; Rasterize turns distances into a coverage
 * mask, and the Fill methods composite a colour or paint through it. Text enters as a mask from
 * the platform's font renderer and is then cropped, resampled, grown or blurred like other masks.
 * Pixels hold premultiplied colour, which the drawing and averaging code relies on, and sampling
 * happens at pixel centres, half a pixel in. Each drawing call goes over what is already there, so
 * their order decides the picture, and Flatten finally packs it over a background.
 */
#include "tools/lib/Raster.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/Platform.h"

namespace raster {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

// ------------------------------------------------------------- colours ----

Color Rgb(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
}

uint32_t ToRgb(Color c) {
    // Clamping first keeps a channel outside 0..1 from spilling into its neighbour's byte.
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.f)); };
    return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scale(Color c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }

// Each channel covers the share t of its way to 1: 0.2 with t 0.5 becomes 0.6.
Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// ------------------------------------------------------ distance shapes ----

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // Measures in a space where the ellipse is a unit circle, then scales back by the smaller
    // radius. The edge is still exactly 0, but distances along the longer axis come out short:
    // with radii 10 and 5, a point 5 beyond the wide end gives 2.5.
    float m = std::min(rx, ry);
    return [=](float x, float y) { return (Len((x - cx) / rx, (y - cy) / ry) - 1.f) * m; };
}

Sdf Box(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // Limits the corner radius to half the shorter side: a 100 x 20 box with radius 50 gets 10 and
    // has fully round ends.
    radius = std::min({radius, hx, hy});
    return [=](float x, float y) {
        // By symmetry one quadrant is enough. qx and qy are measured from the box shrunk by the
        // radius; outside it the corner distance counts, inside it the nearer side. In a sharp 10
        // x 10 box from the origin, the point (5, 3) has q = (-5, -3) and gives -3.
        float qx = std::fabs(x - cx) - hx + radius;
        float qy = std::fabs(y - cy) - hy + radius;
        float outside = Len(std::max(qx, 0.f), std::max(qy, 0.f));
        float inside = std::min(std::max(qx, qy), 0.f);
        return outside + inside - radius;
    };
}

Sdf Capsule(float ax, float ay, float bx, float by, float r) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        float px = x - ax, py = y - ay;
        // Position of the nearest point along the segment, held to its ends, which makes the caps
        // round. A segment of no length takes t = 0 and becomes a circle.
        float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
        return Len(px - dx * t, py - dy * t) - r;
    };
}

Sdf Polygon(std::vector<Point> v) {
    return [v = std::move(v)](float x, float y) {
        size_t n = v.size();
        // Too few points to enclose an area: everywhere counts as far outside, so nothing is
        // painted.
        if (n < 3) return 1e9f;
        // The smallest squared distance so far; the root is taken once, after the loop.
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            // The edge runs from vertex i back to the previous vertex j, which starts as the last
            // one and so closes the outline.
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Flips the sign for each edge that a horizontal ray from the point crosses; an odd
            // count ends negative, meaning inside. One comparison includes equality and the other
            // does not, so a vertex shared by two edges isn't counted twice. The winding direction
            // makes no difference.
            bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Union(Sdf a, Sdf b) {
    // The operands are captured by value, here and in the functions below, so the result outlives
    // them.
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    // Negating b turns it inside out, which makes this an intersection with everything outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Grow(Sdf a, float d) {
    return [=](float x, float y) { return a(x, y) - d; };
}
Sdf Outline(Sdf a, float width) {
    // The absolute value is the distance to the edge from either side, so width 4 covers 2 inside
    // and 2 outside.
    return [=](float x, float y) { return std::fabs(a(x, y)) - width / 2; };
}
Sdf Moved(Sdf a, float dx, float dy) {
    // Moving the shape means asking it about the point moved back; rotation and scaling invert the
    // point in the same way.
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
Sdf Rotated(Sdf a, float cx, float cy, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return [=](float x, float y) {
        // With a quarter turn, the point one below the centre asks the shape about the point one
        // to the right. As y grows downwards, positive angles therefore turn clockwise on screen.
        float px = x - cx, py = y - cy;
        return a(cx + px * c + py * s, cy - px * s + py * c);
    };
}
Sdf Scaled(Sdf a, float cx, float cy, float sx, float sy) {
    // Distances were measured in the unscaled space; the smaller factor brings them back without
    // overstating them when sx and sy differ.
    float m = std::min(sx, sy);
    return [=](float x, float y) { return a(cx + (x - cx) / sx, cy + (y - cy) / sy) * m; };
}

// --------------------------------------------------------------- paints ----

Paint Solid(Color c) {
    return [=](float, float) { return c; };
}

Paint Linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        // Projects the point onto the line from start to end, with the end colours continuing
        // beyond it. If both points coincide, c0 is used throughout.
        float t = len2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0.f;
        return Mix(c0, c1, t);
    };
}

Paint Radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(Len(x - cx, y - cy) / r)); };
}

// ---------------------------------------------------------------- masks ----

Mask Rasterize(const Sdf& s, int w, int h, float soft) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = s(x + 0.5f, y + 0.5f);
            // A pixel centre on the edge gets 0.5, and the ramp from 1 to 0 is soft pixels wide,
            // half of it on each side.
            float t = Clamp01(0.5f - d / soft);
            // Wider ramps are eased at both ends; with soft 4, a distance of 1 gives 0.25 and then
            // about 0.16. A ramp of one pixel stays linear, as it stands for the covered part of
            // the pixel.
            if (soft > 1) t = t * t * (3 - 2 * t);
            m.Ref(x, y) = t;
        }
    return m;
}

namespace {
// Averages 2r + 1 cells along each row or column with a running sum, so the cost per pixel does
// not grow with r. Cells beyond the mask count as zero, which makes coverage fade towards the
// border. Results go to a second buffer because the sum still reads original values behind the
// current cell.
void BoxPass(std::vector<float>& v, int w, int h, int r, bool horizontal) {
    std::vector<float> out(v.size());
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    float inv = 1.f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float {
            if (i < 0 || i >= n) return 0.f;
            return horizontal ? v[static_cast<size_t>(l) * w + i] : v[static_cast<size_t>(i) * w + l];
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < n; ++i) {
            size_t idx = horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
            out[idx] = sum * inv;
            // Slides the window on by one: with r = 1 at cell 0, cell 2 comes in and cell -1 goes
            // out.
            sum += at(i + r + 1) - at(i - r);
        }
    }
    v.swap(out);
}
}  // namespace

Mask Blur(const Mask& m, float radius) {
    Mask out = m;
    if (radius <= 0) return out;
    // Three box passes approximate a Gaussian of this radius (as sigma).
    int r = std::max(1, static_cast<int>(std::lround(radius * 0.87f)));
    for (int i = 0; i < 3; ++i) {
        // A square box average splits into a row pass and a column pass, which reads far fewer
        // cells.
        BoxPass(out.v, out.w, out.h, r, true);
        BoxPass(out.v, out.w, out.h, r, false);
    }
    return out;
}

Mask Dilate(const Mask& m, float radius) {
    Mask out(m.w, m.h);
    // One more than the radius, because a fully covered pixel has its edge half a pixel past its
    // centre and the ramp adds another half.
    int R = static_cast<int>(std::ceil(radius)) + 1;
    // A pixel of coverage c has the shape's edge c - 0.5 beyond its centre;
    // grown by radius, it covers a point at distance d by radius + c - d.
    // Offsets nearest first: once an offset's bound is no more than the best
    // value found, none further out can do better.
    struct Off {
        int dx, dy;
        float reach;  // radius - d
    };
    std::vector<Off> offs;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx) {
            float reach = radius - Len(static_cast<float>(dx), static_cast<float>(dy));
            // Coverage is at most 1, so an offset with a reach of -1 or less cannot contribute.
            if (reach > -1) offs.push_back({dx, dy, reach});
        }
    std::stable_sort(offs.begin(), offs.end(), [](const Off& a, const Off& b) { return a.reach > b.reach; });
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float best = 0;
            for (const Off& o : offs) {
                // reach + 1 is what a fully covered pixel at this offset would give. Inside solid
                // areas the first offset already yields 1 and the search ends there.
                if (Clamp01(o.reach + 1) <= best) break;
                float c = m.At(x + o.dx, y + o.dy);
                // Empty pixels must be skipped, since reach alone can be positive where there is
                // no ink. With radius 2 and an offset of 2, a pixel of coverage 0.5 gives 0.5.
                if (c > 0) best = std::max(best, Clamp01(o.reach + c));
            }
            out.Ref(x, y) = best;
        }
    return out;
}

Mask Multiply(const Mask& a, const Mask& b) {
    // The result has the size of a; where b is smaller, its missing pixels read as 0.
    Mask out(a.w, a.h);
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) out.Ref(x, y) = a.At(x, y) * b.At(x, y);
    return out;
}

namespace {
// Area weights of source cells 0..n-1 on target cells 0..m-1.
std::vector<std::vector<std::pair<int, float>>> AreaWeights(int n, int m) {
    std::vector<std::vector<std::pair<int, float>>> w(m);
    // Source cells per target cell. Shrinking 5 cells to 2 gives 2.5, so target 0 takes cells 0
    // and 1 at 0.4 each and cell 2 at 0.2, and target 1 takes the other half of cell 2. The
    // weights of one target add up to 1, which preserves even areas.
    double scale = static_cast<double>(n) / m;
    for (int t = 0; t < m; ++t) {
        double a = t * scale, b = (t + 1) * scale;
        for (int s = static_cast<int>(a); s < n && s < b; ++s) {
            double lo = std::max<double>(a, s), hi = std::min<double>(b, s + 1);
            if (hi > lo) w[t].push_back({s, static_cast<float>((hi - lo) / scale)});
        }
    }
    return w;
}
}  // namespace

Mask Resample(const Mask& m, int w, int h) {
    if (w <= 0 || h <= 0 || m.w == 0 || m.h == 0) return Mask(std::max(w, 0), std::max(h, 0));
    // Growth in either direction sends both through the bilinear branch; the area filter needs
    // both to shrink or stay.
    if (w > m.w || h > m.h) {
        Mask out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps pixel centre to pixel centre: going from 2 to 4 columns, target 0 lands at
                // -0.25 in the source.
                float sx = (x + 0.5f) * m.w / w - 0.5f, sy = (y + 0.5f) * m.h / h - 0.5f;
                int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                float fx = sx - ix, fy = sy - iy;
                auto at = [&](int px, int py) {
                    // Repeats the border pixel, where a plain At would return 0 and fade the
                    // edges.
                    return m.At(std::clamp(px, 0, m.w - 1), std::clamp(py, 0, m.h - 1));
                };
                out.Ref(x, y) = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                                (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
            }
        return out;
    }
    auto wx = AreaWeights(m.w, w), wy = AreaWeights(m.h, h);
    // Columns are reduced first, so this has the new width and the old height; the second pass
    // reduces the rows.
    Mask tmp(w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (auto [i, f] : wx[x]) s += m.At(i, y) * f;
            tmp.Ref(x, y) = s;
        }
    Mask out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (auto [i, f] : wy[y]) s += tmp.At(x, i) * f;
            // Rounding in the weights can push a full sum slightly over 1.
            out.Ref(x, y) = Clamp01(s);
        }
    return out;
}

Mask Moved(const Mask& m, int dx, int dy) {
    Mask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.Ref(x, y) = m.At(x - dx, y - dy);
    return out;
}

Rect InkBox(const Mask& m) {
    // Starts as an inverted box that the first inked pixel replaces. If x1 is still -1 at the end
    // there was no ink, and the empty Rect tells the caller so. The threshold lies just above
    // 1/255, so the faintest step of rendered text does not widen the box.
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) > 0.004f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Mask Crop(const Mask& m, Rect r) {
    // The rectangle may reach past the mask; those pixels come out as 0.
    Mask out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) out.Ref(x, y) = m.At(r.x + x, r.y + y);
    return out;
}

TextMask RenderText(const std::string& fontFile, int faceIndex, int pixelHeight, const std::string& utf8) {
    plat::FontSpec spec;
    spec.face = "";
    spec.file = fontFile;
    spec.faceIndex = faceIndex;
    spec.pixelHeight = pixelHeight;
    plat::TextImage ti;
    TextMask out;
    {
        // The font renderer keeps shared state: one thread at a time.
        static std::mutex lock;
        std::lock_guard<std::mutex> hold(lock);
        // A failed call and an image without area both return the empty mask. The lock is released
        // after this block, as the conversion below touches only locals.
        if (!plat::RenderTextUtf8(spec, utf8, ti) || ti.width <= 0 || ti.height <= 0) return out;
    }
    out.mask = Mask(ti.width, ti.height);
    // Runs over the renderer's buffer, which must hold no more than width x height values.
    for (size_t i = 0; i < ti.coverage.size(); ++i) out.mask.v[i] = ti.coverage[i] / 255.f;
    out.ascent = 0;
    return out;
}

Mask FitText(const std::string& fontFile, int faceIndex, const std::string& utf8, int w, int h, bool stretch) {
    Mask out(w, h);
    if (w <= 0 || h <= 0) return out;
    const int ss = 4;
    // Renders at over four times the target height so that Resample usually shrinks; at least 8
    // pixels, for tiny boxes.
    int size = std::max(8, static_cast<int>(h * ss * 1.3f));
    TextMask t = RenderText(fontFile, faceIndex, size, utf8);
    // Fitting the ink instead of the line box makes the size independent of the blank margins in
    // the font.
    Rect ink = InkBox(t.mask);
    // Leaves before the divisions by the ink's size; blank text or a failed rendering gives an
    // empty mask of the requested size.
    if (ink.w == 0) return out;
    Mask glyph = Crop(t.mask, ink);
    float sx = static_cast<float>(w) / ink.w, sy = static_cast<float>(h) / ink.h;
    // The smaller factor fits both ways: ink of 200 x 50 in a 60 x 30 box is scaled by 0.3 to 60 x
    // 15 and placed 7 rows down.
    if (!stretch) sx = sy = std::min(sx, sy);
    int gw = std::max(1, static_cast<int>(std::lround(ink.w * sx)));
    int gh = std::max(1, static_cast<int>(std::lround(ink.h * sy)));
    // Rounding must not exceed the box, because Ref below does no bounds check.
    gw = std::min(gw, w);
    gh = std::min(gh, h);
    Mask small = Resample(glyph, gw, gh);
    int ox = (w - gw) / 2, oy = (h - gh) / 2;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) out.Ref(ox + x, oy + y) = small.At(x, y);
    return out;
}

// ---------------------------------------------------------------- image ----

Image::Image(int w_, int h_, Color fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4) {
    // Takes a straight colour and stores it multiplied by its alpha, as Set does.
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        px[i * 4] = fill.r * fill.a;
        px[i * 4 + 1] = fill.g * fill.a;
        px[i * 4 + 2] = fill.b * fill.a;
        px[i * 4 + 3] = fill.a;
    }
}

Color Image::Get(int x, int y) const {
    // No bounds check here or in Set: the caller must pass a pixel inside the image.
    const float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Without alpha there is no colour to recover, and the division would be by zero.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::Set(int x, int y, Color c) {
    float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Replaces the pixel outright, whereas Blend composites over it.
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

void Image::Blend(int x, int y, Color c, float coverage) {
    // Clipping here lets the mask fills place a mask partly or wholly off the image.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    float k = 1 - a;
    // The incoming colour is straight and gets its alpha here, while the stored one already has
    // it. Half coverage over an opaque pixel leaves alpha at 0.5 + 1 * 0.5 = 1.
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Image::Fill(const Mask& m, Color c, int ox, int oy, float opacity) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float cov = m.v[static_cast<size_t>(y) * m.w + x] * opacity;
            if (cov > 0) Blend(ox + x, oy + y, c, cov);
        }
}

void Image::Fill(const Mask& m, const Paint& p, int ox, int oy, float opacity) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float cov = m.v[static_cast<size_t>(y) * m.w + x] * opacity;
            // The paint is asked in image coordinates, so moving the mask by ox and oy slides it
            // across a gradient and does not carry the gradient along. Pixels without coverage
            // skip the call.
            if (cov > 0) Blend(ox + x, oy + y, p(ox + x + 0.5f, oy + y + 0.5f), cov);
        }
}

// Evaluates the shape for the whole image; FillRegion spares that for small shapes.
void Image::Fill(const Sdf& s, Color c, float soft) { Fill(Rasterize(s, w, h, soft), c); }

void Image::Fill(const Sdf& s, const Paint& p, float soft) { Fill(Rasterize(s, w, h, soft), p); }

void Image::FillRegion(const Sdf& s, const Paint& p, float fx0, float fy0, float fx1, float fy1, float soft) {
    // Rounds outwards to whole pixels. The region must also contain the soft edge, which reaches
    // soft / 2 past the shape, or it is cut off straight.
    int x0 = std::max(0, static_cast<int>(std::floor(fx0))), y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    int x1 = std::min(w, static_cast<int>(std::ceil(fx1))), y1 = std::min(h, static_cast<int>(std::ceil(fy1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = s(x + 0.5f, y + 0.5f);
            float t = Clamp01(0.5f - d / soft);
            if (soft > 1) t = t * t * (3 - 2 * t);
            if (t > 0) Blend(x, y, p(x + 0.5f, y + 0.5f), t);
        }
}

void Image::Draw(const Image& src, int x0, int y0, float opacity) {
    for (int y = 0; y < src.h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < src.w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= w) continue;
            const float* s = &src.px[(static_cast<size_t>(y) * src.w + x) * 4];
            float a = s[3] * opacity;
            if (a <= 0) continue;
            float* d = &px[(static_cast<size_t>(ty) * w + tx) * 4];
            float k = 1 - a;
            // The source is premultiplied already, so only the opacity is applied; multiplying by
            // its alpha again would darken soft edges.
            d[0] = s[0] * opacity + d[0] * k;
            d[1] = s[1] * opacity + d[1] * k;
            d[2] = s[2] * opacity + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

void Image::DrawTransformed(const Image& src, float cx, float cy, float angle, float scale, float opacity) {
    float c = std::cos(angle), s = std::sin(angle);
    float hw = src.w * scale / 2.f, hh = src.h * scale / 2.f;
    // Half the diagonal of the scaled source, which encloses it at any angle, plus a margin for
    // the interpolated border.
    float ext = std::sqrt(hw * hw + hh * hh) + 2;
    int x0 = std::max(0, static_cast<int>(cx - ext)), x1 = std::min(w, static_cast<int>(cx + ext) + 1);
    int y0 = std::max(0, static_cast<int>(cy - ext)), y1 = std::min(h, static_cast<int>(cy + ext) + 1);
    auto at = [&](int x, int y, int k) -> float {
        // Outside the source is transparent, so the turned edges blend out smoothly.
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0.f;
        return src.px[(static_cast<size_t>(y) * src.w + x) * 4 + k];
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Inverse rotation into the source.
            float sx = (dx * c + dy * s) / scale + src.w / 2.f - 0.5f;
            float sy = (-dx * s + dy * c) / scale + src.h / 2.f - 0.5f;
            // Up to one pixel outside, the interpolation still picks up part of the border.
            if (sx < -1 || sy < -1 || sx > src.w || sy > src.h) continue;
            int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            float fx = sx - ix, fy = sy - iy;
            // Interpolates premultiplied channels, so transparent neighbours add no colour of
            // their own and leave no fringe.
            float v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = (at(ix, iy, k) * (1 - fx) + at(ix + 1, iy, k) * fx) * (1 - fy) +
                       (at(ix, iy + 1, k) * (1 - fx) + at(ix + 1, iy + 1, k) * fx) * fy;
            float a = v[3] * opacity;
            if (a <= 0) continue;
            float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
            float kk = 1 - a;
            for (int k = 0; k < 3; ++k) d[k] = v[k] * opacity + d[k] * kk;
            d[3] = a + d[3] * kk;
        }
}

void Image::Modulate(const std::function<float(float x, float y)>& f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (p[3] <= 0) continue;
            float k = f(x + 0.5f, y + 0.5f);
            // A premultiplied channel may not exceed its alpha, which stands for full brightness:
            // at alpha 0.5, a channel of 0.4 doubled stops at 0.5.
            for (int c = 0; c < 3; ++c) p[c] = std::min(p[c] * k, p[3]);
        }
}

void Image::Fade(float k) {
    // Colour and alpha shrink together, which leaves the straight colour as it was.
    for (float& v : px) v *= k;
}

void Image::ClipTo(const Mask& m) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The mask is aligned with the top left corner, and whatever lies beyond it is cleared
            // because At returns 0 there.
            float k = m.At(x, y);
            float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) p[c] *= k;
        }
}

Image Image::Downsample(int f) const {
    // Averages blocks of f x f pixels. Leftover columns and rows are dropped: width 10 with factor
    // 4 gives 2, and the last two columns are not used.
    Image out(w / f, h / f);
    float inv = 1.f / (f * f);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx) {
                    const float* p = &px[(static_cast<size_t>(y * f + dy) * w + x * f + dx) * 4];
                    for (int c = 0; c < 4; ++c) acc[c] += p[c];
                }
            float* d = &out.px[(static_cast<size_t>(y) * out.w + x) * 4];
            for (int c = 0; c < 4; ++c) d[c] = acc[c] * inv;
        }
    return out;
}

Image Image::Cropped(int x0, int y0, int cw, int ch) const {
    Image out(cw, ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            int sx = x0 + x, sy = y0 + y;
            // Parts outside the source stay transparent, so the crop can also add a margin.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            for (int c = 0; c < 4; ++c)
                out.px[(static_cast<size_t>(y) * cw + x) * 4 + c] = px[(static_cast<size_t>(sy) * w + sx) * 4 + c];
        }
    return out;
}

std::vector<uint32_t> Image::Flatten(uint32_t background) const {
    Color bg = Rgb(background);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = &px[i * 4];
        // The share of the background that shows through. The pixel's own colour is added as it
        // is, being premultiplied.
        float k = 1 - Clamp01(p[3]);
        out[i] = ToRgb({p[0] + bg.r * k, p[1] + bg.g * k, p[2] + bg.b * k, 1});
    }
    return out;
}

void DrawText(Image& img, const Mask& text, int x, int y, const Paint& fill, Color outline, float outlineWidth,
              Color shadow, float shadowBlur, int shadowDx, int shadowDy) {
    // Dilate and Blur keep the mask's size, so the room for the outline and shadow has to be added
    // beforehand. Outline 2, blur 3 and a shadow offset of 4 give 8 + 2 + 4 = 14 pixels on each
    // side.
    int pad = static_cast<int>(std::ceil(outlineWidth + shadowBlur * 2)) + 2 + std::max(std::abs(shadowDx), std::abs(shadowDy));
    Mask padded(text.w + 2 * pad, text.h + 2 * pad);
    for (int j = 0; j < text.h; ++j)
        for (int i = 0; i < text.w; ++i) padded.Ref(i + pad, j + pad) = text.At(i, j);
    Mask outer = outlineWidth > 0 ? Dilate(padded, outlineWidth) : padded;
    // The shadow is cast by the outlined shape and painted first; the outline covers it and the
    // fill goes on top. The outline is a solid grown shape, not a ring, so it would hide a fill
    // painted earlier.
    if (shadow.a > 0) {
        Mask sh = shadowBlur > 0 ? Blur(outer, shadowBlur) : outer;
        img.Fill(sh, shadow, x - pad + shadowDx, y - pad + shadowDy);
    }
    if (outlineWidth > 0) img.Fill(outer, outline, x - pad, y - pad);
    img.Fill(padded, fill, x - pad, y - pad);
}

// ---------------------------------------------------------------- noise ----

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
    // Unsigned arithmetic wraps, so the result is the same on each platform. Changing a constant
    // changes all noise built on it.
    uint32_t h = seed * 0x9E3779B1u ^ a * 0x85EBCA77u ^ b * 0xC2B2AE3Du;
    // Multiplication carries only upwards; the shifts bring the high bits back down to the low
    // ones.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float HashFloat(uint32_t a, uint32_t b, uint32_t seed) { return (Hash(a, b, seed) >> 8) / 16777216.f; }

float ValueNoise(float x, float y, uint32_t seed) {
    // floor instead of a cast, so that negative coordinates fall in the correct cell: -0.5 belongs
    // to cell -1 with a fraction of 0.5.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Easing makes the slope zero at the cell borders, which hides the grid lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int i, int j) { return HashFloat(static_cast<uint32_t>(i), static_cast<uint32_t>(j), seed); };
    float a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed and half the weight of the one before.
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amp;
        norm += amp;
        // A factor slightly off 2 and the shift keep the grids of the octaves from lining up.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    // Dividing by the total weight, 0.875 for three octaves, brings the sum back to 0..1. At least
    // one octave is needed, or this is 0 / 0.
    return sum / norm;
}

uint32_t Rng::Next() {
    // A xorshift step never turns a nonzero state into zero, and zero would repeat forever; the
    // constructor sets the lowest bit to rule it out.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * ((Next() >> 8) / 16777216.f); }

// For n of 0 or less no number is drawn, so the sequence does not advance.
int Rng::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

}  // namespace raster
