// Screen transitions: the arithmetic of one palette step and the lines of one wipe step
// as tables; every effect's end state and its pacing on the virtual clock; the dissolve
// replayed against the library's random sequence; effects out of range.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/display.h"
#include "testing/display_fixture.h"
#include "testing/guarded_buffer.h"

namespace {

using reef_testing::add_span;
using reef_testing::GuardedBuffer;
using reef_testing::PixelSet;
using reef_testing::ScopedClip;

// Sets screen_bpp for a scope.
class ScopedDepth {
public:
    // Saves the global depth and restores it on destruction, so a failed assertion inside the
    // scope cannot leak a depth to later tests; copying is deleted so no second restore can
    // happen.
    explicit ScopedDepth(int bpp) : saved_(screen_bpp) { screen_bpp = bpp; }
    ~ScopedDepth() { screen_bpp = saved_; }
    ScopedDepth(const ScopedDepth&) = delete;
    ScopedDepth& operator=(const ScopedDepth&) = delete;

private:
    int32_t saved_;
};

// Flags are compared too, since every step must carry them through unchanged.
bool same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

std::string text(const PALETTEENTRY& e)
{
    return "(" + std::to_string(e.peRed) + "," + std::to_string(e.peGreen) + "," + std::to_string(e.peBlue) + "," +
           std::to_string(e.peFlags) + ")";
}

// One palette step case: the effect, how many steps to apply, and one entry before and after.
struct StepCase {
    int effect;
    int steps;
    PALETTEENTRY before, after;
};

TEST(PaletteStep, ChangesEachChannelByItself)
{
    // One fade-to-black step takes 255 to 252 and 5 to 2, and small values go to 0; after 80 steps
    // values up to 241 are 0 and larger ones have lost 240. Fade to white adds 4 up to 255, so 63
    // steps give 252 and 64 give 255. A tint raises its channel and lowers the others, and 64
    // steps reach pure colour from either end.
    const StepCase cases[] = {
        {TRANSITION_FADE_BLACK, 1, {255, 241, 5, 4}, {252, 238, 2, 4}},
        {TRANSITION_FADE_BLACK, 1, {4, 3, 1, 0}, {0, 0, 0, 0}},
        {TRANSITION_FADE_BLACK, 80, {255, 241, 5, 4}, {15, 0, 0, 4}},
        {TRANSITION_FADE_BLACK, 80, {242, 250, 0, 0}, {2, 10, 0, 0}},
        {TRANSITION_FADE_WHITE, 1, {0, 251, 252, 4}, {4, 255, 255, 4}},
        {TRANSITION_FADE_WHITE, 63, {0, 0, 0, 0}, {252, 252, 252, 0}},
        {TRANSITION_FADE_WHITE, 64, {0, 0, 0, 0}, {255, 255, 255, 0}},
        {TRANSITION_TINT_BLUE, 1, {3, 10, 250, 4}, {0, 6, 255, 4}},
        {TRANSITION_TINT_RED, 1, {250, 3, 10, 4}, {255, 0, 6, 4}},
        {TRANSITION_TINT_GREEN, 1, {3, 250, 10, 4}, {0, 255, 6, 4}},
        {TRANSITION_TINT_RED, 64, {0, 255, 255, 4}, {255, 0, 0, 4}},
        {TRANSITION_TINT_GREEN, 64, {255, 0, 255, 0}, {0, 255, 0, 0}},
        {TRANSITION_TINT_BLUE, 64, {255, 255, 0, 0}, {0, 0, 255, 0}},
    };
    // All 256 entries start equal, so entries 255, 1 and 0 can be checked against one expected
    // value.
    for (const StepCase& c : cases) {
        PALETTEENTRY entries[256];
        for (PALETTEENTRY& e : entries) {
            e = c.before;
        }
        for (int step = 0; step < c.steps; ++step) {
            // Each step must report that it changed the palette.
            ASSERT_EQ(1, transition_palette_step(c.effect, entries));
        }
        EXPECT_TRUE(same(c.after, entries[255])) << "effect " << c.effect << " x" << c.steps << ": " << text(entries[255]);
        EXPECT_TRUE(same(c.after, entries[1])) << "effect " << c.effect << " x" << c.steps;
        // Fade to black leaves entry 0 alone; every other effect changes it too.
        EXPECT_TRUE(same(c.effect == TRANSITION_FADE_BLACK ? c.before : c.after, entries[0]))
            << "effect " << c.effect << " entry 0: " << text(entries[0]);
    }
    // Effects without palette steps leave the entries alone.
    for (int effect : {TRANSITION_WIPE_SIDES, TRANSITION_DISSOLVE, TRANSITION_WIPE_ALL, 9, -1}) {
        PALETTEENTRY entries[256];
        for (PALETTEENTRY& e : entries) {
            e = PALETTEENTRY{10, 20, 30, 4};
        }
        EXPECT_EQ(0, transition_palette_step(effect, entries)) << effect;
        EXPECT_TRUE(same(PALETTEENTRY{10, 20, 30, 4}, entries[7])) << effect;
    }
    // A null palette is refused with 0.
    EXPECT_EQ(0, transition_palette_step(TRANSITION_FADE_WHITE, nullptr));
}

using PaletteTransition = reef_testing::DisplayFixture;

// Entry 0 is set apart so that fade to black leaving it alone is visible; otherwise the channels
// differ per entry, and i * 7 wraps in 8 bits (entry 40 gets blue 24).
PALETTEENTRY start_entry(int i)
{
    if (i == 0) {
        return PALETTEENTRY{200, 100, 50, 4};
    }
    return PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 4};
}

