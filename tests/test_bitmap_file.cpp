// BMP files: the classic layout byte for byte, the variants image editors write, every
// refusal of a damaged file (each with a small file written here), and round trips
// through ImageMagick's convert.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/fault.h"
#include "testing/bmp_file.h"
#include "testing/files.h"

namespace {

using reef_testing::BmpFile;
using reef_testing::Rgb;

// Writes the file and hands its name on.
std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Reports a failed write without stopping the test and returns the name, so a call can sit
    // inside Load_Bitmap_File(...c_str()); the returned temporary lives until the end of that full
    // expression.
    EXPECT_TRUE(reef_testing::write_file(name, bytes)) << name;
    return name;
}

// Fills bytes counting up from start, wrapping through the uint8_t cast: sequence(4, 254) gives
// 254, 255, 0, 1, and sequence(1024, 0) repeats 0..255 four times, one colour table whose entry n
// holds bytes 4n..4n+3 mod 256.
std::vector<uint8_t> sequence(size_t count, int start = 1)
{
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<uint8_t>(start + static_cast<int>(i));
    }
    return out;
}

// A record that owns a buffer, released at the end of each test.
class BitmapFileTest : public ::testing::Test {
protected:
    // Runs after every test, failed assertions included. It frees the record's buffer, restores
    // the global display format that the 24-bit tests change, and clears any injected read fault
    // so that the next test reads normally.
    void TearDown() override
    {
        Unload_Bitmap_File(&record);
        dd_pixel_format = 16;
        platform::fault_clear();
    }

    // Zeroed so the buffer pointer starts null, which the first load and an unload of a
    // never-loaded record both depend on.
    BITMAP_FILE_TAG record = {};
};

// --- The classic layout -------------------------------------------------------

TEST_F(BitmapFileTest, EightBitPaletteIsReorderedAndFlaggedAndRowsComeTopFirst)
{
    BmpFile file;
    // 1024 bytes are 256 table entries of four bytes each.
    file.table.assign(1024, 0);
    const uint8_t entry5[4] = {10, 20, 30, 99};
    // Entry 5 is stored blue, green, red, then a fourth byte; the loader swaps it into red 30,
    // green 20, blue 10 and does not keep the 99.
    std::memcpy(&file.table[5 * 4], entry5, 4);
    file.rows = sequence(16);  // bottom row 1..8, top row 9..16
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("classic.bmp", file.bytes()).c_str()));

    EXPECT_EQ(30, record.palette[5].peRed);
    EXPECT_EQ(20, record.palette[5].peGreen);
    EXPECT_EQ(10, record.palette[5].peBlue);
    EXPECT_EQ(PC_NOCOLLAPSE, record.palette[5].peFlags);
    // Entry 200 was all zero in the file, yet it still gets the flag: every entry is flagged, not
    // only the nonzero ones.
    EXPECT_EQ(PC_NOCOLLAPSE, record.palette[200].peFlags);
    EXPECT_EQ(0x4D42, record.file_header.bfType);
    const uint32_t offset = record.file_header.bfOffBits;  // a packed field: read it by value
    // 1078 = 14 (file header) + 40 (information header) + 1024 (table).
    EXPECT_EQ(1078u, offset);
    EXPECT_EQ(8, record.info_header.biWidth);
    EXPECT_EQ(2, record.info_header.biHeight);
    EXPECT_EQ(8, record.info_header.biBitCount);
    // 8 pixels x 2 rows at one byte each; rows of 8 bytes need no padding, so the size equals the
    // pixel count.
    EXPECT_EQ(16u, record.info_header.biSizeImage);
    // The file stores the bottom row first; the buffer holds the top row (9..16) first.
    const std::vector<uint8_t> expected = {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(expected, std::vector<uint8_t>(record.buffer, record.buffer + 16));
}

TEST_F(BitmapFileTest, SixteenBitPixelsKeepTheirValuesAndOnlyTheRowOrderChanges)
{
    BmpFile file;
    file.width = 2;
    file.height = 3;
    file.bits = 16;
    // Rows bottom first: (0x0001, 0xF800), (0x07E0, 0x001F), (0xFFFF, 0x1234).
    file.rows = {0x01, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF, 0x34, 0x12};
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("sixteen.bmp", file.bytes()).c_str()));
    EXPECT_EQ(16, record.info_header.biBitCount);
    uint16_t pixels[6] = {};
    std::memcpy(pixels, record.buffer, sizeof pixels);
    // The third stored row comes first and values pass through unchanged, so 16-bit files are not
    // repacked for the display format.
    const uint16_t expected[6] = {0xFFFF, 0x1234, 0x07E0, 0x001F, 0x0001, 0xF800};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], pixels[i]) << i;
    }
}

