// The clip sets that every screen shares (button pictures, dialog frames,
// glyph fonts, the smoke clip), the option flags the lower layers read, and
// the loading and release of the shared clips, sounds and music playlist.
//
// These globals belong to the screens: they set the flags and call the load
// and free operations. They are defined here, below the game and the screens,
// so that the kit and the game can read them without calling upwards.
//
// Start-up (the main window's creation): LoadButtonClips, LoadFrameClips,
// LoadGlyphFonts; the bubble templates are set once the screen-layout
// settings are read; LoadSounds once every screen exists; LoadMusicList when
// the splash closes. End (after every screen has been deleted):
// FreeGlyphFonts, FreeButtonClips, FreeFrameClips, FreeSharedPictures.
//
// Static objects. The objects that need no platform (ThePen, TheBrush,
// TheFont, the clip lists and the flags below) are constant-initialised and
// exist before main runs. The objects that use the platform backend are
// brought up by the program itself, in this order, right after the backend is
// chosen, and taken down in the reverse order before the backend goes:
//   1. the main window object,
//   2. TheSound (usable at once; its volume is 32768),
//   3. TheMusic: TheMusic.Start() starts the music thread,
// and at the end TheMusic.Shutdown() (ends the thread, waiting up to 1 s),
// then TheSound.Shutdown() (releases the sound buffers), then the window.
// StartSharedServices and StopSharedServices do steps 2 and 3 and their
// reverse for the screens layer.
//
// A required clip that cannot be read shows "Fehler: Datei %s nicht
// gefunden!" through ErrorBox and ends the program with exit code 255
// through FatalExit, without saving anything.
#pragma once

#include <functional>
#include <vector>

class OClip;
class OClipButton;
class OWindow;

// --- shared clip sets ---
// Button pictures 0 to 7 ("clp/but%d.clp"), templates that screens copy.
extern std::vector<OClipButton*> TheButtonClips;
// Dialog frames 0 to 3 ("clp/jp%d.clp").
extern std::vector<OClip*> TheFrameClips;
// Glyph fonts "clp/a1.clp" to "clp/a3.clp"; entry 1 is the font of nearly
// every label and button. Null until loaded.
extern OClip* TheGlyphFonts[3];
// The smoke animation of the tile removal and the bonus bar ("clp/smoke.clp");
// empty when the file is missing, null until the button clips are loaded.
extern OClip* TheSmokeClip;

// The three templates of a bubble (left cap, right cap, middle piece). The
// clips belong to the screen-layout settings; whoever reads those sets these
// pointers (the framed dialogs' titles use TheTitleBubble).
struct SBubbleTemplates {
    OClip* left = nullptr;
    OClip* right = nullptr;
    OClip* piece = nullptr;
};
extern SBubbleTemplates TheTitleBubble;   // "clp/blv.clp", "clp/brv.clp", "clp/beb.clp"
extern SBubbleTemplates TheButtonBubble;  // "clp/lv.clp", "clp/rv.clp", "clp/eb.clp"

// --- flags and values shared by the screens ---
extern bool TheNewGameNeeded;      // deal a new game at the game screen's next tick
extern int ThePendingGameKind;     // the kind proposed while the restart question is open
extern bool TheOptionsFileBad;     // the last read of the options file failed its check
extern bool TheCustomLayoutInUse;  // the current layout is one of the player's own
extern bool TheMusicOn;            // the music option
extern bool TheBubblesSoundOn;     // kept in the options file only
extern bool TheStarsEffect;        // the sparkle removal effect is chosen
extern bool TheEffectsOn;          // tile removal effects are on
extern bool TheHintsOn;            // automatic hints are on

// --- program end on a missing required file ---
// Ends the program with the exit code, after StopSharedServices. A hook set
// with SetFatalExitHook is called instead (tests); when it returns, FatalExit
// returns too and the caller gives up what it was doing.
void FatalExit(int code);
// Null restores the real exit. Returns the previous hook.
std::function<void(int)> SetFatalExitHook(std::function<void(int)> hook);

// --- loading and release ---
// Each returns true when every required clip was read. On a failure the
// message has been shown and FatalExit(255) called (returning only under a
// test hook), and the set holds what was read before the failure.
bool LoadButtonClips();  // does nothing once loaded; also loads TheSmokeClip
bool LoadFrameClips();
bool LoadGlyphFonts();
bool ButtonClipsLoaded();

// Sound mode 1 for the window, the ten effects "wav/i%d.wav" (a missing one
// stays silent), then the effects volume (the game screen's).
void LoadSounds(OWindow* window, int soundVolume);
// Rebuilds the playlist from the "*.mid" files of the "music" folder under the
// current directory, sorted by name, with ids 0, 1, 2, ...; sets the music
// volume (the game screen's) and starts a random track when TheMusicOn is set.
// Returns the number of tracks added.
int LoadMusicList(int musicVolume);

void FreeButtonClips();  // also deletes TheSmokeClip
void FreeFrameClips();
void FreeGlyphFonts();

// --- pictures that several screens show ---
// Reads a clip file into `clip` as OClip::Load does, but decodes each file
// once: a later call for the same path gives the clip bitmaps that share the
// first one's pixels (an 800 x 600 picture takes 1.4 MB, and the menu, the
// options screen and the game picker show the same one). Returns whether the
// file was read; a file that could not be read is tried again next time.
bool LoadSharedPicture(OClip* clip, const char* path);
// Lets the held pictures go; clips loaded from them keep their pixels.
void FreeSharedPictures();

// Steps 2 and 3 of the static objects' start-up above, and their reverse.
// The start also removes the temporary files that interrupted saves left in
// the current folder and in "data/custom".
void StartSharedServices();
void StopSharedServices();
