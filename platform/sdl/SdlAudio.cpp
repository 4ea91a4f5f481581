// Sound effects on SDL2_mixer, music from FluidSynth mixed in by the mixer.
//
// The device is opened on first use, and closed again after a few seconds in
// which nothing played: a device that stays open keeps an audio thread busy
// feeding silence. The next sound opens it again with the same format. Each
// sound id gets a mixer channel of its own.
//
// MIDI music is synthesised by FluidSynth with the General MIDI sound font
// (loaded once), at half the device's rate, with linear interpolation and
// without reverb and chorus, with a bounded polyphony, in device buffers of
// 2048 frames (about 46 ms): that keeps a playing tune well under 1 % of a
// core. The mixer's music hook renders it and doubles the rate. The three lines are
// this process's own volumes, applied on top of the per-sound and music
// volumes: wave scales every effect channel, synth the music, speakers both.
// The system's volume is never touched.
//
// Sound calls come from the interface thread, music calls from the music
// thread; g_audioMutex serialises the mixer calls. The synthesiser and its
// player have a mutex of their own, which the mixer's thread takes in the hook
// (with the device locked); nothing that holds it calls the mixer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "platform/sdl/SdlBackend.h"

namespace plat {

namespace {

constexpr int kFullVolume = 65535;
constexpr int kFirstChannels = 16;
constexpr int kRate = 44100;
constexpr int kChunk = 2048;
constexpr uint32_t kQuietCloseMs = 3000;  // silence after which the device closes
constexpr int kPolyphony = 64;
constexpr double kMaxMusicGain = 1.2;     // FluidSynth's gain at full music volume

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

const char* SoundFont() {
    static std::string chosen;
    if (const char* env = std::getenv("SDL_SOUNDFONTS")) {
        std::string list = env;
        chosen = list.substr(0, list.find_first_of(":;"));
        return chosen.c_str();
    }
    for (const char* f : kSoundFonts)
        if (IsFile(f)) return f;
    return nullptr;
}

// The synthesiser and the player of the open track. Guarded by g_musicMutex.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool failed = false;
    fluid_player_t* player = nullptr;
    bool started = false;  // played since it was opened
    bool paused = false;
    int rate = 0;          // the synthesiser's rate: half the device's
    float gain = 0.2f;
    float carry[2] = {0, 0};  // the last frame rendered, for the doubling
    std::vector<float> block;

    // Made on first use, for a device of deviceRate.
    bool Ensure(int deviceRate) {
        if (synth) return true;
        if (failed) return false;
        failed = true;
        const char* font = SoundFont();
        if (!font) {
            SDL_Log("audio: no sound font");
            return false;
        }
        rate = std::max(8000, deviceRate / 2);
        settings = new_fluid_settings();
        if (!settings) return false;
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
        synth = new_fluid_synth(settings);
        if (!synth || fluid_synth_sfload(synth, font, 1) == FLUID_FAILED) {
            SDL_Log("audio: cannot load the sound font %s", font);
            Free();
            failed = true;
            return false;
        }
        fluid_synth_set_gain(synth, gain);
        fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
        failed = false;
        return true;
    }

    void Close() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
            player = nullptr;
        }
        if (synth) fluid_synth_all_sounds_off(synth, -1);
        started = paused = false;
    }

    void Free() {
        Close();
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        synth = nullptr;
        settings = nullptr;
    }

    bool Sounding() const {
        return player && !paused && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    }

    // Adds the tune to 16-bit frames of the device at twice the synthesiser's
    // rate: each rendered frame gives the midpoint from the one before, then itself.
    void Render(int16_t* out, int frames, int channels) {
        if (!Sounding() || !synth || channels < 1) return;
        const int n = (frames + 1) / 2;
        block.resize(static_cast<size_t>(n) * 2);
        fluid_synth_write_float(synth, n, block.data(), 0, 2, block.data(), 1, 2);
        auto put = [&](int16_t* f, float l, float r) {
            const float v[2] = {l, r};
            for (int c = 0; c < channels; ++c) {
                float s = (channels == 1 ? (l + r) / 2 : v[c < 2 ? c : 0]) * 32767.0f;
                f[c] = static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
            }
        };
        for (int i = 0, o = 0; i < n && o < frames; ++i) {
            const float l = block[2 * i], r = block[2 * i + 1];
            put(out + static_cast<size_t>(o++) * channels, (carry[0] + l) / 2, (carry[1] + r) / 2);
            if (o < frames) put(out + static_cast<size_t>(o++) * channels, l, r);
            carry[0] = l;
            carry[1] = r;
        }
    }
};

std::mutex g_musicMutex;
Synth g_synth;