TEST_F(BitmapFileTest, TwentyFourBitPixelsArePackedForTheDisplayFormatOfTheMoment)
{
    // One expected set of 16-bit values per display format: white, pure red and the mixed pixel.
    struct Case {
        int format;
        uint16_t white, red, mixed;
    };
    // mixed: blue 0x18, green 0x2C, red 0x48
    const Case cases[] = {
        {16, 0xFFFF, 0xF800, (0x18 >> 3) | ((0x2C >> 2) << 5) | ((0x48 >> 3) << 11)},
        {15, 0x7FFF, 0x7C00, (0x18 >> 3) | ((0x2C >> 3) << 5) | ((0x48 >> 3) << 10)},
        {8, 0, 0, 0},
    };
    BmpFile file;
    file.width = 4;
    file.height = 1;
    file.bits = 24;
    // Pixels are stored blue, green, red: 0, 0, 255 is pure red. Four pixels make 12 bytes,
    // already a multiple of 4, so the row has no padding.
    file.rows = {255, 255, 255, 0, 0, 255, 0x18, 0x2C, 0x48, 255, 255, 255};
    const std::string name = write_file("true_colour.bmp", file.bytes());
    for (const Case& c : cases) {
        // The loader reads this global at load time. For 16 the mixed pixel packs as 5.6.5: (0x48
        // >> 3) << 11 = 0x4800, (0x2C >> 2) << 5 = 0x160, 0x18 >> 3 = 3, total 0x4963. For 15 it
        // is 5.5.5 and gives 0x24A3.
        dd_pixel_format = c.format;
        // The same record is reloaded each round, so this also relies on a reload freeing the
        // previous buffer.
        ASSERT_EQ(1, Load_Bitmap_File(&record, name.c_str())) << c.format;
        // Even at format 8 the loaded depth reads 16, and the test expects every pixel to come out
        // 0.
        EXPECT_EQ(16, record.info_header.biBitCount);
        uint16_t pixels[4] = {};
        std::memcpy(pixels, record.buffer, sizeof pixels);
        EXPECT_EQ(c.white, pixels[0]) << c.format;
        EXPECT_EQ(c.red, pixels[1]) << c.format;
        EXPECT_EQ(c.mixed, pixels[2]) << c.format;
        EXPECT_EQ(c.white, pixels[3]) << c.format;
    }
}

TEST_F(BitmapFileTest, ReloadingReplacesThePictureAndUnloadingIsAlwaysSafe)
{
    // Unloading a record that never loaded, or a null record, still reports success.
    EXPECT_EQ(1, Unload_Bitmap_File(&record));  // empty: nothing happens
    EXPECT_EQ(1, Unload_Bitmap_File(nullptr));
    BmpFile small;
    small.rows = sequence(16);
    BmpFile larger;
    larger.width = 12;
    larger.height = 3;
    // 12 x 3 bytes from 100: stored rows 100..111, 112..123 and 124..135, the last being the top.
    larger.rows = sequence(36, 100);
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("small.bmp", small.bytes()).c_str()));
    // The first buffer goes back to the heap: the leak checker watches this.
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("larger.bmp", larger.bytes()).c_str()));
    EXPECT_EQ(12, record.info_header.biWidth);
    EXPECT_EQ(124, record.buffer[0]);  // top row starts with the last stored row
    EXPECT_EQ(1, Unload_Bitmap_File(&record));
    EXPECT_EQ(nullptr, record.buffer);
    // Unloading frees only the pixels; the header fields keep the last picture's values.
    EXPECT_EQ(12, record.info_header.biWidth);  // headers stay after an unload
    EXPECT_EQ(1, Unload_Bitmap_File(&record));
}

// --- What image editors write -------------------------------------------------

