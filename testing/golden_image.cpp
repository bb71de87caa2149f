// Pictures checked by hash, written as PNG files when they differ.
#include "testing/golden_image.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/core/png_writer.h"

namespace reef_testing {
namespace {

// Neighbouring indices far apart in colour, so the picture reads even where its own
// palette is all black.
PALETTEENTRY telling_colour(int index)
{
    // Multiplying by odd numbers and wrapping to 8 bits sets neighbours far apart: index 1 gives
    // (67, 231, 189) and index 2 gives (134, 126, 218).
    return PALETTEENTRY{static_cast<uint8_t>(index * 67), static_cast<uint8_t>(index * 151 + 80),
                        static_cast<uint8_t>(index * 29 + 160), 0};
}

std::string hex(uint64_t value)
{
    char text[24] = {};
    // Shows 16 zero-padded hex digits after "0x", 18 characters in all, which fits the buffer of
    // 24.
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

uint64_t picture_hash(const std::vector<uint32_t>& pixels)
{
    // The 64-bit FNV-1a offset basis and prime. Only the low byte of each pixel enters, so the
    // upper bits never change the hash.
    uint64_t hash = 14695981039346656037ull;
    for (const uint32_t v : pixels) {
        hash = (hash ^ (v & 0xFF)) * 1099511628211ull;
    }
    return hash;
}

::testing::AssertionResult picture_has_hash(const std::vector<uint32_t>& pixels, int width, int height,
                                            uint64_t expected, const std::string& name, const PALETTEENTRY* colours)
{
    const uint64_t found = picture_hash(pixels);
    if (found == expected) {
        return ::testing::AssertionSuccess();
    }
    // Sized from width and height. Where `pixels` is shorter, the remaining pixels stay black.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    for (size_t i = 0; i < rgb.size() / 3 && i < pixels.size(); ++i) {
        const int index = static_cast<int>(pixels[i] & 0xFF);
        // `colours` is indexed by the low byte, so it must hold 256 entries.
        const PALETTEENTRY c = colours != nullptr ? colours[index] : telling_colour(index);
        rgb[3 * i] = c.peRed;
        rgb[3 * i + 1] = c.peGreen;
        rgb[3 * i + 2] = c.peBlue;
    }
    const std::string file = name + ".png";
    char folder[PATH_MAX] = {};
    // The working folder is used only for the message, since the file itself is written by its
    // relative name.
    const std::string where = getcwd(folder, sizeof folder) != nullptr ? std::string(folder) + "/" + file : file;
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "picture hash " << hex(found) << ", expected " << hex(expected) << "; ";
    // A failed PNG write changes only the wording, and the result is a failure either way.
    if (platform::write_png(file.c_str(), rgb.data(), width, height)) {
        failure << "the picture made is in " << where;
    } else {
        failure << "and its picture could not be written to " << where;
    }
    return failure;
}

} // namespace reef_testing
