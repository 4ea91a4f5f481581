// The options screen on the real program: opened from the menu, each box and
// label, both sliders, the tile-set preview, "Ok" taking and saving the
// choices, "Abbrechen" putting back what was there at opening.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/OClipControl.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "game/CAGame.h"
#include "interface/AScrollBar.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "platform/Keys.h"
#include "screens/AMenuWnd.h"
#include "screens/AOptionsWnd.h"
#include "screens/BattleField.h"
#include "support/SessionSupport.h"

namespace {

// The test's own folder: the program runs in a game folder of its own.
const std::filesystem::path kShotFolder = std::filesystem::current_path();

// Drives the screen through simulated clicks, drags and keys, then compares three places an option
// can live: the control, the running program's globals and the saved file. Which of them change,
// and when, is what the tests tell apart.
class OptionsScreenTest : public session::SessionTest {
protected:
    // Goes through the menu's own button, so the menu must be the active screen. The checks are
    // EXPECT because ASSERT cannot be used in a method that returns a value; a failed one is
    // reported, but the test runs on with the returned pointer.
    AOptionsWnd* Open() {
        EXPECT_EQ(TheActiveScreen, TheMenuScreen);
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->OptionsButton());
        EXPECT_EQ(TheActiveScreen, TheOptionsScreen);
        return static_cast<AOptionsWnd*>(TheOptionsScreen);
    }
    // Drags a slider's thumb by dx pixels.
    void Drag(AScrollBar* s, int dx) {
        // The thumb's centre is worked out once, before the press. The thumb moves during the
        // drag, so reading it again would add the movement twice.
        const OClip* t = s->Thumb();
        const int x = static_cast<int>(t->x) + t->width / 2, y = static_cast<int>(t->y) + t->height / 2;
        TheMainWindow.OnLButtonDown(x, y);
        // A first move over half the way makes the slider follow more than one move within a
        // single press. The halving cuts toward zero: -40 gives -20.
        TheMainWindow.OnMouseMove(x + dx / 2, y);
        TheMainWindow.OnMouseMove(x + dx, y);
        TheMainWindow.OnLButtonUp(x + dx, y);
        Frames(1);
    }
    // Reads the file afresh at each call, so it sees what is on disk rather than what the program
    // holds. A key that is absent gives -1, which keeps "not saved" apart from a saved 0.
    int Saved(const char* key) {
        OPropertyFile o;
        EXPECT_TRUE(folder.ReadOptions(o));
        return o.GetInt(key, -1);
    }
};

TEST_F(OptionsScreenTest, OpensWithTheOptionsInItsControlsAtTheirPlaces) {
    // The options are set before the screen opens, because the controls take their state at
    // opening. The values are mixed so that a box wired to the wrong option shows up.
    TheHintsOn = false;
    TheEffectsOn = true;
    // Two flags choose one of three boxes: effects on without stars must tick EffectMoving alone.
    TheStarsEffect = false;
    TheGameScreen->Autosave = true;
    const int volume = TheSound.GetVolume();
    AOptionsWnd* o = Open();
    EXPECT_STREQ(o->Title()->GetText(), "Optionen");
    EXPECT_TRUE(o->SoundBox()->IsChecked());
    EXPECT_EQ(o->MusicBox()->IsChecked(), TheMusicOn);
    EXPECT_TRUE(o->AutosaveBox()->IsChecked());
    EXPECT_FALSE(o->HintBox()->IsChecked());
    EXPECT_FALSE(o->EffectBox(AOptionsWnd::EffectStars)->IsChecked());
    EXPECT_TRUE(o->EffectBox(AOptionsWnd::EffectMoving)->IsChecked());
    EXPECT_FALSE(o->EffectBox(AOptionsWnd::EffectNone)->IsChecked());
    // The volume runs from 0 to 65535 and the slider from 0 to 100, with the fraction cut off: a
    // volume of 32767 gives 3276700 / 65535 = 49, not 50.
    EXPECT_EQ(o->SoundSlider()->GetValue(), volume * 100 / 65535);
    EXPECT_EQ(o->SoundSlider()->Maximum(), 100);

    // Each label beside its box, each slider beside its box.
    struct Pair {
        const OClip* box;
        const CLabel* label;
        // Pixels between the right edge of the box and the label. With a gap of 10, a box at x 40
        // that is 20 wide puts its label at 70.
        int gap;
    } pairs[] = {{o->SoundBox(), o->SoundLabel(), 10},
                 {o->MusicBox(), o->MusicLabel(), 10},
                 {o->AutosaveBox(), o->AutosaveLabel(), 10},
                 {o->HintBox(), o->HintLabel(), 5},
                 {o->EffectBox(0), o->EffectLabel(0), 5},
                 {o->EffectBox(1), o->EffectLabel(1), 5},
                 {o->EffectBox(2), o->EffectLabel(2), 5}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.label->GetText());
        EXPECT_EQ(p.label->GetPos().x, p.box->x + p.box->width + p.gap);
        EXPECT_EQ(p.label->GetPos().y, p.box->y);
    }
    EXPECT_EQ(o->SoundSlider()->Track()->x, 420);
    EXPECT_EQ(o->SoundSlider()->Track()->y, o->SoundBox()->y + 5);
    EXPECT_EQ(o->MusicSlider()->Track()->y, o->MusicBox()->y + 5);
    // The second row starts one box height below 320, so its place depends on the picture's size
    // and not on a fixed number.
    EXPECT_EQ(o->MusicBox()->y, 320 + o->SoundBox()->height);
}

