// The word game's vocabulary data/wj/eng.voc from Debian's English word lists,
// without the abbreviations of their source.
#include <cstdio>

#include "tools/lib/VocabularySource.h"
#include "tools/mkdata/Maker.h"

namespace {

bool MakeVocabulary(const mkdata::Context& ctx) {
    std::vector<std::string> lists;
    std::string error;
    if (!vocabulary::ReadTiers(vocabulary::kDictFolder, lists, error)) {
        std::fprintf(stderr, "vocabulary: %s\n", error.c_str());
        return false;
    }
    std::string abbreviations;
    if (!vocabulary::ReadAbbreviations(vocabulary::kAbbreviationFolder, abbreviations, error)) {
        std::fprintf(stderr, "vocabulary: %s\n", error.c_str());
        return false;
    }
    if (!ctx.Write("data/wj/eng.voc", vocabulary::Compose(lists, abbreviations))) {
        std::fprintf(stderr, "vocabulary: cannot write data/wj/eng.voc\n");
        return false;
    }
    return true;
}

mkdata::MakerRegistration reg("vocabulary", 10, MakeVocabulary);

}  // namespace
