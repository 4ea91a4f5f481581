#include "engine/OPropertyFile.h"

#include "engine/OFile.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A zero byte counts as white space, so it separates tokens like a blank and does not end the
// text.
bool IsWhite(char c) { return c == '\t' || c == ' ' || c == '\n' || c == '\r' || c == '\0'; }

// A decimal integer prefix after optional white space and sign; 0 without
// digits, clamped to the range of int.
int DecimalPrefix(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Clamping in every round keeps v * 10 from overflowing. The limit is one above INT_MAX so
        // that "-2147483648" survives the negation; a positive 2147483648 is cut to INT_MAX
        // afterwards.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A single forward pass with i_ as the read position. It holds references to the text and the
// result containers, which must outlive it. Entries assigned before a syntax error stay in the
// containers.
class Parser {
public:
    Parser(const std::string& text, OPropertyFile::Map& values, std::vector<std::string>& blocks,
           std::vector<std::string>& keys)
        : t_(text), values_(values), blocks_(blocks), keys_(keys) {}

    // 0 when the text was read to its end (or to an empty key), 1 on a syntax error.
    int Run() {
        // Each round takes one entry, one block opening or one "}". For "a = { b = 1 }" the first
        // round saves prefix length 0 and sets the prefix to "a.", the second stores "a.b", and
        // the third cuts the prefix back to empty.
        for (;;) {
            SkipBlank();
            if (AtEnd()) return 0;
            std::string key = ReadKey();
            // A key comes back empty when '=' stands where a name should start; nothing was
            // consumed, so going on would make no progress.
            if (key.empty()) return 0;
            if (key == "}") {
                if (open_.empty()) return 1;
                // Cutting to the saved length removes the block's name and its dot together:
                // "a.b." becomes "a.".
                prefix_.resize(open_.back());
                open_.pop_back();
                continue;
            }
            SkipBlank();
            if (AtEnd() || t_[i_] != '=') return 1;
            ++i_;
            SkipBlank();
            if (AtEnd()) return 1;
            if (t_[i_] == '{') {
                ++i_;
                SkipBlank();
                if (AtEnd()) return 1;
                // The first character after "{" decides: '[' makes the whole block one array
                // value, anything else opens a nested block whose entries the next rounds read.
                if (t_[i_] == '[') {
                    std::string value;
                    if (!ReadArrayBlock(value) || AtEnd()) return 1;
                    if (!Assign(key, std::move(value))) return 1;
                } else {
                    open_.push_back(prefix_.size());
                    prefix_ += key;
                    if (!Spend(prefix_.size())) return 1;
                    blocks_.push_back(prefix_);
                    prefix_ += '.';
                }
                continue;
            }
            std::string value = ReadValue();
            if (AtEnd() && value.empty()) return 1;
            if (!Assign(key, std::move(value))) return 1;
        }
    }

private:
    bool AtEnd() const { return i_ >= t_.size(); }

    // The length test comes first, so a single '/' as the last character is not followed by a read
    // past the end.
    bool AtComment() const { return i_ + 1 < t_.size() && t_[i_] == '/' && t_[i_ + 1] == '/'; }

    void SkipComment() {
        while (!AtEnd() && t_[i_] != '\n') ++i_;
    }

    void SkipBlank() {
        for (;;) {
            while (!AtEnd() && IsWhite(t_[i_])) ++i_;
            if (!AtComment()) return;
            SkipComment();
        }
    }

    // Needs a character at i_, so callers test AtEnd first. A leading "}" is a key of its own,
    // which lets Run handle "{a=1}" without blanks. Comments are not looked for inside a key:
    // "a//b" is one name.
    std::string ReadKey() {
        if (t_[i_] == '}') {
            ++i_;
            return "}";
        }
        size_t start = i_;
        while (!AtEnd() && !IsWhite(t_[i_]) && t_[i_] != '=') ++i_;
        return t_.substr(start, i_ - start);
    }

    // From the character at i_ up to and including `close`, or to the end.
    std::string ReadUpTo(char close) {
        // An unclosed group runs to the end of the text, and the missing `close` is the caller's
        // only sign of it.
        size_t start = i_++;
        while (!AtEnd() && t_[i_] != close) ++i_;
        if (!AtEnd()) ++i_;
        return t_.substr(start, i_ - start);
    }

    std::string ReadQuoted() {
        size_t start = i_++;
        // Length of the backslash run just before the current character. A quote after an even run
        // closes the value, after an odd run it is escaped: \" goes on, \\" ends.
        size_t backslashes = 0;
        for (; !AtEnd(); ++i_) {
            char c = t_[i_];
            if (c == '"' && backslashes % 2 == 0) {
                ++i_;
                break;
            }
            backslashes = c == '\\' ? backslashes + 1 : 0;
        }
        return t_.substr(start, i_ - start);
    }

    std::string ReadValue() {
        char c = t_[i_];
        if (c == '[') return ReadUpTo(']');
        if (c == '"') return ReadQuoted();
        // A bare value stops before '}' without consuming it, so the brace is left for the next
        // ReadKey to close the block.
        size_t start = i_;
        while (!AtEnd() && !IsWhite(t_[i_]) && t_[i_] != '}') ++i_;
        return t_.substr(start, i_ - start);
    }

    // "{" then every bracketed group up to the first "}" outside brackets,
    // then "}". False when the text ends before that "}".
    bool ReadArrayBlock(std::string& value) {
        // The value is rebuilt from the groups alone; separators and comments between them are
        // dropped, so "{ [1], [2] }" is stored as "{[1][2]}".
        value = "{";
        while (!AtEnd()) {
            if (AtComment()) {
                SkipComment();
                continue;
            }
            char c = t_[i_];
            if (c == '}') {
                ++i_;
                value += '}';
                return true;
            }
            if (c == '[') {
                value += ReadUpTo(']');
                if (value.back() != ']') return false;
                continue;
            }
            ++i_;
        }
        return false;
    }

    // Every full name is recorded, so deep blocks with long names could make
    // a small text fill the memory: their total length is budgeted.
    bool Spend(size_t bytes) {
        // Compared before subtracting, because the unsigned budget would wrap round to a huge
        // value.
        if (bytes > budget_) return false;
        budget_ -= bytes;
        return true;
    }

    bool Assign(const std::string& key, std::string value) {
        if (!Spend(prefix_.size() + key.size())) return false;
        std::string full = prefix_ + key;
        // The list gets its copy before the name is moved into the map. A repeated name is listed
        // twice, while the map keeps the last value.
        keys_.push_back(full);
        values_[std::move(full)] = std::move(value);
        return true;
    }

    const std::string& t_;
    size_t i_ = 0;
    // Between entries it is empty or ends in '.', so prefix_ + key is the full name.
    std::string prefix_;
    std::vector<size_t> open_;  // prefix length before each open block
    size_t budget_ = OPropertyFile::kMaxNameBytes;
    OPropertyFile::Map& values_;
    std::vector<std::string>& blocks_;
    std::vector<std::string>& keys_;
};

// The parts are views into `key`, which must outlive them. There is one more part than there are
// dots, so the result is never empty and Save can take its last part as the name.
std::vector<std::string_view> SplitDots(std::string_view key) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = key.find('.', start);
        if (dot == std::string_view::npos) break;
        parts.push_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(key.substr(start));
    return parts;
}

}  // namespace

