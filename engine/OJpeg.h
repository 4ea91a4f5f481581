// JPEG pictures to and from bitmaps, over libjpeg (release 6b interface).
//
// Decoding reads one scan line at a time straight into the bitmap's rows, the
// picture's top row into image row 0. Every library error (corrupt or
// non-JPEG data, empty input) returns false with the decoder released; a
// picture whose data stops early is no error, the library fills its rest.
// Pictures larger than a bitmap may be (16384 pixels a side, 2^26 pixels)
// and pathological ones (more than kJpegMaxScans progressive scans, more
// than kJpegMaxDecoderMemory of coefficient buffers) are refused before the
// big allocations are made.
#pragma once

#include <cstdint>
#include <vector>

class OBitmap;

constexpr int kJpegMaxSide = 16384;
constexpr long long kJpegMaxPixels = 1LL << 26;
constexpr int kJpegMaxScans = 500;
constexpr long kJpegMaxDecoderMemory = 64L << 20;

// Decodes `size` bytes of JPEG data into `bitmap`. A bitmap of the picture's
// size is written in place (also when it is a strip of a shared section);
// one of another size is re-created at the picture's size with a section of
// its own. After a failure the bitmap's contents are undefined.
bool DecodeJpegMemory(OBitmap* bitmap, const uint8_t* data, uint32_t size);

// The same from a file.
bool LoadJpegFile(OBitmap* bitmap, const char* path);

// Encodes the bitmap as a three-component JPEG with the library's defaults at
// `quality` (1..100). `optimizeCoding` asks for optimised Huffman tables.
bool EncodeJpegMemory(const OBitmap* bitmap, int quality, std::vector<uint8_t>& out, bool optimizeCoding = false);

// Encodes and writes a file (replacing an old one only once written in full).
// A non-zero `codingOption` asks for optimised Huffman tables.
bool SaveJpeg(const OBitmap* bitmap, int quality, int codingOption, const char* path);
