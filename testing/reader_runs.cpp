// The runs of the file readers that the fuzz targets and their regression test share.
#include "testing/reader_runs.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "platform/core/text.h"
#include "platform/core/window.h"
#include "platform/headless/headless_input.h"
#include "shell/key_script.h"
#include "shell/settings.h"
#include "testing/input_file.h"

namespace reef_testing {
namespace {

// The input's last eight bytes (or fewer), handed out one at a time, then zeros.
class Choices {
public:
    Choices(const uint8_t* data, size_t size)
    {
        // Up to eight bytes are taken from the end, in file order: a 20-byte input gives bytes 12
        // to 19, a 3-byte input fills the first three and leaves the rest zero, and an empty input
        // gives only zeros.
        const size_t count = size < sizeof bytes_ ? size : sizeof bytes_;
        for (size_t i = 0; i < count; ++i) {
            bytes_[i] = data[size - count + i];
        }
    }

    // Past the eighth call next gives 0, so every run's numbers are defined for an input of any
    // length.
    uint8_t next() { return at_ < sizeof bytes_ ? bytes_[at_++] : 0; }

private:
    uint8_t bytes_[8] = {};
    size_t at_ = 0;
};

// A reader whose result contradicts itself: the fuzzer keeps the input.
[[noreturn]] void broken(const char* reader, const char* path, const char* what)
{
    std::fprintf(stderr, "%s %s: %s\n", reader, path, what);
    std::abort();
}

// What a pass saw of each key of the table: 2 for a press since the pass before, 1
// for held.
std::vector<uint8_t> look_at_keys(platform::KeyReader& reader)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    std::vector<uint8_t> seen;
    for (int i = 0; i < count; ++i) {
        const platform::KeyLook look = platform::key_reader_look(reader, keys[i].scan_code);
        // Bit 1 is a press and bit 0 held: a key pressed and held reads 3, one held since earlier
        // 1, an untouched key 0.
        seen.push_back(static_cast<uint8_t>((look.pressed ? 2 : 0) | (look.held ? 1 : 0)));
    }
    return seen;
}

// Plays `events` on the headless keyboard from nothing held, each change before its
// pass, and returns what each of `passes` saw; records the play at `recording` when one
// is named.
std::vector<std::vector<uint8_t>> play_keys(const std::vector<KeyEvent>& events, const std::vector<long>& passes,
                                            const char* recording)
{
    // The keyboard is cleared before and after, so a play starts with nothing held and leaves no
    // key down for the next one.
    platform::headless::reset_input();
    platform::KeyReader reader{};
    platform::key_reader_start(reader);
    KeyRecorder* recorder = recording != nullptr ? key_recorder_open(recording, "fuzz") : nullptr;
    std::vector<std::vector<uint8_t>> seen;
    size_t next = 0;
    for (const long pass : passes) {
        // `next` carries over between passes, so each event is applied once, before the first pass
        // at or after its own; with passes {1, 5}, an event at pass 3 is applied before pass 5.
        for (; next < events.size() && events[next].pass <= pass; ++next) {
            if (events[next].down) {
                platform::headless::press_key(events[next].scan_code);
            } else {
                platform::headless::release_key(events[next].scan_code);
            }
        }
        seen.push_back(look_at_keys(reader));
        if (recorder != nullptr) {
            // The pass is handed to the recorder after the look, with that pass's changes already
            // made on the headless keyboard.
            key_recorder_pass(*recorder, pass);
        }
    }
    key_recorder_close(recorder);
    platform::headless::reset_input();
    return seen;
}

} // namespace

bool make_window()
{
    // An open main window is reused, so each start function can call this without a second window
    // being opened.
    if (main_window_handle != nullptr) {
        return true;
    }
    return shell_open_main_window("fuzz") != nullptr;
}

bool start_display()
{
    // An 8-bit 640x480 display; success is DDraw_Init returning 1.
    return make_window() && DDraw_Init(640, 480, 8, 1) == 1;
}

void stop_display()
{
    DDraw_Shutdown();
}