TEST_F(BitmapFileTest, VariantsBeyondTheClassicLayoutLoadToTheSamePicture)
{
    // A 5 x 3 8-bit picture: rows 5 bytes long, stored padded to 8.
    const std::vector<uint8_t> bottom_first = sequence(15);
    // Bottom-first rows 1..5, 6..10, 11..15 come out reversed, with the padding bytes dropped.
    const std::vector<uint8_t> top_first = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        void (*shape)(BmpFile&);
    };
    // Each case changes one aspect of an otherwise identical file, and every case must give the
    // same pixels, height and palette.
    const Case cases[] = {
        {"padded rows", [](BmpFile&) {}},
        {"size of the pixel data 0", [](BmpFile& f) { f.zero_size_image = true; }},
        {"108-byte header", [](BmpFile& f) { f.info_size = 108; }},
        {"124-byte header", [](BmpFile& f) { f.info_size = 124; }},
        {"no pixel offset", [](BmpFile& f) { f.zero_offset = true; }},
        {"top row first",
         [](BmpFile& f) {
             f.height = -3;
             f.rows = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
         }},
    };
    for (const Case& c : cases) {
        BmpFile file;
        file.width = 5;
        file.height = 3;
        // Table bytes count 0, 1, 2, ... so each entry's colour shows which bytes were read as
        // that entry.
        file.table = sequence(1024, 0);
        file.rows = bottom_first;
        c.shape(file);
        // A local record, unloaded at the end of each pass, because TearDown frees only the
        // member.
        BITMAP_FILE_TAG loaded = {};
        ASSERT_EQ(1, Load_Bitmap_File(&loaded, write_file("variant.bmp", file.bytes()).c_str())) << c.name;
        EXPECT_EQ(top_first, std::vector<uint8_t>(loaded.buffer, loaded.buffer + 15)) << c.name;
        EXPECT_EQ(3, loaded.info_header.biHeight) << c.name;
        EXPECT_EQ(2, loaded.palette[0].peRed) << c.name;  // table bytes 0, 1, 2, 3
        EXPECT_EQ(0, loaded.palette[0].peBlue) << c.name;
        Unload_Bitmap_File(&loaded);
    }
}

TEST_F(BitmapFileTest, PaddedTwentyFourAndSixteenBitRowsAreReadWithoutTheirPadding)
{
    // 9 bytes of pixels padded to 12 per row, so a loader that ignored padding would shift the
    // second row.
    BmpFile wide24;  // 3 pixels = 9 bytes, stored as 12
    wide24.width = 3;
    wide24.height = 2;
    wide24.bits = 24;
    // Bottom row red, green, blue; top row white, black and grey 8, 8, 8, which packs in 5.6.5 as
    // (8 >> 3) << 11 | (8 >> 2) << 5 | 8 >> 3 = 0x0841.
    wide24.rows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 8, 8, 8};
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("wide24.bmp", wide24.bytes()).c_str()));
    uint16_t pixels[6] = {};
    std::memcpy(pixels, record.buffer, sizeof pixels);
    const uint16_t expected24[6] = {0xFFFF, 0x0000, 0x0841, 0xF800, 0x07E0, 0x001F};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected24[i], pixels[i]) << i;
    }

    BmpFile odd16;  // 3 pixels = 6 bytes, stored as 8
    odd16.width = 3;
    odd16.height = 2;
    odd16.bits = 16;
    // Bottom row 1, 2, 3 and top row 4, 5, 6 as 16-bit values; 6 bytes per row are stored as 8.
    odd16.rows = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("odd16.bmp", odd16.bytes()).c_str()));
    const std::vector<uint8_t> expected16 = {4, 0, 5, 0, 6, 0, 1, 0, 2, 0, 3, 0};
    EXPECT_EQ(expected16, std::vector<uint8_t>(record.buffer, record.buffer + 12));
}

TEST_F(BitmapFileTest, AShortColourTableFillsTheRestWithBlack)
{
    BmpFile file;
    // The table holds two entries, so entries 2..255 must come from the loader rather than the
    // file.
    file.colours = 2;
    file.clr_used = 2;
    // Entry 1 is blue 40, green 50, red 60, and loads as red 60, blue 40.
    file.table = {1, 2, 3, 0, 40, 50, 60, 0};
    file.rows = std::vector<uint8_t>(16, 1);
    std::memset(&record.palette, 0x77, sizeof record.palette);
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("short_table.bmp", file.bytes()).c_str()));
    EXPECT_EQ(60, record.palette[1].peRed);
    EXPECT_EQ(40, record.palette[1].peBlue);
    EXPECT_EQ(0, record.palette[2].peRed | record.palette[2].peGreen | record.palette[2].peBlue);
    // The last entry lies past the file's table and still gets the flag.
    EXPECT_EQ(PC_NOCOLLAPSE, record.palette[255].peFlags);
    EXPECT_EQ(1, record.buffer[0]);
}