int OPropertyFile::Parse(const std::string& text) {
    values_.clear();
    blockNames_.clear();
    keys_.clear();
    text_ = text;
    status_ = Parser(text_, values_, blockNames_, keys_).Run();
    return status_;
}

int OPropertyFile::LoadString(const char* text) { return Parse(text ? text : ""); }

int OPropertyFile::LoadFile(const char* path) {
    std::string text;
    // A failed read returns before Parse, so the values loaded earlier stay.
    if (!path || !ReadWholeFile(path, text, kMaxFileSize)) return status_ = 1;
    return Parse(text);
}

// Compares each entry's block path with the previous one and writes just the difference. With a.b,
// a.c.d and e in that order, "a" stays open for the second entry while "c" is opened, and both are
// closed before "e".
std::string OPropertyFile::Save() {
    std::string out;
    std::vector<std::string_view> open;  // block path of the previous entry
    auto close = [&](size_t keep) {
        while (open.size() > keep) {
            // Popped before indenting, so the brace gets as many tabs as the line that opened the
            // block.
            open.pop_back();
            out.append(open.size(), '\t');
            out += "}\n";
        }
    };
    for (const auto& [key, value] : values_) {
        std::vector<std::string_view> parts = SplitDots(key);
        std::string_view name = parts.back();
        parts.pop_back();
        size_t same = 0;
        while (same < open.size() && same < parts.size() && open[same] == parts[same]) ++same;
        close(same);
        for (size_t d = same; d < parts.size(); ++d) {
            out.append(d, '\t');
            out.append(parts[d]);
            out += " = {\n";
            open.push_back(parts[d]);
        }
        out.append(parts.size(), '\t');
        out.append(name);
        out += '=';
        out += value;
        out += '\n';
    }
    close(0);
    status_ = 0;
    return out;
}

