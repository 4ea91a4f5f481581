#include "screens/OptionsFile.h"

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "platform/Platform.h"

namespace NOptionsFile {

namespace {

using P = SPlayerOptions;
using NOptions::DefaultChattyLevel;
using NOptions::DefaultGameSpeed;
using NOptions::DefaultMusicVolume;
using NOptions::DefaultSoundVolume;

// Initializers in a row must follow the order of SKey's members, or it does not compile. The type
// alone decides which member pointer is dereferenced, so each row must set the one that matches.
// The fallback for reading and the value for a bad file can differ: Sound has 0 for the first and
// 1 for the second.
const std::vector<SKey> kKeys = {
    {.key = "Game.Options.mini_help", .type = EType::Flag, .flag = &P::miniHelp, .readDefault = 1, .badValue = 1},
    {.key = "Game.Options.Autosave", .type = EType::Flag, .flag = &P::autosave},
    {.key = "Game.Options.Sound", .type = EType::Flag, .flag = &P::sound, .badValue = 1},
    {.key = "Game.Options.SoundVolume", .type = EType::Int, .number = &P::soundVolume,
     .readDefault = DefaultSoundVolume, .badValue = DefaultSoundVolume, .check = NOptions::IsVolume},
    {.key = "Game.Options.Music", .type = EType::Flag, .flag = &P::music, .readDefault = 1, .keptWhenBad = true},
    {.key = "Game.Options.MusicVolume", .type = EType::Int, .number = &P::musicVolume,
     .readDefault = DefaultMusicVolume, .badValue = DefaultMusicVolume, .check = NOptions::IsVolume},
    {.key = "Game.Options.Paused", .type = EType::Flag, .flag = &P::paused},
    {.key = "Game.Options.Level", .type = EType::Int, .number = &P::level, .check = NOptions::IsLevel},
    {.key = "Game.Options.GameSpeed", .type = EType::Int, .number = &P::gameSpeed,
     .readDefault = DefaultGameSpeed, .badValue = DefaultGameSpeed},
    {.key = "Game.Options.Score", .type = EType::Int, .number = &P::score, .check = NOptions::IsScore},
    {.key = "Game.Options.GameKind", .type = EType::Int, .number = &P::gameKind, .check = NOptions::IsGameKind},
    {.key = "Game.Options.PlayerName", .type = EType::Text, .text = &P::playerName,
     .maxLength = NOptions::MaxPlayerName},
    {.key = "Game.Options.NewGameNeeded", .type = EType::Flag, .flag = &P::newGameNeeded, .keptWhenBad = true},
    // Never read: a good file starts windowed, a bad one in full screen.
    {.key = "Game.Options.WindowMode", .type = EType::Flag, .flag = &P::windowMode, .badValue = 1, .read = false},
    {.key = "Game.Options.Skins", .type = EType::Array, .array = &P::skins, .keptWhenBad = true},
    {.key = "Game.Options.BubblesSound", .type = EType::Flag, .flag = &P::bubblesSound, .readDefault = 1,
     .keptWhenBad = true},
    {.key = "Game.Options.ChattyLevel", .type = EType::Int, .number = &P::chattyLevel,
     .readDefault = DefaultChattyLevel, .badValue = DefaultChattyLevel},
    {.key = "Game.Options.Effects", .type = EType::Flag, .flag = &P::effects, .readDefault = 1, .keptWhenBad = true},
    {.key = "Game.Options.Hint", .type = EType::Flag, .flag = &P::hints, .readDefault = 1, .keptWhenBad = true},
    {.key = "Game.Scores.Table", .type = EType::Text, .text = &P::scoreTable, .wholeText = true},
};

void ReadKey(const SKey& k, OPropertyFile& store, SPlayerOptions& o) {
    switch (k.type) {
    case EType::Flag:
        o.*k.flag = (k.read ? store.GetInt(k.key, k.readDefault) : k.readDefault) != 0;
        break;
    case EType::Int: {
        int v = k.read ? store.GetInt(k.key, k.readDefault) : k.readDefault;
        // A stored MusicVolume of 70000 fails IsVolume and becomes 65535; a row without a check
        // takes the number as it stands.
        o.*k.number = k.check && !k.check(v) ? k.readDefault : v;
        break;
    }
    case EType::Text: {
        std::string v = k.wholeText ? store.GetStdString(k.key, "") : store.GetString(k.key, "");
        o.*k.text = k.maxLength ? NOptions::Cut(std::move(v), k.maxLength) : std::move(v);
        break;
    }
    case EType::Array:
        break;  // read last, by ReadKeys
    }
}

}  // namespace

const std::vector<SKey>& Keys() { return kKeys; }

const SKey* FindKey(const std::string& name) {
    for (const SKey& k : kKeys)
        if (name == k.key) return &k;
    return nullptr;
}

bool ReadKeys(OPropertyFile& store, SPlayerOptions& o) {
    for (const SKey& k : kKeys) ReadKey(k, store, o);
    // The array is read last: it missing, or not of its count, makes the
    // whole file bad, although every other key was read.
    bool good = true;
    for (const SKey& k : kKeys) {
        if (k.type != EType::Array) continue;
        std::vector<int> values = store.GetIntArray(k.key);
        auto& field = o.*k.array;
        // Only a list of exactly nine numbers with status 0 overwrites the field. With eight, the
        // old skins stay and the file is reported bad.
        if (values.size() == field.size() && store.Status() == 0) std::copy(values.begin(), values.end(), field.begin());
        else good = false;
    }
    return good;
}

void BadFile(SPlayerOptions& o) {
    for (const SKey& k : kKeys) {
        // After a failed ReadKeys a kept row such as Music holds the value just read, while
        // MusicVolume goes back to its default.
        if (k.keptWhenBad) continue;
        switch (k.type) {
        case EType::Flag: o.*k.flag = k.badValue != 0; break;
        case EType::Int: o.*k.number = k.badValue; break;
        case EType::Text: (o.*k.text).clear(); break;
        case EType::Array: (o.*k.array).fill(k.badValue); break;
        }
    }
}

void WriteKeys(const SPlayerOptions& o, OPropertyFile& store) {
    for (const SKey& k : kKeys) {
        switch (k.type) {
        case EType::Flag: store.SetInt(k.key, o.*k.flag ? 1 : 0); break;
        case EType::Int: store.SetInt(k.key, o.*k.number); break;
        case EType::Text: store.SetString(k.key, o.*k.text); break;
        case EType::Array: {
            const auto& a = o.*k.array;
            store.SetIntArray(k.key, a.data(), static_cast<int>(a.size()), ' ');
            break;
        }
        }
    }
}

}  // namespace NOptionsFile