TEST_F(OptionsScreenTest, BoxesAndLabelsSwitchTheirOptions) {
    AOptionsWnd* o = Open();
    // Sound and music act at once, by the box and by its label.
    ClickClip(o->SoundBox());
    EXPECT_FALSE(TheSound.IsEnabled());
    ClickWidget(o->SoundLabel());
    EXPECT_TRUE(o->SoundBox()->IsChecked());
    EXPECT_TRUE(TheSound.IsEnabled());
    // The next clicks toggle, so what they lead to is only known when the music is on at the
    // start.
    ASSERT_TRUE(TheMusicOn);
    ClickClip(o->MusicBox());
    EXPECT_FALSE(TheMusicOn);
    EXPECT_FALSE(o->MusicBox()->IsChecked()) << "the tick keeps the box on the flag";
    ClickWidget(o->MusicLabel());
    EXPECT_TRUE(TheMusicOn);

    // Autosave, hints and effects wait for "Ok".
    const bool autosave = TheGameScreen->Autosave;
    ClickWidget(o->AutosaveLabel());
    // The box has changed while the option, checked next, still has its old value: the choice
    // lives in the control until "Ok".
    EXPECT_NE(o->AutosaveBox()->IsChecked(), autosave);
    EXPECT_EQ(TheGameScreen->Autosave, autosave);
    ClickWidget(o->HintLabel());
    EXPECT_FALSE(o->HintBox()->IsChecked());
    EXPECT_TRUE(TheHintsOn);
    // Each box is picked twice in a row, first by its label and then directly. The second click
    // hits a box that is already ticked and must leave it ticked, as with radio buttons; a plain
    // toggle would clear it.
    for (int pick : {AOptionsWnd::EffectNone, AOptionsWnd::EffectMoving, AOptionsWnd::EffectStars}) {
        for (bool byLabel : {true, false}) {
            // Gives each pass its own number in a failure message: box 1 is 3 by its label and 2
            // by the box itself.
            SCOPED_TRACE(pick * 2 + byLabel);
            byLabel ? ClickWidget(o->EffectLabel(pick)) : ClickClip(o->EffectBox(pick));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(o->EffectBox(i)->IsChecked(), i == pick);
        }
    }
}

TEST_F(OptionsScreenTest, SlidersSetTheVolumesAtOnceAndCancelRestores) {
    // Taken before opening, since the sliders change the volumes at once and these are the values
    // that cancelling has to bring back.
    const int soundBefore = TheSound.GetVolume(), musicBefore = TheMusic.GetVolume();
    AOptionsWnd* o = Open();
    // The drag is meant to run past the left end, so the value has to stop at 0; the music slider
    // is pulled the other way and has to stop at 100.
    Drag(o->SoundSlider(), -300);
    EXPECT_EQ(o->SoundSlider()->GetValue(), 0);
    EXPECT_EQ(TheSound.GetVolume(), 0);
    Drag(o->MusicSlider(), 300);
    EXPECT_EQ(o->MusicSlider()->GetValue(), 100);
    EXPECT_EQ(TheMusic.GetVolume(), 65535);
    // The arrow keys move a slider that was pressed; the volume follows the next move.
    Key(plat::VK_RIGHT);
    // The sound slider answers the key although the music slider was the last one pressed.
    EXPECT_EQ(o->SoundSlider()->GetValue(), 1);
    TheMainWindow.OnMouseMove(10, 10);
    // One percent of 65535 is 655.35, cut to 655.
    EXPECT_EQ(TheSound.GetVolume(), 655);
    // Both switches are turned off as well, so that cancelling has to restore the on/off states
    // and not just the volumes.
    ClickClip(o->SoundBox());
    ClickClip(o->MusicBox());
    ASSERT_FALSE(TheMusicOn);

    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
    EXPECT_EQ(TheSound.GetVolume(), soundBefore);
    EXPECT_EQ(TheMusic.GetVolume(), musicBefore);
    EXPECT_TRUE(TheSound.IsEnabled());
    EXPECT_TRUE(TheMusicOn);
    // The flag alone is not enough: the music that was switched off has to be running again.
    EXPECT_TRUE(TheMusic.IsPlaying());
}