int OPropertyFile::SaveFile(const char* path) {
    std::string text = Save();
    status_ = path && *path && WriteFileReplacing(path, text.data(), text.size()) ? 0 : 1;
    return status_;
}

// The block and key lists and status_ are left as they are.
void OPropertyFile::Clear() { values_.clear(); }

// Sets the status for all getters: 1 tells a caller that the default was returned because the key
// is missing.
const std::string* OPropertyFile::Find(std::string_view key) {
    auto it = values_.find(key);
    status_ = it == values_.end() ? 1 : 0;
    return it == values_.end() ? nullptr : &it->second;
}

// A new name goes into the map alone, not into the key or block lists, which describe the parsed
// text.
void OPropertyFile::Store(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    status_ = 0;
}

int OPropertyFile::GetInt(std::string_view key, int def) {
    const std::string* v = Find(key);
    if (!v) return def;
    // Only a lower-case "0x" at the very start selects hexadecimal; "-0x10" goes to DecimalPrefix
    // and gives 0.
    if (v->size() >= 2 && (*v)[0] == '0' && (*v)[1] == 'x') {
        size_t i = 2;
        if (i >= v->size() || HexDigit((*v)[i]) < 0) return def;
        uint64_t x = 0;
        for (; i < v->size() && HexDigit((*v)[i]) >= 0; ++i) {
            x = x * 16 + uint64_t(HexDigit((*v)[i]));
            // Holding x at 32 bits keeps the next x * 16 within 64 bits. "0xFFFFFFFF" and anything
            // larger come out as -1.
            if (x > 0xFFFFFFFFu) x = 0xFFFFFFFFu;
        }
        return static_cast<int>(static_cast<uint32_t>(x));
    }
    return DecimalPrefix(*v);
}

double OPropertyFile::GetDouble(std::string_view key, double def) {
    const std::string* v = Find(key);
    if (!v) return def;
    // A value that does not begin with a number gives 0, not `def`.
    return std::strtod(v->c_str(), nullptr);
}

