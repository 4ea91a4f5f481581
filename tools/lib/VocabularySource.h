// The word game's vocabulary from Debian's English word lists of three sizes.
// A word is taken when it is 2 to 20 lower-case letters a-z (proper names,
// abbreviations, possessives and accented words are left out) and written in
// capitals, in ascending byte order, one "WORD count" per line. The count is
// the word's frequency tier: the smaller a list that holds it, the more
// common the word (3 for the small list, 2 for the middle one, 1 for the large).
#pragma once

#include <string>
#include <vector>

namespace vocabulary {

struct Tier {
    const char* file;     // in the dictionary folder
    const char* package;  // the Debian package that installs it
    int weight;
};
// The lists from the most common words to the rarest.
extern const std::vector<Tier> kTiers;
constexpr const char* kDictFolder = "/usr/share/dict/";

// Reads every tier's list from the folder; false with a message naming the
// missing list and its package, or a list without any usable word.
bool ReadTiers(const std::string& dictFolder, std::vector<std::string>& texts, std::string& error);
// The vocabulary file's text from the lists' texts, most common list first.
std::string Compose(const std::vector<std::string>& texts);

}  // namespace vocabulary