TEST_F(OptionsScreenTest, OkTakesTheChoicesAndSavesThem) {
    // A click toggles the box, so the later expectation of "on" needs Autosave to be off here.
    ASSERT_FALSE(TheGameScreen->Autosave);
    AOptionsWnd* o = Open();
    ClickClip(o->AutosaveBox());
    ClickClip(o->HintBox());
    ClickClip(o->EffectBox(AOptionsWnd::EffectNone));
    ClickClip(o->SoundBox());
    Drag(o->SoundSlider(), -40);
    // Read back instead of written as a number, because what 40 pixels mean depends on the length
    // of the track. The drag comes after sound was switched off, so the volume can be set while it
    // is silent.
    const int volume = TheSound.GetVolume();
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
    EXPECT_TRUE(TheGameScreen->Autosave);
    EXPECT_FALSE(TheGameScreen->Sound);
    EXPECT_FALSE(TheSound.IsEnabled());
    EXPECT_FALSE(TheHintsOn);
    EXPECT_FALSE(TheEffectsOn);
    // EffectNone has to clear both flags, not just the general one.
    EXPECT_FALSE(TheStarsEffect);
    EXPECT_EQ(Saved("Game.Options.Autosave"), 1);
    EXPECT_EQ(Saved("Game.Options.Sound"), 0);
    EXPECT_EQ(Saved("Game.Options.Hint"), 0);
    EXPECT_EQ(Saved("Game.Options.Effects"), 0);
    // The file holds the raw volume of 0 to 65535, not the slider's percentage.
    EXPECT_EQ(Saved("Game.Options.SoundVolume"), volume);

    // The next opening shows what was taken.
    Open();
    // The pointer from the first opening is used again: the test relies on the screen being one
    // lasting object that refreshes its controls each time it opens.
    EXPECT_TRUE(o->EffectBox(AOptionsWnd::EffectNone)->IsChecked());
    EXPECT_FALSE(o->EffectBox(AOptionsWnd::EffectStars)->IsChecked());
    EXPECT_TRUE(o->AutosaveBox()->IsChecked());
    EXPECT_FALSE(o->SoundBox()->IsChecked());
}

TEST_F(OptionsScreenTest, CancelKeepsAutosaveHintsEffectsAndTileSet) {
    const int skin = TheGameScreen->Cfg.m_skin;
    AOptionsWnd* o = Open();
    ClickClip(o->AutosaveBox());
    ClickClip(o->HintBox());
    ClickClip(o->EffectBox(AOptionsWnd::EffectNone));
    // Stepping changes the set selected on the screen; Cfg.m_skin must stay as it is until "Ok".
    ClickClip(o->NextButton());
    Key(plat::VK_ESCAPE);
    EXPECT_FALSE(TheGameScreen->Autosave);
    EXPECT_TRUE(TheHintsOn);
    EXPECT_TRUE(TheEffectsOn);
    EXPECT_EQ(TheGameScreen->Cfg.m_skin, skin);
}

TEST_F(OptionsScreenTest, TileSetPreviewStepsWrapsAndOkAppliesTheSet) {
    CMahJongCfg& cfg = TheGameScreen->Cfg;
    const int sets = static_cast<int>(cfg.m_game_skins.size());
    ASSERT_GE(sets, 2) << "the generated data has several classic tile sets";
    AOptionsWnd* o = Open();
    EXPECT_EQ(o->SetCount(), sets);
    EXPECT_TRUE(o->NextButton()->visible);
    EXPECT_TRUE(o->PreviousButton()->visible);
    EXPECT_EQ(o->SelectedSet(), cfg.m_skin);

    // Every face of the classic set: whole tiles between the arrows, each
    // row starting above the area's bottom, none over the sound box.
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "options_screen.png").string()));
    ASSERT_FALSE(o->PreviewTiles().empty());
    ASSERT_EQ(o->PreviewTiles().size(), o->PreviewFrames().size());
    EXPECT_EQ(o->PreviewTiles().size(), cfg.m_game_skins[0]->Frames().size());
    for (size_t i = 0; i < o->PreviewTiles().size(); ++i) {
        const OClip* t = o->PreviewTiles()[i];
        EXPECT_GE(t->x, o->NextButton()->x + o->NextButton()->width + 5);
        EXPECT_LE(t->x + t->width, o->PreviousButton()->x - 5);
        EXPECT_GE(t->y, 100);
        EXPECT_LT(t->y, o->SoundBox()->y - 50);
        EXPECT_LE(t->y + t->height, o->SoundBox()->y);
        EXPECT_EQ(o->PreviewFrames()[i]->x, t->x);
        EXPECT_DOUBLE_EQ(o->PreviewFrames()[i]->z, t->z + 0.002);
    }

    // The previous button wraps from the first set to the last, the next one back.
    ASSERT_EQ(cfg.m_skin, 0);
    ClickClip(o->PreviousButton());
    EXPECT_EQ(o->SelectedSet(), sets - 1);
    ClickClip(o->NextButton());
    EXPECT_EQ(o->SelectedSet(), 0);
    // The set of the opening again: "Ok" leaves the tiles alone.
    Key(plat::VK_RETURN);
    EXPECT_EQ(cfg.m_skin, 0);

    Open();
    ClickClip(o->NextButton());
    EXPECT_EQ(o->SelectedSet(), 1);
    const OBitmap* firstFace = o->PreviewTiles()[0]->GetFrameBitmap(0);
    EXPECT_EQ(firstFace->Width(), cfg.m_game_skins[1]->GetFrameBitmap(0)->Width());
    Key(plat::VK_RETURN);
    EXPECT_EQ(cfg.m_skin, 1);
    EXPECT_EQ(Saved("skin"), 1) << "the tile set reaches the file on \"Ok\"";
    EXPECT_EQ(Saved("reshufskin"), 1);
}

