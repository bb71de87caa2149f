// The palette: the working copy kept in step with the device palette (and the screen),
// rotation, the blinker table and its timing, and the harmless paths without a device
// palette.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/display.h"
#include "testing/display_fixture.h"

namespace {

// Compares all four fields, peFlags included, so two entries that differ only in their flags count
// as different.
bool same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// Reads from the device palette lpddpal, not from the working copy `palette`. If the read fails, a
// non-fatal failure is recorded and an all-zero entry is returned, so the calling test carries on.
PALETTEENTRY device_entry(int index)
{
    PALETTEENTRY e = {};
    EXPECT_TRUE(platform::palette_get_entries(lpddpal, index, 1, &e));
    return e;
}

// Sets one entry, then reads it back from the working copy and from the device.
void expect_set_and_read_back(int index, const PALETTEENTRY& entry)
{
    EXPECT_EQ(1, Set_Palette_Entry(index, &entry));
    PALETTEENTRY read = {};
    EXPECT_EQ(1, Get_Palette_Entry(index, &read));
    EXPECT_TRUE(same(entry, read));
    // The device is checked as well as Get_Palette_Entry because that call answers from the
    // working copy, which the blinker tests show can differ from the device.
    EXPECT_TRUE(same(entry, device_entry(index)));
}

// A palette whose every entry differs from every other.
void install_ramp()
{
    PALETTEENTRY ramp[256];
    for (int i = 0; i < 256; ++i) {
        // Red alone differs for every index (entry 10 is {10, 245, 5}), so any entry moved by a
        // rotation or a stray write shows up as a wrong red value.
        ramp[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2),
                               PC_NOCOLLAPSE};
    }
    Set_Palette(ramp);
}

class PaletteTest : public reef_testing::DisplayFixture {
protected:
    void SetUp() override
    {
        reef_testing::DisplayFixture::SetUp();
        // An 8-bit mode is what gives a device palette; NoDevicePaletteTest shows that a 16-bit
        // mode leaves lpddpal null.
        ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
        // Installed after DDraw_Init so the ramp reaches the device too, and every test starts
        // from the same colours on both sides.
        install_ramp();
    }
};

// The blinker table is process-wide and cleared only by the very first call; this must
// stay the first test of the program that touches it.
TEST_F(PaletteTest, TheFirstBlinkerCallStartsFromAnEmptyTable)
{
    PALETTEENTRY before[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, before));
    // Running an empty table returns 1 and writes no device entry, which the memcmp below checks.
    EXPECT_EQ(1, Blink_Colors(BLINK_RUN, nullptr, 0));
    PALETTEENTRY after[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, after));
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    // Deleting slot 0 answers -1, meaning slot 0 is free, so nothing was left in the table.
    EXPECT_EQ(-1, Blink_Colors(BLINK_DELETE, nullptr, 0));
}

TEST_F(PaletteTest, EntriesAndWholePalettesReachTheDeviceAndComeBack)
{
    expect_set_and_read_back(29, {10, 200, 30, PC_NOCOLLAPSE});

    PALETTEENTRY saved[256];
    EXPECT_EQ(1, Save_Palette(saved));
    // Save_Palette copies the working copy exactly, flags included.
    EXPECT_EQ(0, std::memcmp(saved, palette, sizeof saved));
    PALETTEENTRY device[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, device));
    EXPECT_EQ(0, std::memcmp(device, palette, sizeof device));

    // Installing the working palette itself must not scramble it.
    EXPECT_EQ(1, Set_Palette(palette));
    EXPECT_EQ(0, std::memcmp(saved, palette, sizeof saved));
}

TEST_F(PaletteTest, AChangedEntryRecoloursTheScreenWithoutTouchingItsPixels)
{
    // The pixels hold index 7, so each Set_Palette_Entry below changes the captured colour without
    // the surface being drawn again.
    ASSERT_EQ(1, DDraw_Fill_Surface(lpddsprimary, 7));
    std::vector<uint8_t> rgb(640 * 480 * 3);
    const PALETTEENTRY red = {255, 0, 0, PC_NOCOLLAPSE};
    Set_Palette_Entry(7, &red);
    // The capture is three bytes per pixel in red, green, blue order, so rgb[0] and rgb[1] are the
    // red and green of the top-left pixel.
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    EXPECT_EQ(255, rgb[0]);
    EXPECT_EQ(0, rgb[1]);
    const PALETTEENTRY blue = {0, 0, 255, PC_NOCOLLAPSE};
    Set_Palette_Entry(7, &blue);
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    // (240 * 640 + 320) * 3 = 461760 is the red byte of the centre pixel; +2 is its blue byte.
    EXPECT_EQ(0, rgb[(240 * 640 + 320) * 3]);
    EXPECT_EQ(255, rgb[(240 * 640 + 320) * 3 + 2]);
}

