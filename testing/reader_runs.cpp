// The runs of the four file readers that the fuzz targets and their regression test share.
#include "testing/reader_runs.h"

#include <climits>
#include <cstring>
#include <initializer_list>

#include <reef/gfx/gfx.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/core/window.h"

namespace reef_testing {
namespace {

// The input's last eight bytes (or fewer), handed out one at a time, then zeros.
class Choices {
public:
    Choices(const uint8_t* data, size_t size)
    {
        const size_t count = size < sizeof bytes_ ? size : sizeof bytes_;
        for (size_t i = 0; i < count; ++i) {
            bytes_[i] = data[size - count + i];
        }
    }

    uint8_t next() { return at_ < sizeof bytes_ ? bytes_[at_++] : 0; }

private:
    uint8_t bytes_[8] = {};
    size_t at_ = 0;
};

} // namespace

bool make_window()
{
    if (main_window_handle != nullptr) {
        return true;
    }
    return shell_open_main_window("fuzz") != nullptr;
}

bool start_display()
{
    return make_window() && DDraw_Init(640, 480, 8, 1) == 1;
}

void stop_display()
{
    DDraw_Shutdown();
}

int read_bitmap(const char* path, const uint8_t* data, size_t size)
{
    Choices choose(data, size);
    const int width = 1 + choose.next() % 64;
    const int height = 1 + choose.next() % 64;
    // Cells from -8 to 7; pixel positions from -128 to 127 cross every edge of a small
    // picture, and a flag sends both to the ends of int range.
    int cx = static_cast<int8_t>(choose.next()) / 16;
    int cy = static_cast<int8_t>(choose.next()) / 16;
    int px = static_cast<int8_t>(choose.next());
    int py = static_cast<int8_t>(choose.next());
    const uint8_t flags = choose.next();
    if ((flags & 1) != 0) {
        cx = (flags & 2) != 0 ? INT_MAX : INT_MIN;
        py = (flags & 4) != 0 ? INT_MAX : INT_MIN;
    }
    const int frame = choose.next() % 4 - 1;  // -1 and 2 name no frame

    // 24-bit pictures are packed for the display's format at load time: try each.
    const int32_t display_format = dd_pixel_format;
    const int formats[] = {8, 15, 16, 16};
    dd_pixel_format = formats[(flags >> 3) & 3];
    BITMAP_FILE_TAG bitmap = {};
    const int loaded = Load_Bitmap_File(&bitmap, path);
    dd_pixel_format = display_format;
    if (loaded != 1) {
        Unload_Bitmap_File(&bitmap);
        return loaded;
    }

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
    if (Create_BOB(&bob, px, py, width, height, 2, BOB_VISIBLE | BOB_MULTI_FRAME, DDSCAPS_SYSTEMMEMORY, 0, 8) == 1) {
        Load_Frame_BOB(&bob, &bitmap, 0, cx, cy, 0);
        Load_Frame_BOB(&bob, &bitmap, 1, px, py, 1);
        Load_Frame_BOB(&bob, &bitmap, frame, cx, cy, 0);
        Load_Frame_BOB16(&bob, &bitmap, 0, px, py, 1);
        Draw_BOB(&bob, lpddsback);
    }
    Destroy_BOB(&bob);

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
    const int controls = flags & (DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
    const int id = DSound_Load_WAV(path, controls);
    if (id < 0) {
        return id;
    }
    DSound_Set_Freq(id, 100 * choose.next() + 4000);
    DSound_Set_Volume(id, choose.next() % 101);
    DSound_Set_Pan(id, (choose.next() - 128) * 78);
    DSound_Play(id, flags & DSBPLAY_LOOPING, 0, 0, 0);
    const int copy = DSound_Replicate_Sound(id);
    DSound_Play(copy, 0, 0, 0, 0);
    platform::clock_idle(1 + choose.next() % 8);
    DSound_Status_Sound(id);
    DSound_Status_Sound(copy);
    DSound_Stop_Sound(id);
    DSound_Delete_Sound(copy);
    DSound_Delete_Sound(id);
    return id;
}

int read_palette(const char* path)
{
    PALETTEENTRY colours[256] = {};
    for (int i = 0; i < 256; ++i) {
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    }
    return Load_Palette_From_File(path, colours);
}

bool start_music()
{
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
    DMusic_Status_MIDI(id);
    DMusic_Play(id);
    platform::clock_idle(1 + choose.next() % 32);
    DMusic_Status_MIDI(id);
    DMusic_Stop(id);
    DMusic_Status_MIDI(id);
    DMusic_Delete_MIDI(id);
    return id;
}

const ReaderRun* find_reader_run(const char* reader)
{
    static const ReaderRun runs[] = {
        {"bitmap", "bmp", start_display, read_bitmap},
        {"wav", "wav", start_sound, read_wav},
        {"palette", "pal", nullptr, [](const char* path, const uint8_t*, size_t) { return read_palette(path); }},
        {"midi", "mid", start_music, read_midi},
    };
    for (const ReaderRun& run : runs) {
        if (std::strcmp(run.reader, reader) == 0) {
            return &run;
        }
    }
    return nullptr;
}

} // namespace reef_testing
