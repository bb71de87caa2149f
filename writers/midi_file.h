// Standard MIDI files built event by event: tracks of channel messages, meta and
// system-exclusive events at the ticks given, under a header of any format and
// division. Raw event bytes go in as they stand, so damaged files are built the same way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "writers/bytes.h"

namespace writers {

// Appends a variable-length number: seven bits a byte, most significant first.
void put_number(Bytes& out, uint32_t value);

// A track's events; `at` is an event's tick, in order.
struct Track {
    Bytes events;
    uint32_t tick = 0;

    Track& event(uint32_t at, std::initializer_list<uint8_t> bytes);
    Track& event(uint32_t at, const Bytes& bytes);
    Track& note_on(uint32_t at, uint8_t channel, uint8_t key, uint8_t velocity = 100);
    Track& note_off(uint32_t at, uint8_t channel, uint8_t key);
    Track& program(uint32_t at, uint8_t channel, uint8_t number);
    Track& control(uint32_t at, uint8_t channel, uint8_t controller, uint8_t value);
    // Microseconds per quarter note.
    Track& tempo(uint32_t at, uint32_t microseconds);
    Track& end(uint32_t at);
    // The "MTrk" chunk.
    Bytes chunk_bytes() const;
};

// The "MThd" chunk.
Bytes midi_header(uint16_t format, uint16_t tracks, uint16_t division);

// The header, then each track's chunk. Division 96 ticks per quarter note at the
// default 120 beats a minute: 192 ticks a second.
Bytes midi_file(const std::vector<Track>& tracks, uint16_t format = 0, uint16_t division = 96);

} // namespace writers
