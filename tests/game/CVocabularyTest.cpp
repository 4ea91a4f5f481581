#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/CVocabulary.h"
#include "support/TempDir.h"
#include "tools/lib/VocabularySource.h"

namespace {

CVocabulary Of(const std::string& text) {
    CVocabulary v;
    v.LoadText(text);
    return v;
}

}  // namespace

TEST(Vocabulary, SuggestsTheRunOfAPrefixLargerCountFirst) {
    // The prefix AB covers AB 1, ABC 9 and ABD 5, so two places go to ABC and ABD. The prefix word
    // itself competes by its count and gets no priority.
    CVocabulary v = Of("AA 4\nAB 1\nABC 9\nABD 5\nB 2\n");
    EXPECT_EQ(v.Suggest("AB", 2), "ABC\nABD");
    EXPECT_EQ(v.Suggest("AB", 5), "ABC\nABD\nAB");
    EXPECT_EQ(v.Suggest("AB", 1), "ABC");
    EXPECT_EQ(v.Suggest("A", 2), "ABC\nABD");
    EXPECT_EQ(v.Suggest("B", 3), "B");
    EXPECT_EQ(v.FindPrefix("AB"), "AB");
    EXPECT_EQ(v.FindPrefix("ABD"), "ABD");
}

TEST(Vocabulary, SuggestAnswersNothingForEmptyPrefixNoRoomOrNoMatch) {
    // The misses fall on different sides of the list: AA sorts before the first word, ABE and Z
    // after the last, and ABCD between ABC and ABD.
    CVocabulary v = Of("AB 1\nABC 9\nABD 5\n");
    struct Case {
        const char* prefix;
        int n;
    } cases[] = {{"", 3}, {"AB", 0}, {"AB", -1}, {"ABCD", 5}, {"ABE", 5}, {"AA", 5}, {"Z", 5}, {"ab", 5}};
    for (const Case& c : cases) EXPECT_EQ(v.Suggest(c.prefix, c.n), "") << c.prefix << " " << c.n;
    EXPECT_EQ(CVocabulary().Suggest("A", 3), "");
}

TEST(Vocabulary, FindPrefixScansInFileOrderAndNeedsTheWholePrefix) {
    CVocabulary v = Of("ZEBRA 1 ABC 2 ABCDE 3");
    EXPECT_EQ(v.FindPrefix(""), "ZEBRA");     // the first word of the list
    EXPECT_EQ(v.FindPrefix("ABCD"), "ABCDE");  // ABC is shorter than the prefix
    EXPECT_EQ(v.FindPrefix("ABCDEF"), "");
    EXPECT_EQ(CVocabulary().FindPrefix(""), "");
}

TEST(Vocabulary, ContainsIsExactAndCaseSensitive) {
    CVocabulary v = Of("CAT 1\nDOG 2\n");
    EXPECT_TRUE(v.Contains("CAT"));
    EXPECT_TRUE(v.Contains("DOG"));
    for (const char* s : {"cat", "Cat", "CA", "CATS", ""}) EXPECT_FALSE(v.Contains(s)) << s;
    EXPECT_EQ(v.FindPrefix("c"), "");
}

TEST(Vocabulary, ReadsPairsAcrossAnyWhiteSpaceUpToTheFirstBadCount) {
    // A count must be a whole number with at most one sign. 4x ends the reading, so FOUR is not
    // kept and FIVE is never reached.
    CVocabulary v = Of("  ONE\t1\r\nTWO +2 THREE -3\n\nFOUR 4x FIVE 5");
    ASSERT_EQ(v.Entries().size(), 3u);
    EXPECT_EQ(v.Entries()[1].word, "TWO");
    EXPECT_EQ(v.Entries()[1].count, 2);
    EXPECT_EQ(v.Entries()[2].count, -3);
    EXPECT_FALSE(v.Contains("FOUR"));

    EXPECT_EQ(Of("A 1 B").Entries().size(), 1u);  // a last word without its count
    // A count too large for an int is refused here, not clamped as the token reader does.
    EXPECT_EQ(Of("A 99999999999").Entries().size(), 0u);
    EXPECT_EQ(Of("A +-1").Entries().size(), 0u);
    // A word of 52 characters is skipped together with its count and reading goes on, while 51
    // characters still fit.
    CVocabulary longWord = Of(std::string(52, 'X') + " 1 " + std::string(51, 'Y') + " 2");
    ASSERT_EQ(longWord.Entries().size(), 1u);
    EXPECT_EQ(longWord.Entries()[0].word, std::string(51, 'Y'));
}

TEST(Vocabulary, LoadAppendsAFileAndIgnoresAMissingOne) {
    TempDir dir;
    CVocabulary v;
    v.Load(dir.Path("none.voc"));
    EXPECT_TRUE(v.Entries().empty());
    EXPECT_FALSE(v.Contains("A"));
    EXPECT_EQ(v.Suggest("A", 2), "");
    v.Load(dir.Write("a.voc", std::string("AN 3\nAND 7\n")));
    // ANT sorts after AND, so the joined list stays in order across both files.
    v.Load(dir.Write("b.voc", std::string("ANT 5\n")));
    EXPECT_EQ(v.Suggest("AN", 3), "AND\nANT\nAN");
}

// The generated vocabulary: a word list the bisection can rely on.
TEST(Vocabulary, TheShippedListIsSortedCapitalWordsWithTierWeights) {
    const std::string path = std::string(TAMAREL_GAME_DIR) + "/data/wj/eng.voc";
    CVocabulary v;
    v.Load(path);
    ASSERT_GT(v.Entries().size(), 50000u) << path;
    const auto& e = v.Entries();
    for (std::size_t i = 0; i < e.size(); ++i) {
        const std::string& w = e[i].word;
        ASSERT_TRUE(w.size() >= 2 && w.size() <= 20) << w;
        ASSERT_EQ(w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << w;
        ASSERT_TRUE(e[i].count >= 1 && e[i].count <= 3) << w;
        if (i) {
            ASSERT_LT(e[i - 1].word, w);
        }
    }
    EXPECT_TRUE(v.Contains("CAT"));
    EXPECT_FALSE(v.Contains("A"));
    // No abbreviation of the source, and only the two-letter words of the language.
    std::string abbreviations, error;
    ASSERT_TRUE(vocabulary::ReadAbbreviations(vocabulary::kAbbreviationFolder, abbreviations, error)) << error;
    const std::vector<std::string> marked = vocabulary::Words(abbreviations);
    const std::set<std::string> dropped(marked.begin(), marked.end());
    const auto& two = vocabulary::kTwoLetterWords;
    for (const CVocabulary::Entry& entry : e) {
        EXPECT_EQ(dropped.count(entry.word), 0u) << entry.word;
        if (entry.word.size() == 2) {
            EXPECT_NE(std::find(two.begin(), two.end(), entry.word), two.end()) << entry.word;
        }
    }
    for (const char* w : {"CC", "CD", "CR", "KG", "KM", "VV", "XX"}) EXPECT_FALSE(v.Contains(w)) << w;
    EXPECT_FALSE(v.Contains("cat"));
    // A common word outweighs a rare one beside it.
    std::string first = v.Suggest("HOUS", 1);
    EXPECT_EQ(first.find('\n'), std::string::npos);
    EXPECT_TRUE(first == "HOUSE" || first == "HOUSES") << first;
}