int read_bitmap(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    // Sizes from 1 to 64: a byte of 0 gives 1, and 255 gives 1 + 255 % 64 = 64.
    const int width = 1 + choose.next() % 64;
    const int height = 1 + choose.next() % 64;
    // Cells from -8 to 7; pixel positions from -128 to 127 cross every edge of a small
    // picture, and a flag sends both to the ends of int range.
    int cx = static_cast<int8_t>(choose.next()) / 16;
    int cy = static_cast<int8_t>(choose.next()) / 16;
    int px = static_cast<int8_t>(choose.next());
    int py = static_cast<int8_t>(choose.next());
    const uint8_t flags = choose.next();
    // Bit 0 replaces only cx and py, so one call pairs an extreme coordinate with an ordinary one.
    if ((flags & 1) != 0) {
        cx = (flags & 2) != 0 ? INT_MAX : INT_MIN;
        py = (flags & 4) != 0 ? INT_MAX : INT_MIN;
    }
    const int frame = choose.next() % 4 - 1;  // -1 and 2 name no frame

    // 24-bit pictures are packed for the display's format at load time: try each.
    const int32_t display_format = dd_pixel_format;
    const int formats[] = {8, 15, 16, 16};
    // Bits 3 and 4 pick the format: 0 gives 8, 1 gives 15, and 2 and 3 both give 16.
    dd_pixel_format = formats[(flags >> 3) & 3];
    BITMAP_FILE_TAG bitmap = {};
    const int loaded = Load_Bitmap_File(&bitmap, path);
    dd_pixel_format = display_format;
    if (loaded != 1) {
        // A failed load is unloaded too, and its result returned as it stands.
        Unload_Bitmap_File(&bitmap);
        return loaded;
    }

    // Each depth gets its own image, cut once at the cell position with 0 and once at the pixel
    // position with 1.
    for (int bpp : {8, 16}) {
        BITMAP_IMAGE_TYP image = {};
        if (Create_Bitmap(&image, 0, 0, width, height, bpp) == 1) {
            if (bpp == 8) {
                Load_Image_Bitmap(&image, &bitmap, cx, cy, 0);
                Load_Image_Bitmap(&image, &bitmap, px, py, 1);
            } else {
                Load_Image_Bitmap16(&image, &bitmap, cx, cy, 0);
                Load_Image_Bitmap16(&image, &bitmap, px, py, 1);
            }
            Destroy_Bitmap(&image);
        }
    }

    BOB_TYP bob = {};
    // Two 8-bit frames in system memory: frames 0 and 1 are filled, then the chosen frame, which
    // may be out of range, then frame 0 again through the 16-bit loader.
    if (Create_BOB(&bob, px, py, width, height, 2, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY, 0, 8) == 1) {
        Load_Frame_BOB(&bob, &bitmap, 0, cx, cy, 0);
        Load_Frame_BOB(&bob, &bitmap, 1, px, py, 1);
        Load_Frame_BOB(&bob, &bitmap, frame, cx, cy, 0);
        Load_Frame_BOB16(&bob, &bitmap, 0, px, py, 1);
        Draw_BOB(&bob, lpddsback);
    }
    Destroy_BOB(&bob);

    // A cell of the chosen size is scanned from the picture into a system-memory surface, and then
    // everything is released before the loader's result is returned.
    platform::Surface* cell = DDraw_Create_Surface(width, height, DDSCAPS_SYSTEMMEMORY);
    Scan_Image_Bitmap(&bitmap, cell, cx, cy);
    platform::surface_release(cell);
    Unload_Bitmap_File(&bitmap);
    return loaded;
}

bool start_sound()
{
    return make_window() && DSound_Init() == 1;
}

