/*
 * Decides which scores enter the table, builds the tab-separated lines that record them, and
 * prepares a score for sending. Records belong to a group made from kind and level, and the table
 * is searched from its end, where the highest scores stand. The functions keep no state between
 * calls; only RecordLineToday depends on the clock.
 */
#include "screens/ScoreRules.h"

#include <cstdio>
#include <ctime>

#include "game/GameKinds.h"

namespace NScores {

namespace {

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string GroupKey(int kind, int level) {
    char buf[16];
    // Kind 3 at level 2 gives "302"; groups stay distinct as long as the level is below 100.
    std::snprintf(buf, sizeof buf, "%d", kind * 100 + level);
    return buf;
}

bool Qualifies(const CScoreTable& table, const std::string& group, int score, bool customLayout) {
    if (score < 1 || customLayout) return false;
    int seen = 0;
    const CScoreTable::Records& records = table.GetRecords();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->second.group != group) continue;
        // The tenth record of the group from the top sets the bar, and equalling its score is
        // enough.
        if (++seen == RowCount) return score >= it->first;
    }
    return true;  // fewer than ten records
}

std::string CleanName(std::string_view typed) {
    // The cut comes before the cleaning, so leading blanks use up part of the length. Tabs become
    // spaces too, which keeps them from splitting a record line: "  Al-Bo" ends as "Al Bo".
    std::string name(typed.substr(0, MaxTypedName));
    for (char& c : name)
        if (!IsAsciiAlnum(static_cast<unsigned char>(c))) c = ' ';
    size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return EmptyName;
    return name.substr(first);
}

bool IsBlankName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

std::string RecordLine(int day, int month, int yearsSince1900, const std::string& name,
                       const std::string& group, int score) {
    char date[40];
    std::snprintf(date, sizeof date, "%d-%d-%d", day, month, yearsSince1900);
    char points[16];
    std::snprintf(points, sizeof points, "%7d", score);
    std::string line = date;
    line += '\t';
    line += name;
    line += '\t';
    line += group;
    line += '\t';
    line += std::string(points).substr(0, 8);
    return line;
}

std::string RecordLineToday(const std::string& name, const std::string& group, int score) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The result is copied because localtime returns shared storage; if it fails, the zeroed
    // fields give the date "0-1-0".
    if (const std::tm* t = std::localtime(&now)) local = *t;
    return RecordLine(local.tm_mday, local.tm_mon + 1, local.tm_year, name, group, score);
}

std::string PlaceholderLine(const char* date, const std::string& group) {
    return std::string(date) + '\t' + PlaceholderName + '\t' + group + "\t0";
}

const CScoreTable::Records::value_type* BestOfGroup(const CScoreTable& table, const std::string& group) {
    const CScoreTable::Records& records = table.GetRecords();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->second.group == group) return &*it;
    return nullptr;
}

int SendGameId(int kind, int level) {
    const NMahJong::SGameKind* k = NMahJong::FindKind(kind);
    if (!k || k->sendIndex < 0) return 0;
    // Each kind takes three consecutive ids, so the level must be 0 to 2: index 2 at level 1 gives
    // 8. Ids start at 1, leaving 0 for a kind that cannot be sent.
    return k->sendIndex * 3 + level + 1;
}

std::string SendPlainText(int score, int gameId, const std::string& name) {
    char head[32];
    std::snprintf(head, sizeof head, "%d\t%d\t", score, gameId);
    return head + name + Submission::Tail;
}

// Two checksum bytes, the sum of the plain bytes and the sum of the masked ones, both modulo 256,
// go in front of the text. Each byte then becomes exactly three digits, so "AB" gives 4 bytes and
// 12 digits.
std::string EncodeScore(std::string_view plain) {
    unsigned sum = 0, masked = 0;
    for (char c : plain) {
        auto b = static_cast<uint8_t>(c);
        sum += b;
        masked += static_cast<uint8_t>(b ^ Submission::Mask);
    }
    std::string bytes;
    bytes.reserve(plain.size() + 2);
    bytes += static_cast<char>(sum & 0xFF);
    bytes += static_cast<char>(masked & 0xFF);
    bytes += plain;

    std::string digits;
    digits.reserve(bytes.size() * 3);
    uint8_t chain = Submission::Start;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        auto e = static_cast<uint8_t>(b ^ chain ^ Submission::Table[i % 10]);
        char group[4];
        std::snprintf(group, sizeof group, "%03u", static_cast<unsigned>(e));
        digits += group;
        // The chain carries the byte before encoding, not the encoded one, so a decoder must
        // recover the bytes in order from the first.
        chain = b;
    }
    return digits;
}

}  // namespace NScores
