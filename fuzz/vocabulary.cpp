// The vocabulary reader: any text gives entries of one word each, within the
// length limit, and the lookups answer only words that start with the prefix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/CVocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CVocabulary v;
    v.LoadText(text);
    for (const CVocabulary::Entry& e : v.Entries())
        if (e.word.empty() || e.word.size() > CVocabulary::kMaxWord ||
            e.word.find_first_of(" \t\r\n\v\f") != std::string::npos)
            std::abort();

    // Prefixes taken from the text itself, so that some of them match.
    for (std::size_t len : {1u, 2u, 3u}) {
        std::string prefix = v.Entries().empty() ? text.substr(0, len) : v.Entries().back().word.substr(0, len);
        for (int n : {0, 1, 3}) {
            std::string s = v.Suggest(prefix, n);
            if (s.empty()) continue;
            if (prefix.empty() || n < 1) std::abort();
            int lines = 1;
            std::size_t start = 0;
            for (;;) {
                std::size_t end = s.find('\n', start);
                if (s.compare(start, prefix.size(), prefix) != 0) std::abort();
                if (end == std::string::npos) break;
                start = end + 1;
                ++lines;
            }
            if (lines > n) std::abort();
        }
        std::string found = v.FindPrefix(prefix);
        if (!found.empty() && (found.compare(0, prefix.size(), prefix) != 0 || !v.Contains(found)))
            std::abort();
    }
    return 0;
}
