// The generated sound effects and tunes, read back with readers of our own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "engine/OSound.h"
#include "tools/lib/Midi.h"
#include "tools/lib/Synth.h"
#include "tools/lib/Tune.h"

namespace {

// A file that cannot be opened gives an empty vector, which the callers' size checks then reject.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string Game(const std::string& rel) { return std::string(TAMAREL_GAME_DIR) + "/" + rel; }

// The top byte is widened to unsigned before its shift, since a value of 0x80 or more would not
// fit a signed int. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// ------------------------------------------------------------ MIDI reader ----

struct MidiNote {
    // Both times are absolute ticks from the start of the track. While the note is still open, off
    // holds a placeholder 0.
    int channel, key, velocity;
    uint32_t on, off;
};

// Gathers what ReadMidi finds in all tracks together. The tempo map is ordered by tick, which
// Seconds relies on, and notes holds only those that were switched off.
struct MidiInfo {
    int format = -1, division = 0;
    size_t tracks = 0;
    std::vector<MidiNote> notes;
    std::map<uint32_t, uint32_t> tempos;  // tick -> microseconds per quarter
    std::map<int, int> programs;          // channel -> program
    uint32_t endTick = 0;
    bool everyTrackEnds = true;
    int dangling = 0;  // note-ons never switched off
    // Adds up the stretches between tempo changes, each at the tempo in force before the change.
    // Until the first change the MIDI default of 500000 applies, 120 beats a minute. With division
    // 480 and a change to 1000000 at tick 960, tick 1440 lies at 1 + 1 = 2 seconds.
    double Seconds(uint32_t tick) const {
        double s = 0;
        uint32_t at = 0, us = 500000;
        for (auto [t, u] : tempos) {
            if (t >= tick) break;
            s += (t - at) * us / 1e6 / division;
            at = t;
            us = u;
        }
        return s + (tick - at) * static_cast<double>(us) / 1e6 / division;
    }
};

uint32_t Be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Reads a Standard MIDI File; false on any structural error.
bool ReadMidi(const std::vector<uint8_t>& f, MidiInfo& info) {
    // The header's body must be exactly six bytes long, because the first track is then expected
    // at offset 14.
    if (f.size() < 14 || std::memcmp(f.data(), "MThd", 4) != 0 || Be32(&f[4]) != 6) return false;
    info.format = f[8] << 8 | f[9];
    size_t count = f[10] << 8 | f[11];
    info.division = f[12] << 8 | f[13];
    // With the top bit set the field means SMPTE time instead of ticks per quarter note, which
    // Seconds cannot convert. Zero would make it divide by zero.
    if (info.division <= 0 || info.division >= 0x8000) return false;
    size_t pos = 14;
    for (size_t t = 0; t < count; ++t) {
        if (pos + 8 > f.size() || std::memcmp(&f[pos], "MTrk", 4) != 0) return false;
        size_t len = Be32(&f[pos + 4]);
        size_t end = pos + 8 + len;
        if (end > f.size()) return false;
        size_t p = pos + 8;
        // Reads seven bits per byte, highest group first, while the top bit says that more follow.
        // 81 00 gives 1 << 7 | 0 = 128. It fails at the end of the track or when a fourth byte
        // still asks for another.
        auto varlen = [&](uint32_t& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                if (p >= end) return false;
                uint8_t b = f[p++];
                v = v << 7 | (b & 0x7F);
                if (!(b & 0x80)) return true;
            }
            return false;
        };
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        // Sounding notes by channel and key, oldest first. The map is fresh for each track, so an
        // off in one track cannot end a note begun in another.
        std::map<std::pair<int, int>, std::vector<MidiNote>> open;
        while (p < end && !ended) {
            uint32_t delta;
            if (!varlen(delta)) return false;
            // Deltas add up from 0 in each track, so the ticks of parallel tracks share one time
            // line.
            tick += delta;
            if (p >= end) return false;
            uint8_t b = f[p];
            // A byte with the top bit clear is already data: the previous status is used again and
            // p stays on that byte. Only channel messages, 0x80 to 0xEF, may be repeated this way.
            if (b & 0x80) {
                status = b;
                ++p;
            } else if (status < 0x80 || status >= 0xF0) {
                return false;  // running status without a status
            }
            if (status == 0xFF) {
                if (p >= end) return false;
                uint8_t type = f[p++];
                uint32_t n;
                // The length is checked before the payload is touched, so the three tempo bytes
                // read next lie inside the track.
                if (!varlen(n) || p + n > end) return false;
                // The bytes 0F 42 40 give 1000000 microseconds per quarter, or 60 beats a minute.
                if (type == 0x51 && n == 3) info.tempos[tick] = f[p] << 16 | f[p + 1] << 8 | f[p + 2];
                if (type == 0x2F) ended = true;
                p += n;
                // Cancels running status, so the next event must bring its own status byte or the
                // file is rejected.
                status = 0;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                uint32_t n;
                if (!varlen(n) || p + n > end) return false;
                p += n;
                status = 0;
                continue;
            }
            int kind = status & 0xF0, ch = status & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            int size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (p + size > end) return false;
            int d1 = f[p], d2 = size == 2 ? f[p + 1] : 0;
            if ((d1 | d2) & 0x80) return false;
            p += size;
            if (kind == 0xC0) info.programs[ch] = d1;
            // A note-on with velocity 0 counts as a note-off, as the MIDI standard has it, so it
            // is left to the branch below.
            if (kind == 0x90 && d2 > 0) {
                open[{ch, d1}].push_back({ch, d1, d2, tick, 0});
            } else if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
                auto& o = open[{ch, d1}];
                if (o.empty()) return false;  // an off without an on
                // When a key was struck twice without an off between, the off ends the earlier
                // strike.
                MidiNote n = o.front();
                o.erase(o.begin());
                n.off = tick;
                info.notes.push_back(n);
            }
        }
        // Catches both a track that runs out without its end event and one with bytes left after
        // it.
        if (!ended || p != end) info.everyTrackEnds = false;
        // Notes still open never reach info.notes, so a test that looks only at the notes must
        // check this count too.
        for (auto& [k, v] : open) info.dangling += static_cast<int>(v.size());
        info.endTick = std::max(info.endTick, tick);
        pos = end;
    }
    info.tracks = count;
    // Bytes left over after the last track also make the file invalid.
    return pos == f.size();
}

