/*
 * Tests DES block and buffer enciphering, the CRC and the keyed files built from them. A keyed
 * file holds the enciphered text followed by the CRC of the plain text in four bytes, low byte
 * first. Enciphering pads the text to whole blocks, and the last plain byte counts the text bytes
 * in the final block. The file tests damage, cut or enlarge stored files and check that a refused
 * read leaves the caller's string alone. The fixture gives each test a folder of its own, so
 * counting its entries reveals leftover temporary files.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OUtil.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Turns digit pairs into bytes, so "fa40" becomes {0xFA, 0x40}. Blanks may stand between pairs,
// but digits must come in twos, since p moves on by two and would otherwise step over the
// terminator.
Bytes Hex(const char* hex) {
    Bytes b;
    for (const char* p = hex; *p;) {
        if (*p == ' ') { ++p; continue; }
        b.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return b;
}

class KeyedFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("keyed-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an aborted run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }

    // A file that cannot be opened yields an empty vector, not an error.
    static Bytes Load(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    static void Store(const std::string& p, const Bytes& b) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // Counts folders as well as files, but does not look inside them.
    size_t FilesInDir() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

}  // namespace

TEST(Des, BlockCheckValues) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"MirvTolk", "0000000000000000", "fa40647c22da7dde"},
        {"MirvTolk", "0123456789abcdef", "bd431dc13b9f51e0"},
    };
    for (const Case& c : cases) {
        DesSchedule ks;
        DesSetKey(ks, c.key);
        Bytes block = Hex(c.plain);
        // Works in place: the same block is enciphered, compared, and then deciphered back.
        DesEncryptBlock(ks, block.data());
        EXPECT_EQ(block, Hex(c.cipher)) << c.plain;
        DesDecryptBlock(ks, block.data());
        EXPECT_EQ(block, Hex(c.plain));
    }
}

TEST(Des, KeyUsesFirstEightBytesWithoutParityBits) {
    auto encipher = [](const char* key) {
        DesSchedule ks;
        DesSetKey(ks, key);
        Bytes b = Hex("0123456789abcdef");
        DesEncryptBlock(ks, b.data());
        return b;
    };
    EXPECT_EQ(encipher("907Lod318"), encipher("907Lod31"));
    // Flipping only the low bit of every byte leaves the key unchanged.
    std::string flipped = "MirvTolk";
    for (char& c : flipped) c ^= 1;
    EXPECT_EQ(encipher("MirvTolk"), encipher(flipped.c_str()));
    // 'k' (0x6B) and 'm' (0x6D) differ in bits above the lowest one, so this is a different key.
    EXPECT_NE(encipher("MirvTolk"), encipher("MirvTolm"));
    EXPECT_NE(encipher("ab"), encipher("abc"));
}

TEST(Crc32, CheckValues) {
    EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u);
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32("a", 1), 0x19939B6Bu);
    // Another polynomial gets its own table, and the default one still works after it.
    EXPECT_EQ(Crc32("123456789", 9, 0x1EDC6F41), 0x05440F15u);
    EXPECT_EQ(Crc32("123456789", 9), 0xFC891918u);
}

TEST(DesBuffer, LengthsAndCountByte) {
    for (int len = 0; len <= 40; ++len) {
        std::string plain;
        for (int i = 0; i < len; ++i) plain += char('A' + i);
        // There is always room for the count byte, so whole blocks gain another one: 13 becomes
        // 16, and 16 becomes 24.
        int expected = len - len % 8 + 8;
        EXPECT_EQ(DesCipherLength(len), expected);
        Bytes cipher(static_cast<size_t>(expected));
        ASSERT_EQ(DesEncryptBuffer(plain.data(), len, cipher.data(), expected, OKeys::Help), expected);
        Bytes back(size_t(expected), 0xEE);
        ASSERT_EQ(DesDecryptBuffer(cipher.data(), expected, back.data(), expected, OKeys::Help), len);
        EXPECT_EQ(std::string(back.begin(), back.begin() + len), plain);
        // The output buffer receives the final block complete with filler and count. For 13 bytes
        // back[15] is 5, and the text length is 16 - 8 + 5 = 13.
        EXPECT_EQ(back[size_t(expected - 1)], len % 8);
        // Trailing bytes beyond the last whole block are ignored.
        cipher.push_back(0x55);
        cipher.push_back(0xAA);
        EXPECT_EQ(DesDecryptBuffer(cipher.data(), expected + 2, back.data(), expected, OKeys::Help), len);
    }
}

TEST(DesBuffer, TooSmallOutputWritesNothingAndSaysSo) {
    const char text[] = "thirteen byte";
    // The 13 characters need 16 bytes, so 15 is one too few. The 0x77 pattern shows that not even
    // the first block, which would fit, gets written.
    Bytes out(15, 0x77);
    EXPECT_EQ(DesEncryptBuffer(text, 13, out.data(), 15, OKeys::Help), kDesNoRoom);
    EXPECT_EQ(out, Bytes(15, 0x77));
    Bytes cipher(16);
    ASSERT_EQ(DesEncryptBuffer(text, 13, cipher.data(), 16, OKeys::Help), 16);
    // Deciphering needs room for all 16 bytes, although the text has only 13.
    EXPECT_EQ(DesDecryptBuffer(cipher.data(), 16, out.data(), 15, OKeys::Help), kDesNoRoom);
    EXPECT_EQ(DesDecryptBuffer(cipher.data(), 16, out.data(), 0, OKeys::Help), kDesNoRoom);
    EXPECT_EQ(DesDecryptBuffer(cipher.data(), 16, nullptr, 16, OKeys::Help), kDesNoRoom);
    EXPECT_EQ(out, Bytes(15, 0x77));
    EXPECT_EQ(DesEncryptBuffer(text, -1, out.data(), 15, OKeys::Help), kDesBadLength);
    EXPECT_EQ(DesDecryptBuffer(cipher.data(), -8, out.data(), 15, OKeys::Help), kDesBadLength);
    // No whole block: nothing to decipher.
    EXPECT_EQ(DesDecryptBuffer(cipher.data(), 7, out.data(), 15, OKeys::Help), 0);
}

// Enciphering stores len % 8, so a valid count lies between 0 and 7.
TEST(DesBuffer, CountByteAboveSevenIsInvalid) {
    // A block whose plain count byte is 8 (as made by enciphering with a forged count).
    DesSchedule ks;
    DesSetKey(ks, OKeys::ClipFrame);
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DesEncryptBlock(ks, block);
    uint8_t out[8];
    EXPECT_EQ(DesDecryptBuffer(block, 8, out, 8, OKeys::ClipFrame), kDesBadCount);
}

TEST(DesBuffer, FillerOfAWholeTextTakesSevenDraws) {
    // An empty text becomes one block of seven random filler bytes and the count. After the same
    // seed, the draw following the encryption must therefore be the eighth of the sequence.
    OSrand(99);
    for (int i = 0; i < 7; ++i) ORand();
    int eighth = ORand();
    OSrand(99);
    uint8_t out[8];
    ASSERT_EQ(DesEncryptBuffer("", 0, out, 8, OKeys::Options), 8);
    EXPECT_EQ(ORand(), eighth);
}

TEST_F(KeyedFile, SizesOfWrittenFiles) {
    // Each size is the padded text plus four CRC bytes: 0 gives 8 + 4, 8 and 13 both give 16 + 4,
    // and 20000 gives 20008 + 4.
    struct Case {
        std::string text;
        size_t fileSize;
    } cases[] = {{"", 12}, {"12345678", 20}, {"thirteen byte", 20}, {std::string(20000, 'x'), 20012}};
    for (const Case& c : cases) {
        std::string p = Path("f.dat");
        ASSERT_TRUE(WriteKeyedFile(p, c.text, OKeys::Options));
        Bytes b = Load(p);
        ASSERT_EQ(b.size(), c.fileSize);
        uint32_t crc = Crc32(c.text.data(), c.text.size());
        EXPECT_EQ(Bytes(b.end() - 4, b.end()),
                  (Bytes{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
        // The old content shows that a successful read replaces the string instead of adding to
        // it.
        std::string back = "old";
        ASSERT_TRUE(ReadKeyedFile(p, back, OKeys::Options));
        EXPECT_EQ(back, c.text);
    }
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file stays behind
}

TEST_F(KeyedFile, BinaryTextRoundTrips) {
    std::string text;
    // Since 7 is odd, i * 7 runs through all 256 byte values, zero included, so the text cannot be
    // treated as a C string.
    for (int i = 0; i < 1000; ++i) text += char(i * 7);
    ASSERT_TRUE(WriteKeyedFile(Path("b"), text, OKeys::Settings));
    std::string back;
    ASSERT_TRUE(ReadKeyedFile(Path("b"), back, "907Lod31"));  // the ninth character has no effect
    EXPECT_EQ(back, text);
}

TEST_F(KeyedFile, EveryChangedByteFailsAndLeavesTextAlone) {
    std::string p = Path("f.dat");
    ASSERT_TRUE(WriteKeyedFile(p, "Game.Options.Sound=1\n", OKeys::Options));
    Bytes good = Load(p);
    // The 21 characters make a file of 24 + 4 = 28 bytes. Early positions damage the cipher, the
    // last four the stored CRC, and both must be noticed.
    for (size_t i = 0; i < good.size(); ++i) {
        Bytes bad = good;
        bad[i] ^= 0x01;
        Store(p, bad);
        std::string text = "unchanged";
        EXPECT_FALSE(ReadKeyedFile(p, text, OKeys::Options)) << "byte " << i;
        EXPECT_EQ(text, "unchanged");
    }
}

TEST_F(KeyedFile, WrongKeyFails) {
    std::string p = Path("f.dat");
    ASSERT_TRUE(WriteKeyedFile(p, "secret text of some length", OKeys::Options));
    std::string text = "unchanged";
    // The file has no field naming its key. A wrong key may still produce a count from 0 to 7 by
    // chance, and then the CRC has to catch it.
    EXPECT_FALSE(ReadKeyedFile(p, text, OKeys::Help));
    EXPECT_EQ(text, "unchanged");
}

TEST_F(KeyedFile, ShortAndMalformedFiles) {
    // Fewer than four bytes cannot hold the CRC. Seven bytes before it make no whole block, so
    // they count as empty text, which is accepted only with a stored CRC of 0.
    struct Case {
        Bytes bytes;
        bool ok;
    } cases[] = {
        {{}, false},
        {{0, 0, 0}, false},
        {{0, 0, 0, 0}, true},  // no block: an empty text with CRC 0
        {{9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0}, true},
        {{9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 1}, false},
        {Bytes(12, 0), false},  // one block of garbage
        {Bytes(4000, 0xA5), false},
    };
    std::string p = Path("m.dat");
    for (const Case& c : cases) {
        Store(p, c.bytes);
        std::string text = "unchanged";
        EXPECT_EQ(ReadKeyedFile(p, text, OKeys::Options), c.ok) << c.bytes.size() << " bytes";
        EXPECT_EQ(text, c.ok ? "" : "unchanged");
    }
    std::string text;
    EXPECT_FALSE(ReadKeyedFile(Path("missing"), text, OKeys::Options));
    EXPECT_FALSE(ReadKeyedFile(dir.string(), text, OKeys::Options));  // a folder
}

TEST_F(KeyedFile, CipherBytesBeyondTheLastBlockAreIgnored) {
    std::string p = Path("f.dat");
    ASSERT_TRUE(WriteKeyedFile(p, "thirteen byte", OKeys::Options));
    Bytes b = Load(p);
    // The extra bytes go in front of the CRC, which is read from the end of the file. The cipher
    // part is then 19 bytes long, of which 16 form whole blocks.
    b.insert(b.end() - 4, {1, 2, 3});
    Store(p, b);
    std::string text;
    ASSERT_TRUE(ReadKeyedFile(p, text, OKeys::Options));
    EXPECT_EQ(text, "thirteen byte");
}

TEST_F(KeyedFile, OversizedFileIsRefused) {
    std::string p = Path("big.dat");
    {
        // Seeking ahead and writing one byte makes a file of the maximum size plus 101 bytes
        // without writing the rest. The stream closes with this scope, before the read.
        std::ofstream f(p, std::ios::binary);
        f.seekp(std::streamoff(kKeyedFileMaxSize) + 100);
        f.put(0);
    }
    std::string text = "unchanged";
    EXPECT_FALSE(ReadKeyedFile(p, text, OKeys::Options));
    EXPECT_EQ(text, "unchanged");
}

TEST_F(KeyedFile, FailedWriteKeepsTheOldFile) {
    std::string p = Path("f.dat");
    ASSERT_TRUE(WriteKeyedFile(p, "old contents", OKeys::Options));
    Bytes old = Load(p);

    // The file system refuses to grow a file beyond 1000 bytes.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write beyond the limit
    // fails with an error instead.
    auto prev = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The new file would need 5008 + 4 bytes. Lowering just the soft limit allows it to be raised
    // again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool wrote = WriteKeyedFile(p, std::string(5000, 'n'), OKeys::Options);
    // Limit and signal handler are restored before the checks, so that a failed check cannot leave
    // them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, prev);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(Load(p), old);
    EXPECT_EQ(FilesInDir(), 1u);

    // A target that cannot be replaced (a folder) and a missing folder.
    fs::create_directories(dir / "sub" / "inner");
    EXPECT_FALSE(WriteKeyedFile(Path("sub"), "x", OKeys::Options));
    EXPECT_TRUE(fs::is_directory(dir / "sub" / "inner"));
    // Just "inner" is there, so the failed write left nothing inside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), {}), 1);
    EXPECT_FALSE(WriteKeyedFile(Path("nowhere/f.dat"), "x", OKeys::Options));
    // The entries are f.dat and sub; neither failed write left a temporary file beside them.
    EXPECT_EQ(FilesInDir(), 2u);
}
