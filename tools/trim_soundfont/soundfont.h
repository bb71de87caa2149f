// A General MIDI soundfont cut down to what some songs play: the presets their channels
// select, and of those only the zones (key and velocity ranges) their notes reach, with
// the instruments and samples under them. The browser build ships the game's songs
// with such a soundfont instead of the whole one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trim_soundfont {

using Bytes = std::vector<uint8_t>;

// One note as a synth chooses its sound: the preset of its channel then (bank 128 on
// the drum channel, 10 counted from 1) and the note-on's key and velocity.
struct NoteUse {
    int bank;
    int program;
    int key;
    int velocity;

    bool operator<(const NoteUse& other) const;
    bool operator==(const NoteUse& other) const;
};

// Every note a standard MIDI file (format 0 or 1) plays, each once, in order; false with
// `error` set for a file that is not one.
bool notes_of_song(const Bytes& song, std::vector<NoteUse>& notes, std::string& error);

// What a soundfont holds, by name: its presets as (bank, program) with the names of the
// instruments their zones name, each instrument with the names of its samples, and
// every sample's points (16-bit) and loop, relative to its own start.
struct Sample {
    std::string name;
    std::vector<int16_t> points;
    uint32_t loop_start;
    uint32_t loop_end;
    std::string linked;  // the other half of a stereo pair, or empty
};

// A zone by what it names; the global zone names nothing ("").
struct Instrument {
    std::string name;
    std::vector<std::string> samples;  // one a zone, in the zones' order
    size_t modulators;                 // in all its zones
};

struct Preset {
    int bank;
    int program;
    std::string name;
    std::vector<std::string> instruments;  // one a zone, in the zones' order
    size_t modulators;
};

struct Contents {
    std::vector<Preset> presets;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
};

// The contents of a soundfont; false with `error` set for a file that is not a soundfont
// (a RIFF sfbk form with its sample data and nine preset-data chunks, all indices in range).
bool contents_of(const Bytes& soundfont, Contents& contents, std::string& error);

// The soundfont with only what `notes` reach: the presets they select, those presets'
// zones (the global zone always) whose ranges hold one of the notes, the instruments
// those zones name and, alike, their zones and the samples under them (with the other
// half of a stereo pair). Everything kept is as it was; only indices change. False with
// `error` set when the soundfont is not one or has no preset for a note's (bank, program).
bool trim(const Bytes& soundfont, const std::vector<NoteUse>& notes, Bytes& out, std::string& error);

} // namespace trim_soundfont