// ------------------------------------------------------------------ tests ----

TEST(GeneratedSounds, AreCanonicalQuietAndShort) {
    // otherPeak starts at full scale because the loop takes a minimum, hoverPeak is simply
    // overwritten.
    double hoverPeak = 0, otherPeak = 1;
    for (int id = 0; id <= 9; ++id) {
        std::string name = "wav/i" + std::to_string(id) + ".wav";
        auto f = ReadAll(Game(name));
        // 44 bytes of header and at least one 16-bit sample. Stopping here keeps the fixed offsets
        // and the index n - 1 below inside the data.
        ASSERT_GE(f.size(), 46u) << name;
        EXPECT_EQ(std::memcmp(f.data(), "RIFF", 4), 0) << name;
        // The RIFF size leaves out its own tag and size field, 8 bytes; the data size further down
        // leaves out the whole 44-byte header.
        EXPECT_EQ(Le32(&f[4]), f.size() - 8) << name;
        EXPECT_EQ(std::memcmp(&f[8], "WAVEfmt ", 8), 0) << name;
        EXPECT_EQ(Le32(&f[16]), 16u) << name;
        EXPECT_EQ(std::memcmp(&f[36], "data", 4), 0) << name;
        EXPECT_EQ(Le32(&f[40]), f.size() - 44) << name;
        WaveData d;
        ASSERT_TRUE(ReadCanonicalWave(f.data(), f.size(), d)) << name;
        EXPECT_EQ(d.format.formatTag, 1) << name;
        EXPECT_EQ(d.format.channels, 1) << name;
        EXPECT_EQ(d.format.bitsPerSample, 16) << name;
        EXPECT_TRUE(d.format.samplesPerSec == 22050 || d.format.samplesPerSec == 44100) << name;

        size_t n = d.dataSize / 2;
        double seconds = static_cast<double>(n) / d.format.samplesPerSec;
        EXPECT_GT(seconds, 0.01) << name;
        EXPECT_LT(seconds, 1.5) << name;
        double peak = 0;
        // The cast to int16_t restores the sign, 0xFFFF being -1, before the magnitude is scaled
        // to 0..1.
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int16_t>(Le16(&f[44 + 2 * i]))) / 32768.0);
        EXPECT_LT(peak, 0.6) << name << ": soft, nothing near full scale";
        EXPECT_GT(peak, 0.02) << name << ": not silent";
        // No click at either end.
        EXPECT_LT(std::abs(static_cast<int16_t>(Le16(&f[44]))), 300) << name;
        EXPECT_LT(std::abs(static_cast<int16_t>(Le16(&f[44 + 2 * (n - 1)]))), 300) << name;
        if (id == 5) {
            hoverPeak = peak;
            EXPECT_LT(seconds, 0.05) << "the hover tick is very short";
        } else {
            otherPeak = std::min(otherPeak, peak);
        }
    }
    // Measured against the quietest of the other sounds: if that peaks at 0.3, the tick must stay
    // below 0.1.
    EXPECT_LT(hoverPeak, otherPeak / 3) << "the hover tick is the quietest by far";
}

