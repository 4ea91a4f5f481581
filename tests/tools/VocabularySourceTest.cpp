#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tools/lib/VocabularySource.h"

TEST(VocabularySource, CapitalWordsInByteOrderWeightedByTheSmallestListHoldingThem) {
    const std::string small = "the\ncat\nCats\n";
    const std::string middle = "the\ncat\nzebra\ncat's\na\nI\n";
    const std::string large = "the\ncat\nzebra\naardvark\ncaf\xC3\xA9\nabcdefghijklmnopqrst\nabcdefghijklmnopqrstu\r\nox\r\n";
    EXPECT_EQ(vocabulary::Compose({small, middle, large}, ""),
              "AARDVARK 1\nABCDEFGHIJKLMNOPQRST 1\nCAT 3\nOX 1\nTHE 3\nZEBRA 2\n");
}

TEST(VocabularySource, AbbreviationsAndTwoLetterNonWordsAreLeftOut) {
    const std::string list = "at\nbk\ncc\ncd\netc\nox\nvv\nxx\nkg\nkm\nii\ncat\nmph\nus\n";
    const std::string abbreviations = "bk\ncc\ncd\nkg\nkm\nvv\netc\nmph\nCD\n";
    EXPECT_EQ(vocabulary::Compose({list, list, list}, abbreviations), "AT 3\nCAT 3\nOX 3\nUS 3\n");
}

// The machine's lists: well-known abbreviations and roman numerals are left
// out, words stay; a missing abbreviation list names its package.
TEST(VocabularySource, TheSourceMarksItsAbbreviations) {
    std::string abbreviations, error;
    ASSERT_TRUE(vocabulary::ReadAbbreviations(vocabulary::kAbbreviationFolder, abbreviations, error)) << error;
    std::vector<std::string> lists;
    ASSERT_TRUE(vocabulary::ReadTiers(vocabulary::kDictFolder, lists, error)) << error;
    const std::string voc = vocabulary::Compose(lists, abbreviations);
    for (const char* w : {"BK", "CC", "CD", "CR", "KG", "KM", "VV", "XX", "II", "ETC", "MPH", "IBID"}) {
        EXPECT_EQ(voc.find("\n" + std::string(w) + " "), std::string::npos) << w;
    }
    for (const char* w : {"AN", "OX", "CAT", "HOUSE", "QUIZ"}) {
        EXPECT_NE(voc.find("\n" + std::string(w) + " "), std::string::npos) << w;
    }
    TempDir none;
    EXPECT_FALSE(vocabulary::ReadAbbreviations(none.Path() + "/", abbreviations, error));
    EXPECT_NE(error.find("scowl"), std::string::npos) << error;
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

    dict.Write("american-english-large", std::string("Paris\nO'Neil\n"));
    EXPECT_FALSE(vocabulary::ReadTiers(dict.Path() + "/", texts, error));
    EXPECT_NE(error.find("no usable word"), std::string::npos) << error;

    dict.Write("american-english-large", std::string("cat\ndog\n"));
    ASSERT_TRUE(vocabulary::ReadTiers(dict.Path() + "/", texts, error)) << error;
    EXPECT_EQ(vocabulary::Compose(texts, ""), "CAT 3\nDOG 1\n");
}
