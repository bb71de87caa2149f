// Why a file a library reader was given cannot be read, in the same words for every
// reader (sounds, songs, pictures, palettes): the system's own for a missing file and a
// folder ("No such file or directory", "Is a directory"), and one wording for a file past
// what the reader takes, "File too large (more than 4 MB)".
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The reason `path` cannot be opened and read as a file: the system's words for what
// asking it says (missing, a folder, no permission), or file_too_large(`limit`) for a
// regular file of more than `most_bytes` bytes (0: no limit). "" when none of these.
std::string file_unreadable(const char* path, uint64_t most_bytes = 0, const char* limit = "");

// "File too large (more than LIMIT)", LIMIT such as "4 MB" or "16 MB of samples".
std::string file_too_large(const char* limit);

} // namespace platform
