// The one input file of a fuzz target's process.
#include "testing/input_file.h"

#include <unistd.h>

#include <cstdio>

#include "testing/files.h"

namespace reef_testing {

InputFile::InputFile(const char* extension)
{
    const char* directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path_ = std::string(directory) + "/reef-fuzz-" + std::to_string(getpid()) + "." + extension;
}

InputFile::~InputFile()
{
    std::remove(path_.c_str());
}

bool InputFile::write(const uint8_t* data, size_t size) const
{
    return write_file(path_, data, size);
}

} // namespace reef_testing
