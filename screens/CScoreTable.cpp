#include "screens/CScoreTable.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <utility>

namespace {

// A field is one line of the table text: TAB, CR and LF inside it would split
// or break its record, so they become blanks; then it is cut to its length.
std::string Cut(std::string text, size_t max) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (text.size() > max) text.resize(max);
    return text;
}

}  // namespace

int CScoreTable::ScoreValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

void CScoreTable::Insert(int score, CScoreRecord record) {
    record.date = Cut(std::move(record.date), MaxDate);
    record.name = Cut(std::move(record.name), MaxName);
    record.group = Cut(std::move(record.group), MaxGroup);
    // A multimap inserts after the records of equal score.
    records_.emplace(score, std::move(record));
}

void CScoreTable::Prune(size_t keep) {
    // The keys view the first kept record of each pair, which stays.
    std::map<std::pair<std::string_view, std::string_view>, int> seen;
    size_t kept = 0;
    for (auto it = records_.end(); it != records_.begin();) {
        --it;
        const CScoreRecord& r = it->second;
        if (kept < keep && ++seen[{r.name, r.group}] <= MaxPerName) {
            ++kept;
            continue;
        }
        it = records_.erase(it);  // the walk goes on before it
    }
}

void CScoreTable::Parse(std::string_view text) {
    int tabs = 0;
    std::string field;
    CScoreRecord rec;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool last = i + 1 == text.size();
        if (c == '\n' || last) {
            if (c != '\n') field += c;
            if (tabs == 3) {
                Insert(ScoreValue(field), std::move(rec));
                if (records_.size() >= 2 * MaxRecords) Prune(MaxRecords);
            }
            rec = CScoreRecord();
            field.clear();
            tabs = 0;
        } else if (c == '\t') {
            ++tabs;
            if (tabs == 1) rec.date = std::move(field);
            else if (tabs == 2) rec.name = std::move(field);
            else if (tabs == 3) rec.group = std::move(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    Prune(MaxRecords);
}

void CScoreTable::AddRecord(std::string_view line) {
    CScoreRecord rec;
    std::string field;
    int tabs = 0;
    for (char c : line) {
        if (c == '\t') {
            ++tabs;
            if (tabs == 1) rec.date = std::move(field);
            else if (tabs == 2) rec.name = std::move(field);
            else if (tabs == 3) rec.group = std::move(field);
            if (tabs <= 3) field.clear();
            else field += c;  // further TABs belong to the score text
        } else {
            field += c;
        }
    }
    Insert(ScoreValue(field), std::move(rec));
}

void CScoreTable::EraseGroup(std::string_view group) {
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.group == group) it = records_.erase(it);
        else ++it;
    }
}

void CScoreTable::Write(std::string& out) const {
    // Keyed on the pair itself: joined texts would let "Max" in "100" and
    // "Max10" in "0" share one count.
    std::map<std::pair<std::string_view, std::string_view>, int> seen;
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        const CScoreRecord& r = it->second;
        if (++seen[{r.name, r.group}] > MaxPerName) continue;
        char score[16];
        std::snprintf(score, sizeof score, "%d", it->first);
        out += r.date;
        out += '\t';
        out += r.name;
        out += '\t';
        out += r.group;
        out += '\t';
        out += score;
        out += '\n';
    }
}
