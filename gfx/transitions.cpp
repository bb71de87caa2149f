// Full-screen transitions: palette fades and tints stepped on the frame clock, wipes
// that close the picture in with lines of colour 0, and a dissolve of random pixels.
// The arithmetic of one step is kept apart from the pacing, so it can be checked alone.
#include <reef/gfx/gfx.h>

#include "gfx/draw_area.h"
#include "gfx/pixel_rows.h"
#include "platform/core/diagnostics.h"

namespace {

constexpr uint32_t step_ms = 12;
constexpr int fade_black_steps = 80;
constexpr int other_palette_steps = 64;

// A channel moved by `amount` (up or down), held within 0..255.
uint8_t shift(uint8_t value, int amount)
{
    const int result = value + amount;
    return static_cast<uint8_t>(result < 0 ? 0 : (result > 255 ? 255 : result));
}

// What one step of a fade to white or a tint does to each channel.
struct ChannelShift {
    int red;
    int green;
    int blue;
};

ChannelShift channel_shift(int effect)
{
    switch (effect) {
    case TRANSITION_FADE_WHITE:
        return ChannelShift{4, 4, 4};
    case TRANSITION_TINT_BLUE:
        return ChannelShift{-4, -4, 6};
    case TRANSITION_TINT_RED:
        return ChannelShift{6, -4, -4};
    default:
        return ChannelShift{-4, 6, -4};
    }
}

// Fade to black: a channel above 4 loses 3, anything else drops to 0.
uint8_t darken(uint8_t value)
{
    return static_cast<uint8_t>(value > 4 ? value - 3 : 0);
}

bool is_palette_effect(int effect)
{
    return effect == TRANSITION_FADE_BLACK || effect == TRANSITION_FADE_WHITE || effect == TRANSITION_TINT_BLUE ||
           effect == TRANSITION_TINT_RED || effect == TRANSITION_TINT_GREEN;
}

bool is_wipe(int effect)
{
    return effect == TRANSITION_WIPE_SIDES || effect == TRANSITION_WIPE_TOP_BOTTOM || effect == TRANSITION_WIPE_ALL;
}

void wait_one_step()
{
    Start_Clock();
    Wait_Clock(step_ms);
}

void row_of_zero(int y, uint8_t* vbuffer, int lpitch)
{
    if (screen_bpp == 8) {
        HLine(0, screen_width - 1, y, 0, vbuffer, lpitch);
    } else if (screen_bpp == 16) {
        HLine16(0, screen_width - 1, y, 0, vbuffer, lpitch);
    }
}

void column_of_zero(int x, uint8_t* vbuffer, int lpitch)
{
    if (screen_bpp == 8) {
        VLine(0, screen_height - 1, x, 0, vbuffer, lpitch);
    } else if (screen_bpp == 16) {
        VLine16(0, screen_height - 1, x, 0, vbuffer, lpitch);
    }
}

// Two lines from each edge: the outer one, then its inner neighbour.
void rows_closing_in(int j, uint8_t* vbuffer, int lpitch)
{
    row_of_zero(screen_height - 1 - j, vbuffer, lpitch);
    row_of_zero(j, vbuffer, lpitch);
    row_of_zero(screen_height - 1 - (j + 1), vbuffer, lpitch);
    row_of_zero(j + 1, vbuffer, lpitch);
}

void columns_closing_in(int i, uint8_t* vbuffer, int lpitch)
{
    column_of_zero(screen_width - 1 - i, vbuffer, lpitch);
    column_of_zero(i, vbuffer, lpitch);
    column_of_zero(screen_width - 1 - (i + 1), vbuffer, lpitch);
    column_of_zero(i + 1, vbuffer, lpitch);
}

void palette_effect(int effect)
{
    const int steps = effect == TRANSITION_FADE_BLACK ? fade_black_steps : other_palette_steps;
    PALETTEENTRY work[256];
    for (int step = 0; step < steps; ++step) {
        Save_Palette(work);
        transition_palette_step(effect, work);
        Set_Palette(work);
        wait_one_step();
    }
}

// Steps run for i = 0, 2, 4, ... below this.
int wipe_limit(int effect)
{
    return effect == TRANSITION_WIPE_TOP_BOTTOM ? screen_height / 2 : screen_width / 2;
}

// The lines of step i of a wipe, the step and the memory checked already.
void draw_wipe_step(int effect, int i, uint8_t* vbuffer, int lpitch)
{
    if (effect == TRANSITION_WIPE_SIDES) {
        columns_closing_in(i, vbuffer, lpitch);
    } else if (effect == TRANSITION_WIPE_TOP_BOTTOM) {
        rows_closing_in(i, vbuffer, lpitch);
    } else {
        // The columns have further to go than the rows: past the middle row the rows
        // start over from the edges and are drawn again.
        const int half_height = screen_height / 2;
        rows_closing_in(half_height > 0 ? i % half_height : 0, vbuffer, lpitch);
        columns_closing_in(i, vbuffer, lpitch);
    }
}

// A wipe takes its time whether it can draw or not: a program may count on the pause.
void wipe(int effect, bool drawable, uint8_t* vbuffer, int lpitch)
{
    const int limit = wipe_limit(effect);
    for (int i = 0; i < limit; i += 2) {
        wait_one_step();
        if (drawable) {
            draw_wipe_step(effect, i, vbuffer, lpitch);
        }
    }
}

// Four times as many pixels as the screen has, at random, to 0; in a locked surface,
// those that fall outside it are drawn nowhere (their numbers are drawn all the same).
template <typename Pixel>
void dissolve(const gfx::Area& area, uint8_t* vbuffer, int lpitch)
{
    const int w = screen_width;
    const int h = screen_height;
    Pixel* const pixels = gfx::first_pixel<Pixel>(vbuffer);
    const std::ptrdiff_t pitch = gfx::row_pitch<Pixel>(lpitch);
    const long count = static_cast<long>(w) * h * 4;
    for (long i = 0; i <= count; ++i) {
        const int x = Random_Int() % w;
        const int y = Random_Int() % h;
        if (gfx::contains(area, x, y)) {
            pixels[x + static_cast<std::ptrdiff_t>(y) * pitch] = 0;
        }
    }
}

// The drawing transitions draw only into memory, and only on a display of 8 or 16 bits.
bool can_draw(const char* function, int effect, const uint8_t* vbuffer, int lpitch, gfx::Area& area)
{
    if (screen_width <= 0 || screen_height <= 0 || (screen_bpp != 8 && screen_bpp != 16)) {
        platform::diagnose(function, "effect %d draws on 8- or 16-bit displays, not %d x %d at %d bits", effect,
                           static_cast<int>(screen_width), static_cast<int>(screen_height), static_cast<int>(screen_bpp));
        return false;
    }
    return gfx::writable_area(function, vbuffer, lpitch, screen_bpp / 8, area);
}

} // namespace