TEST_F(PaletteTest, TheLastEntryIsSetShownAndReadBack)
{
    // Entry 254 is kept to show that writing the last entry does not spill into its neighbour.
    const PALETTEENTRY before = palette[254];
    expect_set_and_read_back(255, {255, 255, 255, PC_NOCOLLAPSE});
    EXPECT_TRUE(same(before, palette[254]));

    ASSERT_EQ(1, DDraw_Fill_Surface(lpddsprimary, 255));
    std::vector<uint8_t> rgb(640 * 480 * 3);
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    // (479 * 640 + 639) * 3 = 921597, so the three bytes checked are the last three of the
    // 921600-byte capture, the bottom-right pixel.
    const size_t last = (479 * 640 + 639) * 3;
    EXPECT_EQ(255, rgb[last]);
    EXPECT_EQ(255, rgb[last + 1]);
    EXPECT_EQ(255, rgb[last + 2]);
}

TEST_F(PaletteTest, RotationMovesTheRangeUpOneAndWrapsTheTop)
{
    PALETTEENTRY before[256];
    Save_Palette(before);
    // Each entry in 10..12 moves up one index and the top one wraps to the bottom: with the ramp,
    // reds 10, 11, 12 become 12, 10, 11.
    EXPECT_EQ(1, Rotate_Colors(10, 12));
    EXPECT_TRUE(same(before[12], palette[10]));
    EXPECT_TRUE(same(before[10], palette[11]));
    EXPECT_TRUE(same(before[11], palette[12]));
    EXPECT_TRUE(same(before[9], palette[9]));
    EXPECT_TRUE(same(before[13], palette[13]));
    PALETTEENTRY device[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, device));
    // The rotation is written to the device as well as to the working copy.
    EXPECT_EQ(0, std::memcmp(device, palette, sizeof device));

    Save_Palette(before);
    // A one-entry range rotates onto itself, so these two calls change nothing; only the
    // whole-palette rotation that follows does.
    EXPECT_EQ(1, Rotate_Colors(40, 40));
    EXPECT_EQ(1, Rotate_Colors(255, 255));
    EXPECT_EQ(1, Rotate_Colors(0, 255));
    EXPECT_TRUE(same(before[255], palette[0]));
    EXPECT_TRUE(same(before[0], palette[1]));
    // Ranges that are not ranges of the palette change nothing.
    Save_Palette(before);
    // An end past 255, a start below 0, or a start above the end is still answered with 1, but no
    // entry moves.
    EXPECT_EQ(1, Rotate_Colors(250, 300));
    EXPECT_EQ(1, Rotate_Colors(-5, 3));
    EXPECT_EQ(1, Rotate_Colors(20, 10));
    EXPECT_EQ(0, std::memcmp(before, palette, sizeof before));
}

TEST_F(PaletteTest, IndexesOutsideThePaletteAreIgnored)
{
    PALETTEENTRY before[256];
    Save_Palette(before);
    const PALETTEENTRY white = {255, 255, 255, 0};
    PALETTEENTRY out = {1, 2, 3, 4};
    // An out-of-range index still answers 1, yet neither palette changes.
    EXPECT_EQ(1, Set_Palette_Entry(256, &white));
    EXPECT_EQ(1, Set_Palette_Entry(-1, &white));
    EXPECT_EQ(1, Get_Palette_Entry(300, &out));
    // Get_Palette_Entry left `out` as it was, so peRed is still the 1 it was given.
    EXPECT_EQ(1, out.peRed);
    EXPECT_EQ(0, std::memcmp(before, palette, sizeof before));
}

// --- Blinkers -----------------------------------------------------------------

constexpr PALETTEENTRY on_colour = {250, 250, 0, PC_NOCOLLAPSE};
// Neither colour occurs in the ramp (the entry with red 250 has green 5, and the one with red 0
// has green 255), so a device entry matching either one was written by a blinker.
constexpr PALETTEENTRY off_colour = {0, 0, 90, PC_NOCOLLAPSE};

BLINKER_TYP blinker(int index, int on_ticks, int off_ticks)
{
    BLINKER_TYP light = {};
    light.color_index = index;
    light.on_color = on_colour;
    light.off_color = off_colour;
    light.on_ticks = on_ticks;
    light.off_ticks = off_ticks;
    light.tick_count = 77;   // ignored: an added blinker starts counting from 0
    light.blink_state = 1;   // ignored: an added blinker starts off
    return light;
}