bool COptionsFile::Read() {
    std::string text;
    readOk_ = ReadKeyedFile(fileName_, text, OKeys::Options);
    // A failed read also drops the text of an earlier good one, so Text is empty whenever ReadOk
    // is false.
    text_ = readOk_ ? std::move(text) : std::string();
    // A first start has no file; a pipe or device is nothing to keep.
    damaged_ = !readOk_ && plat::FileExists(fileName_);
    return readOk_;
}

bool COptionsFile::ParseInto(OPropertyFile& store) const {
    if (readOk_) store.Parse(text_);
    return readOk_;
}

bool COptionsFile::Load(OPropertyFile& store, SPlayerOptions& options) {
    if (ParseInto(store) && NOptionsFile::ReadKeys(store, options)) return true;
    NOptionsFile::BadFile(options);
    store.Clear();
    // Deciphered, but its keys are bad: the scores may still be in it. Once
    // a write has kept or replaced it, the text read is no longer the file.
    if (readOk_ && !replaced_) damaged_ = true;
    return false;
}

bool COptionsFile::Write(OPropertyFile& store) {
    if (damaged_) {
        if (plat::FileExists(fileName_) && !plat::KeepCopy(fileName_, BadCopyName())) return false;
        damaged_ = false;
        replaced_ = true;
    }
    bool written = WriteKeyedFile(fileName_, store.Save(), OKeys::Options);
    replaced_ = replaced_ || written;
    return written;
}