TEST_F(BitmapFileTest, HeaderFieldsTheFileDoesNotBearOutGiveWayToTheClassicLayout)
{
    // A 4 x 2 8-bit picture, bottom row 1..4, over a table whose every entry differs.
    auto entry = [](int i) {
        // Each channel is a different function of i, so every entry is distinct and any misread
        // table offset shows up as a wrong colour.
        return Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A)};
    };
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back(entry(i));
    }
    auto eight_bit = [&](void (*shape)(BmpFile&)) {
        BmpFile f;
        f.width = 4;
        f.table = reef_testing::colour_table(colours);
        f.rows = sequence(8);
        shape(f);
        return f.bytes();
    };
    // Overwrites a 4-byte little-endian field at a byte offset. In the standard layout used here,
    // offset 10 is the pixel offset, 14 the information header size, 18 the width, 22 the height
    // and 46 the colour count.
    auto patched32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        reef_testing::set_le(bytes, at, value, 4);
        return bytes;
    };
    // An unpatched 4 x 2 8-bit file that the cases below damage one field at a time.
    const std::vector<uint8_t> classic = eight_bit([](BmpFile&) {});
    BmpFile sixteen;
    sixteen.width = 2;
    sixteen.bits = 16;
    // Two 16-bit pixels per row make 4 bytes, so there is no padding.
    sixteen.rows = {1, 0, 2, 0, 3, 0, 4, 0};  // top row: 3, 4
    BmpFile sixteen_masks = sixteen;
    sixteen_masks.compression = 3;
    // Compression 3 with masks for 5.6.5 red, green and blue, stored after the 40-byte header.
    sixteen_masks.masks = {0xF800, 0x07E0, 0x001F};
    BmpFile twenty_four;
    twenty_four.width = 4;
    twenty_four.bits = 24;
    twenty_four.rows = std::vector<uint8_t>(12, 0);
    // The top row's first pixel is 0, 0, 255, pure red, expected as the 16-bit value 0xF800 in
    // little-endian bytes 0x00, 0xF8.
    twenty_four.rows.insert(twenty_four.rows.end(), {0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // top row: red, black

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int entry;                 // a palette entry that shows the table's reading, -1 none
        bool black;                // that entry lies past the table the file holds
        std::vector<uint8_t> top;  // the top row as loaded
    };
    // The 4 x 2 picture's top row is stored bytes 5..8.
    const std::vector<uint8_t> top8 = {5, 6, 7, 8};
    const Case cases[] = {
        // The pixel offset: used when it lies after the headers and inside the file.
        {"offset past the end", patched32(classic, 10, 0xFFFFFFFFu), 200, false, top8},
        {"offset inside the headers", patched32(classic, 10, 20), 200, false, top8},
        {"offset 0 over a short table", patched32(eight_bit([](BmpFile& f) { f.colours = f.clr_used = 16; }), 10, 0),
         15, false, top8},
        {"offset past the end over a short table",
         patched32(eight_bit([](BmpFile& f) { f.colours = f.clr_used = 16; }), 10, 0xFFFFFFFFu), 16, true, top8},
        {"offset after a gap, pixels ending the file", eight_bit([](BmpFile& f) { f.gap = 4; }), 255, false, top8},
        // The header size: one that exists, else 40.
        {"header size 0", patched32(classic, 14, 0), 255, false, top8},
        {"header size 12", patched32(classic, 14, 12), 255, false, top8},
        {"header size 41", patched32(classic, 14, 41), 255, false, top8},
        {"header size past the end", patched32(classic, 14, 0x7FFFFFF0u), 255, false, top8},
        {"header size 0 and no offset", patched32(patched32(classic, 14, 0), 10, 0), 255, false, top8},
        {"124-byte header", eight_bit([](BmpFile& f) { f.info_size = 124; }), 255, false, top8},
        // The colour count: taken when it fits between the header and the pixels, except
        // that the room of exactly a full table is a full table.
        {"count 16 over a full table", patched32(classic, 46, 16), 200, false, top8},
        {"count 16 over a full table after a 108-byte header",
         patched32(eight_bit([](BmpFile& f) { f.info_size = 108; }), 46, 16), 200, false, top8},
        {"count 300", patched32(classic, 46, 300), 255, false, top8},
        {"count past any table and no offset", patched32(patched32(classic, 46, 0xFFFFFFFFu), 10, 0), 255, false, top8},
        {"count 0 over a table of 16", eight_bit([](BmpFile& f) { f.colours = 16; }), 16, true, top8},
        {"count 2 with room to spare", eight_bit([](BmpFile& f) { f.colours = 3; f.clr_used = 2; }), 2, true, top8},
        {"count 256 after a gap", eight_bit([](BmpFile& f) { f.gap = 64; }), 255, false, top8},
        {"every field junk",
         patched32(patched32(patched32(classic, 10, 0xFFFFFFFFu), 14, 0), 46, 0xFFFFFFFFu), 200, false, top8},
        // Run-length codes and other depths.
        {"coded, offset past the end",
         patched32(eight_bit([](BmpFile& f) {
                       // Run-length coding of 8-bit pixels, which the loader expands before the
                       // rows are reordered.
                       f.compression = 1;
                       f.raw_pixels = {4, 7, 0, 0, 2, 9, 2, 8, 0, 1};  // bottom row 7s, then 9 9 8 8
                   }),
                   10,
                   0xFFFFFFFFu),
         255, false, {9, 9, 8, 8}},
        {"16-bit, offset past the end", patched32(sixteen.bytes(), 10, 0xFFFFFFFFu), -1, false, {3, 0, 4, 0}},
        {"16-bit bit fields, offset inside the masks", patched32(sixteen_masks.bytes(), 10, 60), -1, false,
         {3, 0, 4, 0}},
        {"24-bit, header size 0", patched32(twenty_four.bytes(), 14, 0), -1, false, {0x00, 0xF8, 0, 0, 0, 0, 0, 0}},
    };
    // Every case must load, give the expected top row and, where an entry is named, either that
    // entry's colour from the table or black.
    for (const Case& c : cases) {
        // One record for all cases, each load replacing the last picture.
        ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("junk.bmp", c.bytes).c_str())) << c.name;
        EXPECT_EQ(c.top, std::vector<uint8_t>(record.buffer, record.buffer + c.top.size())) << c.name;
        if (c.entry >= 0) {
            const Rgb want = c.black ? Rgb{0, 0, 0} : entry(c.entry);
            // Copied out before the comparisons.
            const PALETTEENTRY got = record.palette[c.entry];
            EXPECT_EQ(want.r, got.peRed) << c.name << ", entry " << c.entry;
            EXPECT_EQ(want.g, got.peGreen) << c.name << ", entry " << c.entry;
            EXPECT_EQ(want.b, got.peBlue) << c.name << ", entry " << c.entry;
        }
    }
}

