/*
 * Composes a short tune from a TuneSpec and returns it as the bytes of a MIDI file. Each known
 * letter of the form stands for an eight-bar section with fixed chords; its melody is built once
 * from two four-bar phrases and replayed when the letter returns, while the accompaniment is
 * written bar by bar beside it. Melody notes are kept as scale steps and become MIDI pitches only
 * when written to a track. All random choices come from one generator in call order, so an added,
 * dropped or moved draw changes what follows, melody included.
 */
#include "tools/lib/Tune.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/lib/Midi.h"

namespace tunes {

namespace {

constexpr int kPpq = 480;
constexpr uint32_t kEighth = kPpq / 2;

enum Channel { ChLead = 0, ChLead2 = 1, ChChords = 2, ChBroken = 3, ChBass = 4 };

// A xorshift generator whose sequence depends on the seed alone, not on the standard library in
// use.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // An index drawn with the given weights.
    int Pick(const std::vector<int>& weights) {
        // Walks the weights until the draw falls inside one. With {1, 5, 1, 5, 1} and r = 7, r
        // drops to 6, 1 and 0, and index 3 is returned.
        int total = 0;
        for (int w : weights) total += w;
        int r = Below(total);
        for (size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) return static_cast<int>(i);
            r -= weights[i];
        }
        return 0;
    }

private:
    uint32_t s_;
};

// Rounds towards minus infinity, so steps below the tonic land in the octave below: -1 over 7
// gives -1, not 0. The divisor must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Chord roots in scale steps, one per bar of an eight-bar section.
const std::map<char, std::vector<int>> kProgressions = {
    {'A', {0, 4, 1, 3, 0, 4, 3, 0}},
    {'B', {4, 2, 3, 0, 4, 2, 1, 3}},
    {'C', {1, 4, 2, 3, 1, 4, 3, 3}},
};

// Rhythms of a bar in eighths; a negative length is a rest.
const std::vector<std::vector<int>> kBar4 = {{8}, {4, 4}, {6, 2}, {4, 2, 2}, {2, 2, 4}, {3, 1, 4}, {2, 2, 2, 2}};
// Parallel to kBar4 by index: {4, 4} is drawn 5 times in 21. A row of kBar4 must fill eight
// eighths and one of kBar3 six, rests included, to stay in step with the accompaniment.
const std::vector<int> kBar4Weights = {2, 5, 4, 3, 4, 2, 1};
const std::vector<std::vector<int>> kEnd4 = {{8}, {4, -4}, {6, -2}};
const std::vector<std::vector<int>> kBar3 = {{6}, {4, 2}, {2, 4}, {2, 2, 2}, {3, 1, 2}};
const std::vector<int> kBar3Weights = {2, 5, 3, 2, 2};
const std::vector<std::vector<int>> kEnd3 = {{6}, {4, -2}};

struct Note {
    uint32_t at;      // from the start of the phrase, in ticks
    uint32_t length;  // ticks
    int step;         // scale step from the melody's tonic; ignored for rests
    bool rest;
};

// Keeps a reference to the spec, which must outlive it. Run appends to the member tracks, so one
// object serves for one tune. The scale must not be empty, because n_ is used as a divisor.
class Composer {
public:
    explicit Composer(const TuneSpec& s) : s_(s), rng_(s.seed), n_(static_cast<int>(s.scale.size())) {}

    std::vector<uint8_t> Run();

private:
    uint32_t BarTicks() const { return static_cast<uint32_t>(s_.beatsPerBar) * kPpq; }
    // Steps run on through the octaves. With the scale 0 2 4 5 7 9 11 and base 72, step 8 gives 72
    // + 12 + 2 = 86 and step -1 gives 72 - 12 + 11 = 71.
    int Pitch(int base, int step) const {
        int o = FloorDiv(step, n_);
        return base + 12 * o + s_.scale[static_cast<size_t>(step - o * n_)];
    }
    bool InScale(int semitones) const {
        int pc = ((semitones % 12) + 12) % 12;
        return std::find(s_.scale.begin(), s_.scale.end(), pc) != s_.scale.end();
    }
    // The chord on a scale step: its root, a third (or a suspended second or
    // fourth) and a fifth (or a sixth), all from the scale, voiced near the root.
    std::vector<int> Chord(int step) const;
    // Melody steps that belong to the chord.
    bool ChordTone(int melodyStep, int chordStep) const;
    std::vector<Note> Phrase(const std::vector<int>& chords, const std::vector<Note>* motif, bool closing,
                             int& cur);
    void Setup(midi::Track& t, int channel, const Part& p);
    void Melody(midi::Track& t, int channel, uint32_t start, const std::vector<Note>& notes, double loud);
    void Accompany(uint32_t bar, int chordStep, char letter);

