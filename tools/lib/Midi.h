// Writes Standard MIDI Files (format 1): one conductor track with tempo and
// metre, then one track per part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

class Track {
public:
    explicit Track(std::string name = {}) : name_(std::move(name)) {}

    void Tempo(uint32_t tick, double bpm);
    void TimeSignature(uint32_t tick, int beats, int beatUnit);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    // A note of duration ticks; velocity 1..127. A note still sounding when
    // the same key starts again on its channel is cut off there.
    void Note(uint32_t tick, int channel, int key, int velocity, uint32_t duration);
    // The track ends here (or at its last event when that is later).
    void EndAt(uint32_t tick) { end_ = tick; }

    // The track chunk ("MTrk" with its length).
    std::vector<uint8_t> Chunk() const;
    uint32_t LastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // at one tick: meta and controls, then note-offs, then note-ons
        uint64_t seq;
        std::vector<uint8_t> bytes;
    };
    struct Held {
        uint32_t on, off;
        int channel, key, velocity;
    };
    void Add(std::vector<Event>& to, uint32_t tick, int order, std::vector<uint8_t> bytes) const;

    std::string name_;
    std::vector<Event> events_;  // everything but the notes
    std::vector<Held> notes_;
    uint32_t end_ = 0;
};

struct File {
    int ticksPerQuarter = 480;
    std::vector<Track> tracks;
    std::vector<uint8_t> Bytes() const;
};

// The variable-length quantity of SMF delta times.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value);

}  // namespace midi
