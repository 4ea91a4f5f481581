// The word game's vocabulary data/wj/eng.voc from Debian's English word lists.
// A word is taken when it is 2 to 20 lower-case letters a-z (proper names,
// abbreviations, possessives and accented words are left out) and written in
// capitals, in ascending byte order, one "WORD count" per line. The count is
// the word's frequency tier: the smaller a Debian list that holds it, the
// more common the word.
#include <cstdio>
#include <map>
#include <string>

#include "engine/OFile.h"
#include "tools/mkdata/Maker.h"

namespace {

constexpr const char* kDictFolder = "/usr/share/dict/";

// The lists from the most common words to the rarest, with their weights.
struct Tier {
    const char* file;
    const char* package;
    int weight;
};
constexpr Tier kTiers[] = {
    {"american-english-small", "wamerican-small", 3},
    {"american-english", "wamerican", 2},
    {"american-english-large", "wamerican-large", 1},
};

constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 20;  // the word label's pieces

bool Takes(const std::string& line) {
    if (line.size() < kMinLetters || line.size() > kMaxLetters) return false;
    for (char c : line)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool MakeVocabulary(const mkdata::Context& ctx) {
    std::map<std::string, int> words;  // keeps byte order
    for (const Tier& tier : kTiers) {
        std::string path = std::string(kDictFolder) + tier.file, text;
        if (!ReadWholeFile(path, text, 64u << 20)) {
            std::fprintf(stderr, "vocabulary: cannot read %s (install the package %s)\n", path.c_str(),
                         tier.package);
            return false;
        }
        std::size_t taken = 0, pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Takes(line)) continue;
            for (char& c : line) c = static_cast<char>(c - 'a' + 'A');
            words.emplace(line, tier.weight);  // a word of a smaller list keeps its weight
            ++taken;
        }
        if (taken == 0) {
            std::fprintf(stderr, "vocabulary: %s holds no usable word\n", path.c_str());
            return false;
        }
    }
    std::string out;
    for (const auto& [word, count] : words) out += word + ' ' + std::to_string(count) + '\n';
    if (!ctx.Write("data/wj/eng.voc", out)) {
        std::fprintf(stderr, "vocabulary: cannot write data/wj/eng.voc\n");
        return false;
    }
    return true;
}

mkdata::MakerRegistration reg("vocabulary", 10, MakeVocabulary);

}  // namespace