    const TuneSpec& s_;
    Rng rng_;
    int n_;
    midi::Track lead_{"Melody"}, lead2_{"Second melody"}, chords_{"Chords"}, broken_{"Broken chords"},
        bass_{"Bass"};
};

// Prefers a major third, then a minor one, then a fourth. In a major scale step 5 has r = 9: 13 is
// outside the scale but 12 is in it, so the third is minor. A root more than 7 semitones above the
// tonic drops an octave, here to -3, which keeps the chords close together.
std::vector<int> Composer::Chord(int step) const {
    int r = s_.scale[static_cast<size_t>(((step % n_) + n_) % n_)];
    int third = InScale(r + 4) ? 4 : InScale(r + 3) ? 3 : InScale(r + 5) ? 5 : 2;
    int fifth = InScale(r + 7) ? 7 : InScale(r + 8) ? 8 : 9;
    int rootPitch = s_.root + r;
    if (rootPitch > s_.root + 7) rootPitch -= 12;
    return {rootPitch, rootPitch + third, rootPitch + fifth};
}

// Compares pitch classes above the tonic. The melody pitch is taken from base 0, so the tonic has
// to be subtracted from the chord's notes.
bool Composer::ChordTone(int melodyStep, int chordStep) const {
    int pc = ((Pitch(0, melodyStep) % 12) + 12) % 12;
    for (int p : Chord(chordStep))
        if (((p - s_.root) % 12 + 12) % 12 == pc) return true;
    return false;
}

// Writes one bar per chord, with times counted from the start of the phrase. The step in cur is
// where the line stands; it is read and updated, so the next phrase continues from there.
std::vector<Note> Composer::Phrase(const std::vector<int>& chords, const std::vector<Note>* motif, bool closing,
                                   int& cur) {
    const bool three = s_.beatsPerBar == 3;
    std::vector<Note> out;
    size_t bars = chords.size();
    size_t keep = 0;  // bars taken over from the motif
    if (motif) {
        // The two bars are copied unchanged, without fitting them to the new chords. The line then
        // goes on from their last sounding note.
        keep = 2;
        for (const Note& n : *motif)
            if (n.at < keep * BarTicks()) out.push_back(n);
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (!it->rest) {
                cur = it->step;
                break;
            }
    }
    for (size_t bar = keep; bar < bars; ++bar) {
        bool last = bar + 1 == bars;
        // The bounds 2 and 3 are the sizes of kEnd3 and kEnd4 and must change with them.
        const auto& rhythm = last ? (three ? kEnd3 : kEnd4)[static_cast<size_t>(rng_.Below(three ? 2 : 3))]
                                  : (three ? kBar3 : kBar4)[static_cast<size_t>(
                                        rng_.Pick(three ? kBar3Weights : kBar4Weights))];
        uint32_t at = static_cast<uint32_t>(bar) * BarTicks();
        for (size_t i = 0; i < rhythm.size(); ++i) {
            int len = rhythm[i];
            uint32_t ticks = static_cast<uint32_t>(std::abs(len)) * kEighth;
            if (len < 0) {
                out.push_back({at, ticks, 0, true});
                at += ticks;
                continue;
            }
            // The note before a closing rest also counts as last, such as the first one of {4,
            // -4}.
            bool lastNote = last && (i + 1 == rhythm.size() || rhythm[i + 1] < 0);
            int next = cur;
            if (i == 0 || lastNote) {
                // Strong beats and phrase ends land on a chord tone near the
                // present note; a closing phrase ends on the tonic.
                int best = cur, bestDist = 1000;
                for (int st = s_.leadLow; st <= s_.leadHigh; ++st) {
                    // The tonic is required only where the closing chord is 0, as in progression
                    // A; B and C end on chord 3 and take one of its tones.
                    bool ok = lastNote && closing && chords[bar] == 0 ? ((st % n_) + n_) % n_ == 0
                                                                       : ChordTone(st, chords[bar]);
                    if (!ok) continue;
                    // Distance outweighs chance: one step away scores 4 to 8, two steps 8 to 12.
                    // The draw thus decides between tones equally far above and below, and a
                    // farther one wins only on an equal score met first. If no step qualifies, cur
                    // is repeated.
                    int d = std::abs(st - cur) * 4 + rng_.Below(5);
                    if (d < bestDist) {
                        bestDist = d;
                        best = st;
                    }
                }
                next = best;
            } else {
                static const std::vector<int> deltas = {-2, -1, 0, 1, 2};
                // More than two steps above the middle of the range, 8 of 12 chances lead down;
                // below it, 8 of 12 lead up. This keeps the line from sticking to the limits set
                // by the clamp.
                std::vector<int> w = {1, 5, 1, 5, 1};
                int mid = (s_.leadLow + s_.leadHigh) / 2;
                if (cur > mid + 2) w = {2, 6, 1, 3, 0};
                if (cur < mid - 2) w = {0, 3, 1, 6, 2};
                next = std::clamp(cur + deltas[static_cast<size_t>(rng_.Pick(w))], s_.leadLow, s_.leadHigh);
            }
            cur = next;
            out.push_back({at, ticks, cur, false});
            at += ticks;
        }
    }
    return out;
}

