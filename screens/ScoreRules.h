// The rules around the high-score table that the game-over and high-score
// screens share: group keys, which score earns a place, how a typed name is
// cleaned, the record line of a new score, and the digit text by which the
// best score of a group is sent to the score page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screens/CScoreTable.h"

namespace NScores {

// Rows of a group on the high-score screen; a group shown once holds at
// least this many records.
inline constexpr int RowCount = 10;
// Characters of a typed name that are kept.
inline constexpr size_t MaxTypedName = 25;
// Characters of a name shown in a high-score row.
inline constexpr size_t MaxShownName = 22;
inline constexpr const char* EmptyName = "Anonym";
inline constexpr const char* PlaceholderName = "LEER";
// Date fields of the placeholder records: added when a group is shown, and
// when it is cleared.
inline constexpr const char* ShownPlaceholderDate = "00-00-00";
inline constexpr const char* ClearedPlaceholderDate = "USD";
// Placeholder records added at a time.
inline constexpr int PlaceholderCount = 11;

// The decimal text of kind x 100 + level.
std::string GroupKey(int kind, int level);

// A score earns a place in its group when it is at least 1, was not made on
// one of the player's own layouts, and the group holds fewer than ten
// records or the score reaches that of the group's tenth best.
bool Qualifies(const CScoreTable& table, const std::string& group, int score, bool customLayout);

// The typed name cut to its first 25 characters; every character other than
// 0-9, A-Z, a-z becomes a blank; leading blanks go; nothing left gives
// "Anonym".
std::string CleanName(std::string_view typed);

// True when the name is empty or blanks only.
bool IsBlankName(std::string_view name);

// "day-month-years" TAB name TAB group TAB the score as "%7d" cut to 8
// characters.
std::string RecordLine(int day, int month, int yearsSince1900, const std::string& name,
                       const std::string& group, int score);
// The same with today's local date.
std::string RecordLineToday(const std::string& name, const std::string& group, int score);

// "date TAB LEER TAB group TAB 0".
std::string PlaceholderLine(const char* date, const std::string& group);

// The best record of the group (the first one listed best first), or null.
const CScoreTable::Records::value_type* BestOfGroup(const CScoreTable& table, const std::string& group);

// --- score sending ---
// The values shared with the score page.
namespace Submission {
inline constexpr uint8_t Mask = 0x5C;
inline constexpr uint8_t Start = 0xA3;
inline constexpr uint8_t Table[10] = {0x3E, 0x91, 0x07, 0xC4, 0x6B, 0xD2, 0x18, 0x75, 0xAF, 0x4A};
// Ends the plain text: a TAB, the game code, a TAB, the type code.
inline constexpr const char* Tail = "\tTMJ\tHS";
}  // namespace Submission

// The page's number of a kind at a level: the kind's sending number (its
// row of the kind table) times 3, plus the level, plus 1. 0 for a kind that
// is not sent (the editor, unknown kinds).
int SendGameId(int kind, int level);
// score TAB game id TAB name, then the submission tail.
std::string SendPlainText(int score, int gameId, const std::string& name);
// Two check bytes (the byte sum, and the sum of the bytes XOR the mask, both
// modulo 256) then the text, each byte XOR the previous plain byte (the start
// value for the first) XOR the table entry of its index modulo 10, written as
// three decimal digits.
std::string EncodeScore(std::string_view plain);

}  // namespace NScores
