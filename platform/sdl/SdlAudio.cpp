// Sound effects and music on SDL2_mixer.
//
// The device is opened on first use. Each sound id gets a mixer channel of
// its own; MIDI music goes through FluidSynth with the General MIDI sound
// font. The three lines are this process's own volumes, applied on top of the
// per-sound and music volumes: wave scales every effect channel, synth the
// music, speakers both. The system's volume is never touched.
//
// Sound calls come from the interface thread, music calls from the music
// thread; one mutex serialises all of them. Loading a MIDI file (the sound
// font is read each time) runs outside that mutex so that effects are not held
// up meanwhile; only the music thread loads music.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/sdl/SdlBackend.h"

namespace plat {

namespace {

constexpr int kFullVolume = 65535;
constexpr int kFirstChannels = 16;

// Sound fonts in the order they are tried; the first of Debian's
// timgm6mb-soundfont is the one the game is made for.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

bool IsFile(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int ToMixVolume(double fraction) {
    return std::clamp(static_cast<int>(std::lround(fraction * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

// Guards every Audio object and every mixer call.
static std::mutex g_audioMutex;

// Makes the backend's audio state on first use (called under the mutex).
template <class A>
A& Ensure(A*& a) {
    if (!a) a = new A;
    return *a;
}

struct SdlBackend::Audio {
    bool tried = false;   // opening was attempted (it is not retried)
    bool open = false;    // the device is open
    bool subsystem = false;
    int channels = 0;     // mixer channels allocated

    struct Voice {
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        int volume = kFullVolume;
    };
    std::map<int, Voice> voices;          // sound id -> its chunk and channel
    std::map<int, int> channelOfId;       // kept across unloads so ids keep their channel

    Mix_Music* music = nullptr;
    bool musicStarted = false;  // played since it was opened
    bool musicPaused = false;

    int lines[3] = {kFullVolume, kFullVolume, kFullVolume};

    bool EnsureOpen() {
        if (tried) return open;
        tried = true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                SDL_Log("audio: %s", SDL_GetError());
                return false;
            }
            subsystem = true;
        }
        if (!std::getenv("SDL_SOUNDFONTS")) {
            for (const char* f : kSoundFonts) {
                if (IsFile(f)) {
                    Mix_SetSoundFonts(f);
                    break;
                }
            }
        }
        Mix_Init(MIX_INIT_MID);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_Log("audio: %s", Mix_GetError());
            Mix_Quit();
            if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem = false;
            return false;
        }
        channels = Mix_AllocateChannels(kFirstChannels);
        open = true;
        ApplyMusicVolume();
        return true;
    }

    int ChannelFor(int id) {
        auto it = channelOfId.find(id);
        if (it != channelOfId.end()) return it->second;
        int ch = static_cast<int>(channelOfId.size());
        if (ch >= channels) channels = Mix_AllocateChannels(std::max(channels * 2, ch + 1));
        channelOfId[id] = ch;
        return ch;
    }

    double Line(int line) const { return lines[line] / static_cast<double>(kFullVolume); }

    void ApplyVoiceVolume(const Voice& v) {
        if (!open || v.channel < 0) return;
        double f = v.volume / static_cast<double>(kFullVolume) * Line(LineWave) * Line(LineSpeakers);
        Mix_Volume(v.channel, ToMixVolume(f));
    }

    void ApplyMusicVolume() {
        if (!open) return;
        Mix_VolumeMusic(ToMixVolume(Line(LineSynth) * Line(LineSpeakers)));
    }

    void FreeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        musicStarted = false;
        musicPaused = false;
    }
};

void SdlBackend::ShutdownAudio() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    {
        audio_->FreeMusic();
        for (auto& [id, v] : audio_->voices) {
            if (v.channel >= 0) Mix_HaltChannel(v.channel);
            Mix_FreeChunk(v.chunk);
        }
        audio_->voices.clear();
        if (audio_->open) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audio_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete audio_;
    audio_ = nullptr;
}

bool SdlBackend::SoundLoad(int id, const uint8_t* wav, size_t size) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    Audio& a = Ensure(audio_);
    if (!wav || size == 0 || size > static_cast<size_t>(INT32_MAX) || !a.EnsureOpen()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
    if (!rw) return false;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
        SDL_Log("audio: sound %d: %s", id, Mix_GetError());
        return false;
    }
    auto it = a.voices.find(id);
    int volume = kFullVolume;
    if (it != a.voices.end()) {
        Mix_HaltChannel(it->second.channel);
        Mix_FreeChunk(it->second.chunk);
        volume = it->second.volume;
    }
    Audio::Voice& v = a.voices[id];
    v.chunk = chunk;
    v.channel = a.ChannelFor(id);
    v.volume = volume;
    a.ApplyVoiceVolume(v);
    return true;
}

void SdlBackend::SoundUnload(int id) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    auto it = audio_->voices.find(id);
    if (it == audio_->voices.end()) return;
    Mix_HaltChannel(it->second.channel);
    Mix_FreeChunk(it->second.chunk);
    audio_->voices.erase(it);
}

void SdlBackend::SoundPlay(int id, bool restart) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    auto it = audio_->voices.find(id);
    if (it == audio_->voices.end()) return;
    int ch = it->second.channel;
    if (Mix_Playing(ch)) {
        if (!restart) return;  // the sound that plays goes on
        Mix_HaltChannel(ch);
    }
    Mix_PlayChannel(ch, it->second.chunk, 0);
}