// Controllers 7, 10, 11 and 93 are volume, pan, expression and chorus. All are sent at tick 0,
// ahead of the notes.
void Composer::Setup(midi::Track& t, int channel, const Part& p) {
    t.Program(0, channel, p.program);
    t.Control(0, channel, 7, p.volume);
    t.Control(0, channel, 10, p.pan);
    t.Control(0, channel, 11, 127);
    t.Control(0, channel, 91, 70);  // reverb
    t.Control(0, channel, 93, channel == ChBass ? 0 : 18);
}

void Composer::Melody(midi::Track& t, int channel, uint32_t start, const std::vector<Note>& notes, double loud) {
    uint32_t span = 1;
    for (const Note& n : notes) span = std::max(span, n.at + n.length);
    const double pi = 3.14159265358979323846;
    for (const Note& n : notes) {
        if (n.rest) continue;
        double arc = std::sin(pi * (n.at + n.length / 2.0) / span);
        // Swells towards the middle of the section and stresses bar starts: with loud 64, a bar's
        // first note near the middle gets about 75 to 83.
        int vel = static_cast<int>(loud + 10 * arc) + rng_.Between(-4, 4) + (n.at % BarTicks() == 0 ? 5 : 0);
        // Leaves a gap so that a repeated pitch is released before it sounds again: a quarter of
        // 480 ticks lasts 440, an eighth of 240 lasts 216.
        uint32_t len = n.length > kEighth ? n.length - kEighth / 6 : n.length * 9 / 10;
        t.Note(start + n.at, channel, Pitch(s_.root + 12, n.step), vel, len);
    }
}

// Writes one bar for each part whose program is not negative. A part switched off draws no
// numbers, which also alters melodies composed later.
void Composer::Accompany(uint32_t bar, int chordStep, char letter) {
    uint32_t at = bar * BarTicks();
    std::vector<int> c = Chord(chordStep);
    if (s_.chords.program >= 0)
        for (int p : c) chords_.Note(at, ChChords, p, 40 + rng_.Between(-2, 2), BarTicks());
    if (s_.bass.program >= 0) {
        uint32_t len = s_.bass.program == PizzicatoStrings ? kPpq : BarTicks();
        bass_.Note(at, ChBass, c[0] - 12, 50 + rng_.Between(-3, 3), len);
        if (s_.bass.program == PizzicatoStrings && s_.beatsPerBar == 4)
            bass_.Note(at + 2 * kPpq, ChBass, c[2] - 12, 42, kPpq);
    }
    if (s_.broken.program >= 0) {
        std::vector<int> tones = {c[0], c[1], c[2], c[0] + 12};
        static const std::vector<int> up4 = {0, 1, 2, 3, 1, 2, 3, 2};
        static const std::vector<int> up3 = {0, 1, 2, 3, 2, 1};
        const auto& pattern = s_.beatsPerBar == 3 ? up3 : up4;
        bool sparse = letter == 'B';  // quarters instead of eighths
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (sparse && i % 2) continue;
            int vel = (i == 0 ? 50 : 42) + rng_.Between(-3, 3);
            // Notes are held past the next one, except in the sparse three-beat pattern, where
            // quarters just meet.
            uint32_t len = (sparse && s_.beatsPerBar == 4 ? 4 : 2) * kEighth;
            broken_.Note(at + static_cast<uint32_t>(i) * kEighth, ChBroken, tones[static_cast<size_t>(pattern[i])],
                         vel, len);
        }
    }
}

