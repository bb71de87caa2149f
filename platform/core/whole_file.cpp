// Whole files read into memory with a cap on their size.
#include "platform/core/whole_file.h"

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Shared by both overloads and works for any buffer with clear, size, insert and swap. The size
// check comes before each fread, so once the buffer passes `largest` nothing more is read: with
// `largest` 10 and a 20000-byte file, the first 16384-byte block makes the size 16384, the loop
// stops, and the result is too_large.
template <typename Buffer>
WholeFile read_into(const char* path, size_t largest, Buffer& buffer, int* system_error)
{
    buffer.clear();
    int error = 0;
    WholeFile result = WholeFile::read;
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        // A null path never reaches fopen and reports ENOENT.
        error = path != nullptr ? errno : ENOENT;
        result = WholeFile::cannot_open;
    } else {
        char block[16384];
        size_t got = 0;
        // A file of exactly `largest` bytes still reads: its size equals the cap, so one more
        // fread returns 0 and ends the loop.
        while (buffer.size() <= largest && (got = std::fread(block, 1, sizeof block, file)) > 0) {
            buffer.insert(buffer.end(), block, block + got);
        }
        if (std::ferror(file) != 0) {
            error = errno;
            result = WholeFile::cannot_read;
        } else if (buffer.size() > largest) {
            result = WholeFile::too_large;
        }
        std::fclose(file);
    }
    if (result != WholeFile::read) {
        // Swapping with an empty buffer frees the memory too, not just the contents.
        Buffer().swap(buffer);
        if (system_error != nullptr) {
            *system_error = error;
        }
    }
    return result;
}

} // namespace

WholeFile read_whole_file(const char* path, size_t largest, std::vector<uint8_t>& bytes, int* system_error)
{
    return read_into(path, largest, bytes, system_error);
}

WholeFile read_whole_file(const char* path, size_t largest, std::string& text, int* system_error)
{
    return read_into(path, largest, text, system_error);
}

} // namespace platform
