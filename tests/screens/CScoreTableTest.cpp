#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/CScoreTable.h"

namespace {

// The records best first as "name:group:score".
std::vector<std::string> BestFirst(const CScoreTable& t) {
    std::vector<std::string> out;
    for (auto it = t.GetRecords().rbegin(); it != t.GetRecords().rend(); ++it)
        out.push_back(it->second.name + ":" + it->second.group + ":" + std::to_string(it->first));
    return out;
}

TEST(ScoreTable, ParseTakesRecordsOfThreeTabsOnly) {
    CScoreTable t;
    t.Parse("1-1-120\tAnna\t0\t500\n"
            "bad\tline\t0\n"                // two TABs: dropped
            "x\ty\t0\t7\textra\n"            // four TABs: dropped
            "2-2-120\tBert\t101\t  -12abc\r\n"  // CR skipped, score read as a number prefix
            "3-3-120\tCara\t402\t900");      // last line without newline
    EXPECT_EQ(BestFirst(t), (std::vector<std::string>{"Cara:402:900", "Anna:0:500", "Bert:101:-12"}));
    EXPECT_EQ(t.GetRecords().rbegin()->second.date, "3-3-120");
}

TEST(ScoreTable, ScoreFieldNumbers) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42},          {"  7", 7},       {"+5x", 5},         {"-3", -3}, {"abc", 0},
                 {"", 0},             {"   ", 0},       {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(CScoreTable::ScoreValue(c.text), c.value) << c.text;
}

TEST(ScoreTable, AddRecordTakesAnyLine) {
    CScoreTable t;
    t.AddRecord("d\tname\t0");  // two TABs: empty group, score 0
    ASSERT_EQ(t.Size(), 1u);
    auto& r = t.GetRecords().begin()->second;
    EXPECT_EQ(r.name, "name");
    EXPECT_EQ(r.group, "");
    EXPECT_EQ(t.GetRecords().begin()->first, 0);

    t.Clear();
    t.AddRecord("00-00-00\tLEER\t101\t0");
    t.AddRecord("d\tn\t1\t 12\n");  // a newline is no line end here
    EXPECT_EQ(BestFirst(t), (std::vector<std::string>{"n:1:12", "LEER:101:0"}));

    CScoreTable same;
    same.Parse("d\tname\t0\n");  // the same line in a table text gives nothing
    EXPECT_EQ(same.Size(), 0u);
}

TEST(ScoreTable, EqualScoresListLastInsertedFirstAndSwapAfterSaveAndLoad) {
    CScoreTable t;
    t.AddRecord("d\tFirst\t0\t100");
    t.AddRecord("d\tSecond\t0\t100");
    EXPECT_EQ(BestFirst(t), (std::vector<std::string>{"Second:0:100", "First:0:100"}));
    std::string text;
    t.Write(text);
    EXPECT_EQ(text, "d\tSecond\t0\t100\nd\tFirst\t0\t100\n");
    CScoreTable back;
    back.Parse(text);
    EXPECT_EQ(BestFirst(back), (std::vector<std::string>{"First:0:100", "Second:0:100"}));
}

TEST(ScoreTable, WriteKeepsTheTenBestOfEachNameAndGroup) {
    CScoreTable t;
    for (int i = 1; i <= 12; ++i) t.AddRecord("d\tAnna\t0\t" + std::to_string(i * 10));
    for (int i = 1; i <= 3; ++i) t.AddRecord("d\tAnna\t100\t" + std::to_string(i));
    t.AddRecord("d\tBert\t0\t5");
    std::string text;
    t.Write(text);
    CScoreTable back;
    back.Parse(text);
    EXPECT_EQ(back.Size(), 14u);
    int anna0 = 0, lowest = 1 << 30;
    for (auto& [score, r] : back.GetRecords())
        if (r.name == "Anna" && r.group == "0") {
            ++anna0;
            lowest = std::min(lowest, score);
        }
    EXPECT_EQ(anna0, 10);
    EXPECT_EQ(lowest, 30);  // 10 and 20 were the two beyond the tenth
    EXPECT_EQ(t.Size(), 16u) << "records beyond the tenth stay in memory";

    // Placeholders pile up in memory and shrink back to ten with a save and load.
    CScoreTable p;
    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < 11; ++i) p.AddRecord("00-00-00\tLEER\t2\t0");
    EXPECT_EQ(p.Size(), 33u);
    std::string ptext;
    p.Write(ptext);
    p.Clear();
    p.Parse(ptext);
    EXPECT_EQ(p.Size(), 10u);
}