void SDLCALL MusicHook(void*, Uint8* stream, int len) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || channels < 1) return;
    std::lock_guard<std::mutex> l(g_musicMutex);
    g_synth.Render(reinterpret_cast<int16_t*>(stream), len / (2 * channels), channels);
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

    int lines[3] = {kFullVolume, kFullVolume, kFullVolume};
    int rate = kRate, deviceChannels = 2;  // as the device was first opened
    uint32_t quietSince = 0;               // 0: something played at the last look

    bool EnsureOpen() {
        if (open) return true;
        if (tried && !everOpen) return false;  // the first opening failed: no audio
        tried = true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                SDL_Log("audio: %s", SDL_GetError());
                return false;
            }
            subsystem = true;
        }
        // The first opening takes what the device offers; a reopening asks for
        // the same again, so that the loaded sounds keep their format.
        const int changes = everOpen ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
        if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, deviceChannels, kChunk, nullptr, changes) != 0) {
            SDL_Log("audio: %s", Mix_GetError());
            if (!everOpen && subsystem) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                subsystem = false;
            }
            return false;
        }
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &deviceChannels);
        everOpen = true;
        open = true;
        quietSince = 0;
        const int wanted = std::max(kFirstChannels, channels);
        channels = Mix_AllocateChannels(wanted);
        for (auto& [id, v] : voices) ApplyVoiceVolume(v);
        Mix_HookMusic(MusicHook, nullptr);
        return true;
    }

    // Closes the device once nothing has played for a while (called often).
    void CloseWhenQuiet() {
        if (!open) return;
        bool music = false;
        {
            std::lock_guard<std::mutex> l(g_musicMutex);
            music = g_synth.Sounding();
        }
        if (music || Mix_Playing(-1) > 0) {
            quietSince = 0;
            return;
        }
        const uint32_t now = SDL_GetTicks();
        if (quietSince == 0) {
            quietSince = now ? now : 1;
            return;
        }
        if (now - quietSince < kQuietCloseMs) return;
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        open = false;
    }

    bool everOpen = false;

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
        std::lock_guard<std::mutex> l(g_musicMutex);
        g_synth.gain = static_cast<float>(kMaxMusicGain * Line(LineSynth) * Line(LineSpeakers));
        if (g_synth.synth) fluid_synth_set_gain(g_synth.synth, g_synth.gain);
    }
};

void SdlBackend::ShutdownAudio() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    {
        if (audio_->open) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_HaltChannel(-1);
        }
        for (auto& [id, v] : audio_->voices) Mix_FreeChunk(v.chunk);
        audio_->voices.clear();
        if (audio_->open) Mix_CloseAudio();
        {
            std::lock_guard<std::mutex> m(g_musicMutex);
            g_synth.Free();
            g_synth.failed = false;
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
    // The mixer keeps the conversion buffer, sized for the worst case of its
    // steps (several times the sound); give back what the sound does not use.
    // The chunk owns an SDL_malloc'ed buffer that it frees with SDL_free.
    if (chunk->allocated && chunk->abuf && chunk->alen > 0)
        if (void* tight = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(tight);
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
    if (audio_->open) Mix_HaltChannel(it->second.channel);  // a closed device has no channels
    Mix_FreeChunk(it->second.chunk);
    audio_->voices.erase(it);
}

void SdlBackend::SoundPlay(int id, bool restart) {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (!audio_) return;
    auto it = audio_->voices.find(id);
    if (it == audio_->voices.end() || !audio_->EnsureOpen()) return;
    audio_->quietSince = 0;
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
    return audio_->open && it != audio_->voices.end() && Mix_Playing(it->second.channel) != 0;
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
    int rate = kRate;
    {
        std::lock_guard<std::mutex> l(g_audioMutex);
        Audio& a = Ensure(audio_);
        if (!a.EnsureOpen()) return false;
        a.quietSince = 0;
        rate = a.rate;
    }
    // The file name is handed over as it is; nothing is parsed from it.
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 14 || std::string(bytes.data(), 4) != "MThd") {
        SDL_Log("audio: music %s: not a MIDI file", path.c_str());
        std::lock_guard<std::mutex> l(g_musicMutex);
        g_synth.Close();
        return false;
    }
    std::lock_guard<std::mutex> l(g_musicMutex);
    g_synth.Close();
    if (!g_synth.Ensure(rate)) return false;
    g_synth.player = new_fluid_player(g_synth.synth);
    if (!g_synth.player || fluid_player_add_mem(g_synth.player, bytes.data(), bytes.size()) != FLUID_OK) {
        SDL_Log("audio: music %s: cannot be played", path.c_str());
        g_synth.Close();
        return false;
    }
    return true;
}

void SdlBackend::MusicPlay() {
    {
        std::lock_guard<std::mutex> l(g_audioMutex);
        if (!audio_ || !audio_->EnsureOpen()) return;
        audio_->quietSince = 0;
    }
    std::lock_guard<std::mutex> l(g_musicMutex);
    if (!g_synth.player) return;
    fluid_player_play(g_synth.player);
    g_synth.started = true;
    g_synth.paused = false;
}

void SdlBackend::MusicPause() {
    std::lock_guard<std::mutex> l(g_musicMutex);
    if (!g_synth.Sounding()) return;
    fluid_player_stop(g_synth.player);
    fluid_synth_all_sounds_off(g_synth.synth, -1);
    g_synth.paused = true;
}

void SdlBackend::MusicResume() {
    {
        std::lock_guard<std::mutex> l(g_audioMutex);
        if (!audio_ || !audio_->EnsureOpen()) return;
        audio_->quietSince = 0;
    }
    std::lock_guard<std::mutex> l(g_musicMutex);
    if (!g_synth.player) return;
    // Playing on from where it stands: a paused track goes on, one that was
    // opened but not played starts, one that has ended stays ended.
    if (g_synth.paused || !g_synth.started) {
        fluid_player_play(g_synth.player);
        g_synth.paused = false;
        g_synth.started = true;
    }
}

void SdlBackend::MusicClose() {
    std::lock_guard<std::mutex> l(g_musicMutex);
    g_synth.Close();
}

MusicMode SdlBackend::MusicStatus() {
    std::lock_guard<std::mutex> l(g_musicMutex);
    if (!g_synth.player) return MusicMode::NotOpen;
    if (g_synth.paused) return MusicMode::Paused;
    if (g_synth.started && fluid_player_get_status(g_synth.player) == FLUID_PLAYER_PLAYING) return MusicMode::Playing;
    return MusicMode::Stopped;
}

void SdlBackend::QuietAudio() {
    std::lock_guard<std::mutex> l(g_audioMutex);
    if (audio_) audio_->CloseWhenQuiet();
}

bool SdlBackend::AudioOpen() const {
    std::lock_guard<std::mutex> l(g_audioMutex);
    return audio_ && audio_->open;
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
