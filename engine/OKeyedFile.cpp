/*
 * Stores text in files encrypted with DES in chained blocks and checked by a CRC. Writing encrypts
 * the text, appends the CRC of the plain text as four little-endian bytes and replaces the file;
 * reading undoes this and hands the text over only when the CRC matches. DesSetKey turns a key
 * into 16 round subkeys, which Crypt uses forwards to encrypt and backwards to decrypt, with
 * lookup tables built once from the standard's bit tables. Those tables are constant and shared by
 * all threads, while the caches for the last key and the last special CRC polynomial are kept per
 * thread.
 */
#include "engine/OKeyedFile.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/OFile.h"
#include "engine/OUtil.h"

namespace {

// ---- The standard's tables (bit 1 is the most significant bit) --------------

constexpr uint8_t kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of kIP: kIP[0] is 58, so bit 58 moves to place 1, and kFP[57] is 1, which moves it
// back.
constexpr uint8_t kFP[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Bits 8, 16 and so on up to 64 do not occur here, so the lowest bit of each key byte has no
// effect: 'b' (0x62) and 'c' (0x63) in the same place give the same schedule.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                              23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                              41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                              44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations of the two 28-bit key halves before each round. They add up to 28, so the halves
// end where they began.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bit n (1-based, most significant bit of byte 0 first) of a byte string.
bool Bit(const uint8_t* bytes, int n) { return (bytes[(n - 1) >> 3] >> (7 - ((n - 1) & 7))) & 1; }

// Sets bits but does not clear them, so the target must start as zeros. n = 10 gives byte 1 and
// mask 0x40.
void SetBit(uint8_t* bytes, int n) { bytes[(n - 1) >> 3] |= uint8_t(0x80 >> ((n - 1) & 7)); }

uint32_t Le32(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24; }

void PutLe32(uint8_t* b, uint32_t v) {
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
}

// Precomputed tables: the S-boxes combined with P; IP producing the two halves
// as little-endian integers from 16 nibbles of the block; IP^-1 taking the 16
// nibbles of the two output integers (right half first, each little-endian).
struct Tables {
    uint32_t sp[8][64];
    uint64_t ip[16][16];  // left half in the low 32 bits, right half in the high ones
    uint64_t fp[16][16];  // the output block's 8 bytes in memory order

    Tables() {
        for (int box = 0; box < 8; ++box) {
            for (int six = 0; six < 64; ++six) {
                // The outer two of the six bits choose the row and the middle four the column: 45
                // (101101) gives row 3, column 6, which in the first box holds 1.
                int row = ((six >> 4) & 2) | (six & 1), col = (six >> 1) & 15;
                uint8_t s[4] = {}, p[4] = {};
                // Box 0 fills the top nibble and box 7 the lowest. P only moves bits, so the
                // results of the eight boxes never share a bit and Feistel can join them with xor.
                uint32_t placed = uint32_t(kS[box][row * 16 + col]) << (28 - 4 * box);
                for (int i = 0; i < 4; ++i) s[i] = uint8_t(placed >> (24 - 8 * i));
                for (int i = 0; i < 32; ++i)
                    if (Bit(s, kP[i])) SetBit(p, i + 1);
                sp[box][six] = uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            }
        }
        for (int pos = 0; pos < 16; ++pos) {
            for (int v = 0; v < 16; ++v) {
                uint8_t in[8] = {}, out[8] = {};
                // An even pos is the high nibble of byte pos / 2, an odd one the low nibble. As IP
                // only moves bits, the permutation of a whole block is the OR of 16 lookups.
                in[pos >> 1] = uint8_t((pos & 1) ? v : v << 4);
                for (int i = 0; i < 64; ++i)
                    if (Bit(in, kIP[i])) SetBit(out, i + 1);
                ip[pos][v] = Le32(out) | uint64_t(Le32(out + 4)) << 32;

                // Nibble `pos` of the integers: 0..7 the right half, 8..15 the left.
                uint8_t pre[8] = {};
                int shift = 4 * (pos & 7);
                PutLe32(pos < 8 ? pre : pre + 4, uint32_t(v) << shift);
                std::memset(out, 0, sizeof out);
                for (int i = 0; i < 64; ++i)
                    if (Bit(pre, kFP[i])) SetBit(out, i + 1);
                // Copied as bytes, not built as a number, so that Crypt can OR the entries and
                // copy the result out in the right order on any host.
                std::memcpy(&fp[pos][v], out, 8);
            }
        }
    }
};

const Tables& T() {
    // Built on first use; the language guarantees that only one thread runs the constructor while
    // others wait.
    static const Tables tables;
    return tables;
}

uint32_t Feistel(const Tables& t, uint32_t r, const uint8_t* sub) {
    // E(R) as eight 6-bit groups: bits 32,1..5 / 4..9 / ... / 28..32,1.
    uint64_t x = (uint64_t(r & 1) << 33) | (uint64_t(r) << 1) | (r >> 31);
    // Neighbouring groups share two bits, so each starts only 4 bits below the one before. The
    // subkey is held in the same 6-bit groups and can be mixed into the table index directly.
    return t.sp[0][((x >> 28) & 63) ^ sub[0]] ^ t.sp[1][((x >> 24) & 63) ^ sub[1]] ^
           t.sp[2][((x >> 20) & 63) ^ sub[2]] ^ t.sp[3][((x >> 16) & 63) ^ sub[3]] ^
           t.sp[4][((x >> 12) & 63) ^ sub[4]] ^ t.sp[5][((x >> 8) & 63) ^ sub[5]] ^
           t.sp[6][((x >> 4) & 63) ^ sub[6]] ^ t.sp[7][(x & 63) ^ sub[7]];
}

// Works on the block in place. Each loop pass does two rounds in which l and r trade roles, which
// saves swapping them; decryption is the same network with the subkeys taken from 15 down to 0.
void Crypt(const DesSchedule& ks, uint8_t block[8], bool decrypt) {
    const Tables& t = T();
    uint64_t lr = 0;
#pragma GCC unroll 8
    // The halves are loaded little-endian, where textbook DES reads them big-endian, so the cipher
    // text differs from that of a standard DES library. Changing this would make files already
    // written unreadable.
    for (int i = 0; i < 8; ++i) lr |= t.ip[2 * i][block[i] >> 4] | t.ip[2 * i + 1][block[i] & 15];
    uint32_t l = uint32_t(lr), r = uint32_t(lr >> 32);
    if (decrypt) {
        for (int round = 15; round >= 0; round -= 2) {
            l ^= Feistel(t, r, ks.sub[round]);
            r ^= Feistel(t, l, ks.sub[round - 1]);
        }
    } else {
        for (int round = 0; round < 16; round += 2) {
            l ^= Feistel(t, r, ks.sub[round]);
            r ^= Feistel(t, l, ks.sub[round + 1]);
        }
    }
    // After an even number of rounds l is L16 and r is R16; the output is R16 L16,
    // each half little-endian.
    uint64_t out = 0;
#pragma GCC unroll 8
    for (int pos = 0; pos < 8; ++pos) out |= t.fp[pos][(r >> (4 * pos)) & 15] | t.fp[pos + 8][(l >> (4 * pos)) & 15];
    std::memcpy(block, &out, 8);
}

// The CRC table of the last polynomial asked for (the default one is kept).
struct CrcTable {
    uint32_t poly = 0;
    uint32_t v[256] = {};
    explicit CrcTable(uint32_t p) : poly(p) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            // Entry i is what a top byte of i leaves in the CRC after its 8 bits are shifted out.
            // For i = 1 the bit reaches the top after 7 shifts and drops out on the 8th, leaving
            // the polynomial itself.
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ p : c << 1;
            v[i] = c;
        }
    }
};

}  // namespace

