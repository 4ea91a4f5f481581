// The options file of the game screen: reading every key with its defaults,
// the values of a bad file, writing and reading back, and the checks of
// values that come from the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/OClip.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OMusic.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "engine/OWindow.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using NMahJong::BattleField;

// A complete, good options text with values away from the defaults.
std::string GoodText(const std::string& change = "") {
    OPropertyFile p;
    p.SetInt("Game.Options.mini_help", 0);
    p.SetInt("Game.Options.Autosave", 1);
    p.SetInt("Game.Options.Sound", 1);
    p.SetInt("Game.Options.SoundVolume", 1000);
    p.SetInt("Game.Options.Music", 0);
    p.SetInt("Game.Options.MusicVolume", 2000);
    p.SetInt("Game.Options.Paused", 0);
    p.SetInt("Game.Options.Level", 2);
    p.SetInt("Game.Options.GameSpeed", 4);
    p.SetInt("Game.Options.Score", 1234);
    p.SetInt("Game.Options.GameKind", 1);
    p.SetString("Game.Options.PlayerName", "Anna");
    p.SetInt("Game.Options.NewGameNeeded", 0);
    p.SetInt("Game.Options.WindowMode", 1);
    // Nine zeros are saved as the text [0 0 0 0 0 0 0 0 0], which the test of damaged files
    // searches for and replaces.
    int skins[9] = {};
    p.SetIntArray("Game.Options.Skins", skins, 9);
    p.SetInt("Game.Options.BubblesSound", 0);
    p.SetInt("Game.Options.ChattyLevel", 1);
    p.SetInt("Game.Options.Effects", 0);
    p.SetInt("Game.Options.Hint", 0);
    // Tabs part the fields of a record, and a line feed ends it. The second field is the name and
    // the third the group.
    p.SetString("Game.Scores.Table", "1-1-120\tAnna\t0\t500\n");
    // The change goes at the end because a later assignment of a key wins over an earlier one.
    return p.Save() + change;
}

class OptionsFile : public ::testing::Test {
protected:
    // The backend is installed first, so that the reset and the sound setup already run against
    // it.
    void SetUp() override {
        plat::SetBackend(&hb);
        ResetProgramState();
        TheSound.SetMode(nullptr, 1);
    }
    // The sound is shut down while the backend is still there. The pointer is cleared last,
    // because hb is a member and ends with the fixture.
    void TearDown() override {
        TheSound.Shutdown();
        TheSound.SetMode(nullptr, 0);
        plat::SetBackend(nullptr);
    }
    // The text is enciphered with the options key, as the loader expects it. A failed assertion
    // leaves just this helper, and the calling test goes on.
    void WriteFile(const std::string& text) {
        ASSERT_TRUE(WriteKeyedFile(dir.Path("mahjong.dat"), text, OKeys::Options));
    }
    // The bytes go to disk as they are, for files that must fail to decipher.
    void WriteRaw(const std::string& bytes) { dir.Write("mahjong.dat", bytes); }

    plat::HeadlessBackend hb;
    OWindow window;
    TempDir dir;
    // Members are built in the order of their declaration, so dir has to stand before this one,
    // which uses its path. They are destroyed in reverse, so this one ends while the folder still
    // exists.
    kit::ChangeDir in{dir.Path()};
};

// These are the values a BattleField must hold after its construction found no usable options. The
// checks do not stop at the first failure, so one run shows every value that is off; the caller's
// trace tells which file it was.
void ExpectBadFileValues(const BattleField& f) {
    EXPECT_TRUE(TheOptionsFileBad);
    EXPECT_TRUE(f.Sound);
    EXPECT_TRUE(TheSound.IsEnabled());
    EXPECT_FALSE(f.Autosave);
    EXPECT_EQ(f.Level, 0);
    EXPECT_EQ(f.GameSpeed, 2);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.GameKind, 0);
    EXPECT_FALSE(f.Paused);
    EXPECT_TRUE(f.PlayerName.empty());
    EXPECT_EQ(f.Scores.Size(), 0u);
    EXPECT_TRUE(f.WindowMode) << "a bad file starts in full screen";
    EXPECT_EQ(f.ChattyLevel, 2);
    EXPECT_TRUE(f.MiniHelp);
    EXPECT_EQ(f.MusicVolume, 65535);
    EXPECT_EQ(f.SoundVolume, 32767);
}

