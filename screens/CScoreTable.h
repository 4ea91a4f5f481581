// The high scores of every game kind and level, kept in memory and stored as
// one text in the options file.
//
// Record text: one line per record, "date TAB name TAB group TAB score" and a
// newline. The group is the decimal text of game kind x 100 + level. Records
// are ordered by score; records with equal scores keep their insertion order,
// and listing best first gives the one inserted last first.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct CScoreRecord {
    std::string date;
    std::string name;
    std::string group;
};

class CScoreTable {
public:
    using Records = std::multimap<int, CScoreRecord>;

    // Stored texts are cut to what the screens can hold: a name to the
    // game-over screen's 25 characters, the date and group to short fields.
    static constexpr size_t MaxName = 25;
    static constexpr size_t MaxDate = 16;
    static constexpr size_t MaxGroup = 8;
    // Records written per pair of name and group.
    static constexpr int MaxPerName = 10;
    // Records a parsed table keeps at most, the best ones: a stored table
    // holds far fewer, and a hostile one of millions of tiny records must not
    // take seconds and hundreds of megabytes to load.
    static constexpr size_t MaxRecords = 5000;

    void Clear() { records_.clear(); }
    // Adds every record of a table text that has exactly three TABs; lines of
    // another shape are dropped. A last line without newline counts too.
    // Keeps only what a save would write (MaxPerName best of each pair of
    // name and group) and at most MaxRecords records in all.
    void Parse(std::string_view text);
    // Adds one record from one line, whatever its number of TABs: the fields
    // missing are empty, the text after the third TAB is the score.
    void AddRecord(std::string_view line);
    void Insert(int score, CScoreRecord record);
    // Removes every record whose group is exactly `group`.
    void EraseGroup(std::string_view group);
    // Appends the table text to out, best first, at most MaxPerName records
    // for each pair of name and group.
    void Write(std::string& out) const;

    const Records& GetRecords() const { return records_; }
    size_t Size() const { return records_.size(); }

    // The score field's number: leading blanks, an optional sign, the digits
    // up to the first other character, 0 when there are none; clamped to int.
    static int ScoreValue(std::string_view text);

private:
    // Drops, best first, every record beyond MaxPerName of its pair and
    // beyond `keep` in all.
    void Prune(size_t keep);

    Records records_;
};
