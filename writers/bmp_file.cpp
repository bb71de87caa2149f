// BMP files built field by field, in a buffer of zeros the fields are written into.
#include "writers/bmp_file.h"

#include <algorithm>
#include <cstring>

namespace writers {

// Rounds the row's byte count up to a multiple of four by adding 3 and clearing the low two bits:
// width 5 at 24 bits is 15 bytes, stored as 16.
size_t BmpFile::stored_row() const
{
    const size_t bytes = static_cast<size_t>(width) * (bits / 8);
    return (bytes + 3) & ~size_t{3};
}

Bytes BmpFile::bytes() const
{
    const size_t row = static_cast<size_t>(width) * (bits / 8);
    // A negative height means top-down rows, so the row count is its magnitude; it is widened to
    // 64 bits before negating.
    const size_t row_count = static_cast<size_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    Bytes pixels = raw_pixels;
    if (pixels.empty()) {
        pixels.assign(stored_row() * row_count, 0);
        // Only whole rows that `rows` holds are copied into the padded block; rows past its end
        // stay 0.
        for (size_t r = 0; row > 0 && r < row_count && (r + 1) * row <= rows.size(); ++r) {
            std::memcpy(&pixels[r * stored_row()], &rows[r * row], row);
        }
    }
    // Masks a 40-byte header has no room for follow it.
    const size_t masks_after = info_size > 40 ? 0 : 4 * masks.size();
    // Only 8-bit pictures get a table, four bytes an entry, so the default 256 colours take 1024
    // bytes.
    const size_t table_bytes = bits == 8 ? colours * 4 : 0;
    const size_t table_end = 14 + info_size + masks_after + table_bytes;
    // With the defaults this is 14 + 40 + 0 + 1024 + 0 = 1078.
    const size_t offset = table_end + gap;
    Bytes out(offset + pixels.size(), 0);
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(table_end), gap, uint8_t{0xEE});
    set_le(out, 0, type, 2);
    set_le(out, 2, static_cast<uint32_t>(out.size()), 4);
    set_le(out, 10, zero_offset ? 0 : static_cast<uint32_t>(offset), 4);
    set_le(out, 14, info_size, 4);
    set_le(out, 18, static_cast<uint32_t>(width), 4);
    set_le(out, 22, static_cast<uint32_t>(height), 4);
    set_le(out, 26, 1, 2);
    set_le(out, 28, bits, 2);
    set_le(out, 30, compression, 4);
    set_le(out, 34, zero_size_image ? 0 : static_cast<uint32_t>(pixels.size()), 4);
    set_le(out, 38, pixels_per_metre, 4);
    set_le(out, 42, pixels_per_metre, 4);
    set_le(out, 46, clr_used, 4);
    set_le(out, 50, clr_important, 4);
    // Masks start at 54, just past a 40-byte header, so in a 108- or 124-byte header they fill its
    // mask fields.
    for (size_t i = 0; i < masks.size(); ++i) {
        set_le(out, 54 + 4 * i, masks[i], 4);
    }
    const auto table_at = static_cast<std::ptrdiff_t>(14 + info_size + masks_after);
    // A short table leaves the rest of its entries 0; a longer one is cut to `colours` entries.
    std::copy_n(table.begin(), std::min(table.size(), table_bytes), out.begin() + table_at);
    std::copy(pixels.begin(), pixels.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
}

Bytes colour_table(const std::vector<Rgb>& colours)
{
    Bytes out;
    for (const Rgb& c : colours) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    return out;
}

BmpFile bmp_picture(int width, int height, const Bytes& pixels, const std::vector<Rgb>& colours)
{
    constexpr uint32_t pixels_per_metre = 2835;  // 72 dots per inch
    BmpFile file;
    file.width = width;
    file.height = height;
    file.pixels_per_metre = pixels_per_metre;
    file.clr_used = 256;
    file.table = colour_table(colours);
    // Walks picture rows from the bottom up, so with height 2 row 1 is stored first, then row 0.
    for (int y = height - 1; y >= 0; --y) {
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        file.rows.insert(file.rows.end(), first, first + width);
    }
    return file;
}

} // namespace writers