std::vector<uint8_t> Composer::Run() {
    midi::File file;
    file.ticksPerQuarter = kPpq;
    midi::Track conductor("Tamarel");
    conductor.Tempo(0, s_.bpm);
    conductor.TimeSignature(0, s_.beatsPerBar, 4);

    Setup(lead_, ChLead, s_.lead);
    if (s_.lead2.program >= 0) Setup(lead2_, ChLead2, s_.lead2);
    if (s_.chords.program >= 0) Setup(chords_, ChChords, s_.chords);
    if (s_.broken.program >= 0) Setup(broken_, ChBroken, s_.broken);
    if (s_.bass.program >= 0) Setup(bass_, ChBass, s_.bass);

    uint32_t bar = 0;
    for (int i = 0; i < s_.introBars; ++i) Accompany(bar++, 0, 'I');

    // Each letter is composed once: an open phrase, then one that takes up its
    // first two bars and closes.
    std::map<char, std::vector<Note>> sections;
    int cur = (s_.leadLow + s_.leadHigh) / 2;
    int index = 0;
    for (char letter : s_.form) {
        auto prog = kProgressions.find(letter);
        if (prog == kProgressions.end()) continue;
        const std::vector<int>& chords = prog->second;
        // A returning letter reuses its notes and leaves cur alone; only the velocities are drawn
        // anew.
        if (!sections.count(letter)) {
            std::vector<int> first(chords.begin(), chords.begin() + 4), second(chords.begin() + 4, chords.end());
            std::vector<Note> a = Phrase(first, nullptr, false, cur);
            std::vector<Note> b = Phrase(second, &a, true, cur);
            // The second phrase counts from its own start, so it moves four bars on, 7680 ticks in
            // four-beat time.
            for (Note& n : b) n.at += 4 * BarTicks();
            a.insert(a.end(), b.begin(), b.end());
            sections[letter] = a;
        }
        // With a second lead, every other section goes to it: in AABA the second and fourth.
        // Skipped letters do not count.
        bool second = s_.lead2.program >= 0 && index % 2 == 1;
        Melody(second ? lead2_ : lead_, second ? ChLead2 : ChLead, bar * BarTicks(), sections[letter],
               second ? 60 : 64);
        for (int c : chords) Accompany(bar++, c, letter);
        ++index;
    }

    // The close: the tonic held over the last chords, then a bar to ring out.
    if (s_.outroBars > 0) {
        // Lasts two bars less an eighth. With a single outro bar it reaches into the empty bar
        // added below.
        lead_.Note(bar * BarTicks(), ChLead, Pitch(s_.root + 12, 0), 56, BarTicks() * 2 - kEighth);
        for (int i = 0; i < s_.outroBars; ++i) {
            if (i + 1 < s_.outroBars) {
                Accompany(bar++, 0, 'O');
                continue;
            }
            std::vector<int> c = Chord(0);
            uint32_t at = bar * BarTicks();
            if (s_.chords.program >= 0)
                for (int p : c) chords_.Note(at, ChChords, p, 36, BarTicks());
            if (s_.bass.program >= 0) bass_.Note(at, ChBass, c[0] - 12, 44, BarTicks());
            if (s_.broken.program >= 0) broken_.Note(at, ChBroken, c[0], 44, BarTicks());
            ++bar;
        }
    }
    // One empty bar lets the last notes ring; LengthSeconds counts it too.
    uint32_t end = (bar + 1) * BarTicks();
    for (midi::Track* t : {&conductor, &lead_, &lead2_, &chords_, &broken_, &bass_}) t->EndAt(end);

    file.tracks.push_back(conductor);
    file.tracks.push_back(lead_);
    if (s_.lead2.program >= 0) file.tracks.push_back(lead2_);
    if (s_.chords.program >= 0) file.tracks.push_back(chords_);
    if (s_.broken.program >= 0) file.tracks.push_back(broken_);
    if (s_.bass.program >= 0) file.tracks.push_back(bass_);
    return file.Bytes();
}

}  // namespace

std::vector<uint8_t> Compose(const TuneSpec& spec) { return Composer(spec).Run(); }

// Has to count bars as Run does, skipping unknown letters. Two intro bars, AABA and two outro bars
// make 2 + 32 + 2 + 1 = 37 bars, which is 92.5 seconds at four beats and 96 bpm.
double LengthSeconds(const TuneSpec& spec) {
    int sections = 0;
    for (char c : spec.form) sections += kProgressions.count(c) ? 1 : 0;
    int bars = spec.introBars + 8 * sections + spec.outroBars + 1;
    return bars * spec.beatsPerBar * 60.0 / spec.bpm;
}

}  // namespace tunes
