/*
 * Checks how clips, fonts, pictures, sounds and the music list are loaded from the current folder
 * into globals shared by the program, and how they are released. The tests write small files into
 * a temporary folder, change into it, call a loader and then look at the globals, the exit codes
 * and the logged message boxes. A hook collects the exit codes, so a loader that would end the
 * program returns false instead and its leftovers can be examined. The globals outlive a single
 * test, so the fixture frees the clips and pictures after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OMusic.h"
#include "interface/SharedResources.h"
#include "support/KitFixtures.h"

using kit::KitTest;

namespace {

// Runs in a game folder of its own, with the program's end caught.
struct SharedResourcesTest : KitTest {
    std::vector<int> exits;
    std::function<void(int)> oldHook;

    void SetUp() override {
        KitTest::SetUp();
        oldHook = SetFatalExitHook([this](int code) { exits.push_back(code); });
    }
    void TearDown() override {
        FreeGlyphFonts();
        FreeButtonClips();
        FreeFrameClips();
        FreeSharedPictures();
        // The hook captures this fixture and must be gone before the fixture is.
        SetFatalExitHook(oldHook);
        KitTest::TearDown();
    }
    // Tests choose different widths to recognise later which file a clip came from.
    void WriteClip(const std::string& name, int w = 4, int h = 3) {
        dir.Write(name, kit::RawClipFile(w, h, 0x336699));
    }
    std::vector<std::string> Boxes() const { return hb.LogLines("box "); }
    // Whether clip files can be read in this build.
    bool ReaderWorks() {
        // The probe lies outside clp/, so it can't be taken for one of the clips under test.
        WriteClip("probe.clp");
        OClip probe;
        return probe.Load(dir.Path("probe.clp").c_str());
    }
};

TEST_F(SharedResourcesTest, MissingRequiredClipEndsTheProgramWith255AndNamesTheFile) {
    kit::ChangeDir in(dir.Path());
    EXPECT_FALSE(LoadFrameClips());
    // A single code shows that loading stops at the first missing file and doesn't report the
    // remaining ones.
    EXPECT_EQ(exits, std::vector<int>{255});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"box |Fehler: Datei clp/jp0.clp nicht gefunden!"});
    EXPECT_TRUE(TheFrameClips.empty());

    exits.clear();
    hb.ClearLog();
    EXPECT_FALSE(LoadGlyphFonts());
    EXPECT_FALSE(LoadButtonClips());
    EXPECT_EQ(exits, (std::vector<int>{255, 255}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"box |Fehler: Datei clp/a1.clp nicht gefunden!",
                                                 "box |Fehler: Datei clp/but0.clp nicht gefunden!"}));
    EXPECT_FALSE(ButtonClipsLoaded());
    EXPECT_EQ(TheSmokeClip, nullptr);
}

TEST_F(SharedResourcesTest, ThirdFrameMissingIsTheOneNamed) {
    ASSERT_TRUE(ReaderWorks()) << "clip files cannot be read in this build";
    // Clip 3 exists but comes after the gap, so it must not be read: two clips remain.
    for (int i : {0, 1, 3}) WriteClip("clp/jp" + std::to_string(i) + ".clp");
    kit::ChangeDir in(dir.Path());
    EXPECT_FALSE(LoadFrameClips());
    EXPECT_EQ(exits, std::vector<int>{255});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"box |Fehler: Datei clp/jp2.clp nicht gefunden!"});
    EXPECT_EQ(TheFrameClips.size(), 2u);  // what was read before the failure

    WriteClip("clp/jp2.clp", 7, 5);
    exits.clear();
    EXPECT_TRUE(LoadFrameClips());
    EXPECT_TRUE(exits.empty());
    // Four and not six: a new load drops the two clips left by the failed one.
    ASSERT_EQ(TheFrameClips.size(), 4u);
    EXPECT_EQ(TheFrameClips[2]->width, 7);
}

TEST_F(SharedResourcesTest, ButtonClipsLoadOnceWithAnOptionalSmokeClip) {
    ASSERT_TRUE(ReaderWorks()) << "clip files cannot be read in this build";
    for (int i = 0; i < 8; ++i) WriteClip("clp/but" + std::to_string(i) + ".clp", 10 + i, 4);
    for (int i = 1; i <= 3; ++i) WriteClip("clp/a" + std::to_string(i) + ".clp");
    kit::ChangeDir in(dir.Path());
    EXPECT_TRUE(LoadButtonClips());
    ASSERT_EQ(TheButtonClips.size(), 8u);
    // Clip i is 10 + i wide, so 13 proves that index 3 holds but3.clp.
    EXPECT_EQ(TheButtonClips[3]->width, 13);
    ASSERT_NE(TheSmokeClip, nullptr);
    EXPECT_TRUE(TheSmokeClip->IsEmpty());  // no smoke file: an empty clip, no message
    // The same address after the second call shows that the clips were kept and not read again, so
    // pointers held elsewhere stay valid.
    OClipButton* first = TheButtonClips[0];
    EXPECT_TRUE(LoadButtonClips());  // loads nothing
    EXPECT_EQ(TheButtonClips.size(), 8u);
    EXPECT_EQ(TheButtonClips[0], first);

    EXPECT_TRUE(LoadGlyphFonts());
    EXPECT_NE(TheGlyphFonts[2], nullptr);
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(Boxes().empty());

    FreeButtonClips();
    EXPECT_TRUE(TheButtonClips.empty());
    EXPECT_EQ(TheSmokeClip, nullptr);
    EXPECT_FALSE(ButtonClipsLoaded());
}

TEST_F(SharedResourcesTest, MusicListIsTheSortedMidiFilesOfTheMusicFolder) {
    TheMusic.Start();
    // Written in reverse order, so that a.mid can come first only through sorting.
    dir.Write("music/b.mid", {1});
    dir.Write("music/a.mid", {1});
    dir.Write("music/notes.txt", {1});
    kit::ChangeDir in(dir.Path());
    std::string folder = plat::CurrentDirectory() + "/music/";

    // With the option off, loading the list starts nothing, and the log shows only what Play asks
    // for.
    TheMusicOn = false;
    EXPECT_EQ(LoadMusicList(20000), 2);
    TheMusic.Play(1);
    // The log is read only after Sync has succeeded, so that the request has been carried out by
    // then.
    ASSERT_TRUE(TheMusic.Sync());
    EXPECT_TRUE(hb.LogContains("music open " + folder + "b.mid"));
    // Index 1 is b.mid; a.mid must not have been opened by loading the list either.
    EXPECT_FALSE(hb.LogContains("a.mid"));
    TheMusic.Play(0);
    ASSERT_TRUE(TheMusic.Sync());
    EXPECT_TRUE(hb.LogContains("music open " + folder + "a.mid"));
    EXPECT_FALSE(hb.LogContains("notes.txt"));

    // Without a music folder the playlist is empty and nothing plays, even
    // with the music option on.
    std::filesystem::remove_all(dir.Path("music"));
    // Drops the opens logged above, which would otherwise fail the check for silence.
    hb.ClearLog();
    TheMusicOn = true;
    EXPECT_EQ(LoadMusicList(20000), 0);
    ASSERT_TRUE(TheMusic.Sync());
    EXPECT_FALSE(hb.LogContains("music open"));
    TheMusic.Shutdown();
}

TEST_F(SharedResourcesTest, SoundsLoadByNumberAndMissingOnesStaySilent) {
    dir.Write("wav/i0.wav", kit::SilentWav());
    dir.Write("wav/i9.wav", kit::SilentWav());
    kit::ChangeDir in(dir.Path());
    LoadSounds(&win, 30000);
    EXPECT_TRUE(TheSound.IsLoaded(0));
    EXPECT_TRUE(TheSound.IsLoaded(9));
    // The gap at 5 neither stops the loading of 9 nor shows a message, unlike a missing required
    // clip.
    EXPECT_FALSE(TheSound.IsLoaded(5));
    EXPECT_EQ(TheSound.GetVolume(), 30000);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SharedResourcesTest, APictureShownBySeveralScreensIsDecodedOnce) {
    ASSERT_TRUE(ReaderWorks()) << "clip files cannot be read in this build";
    // Gives the address of the first frame's pixels, or null for an empty clip. Equal addresses
    // mean that two clips share one decoded picture.
    auto pixels = [](const OClip& c) { return c.GetFrameBitmap(0) ? c.GetFrameBitmap(0)->GetBits() : nullptr; };
    // Same relative name but widths 6 and 9, so the width tells which folder was read.
    WriteClip("one/clp/sk2.clp", 6, 4);
    WriteClip("two/clp/sk2.clp", 9, 4);
    OClip a, b, other, missing;
    {
        kit::ChangeDir in(dir.Path("one"));
        EXPECT_TRUE(LoadSharedPicture(&a, "clp/sk2.clp"));
        EXPECT_TRUE(LoadSharedPicture(&b, "clp/sk2.clp"));
        EXPECT_FALSE(LoadSharedPicture(&missing, "clp/none.clp"));
    }
    EXPECT_EQ(a.width, 6);
    // Without this check two empty clips would pass the comparison, null being equal to null.
    ASSERT_NE(pixels(a), nullptr);
    EXPECT_EQ(pixels(a), pixels(b));
    EXPECT_EQ(b.GetFrameBitmap(0)->GetPixel(2, 2), a.GetFrameBitmap(0)->GetPixel(2, 2));
    EXPECT_TRUE(missing.IsEmpty());
    {
        // The same relative path in another folder is another file.
        kit::ChangeDir in(dir.Path("two"));
        EXPECT_TRUE(LoadSharedPicture(&other, "clp/sk2.clp"));
        EXPECT_EQ(other.width, 9);
        // A file that could not be read is tried again.
        WriteClip("two/clp/none.clp", 3, 3);
        EXPECT_TRUE(LoadSharedPicture(&missing, "clp/none.clp"));
        EXPECT_EQ(missing.width, 3);
    }
    // Letting the held pictures go leaves the clips their pixels.
    FreeSharedPictures();
    // Reads through both clips after the release: their pixels must live as long as a clip uses
    // them.
    EXPECT_EQ(a.GetFrameBitmap(0)->GetPixel(2, 2), b.GetFrameBitmap(0)->GetPixel(2, 2));
    EXPECT_EQ(pixels(a), pixels(b));
    EXPECT_TRUE(Boxes().empty());
}

TEST(FatalExitTest, WithoutAHookTheProcessEndsWithTheCode) {
    // The call runs in a child process, so the test program itself survives the exit.
    EXPECT_EXIT(FatalExit(255), ::testing::ExitedWithCode(255), "");
}

}  // namespace
