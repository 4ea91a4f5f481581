// The key = value store: a text of assignments in nested blocks, parsed into a
// map from dotted keys to value texts, read and written through typed getters
// and setters, and turned back into text by Save.
//
//   Game = {
//       Options = {
//           Sound=1          // stored as "Game.Options.Sound" -> "1"
//       }
//       Name="Anna \"A\""    // strings keep their quotes and escapes
//       Levels = [1 2 3]     // arrays keep their brackets
//       Rows = { [1, 2]      // an array block: "{[1, 2][3]}"
//                [3] }
//   }
//
// Values are kept exactly as read or set. Every getter and setter leaves
// Status() at 0 when it succeeded; a getter that finds no such key returns its
// default and sets 1. Parsing sets 1 on a syntax error.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class OPropertyFile {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    virtual ~OPropertyFile() = default;

    // Empties the map and both lists, keeps `text` and parses it. 0 on
    // success, 1 on a syntax error; entries parsed before the error stay.
    // Texts whose full block and key names add up to more than kMaxNameBytes
    // (deep nesting under long names) are refused as a syntax error there.
    static constexpr size_t kMaxNameBytes = 64u << 20;
    int Parse(const std::string& text);
    int LoadString(const char* text);
    // Parses a file's bytes: 1 when it cannot be read (or is larger than
    // kMaxFileSize), else the result of the parse.
    int LoadFile(const char* path);
    static constexpr size_t kMaxFileSize = 64u << 20;

    // The text of the whole map, blocks opened and closed in key order.
    std::string Save();
    // Writes Save()'s text to the file through a checked temporary file that
    // is renamed over it: 0 on success; 1 (and the old file kept) on failure.
    int SaveFile(const char* path);
    // Empties the map only.
    void Clear();

    // "0x..." is hexadecimal (its 32-bit pattern; larger values give
    // 0xFFFFFFFF, no digits the default); anything else a decimal prefix,
    // 0 when there are no digits, clamped to the range of int.
    int GetInt(std::string_view key, int def);
    // The value's leading decimal number, 0 when there is none.
    double GetDouble(std::string_view key, double def);
    // The value without its brackets, cut at `separator` (runs of separators
    // count as one, leading and trailing ones are ignored), each piece read
    // as a decimal prefix. An absent key gives an empty list.
    std::vector<int> GetIntArray(std::string_view key, char separator = ' ');
    // The same for numbers with fractions: each piece's leading decimal
    // number (0 when none).
    std::vector<double> GetDoubleArray(std::string_view key, char separator = ' ');
    // The rows of a character grid kept in an array block ("{[row][row]}"):
    // every bracketed group without its brackets. An absent key gives no rows.
    std::vector<std::string> GetCharGrid(std::string_view key);
    // The value without its quotes, escapes decoded, up to its first NUL
    // byte. An absent key gives `def` (an empty text for nullptr).
    std::string GetString(std::string_view key, const char* def);
    // The same with every decoded byte, NUL bytes included.
    std::string GetStdString(std::string_view key, std::string def);

    void SetInt(std::string_view key, int value);
    // "[" values separated by `separator` "]".
    void SetIntArray(std::string_view key, const int* values, int count, char separator = ' ');
    void SetIntArray(std::string_view key, const std::vector<int>& values, char separator = ' ');
    // Quoted, with quote, tab, line feed, NUL and backslash escaped.
    void SetString(std::string_view key, const std::string& text);
    // "%f".
    void SetDouble(std::string_view key, double value);
    // "[" values in "%f" separated by `separator` "]".
    void SetDoubleArray(std::string_view key, const double* values, int count, char separator = ' ');
    void SetDoubleArray(std::string_view key, const std::vector<double>& values, char separator = ' ');
    // An array block of one bracketed group per row. A row holding "]" would
    // end its group early: such a grid is refused (false, status 1, nothing
    // stored). An empty grid is stored as "{}", which reads back as no rows.
    bool SetCharGrid(std::string_view key, const std::vector<std::string>& rows);

    // Blocks are the dotted prefixes of the stored keys: "Game" exists while a
    // key "Game.<something>" does; "" is the top level, which always exists.
    bool HasBlock(std::string_view block) const;
    // Every entry inside the block (nested ones included), in key order, with
    // its key relative to the block ("Options.Sound" inside "Game"). Status 0
    // when the block exists, else 1 and no entries.
    std::vector<std::pair<std::string, std::string>> ListBlock(std::string_view block);

    int Status() const { return status_; }
    const Map& Values() const { return values_; }
    // Filled by parsing: every block opened and every key assigned, in text order.
    const std::vector<std::string>& BlockNames() const { return blockNames_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    const std::string& Text() const { return text_; }

    // The quoting and unquoting of SetString and GetStdString.
    static std::string Escape(const std::string& text);
    static std::string Unescape(std::string_view quoted);

private:
    const std::string* Find(std::string_view key);
    void Store(std::string_view key, std::string value);

    int status_ = 0;
    Map values_;
    std::vector<std::string> blockNames_;
    std::vector<std::string> keys_;
    std::string text_;
};
