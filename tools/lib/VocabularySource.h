// The word game's vocabulary from Debian's English word lists of three sizes.
// A word is taken when it is 2 to 20 lower-case letters a-z (proper names,
// possessives and accented words are left out), is not among the
// abbreviations of the lists' own source (Debian's scowl, of which the
// wamerican lists are made) and, with two letters, is one of the few
// two-letter words of the language; it is written in capitals, in ascending
// byte order, one "WORD count" per line. The count is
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

// The source's abbreviation lists that the wamerican lists were made from.
extern const std::vector<const char*> kAbbreviationLists;
constexpr const char* kAbbreviationFolder = "/usr/share/dict/scowl/";
constexpr const char* kAbbreviationPackage = "scowl";
// The two-letter words that stay, in capitals.
extern const std::vector<std::string> kTwoLetterWords;

// Reads every tier's list from the folder; false with a message naming the
// missing list and its package, or a list without any usable word.
bool ReadTiers(const std::string& dictFolder, std::vector<std::string>& texts, std::string& error);
// Every usable word of a list's text (2 to 20 letters a-z), in capitals.
std::vector<std::string> Words(const std::string& text);
// Every abbreviation list of the folder, one after the other; false with a
// message naming a missing list and its package.
bool ReadAbbreviations(const std::string& folder, std::string& text, std::string& error);
// The vocabulary file's text from the lists' texts, most common list first,
// without the words of the abbreviation lists' text.
std::string Compose(const std::vector<std::string>& texts, const std::string& abbreviations);

}  // namespace vocabulary