// The 80-step fade-to-black result for one channel: 241 ends at 0 and 255 ends at 15.
uint8_t faded_to_black(uint8_t v)
{
    return static_cast<uint8_t>(v <= 241 ? 0 : v - 240);
}

TEST_F(PaletteTransition, EachEffectEndsAtItsColoursAfterItsSteps)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    struct Case {
        int effect;
        uint32_t ms;        // 12 per step
        int r, g, b;        // the end colour; -1: fade to black's per-channel rule
    };
    const Case cases[] = {
        {TRANSITION_FADE_BLACK, 80 * 12, -1, -1, -1},
        {TRANSITION_FADE_WHITE, 64 * 12, 255, 255, 255},
        {TRANSITION_TINT_BLUE, 64 * 12, 0, 0, 255},
        {TRANSITION_TINT_RED, 64 * 12, 255, 0, 0},
        {TRANSITION_TINT_GREEN, 64 * 12, 0, 255, 0},
    };
    for (const Case& c : cases) {
        PALETTEENTRY start[256];
        for (int i = 0; i < 256; ++i) {
            start[i] = start_entry(i);
        }
        Set_Palette(start);
        // The clock is virtual, so the elapsed time is exactly the sum of the waits, for example
        // 80 * 12 = 960 ms for fade to black.
        const uint32_t before = Get_Clock();
        Screen_Transitions(c.effect, nullptr, 0);
        const uint32_t after = Get_Clock();
        EXPECT_EQ(c.ms, after - before) << "effect " << c.effect;
        // The last step's wait starts a new mark.
        EXPECT_EQ(after - 12, start_clock_count) << "effect " << c.effect;

        PALETTEENTRY device[256];
        // The palette is also read back from the device, so each step must have reached it as well
        // as the working copy.
        ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, device));
        for (int i = 0; i < 256; ++i) {
            PALETTEENTRY expected{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 4};
            if (c.r < 0) {
                expected = i == 0 ? start[0]
                                  : PALETTEENTRY{faded_to_black(start[i].peRed), faded_to_black(start[i].peGreen),
                                                 faded_to_black(start[i].peBlue), 4};
            }
            // ASSERT stops at the first wrong entry instead of reporting all 256; the working copy
            // is checked including flags, the device by channel only.
            ASSERT_TRUE(same(expected, palette[i])) << "effect " << c.effect << " entry " << i << ": " << text(palette[i]);
            EXPECT_EQ(expected.peRed, device[i].peRed) << "effect " << c.effect << " entry " << i;
            EXPECT_EQ(expected.peGreen, device[i].peGreen) << "effect " << c.effect << " entry " << i;
            EXPECT_EQ(expected.peBlue, device[i].peBlue) << "effect " << c.effect << " entry " << i;
        }
    }
}