int transition_palette_step(int effect, PALETTEENTRY* entries)
{
    if (entries == nullptr || !is_palette_effect(effect)) {
        if (entries == nullptr) {
            platform::diagnose("transition_palette_step", "no entries (null)");
        } else {
            platform::diagnose("transition_palette_step", "effect %d is no palette effect", effect);
        }
        return 0;
    }
    // Fade to black leaves entry 0 alone; the others change all 256. Flags stay.
    const bool to_black = effect == TRANSITION_FADE_BLACK;
    const ChannelShift by = channel_shift(effect);
    for (int index = to_black ? 1 : 0; index < 256; ++index) {
        PALETTEENTRY& e = entries[index];
        if (to_black) {
            e.peRed = darken(e.peRed);
            e.peGreen = darken(e.peGreen);
            e.peBlue = darken(e.peBlue);
        } else {
            e.peRed = shift(e.peRed, by.red);
            e.peGreen = shift(e.peGreen, by.green);
            e.peBlue = shift(e.peBlue, by.blue);
        }
    }
    return 1;
}

void transition_wipe_step(int effect, int i, uint8_t* vbuffer, int lpitch)
{
    if (!is_wipe(effect)) {
        platform::diagnose("transition_wipe_step", "effect %d is no wipe", effect);
        return;
    }
    if (i < 0 || i >= wipe_limit(effect)) {
        platform::diagnose("transition_wipe_step", "step %d (0 to %d)", i, wipe_limit(effect) - 1);
        return;
    }
    gfx::Area area{};
    if (can_draw("transition_wipe_step", effect, vbuffer, lpitch, area)) {
        draw_wipe_step(effect, i, vbuffer, lpitch);
    }
}

void Screen_Transitions(int effect, uint8_t* vbuffer, int lpitch)
{
    if (is_palette_effect(effect)) {
        palette_effect(effect);
        return;
    }
    if (!is_wipe(effect) && effect != TRANSITION_DISSOLVE) {
        platform::diagnose("Screen_Transitions", "no effect %d (TRANSITION_FADE_BLACK to TRANSITION_TINT_GREEN)", effect);
        return;
    }
    // Memory that cannot be drawn into is said once, before the wait.
    gfx::Area area{};
    const bool drawable = can_draw("Screen_Transitions", effect, vbuffer, lpitch, area);
    if (is_wipe(effect)) {
        wipe(effect, drawable, vbuffer, lpitch);
    } else if (drawable && screen_bpp == 8) {
        dissolve<uint8_t>(area, vbuffer, lpitch);
    } else if (drawable) {
        dissolve<uint16_t>(area, vbuffer, lpitch);
    }
}