void DesSetKey(DesSchedule& schedule, const char* key) {
    uint64_t k = 0;  // bit 1 of the key is the most significant bit
    for (int i = 0, more = key != nullptr; i < 8; ++i) {
        // Once the terminator is met, more stays 0, so nothing behind it is read. Shorter keys are
        // filled up with zero bytes, characters after the eighth are ignored, and a null key acts
        // like an empty one.
        more = more && key[i];
        k = (k << 8) | (more ? uint8_t(key[i]) : 0);
    }
    // The programs use a handful of keys: keep the last schedule of this thread.
    thread_local uint64_t cachedKey = 0;
    thread_local DesSchedule cached;
    // A null or empty key packs to 0 as well, so the initial cachedKey alone could not tell a
    // stored schedule from none.
    thread_local bool haveCached = false;
    if (haveCached && cachedKey == k) {
        schedule = cached;
        return;
    }
    uint64_t cd = 0;  // 56 bits after PC-1
    for (int i = 0; i < 56; ++i) cd = (cd << 1) | ((k >> (64 - kPC1[i])) & 1);
    uint32_t c = uint32_t(cd >> 28), d = uint32_t(cd & 0x0FFFFFFF);
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            // A rotation within 28 bits: the shift by 27 brings the top bit round to the bottom,
            // and the mask drops its old copy.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        uint64_t both = (uint64_t(c) << 28) | d;
        for (int j = 0; j < 8; ++j) {
            uint8_t six = 0;
            for (int b = 0; b < 6; ++b) six = uint8_t((six << 1) | ((both >> (56 - kPC2[6 * j + b])) & 1));
            schedule.sub[round][j] = six;
        }
    }
    cached = schedule;
    cachedKey = k;
    haveCached = true;
}

