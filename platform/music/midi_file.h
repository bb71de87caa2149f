// Standard MIDI files as the music engine's player can take them, and the reader that
// fetches them from disk. The player refuses a whole file for things a standard file
// may hold (a longer header, chunks of other kinds, sysex in packets, a meta event of
// an unusual length) and can hang on others (a tempo of 0), so every file is checked
// and cut down to what the player reads before it gets there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A standard MIDI file of format 0 or 1 with ticks per quarter note, whose header is
// whole and every track it counts present and whole. `playable` gets the song as the
// player reads it: a six-byte header and the tracks alone; `last_tick` the tick of its
// last event. False for anything else.
bool read_midi_file(const uint8_t* bytes, size_t size, int& last_tick, std::vector<uint8_t>& playable);

} // namespace platform
