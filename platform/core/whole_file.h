// Files read whole into memory, each no larger than its reader takes: a MIDI file, the
// glyph file, the settings, a key script. One byte past the cap is enough to refuse a
// file, so a huge file, or a device that never ends, is never read further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class WholeFile {
    read,         // the whole file is in the buffer
    cannot_open,  // not there, not allowed, no name: errno says which
    cannot_read,  // opened, but a read failed (a folder, an I/O error): errno says which
    too_large,    // more than the cap
};

// Reads the file at `path` into `bytes` (or `text`), at most `largest` bytes. Anything
// but WholeFile::read leaves the buffer empty and, when given, `system_error` set to
// the errno of a failure to open or read (ENOENT for no name), or 0 for too_large.
WholeFile read_whole_file(const char* path, size_t largest, std::vector<uint8_t>& bytes, int* system_error = nullptr);
WholeFile read_whole_file(const char* path, size_t largest, std::string& text, int* system_error = nullptr);

} // namespace platform
