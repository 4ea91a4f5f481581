#include <gtest/gtest.h>

#include <string>

#include "engine/OPropertyFile.h"
#include "game/CCalc.h"
#include "game/CTokenStream.h"
#include "support/TokenText.h"

namespace {

CCalc Typed(const std::string& symbols) {
    CCalc c;
    for (char s : symbols) c.OnChar(s);
    return c;
}

std::string Section(const CCalc& c) {
    CTokenWriter w;
    c.WriteSection(w);
    return w.Text();
}

}  // namespace

TEST(Calc, TypesAnEquationAndSolvesItWithTheTypedResult) {
    CCalc c = Typed("3+4=");
    EXPECT_EQ(c.GetText(), "3+4=");
    EXPECT_EQ(c.Result(), "7");
    EXPECT_EQ(c.Status(), 1);
    EXPECT_FALSE(c.IsSolved());
    c.OnChar('7');
    EXPECT_TRUE(c.IsSolved());
    EXPECT_EQ(c.GetText(), "3+4=7");

    CCalc two = Typed("6*7=4");
    EXPECT_FALSE(two.IsSolved());
    two.OnChar('2');
    EXPECT_TRUE(two.IsSolved());
}

// What each run of symbols leaves as the typed text, and whether it is solved.
TEST(Calc, SymbolsThatCannotContinueClearTheCalculator) {
    struct Case {
        const char* symbols;
        const char* text;
        bool solved;
    } cases[] = {
        {"3+4=8", "8", false},      // a wrong result digit starts a new left side
        {"+", "", false},           // an operator cannot start an equation
        {"=", "", false},
        {"=5", "5", false},
        {"-", "-", false},          // a sign can
        {"5+=", "", false},         // "=" right after an operator clears
        {"5**", "", false},
        {"5*-3", "5*-3", false},
        {"5--3=8", "5--3=8", true},
        {"12=12", "12=12", false},  // digits alone are no equation
        {"-5=-5", "-5=-5", true},
        {"2-9=-7", "2-9=-7", true},
        {"2-9=--", "", false},      // a second minus clears
        {"9-2=-", "-", false},      // a minus the result does not begin with starts anew
        {"3+4=7+", "", false},      // a solved equation is cleared by an operator
        {"3+4=79", "9", false},
        {"7/2=3", "7/2=3", true},   // truncated toward zero
        {"-7/2=-3", "-7/2=-3", true},
        {"5/0=0", "5/0=0", true},   // division by zero computes 0
        {"0/0=0", "0/0=0", true},
        {"99999*99999=0", "99999*99999=0", true},  // beyond int
    };
    for (const Case& k : cases) {
        CCalc c = Typed(k.symbols);
        EXPECT_EQ(c.GetText(), k.text) << k.symbols;
        EXPECT_EQ(c.IsSolved(), k.solved) << k.symbols;
    }
    EXPECT_EQ(Typed("5/0=").Result(), "0");
    EXPECT_EQ(Typed("0/0=").Result(), "0");
}

TEST(Calc, EverySymbolAddsOneUndoEntryAndUndoStepsBack) {
    CCalc c = Typed("+3+4=8");  // a dropped symbol and a wrong result symbol count once each
    EXPECT_EQ(c.History().size(), 6u);
    EXPECT_EQ(c.GetText(), "8");
    c.Undo();
    EXPECT_EQ(c.GetText(), "3+4=");
    EXPECT_EQ(c.Status(), 1);
    c.OnChar('7');
    EXPECT_TRUE(c.IsSolved());
    c.PushState();
    c.Reset();
    EXPECT_EQ(c.GetText(), "");
    EXPECT_EQ(c.Result(), "7");  // Reset keeps the computed result
    c.Undo();
    EXPECT_TRUE(c.IsSolved());
    CCalc fresh;
    fresh.Undo();
    EXPECT_EQ(fresh.GetText(), "");
    EXPECT_EQ(fresh.LastEntered(), 1);
}

TEST(Calc, StoreKeysRestoreTheCalculatorWithoutItsHistory) {
    CCalc c = Typed("12-20=-");
    OPropertyFile store;
    c.SaveToStore(store);
    EXPECT_EQ(store.GetInt("calc_m_status", 9), 1);
    EXPECT_EQ(store.GetStdString("calc_m_str", ""), "12-20=-");
    EXPECT_EQ(store.GetStdString("calc_m_str_res", ""), "-8");
    CCalc back;
    back.OnChar('1');
    back.LoadFromStore(store);
    EXPECT_TRUE(back.History().empty());
    EXPECT_EQ(back.GetText(), "12-20=-");
    back.OnChar('8');
    EXPECT_TRUE(back.IsSolved());
}

