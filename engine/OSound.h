// The sound-effect player: short WAV files loaded under small integer ids and
// played asynchronously on the platform backend, one voice per id.
//
// Mode 1 gives every sound a buffer with its own volume (the effects volume as
// an attenuation of 0 to -30 dB); mode 0 plays the sounds at full level and the
// effects volume is the volume of the wave output line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OVolumeOut.h"

class OWindow;

// The format record of a WAV file.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// A WAV file read in the canonical layout: the format record at byte 20, the
// data size (32 bits, little-endian) at byte 40 and the samples from byte 44.
// Chunk names are not checked.
struct WaveData {
    WaveFormat format;
    uint32_t dataSize = 0;
    const uint8_t* samples = nullptr;  // points into the file image
};

constexpr size_t kWaveHeaderSize = 44;

// False when the file is shorter than the header, when its data does not fit
// in the file after the header, or when the format is not 8- or 16-bit PCM
// with one or two channels and a matching block size.
bool ReadCanonicalWave(const uint8_t* file, size_t size, WaveData& out);

// Attenuation in hundredths of a decibel for an effects volume 0..65535:
// 3000 * v / 65535 - 3000, truncated towards zero (0 at 65535, -3000 at 0).
int WaveAttenuation(int volume);
// The linear backend volume 0..65535 of an attenuation in hundredths of a dB.
int WaveLinearVolume(int hundredthsDb);

// One sound's voice in the backend, made from the samples of its file.
class WaveBuffer {
public:
    // Null when the file is not a usable canonical WAV or the backend refuses it.
    static std::unique_ptr<WaveBuffer> Create(int id, const std::vector<uint8_t>& image);
    ~WaveBuffer();
    WaveBuffer(const WaveBuffer&) = delete;
    WaveBuffer& operator=(const WaveBuffer&) = delete;

    // Sets the buffer's volume from an effects volume 0..65535.
    void SetVolume(int volume);
    // Full level, for playing under the wave line's volume.
    void SetFullVolume();
    void Play(bool restart);
    int Attenuation() const { return attenuation_; }

private:
    explicit WaveBuffer(int id) : id_(id) {}
    bool Open(const std::vector<uint8_t>& image);
    bool Fill();

    int id_;
    WaveData data_;
    // The backend holds the voice (it keeps its own, converted copy of the
    // samples, so the canonical file made for it is not kept here).
    bool loaded_ = false;
    int attenuation_ = 0;
};

class OSound {
public:
    OSound();
    // Releases what Shutdown has not released yet; a static player must be shut
    // down by the program while its backend still exists.
    ~OSound();
    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // 1: per-sound buffers with their own volume; 0: the wave line's volume.
    // True when the mode is (now) the one asked for.
    bool SetMode(OWindow* window, int mode);
    int GetMode() const { return mode_; }

    // Replaces the sound under id with the file. False, with nothing stored,
    // when the file cannot be read whole or is not a canonical WAV file.
    bool Load(int id, const char* path);
    // Nothing when id is not loaded or the player is disabled.
    void Play(int id, bool restart);
    void Unload(int id);  // -1 unloads every sound
    bool IsLoaded(int id) const { return sounds_.count(id) != 0; }

    void SetVolume(int volume);  // 0..65535
    // Mode 0: the wave line's present volume; mode 1: the last volume set.
    int GetVolume();

    void SetEnabled(bool on) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }

    // Gives every buffer full level and leaves mode 1's per-sound volume.
    void ReleaseDirectSound();

    // The attenuation last given to the buffer of id (hundredths of a dB), or
    // nothing when id has no buffer.
    std::optional<int> BufferAttenuation(int id) const;

    // Unloads every sound and gives the wave line back the volume it had
    // before the player changed it. The player can be used again afterwards.
    void Shutdown();

private:
    struct SoundEntry {
        std::string name;
        std::vector<uint8_t> image;
        std::unique_ptr<WaveBuffer> buffer;
    };

    OVolumeOut& WaveLine();

    bool enabled_ = true;
    bool device_ = false;
    std::optional<OVolumeOut> waveLine_;  // opened on first use
    int savedLineVolume_ = -1;
    bool lineChanged_ = false;
    int volume_ = 32768;
    int mode_ = 0;
    std::map<int, SoundEntry> sounds_;
};

extern OSound TheSound;
