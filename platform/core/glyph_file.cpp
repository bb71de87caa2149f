// Glyph files written and read byte by byte, little-endian, so that a file made on one
// machine reads the same everywhere; reading checks every size before it is used.
#include "platform/core/glyph_file.h"

#include <cstring>

#include "platform/core/whole_file.h"

namespace platform {
namespace {

// Turns a glyph set into bytes and back, and reads a set from a file. Encoding writes the tag
// "RGLY", then the version, ascent and line height as 16-bit little-endian values, then five
// 16-bit fields and the raw mask for each of 256 codes. Decoding walks the same layout with a
// bounds-checked cursor and builds into a local set. It replaces the caller's set only when every
// byte has been used.
constexpr uint16_t version = 1;
constexpr int glyph_count = 256;
// Decoding rejects a glyph wider or taller than this, so one mask holds at most 65536 bytes.
constexpr int largest_side = 256;

void put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

struct Reader {
    const uint8_t* at;
    const uint8_t* end;

    bool u16(int& value)
    {
        if (end - at < 2) {
            return false;
        }
        value = at[0] | (at[1] << 8);
        at += 2;
        return true;
    }

    bool i16(int& value)
    {
        if (!u16(value)) {
            return false;
        }
        // Reads the two bytes as a signed value, so bytes FF FF give -1.
        value = static_cast<int16_t>(static_cast<uint16_t>(value));
        return true;
    }
};

} // namespace

std::vector<uint8_t> glyph_file_encode(const GlyphSet& set)
{
    std::vector<uint8_t> out = {'R', 'G', 'L', 'Y'};
    put16(out, version);
    put16(out, set.ascent);
    put16(out, set.line_height);
    for (int code = 0; code < glyph_count; ++code) {
        static const Glyph empty{};
        // A code past the end of the set is written as an empty glyph, so every file holds exactly
        // 256 entries.
        const Glyph& glyph = code < static_cast<int>(set.glyphs.size()) ? set.glyphs[static_cast<size_t>(code)] : empty;
        put16(out, glyph.left);
        put16(out, glyph.top);
        put16(out, glyph.width);
        put16(out, glyph.height);
        put16(out, glyph.advance);
        out.insert(out.end(), glyph.mask.begin(), glyph.mask.end());
    }
    return out;
}

bool glyph_file_decode(const uint8_t* bytes, size_t size, GlyphSet& set)
{
    // Ten bytes cover the tag, version, ascent and line height, so shorter input fails before
    // anything is read.
    if (bytes == nullptr || size < 10 || std::memcmp(bytes, "RGLY", 4) != 0) {
        return false;
    }
    Reader in{bytes + 4, bytes + size};
    int file_version = 0;
    GlyphSet read{};
    if (!in.u16(file_version) || file_version != version || !in.i16(read.ascent) || !in.i16(read.line_height)) {
        return false;
    }
    read.glyphs.resize(glyph_count);
    for (Glyph& glyph : read.glyphs) {
        if (!in.i16(glyph.left) || !in.i16(glyph.top) || !in.u16(glyph.width) || !in.u16(glyph.height) ||
            !in.i16(glyph.advance) || glyph.width > largest_side || glyph.height > largest_side) {
            return false;
        }
        const size_t mask_bytes = static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height);
        if (static_cast<size_t>(in.end - in.at) < mask_bytes) {
            return false;
        }
        glyph.mask.assign(in.at, in.at + mask_bytes);
        // Any nonzero mask byte becomes 1.
        for (uint8_t& bit : glyph.mask) {
            bit = bit != 0 ? 1 : 0;
        }
        glyph.rendered = true;
        in.at += mask_bytes;
    }
    // Bytes left after the 256th glyph make the file invalid.
    if (in.at != in.end) {
        return false;
    }
    // On any failure above, the caller's set is left unchanged.
    set = std::move(read);
    return true;
}

bool glyph_file_read(const char* path, GlyphSet& set)
{
    std::vector<uint8_t> bytes;
    return read_whole_file(path, glyph_file_largest, bytes) == WholeFile::read &&
           glyph_file_decode(bytes.data(), bytes.size(), set);
}

} // namespace platform