bool SdlBackend::SoundPlaying(int id) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return false;
    auto it = audio_->voices.find(id);
    return it != audio_->voices.end() && Mix_Playing(it->second.channel) != 0;
}

void SdlBackend::SoundSetVolume(int id, int volume) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    auto it = audio_->voices.find(id);
    if (it == audio_->voices.end()) return;
    it->second.volume = std::clamp(volume, 0, kFullVolume);
    audio_->ApplyVoiceVolume(it->second);
}

bool SdlBackend::MusicOpen(const std::string& path) {
    {
        std::lock_guard<std::mutex> l(g_audioMutex);
        Audio& a = Ensure(audio_);
        a.FreeMusic();
        if (!a.EnsureOpen()) return false;
    }
    // The file name is handed over as it is; nothing is parsed from it.
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        SDL_Log("audio: music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) {  // the backend shut its audio down meanwhile
        Mix_FreeMusic(m);
        return false;
    }
    audio_->FreeMusic();
    audio_->music = m;
    return true;
}

void SdlBackend::MusicPlay() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    if (!audio_->music) return;
    audio_->ApplyMusicVolume();
    if (Mix_PlayMusic(audio_->music, 0) != 0) SDL_Log("audio: %s", Mix_GetError());
    audio_->musicStarted = true;
    audio_->musicPaused = false;
}

void SdlBackend::MusicPause() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    if (!audio_->music || !Mix_PlayingMusic()) return;
    Mix_PauseMusic();
    audio_->musicPaused = true;
}

void SdlBackend::MusicResume() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    if (!audio_->music) return;
    // Playing on from where it stands: a paused track goes on, one that was
    // opened but not played starts, one that has ended stays ended.
    if (audio_->musicPaused) {
        Mix_ResumeMusic();
        audio_->musicPaused = false;
    } else if (!audio_->musicStarted) {
        audio_->ApplyMusicVolume();
        Mix_PlayMusic(audio_->music, 0);
        audio_->musicStarted = true;
    }
}

void SdlBackend::MusicClose() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    audio_->FreeMusic();
}

MusicMode SdlBackend::MusicStatus() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return MusicMode::NotOpen;
    if (!audio_->music) return MusicMode::NotOpen;
    if (!Mix_PlayingMusic()) return MusicMode::Stopped;
    return audio_->musicPaused ? MusicMode::Paused : MusicMode::Playing;
}

int SdlBackend::LineGetVolume(int line) {
    if (line < 0 || line > 2) return -1;
    std::lock_guard<std::mutex> l(g_audioMutex);
    Audio& a = Ensure(audio_);
    return a.lines[line];
}

void SdlBackend::LineSetVolume(int line, int volume) {
    if (line < 0 || line > 2) return;
    std::lock_guard<std::mutex> l(g_audioMutex);
    Audio& a = Ensure(audio_);
    a.lines[line] = std::clamp(volume, 0, kFullVolume);
    if (line != LineSynth)
        for (auto& [id, v] : a.voices) a.ApplyVoiceVolume(v);
    if (line != LineWave) a.ApplyMusicVolume();
}

}  // namespace plat