TEST_F(BitmapFileTest, RunLengthCodedPicturesExpandAndBadCodesStayInside)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        std::vector<uint8_t> top_first;  // 4 x 3
    };
    // Codes are pairs: count then index for a run, 0 then 0 for a line end, 0 then 1 for the
    // picture end, 0 then 2 then dx, dy for a move, and 0 then n for n literal bytes padded to an
    // even length. In the first case, 4 sevens fill the bottom row, 8 8 9 9 fills the next and a
    // single 5 starts the top, so the top-first buffer reads 5 0 0 0, 8 8 9 9, 7 7 7 7.
    const Case cases[] = {
        {"runs and line ends", {4, 7, 0, 0, 2, 8, 2, 9, 0, 0, 1, 5, 0, 1},
         {5, 0, 0, 0, 8, 8, 9, 9, 7, 7, 7, 7}},
        {"literal runs, odd ones padded", {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 0, 4, 5, 6, 7, 8, 0, 1},
         {0, 0, 0, 0, 5, 6, 7, 8, 1, 2, 3, 4}},
        {"a move", {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0}},
        {"runs past the row are cut off", {9, 3, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 0, 1},
         {0, 0, 0, 0, 1, 2, 3, 4, 3, 3, 3, 3}},
        {"moves past the picture end it", {1, 1, 0, 2, 0, 200, 9, 9, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"a literal cut short by the file", {1, 4, 0, 0, 0, 200, 6, 7}, {0, 0, 0, 0, 6, 7, 0, 0, 4, 0, 0, 0}},
        {"a move cut short by the file", {2, 4, 0, 2, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0}},
    };
    // Pixels the codes never reach stay 0 in every expected result, and codes that would run off
    // the picture or the file stop without writing outside the 12 bytes.
    for (const Case& c : cases) {
        BmpFile file;
        file.width = 4;
        file.height = 3;
        file.compression = 1;
        file.raw_pixels = c.code;
        ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("coded.bmp", file.bytes()).c_str())) << c.name;
        EXPECT_EQ(c.top_first, std::vector<uint8_t>(record.buffer, record.buffer + 12)) << c.name;
    }
}

// --- Refusals -----------------------------------------------------------------