TEST(PaletteTransitionWithoutDisplay, ChangesTheWorkingPaletteOnly)
{
    // No display is started here, so there is no device palette.
    ASSERT_EQ(nullptr, lpddpal);
    PALETTEENTRY saved[256];
    // The global palette is saved and put back because no fixture restores it.
    Save_Palette(saved);
    PALETTEENTRY start[256];
    for (int i = 0; i < 256; ++i) {
        start[i] = start_entry(i);
    }
    Set_Palette(start);
    Screen_Transitions(TRANSITION_TINT_RED, nullptr, 0);
    for (const PALETTEENTRY& e : palette) {
        ASSERT_TRUE(same(PALETTEENTRY{255, 0, 0, 4}, e)) << text(e);
    }
    Set_Palette(saved);
}

// The rows and columns that step i of one effect must set, as whole lines.
struct WipeStepCase {
    int effect;
    int i;
    std::vector<int> rows;
    std::vector<int> columns;
};

TEST(WipeStep, DrawsItsRowsAndColumnsInColourZero)
{
    // Each side wipe step draws columns i, i+1, 638-i and 639-i, so step 318 gives 318 to 321; top
    // and bottom do the same with rows from 478. The full wipe's rows use i-240 past the middle:
    // step 318 gives rows 78, 79, 400 and 401.
    const WipeStepCase cases[] = {
        {TRANSITION_WIPE_SIDES, 0, {}, {0, 1, 638, 639}},
        {TRANSITION_WIPE_SIDES, 318, {}, {318, 319, 320, 321}},
        {TRANSITION_WIPE_TOP_BOTTOM, 0, {0, 1, 478, 479}, {}},
        {TRANSITION_WIPE_TOP_BOTTOM, 238, {238, 239, 240, 241}, {}},
        {TRANSITION_WIPE_ALL, 0, {0, 1, 478, 479}, {0, 1, 638, 639}},
        {TRANSITION_WIPE_ALL, 238, {238, 239, 240, 241}, {238, 239, 400, 401}},
        // Past the middle row the rows start over from the edges.
        {TRANSITION_WIPE_ALL, 240, {0, 1, 478, 479}, {240, 241, 398, 399}},
        {TRANSITION_WIPE_ALL, 318, {78, 79, 400, 401}, {318, 319, 320, 321}},
        // Steps outside the effect, and effects that are not wipes, draw nothing.
        {TRANSITION_WIPE_TOP_BOTTOM, 240, {}, {}},
        {TRANSITION_WIPE_SIDES, 320, {}, {}},
        {TRANSITION_WIPE_SIDES, -2, {}, {}},
        {TRANSITION_DISSOLVE, 0, {}, {}},
        {TRANSITION_FADE_BLACK, 0, {}, {}},
    };
    // The depth chosen by ScopedDepth decides whether the wipe writes bytes or 16-bit values.
    for (int bpp : {8, 16}) {
        const ScopedDepth depth(bpp);
        for (const WipeStepCase& c : cases) {
            PixelSet expected;
            for (int y : c.rows) {
                // A listed row covers every column from 0 to 639.
                add_span(expected, 0, 639, y);
            }
            for (int x : c.columns) {
                for (int y = 0; y < 480; ++y) {
                    expected.insert({x, y});
                }
            }
            PixelSet drawn;
            bool guards = false;
            int wrong = 0;
            // The guarded buffer finds writes outside its area and pixels set to anything other
            // than 0.
            if (bpp == 8) {
                GuardedBuffer<uint8_t> buffer;
                transition_wipe_step(c.effect, c.i, buffer.memory(), buffer.lpitch());
                drawn = buffer.changed();
                guards = buffer.guards_intact();
                wrong = buffer.changed_to_other_than(0);
            } else {
                GuardedBuffer<uint16_t> buffer;
                transition_wipe_step(c.effect, c.i, buffer.memory(), buffer.lpitch());
                drawn = buffer.changed();
                guards = buffer.guards_intact();
                wrong = buffer.changed_to_other_than(0);
            }
            EXPECT_EQ(expected, drawn) << bpp << " bits, effect " << c.effect << " step " << c.i;
            EXPECT_TRUE(guards);
            EXPECT_EQ(0, wrong);
        }
    }
}

