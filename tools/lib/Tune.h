// Composes calm pentatonic tunes as Standard MIDI Files: a melody over held
// chords, a broken-chord accompaniment and a bass, all from one scale and a
// fixed seed, so the same description always gives the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunes {

// General MIDI programs (numbered from 0) the tunes use.
enum Gm {
    Marimba = 12,
    NylonGuitar = 24,
    Cello = 42,
    PizzicatoStrings = 45,
    Harp = 46,
    Strings = 48,
    SlowStrings = 49,
    Flute = 73,
    PanFlute = 75,
    Shakuhachi = 77,
    WarmPad = 89,
    Koto = 107,
    Kalimba = 108,
};

struct Part {
    int program = -1;  // -1: the part is silent
    int volume = 90;   // channel volume
    int pan = 64;
};

struct TuneSpec {
    uint32_t seed = 1;
    double bpm = 72;
    int beatsPerBar = 4;
    int root = 50;  // the tonic of the chords' octave (48..59); the melody lies an octave above
    std::vector<int> scale = {0, 2, 4, 7, 9};  // five steps of the octave
    // Sections: 'A', 'B', 'C' are eight-bar sections (two phrases); each
    // letter is composed once and repeated wherever it stands again.
    std::string form = "ABACA";
    int introBars = 2;
    int outroBars = 2;
    Part lead;      // the melody
    Part lead2;     // takes the melody in every second section (optional)
    Part chords;    // held chords
    Part broken;    // broken chords in eighths
    Part bass;
    int leadLow = 2, leadHigh = 10;  // melody range in scale steps from its tonic
};

// The whole file.
std::vector<uint8_t> Compose(const TuneSpec& spec);
// Its playing time in seconds (to the end of its last track).
double LengthSeconds(const TuneSpec& spec);

}  // namespace tunes