TEST_F(PaletteTest, ABlinkerAlternatesOnItsPhaseLengths)
{
    struct Case {
        int index;
        int on_ticks, off_ticks;
        const char* shown;  // after each run command: 1 = on colour, 0 = off colour
    };
    // For on 2, off 3, the blinker is shown off at add with its count at 0. Each run adds one tick
    // and switches when the count reaches the current phase length, restarting from 0. Runs 1 and
    // 2 stay off (counts 1 and 2), run 3 reaches 3 and switches on, run 5 reaches 2 and switches
    // off, and run 8 switches on again.
    const Case cases[] = {
        {7, 2, 3, "0011000110"},
        {7, 1, 1, "1010101010"},
        {7, 0, -4, "1010101010"},  // lengths of 1 or less switch at every run command
        {7, 3, 1, "1110111011"},
        {255, 2, 3, "0011000110"},  // the first and last entries blink like any other
        {0, 2, 3, "0011000110"},
    };
    for (const Case& c : cases) {
        BLINKER_TYP light = blinker(c.index, c.on_ticks, c.off_ticks);
        const int id = Blink_Colors(BLINK_ADD, &light, 0);
        // Slot 0 is expected every time, because the table starts each test empty and each case
        // deletes its blinker before the next is added.
        ASSERT_EQ(0, id);
        // Adding shows the off colour on the device at once, before any run command.
        EXPECT_TRUE(same(off_colour, device_entry(c.index))) << c.index;
        for (int run = 0; run < 10; ++run) {
            Blink_Colors(BLINK_RUN, nullptr, 0);
            const bool on = same(on_colour, device_entry(c.index));
            EXPECT_EQ(c.shown[run] == '1', on)
                << "entry " << c.index << ", " << c.on_ticks << "/" << c.off_ticks << " run " << run + 1;
        }
        // Every test deletes what it adds, because the table outlives the fixture and later tests
        // expect to get slot 0.
        EXPECT_EQ(id, Blink_Colors(BLINK_DELETE, nullptr, id));
    }
}

TEST_F(PaletteTest, BlinkersLeaveTheWorkingCopyUntilARotationReadsTheDevice)
{
    const PALETTEENTRY held = palette[7];
    BLINKER_TYP light = blinker(7, 2, 1);
    const int id = Blink_Colors(BLINK_ADD, &light, 0);
    Blink_Colors(BLINK_RUN, nullptr, 0);  // switches on
    ASSERT_TRUE(same(on_colour, device_entry(7)));
    PALETTEENTRY read = {};
    Get_Palette_Entry(7, &read);
    // The working copy still holds the ramp colour while the device shows the on colour.
    EXPECT_TRUE(same(held, read));

    // The range 20..22 does not include 7, yet afterwards palette[7] holds the blinker's colour,
    // so the rotation reread the whole working copy from the device.
    Rotate_Colors(20, 22);
    EXPECT_TRUE(same(on_colour, palette[7]));
    Blink_Colors(BLINK_DELETE, nullptr, id);
    EXPECT_TRUE(same(on_colour, device_entry(7)));  // deleting keeps the colour shown
}

TEST_F(PaletteTest, UpdatingKeepsThePhaseAndShowsItsNewColour)
{
    for (const int index : {9, 255}) {
        BLINKER_TYP light = blinker(index, 3, 2);
        const int id = Blink_Colors(BLINK_ADD, &light, 0);
        Blink_Colors(BLINK_RUN, nullptr, 0);
        Blink_Colors(BLINK_RUN, nullptr, 0);  // on, count 0
        Blink_Colors(BLINK_RUN, nullptr, 0);  // on, count 1
        // The update names index 200, but the checks below show the blinker keeps its own entry
        // and leaves entry 200 alone; only the colours and lengths are taken.
        BLINKER_TYP change = blinker(200, 3, 2);
        change.on_color = PALETTEENTRY{1, 2, 3, 0};
        EXPECT_EQ(id, Blink_Colors(BLINK_UPDATE, &change, id));
        EXPECT_TRUE(same(change.on_color, device_entry(index))) << index;  // still its entry, still on
        EXPECT_TRUE(same(palette[200], device_entry(200))) << index;
        // The tick count carried over the update: with on 3 the switch to off comes on the fifth
        // run, just as without an update.
        Blink_Colors(BLINK_RUN, nullptr, 0);  // count 2: still on
        EXPECT_TRUE(same(change.on_color, device_entry(index))) << index;
        Blink_Colors(BLINK_RUN, nullptr, 0);  // count 3: off
        EXPECT_TRUE(same(off_colour, device_entry(index))) << index;
        EXPECT_EQ(id, Blink_Colors(BLINK_DELETE, nullptr, id));
    }
}

