// Events at absolute times sorted into the tracks of a standard MIDI file.
#include "tools/make_assets/midi_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "writers/midi_file.h"

namespace assets {

namespace {

// Channel message status bytes keep the channel in their low four bits, so callers OR a channel
// 0..15 into these.
constexpr uint8_t note_off = 0x80;
constexpr uint8_t note_on = 0x90;
constexpr uint8_t control_change = 0xB0;
constexpr uint8_t program_change = 0xC0;
constexpr uint8_t meta = 0xFF;

// Builds the meta event as 0xFF, type, a one-byte length and then the payload, the form
// MidiEvent::data expects.
void put_meta(MidiTrack& track, uint32_t tick, uint8_t type, const std::vector<uint8_t>& bytes)
{
    MidiEvent event{tick, {meta, type, static_cast<uint8_t>(bytes.size())}};
    event.data.insert(event.data.end(), bytes.begin(), bytes.end());
    track.events.push_back(event);
}

bool is_note_off(const MidiEvent& event)
{
    // Looks only at the high nibble of the status byte, so a note-off on any channel matches; meta
    // events (0xFF) never do.
    return (event.data[0] & 0xF0) == note_off;
}

writers::Track sorted_track(const MidiTrack& track)
{
    std::vector<MidiEvent> events = track.events;
    // Stable sort by tick; within one tick, note-offs move ahead of everything else, while all
    // other events keep the order they were added in.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        if (a.tick != b.tick) {
            return a.tick < b.tick;
        }
        return is_note_off(a) && !is_note_off(b);
    });
    writers::Track out;
    for (const MidiEvent& event : events) {
        out.event(event.tick, event.data);
    }
    // The end-of-track event goes at end_tick unless events run later, in which case it follows
    // the last one.
    out.end(std::max(track.end_tick, out.tick));
    return out;
}

} // namespace

void midi_note(MidiTrack& track, uint32_t tick, uint32_t length, uint8_t channel, uint8_t key, uint8_t velocity)
{
    track.events.push_back({tick, {static_cast<uint8_t>(note_on | channel), key, velocity}});
    // The note-off lands length ticks after the note-on; with length 0 both share a tick, and the
    // sort places the off first.
    track.events.push_back({tick + length, {static_cast<uint8_t>(note_off | channel), key, 0}});
}

void midi_control(MidiTrack& track, uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value)
{
    track.events.push_back({tick, {static_cast<uint8_t>(control_change | channel), controller, value}});
}

void midi_program(MidiTrack& track, uint32_t tick, uint8_t channel, uint8_t program)
{
    track.events.push_back({tick, {static_cast<uint8_t>(program_change | channel), program}});
}

void midi_track_name(MidiTrack& track, const char* name)
{
    put_meta(track, 0, 0x03, std::vector<uint8_t>(name, name + std::strlen(name)));
}

void midi_tempo(MidiTrack& track, uint32_t tick, double beats_per_minute)
{
    // Tempo is stored as microseconds per quarter note in three big-endian bytes: 120 bpm gives
    // 500000, written as 0x07, 0xA1, 0x20.
    const uint32_t micros = static_cast<uint32_t>(std::lround(60000000.0 / beats_per_minute));
    put_meta(track, tick, 0x51,
             {static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)});
}

void midi_time_signature(MidiTrack& track, uint32_t tick, uint8_t beats, uint8_t beat_value)
{
    uint8_t power = 0;
    // Finds the power of two for the beat value, the form the file stores: 4 gives 2 and 8 gives
    // 3; values that are not powers of two round up.
    while ((1u << power) < beat_value) {
        ++power;
    }
    // 24 clocks to the metronome click, 8 thirty-seconds to the quarter note.
    put_meta(track, tick, 0x58, {beats, power, 24, 8});
}

void midi_key_signature(MidiTrack& track, uint32_t tick, int8_t sharps, bool minor)
{
    // Flats are negative counts stored as their two's complement byte, so -2 becomes 0xFE.
    put_meta(track, tick, 0x59, {static_cast<uint8_t>(sharps), static_cast<uint8_t>(minor ? 1 : 0)});
}

std::vector<uint8_t> midi_file_bytes(const std::vector<MidiTrack>& tracks, uint16_t ticks_per_quarter)
{
    std::vector<writers::Track> sorted;
    for (const MidiTrack& track : tracks) {
        sorted.push_back(sorted_track(track));
    }
    // Each track is sorted on its own and passed on in the given order, with format 1.
    return writers::midi_file(sorted, 1, ticks_per_quarter);
}

} // namespace assets