TEST_F(BitmapFileTest, DamagedFilesAreRefusedAndTheRecordKeepsItsPicture)
{
    BmpFile good;
    good.table = sequence(1024, 0);
    good.rows = sequence(16);
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("good.bmp", good.bytes()).c_str()));
    // A whole copy of the record, so a refused load can be checked for changing any header,
    // palette entry or the buffer pointer.
    const BITMAP_FILE_TAG before = record;
    // The pixel bytes themselves, in case a refused load wrote into the old buffer.
    const std::vector<uint8_t> pixels_before(record.buffer, record.buffer + 16);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto shaped = [](void (*shape)(BmpFile&)) {
        BmpFile f;
        f.rows = sequence(16);
        shape(f);
        return f.bytes();
    };
    // Truncates a file to keep bytes, for files cut short at a chosen point.
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    auto patched32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        reef_testing::set_le(bytes, at, value, 4);
        return bytes;
    };
    const std::vector<uint8_t> classic = good.bytes();
    const std::vector<uint8_t> cases_24 = shaped([](BmpFile& f) { f.bits = 24; });
    // Among these, a height of 0x80000000 is the lowest 32-bit int, whose negation overflows; two
    // sizes of 0x40000000 multiply to 2^60; and 16384 x 16384 passes the size limit but needs far
    // more pixels than the file holds.
    const Case cases[] = {
        {"empty file", {}},
        {"not BM", shaped([](BmpFile& f) { f.type = 0x4142; })},
        {"1 bit", shaped([](BmpFile& f) { f.bits = 1; })},
        {"4 bits", shaped([](BmpFile& f) { f.bits = 4; })},
        {"32 bits", shaped([](BmpFile& f) { f.bits = 32; })},
        {"cut in the file header", cut(classic, 10)},
        {"cut in the information header", cut(classic, 30)},
        {"cut in the colour table", cut(classic, 54 + 500)},
        {"cut in the pixels", cut(classic, classic.size() - 5)},
        {"cut in the pixels, offset past the end", patched32(cut(classic, classic.size() - 1), 10, 0xFFFFFFFFu)},
        {"cut in the pixels, offset 0", patched32(cut(classic, classic.size() - 1), 10, 0)},
        {"cut in the pixels after a gap", cut(shaped([](BmpFile& f) { f.gap = 40; }), 1078 + 40 + 15)},
        {"24-bit cut in the pixels", cut(cases_24, cases_24.size() - 1)},
        {"width 0", shaped([](BmpFile& f) { f.width = 0; })},
        {"height 0", shaped([](BmpFile& f) { f.height = 0; })},
        {"negative width", patched32(classic, 18, static_cast<uint32_t>(-8))},
        {"width above 16384", patched32(classic, 18, 16385)},
        {"height above 16384", patched32(classic, 22, 100000)},
        {"lowest height", patched32(classic, 22, 0x80000000u)},
        {"sizes whose product overflows", patched32(patched32(classic, 18, 0x40000000u), 22, 0x40000000u)},
        {"large sizes in a small file", patched32(patched32(classic, 18, 16384), 22, 16384)},
        {"run-length coded 24-bit", shaped([](BmpFile& f) { f.bits = 24; f.compression = 1; })},
        {"run-length coded top-down", shaped([](BmpFile& f) { f.height = -2; f.compression = 1; })},
        {"4-bit run-length coding", shaped([](BmpFile& f) { f.compression = 2; })},
        {"bit fields on 8 bits", shaped([](BmpFile& f) { f.compression = 3; })},
        {"unknown compression", shaped([](BmpFile& f) { f.compression = 9; })},
    };
    for (const Case& c : cases) {
        // Every damaged file must be refused and leave the earlier picture entirely in place.
        EXPECT_EQ(0, Load_Bitmap_File(&record, write_file("damaged.bmp", c.bytes).c_str())) << c.name;
        EXPECT_EQ(before.buffer, record.buffer) << c.name;
        EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record)) << c.name;
        EXPECT_EQ(pixels_before, std::vector<uint8_t>(record.buffer, record.buffer + 16)) << c.name;
    }
    EXPECT_EQ(0, Load_Bitmap_File(&record, "no_such_file.bmp"));
    // A directory opens under some systems but has no bytes to read, and must be refused like a
    // missing file.
    EXPECT_EQ(0, Load_Bitmap_File(&record, "."));  // a directory has no picture
    EXPECT_EQ(0, Load_Bitmap_File(&record, nullptr));
    // good.bmp exists and loads, so only the null record is left to cause the refusal.
    EXPECT_EQ(0, Load_Bitmap_File(nullptr, "good.bmp"));
    EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record));
}

