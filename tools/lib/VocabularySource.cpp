/*
 * Turns word lists into weighted vocabulary text in two steps. ReadTiers loads the raw texts in
 * kTiers order and fails unless each yields at least one word; Compose filters the texts again and
 * merges them through a sorted map. Position ties the two together: texts[i] gets the weight of
 * kTiers[i], so the vector must keep that order.
 */
#include "tools/lib/VocabularySource.h"

#include <map>

#include "engine/OFile.h"

namespace vocabulary {

const std::vector<Tier> kTiers = {
    {"american-english-small", "wamerican-small", 3},
    {"american-english", "wamerican", 2},
    {"american-english-large", "wamerican-large", 1},
};

namespace {

constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 20;  // the word label's pieces
constexpr std::size_t kMaxList = 64u << 20;

bool Takes(const std::string& line) {
    if (line.size() < kMinLetters || line.size() > kMaxLetters) return false;
    for (char c : line)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// Every usable word of a list, in capitals.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Must come before Takes, which would reject a line from a CRLF file because '\r' is not a
        // letter.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Takes(line)) continue;
        for (char& c : line) c = static_cast<char>(c - 'a' + 'A');
        words.push_back(line);
    }
    return words;
}

}  // namespace

// On failure, texts keeps the lists read before the failing one.
bool ReadTiers(const std::string& dictFolder, std::vector<std::string>& texts, std::string& error) {
    texts.clear();
    for (const Tier& tier : kTiers) {
        const std::string path = dictFolder + tier.file;
        std::string text;
        if (!ReadWholeFile(path, text, kMaxList)) {
            error = "cannot read " + path + " (install the package " + tier.package + ")";
            return false;
        }
        if (Words(text).empty()) {
            error = path + " holds no usable word";
            return false;
        }
        texts.push_back(std::move(text));
    }
    return true;
}

std::string Compose(const std::vector<std::string>& texts) {
    std::map<std::string, int> words;  // keeps byte order
    // emplace leaves an existing key alone, so a word in the first and third lists keeps 3, not 1.
    for (std::size_t i = 0; i < texts.size() && i < kTiers.size(); ++i)
        for (const std::string& w : Words(texts[i])) words.emplace(w, kTiers[i].weight);  // a smaller list's weight stays
    std::string out;
    for (const auto& [word, count] : words) out += word + ' ' + std::to_string(count) + '\n';
    return out;
}

}  // namespace vocabulary