// The file holds WindowMode 1, Autosave 1 and ChattyLevel 1, yet the new object shows false, false
// and 2. The construction reads the file and then overrides these, so a second load is needed to
// see the stored Autosave and ChattyLevel.
TEST_F(OptionsFile, GoodFileGivesItsValuesAndAlwaysStartsWindowed) {
    WriteFile(GoodText());
    BattleField f(&window, 0, 0, 800, 600);
    EXPECT_FALSE(TheOptionsFileBad);
    EXPECT_FALSE(f.MiniHelp);
    EXPECT_FALSE(f.Autosave) << "the construction turns Autosave off until the second read";
    EXPECT_TRUE(f.Sound);
    EXPECT_EQ(f.SoundVolume, 1000);
    EXPECT_FALSE(TheMusicOn);
    EXPECT_EQ(f.MusicVolume, 2000);
    EXPECT_EQ(f.Level, 2);
    EXPECT_EQ(f.GameSpeed, 4);
    EXPECT_EQ(f.Score, 1234);
    EXPECT_EQ(f.GameKind, 1);
    EXPECT_EQ(f.PlayerName, "Anna");
    EXPECT_FALSE(f.WindowMode);
    EXPECT_FALSE(TheBubblesSoundOn);
    EXPECT_EQ(f.ChattyLevel, 2) << "set to 2 after the construction's read";
    EXPECT_FALSE(TheEffectsOn);
    EXPECT_FALSE(TheHintsOn);
    EXPECT_EQ(f.Scores.Size(), 1u);

    // The qualified name calls the AGameWnd version directly, past any override in BattleField.
    f.AGameWnd::LoadOptions(false);
    EXPECT_TRUE(f.Autosave);
    EXPECT_EQ(f.ChattyLevel, 1);
    EXPECT_FALSE(TheNewGameNeeded) << "with Autosave on the load asks for no new game";
}

TEST_F(OptionsFile, TheFileIsReadOnceForEveryLoadOfTheStartUp) {
    WriteFile(GoodText());
    BattleField f(&window, 0, 0, 800, 600);
    // Later loads of the start-up take the text of the construction's read.
    std::filesystem::remove(dir.Path("mahjong.dat"));
    // With the file deleted, a load that went back to the disk would find nothing and set
    // TheOptionsFileBad. Good values here show that the kept text was used.
    f.AGameWnd::LoadOptions(false);
    EXPECT_FALSE(TheOptionsFileBad);
    EXPECT_TRUE(f.Autosave);
    EXPECT_EQ(f.PlayerName, "Anna");
    f.LoadGameSettings();
    EXPECT_FALSE(TheOptionsFileBad);
}

