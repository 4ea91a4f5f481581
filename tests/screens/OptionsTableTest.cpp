// The options file's key table on its own: every key written and read back,
// the values of a bad file, the checks, and the one file read and write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "screens/OptionsFile.h"
#include "support/KitFixtures.h"
#include "support/TempDir.h"

namespace {

using NOptionsFile::EType;
using NOptionsFile::SKey;

// Options with every key away from its read default (and each value passing its check).
SPlayerOptions AwayFromDefaults() {
    // Walks the key table instead of naming options, so a key added to the table is covered
    // without touching this function. The member pointers in each entry reach the field that
    // belongs to the key.
    SPlayerOptions o;
    for (const SKey& k : NOptionsFile::Keys()) {
        switch (k.type) {
        case EType::Flag: o.*k.flag = k.readDefault == 0; break;
        case EType::Int:
            // The first candidate the key's check accepts is taken; without a check that is the
            // default plus one. If none passes, the number keeps its initial value.
            for (int v : {k.readDefault + 1, 2, 1, k.readDefault - 1})
                if (!k.check || k.check(v)) {
                    o.*k.number = v;
                    break;
                }
            break;
        // The whole-text value holds tabs and a line break, so the round trip also shows that such
        // characters survive inside a value.
        case EType::Text: o.*k.text = k.wholeText ? "1-1-120\tAnna\t0\t500\n" : "Bert"; break;
        case EType::Array:
            // The elements count up from 1, so a lost, shifted or swapped one is noticed. The
            // array's length stays as it is.
            for (size_t i = 0; i < (o.*k.array).size(); ++i) (o.*k.array)[i] = static_cast<int>(i) + 1;
            break;
        }
    }
    return o;
}

TEST(OptionsTable, EveryKeyRoundTripsThroughTheFile) {
    TempDir dir;
    // COptionsFile is given no path and works in the current folder, so the test has to move into
    // its own one.
    kit::ChangeDir in{dir.Path()};
    const SPlayerOptions written = AwayFromDefaults();
    OPropertyFile store;
    NOptionsFile::WriteKeys(written, store);
    for (const SKey& k : NOptionsFile::Keys()) EXPECT_EQ(store.Values().count(k.key), 1u) << k.key;
    COptionsFile file;
    ASSERT_TRUE(file.Write(store));

    // A second object reads the file, so nothing can come from the memory of the one that wrote
    // it.
    COptionsFile again;
    ASSERT_TRUE(again.Read());
    OPropertyFile parsed;
    ASSERT_TRUE(again.ParseInto(parsed));
    SPlayerOptions read;
    ASSERT_TRUE(NOptionsFile::ReadKeys(parsed, read));
    SPlayerOptions want = written;
    // An entry without `read` is never taken from the file, so the expected value falls back to
    // its default. The line treats such keys as flags, which a new written-only key has to
    // respect.
    for (const SKey& k : NOptionsFile::Keys())
        if (!k.read) want.*k.flag = k.readDefault != 0;  // written only
    EXPECT_EQ(read, want);
    EXPECT_FALSE(read.windowMode) << "a good file starts windowed";
}

TEST(OptionsTable, ABadFileGivesTheBadValuesAndKeepsTheKeptOnes) {
    // Starting away from the defaults makes a kept value differ from one that was merely reset.
    const SPlayerOptions before = AwayFromDefaults();
    SPlayerOptions o = before;
    NOptionsFile::BadFile(o);
    for (const SKey& k : NOptionsFile::Keys()) {
        SCOPED_TRACE(k.key);
        switch (k.type) {
        case EType::Flag: EXPECT_EQ(o.*k.flag, k.keptWhenBad ? before.*k.flag : k.badValue != 0); break;
        case EType::Int: EXPECT_EQ(o.*k.number, k.keptWhenBad ? before.*k.number : k.badValue); break;
        case EType::Text: EXPECT_EQ(o.*k.text, k.keptWhenBad ? before.*k.text : ""); break;
        case EType::Array: EXPECT_EQ(o.*k.array, before.*k.array) << "kept"; break;
        }
    }
    // The values a first start (no file) begins with.
    EXPECT_TRUE(o.sound);
    EXPECT_TRUE(o.windowMode);
    EXPECT_TRUE(o.miniHelp);
    EXPECT_EQ(o.gameSpeed, 2);
    EXPECT_EQ(o.soundVolume, 32767);
    EXPECT_EQ(o.musicVolume, 65535);
}

TEST(OptionsTable, ValuesThatFailTheirCheckTakeTheirReadDefault) {
    for (const SKey& k : NOptionsFile::Keys()) {
        if (k.type != EType::Int || !k.check) continue;
        // One value below zero, one just above 65535 and one very large. Those that a key's check
        // accepts are skipped, since they are not bad for that key.
        for (int bad : {-1, 65536, 1 << 30}) {
            if (k.check(bad)) continue;
            SCOPED_TRACE(std::string(k.key) + " = " + std::to_string(bad));
            OPropertyFile store;
            // The store is complete and good before one key is spoiled, so the result depends on
            // that key alone.
            NOptionsFile::WriteKeys(AwayFromDefaults(), store);
            store.SetInt(k.key, bad);
            SPlayerOptions o;
            EXPECT_TRUE(NOptionsFile::ReadKeys(store, o)) << "one bad value does not make the file bad";
            EXPECT_EQ(o.*k.number, k.readDefault);
        }
    }
}

TEST(OptionsTable, TheSkinsCountDecidesWhetherTheFileIsGood) {
    OPropertyFile written;
    NOptionsFile::WriteKeys(SPlayerOptions(), written);
    for (int count : {-1, 0, 8, 9, 10}) {
        // Every other key as written; the skins absent (-1) or of `count` values.
        OPropertyFile store;
        // The other keys are all present with the number 0, whatever their type, so only the skins
        // differ from pass to pass.
        for (const auto& [key, value] : written.Values())
            if (key != "Game.Options.Skins") store.SetInt(key, 0);
        // A count of 0 stores an array without values, which is a different case from the absent
        // key of -1.
        if (count >= 0) store.SetIntArray("Game.Options.Skins", std::vector<int>(static_cast<size_t>(count), 0));
        SPlayerOptions o;
        EXPECT_EQ(NOptionsFile::ReadKeys(store, o), count == 9) << count;
    }
}

TEST(OptionsTable, AMissingOrDamagedFileReadsAsBad) {
    TempDir dir;
    kit::ChangeDir in{dir.Path()};
    COptionsFile file;
    EXPECT_FALSE(file.Read());
    OPropertyFile store;
    // With no successful read before it, parsing has to fail too and not pass as a file without
    // keys.
    EXPECT_FALSE(file.ParseInto(store));
    dir.Write("mahjong.dat", std::string(100, 'x'));
    EXPECT_FALSE(file.Read());
    // A failed read leaves no text behind, so the damaged bytes cannot be parsed later by mistake.
    EXPECT_TRUE(file.Text().empty());
}

TEST(OptionsTable, AFileTheBadFileRuleAppliesToIsKeptBeforeTheFirstWrite) {
    const std::string scores = "Scores = {\n Table = \"1-1-120\\tAnna\\t0\\t500\\n\"\n }\n";
    const struct {
        const char* what;
        std::string text;  // the deciphered text, or the bytes of a file not enciphered
        bool enciphered;
        bool bad;
    } cases[] = {
        {"no Skins", "Game = {\n" + scores + "}\n", true, true},
        {"three Skins", "Game = {\n Options = {\n Skins = [0 0 0]\n }\n" + scores + "}\n", true, true},
        {"garbage text", "{{{ ]] = = \x01\x02 not options", true, true},
        {"empty text", "", true, true},
        {"not enciphered", "scores of years, damaged", false, true},
        {"good", "Game = {\n Options = {\n Skins = [0 0 0 0 0 0 0 0 0]\n }\n" + scores + "}\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        kit::ChangeDir in{dir.Path()};
        if (c.enciphered) ASSERT_TRUE(WriteKeyedFile("mahjong.dat", c.text, OKeys::Options));
        else dir.Write("mahjong.dat", c.text);
        const std::string original = TempDir::ReadAll(dir.Path("mahjong.dat"));

        COptionsFile file;
        file.Read();
        OPropertyFile store;
        SPlayerOptions o;
        o.playerName = "Bert";
        EXPECT_EQ(file.Load(store, o), !c.bad);
        if (c.bad) {
            EXPECT_TRUE(store.Values().empty());
            EXPECT_EQ(o.playerName, "") << "the bad-file values";
        }
        NOptionsFile::WriteKeys(o, store);
        ASSERT_TRUE(file.Write(store));
        EXPECT_EQ(std::filesystem::exists(dir.Path("mahjong.dat.bad")), c.bad);
        if (c.bad) EXPECT_EQ(TempDir::ReadAll(dir.Path("mahjong.dat.bad")), original);

        // Loads and writes later in the run read the same text again; the
        // kept copy stays the file of the start.
        OPropertyFile again;
        SPlayerOptions later;
        file.Load(again, later);
        NOptionsFile::WriteKeys(later, again);
        ASSERT_TRUE(file.Write(again));
        if (c.bad) EXPECT_EQ(TempDir::ReadAll(dir.Path("mahjong.dat.bad")), original);
        COptionsFile written;
        ASSERT_TRUE(written.Read());
        OPropertyFile parsed;
        SPlayerOptions read;
        EXPECT_TRUE(written.Load(parsed, read)) << "the new file is good";
    }
}

}  // namespace
