// Keyed files from outside: any bytes are read under every key of the
// program; reading must fail cleanly or give a text that writes back to the
// same bytes' plain text. The buffer cipher must round-trip any input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"

namespace {

const std::string& TempPath() {
    // Memory-backed when possible: rewriting a file on a disk file system is slow.
    namespace fs = std::filesystem;
    static const fs::path dir = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const std::string path = (dir / ("fuzz-keyed-" + std::to_string(getpid()) + ".dat")).string();
    return path;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = TempPath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (const OKeys::Named& k : OKeys::All) {
        std::string text = "unchanged";
        if (!ReadKeyedFile(path, text, k.key)) {
            Check(text == "unchanged", "failed read changed the text");
            continue;
        }
        Check(text.size() + 4 <= size, "plain text longer than the file");
        Check(Crc32(text.data(), text.size()) ==
                  (data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 | uint32_t(data[size - 1]) << 24),
              "accepted a wrong CRC");
        std::string again;
        Check(WriteKeyedFile(path, text, k.key) && ReadKeyedFile(path, again, k.key) && again == text,
              "written text does not read back");
    }

    // The raw buffer functions on the same bytes.
    int len = int(size > 1 << 20 ? 1 << 20 : size);
    std::vector<uint8_t> plain(size_t(len) + 8), cipher(size_t(len) + 8);
    int n = DesDecryptBuffer(data, len, plain.data(), int(plain.size()), OKeys::ClipFrame);
    Check(n == kDesBadCount || (n >= 0 && n <= len), "deciphered length out of range");
    int c = DesEncryptBuffer(data, len, cipher.data(), int(cipher.size()), OKeys::ClipFrame);
    Check(c == DesCipherLength(len), "cipher length");
    n = DesDecryptBuffer(cipher.data(), c, plain.data(), int(plain.size()), OKeys::ClipFrame);
    Check(n == len && std::memcmp(plain.data(), data, size_t(len)) == 0, "buffer round trip");
    return 0;
}
