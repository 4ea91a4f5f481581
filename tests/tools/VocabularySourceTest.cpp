/*
 * Pins down how word lists are merged into one weighted vocabulary, and how reading them from a
 * folder fails. The lists go from smallest to largest, and a word's weight comes from the first
 * one that holds it: 3, 2 or 1.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tools/lib/VocabularySource.h"

TEST(VocabularySource, CapitalWordsInByteOrderWeightedByTheSmallestListHoldingThem) {
    const std::string small = "the\ncat\nCats\n";
    const std::string middle = "the\ncat\nzebra\ncat's\na\nI\n";
    // The 20-letter word is kept and the 21-letter one dropped, so 20 is the longest length
    // allowed. Single letters, capitals, apostrophes and accented letters also rule a word out,
    // while a carriage return before the newline is ignored.
    const std::string large = "the\ncat\nzebra\naardvark\ncaf\xC3\xA9\nabcdefghijklmnopqrst\nabcdefghijklmnopqrstu\r\nox\r\n";
    EXPECT_EQ(vocabulary::Compose({small, middle, large}),
              "AARDVARK 1\nABCDEFGHIJKLMNOPQRST 1\nCAT 3\nOX 1\nTHE 3\nZEBRA 2\n");
}

TEST(VocabularySource, AMissingOrUselessListIsAnErrorNamingIt) {
    TempDir dict;
    std::vector<std::string> texts;
    std::string error;
    dict.Write("american-english-small", std::string("cat\n"));
    dict.Write("american-english", std::string("cat\n"));
    EXPECT_FALSE(vocabulary::ReadTiers(dict.Path() + "/", texts, error));
    EXPECT_NE(error.find("american-english-large"), std::string::npos) << error;
    EXPECT_NE(error.find("wamerican-large"), std::string::npos) << error;

    // The file now exists, but a capital and an apostrophe disqualify both of its words, which
    // must count as an error too.
    dict.Write("american-english-large", std::string("Paris\nO'Neil\n"));
    EXPECT_FALSE(vocabulary::ReadTiers(dict.Path() + "/", texts, error));
    EXPECT_NE(error.find("no usable word"), std::string::npos) << error;

    dict.Write("american-english-large", std::string("cat\ndog\n"));
    ASSERT_TRUE(vocabulary::ReadTiers(dict.Path() + "/", texts, error)) << error;
    // "cat" is in all three lists and takes the smallest one's weight, 3; "dog" is in the largest
    // alone and gets 1.
    EXPECT_EQ(vocabulary::Compose(texts), "CAT 3\nDOG 1\n");
}
