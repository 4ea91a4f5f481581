#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "game/CTokenStream.h"
#include "support/TempDir.h"
#include "support/TokenText.h"

TEST(TokenWriter, AppendsCharactersOnlyAndChains) {
    CTokenWriter w;
    EXPECT_TRUE(w.IsEmpty());
    w.WriteInt(-12).WriteChar(' ').WriteUInt(4294967295u).WriteChar(' ').WriteString("ab");
    w.WriteCStr("cd").WriteInt2(7).WriteCStr(nullptr);
    EXPECT_EQ(w.Text(), "-12 4294967295 abcd7");
    EXPECT_FALSE(w.IsEmpty());
    w.Clear();
    EXPECT_EQ(w.Text(), "");
}

TEST(TokenWriter, WholeIntTokensReadBackAndTheTextCopiesIntoAString) {
    CTokenWriter w;
    std::string copy = "old";
    w.CopyText(copy);
    EXPECT_EQ(copy, "");  // an empty writer empties the string
    w.WriteIntToken(0).WriteIntToken(-7).WriteIntToken(INT_MAX).WriteIntToken(INT_MIN);
    w.WriteString("end").WriteChar(' ');
    w.CopyText(copy);
    EXPECT_EQ(copy, "0 -7 2147483647 -2147483648 end ");
    EXPECT_EQ(copy, w.Text());

    CTokenReader r;
    r.Assign(w);
    int a = 1, b = 0, c = 0, d = 0;
    std::string s;
    r.ReadInt(a).ReadInt(b).ReadInt(c).ReadInt(d).ReadString(s);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, INT_MAX);
    EXPECT_EQ(d, INT_MIN);
    EXPECT_EQ(s, "end");
    EXPECT_TRUE(r.Exhausted());
    // Strict reads accept them: each token ends with its own blank.
    r.Seek(0);
    int strict = 1;
    EXPECT_TRUE(ReadNumberToken(r, strict));
    EXPECT_EQ(strict, 0);
}

TEST(TokenReader, TokensUpToEachBlankThenEmptyPastTheEnd) {
    CTokenReader r = ReaderOf("12 -3 word  7x \nGAME\n end");
    int a = 0, b = 0, c = 0, d = 99;
    std::string s, empty = "x", marker, last, past = "x";
    r.ReadInt(a).ReadInt(b).ReadString(s).ReadString(empty).ReadInt(c).ReadString(marker);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(s, "word");
    EXPECT_EQ(empty, "");  // two blanks hold an empty token
    EXPECT_EQ(c, 7);       // the leading number of "7x"
    EXPECT_EQ(marker, "\nGAME\n");
    EXPECT_FALSE(r.AtEnd());
    r.ReadString(last);
    EXPECT_EQ(last, "end");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.Exhausted());
    // Reads past the end still assign, "" and 0 here, so d loses its 99. A reader with nothing
    // loaded leaves its targets alone instead.
    r.ReadString(past).ReadInt(d);
    EXPECT_EQ(past, "");
    EXPECT_EQ(d, 0);
}

TEST(TokenReader, NumbersAreSaturatedAndUnsignedWordsRead) {
    CTokenReader r = ReaderOf("99999999999 -99999999999 abc 4294967295 99999999999 -1 ");
    int big = 0, small = 0, none = 5;
    unsigned u = 0, over = 0, neg = 9;
    // The word abc gives 0 rather than keeping the 5, and -1 becomes the unsigned minimum instead
    // of wrapping to 4294967295.
    r.ReadInt(big).ReadInt(small).ReadInt(none).ReadInt2(u).ReadInt2(over).ReadInt2(neg);
    EXPECT_EQ(big, INT_MAX);
    EXPECT_EQ(small, INT_MIN);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(over, 4294967295u);
    EXPECT_EQ(neg, 0u);
}

TEST(TokenReader, NothingLoadedReadsNothing) {
    CTokenReader r;
    EXPECT_EQ(r.Position(), -1);
    EXPECT_TRUE(r.AtEnd());
    std::string s = "keep";
    int v = 42;
    r.ReadString(s).ReadInt(v);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(v, 42);
    CTokenWriter empty;
    r.Assign(empty);
    EXPECT_EQ(r.Position(), -1);
    r = ReaderOf("1 2 ");
    EXPECT_EQ(r.Position(), 0);
    r.Reset();
    EXPECT_EQ(r.Position(), -1);
    EXPECT_EQ(r.Size(), 0);
}

