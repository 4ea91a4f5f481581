// Small helpers shared by the whole program: random numbers, the error box,
// opening documents, and the three-component position with its arithmetic.
#pragma once

#include <string>

// The program's own random generator: per-thread state, values 0..O_RAND_MAX.
constexpr int O_RAND_MAX = 32767;
int ORand();
void OSrand(unsigned seed);

// 0 when n is 0; else ORand() modulo n.
int Random(int n);

// Formats like printf (at most 1027 characters) and shows the text in a
// message box with an empty caption. Returns the box's result.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hands a document or web address to the desktop's opener.
void OpenDocument(const char* pathOrAddress);

// Appends the line "code\tlocal time (\"%c\")\tmessage\n" to the error file
// "!output.err" beside the program; a code of 0 writes nothing. False when
// nothing could be written.
bool LogError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string ErrorLogPath();
// Appends the formatted text to a regular file (made when missing); empties a
// regular file (made when missing). False on failure or for anything else
// under the name.
bool AppendToFile(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool TruncateFile(const char* path);

// A snapshot of all 256 virtual keys (mouse buttons 1, 2 and 4 among them):
// 0x80 for a key that is down, else 0.
void GetKeyStates(unsigned char states[256]);

struct OPoint2 {
    double x = 0, y = 0;
};

struct OPoint3 {
    double x = 0, y = 0, z = 0;
    OPoint3() = default;
    OPoint3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    void Set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }
    OPoint3 operator+(const OPoint3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    OPoint3 operator-(const OPoint3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    OPoint3& operator*=(double k) { x *= k; y *= k; z *= k; return *this; }
    OPoint3& Normalize();  // to length 1; a zero vector stays zero
    bool operator==(const OPoint3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const OPoint3& o) const { return !(*this == o); }
};

OPoint3 RotateZ(OPoint3 v, double angle);
OPoint3 RotateX(OPoint3 v, double angle);
OPoint3 RotateY(OPoint3 v, double angle);
OPoint3 RotateAxis(OPoint3 v, OPoint3 axis, double angle);
double Length(const OPoint3& v);
OPoint3 Normalized(OPoint3 v, double length);
OPoint3 Scaled(OPoint3 v, double k);
OPoint2 Scaled(OPoint2 v, double k);
// Roots of a x^2 + 2 b x + c = 0; returns how many are real (0, 1 or 2).
int SolveQuadratic(double a, double b, double c, double* x1, double* x2);
