// The words for a file a reader cannot take (platform/core/file_reasons.h).
#include "platform/core/file_reasons.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstring>

namespace platform {

std::string file_unreadable(const char* path, uint64_t most_bytes, const char* limit)
{
    struct stat info = {};
    if (stat(path, &info) != 0) {
        return std::strerror(errno);
    }
    // A folder opens for reading on Linux and only fails at the first read: say so first.
    if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (most_bytes > 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > most_bytes) {
        return file_too_large(limit);
    }
    return std::string();
}

std::string file_too_large(const char* limit)
{
    return std::string("File too large (more than ") + limit + ")";
}

} // namespace platform
