// Small additive synthesis for the sound effects: struck bars, bells and
// wood, built from decaying partials, written as canonical 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

// One partial of a struck body: frequency ratio to the fundamental, relative
// amplitude and decay time (seconds to fall to 1/e).
struct Partial {
    double ratio;
    double amp;
    double decay;
};

class Buffer {
public:
    Buffer(int rate, double seconds);

    int Rate() const { return rate_; }
    std::vector<float>& Samples() { return s_; }
    const std::vector<float>& Samples() const { return s_; }

    // Strikes a body at start seconds: its partials start with a soft attack
    // (attack seconds) and decay exponentially. Partials above the Nyquist
    // limit are left out.
    void Strike(double start, double freq, const std::vector<Partial>& partials, double amp,
                double attack = 0.002);
    // A short burst of filtered noise: the mallet's touch on wood.
    void Noise(double start, double seconds, double amp, double cutoffHz, uint32_t seed);
    // Scales so that the highest peak is peak (0..1).
    void Normalize(double peak);
    // A raised-cosine fade over the last seconds; the very first samples fade in.
    void Fades(double fadeIn, double fadeOut);
    double Peak() const;

private:
    int rate_;
    std::vector<float> s_;
};

// A canonical WAV file: 44-byte header, 16-bit PCM, one channel.
std::vector<uint8_t> WavMono16(const std::vector<float>& samples, int rate);

// Common bodies.
std::vector<Partial> MarimbaBar(double decay);
std::vector<Partial> WoodBlock(double decay);
std::vector<Partial> SoftBell(double decay);

}  // namespace synth