TEST(GeneratedTunes, AreStandardMidiFilesOfOneToThreeMinutes) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(Game("music")))
        if (e.path().extension() == ".mid") files.push_back(e.path().string());
    // Without this, an empty folder would pass, since the loop below would have nothing to check.
    ASSERT_GE(files.size(), 4u);
    std::set<std::vector<uint8_t>> distinct;
    for (const auto& path : files) {
        auto bytes = ReadAll(path);
        // Equal files collapse into one entry, which the size comparison after the loop detects.
        distinct.insert(bytes);
        MidiInfo m;
        ASSERT_TRUE(ReadMidi(bytes, m)) << path;
        EXPECT_EQ(m.format, 1) << path;
        EXPECT_GE(m.tracks, 3u) << path;
        EXPECT_TRUE(m.everyTrackEnds) << path;
        EXPECT_EQ(m.dangling, 0) << path;
        ASSERT_FALSE(m.tempos.empty()) << path;
        double len = m.Seconds(m.endTick);
        EXPECT_GE(len, 60.0) << path;
        EXPECT_LE(len, 180.0) << path;
        for (auto [t, us] : m.tempos) {
            // 60e6 is the number of microseconds in a minute, so the range allows 1200000 down to
            // 600000 per quarter.
            double bpm = 60e6 / us;
            EXPECT_TRUE(bpm >= 50 && bpm <= 100) << path << ": calm tempo, " << bpm;
        }
        // A few instruments, none on the drum channel, and the notes of one
        // pentatonic scale only.
        EXPECT_GE(m.programs.size(), 3u) << path;
        EXPECT_LE(m.programs.size(), 6u) << path;
        // Channels count from 0 here, so 9 is the General MIDI drum channel usually called 10.
        EXPECT_FALSE(m.programs.count(9)) << path;
        std::set<int> classes;
        for (const auto& n : m.notes) {
            EXPECT_NE(n.channel, 9) << path;
            EXPECT_GT(n.off, n.on) << path;
            EXPECT_LE(n.velocity, 100) << path << ": soft dynamics";
            EXPECT_TRUE(n.key >= 28 && n.key <= 100) << path << ": key " << n.key;
            // Octaves fall together, as keys 60 and 72 both give 0. A tune must use exactly five
            // such classes.
            classes.insert(n.key % 12);
        }
        EXPECT_EQ(classes.size(), 5u) << path;
        EXPECT_GT(m.notes.size(), 200u) << path;
        // Music until near the end, then at most a few seconds of ringing out.
        uint32_t lastOff = 0;
        for (const auto& n : m.notes) lastOff = std::max(lastOff, n.off);
        // The end tick comes from the tracks' end events, so it may lie well after the last
        // note-off.
        EXPECT_LT(len - m.Seconds(lastOff), 5.0) << path;
    }
    EXPECT_EQ(distinct.size(), files.size()) << "every tune is its own";
}

