#include "interface/SharedResources.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OFile.h"
#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "platform/Platform.h"

std::vector<OClipButton*> TheButtonClips;
std::vector<OClip*> TheFrameClips;
OClip* TheGlyphFonts[3] = {nullptr, nullptr, nullptr};
OClip* TheSmokeClip = nullptr;
SBubbleTemplates TheTitleBubble;
SBubbleTemplates TheButtonBubble;

bool TheNewGameNeeded = false;
int ThePendingGameKind = 0;  // the classic kind
bool TheOptionsFileBad = false;
bool TheCustomLayoutInUse = false;
bool TheMusicOn = true;
bool TheBubblesSoundOn = true;
bool TheStarsEffect = true;
bool TheEffectsOn = true;
bool TheHintsOn = true;

namespace {

bool g_buttonClipsLoaded = false;
std::function<void(int)> g_fatalExitHook;
std::map<std::string, std::unique_ptr<OClip>> g_sharedPictures;  // by full path

constexpr int kMissingFileExit = 255;

// Shows the missing-file message and ends the program.
void MissingFile(const char* name) {
    ErrorBox("Fehler: Datei %s nicht gefunden!", name);
    FatalExit(kMissingFileExit);
}

std::string Numbered(const char* format, int i) {
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

}  // namespace

void FatalExit(int code) {
    if (g_fatalExitHook) {
        g_fatalExitHook(code);
        return;
    }
    // The music thread and the sound buffers go while the platform is still
    // there; nothing is saved: no static object is destroyed (their
    // destructors would write and release things half made).
    StopSharedServices();
    std::fflush(nullptr);
    std::_Exit(code);
}

std::function<void(int)> SetFatalExitHook(std::function<void(int)> hook) {
    return std::exchange(g_fatalExitHook, std::move(hook));
}

bool ButtonClipsLoaded() { return g_buttonClipsLoaded; }

namespace {

// A new clip of the given class read from the file; null (after the message
// and the program's end) when it cannot be read.
template <class Clip>
Clip* LoadRequired(const std::string& name) {
    auto* clip = new Clip();
    if (clip->Load(name.c_str())) return clip;
    delete clip;
    MissingFile(name.c_str());
    return nullptr;
}

}  // namespace

bool LoadButtonClips() {
    if (g_buttonClipsLoaded) return true;
    FreeButtonClips();  // what an earlier, failed call left
    for (int i = 0; i < 8; ++i) {
        auto* button = LoadRequired<OClipButton>(Numbered("clp/but%d.clp", i));
        if (!button) return false;
        TheButtonClips.push_back(button);
    }
    g_buttonClipsLoaded = true;
    OClip smoke;
    smoke.Load("clp/smoke.clp");  // optional: an empty clip when missing
    delete TheSmokeClip;
    TheSmokeClip = new OClip(&smoke);
    return true;
}

bool LoadFrameClips() {
    FreeFrameClips();
    for (int i = 0; i < 4; ++i) {
        auto* frame = LoadRequired<OClip>(Numbered("clp/jp%d.clp", i));
        if (!frame) return false;
        TheFrameClips.push_back(frame);
    }
    return true;
}

bool LoadGlyphFonts() {
    for (int i = 0; i < 3; ++i) {
        auto* font = LoadRequired<OClip>(Numbered("clp/a%d.clp", i + 1));
        if (!font) return false;
        delete TheGlyphFonts[i];
        TheGlyphFonts[i] = font;
    }
    return true;
}

void LoadSounds(OWindow* window, int soundVolume) {
    TheSound.SetMode(window, 1);
    for (int i = 0; i < 10; ++i) TheSound.Load(i, Numbered("wav/i%d.wav", i).c_str());
    TheSound.SetVolume(soundVolume);
}

int LoadMusicList(int musicVolume) {
    TheMusic.Stop();
    TheMusic.RemoveTrack(-1);
    std::string folder = plat::CurrentDirectory() + "/music/";
    int id = 0;
    for (const std::string& name : plat::ListDir(folder, "*.mid")) {
        if (TheMusic.AddTrack(id, (folder + name).c_str())) ++id;
    }
    TheMusic.SetVolume(musicVolume);
    if (TheMusicOn) TheMusic.Play(OMusic::RandomTrack);
    return id;
}

void FreeButtonClips() {
    for (OClipButton* b : TheButtonClips) delete b;
    TheButtonClips.clear();
    g_buttonClipsLoaded = false;
    delete TheSmokeClip;
    TheSmokeClip = nullptr;
}

void FreeFrameClips() {
    for (OClip* f : TheFrameClips) delete f;
    TheFrameClips.clear();
}

void FreeGlyphFonts() {
    for (OClip*& f : TheGlyphFonts) {
        delete f;
        f = nullptr;
    }
}

bool LoadSharedPicture(OClip* clip, const char* path) {
    if (!clip || !path) return false;
    // Relative paths name files of the current folder, which may change.
    const std::string key = path[0] == '/' ? path : plat::CurrentDirectory() + "/" + path;
    auto held = g_sharedPictures.find(key);
    if (held == g_sharedPictures.end()) {
        auto picture = std::make_unique<OClip>();
        if (!picture->Load(path)) return clip->Load(path);  // leaves the clip as a failed read does
        held = g_sharedPictures.emplace(key, std::move(picture)).first;
    }
    clip->CopyFrom(held->second.get());
    return true;
}

void FreeSharedPictures() { g_sharedPictures.clear(); }

void StartSharedServices() {
    // Temporary files of replacing writes that were interrupted (killed, the
    // machine off) would otherwise stay for ever: the options file's folder
    // and that of the player's own layouts.
    RemoveStaleReplacements(".");
    RemoveStaleReplacements("data/custom");
    TheMusic.Start();
}

void StopSharedServices() {
    TheMusic.Shutdown();
    TheSound.Shutdown();
}
