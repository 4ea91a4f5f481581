#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "screens/ScoreRules.h"
#include "support/ScoreDigits.h"

namespace {

using namespace NScores;

using scoredigits::Decode;

TEST(ScoreRules, GroupKeys) {
    EXPECT_EQ(GroupKey(0, 0), "0");
    EXPECT_EQ(GroupKey(0, 2), "2");
    EXPECT_EQ(GroupKey(1, 1), "101");
    EXPECT_EQ(GroupKey(4, 2), "402");
    EXPECT_EQ(GroupKey(2, 0), "200");
}

TEST(ScoreRules, QualifyingRule) {
    CScoreTable nine, ten;
    for (int i = 1; i <= 9; ++i) nine.AddRecord("d\tN\t0\t" + std::to_string(i * 100));
    for (int i = 1; i <= 10; ++i) ten.AddRecord("d\tN\t0\t" + std::to_string(i * 100));
    // Records of other groups never count, even "00" or "1" next to "0".
    for (const char* g : {"1", "100", "00", "101"})
        for (int i = 0; i < 12; ++i) ten.AddRecord(std::string("d\tX\t") + g + "\t99999");

    struct Case {
        const CScoreTable* table;
        int score;
        bool custom;
        bool qualifies;
    } cases[] = {
        {&nine, 1, false, true},     // fewer than ten records: every score of at least 1
        {&nine, 0, false, false},    // a score of 0 never
        {&nine, -5, false, false},
        {&nine, 5000, true, false},  // never on the player's own layouts
        {&ten, 100, false, true},    // equal to the tenth best
        {&ten, 99, false, false},    // below it
        {&ten, 1000, false, true},
        {&ten, 100, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qualifies(*c.table, "0", c.score, c.custom), c.qualifies)
            << "score " << c.score << " custom " << c.custom << " table of " << c.table->Size();

    CScoreTable empty;
    EXPECT_TRUE(Qualifies(empty, "402", 1, false));
}

TEST(ScoreRules, NameCleaning) {
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"Anna", "Anna"},
        {"   Bert", "Bert"},                       // leading blanks dropped
        {"Jean-Luc", "Jean Luc"},                  // a hyphen becomes a blank
        {"Cara  ", "Cara  "},                      // trailing blanks stay
        {"!?.,-", "Anonym"},                       // punctuation only
        {"", "Anonym"},
        {"     ", "Anonym"},
        {"M\xfcller", "M ller"},                   // a byte above 127 is no letter
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxy"},  // 30 typed, 25 kept
        // Cut before the trimming: 5 blanks and 25 letters keep 20 letters.
        {"     ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {"\t9\n", "9 "},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.typed), c.name) << c.typed;
    EXPECT_TRUE(IsBlankName(""));
    EXPECT_TRUE(IsBlankName("   "));
    EXPECT_FALSE(IsBlankName(" a "));
}

TEST(ScoreRules, RecordLinesReadBackAsOneRecord) {
    EXPECT_EQ(RecordLine(5, 3, 126, "Anna", "101", 1234), "5-3-126\tAnna\t101\t   1234");
    EXPECT_EQ(RecordLine(31, 12, 99, "B", "0", 123456789), "31-12-99\tB\t0\t12345678");  // cut to 8
    EXPECT_EQ(PlaceholderLine(ShownPlaceholderDate, "402"), "00-00-00\tLEER\t402\t0");
    EXPECT_EQ(PlaceholderLine(ClearedPlaceholderDate, "1"), "USD\tLEER\t1\t0");

    CScoreTable t;
    t.AddRecord(RecordLine(5, 3, 126, "Anna", "101", 1234));
    ASSERT_EQ(t.Size(), 1u);
    EXPECT_EQ(t.GetRecords().begin()->first, 1234);
    EXPECT_EQ(t.GetRecords().begin()->second.name, "Anna");
    EXPECT_EQ(t.GetRecords().begin()->second.group, "101");

    std::string today = RecordLineToday("Anna", "0", 7);
    EXPECT_TRUE(std::regex_match(today, std::regex("[0-9]{1,2}-[0-9]{1,2}-1[0-9]{2}\tAnna\t0\t      7")))
        << today;
}

TEST(ScoreRules, BestOfGroup) {
    CScoreTable t;
    EXPECT_EQ(BestOfGroup(t, "0"), nullptr);
    t.AddRecord("d\tLow\t0\t10");
    t.AddRecord("d\tOther\t1\t900");
    t.AddRecord("d\tFirst\t0\t50");
    t.AddRecord("d\tSecond\t0\t50");  // equal scores: the one added last is listed first
    const auto* best = BestOfGroup(t, "0");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->first, 50);
    EXPECT_EQ(best->second.name, "Second");
}

TEST(ScoreRules, GameIds) {
    EXPECT_EQ(SendGameId(0, 0), 1);
    EXPECT_EQ(SendGameId(0, 2), 3);
    EXPECT_EQ(SendGameId(1, 0), 4);
    EXPECT_EQ(SendGameId(4, 1), 8);   // arithmetic counts as 2
    EXPECT_EQ(SendGameId(2, 2), 12);  // word counts as 3
    EXPECT_EQ(SendGameId(3, 0), 0);   // the editor is never sent
}

TEST(ScoreRules, EncodingOfAKnownRecordDecodesBack) {
    std::string plain = SendPlainText(4321, SendGameId(1, 2), "Anna");
    EXPECT_EQ(plain, std::string("4321\t6\tAnna") + Submission::Tail);
    std::string digits = EncodeScore(plain);
    ASSERT_EQ(digits.size(), 3 * (2 + plain.size()));
    EXPECT_TRUE(std::regex_match(digits, std::regex("[0-9]+")));
    for (size_t i = 0; i < digits.size(); i += 3) EXPECT_LE(std::stoi(digits.substr(i, 3)), 255);

    std::string back;
    ASSERT_TRUE(Decode(digits, back));
    EXPECT_EQ(back, plain);

    // Every byte value survives, and a changed digit fails a check or the text.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    ASSERT_TRUE(Decode(EncodeScore(all), back));
    EXPECT_EQ(back, all);
    std::string damaged = digits;
    damaged[4] = damaged[4] == '0' ? '1' : '0';
    EXPECT_FALSE(Decode(damaged, back) && back == plain);

    // The empty text is its two check bytes.
    EXPECT_EQ(EncodeScore("").size(), 6u);
}

TEST(ScoreRules, EncodingChainsOnThePlainBytes) {
    // The same byte in two places is written differently: each group depends
    // on the byte before it and on the table entry of its index.
    std::string digits = EncodeScore("AAAAAAAAAAAA");
    EXPECT_NE(digits.substr(9, 3), digits.substr(12, 3));
    uint8_t first = static_cast<uint8_t>(std::stoi(digits.substr(0, 3)));
    unsigned sum = 12 * 'A';
    EXPECT_EQ(first, static_cast<uint8_t>((sum & 0xFF) ^ Submission::Start ^ Submission::Table[0]));
}

}  // namespace
