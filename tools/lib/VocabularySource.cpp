#include "tools/lib/VocabularySource.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/OFile.h"

namespace vocabulary {

const std::vector<Tier> kTiers = {
    {"american-english-small", "wamerican-small", 3},
    {"american-english", "wamerican", 2},
    {"american-english-large", "wamerican-large", 1},
};

const std::vector<const char*> kAbbreviationLists = {
    "english-abbreviations.10", "english-abbreviations.20",  "english-abbreviations.35", "english-abbreviations.40",
    "english-abbreviations.50", "english-abbreviations.55",  "english-abbreviations.60", "english-abbreviations.70",
    "american-abbreviations.70", "variant_1-abbreviations.55", "variant_2-abbreviations.70",
};

// Interjections, pronouns, prepositions, verb forms, notes and letters of
// the Greek alphabet; the lists' other two-letter entries are symbols,
// roman numerals, plurals of letters and the like.
const std::vector<std::string> kTwoLetterWords = {
    "AD", "AH", "AM", "AN", "AS", "AT", "AW", "AX", "AY", "BE", "BY", "DO", "EH", "EM", "EN", "EX", "GO",
    "HA", "HE", "HI", "HM", "HO", "ID", "IF", "IN", "IS", "IT", "LA", "LO", "MA", "ME", "MI", "MU", "MY",
    "NO", "NU", "OF", "OH", "OI", "ON", "OR", "OW", "OX", "PA", "PI", "RE", "SH", "SO", "TI", "TO", "UH",
    "UM", "UP", "US", "WE", "XI", "YE", "YO",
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

}  // namespace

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

bool ReadAbbreviations(const std::string& folder, std::string& text, std::string& error) {
    text.clear();
    for (const char* list : kAbbreviationLists) {
        const std::string path = folder + list;
        std::string part;
        if (!ReadWholeFile(path, part, kMaxList)) {
            error = "cannot read " + path + " (install the package " + kAbbreviationPackage + ")";
            return false;
        }
        text += part;
        text += '\n';
    }
    return true;
}

std::string Compose(const std::vector<std::string>& texts, const std::string& abbreviations) {
    const std::vector<std::string> dropped = Words(abbreviations);
    const std::set<std::string> abbreviation(dropped.begin(), dropped.end());
    auto keeps = [&](const std::string& w) {
        if (abbreviation.count(w)) return false;
        return w.size() != 2 || std::find(kTwoLetterWords.begin(), kTwoLetterWords.end(), w) != kTwoLetterWords.end();
    };
    std::map<std::string, int> words;  // keeps byte order
    for (std::size_t i = 0; i < texts.size() && i < kTiers.size(); ++i)
        for (const std::string& w : Words(texts[i]))
            if (keeps(w)) words.emplace(w, kTiers[i].weight);  // a smaller list's weight stays
    std::string out;
    for (const auto& [word, count] : words) out += word + ' ' + std::to_string(count) + '\n';
    return out;
}

}  // namespace vocabulary