TEST(TuneComposer, IsDeterministicAndKnowsItsLength) {
    tunes::TuneSpec s;
    s.seed = 77;
    s.lead = {tunes::Flute, 90, 64};
    s.chords = {tunes::Strings, 60, 64};
    s.broken = {tunes::Marimba, 70, 64};
    auto a = tunes::Compose(s);
    EXPECT_EQ(a, tunes::Compose(s));
    s.seed = 78;
    EXPECT_NE(a, tunes::Compose(s));
    // The seed is still 78 here; only the bar length changes between the two rounds.
    for (int beats : {3, 4}) {
        s.beatsPerBar = beats;
        MidiInfo m;
        ASSERT_TRUE(ReadMidi(tunes::Compose(s), m));
        EXPECT_NEAR(m.Seconds(m.endTick), tunes::LengthSeconds(s), 0.01) << beats;
        EXPECT_EQ(m.tracks, 4u);  // conductor, melody, chords, broken chords
    }
}

TEST(MidiWriter, VariableLengthQuantities) {
    // The values sit where the coding grows by a byte, 0x7F to 0x80, and at the top of the range:
    // 0x0FFFFFFF fills all 28 bits that four bytes can hold.
    struct Case { uint32_t v; std::vector<uint8_t> bytes; } cases[] = {
        {0, {0x00}}, {0x40, {0x40}}, {0x7F, {0x7F}}, {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}}, {0x3FFF, {0xFF, 0x7F}}, {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        midi::PutVarLen(out, c.v);
        EXPECT_EQ(out, c.bytes) << c.v;
    }
}

TEST(MidiWriter, AKeyStruckAgainEndsItsNoteFirst) {
    midi::File f;
    midi::Track t;
    t.Note(0, 0, 60, 80, 480);
    t.Note(480, 0, 60, 80, 480);   // the same key again, legato
    t.Note(900, 0, 60, 80, 100);   // struck while still sounding
    t.Note(900, 1, 62, 80, 960);   // other keys and channels are left alone
    t.Note(1000, 1, 64, 80, 100);
    f.tracks.push_back(t);
    MidiInfo m;
    ASSERT_TRUE(ReadMidi(f.Bytes(), m));
    std::vector<std::tuple<int, int, uint32_t, uint32_t>> got;
    for (const auto& n : m.notes) got.emplace_back(n.channel, n.key, n.on, n.off);
    // ReadMidi lists notes in the order they end, so both sides are compared by channel, key and
    // start.
    std::sort(got.begin(), got.end());
    // The second note would last until 960 but is cut at 900 by the third strike. If its own off
    // stayed at 960, it would end the third note early, and the off at 1000 would find nothing
    // open, making ReadMidi fail.
    std::vector<std::tuple<int, int, uint32_t, uint32_t>> want = {
        {0, 60, 0, 480}, {0, 60, 480, 900}, {0, 60, 900, 1000}, {1, 62, 900, 1860}, {1, 64, 1000, 1100}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(m.dangling, 0);
}

TEST(WavWriter, WritesWhatTheEngineReads) {
    synth::Buffer b(44100, 0.01);
    b.Strike(0, 440, synth::MarimbaBar(0.1), 2.0);  // loud enough to clip
    auto f = synth::WavMono16(b.Samples(), 44100);
    WaveData d;
    ASSERT_TRUE(ReadCanonicalWave(f.data(), f.size(), d));
    // Mono 16-bit output takes two bytes per sample.
    EXPECT_EQ(d.dataSize, b.Samples().size() * 2);
    EXPECT_EQ(d.format.samplesPerSec, 44100u);
    int16_t most = 0;
    for (size_t i = 0; i < d.dataSize / 2; ++i) most = std::max<int16_t>(most, static_cast<int16_t>(Le16(d.samples + 2 * i)));
    // Clipping leaves peaks at exactly the largest int16_t, while wrapping would turn values just
    // above it negative.
    EXPECT_EQ(most, 32767);  // clipped, not wrapped
}

}  // namespace