TEST(ScoreTable, NamesAndGroupsThatRunTogetherCountApart) {
    // "Max" in group "100" and "Max10" in group "0" both read "Max100" when
    // joined; each keeps its own ten.
    CScoreTable t;
    for (int i = 1; i <= 10; ++i) {
        t.AddRecord("d\tMax\t100\t" + std::to_string(1000 + i));
        t.AddRecord("d\tMax10\t0\t" + std::to_string(i));
    }
    std::string text;
    t.Write(text);
    CScoreTable back;
    back.Parse(text);
    int max = 0, max10 = 0;
    for (const auto& [score, r] : back.GetRecords()) {
        max += r.name == "Max" && r.group == "100";
        max10 += r.name == "Max10" && r.group == "0";
    }
    EXPECT_EQ(max, 10);
    EXPECT_EQ(max10, 10);
}

TEST(ScoreTable, AHugeTableOfTinyRecordsKeepsOnlyWhatASaveWouldWrite) {
    // A million records of one pair, then the best scores under names of their own.
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += "\t\t\t" + std::to_string(i % 1000) + "\n";
    for (int i = 0; i < 3 * static_cast<int>(CScoreTable::MaxRecords); ++i)
        text += "d\tn" + std::to_string(i) + "\t0\t" + std::to_string(100000 + i) + "\n";
    CScoreTable t;
    t.Parse(text);
    ASSERT_EQ(t.Size(), CScoreTable::MaxRecords);
    // The best of them: the highest scores of the named records.
    EXPECT_EQ(t.GetRecords().rbegin()->first, 100000 + 3 * static_cast<int>(CScoreTable::MaxRecords) - 1);
    EXPECT_EQ(t.GetRecords().begin()->first, 100000 + 2 * static_cast<int>(CScoreTable::MaxRecords));

    // Of one pair at most ten, the best; a table a save wrote reads back whole.
    CScoreTable one;
    one.Parse(text.substr(0, 400000));
    EXPECT_EQ(one.Size(), 10u);
    EXPECT_EQ(one.GetRecords().begin()->first, 999);
    std::string written;
    t.Write(written);
    CScoreTable back;
    back.Parse(written);
    EXPECT_EQ(BestFirst(back), BestFirst(t));
}

TEST(ScoreTable, EraseGroupMatchesTheWholeText) {
    CScoreTable t;
    t.Parse("d\ta\t1\t5\nd\tb\t101\t6\nd\tc\t1\t7\nd\td\t10\t8\n");
    t.EraseGroup("1");
    EXPECT_EQ(BestFirst(t), (std::vector<std::string>{"d:10:8", "b:101:6"}));
}

TEST(ScoreTable, StoredTextsAreCutToTheirFields) {
    CScoreTable t;
    std::string longName(300, 'N'), longDate(100, '1'), longGroup(50, '9');
    t.Parse(longDate + "\t" + longName + "\t" + longGroup + "\t5\n");
    ASSERT_EQ(t.Size(), 1u);
    const CScoreRecord& r = t.GetRecords().begin()->second;
    EXPECT_EQ(r.name, std::string(CScoreTable::MaxName, 'N'));
    EXPECT_EQ(r.date.size(), CScoreTable::MaxDate);
    EXPECT_EQ(r.group.size(), CScoreTable::MaxGroup);
}

TEST(ScoreTable, GarbageNeverBreaksTheTable) {
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    CScoreTable t;
    t.Parse(junk);
    t.Parse("\t\t\t");
    t.Parse("\n\n\r\n");
    t.Parse("");
    std::string text;
    t.Write(text);
    CScoreTable back;
    back.Parse(text);
    std::string again;
    back.Write(again);
    EXPECT_EQ(text.size(), again.size());
}

}  // namespace

namespace {

TEST(ScoreTable, LineBreaksInsideAFieldNeverMakeExtraRecords) {
    CScoreTable t;
    t.AddRecord("d\tEve\nd\tMallory\t0\t99999\r\t0\t10");
    ASSERT_EQ(t.Size(), 1u);
    const CScoreRecord& r = t.GetRecords().begin()->second;
    EXPECT_EQ(r.name.find_first_of("\t\r\n"), std::string::npos);
    std::string text;
    t.Write(text);
    CScoreTable back;
    back.Parse(text);
    ASSERT_EQ(back.Size(), 1u);
    EXPECT_EQ(back.GetRecords().begin()->second.name, r.name);
}

}  // namespace