TEST_F(BitmapFileTest, AReadThatFailsLeavesTheRecordAsItWas)
{
    BmpFile first;
    first.rows = sequence(16);
    // The picture that every failing load below must leave behind.
    ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("first.bmp", first.bytes()).c_str()));
    const BITMAP_FILE_TAG before = record;
    const std::vector<uint8_t> pixels_before(record.buffer, record.buffer + 16);

    BmpFile classic;
    classic.table = sequence(1024, 0);
    classic.rows = sequence(16, 100);
    // 4 pixels x 3 bytes = 12 bytes per row, no padding.
    BmpFile true_colour;  // read through a block of its own, then packed
    true_colour.width = 4;
    true_colour.bits = 24;
    true_colour.rows = sequence(24);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A classic 8-bit file is read as file header, information header, table and pixels; a
        // 24-bit file has no table, so its pixels are the third read.
        int reads_before;  // reads that succeed before the one that fails
    };
    const Case cases[] = {
        {"the file header", classic.bytes(), 0},
        {"the information header", classic.bytes(), 1},
        {"the colour table", classic.bytes(), 2},
        {"the pixels, the last read", classic.bytes(), 3},
        {"24-bit pixels, the last read", true_colour.bytes(), 2},
    };
    for (const Case& c : cases) {
        const std::string name = write_file("failing.bmp", c.bytes);
        // Arms a failure of the read named "bitmap.read" after c.reads_before successful reads.
        platform::fault_inject("bitmap.read", 1, c.reads_before);
        EXPECT_EQ(0, Load_Bitmap_File(&record, name.c_str())) << c.name;
        EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record)) << c.name;
        // The old buffer must survive a failure at any read.
        ASSERT_NE(nullptr, record.buffer) << c.name;
        EXPECT_EQ(pixels_before, std::vector<uint8_t>(record.buffer, record.buffer + 16)) << c.name;
    }
    // Once the reads work again the same record takes the file, twice over.
    for (int round = 0; round < 2; ++round) {
        // Relies on no fault being left armed after the loop. Stored rows are 100..107 and
        // 108..115, so the top row starts at 108.
        ASSERT_EQ(1, Load_Bitmap_File(&record, write_file("failing.bmp", classic.bytes()).c_str())) << round;
        EXPECT_EQ(108, record.buffer[0]) << round;
        EXPECT_EQ(6, record.palette[1].peRed) << round;  // table bytes 4, 5, 6, 7
    }
}

// --- Flip_Bitmap --------------------------------------------------------------

TEST(FlipBitmap, EveryRowEndsInItsMirroredPlace)
{
    struct Case {
        int bytes_per_line;
        int height;
    };
    // Rows of whole words, of words and a tail, and shorter than a word.
    const Case cases[] = {{4, 1}, {4, 2}, {3, 5}, {6, 4}, {16, 2}, {2501, 3}};
    for (const Case& c : cases) {
        std::vector<uint8_t> image(static_cast<size_t>(c.bytes_per_line * c.height));
        for (size_t i = 0; i < image.size(); ++i) {
            // The row index times 31, plus a small position term, makes each row differ from the
            // others, so a row landing in the wrong place is caught.
            image[i] = static_cast<uint8_t>(i / static_cast<size_t>(c.bytes_per_line) * 31 + i % 7);
        }
        const std::vector<uint8_t> original = image;
        // Row r must end up holding what row height-1-r held; with one row the image stays as it
        // was.
        ASSERT_EQ(1, Flip_Bitmap(image.data(), c.bytes_per_line, c.height));
        for (int row = 0; row < c.height; ++row) {
            const auto* got = &image[static_cast<size_t>(row * c.bytes_per_line)];
            const auto* want = &original[static_cast<size_t>((c.height - 1 - row) * c.bytes_per_line)];
            EXPECT_EQ(0, std::memcmp(got, want, static_cast<size_t>(c.bytes_per_line)))
                << c.bytes_per_line << "x" << c.height << " row " << row;
        }
    }
    // A null image or a negative line length is refused with 0.
    EXPECT_EQ(0, Flip_Bitmap(nullptr, 4, 2));
    uint8_t one = 7;
    EXPECT_EQ(0, Flip_Bitmap(&one, -1, 2));
    // A height of 0 is accepted and touches no byte, as the next line checks.
    EXPECT_EQ(1, Flip_Bitmap(&one, 1, 0));
    EXPECT_EQ(7, one);
}

// --- Round trips through a standard tool --------------------------------------

bool have_convert()
{
    // std::system returns 0 only when the shell ran the command and it exited with 0; all output
    // goes to /dev/null.
    return std::system("convert -version > /dev/null 2>&1") == 0;
}

// A 13 x 7 picture of 91 distinct colours (too many for a 4-bit file) and odd rows.
constexpr int round_width = 13;
constexpr int round_height = 7;

// Channels come from different multipliers of x and y, wrapping through uint8_t, so neighbouring
// pixels differ in every channel.
Rgb source_pixel(int x, int y)
{
    return Rgb{static_cast<uint8_t>(x * 19 + y * 7), static_cast<uint8_t>(x * 5 + y * 31),
               static_cast<uint8_t>(x * 11 + y * 3 + 40)};
}