TEST(TokenReader, SeekStaysWithinTheText) {
    // Six characters give the positions 0 to 5. A seek outside them, such as -1 or 6, is ignored
    // and keeps the old position.
    CTokenReader r = ReaderOf("ab cd ");
    r.Seek(3);
    EXPECT_EQ(r.Position(), 3);
    r.Seek(-1);
    EXPECT_EQ(r.Position(), 3);
    r.Seek(6);
    EXPECT_EQ(r.Position(), 3);
    r.Seek(5);
    EXPECT_EQ(r.Position(), 5);
    EXPECT_TRUE(r.AtEnd());  // the last character is the closing blank
    r.Seek(0);
    std::string s;
    r.ReadString(s);
    EXPECT_EQ(s, "ab");
}

TEST(TokenFile, SavedAndLoaded) {
    TempDir dir;
    std::string path = dir.Path("save.bin");
    CTokenWriter w;
    w.WriteString("\nGAME\n").WriteChar(' ').WriteInt(5).WriteChar(' ');
    ASSERT_TRUE(w.SaveFile(path, false));
    ASSERT_TRUE(w.SaveFile(path, true));
    EXPECT_EQ(TempDir::ReadAll(path), w.Text() + w.Text());
    ASSERT_TRUE(w.SaveFile(path, false));
    EXPECT_EQ(TempDir::ReadAll(path), w.Text());
    CTokenReader r;
    ASSERT_TRUE(r.LoadFile(path));
    EXPECT_EQ(r.Position(), 0);
    EXPECT_EQ(r.Size(), static_cast<int>(w.Text().size()));
    // A failed load also drops the text that the reader held before.
    EXPECT_FALSE(r.LoadFile(dir.Path("missing.bin")));
    EXPECT_EQ(r.Position(), -1);
    EXPECT_EQ(r.Size(), 0);
    EXPECT_FALSE(w.SaveFile(dir.Path("no/such/folder"), false));
    EXPECT_EQ(TempDir::ReadAll(path), w.Text());
}

TEST(TokenEscape, NamesWithBlanksSurviveAsOneToken) {
    // The \xDF literal is split because the e after it is a hex digit and would otherwise join the
    // escape.
    const std::string names[] = {"", "Schildkr\xF6te", "Die gro\xDF" "e Mauer", "100% sicher",
                                 "a\nGAME\nb", "  ", "%", "%2", "tab\there\x7F"};
    for (const std::string& n : names) {
        std::string e = EscapeToken(n);
        // The explicit length 5 brings the NUL into the search set, where a plain literal would
        // end before it.
        EXPECT_EQ(e.find_first_of(std::string(" \n\r\t\0", 5)), std::string::npos) << n;
        EXPECT_EQ(UnescapeToken(e), n);
    }
    EXPECT_EQ(EscapeToken("a b"), "a%20b");
    EXPECT_EQ(EscapeToken(""), "");
    // Any '%' that does not start an escape stays as it is.
    EXPECT_EQ(UnescapeToken("50%"), "50%");
    EXPECT_EQ(UnescapeToken("%zz%4"), "%zz%4");
    EXPECT_EQ(UnescapeToken("%41%62"), "Ab");
}

TEST(TokenReader, CountsAreBoundedByTheTokensLeft) {
    // perItem is the number of tokens one item takes. The INT_MAX row passes its limit and fails
    // only because a single token is left, and 1x is refused although ReadInt would accept its
    // leading 1.
    struct Case {
        const char* text;
        int max, perItem;
        bool ok;
    } cases[] = {
        {"2 a b c d ", 10, 2, true},   // four tokens hold two items of two
        {"3 a b c d ", 10, 2, false},  // not six
        {"0 ", 10, 5, true},
        {"11 ", 10, 0, false},         // above the limit
        {"-1 a ", 10, 1, false},
        {"2147483647 a ", 2147483647, 1, false},
        {"1x a b ", 10, 1, false},
    };
    for (const Case& c : cases) {
        CTokenReader r = ReaderOf(c.text);
        // No accepted count is negative, so finding -7 again shows that a refusal leaves the
        // output untouched.
        int n = -7;
        EXPECT_EQ(ReadCountToken(r, n, c.max, c.perItem), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(n, -7) << c.text;
        }
    }
}
