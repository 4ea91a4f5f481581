/*
 * Collects independent helpers: a random generator, two calls into the platform backend, vector
 * rotations and a quadratic solver. The only state kept between calls is the generator's seed,
 * which is separate for each thread, starts at 1 and is changed by OSrand for the calling thread
 * only.
 */
#include "engine/OUtil.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/Platform.h"

namespace {
thread_local unsigned long g_seed = 1;
}

int ORand() {
    g_seed = g_seed * 214013UL + 2531011UL;
    // Takes bits 16 to 30 of the seed, so the width of unsigned long does not affect the result.
    // From seed 1 the first value is 2745024 >> 16 = 41.
    return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

void OSrand(unsigned seed) { g_seed = seed; }

int Random(int n) {
    if (n == 0) return 0;
    // Results stay below 32768 however large n is.
    return ORand() % n;
}

int ErrorBox(const char* format, ...) {
    char text[1028];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format ? format : "", ap);
    va_end(ap);
    return plat::Get().MessageBox("", text);
}

void OpenDocument(const char* pathOrAddress) {
    if (pathOrAddress && *pathOrAddress) plat::Get().OpenAddress(pathOrAddress);
}

OPoint3& OPoint3::Normalize() {
    double l = Length(*this);
    if (l != 0) *this = Normalized(*this, l);
    return *this;
}

OPoint3 RotateZ(OPoint3 v, double a) {
    // A positive angle turns the x axis towards -y. RotateX, RotateY and this function turn the
    // opposite way to RotateAxis about the same axis.
    return {std::cos(a) * v.x + std::sin(a) * v.y, -std::sin(a) * v.x + std::cos(a) * v.y, v.z};
}

OPoint3 RotateX(OPoint3 v, double a) {
    return {v.x, std::cos(a) * v.y + std::sin(a) * v.z, -std::sin(a) * v.y + std::cos(a) * v.z};
}

OPoint3 RotateY(OPoint3 v, double a) {
    return {std::cos(a) * v.x - std::sin(a) * v.z, v.y, std::sin(a) * v.x + std::cos(a) * v.z};
}

OPoint3 RotateAxis(OPoint3 v, OPoint3 axis, double a) {
    axis.Normalize();
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    double x = axis.x, y = axis.y, z = axis.z;
    return {(t * x * x + c) * v.x + (t * x * y - s * z) * v.y + (t * x * z + s * y) * v.z,
            (t * x * y + s * z) * v.x + (t * y * y + c) * v.y + (t * y * z - s * x) * v.z,
            (t * x * z - s * y) * v.x + (t * y * z + s * x) * v.y + (t * z * z + c) * v.z};
}

double Length(const OPoint3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The length must not be zero; Normalize checks that before calling.
OPoint3 Normalized(OPoint3 v, double length) { return {v.x / length, v.y / length, v.z / length}; }

OPoint3 Scaled(OPoint3 v, double k) { return {v.x * k, v.y * k, v.z * k}; }

OPoint2 Scaled(OPoint2 v, double k) { return {v.x * k, v.y * k}; }

// The middle coefficient is 2b: for x^2 - 6x + 8 pass b = -3, giving d = 1 and the roots 4 and 2.
// An output without a root is left unwritten, except that a double root is stored in both.
int SolveQuadratic(double a, double b, double c, double* x1, double* x2) {
    if (a == 0) {
        if (b == 0) return 0;
        *x1 = -c / (2 * b);
        return 1;
    }
    double d = b * b - a * c;
    if (d < 0) return 0;
    double r = std::sqrt(d);
    *x1 = (r - b) / a;
    *x2 = -(r + b) / a;
    return d == 0 ? 1 : 2;
}
