/*
 * Loads words with counts from a text and answers prefix questions about them. Loading appends
 * pairs in the order of the text without sorting or checking that order. FindPrefix and Contains
 * walk the whole list, while Suggest finds its place by binary search and then ranks the matching
 * words by count.
 */
#include "game/CVocabulary.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "engine/OFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool StartsWith(const std::string& word, const std::string& prefix) {
    return word.size() >= prefix.size() && word.compare(0, prefix.size(), prefix) == 0;
}

// The next white-space-delimited token from pos; false at the end of the text.
bool NextToken(const std::string& text, std::size_t& pos, std::string_view& token) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    std::size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    token = std::string_view(text).substr(start, pos - start);
    return true;
}

// A decimal integer with an optional sign, the whole token, within int.
bool ParseCount(std::string_view t, int& count) {
    if (!t.empty() && t[0] == '+') {
        t.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed first; without this test
        // "+-5" would then pass as -5.
        if (t.empty() || t[0] == '-') return false;
    }
    auto res = std::from_chars(t.data(), t.data() + t.size(), count);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

}  // namespace

void CVocabulary::Load(std::string path) {
    std::string text;
    if (ReadWholeFile(path, text, kMaxFile)) LoadText(text);
}

void CVocabulary::LoadText(const std::string& text) {
    std::size_t pos = 0;
    std::string_view word, number;
    while (NextToken(text, pos, word) && NextToken(text, pos, number)) {
        int count = 0;
        if (!ParseCount(number, count)) return;
        // The count of a word that is too long has been read already, so skipping the word keeps
        // the following pairs in step.
        if (word.size() <= kMaxWord) entries_.push_back({std::string(word), count});
    }
}

bool CVocabulary::PrefixLess(const Entry& word, const std::string& prefix) {
    // Comparing only the common length makes a word that starts with the prefix count as equal, so
    // lower_bound stops at the first one. For "CA", "BED" and "C" are less and "CAT" is not.
    std::size_t m = std::min(word.word.size(), prefix.size());
    return word.word.compare(0, m, prefix) < 0;
}

std::string CVocabulary::FindPrefix(std::string prefix) const {
    // An empty prefix matches the first entry, so the result is then empty only if the list is.
    for (const Entry& e : entries_)
        if (StartsWith(e.word, prefix)) return e.word;
    return {};
}

bool CVocabulary::Contains(std::string word) const {
    for (const Entry& e : entries_)
        if (e.word == word) return true;
    return false;
}

std::string CVocabulary::Suggest(std::string prefix, int n) const {
    if (prefix.empty() || n < 1) return {};
    auto it = std::lower_bound(entries_.begin(), entries_.end(), prefix, PrefixLess);
    if (it == entries_.end()) return {};
    // Only a list out of order can leave a match just before the bound.
    if (it != entries_.begin() && StartsWith(std::prev(it)->word, prefix)) --it;
    if (!StartsWith(it->word, prefix)) return {};
    std::vector<Entry> run;
    for (; it != entries_.end() && StartsWith(it->word, prefix); ++it) run.push_back(*it);
    // The stable sort keeps words of equal count in list order.
    std::stable_sort(run.begin(), run.end(), CountGreater);
    std::string out;
    for (std::size_t i = 0; i < run.size() && i < static_cast<std::size_t>(n); ++i) {
        if (i) out += '\n';
        out += run[i].word;
    }
    return out;
}
