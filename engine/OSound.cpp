/*
 * Reads WAV files, rebuilds each one behind a plain 44-byte header and hands it to the platform
 * backend as one voice per id. A load goes from the file's bytes through ReadCanonicalWave into a
 * stored image, from which WaveBuffer::Create makes the voice; destroying the buffer unloads that
 * voice. The effects volume takes one of two paths: an attenuation on each buffer while device_ is
 * set, or the wave output line in mode 0. Shutdown drops the voices and puts back the line volume
 * saved on first use.
 */
#include "engine/OSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/OFile.h"
#include "platform/Platform.h"

OSound TheSound;

namespace {

constexpr int kFullVolume = 65535;
constexpr int kMinAttenuation = -10000;  // -100 dB, silence
// Sound effects are small; anything larger is not one.
constexpr size_t kMaxSoundFile = 64 << 20;

// The low byte comes first: the bytes 44 AC read as 0xAC44, which is 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    // The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the
    // sign bit of an int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
void PutTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

}  // namespace

bool ReadCanonicalWave(const uint8_t* file, size_t size, WaveData& out) {
    if (!file || size < kWaveHeaderSize) return false;
    WaveFormat f;
    f.formatTag = Le16(file + 20);
    f.channels = Le16(file + 22);
    f.samplesPerSec = Le32(file + 24);
    f.avgBytesPerSec = Le32(file + 28);
    f.blockAlign = Le16(file + 32);
    f.bitsPerSample = Le16(file + 34);
    uint32_t dataSize = Le32(file + 40);
    // The length check above keeps this subtraction from wrapping, and comparing without a sum
    // means a huge dataSize cannot wrap either.
    if (dataSize > size - kWaveHeaderSize) return false;
    if (f.formatTag != 1 || f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
    // At least one whole block must be present, so the trimming in Open cannot bring the size down
    // to zero.
    if (dataSize < f.blockAlign) return false;
    // Nothing is written to `out` before this point, so a refused file leaves it as it was.
    out.format = f;
    out.dataSize = dataSize;
    out.samples = file + kWaveHeaderSize;
    return true;
}

int WaveAttenuation(int volume) {
    // A volume of 32768 gives 1500.02 - 3000 = -1499.98, which is truncated to -1499.
    double db = 3000.0 * volume / 65535.0 - 3000.0;
    int att = static_cast<int>(std::trunc(db));
    return std::clamp(att, kMinAttenuation, 0);
}

int WaveLinearVolume(int hundredthsDb) {
    if (hundredthsDb >= 0) return kFullVolume;
    if (hundredthsDb <= kMinAttenuation) return 0;
    // 2000 hundredths are 20 dB, a factor of ten in amplitude: -3000 gives 10^-1.5 = 0.0316, or
    // 2072 of 65535. The lowest effects volume is therefore quiet, not silent.
    double gain = std::pow(10.0, hundredthsDb / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * kFullVolume)), 0, kFullVolume);
}

// ------------------------------------------------------------- WaveBuffer ----

std::unique_ptr<WaveBuffer> WaveBuffer::Create(int id, const std::vector<uint8_t>& image) {
    std::unique_ptr<WaveBuffer> b(new WaveBuffer(id));
    // Open must come first, as Fill copies from the sample pointer it sets. When either fails,
    // loaded_ is false and the destructor leaves the backend alone.
    if (!b->Open(image) || !b->Fill()) return nullptr;
    return b;
}

WaveBuffer::~WaveBuffer() {
    if (loaded_) plat::Get().SoundUnload(id_);
}

bool WaveBuffer::Open(const std::vector<uint8_t>& image) {
    if (!ReadCanonicalWave(image.data(), image.size(), data_)) return false;
    // Whole blocks only.
    data_.dataSize -= data_.dataSize % data_.format.blockAlign;
    return true;
}

bool WaveBuffer::Fill() {
    // The backend gets a canonical file of exactly the samples the header
    // promised, whatever else followed them in the file.
    const WaveFormat& f = data_.format;
    std::vector<uint8_t> file;
    file.reserve(kWaveHeaderSize + data_.dataSize);
    PutTag(file, "RIFF");
    // Counts everything after the first 8 bytes: 1000 data bytes give 1036 here, in a file of
    // 1044.
    Put32(file, 36 + data_.dataSize);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    Put32(file, 16);
    Put16(file, f.formatTag);
    Put16(file, f.channels);
    Put32(file, f.samplesPerSec);
    // Recomputed from the checked fields, because ReadCanonicalWave does not check the file's own
    // avgBytesPerSec.
    Put32(file, f.samplesPerSec * f.blockAlign);
    Put16(file, f.blockAlign);
    Put16(file, f.bitsPerSample);
    PutTag(file, "data");
    Put32(file, data_.dataSize);
    file.insert(file.end(), data_.samples, data_.samples + data_.dataSize);
    data_.samples = nullptr;  // the image it pointed into belongs to the caller
    loaded_ = plat::Get().SoundLoad(id_, file.data(), file.size());
    return loaded_;
}

