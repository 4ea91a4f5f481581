// Enciphered data: the DES block cipher in its byte-order variant (each 32-bit
// half of the block is taken least significant byte first after the initial
// permutation), CBC over whole buffers with a zero initial vector and a count
// byte in the last block, the CRC-32/BZIP2 check, and whole files stored as
// cipher text followed by the CRC of the plain text (4 bytes little-endian).
//
// Keys are texts: their first 8 bytes are the DES key (parity bits ignored),
// a shorter text is padded with zero bytes. The keys in use are in OKeys.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ---- Block level ------------------------------------------------------------

// The 16 round keys, each as 8 groups of 6 bits (one per S-box).
struct DesSchedule {
    uint8_t sub[16][8] = {};
};

void DesSetKey(DesSchedule& schedule, const char* key);
void DesEncryptBlock(const DesSchedule& schedule, uint8_t block[8]);
void DesDecryptBlock(const DesSchedule& schedule, uint8_t block[8]);

// ---- Buffers ----------------------------------------------------------------

// Negative results of the buffer functions. Nothing is written to `out` when
// one of them comes back.
constexpr int kDesBadCount = -1;   // the last block's count byte is above 7
constexpr int kDesNoRoom = -2;     // `outCapacity` is too small for the result
constexpr int kDesBadLength = -3;  // a negative or too large input length

// Length of the cipher text for `len` plain bytes: len - len % 8 + 8
// (kDesBadLength when `len` is negative or the result would not fit an int).
int DesCipherLength(int len);

// Enciphers `len` plain bytes into `out` and returns the cipher length
// (DesCipherLength). When the length is 0 mod 8 a block of seven filler bytes
// (drawn from ORand) and count 0 follows the data; otherwise the last block
// carries the rest, filler and the count of its data bytes in position 7.
int DesEncryptBuffer(const void* in, int len, void* out, int outCapacity, const char* key);

// Deciphers the whole blocks of `len` cipher bytes (trailing bytes beyond the
// last whole block are ignored) into `out` and returns the plain length:
// (blocks - 1) * 8 + the last block's count byte. `out` receives every
// deciphered block, filler and count byte included, so it needs room for
// `len` rounded down to a multiple of 8. Returns 0 when there is no whole
// block, and one of the negative codes above on failure. Callers that compare
// the result with a stored length must check that it is positive first.
int DesDecryptBuffer(const void* in, int len, void* out, int outCapacity, const char* key);

// ---- CRC ----------------------------------------------------------------------

constexpr uint32_t kCrcPolynomial = 0x04C11DB7;

// CRC-32 most significant bit first, without reflection, initial value
// 0xFFFFFFFF and final complement (CRC-32/BZIP2 for the default polynomial).
// The CRC of no bytes is 0.
uint32_t Crc32(const void* data, size_t len, uint32_t polynomial = kCrcPolynomial);

// ---- Keyed files --------------------------------------------------------------

// Files above this size are refused by ReadKeyedFile.
constexpr size_t kKeyedFileMaxSize = 16u << 20;

// Reads a keyed file. True with `text` set to the plain text; false, with
// `text` unchanged, when the file cannot be read, is too short for the
// trailer, too large, its count byte is invalid or the CRC does not match.
bool ReadKeyedFile(const std::string& fileName, std::string& text, const char* key);

// Writes `text` as a keyed file. The data goes to a temporary file in the same
// folder, every write is checked, and the temporary file then replaces the
// old one. On any failure the old file stays as it was and the result is false.
bool WriteKeyedFile(const std::string& fileName, const std::string& text, const char* key);