void DesEncryptBlock(const DesSchedule& schedule, uint8_t block[8]) { Crypt(schedule, block, false); }

void DesDecryptBlock(const DesSchedule& schedule, uint8_t block[8]) { Crypt(schedule, block, true); }

// There is always a closing block, also after a multiple of 8: 0 gives 8, 13 gives 16 and 16 gives
// 24. The upper bound keeps the sum within int, and callers recognise the error by its being
// negative.
int DesCipherLength(int len) {
    if (len < 0 || len > INT_MAX - 8) return kDesBadLength;
    return len - len % 8 + 8;
}

// Chains the blocks: each plain block is xored with the cipher block before it, the first with
// zeros, and then encrypted. The closing block carries up to 7 text bytes and, in its last byte,
// their count. 13 bytes give one whole block and a closing one with 5 text bytes, 2 filler bytes
// and the count 5.
int DesEncryptBuffer(const void* in, int len, void* out, int outCapacity, const char* key) {
    int total = DesCipherLength(len);
    if (total < 0) return total;
    if (outCapacity < total || !out) return kDesNoRoom;
    DesSchedule ks;
    DesSetKey(ks, key);
    const uint8_t* src = static_cast<const uint8_t*>(in);
    uint8_t* dst = static_cast<uint8_t*>(out);
    uint8_t block[8] = {};  // also the chaining value between blocks
    auto emit = [&](const uint8_t plain[8], uint8_t* to) {
        for (int i = 0; i < 8; ++i) block[i] ^= plain[i];
        DesEncryptBlock(ks, block);
        std::memcpy(to, block, 8);
    };
    int whole = len / 8;
    for (int b = 0; b < whole; ++b) emit(src + 8 * b, dst + 8 * b);
    int rest = len % 8;
    uint8_t last[8];
    // With a text shorter than 8 bytes there is no previous cipher block, and the filler is zeros.
    if (rest) {
        // Positions rest..6 keep what the working block holds: the previous cipher block.
        std::memcpy(last, block, 8);
        std::memcpy(last, src + 8 * whole, rest);
    } else {
        // No text is left for this block, so its first seven bytes are random filler, which
        // decryption drops because the count is 0.
        for (int i = 0; i < 7; ++i) last[i] = uint8_t(ORand());
    }
    last[7] = uint8_t(rest);
    emit(last, dst + 8 * whole);
    return total;
}

