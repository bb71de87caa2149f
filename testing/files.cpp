// Fields read back, whole files, texts and folders for the tests and tools of testing/.
#include "testing/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/core/whole_file.h"

namespace reef_testing {

uint32_t le16(const Bytes& bytes, size_t at)
{
    // Low byte first: bytes 0x34 0x12 give 0x1234.
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t le32(const Bytes& bytes, size_t at)
{
    // Two 16-bit halves, with the one at `at + 2` on top: 78 56 34 12 gives 0x12345678.
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

uint32_t be16(const Bytes& bytes, size_t at)
{
    // High byte first: bytes 0x12 0x34 give 0x1234.
    return static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
}

uint32_t be32(const Bytes& bytes, size_t at)
{
    return be16(bytes, at) << 16 | be16(bytes, at + 2);
}

bool write_file(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // A size of 0 counts as written without calling fwrite.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose runs in every case, and a failed close also fails the write.
    return std::fclose(file) == 0 && written;
}

bool write_file(const std::string& path, const Bytes& bytes)
{
    return write_file(path, bytes.data(), bytes.size());
}

bool write_text(const std::string& path, const std::string& text)
{
    return write_file(path, Bytes(text.begin(), text.end()));
}

Bytes read_file(const std::string& path)
{
    Bytes bytes;
    // SIZE_MAX places no limit on the size. The result of read_whole_file is not checked, and
    // `bytes` is returned as that call leaves it.
    platform::read_whole_file(path.c_str(), SIZE_MAX, bytes);
    return bytes;
}

std::string read_text(const std::string& path)
{
    const Bytes bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

bool make_folder(const std::string& path)
{
    // EEXIST counts as success, so making an existing folder again returns true.
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace reef_testing
