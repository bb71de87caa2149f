// PNG files without libpng, which the browser build does not have
// (platform/backend/png_encoder.h): the rows go into stored (uncompressed) deflate
// blocks. Larger files, the same pictures.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/backend/png_encoder.h"

namespace platform {
namespace {

// The CRC-32 table, built by the first call to crc32. Entry 0 is zero either way, so crc32 checks
// entry 1 to tell whether the table has been built.
uint32_t crc_table[256] = {};

uint32_t crc32(const uint8_t* bytes, size_t size, uint32_t crc = 0)
{
    if (crc_table[1] == 0) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            crc_table[n] = c;
        }
    }
    // Inverting on the way in and out lets a caller pass an earlier result as `crc` to carry the
    // checksum on over more bytes.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = crc_table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

// Big-endian, as PNG stores numbers: 258 is written as 00 00 01 02.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    // A chunk's CRC covers its type and data but not its length, so the count starts after the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

bool write_png_file(const char* path, const uint8_t* pixels, int width, int height, int channels)
{
    // The 16384 limit keeps a row's bytes and the whole image well within the sizes used below.
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (channels != 3 && channels != 4)) {
        return false;
    }
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // 8 bits, RGB or RGBA, deflate, no filter, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});

    // The image data: each row a filter byte (none) and its pixels, in zlib's stored blocks.
    std::vector<uint8_t> raw;
    // For example, width 3 with 4 channels gives 12 bytes a row, and 13 in `raw` with the filter
    // byte.
    const size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + static_cast<size_t>(y) * row_bytes,
                   pixels + static_cast<size_t>(y + 1) * row_bytes);
    }
    // The zlib header: deflate with a 32K window, and 0x7801 is divisible by 31 as the check bits
    // require.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    // Adler-32 of the uncompressed rows, appended big-endian after the last block.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes: 200000 raw bytes make blocks of 65535, 65535,
    // 65535 and 3395, with only the fourth marked last.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        // BFINAL in bit 0 and BTYPE 00 (stored); the rest of that byte pads to the byte boundary.
        zlib.push_back(last ? 1 : 0);
        // LEN little-endian, then NLEN, its ones' complement.
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        if (last) {
            break;
        }
    }
    put32(zlib, (b << 16) | a);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlib);
    chunk(file, "IEND", {});
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The file is closed whether or not the write succeeded, and either failure gives false.
    return std::fclose(out) == 0 && written;
}

} // namespace platform
