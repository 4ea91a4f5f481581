// The game's sound effects (wav/i0.wav .. wav/i9.wav) and background tunes
// (music/*.mid), synthesised and composed here.
#include <cstdio>

#include "tools/lib/Synth.h"
#include "tools/lib/Tune.h"
#include "tools/mkdata/Maker.h"

namespace {

using synth::Buffer;
using synth::MarimbaBar;
using synth::SoftBell;
using synth::WoodBlock;

constexpr int kRate = 22050;

// Note frequencies.
constexpr double E5 = 659.26, G5 = 783.99, A5 = 880.0, C6 = 1046.5, D6 = 1174.66, E6 = 1318.51,
                 G6 = 1567.98, A6 = 1760.0, C7 = 2093.0, C5 = 523.25, G4 = 392.0, G3 = 196.0, A3 = 220.0;

Buffer Effect(int id) {
    switch (id) {
        case 0: {  // a widget took a click: a light wooden tick
            Buffer b(kRate, 0.09);
            b.Strike(0, 1250, WoodBlock(0.016), 1.0, 0.0008);
            b.Noise(0, 0.004, 0.12, 3000, 11);
            b.Normalize(0.32);
            b.Fades(0.0005, 0.03);
            return b;
        }
        case 1: {  // a pair was removed: two bell notes, a fifth apart
            Buffer b(kRate, 1.0);
            b.Strike(0, A5 / 2, MarimbaBar(0.09), 0.35);
            b.Strike(0, E6, SoftBell(0.35), 0.8);
            b.Strike(0.075, E6 * 1.5, SoftBell(0.3), 0.6);
            b.Normalize(0.5);
            b.Fades(0.001, 0.25);
            return b;
        }
        case 2: {  // a tile was selected: a soft wooden tock
            Buffer b(kRate, 0.16);
            b.Strike(0, 660, MarimbaBar(0.05), 1.0, 0.001);
            b.Strike(0, 1040, WoodBlock(0.02), 0.25, 0.001);
            b.Noise(0, 0.005, 0.1, 2500, 22);
            b.Normalize(0.4);
            b.Fades(0.0005, 0.05);
            return b;
        }
        case 3: {  // loaded with the others: a low, gentle bell
            Buffer b(kRate, 0.7);
            b.Strike(0, G4, SoftBell(0.25), 1.0);
            b.Normalize(0.35);
            b.Fades(0.001, 0.2);
            return b;
        }
        case 4: {  // a move was taken back: two marimba notes falling
            Buffer b(kRate, 0.45);
            b.Strike(0, A5, MarimbaBar(0.11), 1.0);
            b.Strike(0.11, E5, MarimbaBar(0.13), 0.9);
            b.Normalize(0.4);
            b.Fades(0.001, 0.12);
            return b;
        }
        case 5: {  // the pointer came over a tile: barely there
            Buffer b(kRate, 0.025);
            b.Strike(0, 2400, WoodBlock(0.004), 1.0, 0.0005);
            b.Normalize(0.05);
            b.Fades(0.0005, 0.01);
            return b;
        }
        case 6: {  // a blocked tile refused: two dull low knocks
            Buffer b(kRate, 0.3);
            b.Strike(0, A3, MarimbaBar(0.045), 1.0, 0.002);
            b.Strike(0.09, G3, MarimbaBar(0.05), 0.85, 0.002);
            b.Noise(0, 0.006, 0.08, 900, 66);
            b.Noise(0.09, 0.006, 0.07, 900, 67);
            b.Normalize(0.42);
            b.Fades(0.001, 0.08);
            return b;
        }
        case 7: {  // a word or an equation earned its bonus: a rising bell run
            Buffer b(kRate, 1.35);
            const double run[] = {C6, D6, E6, G6, A6};
            for (int i = 0; i < 5; ++i) b.Strike(0.075 * i, run[i], SoftBell(0.28), 0.7);
            b.Strike(0.42, C7, SoftBell(0.45), 0.6);
            b.Strike(0.42, C6 / 2, MarimbaBar(0.15), 0.3);
            b.Normalize(0.5);
            b.Fades(0.001, 0.35);
            return b;
        }
        case 8: {  // a question opened: a soft rising fifth
            Buffer b(kRate, 0.8);
            b.Strike(0, G5, SoftBell(0.3), 0.8);
            b.Strike(0.12, D6, SoftBell(0.32), 0.7);
            b.Normalize(0.4);
            b.Fades(0.001, 0.22);
            return b;
        }
        default: {  // 9, a screen opened: a marimba note under a bell
            Buffer b(kRate, 0.6);
            b.Strike(0, C5, MarimbaBar(0.14), 0.8);
            b.Strike(0.01, G5, SoftBell(0.25), 0.5);
            b.Normalize(0.4);
            b.Fades(0.001, 0.18);
            return b;
        }
    }
}

struct Tune {
    const char* file;
    tunes::TuneSpec spec;
};

std::vector<Tune> Tunes() {
    using namespace tunes;
    std::vector<Tune> list;
    {
        TuneSpec s;  // a garden in the morning: koto and flute over strings and harp
        s.seed = 1101;
        s.bpm = 72;
        s.root = 50;  // D
        s.scale = {0, 2, 4, 7, 9};
        s.form = "ABACA";
        s.lead = {Koto, 100, 56};
        s.lead2 = {Flute, 84, 72};
        s.chords = {Strings, 62, 64};
        s.broken = {Harp, 70, 44};
        s.bass = {Cello, 58, 64};
        list.push_back({"music/garden.mid", s});
    }
    {
        TuneSpec s;  // bamboo in mist: shakuhachi over koto and slow strings
        s.seed = 2202;
        s.bpm = 63;
        s.root = 57;  // A, minor pentatonic
        s.scale = {0, 3, 5, 7, 10};
        s.form = "ABA";
        s.lead = {Shakuhachi, 92, 64};
        s.chords = {SlowStrings, 60, 64};
        s.broken = {Koto, 78, 40};
        s.bass = {Cello, 54, 70};
        s.leadLow = 0;
        s.leadHigh = 7;
        list.push_back({"music/bamboo.mid", s});
    }
    {
        TuneSpec s;  // still water, in three: flute and marimba over a warm pad
        s.seed = 3303;
        s.bpm = 84;
        s.beatsPerBar = 3;
        s.root = 55;  // G
        s.scale = {0, 2, 4, 7, 9};
        s.form = "AABA";
        s.lead = {Flute, 100, 70};
        s.chords = {WarmPad, 64, 64};
        s.broken = {Marimba, 88, 50};
        s.bass = {PizzicatoStrings, 70, 64};
        list.push_back({"music/water.mid", s});
    }
    {
        TuneSpec s;  // lanterns at dusk: koto and shakuhachi over strings and marimba
        s.seed = 4404;
        s.bpm = 69;
        s.root = 52;  // E, minor pentatonic
        s.scale = {0, 3, 5, 7, 10};
        s.form = "ABCA";
        s.lead = {Koto, 100, 60};
        s.lead2 = {Shakuhachi, 86, 70};
        s.chords = {Strings, 58, 64};
        s.broken = {Marimba, 66, 48};
        s.bass = {Cello, 56, 64};
        list.push_back({"music/lantern.mid", s});
    }
    return list;
}

bool MakeAudio(const mkdata::Context& ctx) {
    for (int id = 0; id <= 9; ++id) {
        Buffer b = Effect(id);
        std::string name = "wav/i" + std::to_string(id) + ".wav";
        if (!ctx.Write(name, synth::WavMono16(b.Samples(), b.Rate()))) {
            std::fprintf(stderr, "audio: cannot write %s\n", name.c_str());
            return false;
        }
    }
    for (const Tune& t : Tunes()) {
        if (!ctx.Write(t.file, tunes::Compose(t.spec))) {
            std::fprintf(stderr, "audio: cannot write %s\n", t.file);
            return false;
        }
    }
    return true;
}

mkdata::MakerRegistration reg("audio", 50, MakeAudio);

}  // namespace