namespace {

// The value without its first and last character, cut at the separator: runs
// of separators count as one, leading and trailing ones are ignored.
std::vector<std::string_view> ArrayPieces(const std::string* v, char separator) {
    std::vector<std::string_view> out;
    if (!v || v->size() < 2) return out;
    std::string_view inner(v->data() + 1, v->size() - 2);
    size_t i = 0;
    while (i < inner.size()) {
        while (i < inner.size() && inner[i] == separator) ++i;
        if (i >= inner.size()) break;
        size_t end = inner.find(separator, i);
        if (end == std::string_view::npos) end = inner.size();
        out.push_back(inner.substr(i, end - i));
        i = end;
    }
    return out;
}

std::string Fixed(double value) {
    char text[512];  // "%f" of the largest double has 309 digits before the point
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

std::vector<int> OPropertyFile::GetIntArray(std::string_view key, char separator) {
    std::vector<int> out;
    for (std::string_view piece : ArrayPieces(Find(key), separator)) out.push_back(DecimalPrefix(piece));
    return out;
}

std::vector<double> OPropertyFile::GetDoubleArray(std::string_view key, char separator) {
    std::vector<double> out;
    for (std::string_view piece : ArrayPieces(Find(key), separator))
        out.push_back(std::strtod(std::string(piece).c_str(), nullptr));
    return out;
}

std::vector<std::string> OPropertyFile::GetCharGrid(std::string_view key) {
    std::vector<std::string> rows;
    const std::string* v = Find(key);
    if (!v) return rows;
    // The parser keeps only "{", the bracketed groups and "}"; a value set
    // by other means is read the same way, groups cut short by its end.
    size_t i = 0;
    while ((i = v->find('[', i)) != std::string::npos) {
        size_t close = v->find(']', i + 1);
        if (close == std::string::npos) close = v->size();
        rows.push_back(v->substr(i + 1, close - i - 1));
        i = close;
    }
    return rows;
}

std::string OPropertyFile::GetString(std::string_view key, const char* def) {
    const std::string* v = Find(key);
    if (!v) return def ? def : "";
    std::string s = Unescape(*v);
    // Cuts at the first zero byte, as a C string would end: a stored "ab\0cd" gives "ab" here and
    // all five characters from GetStdString.
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

std::string OPropertyFile::GetStdString(std::string_view key, std::string def) {
    const std::string* v = Find(key);
    if (!v) return def;
    return Unescape(*v);
}

void OPropertyFile::SetInt(std::string_view key, int value) { Store(key, std::to_string(value)); }

void OPropertyFile::SetIntArray(std::string_view key, const int* values, int count, char separator) {
    std::string s = "[";
    // A null `values` or a count of 0 or less stores "[]".
    for (int i = 0; i < count && values; ++i) {
        if (i) s += separator;
        s += std::to_string(values[i]);
    }
    s += ']';
    Store(key, std::move(s));
}

void OPropertyFile::SetIntArray(std::string_view key, const std::vector<int>& values, char separator) {
    SetIntArray(key, values.data(), static_cast<int>(values.size()), separator);
}

void OPropertyFile::SetString(std::string_view key, const std::string& text) { Store(key, Escape(text)); }

void OPropertyFile::SetDouble(std::string_view key, double value) { Store(key, Fixed(value)); }

void OPropertyFile::SetDoubleArray(std::string_view key, const double* values, int count, char separator) {
    std::string s = "[";
    for (int i = 0; i < count && values; ++i) {
        if (i) s += separator;
        s += Fixed(values[i]);
    }
    s += ']';
    Store(key, std::move(s));
}

void OPropertyFile::SetDoubleArray(std::string_view key, const std::vector<double>& values, char separator) {
    SetDoubleArray(key, values.data(), static_cast<int>(values.size()), separator);
}

bool OPropertyFile::SetCharGrid(std::string_view key, const std::vector<std::string>& rows) {
    std::string s = "{";
    for (const std::string& row : rows) {
        if (row.find(']') != std::string::npos) {
            status_ = 1;
            return false;
        }
        s += '[';
        s += row;
        s += ']';
    }
    s += '}';
    Store(key, std::move(s));
    return true;
}

bool OPropertyFile::HasBlock(std::string_view block) const {
    if (block.empty()) return true;
    std::string prefix = std::string(block) + '.';
    auto it = values_.lower_bound(prefix);
    return it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::pair<std::string, std::string>> OPropertyFile::ListBlock(std::string_view block) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string prefix = block.empty() ? std::string() : std::string(block) + '.';
    for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.emplace_back(it->first.substr(prefix.size()), it->second);
    }
    status_ = block.empty() || !out.empty() ? 0 : 1;
    return out;
}

// Escaping quotes and backslashes is what lets ReadQuoted find the true end of the value when the
// saved text is loaded again. Unescape reverses all five replacements.
std::string OPropertyFile::Escape(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        switch (c) {
            case '"': s += "\\\""; break;
            case '\t': s += "\\t"; break;
            case '\n': s += "\\n"; break;
            case '\0': s += "\\0"; break;
            case '\\': s += "\\\\"; break;
            default: s += c;
        }
    }
    s += '"';
    return s;
}

std::string OPropertyFile::Unescape(std::string_view quoted) {
    std::string s;
    if (quoted.size() < 2) return s;
    // The first and last characters are taken for the quotes and dropped unchecked.
    std::string_view in = quoted.substr(1, quoted.size() - 2);
    for (size_t i = 0; i < in.size(); ++i) {
        // A backslash in last place has nothing to combine with and is kept as it is.
        if (in[i] != '\\' || i + 1 >= in.size()) {
            s += in[i];
            continue;
        }
        char next = in[++i];
        switch (next) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case '0': s += '\0'; break;
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            // An unknown escape keeps its backslash, so \x stays two characters.
            default:
                s += '\\';
                s += next;
        }
    }
    return s;
}