// Bytes after the last whole block are ignored, and fewer than 8 bytes give length 0. The buffers
// must not overlap: the cipher block is read again for chaining after its plain text has been
// written.
int DesDecryptBuffer(const void* in, int len, void* out, int outCapacity, const char* key) {
    if (len < 0) return kDesBadLength;
    int n = len - len % 8;
    if (n < 8) return 0;
    // Room is needed for all the decrypted blocks, filler and count included, even though the
    // returned length is smaller.
    if (outCapacity < n || !out) return kDesNoRoom;
    DesSchedule ks;
    DesSetKey(ks, key);
    const uint8_t* src = static_cast<const uint8_t*>(in);
    uint8_t* dst = static_cast<uint8_t*>(out);
    uint8_t chain[8] = {}, block[8];
    for (int off = 0; off < n; off += 8) {
        std::memcpy(block, src + off, 8);
        DesDecryptBlock(ks, block);
        for (int i = 0; i < 8; ++i) dst[off + i] = block[i] ^ chain[i];
        std::memcpy(chain, src + off, 8);
    }
    // The last byte says how much of the closing block is text: 16 bytes with a count of 5 give 16
    // - 8 + 5 = 13. A wrong key mostly yields a value above 7 here; ReadKeyedFile relies on the
    // CRC for the rest.
    int count = dst[n - 1];
    if (count > 7) return kDesBadCount;
    return n - 8 + count;
}

uint32_t Crc32(const void* data, size_t len, uint32_t polynomial) {
    static const CrcTable standard(kCrcPolynomial);
    thread_local CrcTable other(kCrcPolynomial);
    const CrcTable* table = &standard;
    if (polynomial != kCrcPolynomial) {
        // Rebuilt only when the polynomial changes, so calls that alternate between two special
        // polynomials compute 256 entries each time.
        if (other.poly != polynomial) other = CrcTable(polynomial);
        table = &other;
    }
    // The same value the loop would give, as ~0xFFFFFFFF is 0; data is not looked at and may be
    // null.
    if (len == 0) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    // Takes the bits of each byte from the top down, so the table index comes from the high byte
    // of the CRC.
    for (size_t i = 0; i < len; ++i) crc = (crc << 8) ^ table->v[(crc >> 24) ^ p[i]];
    return ~crc;
}

// On any failure text keeps its old contents, since it is assigned only after every check has
// passed.
bool ReadKeyedFile(const std::string& fileName, std::string& text, const char* key) {
    std::vector<uint8_t> data;
    // Four bytes are the least a file can have, the CRC alone. The int conversions below need
    // kKeyedFileMaxSize to stay within the range of int.
    if (!ReadWholeFile(fileName, data, kKeyedFileMaxSize) || data.size() < 4) return false;
    int cipherLen = int(data.size() - 4);
    std::vector<uint8_t> plain(data.size() + 8);
    int n = DesDecryptBuffer(data.data(), cipherLen, plain.data(), int(plain.size()), key);
    if (n < 0 || size_t(n) > plain.size()) return false;
    // The CRC covers the decrypted text, so it catches a wrong key as well as damaged data.
    if (Crc32(plain.data(), size_t(n)) != Le32(data.data() + cipherLen)) return false;
    text.assign(reinterpret_cast<const char*>(plain.data()), size_t(n));
    return true;
}

bool WriteKeyedFile(const std::string& fileName, const std::string& text, const char* key) {
    // Tested before DesCipherLength, whose negative error code would become a huge vector size
    // once converted to size_t.
    if (text.size() > size_t(INT_MAX - 8)) return false;
    int len = int(text.size());
    // A text of 13 bytes makes a file of 20: 16 cipher bytes and the 4 of the CRC.
    std::vector<uint8_t> out(size_t(DesCipherLength(len)) + 4);
    int cipherLen = DesEncryptBuffer(text.data(), len, out.data(), int(out.size()), key);
    if (cipherLen < 0) return false;
    // The CRC itself is stored unencrypted, right behind the cipher text, where ReadKeyedFile
    // looks for it.
    PutLe32(out.data() + cipherLen, Crc32(text.data(), text.size()));
    return WriteFileReplacing(fileName, out.data(), out.size());
}
