// The file a fuzz target hands to its reader. The readers take a path, so each input
// is written to one file of the process's own, in memory-backed /dev/shm when there
// is one, rewritten for every input and removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reef_testing {

class InputFile {
public:
    explicit InputFile(const char* extension);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    const char* path() const { return path_.c_str(); }

    // False when the file could not be written whole.
    bool write(const uint8_t* data, size_t size) const;

private:
    std::string path_;
};

} // namespace reef_testing
