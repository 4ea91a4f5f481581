/*
 * Collects the events and notes of a track in memory and turns them into the bytes of a MIDI file
 * on request. Calls may come in any tick order, because Chunk sorts copies of the lists and leaves
 * the track unchanged. Notes stay as start and end pairs until then, since an overlap can be
 * settled only once the later note is known. File::Bytes writes the header and appends the tracks'
 * chunks in list order.
 */
#include "tools/lib/Midi.h"

#include <algorithm>
#include <cmath>

namespace midi {

namespace {

// Data bytes must keep their top bit clear, or a reader takes them for a status byte.
uint8_t Clamp7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }
// Wraps instead of clamping, so channel 16 becomes 0 and the status bits it is combined with stay
// intact.
uint8_t Channel(int c) { return static_cast<uint8_t>(c & 0x0F); }

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

}  // namespace

void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
    // Five groups of 7 bits are enough for 32 bits. They are stored lowest first and sent in
    // reverse, so the one group without the 0x80 flag ends the number: 200 is stored as 48, 81 and
    // sent as 81 48 (hex).
    uint8_t buf[5];
    int n = 0;
    buf[n++] = value & 0x7F;
    while (value >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n) out.push_back(buf[--n]);
}

void Track::Add(std::vector<Event>& to, uint32_t tick, int order, std::vector<uint8_t> bytes) const {
    // The list's size before the insertion serves as sequence number, so events equal in tick and
    // order keep their call order.
    to.push_back({tick, order, to.size(), std::move(bytes)});
}

void Track::Tempo(uint32_t tick, double bpm) {
    // Microseconds per quarter note, sent as three bytes, high byte first: 120 bpm gives 500000,
    // or 07 A1 20 in hex.
    auto us = static_cast<uint32_t>(std::lround(60000000.0 / bpm));
    Add(events_, tick, 0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                  static_cast<uint8_t>(us)});
}

void Track::TimeSignature(uint32_t tick, int beats, int beatUnit) {
    // The beat unit is stored as a power of two: 8 gives 3.
    uint8_t pow2 = 0;
    while ((1 << pow2) < beatUnit) ++pow2;
    Add(events_, tick, 0, {0xFF, 0x58, 0x04, Clamp7(beats), pow2, 24, 8});
}

void Track::Program(uint32_t tick, int channel, int program) {
    Add(events_, tick, 0, {static_cast<uint8_t>(0xC0 | Channel(channel)), Clamp7(program)});
}

void Track::Control(uint32_t tick, int channel, int controller, int value) {
    Add(events_, tick, 0, {static_cast<uint8_t>(0xB0 | Channel(channel)), Clamp7(controller), Clamp7(value)});
}

void Track::Note(uint32_t tick, int channel, int key, int velocity, uint32_t duration) {
    // At least one tick long, because at equal ticks offs sort before ons and the note would end
    // before it began. Velocity 0 is excluded since a note-on with it means note-off.
    notes_.push_back({tick, tick + std::max<uint32_t>(1, duration), channel & 0x0F, std::clamp(key, 0, 127),
                      std::clamp(velocity, 1, 127)});
}

uint32_t Track::LastTick() const {
    uint32_t last = end_;
    for (const auto& e : events_) last = std::max(last, e.tick);
    for (const auto& n : notes_) last = std::max(last, n.off);
    return last;
}

std::vector<uint8_t> Track::Chunk() const {
    std::vector<Event> all = events_;
    std::vector<Held> notes = notes_;
    // Brings notes of one key on one channel together by start, so the loop below need compare
    // only neighbours.
    std::stable_sort(notes.begin(), notes.end(), [](const Held& a, const Held& b) {
        if (a.channel != b.channel) return a.channel < b.channel;
        if (a.key != b.key) return a.key < b.key;
        return a.on < b.on;
    });
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        Held& a = notes[i];
        const Held& b = notes[i + 1];
        // A note from 0 to 480 whose key starts again at 240 now ends at 240, where its off sorts
        // ahead of the new on.
        if (a.channel == b.channel && a.key == b.key && a.off > b.on) a.off = std::max(a.on + 1, b.on);
    }
    for (const Held& n : notes) {
        Add(all, n.on, 2, {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.key),
                           static_cast<uint8_t>(n.velocity)});
        Add(all, n.off, 1, {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.key), 64});
    }
    // Points into the list, which must not grow from here on.
    std::vector<const Event*> sorted;
    for (const auto& e : all) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->order != b->order) return a->order < b->order;
        return a->seq < b->seq;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    if (!name_.empty()) {
        PutVarLen(body, 0);
        body.push_back(0xFF);
        body.push_back(0x03);
        PutVarLen(body, static_cast<uint32_t>(name_.size()));
        body.insert(body.end(), name_.begin(), name_.end());
    }
    for (const Event* e : sorted) {
        PutVarLen(body, e->tick - now);
        now = e->tick;
        body.insert(body.end(), e->bytes.begin(), e->bytes.end());
    }
    // LastTick uses the uncut notes, and cutting only shortens them, so this difference cannot go
    // below zero.
    PutVarLen(body, LastTick() - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The length counts the end-of-track event too, so the body has to be complete first.
    Put32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> File::Bytes() const {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    // The size of the three 16-bit fields that follow.
    Put32(out, 6);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(tracks.size()));
    Put16(out, static_cast<uint32_t>(ticksPerQuarter));
    for (const auto& t : tracks) {
        auto c = t.Chunk();
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

}  // namespace midi