int read_wav(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    const uint8_t flags = choose.next();
    // Only the frequency, pan and volume bits of the first byte reach the loader; the same byte
    // also decides looping below.
    const int controls = flags & (DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
    const int id = DSound_Load_WAV(path, controls);
    if (id < 0) {
        return id;
    }
    // The frequency is 100 * byte + 4000, from 4000 to 29500.
    DSound_Set_Freq(id, 100 * choose.next() + 4000);
    DSound_Set_Volume(id, choose.next() % 101);
    // The pan runs from (0 - 128) * 78 = -9984 to 127 * 78 = 9906.
    DSound_Set_Pan(id, (choose.next() - 128) * 78);
    DSound_Play(id, flags & DSBPLAY_LOOPING, 0, 0, 0);
    const int copy = DSound_Replicate_Sound(id);
    // The copy is played once, never looping.
    DSound_Play(copy, 0, 0, 0, 0);
    // Waits byte % 8 + 1, so 1 to 8, with both sounds playing.
    platform::clock_idle(1 + choose.next() % 8);
    DSound_Status_Sound(id);
    DSound_Status_Sound(copy);
    DSound_Stop_Sound(id);
    // The copy is deleted before the sound it was made from.
    DSound_Delete_Sound(copy);
    DSound_Delete_Sound(id);
    return id;
}

int read_palette(const char* path)
{
    PALETTEENTRY colours[256] = {};
    for (int i = 0; i < 256; ++i) {
        // Entries hold red i, green 255 - i and blue 7, so the reader works over a palette unlike
        // all zeros.
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    }
    return Load_Palette_From_File(path, colours);
}

bool start_music()
{
    // Sound has to be started before music.
    return start_sound() && DMusic_Init() == 1;
}

void stop_music()
{
    DMusic_Delete_All_MIDI();
    DMusic_Shutdown();
}

int read_midi(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    const int id = DMusic_Load_MIDI(path);
    if (id < 0) {
        return id;
    }
    // The status is asked before playing, while playing and after stopping.
    DMusic_Status_MIDI(id);
    DMusic_Play(id);
    // Waits byte % 32 + 1, so 1 to 32.
    platform::clock_idle(1 + choose.next() % 32);
    DMusic_Status_MIDI(id);
    DMusic_Stop(id);
    DMusic_Status_MIDI(id);
    DMusic_Delete_MIDI(id);
    return id;
}

int read_settings(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    const uint8_t flags = choose.next();
    DisplaySettings settings;
    // Bit 0 and the next byte % 17 pick the starting fullscreen flag and a scale of 0 to 16, so
    // the file is read over varied settings.
    settings.fullscreen = (flags & 1) != 0;
    settings.scale = choose.next() % 17;
    const DisplaySettings before = settings;
    std::string error;
    // Any result but SettingsFile::read counts as refused, and a refused read must leave the
    // settings equal to `before`.
    if (settings_read(path, settings, error) != SettingsFile::read) {
        if (settings != before) {
            broken("settings", path, "a refused file changed the settings");
        }
        return 0;
    }
    if (settings.scale < 0 || settings.scale > 16) {
        broken("settings", path, "a scale outside 0..16 was read");
    }
    DisplayOptions options;
    // Bits 1 to 3 pick the command-line options: windowed is set only when fullscreen is not, and
    // bit 3 gives a scale of 1 to 16 instead of 0.
    options.fullscreen = (flags & 2) != 0;
    options.windowed = (flags & 4) != 0 && !options.fullscreen;
    options.scale = (flags & 8) != 0 ? 1 + choose.next() % 16 : 0;
    const DisplaySettings shown = settings_with_options(settings, options);
    // One file per process, made on the first run, overwritten by each later run and removed when
    // the process ends.
    static const InputFile written("written.ini");
    if (!settings_write(written.path(), shown, error)) {
        broken("settings", written.path(), error.c_str());
    }
    DisplaySettings again;
    // The read-back starts from scale 5, so a scale that failed to come from the file shows up as
    // a difference whenever the written scale is not 5.
    again.scale = 5;
    if (settings_read(written.path(), again, error) != SettingsFile::read || again != shown) {
        broken("settings", path, "the settings written did not read back the same");
    }
    return 1;
}

bool start_keys()
{
    platform::headless::reset_input();
    return true;
}

int read_keys(const char* path, const uint8_t*, size_t)
{
    std::vector<KeyEvent> events;
    std::string error;
    // A refused script must leave no events.
    if (!read_key_script(path, events, error)) {
        if (!events.empty()) {
            broken("keys", path, "a refused script left events");
        }
        return 0;
    }
    std::vector<long> passes;
    for (const KeyEvent& event : events) {
        // Passes must run from 1 to key_script_last_pass and never go back: 1, 1, 3 is kept, while
        // 3 then 2 aborts.
        if (event.pass < 1 || event.pass > key_script_last_pass || (!passes.empty() && event.pass < passes.back())) {
            broken("keys", path, "a pass out of range or out of order was read");
        }
        // Each distinct pass is kept once, in order, so events at 1, 1 and 3 give passes {1, 3}.
        if (passes.empty() || passes.back() != event.pass) {
            passes.push_back(event.pass);
        }
    }
    // One recording file per process, overwritten by each run.
    static const InputFile recording("recorded.keys");
    const std::vector<std::vector<uint8_t>> played = play_keys(events, passes, recording.path());
    std::vector<KeyEvent> recorded;
    if (!read_key_script(recording.path(), recorded, error)) {
        broken("keys", path, ("its recording was refused: " + error).c_str());
    }
    // The recording is played over the script's own passes, so both plays look at the keys at the
    // same moments.
    if (play_keys(recorded, passes, nullptr) != played) {
        broken("keys", path, "its recording played other keys than the script");
    }
    return 1;
}

int read_glyphs(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    const uint8_t flags = choose.next();
    // Positions from -128 to 127 cross every edge of the surface; a flag sends them to
    // the ends of int range.
    int x = static_cast<int8_t>(choose.next());
    int y = static_cast<int8_t>(choose.next());
    // Bit 0 replaces both positions, and bits 1 and 2 pick the end of range for each.
    if ((flags & 1) != 0) {
        x = (flags & 2) != 0 ? INT_MAX : INT_MIN;
        y = (flags & 4) != 0 ? INT_MAX : INT_MIN;
    }
    char every[257] = {};  // every code, then the end of the string that starts at 1
    // every[c] is c, so the 256-character calls pass code 0 as a character, while the strings that
    // start at every + 1 end at every[256], which is zero.
    for (int code = 0; code < 256; ++code) {
        every[code] = static_cast<char>(code);
    }

    platform::text_set_font_path(path);
    int width = 0;
    int height = 0;
    // Whether the extent of all 256 codes can be measured decides if the glyphs read; the surface
    // is made only then.
    const bool read = platform::text_extent(every, 256, width, height);
    // At 48x24, positions from -128 to 127 lie on both sides of every edge.
    platform::Surface* surface = read ? DDraw_Create_Surface(48, 24, 0, 0) : nullptr;
    platform::DeviceContext* dc = platform::surface_get_dc(surface);
    if (dc != nullptr) {
        platform::dc_set_text_color(dc, Make_COLORREF(choose.next(), 255, 0));
        platform::dc_set_background_color(dc, Make_COLORREF(0, 0, choose.next()));
        // Bit 3 picks an opaque background, otherwise a transparent one.
        platform::dc_set_background_mode(dc, (flags & 8) != 0 ? platform::BACKGROUND_OPAQUE
                                                              : platform::BACKGROUND_TRANSPARENT);
        platform::dc_text_out(dc, x, y, every, 256);
        // Since every[c] is c, the 26 characters from 'A' are A to Z.
        platform::dc_text_out(dc, 0, 0, &every[static_cast<int>('A')], 26);
        platform::surface_release_dc(surface, dc);
    }
    if (surface != nullptr) {
        // What programs call: a whole string, code 0 ending it.
        Draw_Text_GDI(every + 1, x / 2, y / 2, Make_COLORREF(255, 255, 255), surface);
        // The flags byte is drawn again as a colour.
        Draw_Text_GDI(every + 1, x / 2, y / 2, static_cast<int>(flags), surface);
        platform::surface_release(surface);
    }
    // The service goes back to its own font so the next run starts from it.
    platform::text_set_font_path(nullptr);
    return read ? 1 : 0;
}

const ReaderRun* find_reader_run(const char* reader)
{
    // The palette reader takes no data, so a lambda fits it to the run's signature; palette and
    // settings runs need no start.
    static const ReaderRun runs[] = {
        {"bitmap", "bmp", start_display, read_bitmap},
        {"wav", "wav", start_sound, read_wav},
        {"palette", "pal", nullptr, [](const char* path, const uint8_t*, size_t) { return read_palette(path); }},
        {"midi", "mid", start_music, read_midi},
        {"settings", "ini", nullptr, read_settings},
        {"keys", "keys", start_keys, read_keys},
        {"glyphs", "glyphs", start_display, read_glyphs},
    };
    for (const ReaderRun& run : runs) {
        // Names must match exactly, and a name not in the table gives null.
        if (std::strcmp(run.reader, reader) == 0) {
            return &run;
        }
    }
    return nullptr;
}

} // namespace reef_testing