// Each removal effect reaches the file when "Ok" confirms it, not only at
// the end of a game or of the program; the next opening shows it.
TEST_F(OptionsScreenTest, OkWritesTheRemovalEffectAtOnce) {
    const struct {
        int pick;
        int stars, effects;
    } cases[] = {
        {AOptionsWnd::EffectMoving, 0, 1},
        {AOptionsWnd::EffectStars, 1, 1},
        {AOptionsWnd::EffectNone, 0, 0},
        {AOptionsWnd::EffectMoving, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        AOptionsWnd* o = Open();
        ClickWidget(o->EffectLabel(c.pick));
        Key(plat::VK_RETURN);
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
        EXPECT_EQ(Saved("stars"), c.stars);
        EXPECT_EQ(Saved("Game.Options.Effects"), c.effects);
        Open();
        EXPECT_TRUE(o->EffectBox(c.pick)->IsChecked());
        Key(plat::VK_ESCAPE);
    }
}

TEST_F(OptionsScreenTest, PlayersWithoutVolumeControlKeepTheStoredVolumes) {
    // Both volumes are exact percentages of 65535, so the integer division loses nothing: 13107 *
    // 100 / 65535 is 20 and 52428 gives 80.
    TheGameScreen->SoundVolume = 13107;  // 20 %
    TheGameScreen->MusicVolume = 52428;  // 80 %
    run->hb.noVolumeControl = true;
    TheSound.SetMode(nullptr, 0);  // the wave line's volume: none
    ASSERT_EQ(TheSound.GetVolume(), -1);
    ASSERT_EQ(TheMusic.GetVolume(), -1);
    AOptionsWnd* o = Open();
    EXPECT_EQ(o->SoundSlider()->GetValue(), 20);
    EXPECT_EQ(o->MusicSlider()->GetValue(), 80);
    // Drops the lines logged so far, so that the search below covers closing the screen and
    // switching the volume control back on.
    run->hb.ClearLog();
    Key(plat::VK_ESCAPE);
    run->hb.noVolumeControl = false;
    TheSound.SetMode(nullptr, 1);
    // A space followed by a minus would be a negative argument in a backend call, such as the -1
    // of an unknown volume being handed back as a real one.
    for (const std::string& line : run->hb.Log()) EXPECT_EQ(line.find(" -"), std::string::npos) << line;
    EXPECT_EQ(TheSound.GetVolume(), 13107);
}


TEST_F(OptionsScreenTest, InTheEditorTheSetOfThePreviousGameIsStoredButNoTilesChange) {
    ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->EditorButton());
    Frames(2);
    ASSERT_TRUE(TheGameScreen->EditorRunning());
    // The editor is running, but the last game is still the classic one. That is the game whose
    // tile sets the screen has to offer here.
    ASSERT_EQ(TheGameScreen->m_last_game, NMahJong::PlayingClassic);
    TheMainWindow.ShowMenu();
    AOptionsWnd* o = Open();
    EXPECT_EQ(o->SetCount(), static_cast<int>(TheGameScreen->Cfg.m_game_skins.size()));
    ASSERT_GE(o->SetCount(), 2);
    // Kept to compare addresses later: the same object afterwards means that "Ok" did not replace
    // the editor by a new game.
    const NMahJong::CAGame* editor = TheGameScreen->Game();
    ClickClip(o->NextButton());
    Key(plat::VK_RETURN);
    EXPECT_EQ(TheGameScreen->Cfg.m_skin, 1) << "the classic index is stored";
    EXPECT_EQ(TheGameScreen->Game(), editor);
    EXPECT_TRUE(TheGameScreen->EditorRunning());
}

}  // namespace