TEST_F(PaletteTest, FreeSlotsFullTablesAndUnknownCommandsAnswerAsDocumented)
{
    BLINKER_TYP light = blinker(3, 1, 1);
    // Slot 5 is free, 256 is past the table and -1 is below it, so deleting or updating any of
    // them answers -1.
    EXPECT_EQ(-1, Blink_Colors(BLINK_DELETE, nullptr, 5));
    EXPECT_EQ(-1, Blink_Colors(BLINK_UPDATE, &light, 5));
    EXPECT_EQ(-1, Blink_Colors(BLINK_DELETE, nullptr, 256));
    EXPECT_EQ(-1, Blink_Colors(BLINK_UPDATE, &light, -1));
    // An unknown command answers 1 and does nothing.
    EXPECT_EQ(1, Blink_Colors(99, &light, 0));

    for (int i = 0; i < 256; ++i) {
        // The table has 256 slots, handed out in order from 0.
        ASSERT_EQ(i, Blink_Colors(BLINK_ADD, &light, 0));
    }
    BLINKER_TYP extra = blinker(4, 1, 1);
    const PALETTEENTRY entry4 = device_entry(4);
    // A full table answers 1 and writes nothing, which is why entry 4 still shows its old colour.
    EXPECT_EQ(1, Blink_Colors(BLINK_ADD, &extra, 0));  // full: nothing added
    EXPECT_TRUE(same(entry4, device_entry(4)));
    // The lowest free slot is handed out again.
    EXPECT_EQ(17, Blink_Colors(BLINK_DELETE, nullptr, 17));
    EXPECT_EQ(17, Blink_Colors(BLINK_ADD, &extra, 0));
    // The table is emptied so that later tests start from slot 0.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(i, Blink_Colors(BLINK_DELETE, nullptr, i));
    }
}

TEST_F(PaletteTest, ABlinkerOnAnIndexOutsideThePaletteTouchesNothing)
{
    PALETTEENTRY before[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, before));
    BLINKER_TYP light = blinker(300, 1, 1);
    // An index outside the palette is still given a slot, but adding, running and updating it
    // leave every device entry as it was.
    const int id = Blink_Colors(BLINK_ADD, &light, 0);
    Blink_Colors(BLINK_RUN, nullptr, 0);
    EXPECT_EQ(id, Blink_Colors(BLINK_UPDATE, &light, id));
    PALETTEENTRY after[256];
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, after));
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    Blink_Colors(BLINK_DELETE, nullptr, id);
}

// --- Without a device palette -------------------------------------------------

// Before the display starts, and on a 16-bit display, there is no device palette:
// the functions keep the working copy and answer as usual.
class NoDevicePaletteTest : public reef_testing::DisplayFixture,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(NoDevicePaletteTest, TheWorkingCopyIsKeptAndNothingFails)
{
    // False tests before the display starts; true tests a 16-bit mode. Both must leave lpddpal
    // null.
    if (GetParam()) {
        ASSERT_EQ(1, DDraw_Init(640, 480, 16, 0));
    }
    ASSERT_EQ(nullptr, lpddpal);
    PALETTEENTRY ramp[256];
    for (int i = 0; i < 256; ++i) {
        // Red equals the index, so the rotation below reads as a shuffle of 1, 2, 3 into 3, 1, 2.
        ramp[i] = PALETTEENTRY{static_cast<uint8_t>(i), 0, 0, 0};
    }
    EXPECT_EQ(1, Set_Palette(ramp));
    EXPECT_EQ(0, std::memcmp(ramp, palette, sizeof ramp));
    const PALETTEENTRY glow = {0, 99, 0, 0};
    EXPECT_EQ(1, Set_Palette_Entry(29, &glow));
    EXPECT_TRUE(same(glow, palette[29]));
    EXPECT_EQ(1, Rotate_Colors(1, 3));
    EXPECT_EQ(3, palette[1].peRed);
    EXPECT_EQ(1, palette[2].peRed);
    EXPECT_EQ(2, palette[3].peRed);

    BLINKER_TYP light = blinker(5, 1, 1);
    // Without a device palette, the table still hands out slot 0 and answers every command as
    // usual.
    const int id = Blink_Colors(BLINK_ADD, &light, 0);
    EXPECT_EQ(0, id);
    EXPECT_EQ(1, Blink_Colors(BLINK_RUN, nullptr, 0));
    EXPECT_EQ(id, Blink_Colors(BLINK_UPDATE, &light, id));
    EXPECT_EQ(id, Blink_Colors(BLINK_DELETE, nullptr, id));
    // Blinking entry 5 never wrote the working copy, so its red is still 5.
    EXPECT_EQ(5, palette[5].peRed);
}

INSTANTIATE_TEST_SUITE_P(BeforeStartAndOnSixteenBits, NoDevicePaletteTest, ::testing::Values(false, true));

} // namespace
