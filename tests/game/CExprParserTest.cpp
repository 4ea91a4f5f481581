/*
 * Feeds texts to the parser and checks three results together: the error count from Parse, the
 * number from Eval and the exact text printed on the way. The Evaluate helpers collect these into
 * an Outcome. One works on a parser the caller keeps, so that variables and the tree can be
 * followed from one Parse to the next; the other builds a parser for a single text. Tables cover
 * valid and faulty texts, and the last tests look at the node tree and at very long input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/CExprParser.h"

namespace {

struct Outcome {
    int errors;
    double value;
    std::string out;  // what the parser wrote to standard output
};

// The capture has to start before Parse and end after Eval, so that messages from both are
// recorded. GetCapturedStdout also ends the capture; gtest allows only one at a time, so the two
// calls must stay paired. The braced list is evaluated from left to right.
Outcome Evaluate(CExprParser& p, const std::string& text) {
    testing::internal::CaptureStdout();
    int errors = p.Parse(text);
    double value = p.Eval();
    return {errors, value, testing::internal::GetCapturedStdout()};
}

// The parser dies on return, so callers that need Tree or the variables afterwards must use the
// other overload.
Outcome Evaluate(const std::string& text) {
    CExprParser p;
    return Evaluate(p, text);
}

struct Case {
    const char* text;
    double value;
};

}  // namespace

TEST(ExprParser, ValuesOfWellFormedTexts) {
    // The values pin grouping: 7-2-1 is (7-2)-1 = 4, not 7-(2-1) = 6, and 8/4/2 is 1, not 4.
    // Parsing also stops without an error where no operator follows, so "2 3" and "2(3)" give 2
    // and "1.2.3" gives 1.2. A line end stops it too, unless & comes before it.
    const Case cases[] = {
        {"2+3*4", 14},     {"(2+3)*4", 20},   {"7-2-1", 4},       {"8/4/2", 1},
        {"7/2", 3.5},      {"-2*3", -6},      {"5*-3", -15},      {"5--3", 8},
        {"--2", 2},        {"007", 7},        {"1.2.3", 1.2},     {".5+.5", 1},
        {"sin(0)", 0},     {"cos(0)", 1},     {"exp(0)", 1},      {"log(1)", 0},
        {"POWER(2, 10)", 1024}, {"power(2,10)", 1024}, {"power(-2, 2)", 0}, {"Power(0, 3)", 0},
        {"pi", 3.141592653589793}, {"E", 2.718281828459045}, {"  12 \t+\r 3", 15},
        {"2 3", 2},        {"2;3", 2},        {"2:3", 2},         {"2\n+3", 2},
        {"2(3)", 2},       {"2 # comment\n+3", 2}, {"2 &continued\n  +3", 5},
        {"99*99", 9801},   {"((((1))))", 1},  {"x", 0},           {"1-2*3+4/2", -3},
        {"\"17\"+1", 18},  {"-(2+3)", -5},
    };
    for (const Case& c : cases) {
        Outcome o = Evaluate(c.text);
        EXPECT_EQ(o.errors, 0) << c.text << ": " << o.out;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
        EXPECT_EQ(o.out, "") << c.text;
    }
}

TEST(ExprParser, DivisionByZeroFollowsFloatingPoint) {
    EXPECT_TRUE(std::isinf(Evaluate("1/0").value));
    // isinf accepts both signs, so the sign needs its own check.
    EXPECT_LT(Evaluate("-1/0").value, 0);
    EXPECT_TRUE(std::isnan(Evaluate("0/0").value));
}

TEST(ExprParser, VariablesKeepTheirValuesBetweenParses) {
    CExprParser p;
    Outcome o = Evaluate(p, "x=3");
    EXPECT_EQ(o.errors, 0);
    EXPECT_EQ(o.value, 3);
    EXPECT_EQ(p.VarX(), 3);
    EXPECT_EQ(Evaluate(p, "x*2").value, 6);
    EXPECT_EQ(Evaluate(p, "Y = x + 1").value, 4);
    // Assignment groups to the right and has a value: y=2 yields 2, which z then takes. y held 4
    // from the step before, so VarY also shows that the old value is replaced.
    EXPECT_EQ(Evaluate(p, "z=y=2").value, 2);
    EXPECT_EQ(p.VarY(), 2);
    EXPECT_EQ(p.VarZ(), 2);
    // A fresh evaluator starts from zero.
    EXPECT_EQ(Evaluate("x").value, 0);
}

TEST(ExprParser, EveryErrorIsReportedAndCounted) {
    struct ErrorCase {
        const char* text;
        int errors;
        const char* out;
        double value;
    };
    // Output is compared character by character, including the order of messages. The value column
    // shows what survives an error: "2+$" counts the bad character and the missing operand but
    // keeps the left 2, while an unclosed bracket gives 0.
    const ErrorCase cases[] = {
        {"", 1, "Fehler> Ausdruck ist falsch\n", 0},
        {"   ", 1, "Fehler> Ausdruck ist falsch\n", 0},
        {"2^3", 1, "Fehler> Falsche Eingabe: ^\n", 2},
        {"(2+3", 1, "Fehler> mast be )\n", 0},
        {"*2", 1, "Fehler> Ausdruck ist falsch\n", 0},
        {"pi=3", 1, "Fehler> Warning! var \"pi\" Ausdruck muss vorher definiert werden\n",
         3.141592653589793},
        {"foo", 1, "Fehler> Warning! var \"foo\" Ausdruck muss vorher definiert werden\n", 0},
        {"Foo=1",
         2,
         "Fehler> Warning! var \"foo\" Ausdruck muss vorher definiert werden\n"
         "Fehler> Warning! var \"foo\" Ausdruck muss vorher definiert werden\n",
         0},
        {"sin()", 1, "Fehler> Unbekannte Funktion0\n", 0},
        {"power(2)", 1, "Fehler> Unbekannte Funktion1\n", 0},
        {"sin(1,2)", 1, "Fehler> Unbekannte Funktion2\n", 0},
        {"sin(1,2,3)", 1, "Fehler> Unbekannte Funktion3 sin\n", 0},
        {"sin(1 2)", 1,
         "Fehler> Nach \",\" Muss dem Ausdruck einer Funktion entsprechen sin\n", 0},
        {"power(1,2 3)", 1,
         "Fehler> Nach \",\" Muss dem Ausdruck einer Funktion entsprechen power\n", 0},
        {"f(1,2,3,4)", 1, "Fehler> Die Funktion muss weniger als 4 Elemente haben!\n", 0},
        {"sin(1", 1,
         "Fehler> Nach \",\" Muss dem Ausdruck einer Funktion entsprechen sin\n", 0},
        {"2+$", 2, "Fehler> Falsche Eingabe: $\nFehler> Ausdruck ist falsch\n", 2},
    };
    for (const ErrorCase& c : cases) {
        Outcome o = Evaluate(c.text);
        EXPECT_EQ(o.errors, c.errors) << c.text;
        EXPECT_EQ(o.out, c.out) << c.text;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
}

TEST(ExprParser, ParsingGoesOnAfterAnError) {
    // The failed call yields no node; the rest of the expression still counts.
    Outcome o = Evaluate("foo(1)+2");
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.value, 2);
    // A new Parse starts counting again and replaces the tree.
    CExprParser p;
    EXPECT_EQ(Evaluate(p, "2^").errors, 1);
    EXPECT_EQ(Evaluate(p, "1+1").errors, 0);
    // Eval can be repeated without a new Parse, because the tree stays until the next one.
    EXPECT_EQ(p.Eval(), 2);
    EXPECT_NE(p.Tree(), nullptr);
    Evaluate(p, "");
    EXPECT_EQ(p.Tree(), nullptr);
}

TEST(ExprParser, TreeShapeAndNodeKinds) {
    CExprParser p;
    Evaluate(p, "-2*3+x");
    const CExprNode* t = p.Tree();
    ASSERT_NE(t, nullptr);
    // The expected shape is ((-2)*3)+x. Grouping as -(2*3) would give the same number, so only the
    // tree shows that the sign binds tighter than the product.
    EXPECT_EQ(t->kind, '+');
    ASSERT_NE(t->child[0], nullptr);
    EXPECT_EQ(t->child[0]->kind, '*');
    EXPECT_EQ(t->child[0]->child[0]->kind, CExprNode::kNegate);
    EXPECT_EQ(t->child[0]->child[0]->child[0]->kind, CExprNode::kNumber);
    EXPECT_EQ(t->child[1]->kind, CExprNode::kRead);
    Evaluate(p, "exp(1)");
    EXPECT_EQ(p.Tree()->kind, CExprNode::kCall);
    Evaluate(p, "x=1");
    EXPECT_EQ(p.Tree()->kind, '=');
}

TEST(ExprParser, HugeTextsAreRefusedWithoutExhaustingTheStack) {
    std::string nested(100000, '(');
    Outcome o = Evaluate(nested + "1");
    EXPECT_GT(o.errors, 0);
    std::string minus(100000, '-');
    // A long run of signs is valid by the same rule as "--2", so this error can only come from a
    // limit on size or depth.
    EXPECT_GT(Evaluate(minus + "1").errors, 0);
    std::string chain = "1";
    for (int i = 0; i < 50000; ++i) chain += "+1";
    o = Evaluate(chain);
    EXPECT_GT(o.errors, 0);
    // Moderate sizes are fine.
    std::string sum = "1";
    for (int i = 0; i < 200; ++i) sum += "+1";
    EXPECT_EQ(Evaluate(sum).value, 201);
}
