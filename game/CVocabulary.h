// The English word list of the word game: words with frequency weights, read
// once from a text of "WORD count" pairs and never changed. The words must
// stand in ascending byte order; Suggest relies on it, the other lookups scan
// the list in file order.
#pragma once

#include <string>
#include <vector>

class CVocabulary {
public:
    struct Entry {
        std::string word;
        int count = 0;
    };

    static constexpr std::size_t kMaxWord = 51;          // longer words are skipped
    static constexpr std::size_t kMaxFile = 64u << 20;  // larger files are not read

    CVocabulary() = default;
    ~CVocabulary() = default;

    // Appends every complete word-and-count pair of the file. A file that
    // cannot be read adds nothing; reading stops at a count that is no number.
    void Load(std::string path);
    // The same for a text held in memory.
    void LoadText(const std::string& text);

    // The first word in file order that starts with prefix; "" when none.
    std::string FindPrefix(std::string prefix) const;
    bool Contains(std::string word) const;
    // Up to n words that start with prefix, larger count first, one per line.
    std::string Suggest(std::string prefix, int n) const;

    // Whether the first min(|word|, |prefix|) characters of word compare less than prefix.
    static bool PrefixLess(const Entry& word, const std::string& prefix);
    static bool CountGreater(const Entry& a, const Entry& b) { return a.count > b.count; }

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
