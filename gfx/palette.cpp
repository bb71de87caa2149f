// The palette: the working copy `palette` kept in step with the device palette,
// colour rotation and the blinker table.
#include <cstring>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/display.h"

namespace {

BLINKER_TYP lights[256];
int initialized = 0;

bool is_entry(int index)
{
    return index >= 0 && index <= 255;
}

// Writes entries of the device palette. Without a device palette (before DDraw_Init,
// after DDraw_Shutdown, on a 16-bit display) there is nothing to write and nothing fails;
// a device palette that refuses is a failure, said as `function`.
bool write_device(const char* function, int first, int count, const PALETTEENTRY* entries)
{
    if (!platform::palette_is_live(lpddpal) || platform::palette_set_entries(lpddpal, first, count, entries)) {
        return true;
    }
    platform::diagnose(function, "the device palette refused the change");
    return false;
}

} // namespace

int Set_Palette_Entry(int color_index, const PALETTEENTRY* color)
{
    if (color == nullptr || !is_entry(color_index)) {
        if (color == nullptr) {
            platform::diagnose("Set_Palette_Entry", "no colour (null)");
        } else {
            platform::diagnose("Set_Palette_Entry", "entry %d (0 to 255)", color_index);
        }
        return 0;
    }
    // The working copy follows the device, so the two never disagree.
    if (!write_device("Set_Palette_Entry", color_index, 1, color)) {
        return 0;
    }
    palette[color_index] = *color;
    return 1;
}

int Get_Palette_Entry(int color_index, PALETTEENTRY* color)
{
    if (color == nullptr || !is_entry(color_index)) {
        if (color == nullptr) {
            platform::diagnose("Get_Palette_Entry", "nowhere to put the colour (null)");
        } else {
            platform::diagnose("Get_Palette_Entry", "entry %d (0 to 255)", color_index);
        }
        return 0;
    }
    *color = palette[color_index];
    return 1;
}

int Save_Palette(PALETTEENTRY* sav_palette)
{
    if (sav_palette == nullptr) {
        platform::diagnose("Save_Palette", "nowhere to put the palette (null)");
        return 0;
    }
    std::memcpy(sav_palette, palette, sizeof palette);
    return 1;
}

int Set_Palette(const PALETTEENTRY* set_palette)
{
    if (set_palette == nullptr) {
        platform::diagnose("Set_Palette", "no palette (null)");
        return 0;
    }
    // Written to the device first, from a copy: callers may hand in the working palette
    // itself, and a refused change leaves the working copy as the device still has it.
    PALETTEENTRY entries[256];
    std::memcpy(entries, set_palette, sizeof entries);
    if (!write_device("Set_Palette", 0, 256, entries)) {
        return 0;
    }
    std::memcpy(palette, entries, sizeof palette);
    return 1;
}

int Rotate_Colors(int start_index, int end_index)
{
    if (!is_entry(start_index) || !is_entry(end_index) || start_index > end_index) {
        platform::diagnose("Rotate_Colors", "entries %d to %d (0 to 255, the first no later than the last)", start_index,
                           end_index);
        return 0;
    }
    const int count = end_index - start_index + 1;
    PALETTEENTRY work[256];
    // Without a device palette the working copy stands in for it.
    if (!platform::palette_is_live(lpddpal)) {
        std::memcpy(work, palette + start_index, sizeof(PALETTEENTRY) * static_cast<size_t>(count));
        std::memmove(palette + start_index + 1, work, sizeof(PALETTEENTRY) * static_cast<size_t>(count - 1));
        palette[start_index] = work[count - 1];
        return 1;
    }
    if (!platform::palette_get_entries(lpddpal, start_index, count, work) ||
        !platform::palette_set_entries(lpddpal, start_index + 1, count - 1, work) ||
        !platform::palette_set_entries(lpddpal, start_index, 1, &work[count - 1]) ||
        !platform::palette_get_entries(lpddpal, 0, 256, palette)) {
        platform::diagnose("Rotate_Colors", "the device palette refused the change");
        return 0;
    }
    return 1;
}

int Blink_Colors(int command, BLINKER_TYP* new_light, int id)
{
    if (!initialized) {
        initialized = 1;
        std::memset(lights, 0, sizeof lights);
    }
    const bool valid_id = id >= 0 && id < 256;
    switch (command) {
    case BLINK_ADD:
        // A full table, and a blinker that cannot be added, give 1, as they always have.
        if (new_light == nullptr) {
            platform::diagnose("Blink_Colors", "no blinker to add (null)");
            return 1;
        }
        if (!is_entry(new_light->color_index)) {
            platform::diagnose("Blink_Colors", "a blinker for entry %d (0 to 255)", static_cast<int>(new_light->color_index));
            return 1;
        }
        for (int index = 0; index < 256; ++index) {
            BLINKER_TYP& light = lights[index];
            if (light.blink_state == 0) {
                light = *new_light;
                light.tick_count = 0;
                light.blink_state = -1;
                platform::palette_set_entries(lpddpal, light.color_index, 1, &light.off_color);
                return index;
            }
        }
        platform::diagnose("Blink_Colors", "all 256 blinkers are taken");
        return 1;
    case BLINK_DELETE:
        if (valid_id && lights[id].blink_state != 0) {
            std::memset(&lights[id], 0, sizeof(BLINKER_TYP));
            return id;
        }
        platform::diagnose("Blink_Colors", "no blinker %d to delete", id);
        return -1;
    case BLINK_UPDATE:
        if (!valid_id || lights[id].blink_state == 0) {
            platform::diagnose("Blink_Colors", "no blinker %d to update", id);
            return -1;
        }
        if (new_light == nullptr) {
            platform::diagnose("Blink_Colors", "no colours to update blinker %d with (null)", id);
            return -1;
        }
        {
            BLINKER_TYP& light = lights[id];
            light.on_color = new_light->on_color;
            light.off_color = new_light->off_color;
            light.on_ticks = new_light->on_ticks;
            light.off_ticks = new_light->off_ticks;
            const PALETTEENTRY& shown = light.blink_state == -1 ? light.off_color : light.on_color;
            platform::palette_set_entries(lpddpal, light.color_index, 1, &shown);
            return id;
        }
    case BLINK_RUN:
        for (BLINKER_TYP& light : lights) {
            if (light.blink_state == 0) {
                continue;
            }
            ++light.tick_count;
            const bool off = light.blink_state == -1;
            if (light.tick_count >= (off ? light.off_ticks : light.on_ticks)) {
                light.tick_count = 0;
                light.blink_state = off ? 1 : -1;
                platform::palette_set_entries(lpddpal, light.color_index, 1, off ? &light.on_color : &light.off_color);
            }
        }
        return 1;
    default:
        platform::diagnose("Blink_Colors", "no command %d (BLINK_ADD, BLINK_DELETE, BLINK_UPDATE or BLINK_RUN)", command);
        return 1;
    }
}
