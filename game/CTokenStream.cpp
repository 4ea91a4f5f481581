/*
 * Builds and parses texts whose tokens each end with one blank. A writer collects characters in
 * memory and either saves them to a file or hands them to a reader through Assign. The reader
 * walks the text with one position, where -1 means that nothing is loaded and turns the Read
 * methods into no-ops that leave their argument unchanged. The free functions add stricter reads
 * that report failure, and an escape form for text that contains blanks.
 */
#include "game/CTokenStream.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/OFile.h"

namespace {

bool ReadWhole(const std::string& name, std::vector<char>& out, std::size_t limit) {
    std::string text;
    if (!ReadWholeFile(name, text, limit)) return false;
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

CTokenWriter& CTokenWriter::WriteInt(int v) { return WriteString(std::to_string(v)); }

CTokenWriter& CTokenWriter::WriteUInt(unsigned v) { return WriteString(std::to_string(v)); }

CTokenWriter& CTokenWriter::WriteString(const std::string& s) {
    m_text.insert(m_text.end(), s.begin(), s.end());
    return *this;
}

CTokenWriter& CTokenWriter::WriteCStr(const char* s) {
    if (s)
        while (*s) m_text.push_back(*s++);
    return *this;
}

CTokenWriter& CTokenWriter::WriteChar(char c) {
    m_text.push_back(c);
    return *this;
}

bool CTokenWriter::SaveFile(const std::string& name, bool append) const {
    std::vector<char> text;
    if (append) ReadWhole(name, text, CTokenReader::kMaxFile);
    text.insert(text.end(), m_text.begin(), m_text.end());
    return WriteFileReplacing(name, text.data(), text.size());
}

bool CTokenReader::LoadFile(const std::string& name) {
    m_text.clear();
    if (!ReadWhole(name, m_text, kMaxFile)) {
        m_text.clear();
        m_position = -1;
        return false;
    }
    m_position = 0;
    return true;
}

void CTokenReader::Assign(const CTokenWriter& writer) {
    m_text = writer.Data();
    m_position = m_text.empty() ? -1 : 0;
}

void CTokenReader::Reset() {
    m_text.clear();
    m_position = -1;
}

CTokenReader& CTokenReader::ReadString(std::string& s) {
    if (m_position < 0) return *this;
    s.clear();
    int size = Size();
    while (m_position < size && m_text[m_position] != ' ') s += m_text[m_position++];
    // The blank is consumed with its token: on "7 12 " the first read returns "7" and leaves the
    // position at 2, on the "1".
    if (m_position < size) ++m_position;  // past the blank
    return *this;
}

CTokenReader& CTokenReader::ReadInt(int& v) {
    if (m_position < 0) return *this;
    std::string t;
    ReadString(t);
    // Only a blank ends a token, so a line break before a number is still part of it and must be
    // skipped.
    std::size_t i = 0;
    while (i < t.size() && (t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
    // Either sign is stepped over, but only '-' makes the number negative; without a sign i stays
    // on the first digit.
    bool negative = i < t.size() && (t[i] == '-' || t[i] == '+') && t[i++] == '-';
    long long n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        n = n * 10 + (t[i] - '0');
        // Capping at INT_MAX + 1 instead of INT_MAX keeps -2147483648 readable, and stops n from
        // overflowing on long digit runs. The positive case is cut to INT_MAX below.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    v = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    return *this;
}

CTokenReader& CTokenReader::ReadInt2(unsigned& v) {
    if (m_position < 0) return *this;
    std::string t;
    ReadString(t);
    unsigned long long n = 0;
    for (std::size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        n = n * 10 + (t[i] - '0');
        if (n > UINT_MAX) n = UINT_MAX;
    }
    v = static_cast<unsigned>(n);
    return *this;
}

bool CTokenReader::AtEnd() const { return m_position >= Size() - 1; }

bool CTokenReader::Exhausted() const { return m_position < 0 || m_position >= Size(); }

void CTokenReader::Seek(int p) {
    if (p >= 0 && p < Size()) m_position = p;
}

bool ReadWholeToken(CTokenReader& r, std::string& t) {
    if (r.Exhausted()) return false;
    int before = r.Position();
    r.ReadString(t);
    // The extra 1 is the blank. "ab " moves the position by 3 and passes, while "ab" at the end of
    // the text moves it by 2 and is refused. A lone blank passes as an empty token.
    return r.Position() - before == static_cast<int>(t.size()) + 1;
}

bool ReadCountToken(CTokenReader& r, int& n, int max, int tokensPerItem) {
    int v = 0;
    if (!ReadNumberToken(r, v) || v < 0 || v > max) return false;
    // Every token takes at least one character and its blank.
    const long long tokensLeft = r.Exhausted() ? 0 : (r.Size() - r.Position()) / 2;
    // With 10 characters left at most 5 tokens fit, so 2 items of 2 tokens pass and 3 are refused.
    // The product is taken in long long so that a large count cannot overflow.
    if (static_cast<long long>(v) * std::max(1, tokensPerItem) > tokensLeft) return false;
    n = v;
    return true;
}

std::string EscapeToken(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        // The comparison needs the unsigned value: as a signed char, bytes above 0x7F would be
        // negative and be escaped too. A blank, 0x20, becomes "%20".
        if (c <= ' ' || c == '%' || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string UnescapeToken(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        // Both digits must lie inside the text, so a '%' among the last two characters is copied
        // as it stands.
        if (s[i] == '%' && i + 2 < s.size() && (hi = HexValue(s[i + 1])) >= 0 &&
            (lo = HexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void WriteTextToken(CTokenWriter& w, const std::string& s) { w.WriteString(s.empty() ? "a" : s).WriteChar(' '); }

bool ReadTextToken(CTokenReader& r, std::string& s) {
    if (!ReadWholeToken(r, s)) return false;
    if (s == "a") s.clear();
    return true;
}