TEST(Calc, AStoreMissingAKeyOrWithABadStatusGivesAFreshCalculator) {
    CCalc solved = Typed("3+4=");
    OPropertyFile full;
    solved.SaveToStore(full);
    for (const char* missing : {"calc_m_status", "calc_m_last_entered", "calc_m_str", "calc_m_str_left",
                                "calc_m_str_right", "calc_m_str_res"}) {
        std::string text;
        for (const auto& [key, value] : full.Values())
            if (key != missing) text += key + "=" + value + "\n";
        OPropertyFile store;
        ASSERT_EQ(store.Parse(text), 0) << text;
        ASSERT_EQ(store.Values().size(), 5u);
        CCalc c = Typed("9*");
        c.LoadFromStore(store);
        EXPECT_EQ(c.GetText(), "") << missing;
        EXPECT_EQ(c.Status(), 0) << missing;
        EXPECT_EQ(c.Result(), "") << missing;
        // A fresh calculator refuses a leading operator: "*5=0" is never solved.
        for (char s : std::string("*5=0")) c.OnChar(s);
        EXPECT_EQ(c.GetText(), "0") << missing;  // 5= computes 5, so 0 starts anew
        EXPECT_FALSE(c.IsSolved()) << missing;
    }
    OPropertyFile bad;
    solved.SaveToStore(bad);
    bad.SetInt("calc_m_status", 7);
    CCalc c;
    c.LoadFromStore(bad);
    EXPECT_EQ(c.Status(), 0);
    EXPECT_EQ(c.GetText(), "");
    c.OnChar('4');
    EXPECT_EQ(c.GetText(), "4");
}

TEST(Calc, SectionWritesEmptyStringsAsAAndReadsThemBack) {
    CCalc c = Typed("2*");
    c.Reset();  // empty strings, and a history whose first entry is empty too
    EXPECT_EQ(Section(c), "0 1 a a a a 2 0 1 a a a a 0 0 2 2 a a ");
    CTokenReader r = ReaderOf(Section(c) + "rest ");
    CCalc back = Typed("9");
    ASSERT_TRUE(back.ReadSection(r));
    EXPECT_EQ(back.GetText(), "");
    ASSERT_EQ(back.History().size(), 2u);
    EXPECT_EQ(back.History()[1].str, "2");
    EXPECT_EQ(back.History()[1].str_right, "");
    std::string rest;
    r.ReadString(rest);
    EXPECT_EQ(rest, "rest");

    CCalc solved = Typed("6/3=2");
    CTokenReader r2 = ReaderOf(Section(solved));
    CCalc again;
    ASSERT_TRUE(again.ReadSection(r2));
    EXPECT_TRUE(again.IsSolved());
    EXPECT_EQ(Section(again), Section(solved));
}

TEST(Calc, ADamagedSectionIsRefusedWholeAndChangesNothing) {
    const std::string good = Section(Typed("1+1="));
    const char* damaged[] = {
        "",
        "0 1 a a a",                     // cut off
        "x 1 a a a a 0 ",                // a status that is no number
        "0 1 a a a a -1 ",               // a negative count
        "0 1 a a a a 999999999 ",        // more entries than tokens left
        "0 1 a a a a 2 0 1 a a a a ",    // one entry short
        "0 1 a a a a 1 0 1 a a a a",     // the last token without its blank
    };
    for (const char* text : damaged) {
        CCalc c = Typed("1+1=");
        CTokenReader r = ReaderOf(text);
        EXPECT_FALSE(c.ReadSection(r)) << text;
        EXPECT_EQ(Section(c), good) << text;
    }
    CCalc c;
    CTokenReader r = ReaderOf("5 0 12 a a a 1 9 0 x y a a ");  // unknown statuses are cleared
    ASSERT_TRUE(c.ReadSection(r));
    EXPECT_EQ(c.Status(), 0);
    EXPECT_EQ(c.GetText(), "");
    ASSERT_EQ(c.History().size(), 1u);
    EXPECT_EQ(c.History()[0].status, 0);
    EXPECT_EQ(c.History()[0].str, "");
}