TEST_F(OptionsFile, MissingOrDamagedFilesGiveTheBadFileValues) {
    std::string good = GoodText();
    std::string cipher;
    {
        // The good text is written once just to get its enciphered bytes, from which the truncated
        // and the flipped case are made.
        WriteFile(good);
        cipher = TempDir::ReadAll(dir.Path("mahjong.dat"));
    }
    std::string flipped = cipher;
    // One bit is turned in a byte in the middle of the file, so the length stays right and the
    // contents do not.
    flipped[flipped.size() / 2] ^= 0x40;
    std::string skins8 = good;
    // The search text is 19 characters long: 9 digits, 8 spaces and 2 brackets. The replacement
    // has one entry fewer, and the next case one more, as the list must have exactly nine.
    skins8.replace(skins8.find("[0 0 0 0 0 0 0 0 0]"), 19, "[0 0 0 0 0 0 0 0]");
    std::string skins10 = good;
    skins10.replace(skins10.find("[0 0 0 0 0 0 0 0 0]"), 19, "[0 0 0 0 0 0 0 0 0 0]");
    std::string noSkins = good;
    // Renaming the key makes it missing while the rest of the text stays valid.
    noSkins.replace(noSkins.find("Skins"), 5, "Spins");

    // The music flag tells how far the load got. Text that deciphers but has no music key gives
    // the default, true; the skins cases still carry Music = 0 and give false; files that cannot
    // be read leave the false set before the load.
    struct Case {
        const char* what;
        std::string bytes;
        bool encipher;
        bool music;  // the music option afterwards: kept when nothing was read, else as read
    } cases[] = {
        {"missing", "", false, false},
        {"empty", "", true, true},
        {"garbage", std::string(1000, '\x5a'), false, false},
        {"truncated", cipher.substr(0, cipher.size() - 7), false, false},
        {"flipped bit", flipped, false, false},
        {"eight skins", skins8, true, false},
        {"ten skins", skins10, true, false},
        {"no skins", noSkins, true, false},
        {"no text", "}}}}", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case is removed, since the missing case writes nothing and
        // would otherwise read that one.
        std::filesystem::remove(dir.Path("mahjong.dat"));
        if (c.encipher) WriteFile(c.bytes);
        else if (std::string(c.what) != "missing") WriteRaw(c.bytes);
        // Music and sound are switched off first, so that a true afterwards must come from the
        // load and not from the previous pass.
        TheMusicOn = false;
        TheSound.SetEnabled(false);
        BattleField f(&window, 0, 0, 800, 600);
        ExpectBadFileValues(f);
        EXPECT_EQ(TheMusicOn, c.music);
        EXPECT_FALSE(hb.LogContains("box")) << "a bad options file is no error";
        TheMusicOn = true;
    }
}

// Values are saved by one object and read by another, and most differ from the defaults, so a key
// that is not written or not read shows up. In between, the file is also read without a
// BattleField.
TEST_F(OptionsFile, TheKeysRoundTrip) {
    {
        BattleField f(&window, 0, 0, 800, 600);
        f.MiniHelp = false;
        f.Autosave = true;
        f.Sound = false;
        // The volume is set on TheSound and not on the field. The save takes it from there, and
        // 12345 must come back as the next object's SoundVolume.
        TheSound.SetVolume(12345);
        TheMusicOn = false;
        f.Paused = true;
        f.Level = 1;
        f.GameSpeed = 5;
        f.Score = 777;
        f.GameKind = 4;
        f.PlayerName = "Bert";
        TheNewGameNeeded = true;
        f.WindowMode = true;
        TheBubblesSoundOn = false;
        f.ChattyLevel = 0;
        TheEffectsOn = false;
        TheHintsOn = false;
        TheStarsEffect = false;
        f.OldKind = 2;
        f.Scores.AddRecord("2-3-124\tBert\t401\t900");
        f.SaveOptions();
    }
    // These globals outlive the first object and would keep their false values, so they are turned
    // round before the load; what is false afterwards came from the file.
    TheMusicOn = TheBubblesSoundOn = TheEffectsOn = TheHintsOn = TheStarsEffect = true;
    TheNewGameNeeded = false;
    OPropertyFile written;
    std::string text;
    // Deciphering the file directly shows which keys were written, independently of how the loader
    // treats them.
    ASSERT_TRUE(ReadKeyedFile("mahjong.dat", text, OKeys::Options));
    written.Parse(text);
    for (const char* key : {"m_playing_game", "m_last_game", "m_game_num", "skin", "mathskin", "wordskin",
                            "reshufskin", "stars", "oldgame", "Undo", "Game.Options.mini_help",
                            "Game.Options.Skins", "Game.Scores.Table"})
        EXPECT_EQ(written.Values().count(key), 1u) << key;
    EXPECT_EQ(written.GetInt("Game.Options.SoundVolume", 0), TheSound.GetVolume());
    // The window mode is stored as 1 although the load further down ignores it and starts
    // windowed.
    EXPECT_EQ(written.GetInt("Game.Options.WindowMode", 0), 1);

    BattleField g(&window, 0, 0, 800, 600);
    // The construction has already read the file, but it leaves Autosave off and ChattyLevel at 2.
    // This second load brings the stored true and 0.
    g.LoadOptions(false);
    EXPECT_FALSE(TheOptionsFileBad);
    EXPECT_FALSE(g.MiniHelp);
    EXPECT_TRUE(g.Autosave);
    EXPECT_FALSE(g.Sound);
    EXPECT_FALSE(TheSound.IsEnabled());
    EXPECT_EQ(g.SoundVolume, 12345);
    EXPECT_FALSE(TheMusicOn);
    EXPECT_TRUE(g.Paused);
    EXPECT_EQ(g.Level, 1);
    EXPECT_EQ(g.GameSpeed, 5);
    EXPECT_EQ(g.Score, 777);
    EXPECT_EQ(g.GameKind, 4);
    EXPECT_EQ(g.PlayerName, "Bert");
    EXPECT_TRUE(TheNewGameNeeded);
    EXPECT_FALSE(g.WindowMode) << "a good file starts windowed";
    EXPECT_FALSE(TheBubblesSoundOn);
    EXPECT_EQ(g.ChattyLevel, 0);
    EXPECT_FALSE(TheEffectsOn);
    EXPECT_FALSE(TheHintsOn);
    EXPECT_FALSE(TheStarsEffect);
    EXPECT_EQ(g.OldKind, 2);
    ASSERT_EQ(g.Scores.Size(), 1u);
    EXPECT_EQ(g.Scores.GetRecords().begin()->second.group, "401");
}

// Kind 3 is not accepted when the file is read and would come back as 0. The save therefore writes
// OldKind in its place, so 3 with an OldKind of 2 is read as 2.
TEST_F(OptionsFile, TheEditorIsStoredAsTheKindBeforeIt) {
    {
        BattleField f(&window, 0, 0, 800, 600);
        f.GameKind = 3;
        f.OldKind = 2;
        f.AGameWnd::SaveOptions();
    }
    BattleField g(&window, 0, 0, 800, 600);
    EXPECT_EQ(g.GameKind, 2);
}

// One value is spoiled in each pass and all five are checked. With Level at 3, Level must become
// 0, while GameKind stays 1, the volumes 1000 and 2000 and Score 1234, as in the good text.
TEST_F(OptionsFile, BadValuesFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"Game.Options.Level", "3"},          {"Game.Options.Level", "-1"},
        {"Game.Options.GameKind", "3"},       {"Game.Options.GameKind", "5"},
        {"Game.Options.GameKind", "-7"},      {"Game.Options.SoundVolume", "65536"},
        {"Game.Options.SoundVolume", "-1"},   {"Game.Options.MusicVolume", "99999999999"},
        {"Game.Options.MusicVolume", "-20"},  {"Game.Options.Score", "2147483647"},
        {"Game.Options.Score", "100000000"},  {"Game.Options.Score", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A later assignment of a key replaces the earlier one.
        std::string key = c.key;
        // The part after the last dot is the key inside its block: Game.Options.Level gives Level,
        // which is then written within Game and Options braces.
        std::string leaf = key.substr(key.rfind('.') + 1);
        WriteFile(GoodText("Game = {\n Options = {\n " + leaf + "=" + c.value + "\n }\n}\n"));
        BattleField f(&window, 0, 0, 800, 600);
        EXPECT_FALSE(TheOptionsFileBad) << "one bad value does not make the file bad";
        EXPECT_EQ(f.Level, std::string(c.key) == "Game.Options.Level" ? 0 : 2);
        EXPECT_EQ(f.GameKind, std::string(c.key) == "Game.Options.GameKind" ? 0 : 1);
        EXPECT_EQ(f.SoundVolume, std::string(c.key) == "Game.Options.SoundVolume" ? 32767 : 1000);
        EXPECT_EQ(f.MusicVolume, std::string(c.key) == "Game.Options.MusicVolume" ? 65535 : 2000);
        EXPECT_EQ(f.Score, std::string(c.key) == "Game.Options.Score" ? 0 : 1234);
    }
}

