// A capture of the sound: everything the output plays, written to a WAV file as it
// plays, on whichever backend runs (the runner's --audio). It listens on a tap of the
// mixer, so it hears what the output takes: on the headless backend that is every frame
// of virtual time, silence included while no sound is open.
#pragma once

namespace platform {

// Writes everything the output takes from now on to a 16-bit stereo PCM WAV file at
// `path` (finishing an earlier capture first). The file is whole after every write, so
// it holds what was played even if the program stops without audio_capture_stop.
// False when the file cannot be created.
bool audio_capture_start(const char* path);
// Finishes the capture; false when some of it could not be written. True when none runs.
bool audio_capture_stop();

} // namespace platform
