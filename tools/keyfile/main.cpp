// keyfile: enciphers and deciphers keyed files so that people can read and
// edit the program's enciphered data.
//
//   keyfile decipher KEY IN [OUT]   keyed file IN -> plain text in OUT (or stdout)
//   keyfile encipher KEY IN OUT     plain text IN ("-" for stdin) -> keyed file OUT
//
// KEY is one of the names options, settings, help, clip, or "key:TEXT" for
// any other key text.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"

namespace {

int Usage() {
    std::cerr << "usage: keyfile decipher KEY IN [OUT]\n"
                 "       keyfile encipher KEY IN OUT\n"
                 "KEY:";
    for (const OKeys::Named& n : OKeys::All) std::cerr << ' ' << n.name;
    std::cerr << ", or key:TEXT\n";
    return 2;
}

bool ReadInput(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return !f.bad();
}

bool WriteOutput(const std::string& path, const std::string& text) {
    if (path.empty() || path == "-") {
        std::cout.write(text.data(), std::streamsize(text.size()));
        std::cout.flush();
        return bool(std::cout);
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(text.data(), std::streamsize(text.size()));
    f.close();
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) return Usage();
    std::string mode = argv[1], keyArg = argv[2], in = argv[3], out = argc > 4 ? argv[4] : "";
    std::string key;
    if (keyArg.rfind("key:", 0) == 0) {
        key = keyArg.substr(4);
    } else if (const char* k = OKeys::ByName(keyArg)) {
        key = k;
    } else {
        std::cerr << "keyfile: unknown key name '" << keyArg << "'\n";
        return Usage();
    }

    if (mode == "decipher") {
        std::string text;
        if (!ReadKeyedFile(in, text, key.c_str())) {
            std::cerr << "keyfile: " << in << ": cannot read, or not a keyed file under this key\n";
            return 1;
        }
        if (!WriteOutput(out, text)) {
            std::cerr << "keyfile: cannot write " << (out.empty() ? "stdout" : out) << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "encipher") {
        if (out.empty()) return Usage();
        std::string text;
        if (!ReadInput(in, text)) {
            std::cerr << "keyfile: cannot read " << in << "\n";
            return 1;
        }
        if (!WriteKeyedFile(out, text, key.c_str())) {
            std::cerr << "keyfile: cannot write " << out << "\n";
            return 1;
        }
        return 0;
    }
    return Usage();
}