// The name of 400 characters and the name field of 300 in the score table must both come back with
// 25. Too long a text is shortened rather than refused, so the record itself is kept.
TEST_F(OptionsFile, StoredTextsAreCutToTheirFields) {
    OPropertyFile p;
    p.Parse(GoodText());
    p.SetString("Game.Options.PlayerName", std::string(400, 'x'));
    p.SetString("Game.Scores.Table", std::string(300, 'd') + "\t" + std::string(300, 'n') + "\t0\t5\n");
    WriteFile(p.Save());
    BattleField f(&window, 0, 0, 800, 600);
    EXPECT_EQ(f.PlayerName, std::string(25, 'x'));
    ASSERT_EQ(f.Scores.Size(), 1u);
    EXPECT_EQ(f.Scores.GetRecords().begin()->second.name, std::string(25, 'n'));
}

TEST_F(OptionsFile, GameSettingsAreCheckedAgainstWhatExists) {
    // Two classic tile sets, one of each other kind; two shipped layouts.
    dir.Write("data/mj/001.mj", "x");
    dir.Write("data/mj/002.mj", "x");
    dir.Write("data/custom/0001.mj", "x");
    // The tile set is taken from reshufskin and not from skin. The good case has skin=0 and
    // reshufskin=1 and expects 1; the bad indexes have skin=1 and reshufskin=2, which is past the
    // two sets, and expect 0.
    struct Case {
        const char* what;
        std::string keys;
        int playing, last, skin, math, word;
        const char* layout;
    } cases[] = {
        {"good", "m_playing_game=1\nm_last_game=5\nskin=0\nreshufskin=1\nmathskin=0\nwordskin=0\n"
                 "m_game_num=\"/data/mj/002.mj\"\n",
         1, 5, 1, 0, 0, "/data/mj/002.mj"},
        {"custom", "m_game_num=\"/data/custom/0001.mj\"\n", 1, 1, 0, 0, 0, "/data/custom/0001.mj"},
        {"bad classes", "m_playing_game=5\nm_last_game=0\n", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
        {"bad indexes", "skin=1\nreshufskin=2\nmathskin=1\nwordskin=-1\n", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
        {"outside path", "m_game_num=\"/../../etc/passwd\"\n", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
        {"short path", "m_game_num=\"x\"\n", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
        {"gone layout", "m_game_num=\"/data/mj/077.mj\"\n", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
        {"no keys", "", 1, 1, 0, 0, 0, "/data/mj/001.mj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.keys);
        BattleField f(&window, 0, 0, 800, 600);
        // The folder and the lists of tile sets must be filled before LoadGameSettings, which
        // checks paths and indexes against them. With two classic sets 1 is valid, while with one
        // math set it falls back to 0.
        f.Cfg.m_work_dir = dir.Path();
        f.Cfg.m_game_skins = {new OClip(), new OClip()};
        f.Cfg.m_math_skins = {new OClip()};
        f.Cfg.m_word_skins = {new OClip()};
        f.LoadGameSettings();
        EXPECT_EQ(f.m_playing_game, c.playing);
        EXPECT_EQ(f.m_last_game, c.last);
        EXPECT_EQ(f.Cfg.m_skin, c.skin);
        EXPECT_EQ(f.Cfg.m_mathskin, c.math);
        EXPECT_EQ(f.Cfg.m_wordskin, c.word);
        // The file holds the path relative to the game folder, and the loaded path has the folder
        // put in front.
        EXPECT_EQ(f.LayoutPath, dir.Path() + c.layout);
        EXPECT_EQ(TheCustomLayoutInUse, std::string(c.what) == "custom");
    }
}

// The folder's own path is cut from the front of the layout path, so the stored setting does not
// depend on where the game lies. The load puts it back.
TEST_F(OptionsFile, GameSettingsWriteTheLayoutRelativeToTheFolder) {
    BattleField f(&window, 0, 0, 800, 600);
    f.Cfg.m_work_dir = dir.Path();
    f.LayoutPath = dir.Path() + "/data/custom/0003.mj";
    // Class 5 is not accepted as a playing game on reading, so the save writes m_last_game, here
    // 3, instead.
    f.m_playing_game = 5;
    f.m_last_game = 3;
    f.Cfg.m_skin = 1;
    f.SaveGameSettings();
    EXPECT_EQ(f.Options.GetString("m_game_num", ""), "/data/custom/0003.mj");
    EXPECT_EQ(f.Options.GetInt("m_playing_game", 0), 3) << "the editor is stored as the game before it";
    EXPECT_EQ(f.Options.GetInt("reshufskin", 0), 1);
    // A path outside the folder is written as it is (and refused when read).
    f.LayoutPath = "x";
    f.SaveGameSettings();
    EXPECT_EQ(f.Options.GetString("m_game_num", ""), "x");
}

// The digits may be missing altogether, as in sk.clp, but a letter among them is refused, as in
// sk1a.clp. Names too short to hold both sk and the extension, down to the empty one, must be
// refused as well.
TEST(TileSetNames, DigitsBetweenSkAndTheExtension) {
    for (const char* good : {"sk0.clp", "sk12.clp", "sk.clp"}) EXPECT_TRUE(BattleField::IsTileSetFileName(good)) << good;
    for (const char* bad : {"sk1a.clp", "xk1.clp", "sk", "s.clp", "", "k0.clp", "skx.clp"})
        EXPECT_FALSE(BattleField::IsTileSetFileName(bad)) << bad;
}

}  // namespace
