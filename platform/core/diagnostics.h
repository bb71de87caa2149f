// Opt-in diagnostics for the libraries: with REEF_DEBUG set (to anything but "" or "0"),
// a library call that fails names itself and the reason on stderr,
//
//   DSound_Load_WAV: Sounds/x.wav: not a RIFF/WAVE file
//
// once per distinct line, so a failure repeated every frame is said once. Without
// REEF_DEBUG nothing is printed: failures stay the silent 0 or -1 the calls document.
// Calls go on failure paths only; the check for REEF_DEBUG is one load.
#pragma once

namespace platform {

// Says "FUNCTION: REASON" on stderr the first time that line comes up, REASON written
// from a printf format; does nothing without REEF_DEBUG.
void diagnose(const char* function, const char* reason_format, ...) __attribute__((format(printf, 2, 3)));

// What a library under the platform says for itself (ALSA, FluidSynth, SDL's reasons),
// kept off the player's terminal unless REEF_DEBUG is set: then one line each,
// "<program>: <source>: <text>", the text's own line breaks folded into it.
void debug_line(const char* source, const char* text);

// Whether REEF_DEBUG asks for messages: the one switch for both kinds of line.
bool diagnostics_enabled();

// Reads REEF_DEBUG again and forgets the lines said (for tests that change it).
void diagnostics_reset();

} // namespace platform