void WaveBuffer::SetVolume(int volume) {
    attenuation_ = WaveAttenuation(volume);
    plat::Get().SoundSetVolume(id_, WaveLinearVolume(attenuation_));
}

void WaveBuffer::SetFullVolume() {
    attenuation_ = 0;
    plat::Get().SoundSetVolume(id_, kFullVolume);
}

void WaveBuffer::Play(bool restart) { plat::Get().SoundPlay(id_, restart); }

// ----------------------------------------------------------------- OSound ----

OSound::OSound() = default;

OSound::~OSound() { Shutdown(); }

OVolumeOut& OSound::WaveLine() {
    if (!waveLine_) {
        waveLine_.emplace(OVolumeOut::WaveOut);
        savedLineVolume_ = waveLine_->GetVolume();
        lineChanged_ = false;
    }
    return *waveLine_;
}

bool OSound::SetMode(OWindow*, int mode) {
    if (mode == mode_) return true;
    if (mode == 1) {
        mode_ = 0;
        device_ = true;
        for (auto& [id, s] : sounds_) {
            // A sound has no buffer when the backend refused it in Load; the kept image allows
            // another try here.
            if (!s.buffer) s.buffer = WaveBuffer::Create(id, s.image);
            if (s.buffer) s.buffer->SetVolume(volume_);
        }
        mode_ = 1;
        return true;
    }
    if (mode == 0) {
        ReleaseDirectSound();
        mode_ = 0;
        return true;
    }
    return false;
}

void OSound::ReleaseDirectSound() {
    device_ = false;
    for (auto& [id, s] : sounds_)
        if (s.buffer) s.buffer->SetFullVolume();
}

bool OSound::Load(int id, const char* path) {
    // The old sound must go before the new voice is made: its destructor unloads by id, and run
    // later it would take away the new voice. A failed load therefore leaves the id empty.
    Unload(id);
    if (!path) return false;
    std::vector<uint8_t> image;
    if (!ReadWholeFile(path, image, kMaxSoundFile)) return false;
    WaveData check;
    if (!ReadCanonicalWave(image.data(), image.size(), check)) return false;

    SoundEntry& s = sounds_[id];
    s.name = path;
    s.image = std::move(image);
    s.buffer = WaveBuffer::Create(id, s.image);
    if (s.buffer) {
        if (device_) s.buffer->SetVolume(volume_);
        else s.buffer->SetFullVolume();
    }
    // True even without a buffer: the id then counts as loaded, but Play does nothing for it.
    return true;
}

void OSound::Play(int id, bool restart) {
    if (!enabled_) return;
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.buffer) return;
    WaveBuffer& b = *it->second.buffer;
    if (device_) b.SetVolume(volume_);
    b.Play(restart);
}

void OSound::Unload(int id) {
    if (id == -1) {
        sounds_.clear();
        return;
    }
    sounds_.erase(id);
}

void OSound::SetVolume(int volume) {
    // Remembered in both modes, so that a later switch to mode 1 can apply it to the buffers.
    volume_ = volume;
    if (device_) {
        for (auto& [id, s] : sounds_)
            if (s.buffer) s.buffer->SetVolume(volume);
    }
    if (mode_ == 0) {
        // WaveLine must run before the flag is set: on first use it saves the line's present
        // volume and clears lineChanged_.
        WaveLine().SetVolume(volume);
        lineChanged_ = true;
    }
}

int OSound::GetVolume() {
    if (mode_ == 0) return WaveLine().GetVolume();
    return volume_;
}

std::optional<int> OSound::BufferAttenuation(int id) const {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.buffer) return std::nullopt;
    return it->second.buffer->Attenuation();
}

void OSound::Shutdown() {
    sounds_.clear();
    device_ = false;
    mode_ = 0;
    if (waveLine_) {
        // The line is written only if SetVolume changed it and the saved volume is not negative. A
        // second Shutdown finds no sounds and no line, so it does not touch the backend.
        if (lineChanged_ && savedLineVolume_ >= 0) waveLine_->SetVolume(savedLineVolume_);
        waveLine_.reset();
    }
    lineChanged_ = false;
    savedLineVolume_ = -1;
}