TEST(Wipe, EachWipeEndsWithTheScreenInColourZeroAfterItsSteps)
{
    struct Case {
        int effect;
        uint32_t ms;
    };
    // Four lines per step, two from each side: 640/4 = 160 steps across, 480/4 = 120 down, and the
    // full wipe takes the longer of the two.
    const Case cases[] = {
        {TRANSITION_WIPE_SIDES, 160 * 12}, {TRANSITION_WIPE_TOP_BOTTOM, 120 * 12}, {TRANSITION_WIPE_ALL, 160 * 12}};
    for (int bpp : {8, 16}) {
        const ScopedDepth depth(bpp);
        for (const Case& c : cases) {
            GuardedBuffer<uint8_t> buffer8;
            GuardedBuffer<uint16_t> buffer16;
            const uint32_t before = Get_Clock();
            if (bpp == 8) {
                Screen_Transitions(c.effect, buffer8.memory(), buffer8.lpitch());
            } else {
                Screen_Transitions(c.effect, buffer16.memory(), buffer16.lpitch());
            }
            EXPECT_EQ(c.ms, Get_Clock() - before) << "effect " << c.effect;
            const bool eight = bpp == 8;
            // Every pixel must have changed, and every change is to 0.
            const auto everywhere = [](int, int) { return true; };
            EXPECT_TRUE(eight ? buffer8.changed_exactly_where(everywhere) : buffer16.changed_exactly_where(everywhere))
                << c.effect;
            EXPECT_EQ(0, eight ? buffer8.changed_to_other_than(0) : buffer16.changed_to_other_than(0)) << c.effect;
            EXPECT_TRUE(eight ? buffer8.guards_intact() : buffer16.guards_intact()) << c.effect;
        }
    }
}

TEST(Wipe, StaysInTheClipRectangle)
{
    // Clip columns 100 to 199 and rows 50 to 149.
    const ScopedClip clip(100, 199, 50, 149);
    GuardedBuffer<uint8_t> buffer;
    Screen_Transitions(TRANSITION_WIPE_ALL, buffer.memory(), buffer.lpitch());
    PixelSet expected;
    for (int y = 50; y <= 149; ++y) {
        add_span(expected, 100, 199, y);
    }
    // Exactly the clip rectangle is set, with nothing outside it.
    EXPECT_EQ(expected, buffer.changed());
}

TEST(Wipe, OtherDepthsAndMissingMemoryDrawNothingButTakeTheTime)
{
    GuardedBuffer<uint8_t> buffer;
    {
        // 24 bits is neither of the drawn depths: nothing is written, yet the wipe still waits its
        // 160 steps.
        const ScopedDepth depth(24);
        const uint32_t before = Get_Clock();
        Screen_Transitions(TRANSITION_WIPE_SIDES, buffer.memory(), buffer.lpitch());
        EXPECT_EQ(160u * 12u, Get_Clock() - before);
        Screen_Transitions(TRANSITION_DISSOLVE, buffer.memory(), buffer.lpitch());
    }
    const uint32_t before = Get_Clock();
    // With no memory the wipe still waits its 120 steps.
    Screen_Transitions(TRANSITION_WIPE_TOP_BOTTOM, nullptr, 0);
    EXPECT_EQ(120u * 12u, Get_Clock() - before);
    Screen_Transitions(TRANSITION_DISSOLVE, nullptr, 0);
    // No call in this test may have written to the buffer.
    EXPECT_TRUE(buffer.changed().empty());
}

