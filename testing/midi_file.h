// Standard MIDI files for tests, fuzz seeds and benchmarks: the shared writer
// (writers/midi_file.h), which takes raw event bytes as they stand, under testing's names.
#pragma once

#include "testing/files.h"
#include "writers/midi_file.h"

namespace reef_testing {

using writers::midi_file;
using writers::midi_header;
using writers::put_number;
using writers::Track;

} // namespace reef_testing
