/*
 * Mixes decaying sine partials and filtered noise into a float buffer and turns samples into the
 * bytes of a WAV file. Strikes and noise bursts add to what is already there, so they may overlap;
 * scaling to a peak and fading act on the mix so far and belong after them. Samples may exceed
 * -1..1 until the WAV conversion clamps them.
 */
#include "tools/lib/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Rounds the length up and keeps at least one sample, so a zero duration still gives a non-empty
// buffer.
Buffer::Buffer(int rate, double seconds)
    : rate_(rate), s_(static_cast<size_t>(std::max(1.0, std::ceil(seconds * rate))), 0.0f) {}

void Buffer::Strike(double start, double freq, const std::vector<Partial>& partials, double amp,
                    double attack) {
    const size_t first = static_cast<size_t>(std::max(0.0, start * rate_));
    for (const Partial& p : partials) {
        double f = freq * p.ratio;
        // Partials above half the sample rate would fold back as false tones; the limit here is a
        // little lower, 19845 Hz at a rate of 44100. A decay of zero cannot divide the exponent
        // below.
        if (f >= rate_ * 0.45 || p.decay <= 0) continue;
        double w = 2 * kPi * f / rate_;
        for (size_t i = first; i < s_.size(); ++i) {
            double t = static_cast<double>(i - first) / rate_;
            double env = std::exp(-t / p.decay);
            // Stops after about 9.2 decay times. The test has to precede the attack factor, which
            // is 0 at the first sample and would end the loop at once.
            if (env < 1e-4) break;
            if (attack > 0) env *= 1.0 - std::exp(-t / attack);
            s_[i] += static_cast<float>(amp * p.amp * env * std::sin(w * (i - first)));
        }
    }
}

void Buffer::Noise(double start, double seconds, double amp, double cutoffHz, uint32_t seed) {
    const size_t first = static_cast<size_t>(std::max(0.0, start * rate_));
    const size_t n = static_cast<size_t>(seconds * rate_);
    // One-pole low-pass over white noise, under a quick decay.
    double a = 1.0 - std::exp(-2 * kPi * cutoffHz / rate_);
    double y = 0;
    // The xorshift steps below never leave zero, so seed 0 is replaced.
    uint32_t x = seed ? seed : 1;
    for (size_t k = 0; k < n && first + k < s_.size(); ++k) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        double white = (x / 4294967296.0) * 2 - 1;
        y += a * (white - y);
        double env = std::exp(-5.0 * k / std::max<size_t>(1, n));
        s_[first + k] += static_cast<float>(amp * env * y);
    }
}

double Buffer::Peak() const {
    double p = 0;
    for (float v : s_) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

void Buffer::Normalize(double peak) {
    double p = Peak();
    // Silence has no peak to scale by and would divide by zero.
    if (p <= 0) return;
    float k = static_cast<float>(peak / p);
    for (float& v : s_) v *= k;
}

void Buffer::Fades(double fadeIn, double fadeOut) {
    size_t in = std::min(s_.size(), static_cast<size_t>(fadeIn * rate_));
    for (size_t i = 0; i < in; ++i) s_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    size_t out = std::min(s_.size(), static_cast<size_t>(fadeOut * rate_));
    // Runs backwards from the last sample, which becomes 0; over four samples the factors are 0,
    // 0.15, 0.5 and 0.85. Where the two fades overlap, a sample gets both factors.
    for (size_t k = 0; k < out; ++k) {
        size_t i = s_.size() - 1 - k;
        s_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * k / out));
    }
}

std::vector<uint8_t> WavMono16(const std::vector<float>& samples, int rate) {
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + data);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
    };
    auto u16 = [&](uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    auto u32 = [&](uint32_t x) {
        u16(x & 0xFFFF);
        u16(x >> 16);
    };
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (float f : samples) {
        // Clamping first keeps the result within int16: 1.0 gives 32767, 0.5 gives 16384, and
        // louder input is cut at full scale.
        long s = std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0);
        u16(static_cast<uint32_t>(static_cast<int16_t>(s)) & 0xFFFF);
    }
    return v;
}

// A tuned bar: the overtones of a marimba bar lie near 4 and 10 times the
// fundamental and die much faster.
std::vector<Partial> MarimbaBar(double decay) {
    return {{1.0, 1.0, decay}, {3.93, 0.22, decay * 0.28}, {9.87, 0.06, decay * 0.1}};
}

// A hollow block of wood: inharmonic and short.
std::vector<Partial> WoodBlock(double decay) {
    return {{1.0, 1.0, decay}, {2.57, 0.38, decay * 0.55}, {4.13, 0.16, decay * 0.35}, {6.3, 0.06, decay * 0.2}};
}

// A small, soft bell: nearly harmonic, the upper partials fading first.
std::vector<Partial> SoftBell(double decay) {
    return {{1.0, 1.0, decay},        {2.0, 0.32, decay * 0.6},  {3.01, 0.12, decay * 0.4},
            {4.17, 0.07, decay * 0.25}, {5.43, 0.03, decay * 0.15}, {0.5, 0.12, decay * 1.1}};
}

}  // namespace synth