// Replays what the dissolve must draw: w * h * 4 + 1 pixels, x taken from the
// library's generator (Random_Int, not the C library's rand) before y. Marks the pixels
// hit.
std::vector<bool> dissolve_pixels(uint32_t seed)
{
    // The loop runs 640*480*4 + 1 = 1228801 times, taking x before y each time; swapping the two
    // draws would mark other pixels.
    Seed_Random(seed);
    std::vector<bool> hit(640 * 480, false);
    for (long i = 0; i <= 640L * 480L * 4L; ++i) {
        const int x = Random_Int() % 640;
        const int y = Random_Int() % 480;
        hit[static_cast<size_t>(y * 640 + x)] = true;
    }
    return hit;
}

TEST(Dissolve, SetsTheGeneratorsPixelsToZeroWithoutWaiting)
{
    // The pixels are replayed from seed 7, and the generator is seeded with 7 again before the
    // real dissolve so both walk the same sequence.
    const std::vector<bool> hit = dissolve_pixels(7);
    const auto expected = [&hit](int x, int y) { return hit[static_cast<size_t>(y * 640 + x)]; };
    for (int bpp : {8, 16}) {
        const ScopedDepth depth(bpp);
        GuardedBuffer<uint8_t> buffer8;
        GuardedBuffer<uint16_t> buffer16;
        // A mark is taken before the dissolve; it must not move, and the clock must not advance.
        Start_Clock();
        const uint32_t mark = start_clock_count;
        const uint32_t before = Get_Clock();
        Seed_Random(7);
        long changed = 0;
        if (bpp == 8) {
            Screen_Transitions(TRANSITION_DISSOLVE, buffer8.memory(), buffer8.lpitch());
            EXPECT_TRUE(buffer8.changed_exactly_where(expected, &changed));
            EXPECT_EQ(0, buffer8.changed_to_other_than(0));
            EXPECT_TRUE(buffer8.guards_intact());
        } else {
            Screen_Transitions(TRANSITION_DISSOLVE, buffer16.memory(), buffer16.lpitch());
            EXPECT_TRUE(buffer16.changed_exactly_where(expected, &changed));
            EXPECT_EQ(0, buffer16.changed_to_other_than(0));
            EXPECT_TRUE(buffer16.guards_intact());
        }
        // Pixels hit twice are drawn again; some are never hit.
        EXPECT_LT(changed, 640L * 480L);
        EXPECT_GT(changed, 640L * 480L * 95L / 100L);
        EXPECT_EQ(before, Get_Clock());
        EXPECT_EQ(mark, start_clock_count);
    }
}

using UnknownEffect = reef_testing::DisplayFixture;

TEST_F(UnknownEffect, ReturnsAtOnceChangingNothing)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    PALETTEENTRY start[256];
    for (int i = 0; i < 256; ++i) {
        start[i] = start_entry(i);
    }
    Set_Palette(start);
    GuardedBuffer<uint8_t> buffer;
    Start_Clock();
    const uint32_t mark = start_clock_count;
    const uint32_t before = Get_Clock();
    // 9, -1 and 1000 are all unknown effects.
    for (int effect : {9, -1, 1000}) {
        Screen_Transitions(effect, buffer.memory(), buffer.lpitch());
    }
    // No wait was made and no mark was set.
    EXPECT_EQ(before, Get_Clock());
    EXPECT_EQ(mark, start_clock_count);
    EXPECT_TRUE(buffer.changed().empty());
    // The working palette is unchanged entry by entry.
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(same(start[i], palette[i])) << i;
    }
}

} // namespace
