// In-memory texts of blank-terminated tokens: saved-game sections,
// demonstrations and snapshots of the running game. Writers append the
// characters only; the caller writes the blank after each token.
#pragma once

#include <charconv>
#include <string>
#include <vector>

class CTokenWriter {
public:
    CTokenWriter& WriteInt(int v);
    CTokenWriter& WriteInt2(int v) { return WriteInt(v); }
    // The number and its own blank: a whole token.
    CTokenWriter& WriteIntToken(int v) { return WriteInt(v).WriteChar(' '); }
    CTokenWriter& WriteUInt(unsigned v);
    CTokenWriter& WriteString(const std::string& s);
    CTokenWriter& WriteCStr(const char* s);
    CTokenWriter& WriteChar(char c);

    void Clear() { m_text.clear(); }
    bool IsEmpty() const { return m_text.empty(); }
    std::string Text() const { return std::string(m_text.begin(), m_text.end()); }
    // The caller's string becomes a copy of the text.
    void CopyText(std::string& out) const { out.assign(m_text.begin(), m_text.end()); }
    const std::vector<char>& Data() const { return m_text; }

    // Writes the text to a file, after the old contents when append is set.
    // The file is replaced only after a complete write; false when that failed.
    bool SaveFile(const std::string& name, bool append) const;

private:
    std::vector<char> m_text;
};

class CTokenReader {
public:
    static constexpr std::size_t kMaxFile = 16u << 20;  // larger files are not loaded

    // Empties the text and loads a whole file; position -1 when it cannot be read.
    bool LoadFile(const std::string& name);
    // The text becomes a copy of the writer's; position -1 when it is empty.
    void Assign(const CTokenWriter& writer);
    void Reset();

    // The next token, up to the next blank or the end of the text. Nothing
    // happens while nothing is loaded; past the end the token is empty.
    CTokenReader& ReadString(std::string& s);
    // The token's leading decimal number (0 when it has none), saturated to the range.
    CTokenReader& ReadInt(int& v);
    CTokenReader& ReadInt2(unsigned& v);

    bool AtEnd() const;                  // position >= size - 1
    bool Exhausted() const;              // no character left to read
    void Seek(int p);                    // ignored unless 0 <= p < size
    int Position() const { return m_position; }
    int Size() const { return static_cast<int>(m_text.size()); }

private:
    int m_position = -1;
    std::vector<char> m_text;
};

// A token may hold no blank: names and authors are written through these.
// Blanks, control characters, DEL and '%' become "%XX"; the reader turns every
// "%XX" with two hex digits back and leaves any other '%' as it is.
std::string EscapeToken(const std::string& s);
std::string UnescapeToken(const std::string& s);

// Strict reads for sections that are refused whole when damaged: a token that
// its blank ends (one cut off by the end of the text is refused), and a
// number that is the whole token.
bool ReadWholeToken(CTokenReader& r, std::string& t);

template <typename T>
bool ReadNumberToken(CTokenReader& r, T& v) {
    std::string t;
    if (!ReadWholeToken(r, t)) return false;
    const char* last = t.data() + t.size();
    auto res = std::from_chars(t.data(), last, v);
    return !t.empty() && res.ec == std::errc() && res.ptr == last;
}

// A text token that may be empty: the empty text is written as the token "a"
// (a blank alone would end the text's tokens), and "a" reads back as empty.
void WriteTextToken(CTokenWriter& w, const std::string& s);
bool ReadTextToken(CTokenReader& r, std::string& s);

// A count of items that follow in the text, each of at least tokensPerItem
// tokens: refused when it is negative, above max, or more than the tokens
// left could hold, so that a damaged file never causes a huge allocation or
// a long loop.
bool ReadCountToken(CTokenReader& r, int& n, int max, int tokensPerItem);
