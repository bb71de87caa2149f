// The one place every failure of the libraries is told: a library call that fails names
// itself and the reason,
//
//   DSound_Load_WAV: Sounds/x.wav: not a RIFF/WAVE file
//
// and the line is kept as this thread's last error (Reef_Get_Error(), <reef/platform/error.h>)
// whatever else happens to it. Two readers take it further: with REEF_DEBUG set (to anything
// but "" or "0") it goes to stderr, and an open error log (the graphics library's
// Open_Error_File) gets it as a line; each reader takes a line once, so a failure repeated
// every frame is said once. Without REEF_DEBUG and a log nothing is printed: failures stay
// the 0 or -1 the calls document. Calls go on failure paths only.
#pragma once

namespace platform {

// Keeps "FUNCTION: REASON" as this thread's last error, REASON written from a printf
// format, and hands it to the readers.
void diagnose(const char* function, const char* reason_format, ...) __attribute__((format(printf, 2, 3)));

// What the player is told whatever REEF_DEBUG says (no display, no sound device): "SOURCE:
// REASON" on stderr every time it is called, and kept and logged as diagnose() keeps it.
void announce(const char* source, const char* reason_format, ...) __attribute__((format(printf, 2, 3)));

// What a library under the platform says for itself (ALSA, FluidSynth, SDL's reasons),
// kept off the player's terminal unless REEF_DEBUG is set: then one line each,
// "<program>: <source>: <text>", the text's own line breaks folded into it.
void debug_line(const char* source, const char* text);

// Whether REEF_DEBUG asks for messages: the one switch for both kinds of line.
bool diagnostics_enabled();

// The error log as a reader: `write_line` is given each distinct failure line once, from
// now on; null stops it. Called with the readers' lock held, so it must not diagnose.
void diagnostics_set_log(void (*write_line)(const char* line));

// Reads REEF_DEBUG again and forgets the lines said (for tests that change it).
void diagnostics_reset();

} // namespace platform
