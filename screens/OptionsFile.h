// The options file "mahjong.dat" as one room: the player's options as one
// struct, one table of their keys (key, field, default when read, value of a
// bad file, check), the one read of the file at start-up and the one
// replacing write of each save. The game screen's fields and the option
// globals are filled from the struct; an editor of the options (the options
// screen) works on a copy and applies it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/GameKinds.h"
#include "screens/OptionValues.h"

class OPropertyFile;

struct SPlayerOptions {
    bool miniHelp = true;
    bool autosave = false;
    bool sound = true;
    int soundVolume = NOptions::DefaultSoundVolume;
    bool music = true;
    int musicVolume = NOptions::DefaultMusicVolume;
    bool paused = false;
    int level = 0;
    int gameSpeed = NOptions::DefaultGameSpeed;
    int score = 0;
    int gameKind = NMahJong::KindClassic;  // the editor is written as the kind before it
    std::string playerName;
    bool newGameNeeded = false;
    bool windowMode = false;  // true: full screen
    std::array<int, NOptions::SkinCount> skins{};
    bool bubblesSound = true;
    int chattyLevel = NOptions::DefaultChattyLevel;
    bool effects = true;
    bool hints = true;
    std::string scoreTable;  // the score table's text

    bool operator==(const SPlayerOptions&) const = default;
};

namespace NOptionsFile {

enum class EType { Flag, Int, Text, Array };

// One key of the file. A value that fails its check takes its read default.
struct SKey {
    const char* key;
    EType type;
    bool SPlayerOptions::*flag = nullptr;                                   // Flag
    int SPlayerOptions::*number = nullptr;                                  // Int
    std::string SPlayerOptions::*text = nullptr;                            // Text
    std::array<int, NOptions::SkinCount> SPlayerOptions::*array = nullptr;  // Array
    int readDefault = 0;     // Flag and Int
    int badValue = 0;        // Flag and Int; a Text of a bad file is empty
    bool keptWhenBad = false;  // a bad file leaves the value as it was
    bool read = true;          // false: written only; a good file gives the read default
    bool (*check)(int value) = nullptr;
    size_t maxLength = 0;      // Text: longer values are cut; 0 for no cut
    bool wholeText = false;    // Text: NUL bytes are kept
};

// Every key, in the order they are written.
const std::vector<SKey>& Keys();
// The key called `name`, or null.
const SKey* FindKey(const std::string& name);

// Reads the option keys from a parsed store into `options` (the array last,
// whose count decides whether the file is good). False for a bad file; the
// caller then takes BadFile.
bool ReadKeys(OPropertyFile& store, SPlayerOptions& options);
// The values of a bad file; kept keys stay as they are.
void BadFile(SPlayerOptions& options);
// Writes every key of the table into the store.
void WriteKeys(const SPlayerOptions& options, OPropertyFile& store);

}  // namespace NOptionsFile

// The file itself: read once, its plain text kept for every load of the
// start-up; written whole through the replacing keyed write.
class COptionsFile {
public:
    explicit COptionsFile(std::string fileName = NOptions::FileName) : fileName_(std::move(fileName)) {}

    // Reads and deciphers the file; false when it is missing or damaged.
    // A damaged file (there, but unreadable as options) is remembered, so
    // that the first write keeps it beside the new one (BadCopyName).
    bool Read();
    bool Damaged() const { return damaged_; }
    bool ReadOk() const { return readOk_; }
    // The plain text of the last good read.
    const std::string& Text() const { return text_; }
    // Parses the text of the last good read into `store` (nothing after a
    // failed one); answers ReadOk.
    bool ParseInto(OPropertyFile& store) const;
    // Parses the text into `store` and reads the option keys into `options`.
    // False for a file the bad-file rule applies to (missing, damaged, or
    // deciphered into bad keys): `options` then holds the bad-file values and
    // `store` is emptied, and a file that is there counts as damaged until
    // the first write keeps it.
    bool Load(OPropertyFile& store, SPlayerOptions& options);
    // The store's text as the new file; the old file stays on a failed write.
    // Before the first write replaces a damaged file, the damaged file is
    // kept as BadCopyName (the player's scores may still be in it); when it
    // cannot be kept, nothing is written.
    bool Write(OPropertyFile& store);
    const std::string& FileName() const { return fileName_; }
    std::string BadCopyName() const { return fileName_ + ".bad"; }

private:
    std::string fileName_;
    std::string text_;
    bool readOk_ = false;
    bool damaged_ = false;  // the file read was damaged and is not kept yet
    bool replaced_ = false;  // a write has kept or replaced the file read
};