// Scales each channel by its maximum over 255 with integer truncation instead of shifting: red 200
// gives 200 * 31 / 255 = 24, where 200 >> 3 would give 25. Red sits at bit 11 for 5.6.5 and at bit
// 10 for 5.5.5.
uint16_t tool_packing(const Rgb& p, bool six_bit_green)
{
    const int green_max = six_bit_green ? 63 : 31;
    const int red_shift = six_bit_green ? 11 : 10;
    return static_cast<uint16_t>(((p.r * 31 / 255) << red_shift) | ((p.g * green_max / 255) << 5) | (p.b * 31 / 255));
}

std::string write_source_picture()
{
    // A binary PPM header: width, height and maximum value 255, followed by red, green, blue bytes
    // row by row, top row first.
    std::string text = "P6 " + std::to_string(round_width) + " " + std::to_string(round_height) + " 255\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    for (int y = 0; y < round_height; ++y) {
        for (int x = 0; x < round_width; ++x) {
            const Rgb p = source_pixel(x, y);
            bytes.insert(bytes.end(), {p.r, p.g, p.b});
        }
    }
    return write_file("source.ppm", bytes);
}

TEST_F(BitmapFileTest, PicturesWrittenByConvertLoadToTheirPixels)
{
    if (!have_convert()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const std::string source = write_source_picture();
    // How a loaded pixel is checked: through the palette, against the tool's packing for 5.6.5 or
    // 5.5.5, or against the loader's own 5.6.5 packing.
    enum class Kind { indexed, rgb565, rgb555, true_colour };
    struct Case {
        const char* name;
        const char* options;
        Kind kind;
    };
    const Case cases[] = {
        {"8-bit, classic header, uncompressed", "-type Palette -compress None BMP3:", Kind::indexed},
        {"8-bit, classic header, run-length coded", "-type Palette BMP3:", Kind::indexed},
        {"8-bit, long header", "-type Palette -compress None BMP:", Kind::indexed},
        {"16-bit 5.6.5", "-define bmp:subtype=RGB565 BMP:", Kind::rgb565},
        {"16-bit 5.5.5", "-define bmp:subtype=RGB555 BMP:", Kind::rgb555},
        {"24-bit, classic header", "-type TrueColor BMP3:", Kind::true_colour},
        {"24-bit, long header", "-type TrueColor BMP:", Kind::true_colour},
    };
    for (const Case& c : cases) {
        const std::string command =
            std::string("convert ") + source + " " + c.options + "converted.bmp > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        // Reset on every pass so the 24-bit cases are packed as 5.6.5, matching RGB16Bit565 below.
        dd_pixel_format = 16;
        ASSERT_EQ(1, Load_Bitmap_File(&record, "converted.bmp")) << c.name;
        ASSERT_EQ(round_width, record.info_header.biWidth) << c.name;
        // A reported height equal to the picture's means the rows, stored either way in the file,
        // came out with a positive height.
        ASSERT_EQ(round_height, record.info_header.biHeight) << c.name;
        int mismatches = 0;
        for (int y = 0; y < round_height; ++y) {
            for (int x = 0; x < round_width; ++x) {
                const Rgb want = source_pixel(x, y);
                const size_t i = static_cast<size_t>(y * round_width + x);
                uint16_t pixel = 0;
                // Only the 16-bit buffers hold two bytes per pixel; an 8-bit buffer holds one
                // palette index.
                if (c.kind != Kind::indexed) {
                    std::memcpy(&pixel, record.buffer + 2 * i, 2);
                }
                bool same = false;
                switch (c.kind) {
                case Kind::indexed: {
                    const PALETTEENTRY& e = record.palette[record.buffer[i]];
                    // Indexed pictures must match exactly, so every source colour has to survive
                    // in the palette unchanged.
                    same = e.peRed == want.r && e.peGreen == want.g && e.peBlue == want.b;
                    break;
                }
                case Kind::true_colour:
                    same = pixel == RGB16Bit565(want.r, want.g, want.b);
                    break;
                case Kind::rgb565:
                case Kind::rgb555:
                    // 16-bit files keep the tool's own packing, which scales rather than shifts.
                    same = pixel == tool_packing(want, c.kind == Kind::rgb565);
                    break;
                }
                // Mismatches are counted so that a wrong case reports one number rather than 91
                // failures.
                mismatches += same ? 0 : 1;
            }
        }
        EXPECT_EQ(0, mismatches) << c.name;
    }
}

} // namespace
