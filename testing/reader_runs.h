// What the fuzz targets do with one input file, shared with the regression test that
// replays the inputs they once failed on: read the file with its reader, use what was
// read the way a program would, and release everything again. Where a reader's result
// can be checked against itself (settings written and read back, a key script against
// its own recording), a run that finds it broken says so on stderr and aborts, so the
// fuzzer keeps the input.
//
// The numbers each run needs (cell sizes, positions, flags) come from the input's last
// bytes, so every input stays a plain file of its format and replays the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reef_testing {

// One reader's run as its fuzz target makes it.
struct ReaderRun {
    const char* reader;     // bitmap, wav, palette, midi, settings, keys or glyphs
    const char* extension;  // of the file each input is written to
    // Starts what the run needs, once per process, on the headless backend (null: nothing).
    bool (*start)();
    int (*run)(const char* path, const uint8_t* data, size_t size);
};

// The run of the named reader, or null.
const ReaderRun* find_reader_run(const char* reader);

// The main window the libraries belong to, opened once per process.
bool make_window();

// --- BMP files ----------------------------------------------------------------------

// The 8-bit display that sprite frames are made on.
bool start_display();
void stop_display();

// Loads the picture; when it loads, cuts cells and pixel rectangles of both depths in
// both addressings, fills sprite frames and cuts a cell into a surface. The result is
// the loader's.
int read_bitmap(const char* path, const uint8_t* data, size_t size);

// --- WAV files ----------------------------------------------------------------------

// DSound_Init makes the device once per process; later calls only empty the table.
bool start_sound();

// Loads the sound; when it loads, sets it up, plays it and a copy of it for a few
// milliseconds of mixing, asks their status, stops and deletes both. The result is
// the loader's id.
int read_wav(const char* path, const uint8_t* data, size_t size);

// --- Palette files ------------------------------------------------------------------

// Reads the palette over one that holds a pattern. The result is the reader's.
int read_palette(const char* path);

// --- MIDI files ---------------------------------------------------------------------

// Music after sound, as programs start them.
bool start_music();
void stop_music();

// Loads the song; when it loads, plays it for some milliseconds (the synth reads the
// whole file as it starts), asks its status, stops and deletes it. The result is the
// loader's id.
int read_midi(const char* path, const uint8_t* data, size_t size);

// --- Settings files -----------------------------------------------------------------

// Reads the file over settings of the input's choosing: a refused file must leave them
// as they were. When it reads, does what the runner does next: puts command-line
// options over the settings, writes them, and reads that file back, which must give
// the same settings. The result is 1 when the file reads, else 0.
int read_settings(const char* path, const uint8_t* data, size_t size);

// --- Key scripts ----------------------------------------------------------------------

// The headless keyboard, nothing held.
bool start_keys();

// Reads the script; when it reads, plays it on the headless keyboard as the runner
// does (each pass's changes before that pass) while recording it as --record does,
// then plays the recording: each pass must see the same keys pressed and held. The
// result is 1 when the script reads, else 0.
int read_keys(const char* path, const uint8_t* data, size_t size);

// --- Glyph files ----------------------------------------------------------------------

// Points the text service at the file, as the browser build's font does with its glyph
// file, and when the glyphs read draws every character with them onto a small surface,
// at positions across and past its edges, in both background modes; then goes back to
// the service's own font. A program that runs it builds the browser's font in
// (platform/web/web_font.cpp): FreeType's font reads no glyph file. The result is 1
// when the glyphs read, else 0.
int read_glyphs(const char* path, const uint8_t* data, size_t size);

} // namespace reef_testing
