// The graphics library's misuses: every public function of <reef/gfx/gfx.h>, with the
// bad arguments it can be given and what each must come to.
#include <cstring>

#include <reef/gfx/gfx.h>

#include "tests/bad_arguments.h"
#include "testing/picture.h"

namespace bad_arguments {
namespace {

using S = Setting;

// Shared reason for every drawing call handed null memory, kept in one constant so each such entry
// expects the same wording; the parenthetical tells the caller that drawing memory comes from
// locking a surface.
constexpr const char* no_memory = "no memory (null: lock a surface first)";
// Shared reason for a surface that no longer exists. The entries using it pass lpddsback in the
// shut_down setting, or a surface they released themselves, so both ways of losing a surface must
// give this one text.
constexpr const char* released = "a released surface (DDraw_Release_Surface or DDraw_Shutdown)";

// An 8 x 8 image at (x, y), made, filled with 1s and loaded unless asked otherwise.
class Image {
public:
    // Creates the record with Create_Bitmap at the given position, fills its pixel bytes with 1
    // and marks it loaded or not. The "nothing loaded" entries pass loaded = false so that the
    // draw and load calls meet an image that was made but never filled from a picture. The
    // position only places the image; the entry at x = 100000 still gets a normal 8 x 8 buffer.
    Image(int x, int y, int bpp, bool loaded = true)
    {
        Create_Bitmap(&record, x, y, 8, 8, bpp);
        // Fills exactly num_bytes as Create_Bitmap set it, so the fill follows the depth: 64 bytes
        // at 8 bits, and at 16 bits each pixel reads 0x0101.
        std::memset(record.buffer, 1, static_cast<size_t>(record.num_bytes));
        // Assigns attr outright rather than adding a flag, so whatever attr held after
        // Create_Bitmap is replaced by BITMAP_LOADED or 0.
        record.attr = loaded ? BITMAP_LOADED : 0;
    }
    // Frees the pixels when the entry's lambda returns, after its result has been taken. An entry
    // that changes the record's size by hand must put it back before returning so that this call
    // sees the record as Create_Bitmap made it.
    ~Image() { Destroy_Bitmap(&record); }
    // Copying is refused because two copies would both hand one record to Destroy_Bitmap.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Public so that entries can pass &image.record and change single fields such as height.
    BITMAP_IMAGE_TYP record{};
};

// A 32 x 32 picture of 1s, of 8 bits.
class Sheet : public reef_testing::Picture {
public:
    // Gives the loaders a picture to read from: every (x, y) yields 1, at 32 x 32 and 8 bits. The
    // 8-bit depth is what makes the Load_Frame_BOB16 entry a misuse, and 32 x 32 holds more than
    // one 8 x 8 cell.
    Sheet() : reef_testing::Picture(32, 32, 8, [](int, int) { return 1u; }) {}
};

// An 8 x 8 sprite of one frame, made on the display.
class Sprite {
public:
    // Create_BOB needs the display up, so a Sprite is only made in entries whose setting is
    // display. It gets exactly one frame, frame 0, which the "frame never made" and "frame 1 of
    // one" entries depend on.
    Sprite() { Create_BOB(&bob, 0, 0, 8, 8, 1, BOB_VISIBLE); }
    // Destroys the sprite at the end of the entry, so no sprite made for one misuse outlives it.
    ~Sprite() { Destroy_BOB(&bob); }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Public so entries can pass &sprite.bob and set fields such as cur_frame directly.
    BOB_TYP bob{};
};

// A 20 x 20 square at (100, 100).
POLYGON2D_TYP square()
{
    // Static so the vertices outlive square() and the returned polygon's pointer stays valid.
    // Every square() shares this one array, so a call that moved the vertices would move them for
    // each later entry; the entries here only change the copy's own fields.
    static VERTEX2D_TYP corners[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    POLYGON2D_TYP poly{};
    // A nonzero state is what lets the polygon be drawn; the "state 0" entry sets it back to 0 to
    // get the refusal.
    poly.state = 1;
    poly.num_vertices = 4;
    // With the origin at (100, 100) and corners up to 20, the square covers x and y from 100 to
    // 120, inside the 640 x 480 surface that DDraw_Init(640, 480, 8, 0) makes, so no clipping
    // reason can mix with the one tested.
    poly.origin_x = 100;
    poly.origin_y = 100;
    poly.color = 7;
    // Only the copy's pointer is set to null by the "no vertices" entry; the shared corners stay
    // as they are.
    poly.vertices = corners;
    return poly;
}

// A valid rectangle at the corner for DDraw_Attach_Clipper entries, so that only the argument
// named in the misuse is bad.
const RECT some_rect{0, 0, 10, 10};

// Each entry's lambda captures nothing, so it converts to long long (*)(). "0LL +" widens an int
// result; a pointer result maps null to 0 and anything else to 1, so a failure of 0 means null
// came back. Calls to functions that return nothing yield 0 with a failure of 0, leaving only the
// no-crash and reason checks. The reason is matched as text, so numbers inside it must match the
// arguments.
const std::vector<Misuse> misuses = {
    // The display and its surfaces.
    {"DDraw_Init", "no main window", S::no_window, [] { return 0LL + DDraw_Init(640, 480, 8, 0); }, 0,
     "no main window"},
    {"DDraw_Init", "a second start", S::display, [] { return 0LL + DDraw_Init(640, 480, 8, 0); }, 0,
     "the display is up already (DDraw_Shutdown first)"},
    {"DDraw_Init", "24 bits a pixel", S::nothing, [] { return 0LL + DDraw_Init(640, 480, 24, 0); }, 0,
     "no display mode 640 x 480 at 24 bits a pixel (8 or 16 bits)"},
    {"DDraw_Init", "no width", S::nothing, [] { return 0LL + DDraw_Init(0, 480, 8, 0); }, 0,
     "no display mode 0 x 480 at 8 bits a pixel (8 or 16 bits)"},
    {"DDraw_Shutdown", "before the start", S::nothing, [] { return 0LL + DDraw_Shutdown(); }, 0,
     "no display (DDraw_Init first, or shut down already)"},
    {"DDraw_Shutdown", "a second time", S::shut_down, [] { return 0LL + DDraw_Shutdown(); }, 0,
     "no display (DDraw_Init first, or shut down already)"},
    {"DDraw_Attach_Clipper", "null surface", S::display,
     [] { return DDraw_Attach_Clipper(nullptr, 1, &some_rect) == nullptr ? 0LL : 1LL; }, 0, "no surface (null)"},
    {"DDraw_Attach_Clipper", "-1 rectangles", S::display,
     [] { return DDraw_Attach_Clipper(lpddsback, -1, nullptr) == nullptr ? 0LL : 1LL; }, 0, "-1 rectangles (0 or more)"},
    {"DDraw_Attach_Clipper", "null list", S::display,
     [] { return DDraw_Attach_Clipper(lpddsback, 2, nullptr) == nullptr ? 0LL : 1LL; }, 0,
     "no list of the 2 rectangles (null)"},
    {"DDraw_Attach_Clipper", "after the shutdown", S::shut_down,
     [] { return DDraw_Attach_Clipper(lpddsback, 1, &some_rect) == nullptr ? 0LL : 1LL; }, 0, released},
    {"DDraw_Create_Surface", "before the start", S::nothing,
     [] { return DDraw_Create_Surface(8, 8, 0, 0) == nullptr ? 0LL : 1LL; }, 0, "no display (DDraw_Init first)"},
    {"DDraw_Create_Surface", "no width", S::display,
     [] { return DDraw_Create_Surface(0, 8, 0, 0) == nullptr ? 0LL : 1LL; }, 0,
     "a surface of 0 x 8 pixels (1 to 16384 a side)"},
    {"DDraw_Create_Surface", "one past the widest", S::display,
     [] { return DDraw_Create_Surface(16385, 1, 0, 0) == nullptr ? 0LL : 1LL; }, 0,
     "a surface of 16385 x 1 pixels (1 to 16384 a side)"},
    {"DDraw_Blit_Surface", "null destination", S::display,
     [] { return 0LL + DDraw_Blit_Surface(nullptr, nullptr, lpddsback, nullptr, 0); }, 0,
     "the destination: no surface (null)"},
    {"DDraw_Blit_Surface", "null source", S::display,
     [] { return 0LL + DDraw_Blit_Surface(lpddsback, nullptr, nullptr, nullptr, 0); }, 0, "the source: no surface (null)"},
    {"DDraw_Blit_Surface", "source rectangle past its surface", S::display,
     [] {
         // The back surface is 640 pixels wide, so x from 600 to 700 runs 60 pixels past its right
         // edge; source and destination are the same surface, so only the rectangle is wrong.
         const RECT outside{600, 0, 700, 10};
         return 0LL + DDraw_Blit_Surface(lpddsback, nullptr, lpddsback, &outside, 0);
     },
     0, "cannot copy (different pixel formats, an empty rectangle or a source rectangle outside its surface)"},
    {"DDraw_Set_Color_Key", "null surface", S::nothing, [] { return 0LL + DDraw_Set_Color_Key(nullptr, 0); }, 0,
     "no surface (null)"},
    {"DDraw_Set_Color_Key", "after the shutdown", S::shut_down, [] { return 0LL + DDraw_Set_Color_Key(lpddsback, 0); },
     0, released},
    {"DDraw_Release_Surface", "null surface", S::nothing, [] { return 0LL + DDraw_Release_Surface(nullptr); }, 0,
     "no surface (null)"},
    {"DDraw_Release_Surface", "the display's own", S::display, [] { return 0LL + DDraw_Release_Surface(lpddsback); }, 0,
     "the display's own surface (DDraw_Shutdown releases it)"},
    {"DDraw_Release_Surface", "a second time", S::display,
     [] {
         // Makes a surface of its own so the display's surfaces are untouched, and releases it
         // once as a normal release.
         platform::Surface* surface = DDraw_Create_Surface(8, 8, 0, 0);
         DDraw_Release_Surface(surface);
         // Only this second release is the misuse; its result is the entry's, and it must come to
         // the released reason.
         return 0LL + DDraw_Release_Surface(surface);
     },
     0, released},
    {"DDraw_Release_Clipper", "null clipper", S::nothing, [] { return 0LL + DDraw_Release_Clipper(nullptr); }, 0,
     "no clipper (null)"},
    {"DDraw_Release_Clipper", "the display's own", S::display, [] { return 0LL + DDraw_Release_Clipper(lpddclipper); },
     0, "a clipper the display holds (DDraw_Shutdown releases it)"},
    {"DDraw_Flip", "before the start", S::nothing, [] { return 0LL + DDraw_Flip(); }, 0,
     "no display (DDraw_Init first)"},
    {"DDraw_Flip", "while locked", S::locked, [] { return 0LL + DDraw_Flip(); }, 0,
     "a surface is locked (unlock it before the flip)"},
    {"DDraw_Wait_For_Vsync", "before the start", S::nothing, [] { return 0LL + DDraw_Wait_For_Vsync(); }, 0,
     "no display (DDraw_Init first)"},
    {"DDraw_Fill_Surface", "null surface", S::display, [] { return 0LL + DDraw_Fill_Surface(nullptr, 1); }, 0,
     "no surface (null)"},
    {"DDraw_Fill_Surface", "after the shutdown", S::shut_down, [] { return 0LL + DDraw_Fill_Surface(lpddsback, 1); }, 0,
     released},
    {"DDraw_Lock_Surface", "null surface", S::display,
     [] {
         // A real place for the pitch, so the null surface is the only thing wrong with the call.
         int pitch = 0;
         return DDraw_Lock_Surface(nullptr, &pitch) == nullptr ? 0LL : 1LL;
     },
     0, "no surface (null)"},
    {"DDraw_Lock_Surface", "after the shutdown", S::shut_down,
     [] { return DDraw_Lock_Surface(lpddsback, nullptr) == nullptr ? 0LL : 1LL; }, 0, released},
    {"DDraw_Unlock_Surface", "null surface", S::display, [] { return 0LL + DDraw_Unlock_Surface(nullptr); }, 0,
     "no surface (null)"},
    {"DDraw_Unlock_Surface", "not locked", S::display, [] { return 0LL + DDraw_Unlock_Surface(lpddsback); }, 0,
     "the surface is not locked"},
    {"DDraw_Lock_Primary_Surface", "before the start", S::nothing,
     [] { return DDraw_Lock_Primary_Surface() == nullptr ? 0LL : 1LL; }, 0, "no display (DDraw_Init first)"},
    {"DDraw_Lock_Primary_Surface", "after the shutdown", S::shut_down,
     [] { return DDraw_Lock_Primary_Surface() == nullptr ? 0LL : 1LL; }, 0, "no display (DDraw_Init first)"},
    {"DDraw_Unlock_Primary_Surface", "not locked", S::display, [] { return 0LL + DDraw_Unlock_Primary_Surface(); }, 0,
     "the surface is not locked"},
    {"DDraw_Lock_Back_Surface", "before the start", S::nothing,
     [] { return DDraw_Lock_Back_Surface() == nullptr ? 0LL : 1LL; }, 0, "no display (DDraw_Init first)"},
    {"DDraw_Unlock_Back_Surface", "not locked", S::display, [] { return 0LL + DDraw_Unlock_Back_Surface(); }, 0,
     "the surface is not locked"},
    {"Mem_Set_WORD", "null memory", S::nothing,
     [] {
         // Mem_Set_WORD returns nothing, so the entry returns 0 and only the reason and the
         // absence of a crash are checked.
         Mem_Set_WORD(nullptr, 1, 4);
         return 0LL;
     },
     0, "no memory (null)"},
    {"Mem_Set_WORD", "a run past the end of the locked surface", S::locked,
     [] {
         // From the last word of the last row's padding.
         Mem_Set_WORD(back_buffer + back_lpitch * 480 - 2, 0x0101, 1000);
         // Starting at byte 480 * back_lpitch - 2 of a surface of 480 rows, one 2-byte word fits
         // before the end. That is why the reason says 1000 words reach past the end with 1
         // stored.
         return 0LL;
     },
     0, "1000 words reach past the end of the locked surface (1 stored)"},

    // The palette.
    {"Set_Palette_Entry", "entry 300", S::display,
     [] {
         // A valid colour, so only the index is out of range; the two Set_Palette_Entry index
         // entries differ in setting, so the range check is tried both with the display up and
         // before it starts.
         const PALETTEENTRY white{255, 255, 255, 0};
         return 0LL + Set_Palette_Entry(300, &white);
     },
     0, "entry 300 (0 to 255)"},
    {"Set_Palette_Entry", "entry -1", S::nothing,
     [] {
         const PALETTEENTRY white{255, 255, 255, 0};
         return 0LL + Set_Palette_Entry(-1, &white);
     },
     0, "entry -1 (0 to 255)"},
    {"Set_Palette_Entry", "null colour", S::display, [] { return 0LL + Set_Palette_Entry(5, nullptr); }, 0,
     "no colour (null)"},
    {"Get_Palette_Entry", "entry 256", S::nothing,
     [] {
         // A real place for the colour, so only index 256, one past 255, is wrong.
         PALETTEENTRY out{};
         return 0LL + Get_Palette_Entry(256, &out);
     },
     0, "entry 256 (0 to 255)"},
    {"Get_Palette_Entry", "null colour", S::nothing, [] { return 0LL + Get_Palette_Entry(0, nullptr); }, 0,
     "nowhere to put the colour (null)"},
    {"Save_Palette", "null", S::nothing, [] { return 0LL + Save_Palette(nullptr); }, 0,
     "nowhere to put the palette (null)"},
    {"Set_Palette", "null", S::display, [] { return 0LL + Set_Palette(nullptr); }, 0, "no palette (null)"},
    {"Rotate_Colors", "a range past 255", S::display, [] { return 0LL + Rotate_Colors(250, 300); }, 0,
     "entries 250 to 300 (0 to 255, the first no later than the last)"},
    {"Rotate_Colors", "a range backwards", S::nothing, [] { return 0LL + Rotate_Colors(20, 10); }, 0,
     "entries 20 to 10 (0 to 255, the first no later than the last)"},
    {"Blink_Colors", "adding null", S::display, [] { return 0LL + Blink_Colors(BLINK_ADD, nullptr, 0); }, 1,
     "no blinker to add (null)"},
    {"Blink_Colors", "adding a blinker of entry 256", S::display,
     [] {
         // Zeroed except color_index, set to 256, one past the last palette entry. Adding has a
         // documented failure of 1 in this table, where deleting and updating have -1.
         BLINKER_TYP light{};
         light.color_index = 256;
         return 0LL + Blink_Colors(BLINK_ADD, &light, 0);
     },
     1, "a blinker for entry 256 (0 to 255)"},
    {"Blink_Colors", "deleting blinker 300", S::display, [] { return 0LL + Blink_Colors(BLINK_DELETE, nullptr, 300); },
     -1, "no blinker 300 to delete"},
    {"Blink_Colors", "updating a free slot", S::display,
     [] {
         // Nothing has been added, so slot 255 is free and the update must refuse it.
         BLINKER_TYP light{};
         return 0LL + Blink_Colors(BLINK_UPDATE, &light, 255);
     },
     -1, "no blinker 255 to update"},
    {"Blink_Colors", "updating with null", S::display,
     [] {
         BLINKER_TYP light{};
         light.color_index = 3;
         // Adds a valid blinker for entry 3 to get a live id. The reason names blinker 0, so the
         // entry assumes no blinker is live when it runs and the add hands out id 0.
         const int id = Blink_Colors(BLINK_ADD, &light, 0);
         const int result = Blink_Colors(BLINK_UPDATE, nullptr, id);
         // Deletes the blinker whatever the update did, so the slot is free again for later
         // entries and the id-0 assumption holds the next time.
         Blink_Colors(BLINK_DELETE, nullptr, id);
         // The update's result is returned, not the add's or the delete's.
         return 0LL + result;
     },
     -1, "no colours to update blinker 0 with (null)"},
    {"Blink_Colors", "command 9", S::display, [] { return 0LL + Blink_Colors(9, nullptr, 0); }, 1,
     "no command 9 (BLINK_ADD, BLINK_DELETE, BLINK_UPDATE or BLINK_RUN)"},
    {"Load_Palette_From_File", "null name", S::nothing,
     [] {
         // A full palette of 256 entries, so only the null name is wrong.
         PALETTEENTRY entries[256] = {};
         return 0LL + Load_Palette_From_File(nullptr, entries);
     },
     0, "no file name (null)"},
    {"Load_Palette_From_File", "null palette", S::nothing, [] { return 0LL + Load_Palette_From_File("x.pal", nullptr); },
     0, "no palette (null)"},
    {"Load_Palette_From_File", "a missing file", S::nothing,
     [] {
         PALETTEENTRY entries[256] = {};
         // The reason carries the file name and the C library's message for a missing file, so
         // missing.pal must not exist in the working directory when the test runs.
         return 0LL + Load_Palette_From_File("missing.pal", entries);
     },
     0, "missing.pal: No such file or directory"},
    {"Save_Palette_To_File", "null name", S::nothing, [] { return 0LL + Save_Palette_To_File(nullptr, palette); }, 0,
     "no file name (null)"},
    {"Save_Palette_To_File", "null palette", S::nothing, [] { return 0LL + Save_Palette_To_File("x.pal", nullptr); }, 0,
     "no palette (null)"},
    {"Save_Palette_To_File", "a folder that is not there", S::nothing,
     [] { return 0LL + Save_Palette_To_File("no/such/dir/x.pal", palette); }, 0,
     "no/such/dir/x.pal: No such file or directory"},

    // Bitmap files and images.
    {"Load_Bitmap_File", "null record", S::nothing, [] { return 0LL + Load_Bitmap_File(nullptr, "x.bmp"); }, 0,
     "no record (null)"},
    {"Load_Bitmap_File", "null name", S::nothing,
     [] {
         // A zeroed record, so only the null name is wrong.
         BITMAP_FILE_TAG bitmap{};
         return 0LL + Load_Bitmap_File(&bitmap, nullptr);
     },
     0, "no file name (null)"},
    {"Load_Bitmap_File", "a missing file", S::nothing,
     [] {
         BITMAP_FILE_TAG bitmap{};
         // Like missing.pal above, missing.bmp must be absent from the working directory for this
         // reason to come back.
         return 0LL + Load_Bitmap_File(&bitmap, "missing.bmp");
     },
     0, "missing.bmp: No such file or directory"},
    {"Unload_Bitmap_File", "null record", S::nothing, [] { return 0LL + Unload_Bitmap_File(nullptr); }, 0,
     "no record (null)"},
    {"Flip_Bitmap", "null rows", S::nothing, [] { return 0LL + Flip_Bitmap(nullptr, 4, 4); }, 0, "no rows (null)"},
    {"Flip_Bitmap", "a negative row length", S::nothing,
     [] {
         // Eight bytes of rows, enough for 2 rows of any small length, so only the row length of
         // -1 is wrong.
         uint8_t rows[8] = {};
         return 0LL + Flip_Bitmap(rows, -1, 2);
     },
     0, "a negative size"},
    {"Create_Bitmap", "null record", S::nothing, [] { return 0LL + Create_Bitmap(nullptr, 0, 0, 8, 8, 8); }, 0,
     "no image (null)"},
    {"Create_Bitmap", "no width", S::nothing,
     [] {
         BITMAP_IMAGE_TYP image{};
         // A width of 0 at 8 bits; the reason repeats the size and depth as passed.
         return 0LL + Create_Bitmap(&image, 0, 0, 0, 8, 8);
     },
     0, "an image of 0 x 8 at 8 bits (8 or 16)"},
    {"Create_Bitmap", "24 bits", S::nothing,
     [] {
         BITMAP_IMAGE_TYP image{};
         // A depth of 24 at a valid 8 x 8 size; the reason lists 8 and 16 as the depths accepted.
         return 0LL + Create_Bitmap(&image, 0, 0, 8, 8, 24);
     },
     0, "an image of 8 x 8 at 24 bits (8 or 16)"},
    {"Destroy_Bitmap", "null record", S::nothing, [] { return 0LL + Destroy_Bitmap(nullptr); }, 0, "no image (null)"},
    {"Destroy_Bitmap", "an empty record", S::nothing,
     [] {
         BITMAP_IMAGE_TYP image{};
         // A zeroed record holds no pixels, so destroying it is the misuse.
         return 0LL + Destroy_Bitmap(&image);
     },
     0, "the image holds no pixels"},
    {"Draw_Bitmap", "null image", S::locked, [] { return 0LL + Draw_Bitmap(nullptr, back_buffer, back_lpitch, 0); }, 0,
     "no image (null)"},
    {"Draw_Bitmap", "null memory", S::locked,
     [] {
         Image image(0, 0, 8);
         // The image is valid and the pitch is a plain 640, so only the null memory is wrong.
         return 0LL + Draw_Bitmap(&image.record, nullptr, 640, 0);
     },
     0, no_memory},
    {"Draw_Bitmap", "wholly past the locked surface's right edge", S::locked,
     [] {
         // At x = 100000 the image lies wholly right of the 640-pixel surface; the reason says
         // only the part inside is drawn, and here that part is empty.
         Image image(100000, 0, 8);
         return 0LL + Draw_Bitmap(&image.record, back_buffer, back_lpitch, 0);
     },
     0, "the image reaches outside the locked surface (only the part inside is drawn)"},
    {"Draw_Bitmap", "nothing loaded", S::locked,
     [] {
         Image image(0, 0, 8, false);
         // The image was made with loaded = false, so its attr is 0 and the draw must refuse it.
         return 0LL + Draw_Bitmap(&image.record, back_buffer, back_lpitch, 1);
     },
     0, "nothing loaded into the image (Load_Image_Bitmap)"},
    {"Draw_Bitmap", "a 16-bit image", S::locked,
     [] {
         Image image(0, 0, 16);
         // A 16-bit image handed to the 8-bit draw; the reason points to the 16 form.
         return 0LL + Draw_Bitmap(&image.record, back_buffer, back_lpitch, 0);
     },
     0, "a 16-bit image (use the 16 form)"},
    {"Draw_Bitmap", "a size changed by hand", S::locked,
     [] {
         Image image(0, 0, 8);
         // Raises the height from 8 to 100 without reallocating, so the record no longer matches
         // its buffer and the draw must see the mismatch.
         image.record.height = 100;
         const int result = Draw_Bitmap(&image.record, back_buffer, back_lpitch, 0);
         // Restores the height before ~Image runs, so Destroy_Bitmap sees the record as it was
         // made.
         image.record.height = 8;
         return 0LL + result;
     },
     0, "the image's size or depth is not what Create_Bitmap made"},
    {"Draw_Bitmap16", "an 8-bit image", S::locked,
     [] {
         Image image(0, 0, 8);
         // The mirror of the entry above: an 8-bit image handed to the 16-bit draw.
         return 0LL + Draw_Bitmap16(&image.record, back_buffer, back_lpitch, 0);
     },
     0, "an 8-bit image (use the form without 16)"},
    {"Draw_Bitmap16", "null memory", S::nothing,
     [] {
         Image image(0, 0, 16);
         // A 16-bit image with a pitch of 1280 bytes, 640 two-byte pixels, so only the null memory
         // is wrong.
         return 0LL + Draw_Bitmap16(&image.record, nullptr, 1280, 1);
     },
     0, no_memory},
    {"Load_Image_Bitmap", "null image", S::nothing,
     [] {
         Sheet sheet;
         // The picture is valid, so only the null image is wrong.
         return 0LL + Load_Image_Bitmap(nullptr, &sheet.record, 0, 0, 0);
     },
     0, "no image (null)"},
    {"Load_Image_Bitmap", "null picture", S::nothing,
     [] {
         Image image(0, 0, 8, false);
         // The image is made but unloaded, the state a load expects, so only the null picture is
         // wrong.
         return 0LL + Load_Image_Bitmap(&image.record, nullptr, 0, 0, 0);
     },
     0, "no picture (null)"},
    {"Load_Image_Bitmap", "an image never made", S::nothing,
     [] {
         Sheet sheet;
         BITMAP_IMAGE_TYP image{};
         // A zeroed record that Create_Bitmap never saw, so it has no pixels to load into.
         return 0LL + Load_Image_Bitmap(&image, &sheet.record, 0, 0, 0);
     },
     0, "the image has no pixels (Create_Bitmap first)"},
    {"Load_Image_Bitmap16", "an 8-bit image", S::nothing,
     [] {
         Sheet sheet;
         Image image(0, 0, 8, false);
         // An 8-bit image made for loading, handed to the 16-bit loader.
         return 0LL + Load_Image_Bitmap16(&image.record, &sheet.record, 0, 0, 0);
     },
     0, "an 8-bit image (use the form without 16)"},
    {"Scroll_Bitmap", "null image", S::nothing, [] { return 0LL + Scroll_Bitmap(nullptr, 1, 0); }, 0, "no image (null)"},
    {"Scroll_Bitmap", "no shift", S::nothing,
     [] {
         Image image(0, 0, 8);
         // A valid image with a shift of 0 in both directions, which the function refuses as no
         // shift at all.
         return 0LL + Scroll_Bitmap(&image.record, 0, 0);
     },
     0, "no shift asked for"},
    {"Scroll_Bitmap", "an empty image", S::nothing,
     [] {
         BITMAP_IMAGE_TYP image{};
         // A zeroed record with a real shift of 3, so the missing pixels are the only problem.
         return 0LL + Scroll_Bitmap(&image, 3, 0);
     },
     0, "the image holds no pixels"},
    {"Copy_Bitmap", "null image", S::nothing,
     [] {
         Image image(0, 0, 8);
         // Only the image in first place is null; the other one is made and loaded, and the 4 x 4
         // block fits inside 8 x 8.
         return 0LL + Copy_Bitmap(nullptr, 0, 0, &image.record, 0, 0, 4, 4);
     },
     0, "no image (null)"},
    {"Copy_Bitmap", "images of two depths", S::nothing,
     [] {
         Image eight(0, 0, 8);
         Image sixteen(0, 0, 16);
         // Both images are valid on their own; only their depths, 8 and 16, disagree.
         return 0LL + Copy_Bitmap(&eight.record, 0, 0, &sixteen.record, 0, 0, 4, 4);
     },
     0, "images of 8 and 16 bits"},
    {"Scan_Image_Bitmap", "null picture", S::display, [] { return 0LL + Scan_Image_Bitmap(nullptr, lpddsback, 0, 0); },
     0, "no picture (null)"},
    {"Scan_Image_Bitmap", "null surface", S::display,
     [] {
         Sheet sheet;
         // The picture is valid, so only the null surface is wrong.
         return 0LL + Scan_Image_Bitmap(&sheet.record, nullptr, 0, 0);
     },
     0, "no surface (null)"},
    {"Scan_Image_Bitmap", "after the shutdown", S::shut_down,
     [] {
         Sheet sheet;
         // The picture is valid and the surface is the display's back surface after the shutdown,
         // which must give the released reason.
         return 0LL + Scan_Image_Bitmap(&sheet.record, lpddsback, 0, 0);
     },
     0, released},

    // Sprites.
    {"Create_BOB", "null record", S::display, [] { return 0LL + Create_BOB(nullptr, 0, 0, 8, 8, 1, BOB_VISIBLE); }, 0,
     "no sprite (null)"},
    {"Create_BOB", "65 frames", S::display,
     [] {
         BOB_TYP bob{};
         // One frame more than MAX_BOB_FRAMES. The reason spells out 65 and the range 0 to 64, so
         // it matches only while MAX_BOB_FRAMES is 64.
         return 0LL + Create_BOB(&bob, 0, 0, 8, 8, MAX_BOB_FRAMES + 1, BOB_VISIBLE);
     },
     0, "65 frames (0 to 64)"},
    {"Create_BOB", "no width", S::display,
     [] {
         BOB_TYP bob{};
         // A frame width of 0 with everything else valid.
         return 0LL + Create_BOB(&bob, 0, 0, 0, 8, 1, BOB_VISIBLE);
     },
     0, "frames of 0 x 8 pixels"},
    {"Create_BOB", "before the start", S::nothing,
     [] {
         BOB_TYP bob{};
         // Before DDraw_Init the create must fail for lack of a display.
         const int result = Create_BOB(&bob, 0, 0, 8, 8, 1, BOB_VISIBLE);
         // Destroys the record whatever the create did, so nothing made by the call outlives the
         // entry.
         Destroy_BOB(&bob);
         return 0LL + result;
     },
     0, "no display (DDraw_Init first)"},
    {"Clone_BOB", "null source", S::nothing,
     [] {
         BOB_TYP copy{};
         // A zeroed copy to write into, so only the null source is wrong.
         return 0LL + Clone_BOB(nullptr, &copy);
     },
     0, "no sprite (null)"},
    {"Clone_BOB", "onto itself", S::display,
     [] {
         Sprite sprite;
         // Source and copy are the same record; the sprite is otherwise valid.
         return 0LL + Clone_BOB(&sprite.bob, &sprite.bob);
     },
     0, "the source and the copy are one record"},
    {"Destroy_BOB", "null", S::nothing, [] { return 0LL + Destroy_BOB(nullptr); }, 0, "no sprite (null)"},
    {"Draw_BOB", "null sprite", S::display, [] { return 0LL + Draw_BOB(nullptr, lpddsback); }, 0, "no sprite (null)"},
    {"Draw_BOB", "a frame never made", S::display,
     [] {
         Sprite sprite;
         // The sprite has only frame 0, so pointing cur_frame at 5 makes the draw meet a frame
         // that was never made.
         sprite.bob.cur_frame = 5;
         return 0LL + Draw_BOB(&sprite.bob, lpddsback);
     },
     0, "frame 5 of the sprite was not made (Create_BOB)"},
    {"Draw_BOB", "null surface", S::display,
     [] {
         Sprite sprite;
         // The sprite is valid, so only the null surface is wrong.
         return 0LL + Draw_BOB(&sprite.bob, nullptr);
     },
     0, "no surface (null)"},
    {"Draw_Scaled_BOB", "null sprite", S::display, [] { return 0LL + Draw_Scaled_BOB(nullptr, 16, 16, lpddsback); }, 0,
     "no sprite (null)"},
    {"Draw_Scaled_BOB", "no size", S::display,
     [] {
         Sprite sprite;
         // A scaled width of 0 makes an empty rectangle, so the reason is the generic copy
         // failure, not a size check of its own.
         return 0LL + Draw_Scaled_BOB(&sprite.bob, 0, 16, lpddsback);
     },
     0, "cannot copy the frame (of another pixel format, or an empty rectangle)"},
    {"Draw_BOB16", "null sprite", S::display, [] { return 0LL + Draw_BOB16(nullptr, lpddsback); }, 0,
     "no sprite (null)"},
    {"Draw_Scaled_BOB16", "null sprite", S::display, [] { return 0LL + Draw_Scaled_BOB16(nullptr, 16, 16, lpddsback); },
     0, "no sprite (null)"},
    {"Load_Frame_BOB", "null sprite", S::display,
     [] {
         Sheet sheet;
         // The picture is valid, so only the null sprite is wrong.
         return 0LL + Load_Frame_BOB(nullptr, &sheet.record, 0, 0, 0, 0);
     },
     0, "no sprite (null)"},
    {"Load_Frame_BOB", "null picture", S::display,
     [] {
         Sprite sprite;
         // The sprite is valid, so only the null picture is wrong.
         return 0LL + Load_Frame_BOB(&sprite.bob, nullptr, 0, 0, 0, 0);
     },
     0, "no picture (null)"},
    {"Load_Frame_BOB", "frame 1 of one", S::display,
     [] {
         Sheet sheet;
         Sprite sprite;
         // Frame index 1 of a sprite that has only frame 0.
         return 0LL + Load_Frame_BOB(&sprite.bob, &sheet.record, 1, 0, 0, 0);
     },
     0, "frame 1 of the sprite was not made (Create_BOB)"},
    {"Load_Frame_BOB16", "an 8-bit picture", S::display,
     [] {
         Sheet sheet;
         Sprite sprite;
         // The Sheet is 8 bits and so are the sprite's frames, while the 16 form expects 16 bits,
         // as the reason says.
         return 0LL + Load_Frame_BOB16(&sprite.bob, &sheet.record, 0, 0, 0, 0);
     },
     0, "a 8-bit picture for 8-bit frames (16 bits expected)"},
    {"Load_Animation_BOB", "null sprite", S::nothing,
     [] {
         const int sequence[] = {0};
         // A valid one-index sequence, so only the null sprite is wrong.
         return 0LL + Load_Animation_BOB(nullptr, 0, 1, sequence);
     },
     0, "no sprite (null)"},
    {"Load_Animation_BOB", "slot 16", S::nothing,
     [] {
         BOB_TYP bob{};
         const int sequence[] = {0};
         // MAX_BOB_ANIMATIONS is one past the last slot; the reason reads "sequence 16 (0 to 15)",
         // so it matches only while that constant is 16.
         return 0LL + Load_Animation_BOB(&bob, MAX_BOB_ANIMATIONS, 1, sequence);
     },
     0, "sequence 16 (0 to 15)"},
    {"Load_Animation_BOB", "a negative count", S::nothing,
     [] {
         BOB_TYP bob{};
         const int sequence[] = {0};
         // A count of -1 with a valid list; the reason repeats the count as passed.
         return 0LL + Load_Animation_BOB(&bob, 0, -1, sequence);
     },
     0, "-1 frame indices (0 or more)"},
    {"Load_Animation_BOB", "null sequence", S::nothing,
     [] {
         BOB_TYP bob{};
         // A count of 2 with no list; the reason names the count it expected to read.
         return 0LL + Load_Animation_BOB(&bob, 0, 2, nullptr);
     },
     0, "no list of 2 frame indices (null)"},
    {"Set_Pos_BOB", "null", S::nothing, [] { return 0LL + Set_Pos_BOB(nullptr, 1, 1); }, 0, "no sprite (null)"},
    {"Set_Vel_BOB", "null", S::nothing, [] { return 0LL + Set_Vel_BOB(nullptr, 1, 1); }, 0, "no sprite (null)"},
    {"Set_Anim_Speed_BOB", "null", S::nothing, [] { return 0LL + Set_Anim_Speed_BOB(nullptr, 1); }, 0,
     "no sprite (null)"},
    {"Set_Animation_BOB", "null", S::nothing, [] { return 0LL + Set_Animation_BOB(nullptr, 0); }, 0,
     "no sprite (null)"},
    {"Set_Animation_BOB", "sequence 16", S::nothing,
     [] {
         BOB_TYP bob{};
         // The same one-past-the-end sequence as for Load_Animation_BOB, now when choosing the
         // animation to play.
         return 0LL + Set_Animation_BOB(&bob, MAX_BOB_ANIMATIONS);
     },
     0, "sequence 16 (0 to 15)"},
    {"Hide_BOB", "null", S::nothing, [] { return 0LL + Hide_BOB(nullptr); }, 0, "no sprite (null)"},
    {"Show_BOB", "null", S::nothing, [] { return 0LL + Show_BOB(nullptr); }, 0, "no sprite (null)"},
    {"Animate_BOB", "null", S::nothing, [] { return 0LL + Animate_BOB(nullptr); }, 0, "no sprite (null)"},
    {"Move_BOB", "null", S::nothing, [] { return 0LL + Move_BOB(nullptr); }, 0, "no sprite (null)"},
    {"Collision_BOBS", "null", S::nothing,
     [] {
         BOB_TYP bob{};
         // A zeroed first sprite and a null second one, so the null is the only fault named.
         return 0LL + Collision_BOBS(&bob, nullptr);
     },
     0, "no sprite (null)"},
    {"Color_Scan", "null memory", S::nothing, [] { return 0LL + Color_Scan(0, 0, 10, 10, 1, 1, nullptr, 640); }, 0,
     no_memory},
    {"Color_Scan16", "null memory", S::nothing, [] { return 0LL + Color_Scan16(0, 0, 10, 10, 1, 2, nullptr, 1280); }, 0,
     no_memory},

    // Text.
    {"Draw_Text_GDI", "null text", S::display,
     [] { return 0LL + Draw_Text_GDI(nullptr, 0, 0, COLORREF{0xFFFFFF}, lpddsback); }, 0, "no text (null)"},
    {"Draw_Text_GDI", "null surface", S::display,
     [] { return 0LL + Draw_Text_GDI("Reef", 0, 0, COLORREF{0xFFFFFF}, nullptr); }, 0, "no surface (null)"},
    {"Draw_Text_GDI", "after the shutdown", S::shut_down,
     [] { return 0LL + Draw_Text_GDI("Reef", 0, 0, COLORREF{0xFFFFFF}, lpddsback); }, 0, released},
    {"Draw_Text_GDI", "a colour written as an int", S::display,
     [] { return 0LL + Draw_Text_GDI("Reef", 0, 0, 0xFFFFFF, lpddsback); }, 0,
     "colour 16777215 is not a palette index 0-255 (a colour is passed as COLORREF{0xFFFFFF})"},
    {"Draw_Text_GDI", "palette index 256", S::display, [] { return 0LL + Draw_Text_GDI("Reef", 0, 0, 256, lpddsback); },
     0, "colour 256 is not a palette index 0-255 (a colour is passed as COLORREF{0x000100})"},
    {"Measure_Text_GDI", "null text", S::nothing, [] { return 0LL + Measure_Text_GDI(nullptr); }, -1, "no text (null)"},

    // Lines, pixels and clipping.
    {"Draw_Clip_Line", "null memory", S::nothing, [] { return 0LL + Draw_Clip_Line(0, 0, 10, 10, 1, nullptr, 640); }, 0,
     no_memory},
    {"Draw_Clip_Line16", "null memory", S::nothing,
     [] { return 0LL + Draw_Clip_Line16(0, 0, 10, 10, 1, nullptr, 1280); }, 0, no_memory},
    {"Draw_Line", "null memory", S::nothing, [] { return 0LL + Draw_Line(0, 0, 10, 10, 1, nullptr, 640); }, 0,
     no_memory},
    {"Draw_Line", "wholly outside the locked surface", S::locked,
     [] { return 0LL + Draw_Line(100000, 100000, 200000, 200000, 1, back_buffer, back_lpitch); }, 0,
     "the line reaches outside the locked surface (only the part inside is drawn)"},
    {"Draw_Line16", "null memory", S::nothing, [] { return 0LL + Draw_Line16(0, 0, 10, 10, 1, nullptr, 1280); }, 0,
     no_memory},
    {"Draw_Line16", "wholly outside the locked surface", S::locked,
     [] { return 0LL + Draw_Line16(-5, -5, -1000, -9, 1, back_buffer, back_lpitch); }, 0,
     "the line reaches outside the locked surface (only the part inside is drawn)"},
    {"Draw_Pixel", "null memory", S::nothing, [] { return 0LL + Draw_Pixel(1, 1, 1, nullptr, 640); }, 0, no_memory},
    {"Draw_Pixel", "far outside the locked surface", S::locked,
     [] { return 0LL + Draw_Pixel(100000, 100000, 1, back_buffer, back_lpitch); }, 0,
     "a pixel outside the locked surface (nothing drawn)"},
    {"Draw_Pixel", "one past the right edge", S::locked, [] { return 0LL + Draw_Pixel(640, 0, 1, back_buffer, back_lpitch); },
     0, "a pixel outside the locked surface (nothing drawn)"},
    {"Draw_Pixel", "one above the top", S::locked, [] { return 0LL + Draw_Pixel(0, -1, 1, back_buffer, back_lpitch); },
     0, "a pixel outside the locked surface (nothing drawn)"},
    {"Draw_Pixel16", "null memory", S::nothing, [] { return 0LL + Draw_Pixel16(1, 1, 1, nullptr, 1280); }, 0,
     no_memory},
    {"Draw_Pixel16", "past the right edge in 16-bit pixels", S::locked,
     [] { return 0LL + Draw_Pixel16(320, 479, 1, back_buffer, back_lpitch); }, 0,
     "a pixel outside the locked surface (nothing drawn)"},
    {"HLine", "null memory", S::nothing,
     [] {
         // HLine returns nothing, so the entry returns 0; the pitch 640 is ordinary so only the
         // null memory is wrong.
         HLine(0, 10, 1, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"HLine16", "null memory", S::nothing,
     [] {
         // The 16-bit form, with a pitch of 1280 to match two-byte pixels.
         HLine16(0, 10, 1, 1, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},
    {"VLine", "null memory", S::nothing,
     [] {
         // VLine returns nothing, so only the reason and the absence of a crash are checked.
         VLine(0, 10, 1, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"VLine16", "null memory", S::nothing,
     [] {
         // The 16-bit form of VLine, with the matching 1280 pitch.
         VLine16(0, 10, 1, 1, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Rectangle", "null surface", S::display, [] { return 0LL + Draw_Rectangle(0, 0, 10, 10, 1, nullptr); }, 0,
     "no surface (null)"},
    {"Draw_Rectangle", "after the shutdown", S::shut_down,
     [] { return 0LL + Draw_Rectangle(0, 0, 10, 10, 1, lpddsback); }, 0, released},

    // Polygons, transforms and fast math.
    {"Translate_Polygon2D", "null", S::nothing, [] { return 0LL + Translate_Polygon2D(nullptr, 1, 1); }, 0,
     "no polygon (null)"},
    {"Rotate_Polygon2D", "null", S::nothing, [] { return 0LL + Rotate_Polygon2D(nullptr, 10); }, 0,
     "no polygon (null)"},
    {"Scale_Polygon2D", "null", S::nothing, [] { return 0LL + Scale_Polygon2D(nullptr, 2, 2); }, 0,
     "no polygon (null)"},
    {"Translate_Polygon2D_Mat", "null", S::nothing, [] { return 0LL + Translate_Polygon2D_Mat(nullptr, 1, 1); }, 0,
     "no polygon (null)"},
    {"Rotate_Polygon2D_Mat", "null", S::nothing, [] { return 0LL + Rotate_Polygon2D_Mat(nullptr, 10); }, 0,
     "no polygon (null)"},
    {"Scale_Polygon2D_Mat", "null", S::nothing, [] { return 0LL + Scale_Polygon2D_Mat(nullptr, 2, 2); }, 0,
     "no polygon (null)"},
    {"Mat_Init_3X2", "null", S::nothing, [] { return 0LL + Mat_Init_3X2(nullptr, 1, 0, 0, 1, 0, 0); }, 0,
     "no matrix (null)"},
    {"Mat_Mul_3X3", "null factor", S::nothing,
     [] {
         MATRIX3X3_TYP m{};
         // One zeroed matrix serves as both factors, which is allowed; only the null product is
         // wrong.
         return 0LL + Mat_Mul_3X3(nullptr, &m, &m);
     },
     0, "no matrix (null)"},
    {"Mat_Mul_3X3", "the product a factor", S::nothing,
     [] {
         MATRIX3X3_TYP a{};
         MATRIX3X3_TYP b{};
         // The product is the first factor, an overlap the function refuses.
         return 0LL + Mat_Mul_3X3(&a, &b, &a);
     },
     0, "the product is one of the factors"},
    {"Mat_Mul_1X3_3X3", "null product", S::nothing,
     [] {
         MATRIX1X3_TYP a{};
         MATRIX3X3_TYP b{};
         // Valid factors and a null product.
         return 0LL + Mat_Mul_1X3_3X3(&a, &b, nullptr);
     },
     0, "no matrix (null)"},
    {"Mat_Mul_1X3_3X3", "the product the vector", S::nothing,
     [] {
         MATRIX1X3_TYP a{};
         MATRIX3X3_TYP b{};
         // The product is the vector factor itself, refused like the 3 x 3 case.
         return 0LL + Mat_Mul_1X3_3X3(&a, &b, &a);
     },
     0, "the product is one of the factors"},
    {"Mat_Mul_1X2_3X2", "null matrix", S::nothing,
     [] {
         MATRIX1X2_TYP a{};
         MATRIX1X2_TYP product{};
         // Valid vector and product with a null matrix in the middle.
         return 0LL + Mat_Mul_1X2_3X2(&a, nullptr, &product);
     },
     0, "no matrix (null)"},
    {"Draw_Polygon2D", "null polygon", S::locked, [] { return 0LL + Draw_Polygon2D(nullptr, back_buffer, back_lpitch); },
     0, "no polygon (null)"},
    {"Draw_Polygon2D", "null memory", S::nothing,
     [] {
         POLYGON2D_TYP poly = square();
         // Drawing a polygon into null memory is checked without any display, so the setting is
         // nothing and the pitch a plain 640.
         return 0LL + Draw_Polygon2D(&poly, nullptr, 640);
     },
     0, no_memory},
    {"Draw_Polygon2D", "state 0", S::locked,
     [] {
         POLYGON2D_TYP poly = square();
         // Only the copy's state changes; the square is otherwise drawable, so the refusal must
         // come from state 0.
         poly.state = 0;
         return 0LL + Draw_Polygon2D(&poly, back_buffer, back_lpitch);
     },
     0, "the polygon's state is 0 (not drawn)"},
    {"Draw_Polygon2D16", "null memory", S::nothing,
     [] {
         POLYGON2D_TYP poly = square();
         // The 16-bit form of the null-memory polygon draw, with the 1280 pitch.
         return 0LL + Draw_Polygon2D16(&poly, nullptr, 1280);
     },
     0, no_memory},
    {"Draw_Polygon2D16", "no vertices", S::locked,
     [] {
         POLYGON2D_TYP poly = square();
         // Clears only the copy's vertex pointer; num_vertices still says 4, so the draw must
         // check the pointer, not just the count.
         poly.vertices = nullptr;
         return 0LL + Draw_Polygon2D16(&poly, back_buffer, back_lpitch);
     },
     0, "the polygon has no vertices"},
    {"Find_Bounding_Box_Poly2D", "null", S::nothing,
     [] {
         // Find_Bounding_Box_Poly2D takes its four results by reference, so real floats are needed
         // even when the polygon is null.
         float x1 = 0;
         float x2 = 0;
         float y1 = 0;
         float y2 = 0;
         return 0LL + Find_Bounding_Box_Poly2D(nullptr, x1, x2, y1, y2);
     },
     0, "no polygon (null)"},
    {"Find_Bounding_Box_Poly2D", "no vertices", S::nothing,
     [] {
         POLYGON2D_TYP poly = square();
         // The vertex pointer stays valid; only the count is 0, the other way a polygon can have
         // no vertices.
         poly.num_vertices = 0;
         float x1 = 0;
         float x2 = 0;
         float y1 = 0;
         float y2 = 0;
         return 0LL + Find_Bounding_Box_Poly2D(&poly, x1, x2, y1, y2);
     },
     0, "the polygon has no vertices"},

    // Triangle and polygon fill.
    {"Draw_Triangle_2D", "null memory", S::nothing,
     [] {
         // A valid triangle on null memory; the function returns nothing, so the entry returns 0.
         Draw_Triangle_2D(10, 10, 50, 20, 20, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Triangle_2D16", "null memory", S::nothing,
     [] {
         // The 16-bit form of the triangle fill, with the 1280 pitch.
         Draw_Triangle_2D16(10, 10, 50, 20, 20, 60, 1, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},
    {"Draw_TriangleFP_2D", "null memory", S::nothing,
     [] {
         // The same triangle through the FP form of the fill, on null memory.
         Draw_TriangleFP_2D(10, 10, 50, 20, 20, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Top_Tri", "null memory", S::nothing,
     [] {
         // The first two vertices share y = 10, the flat-topped shape this routine draws, so only
         // the memory is wrong.
         Draw_Top_Tri(10, 10, 50, 10, 30, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Top_Tri16", "null memory", S::nothing,
     [] {
         // The same flat-topped triangle for the 16-bit form.
         Draw_Top_Tri16(10, 10, 50, 10, 30, 60, 1, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Top_TriFP", "null memory", S::nothing,
     [] {
         // The same flat-topped triangle through the FP form.
         Draw_Top_TriFP(10, 10, 50, 10, 30, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Bottom_Tri", "null memory", S::nothing,
     [] {
         // The last two vertices share y = 60, the flat-bottomed shape this routine draws, so only
         // the memory is wrong.
         Draw_Bottom_Tri(30, 10, 10, 60, 50, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Bottom_Tri16", "null memory", S::nothing,
     [] {
         // The same flat-bottomed triangle for the 16-bit form.
         Draw_Bottom_Tri16(30, 10, 10, 60, 50, 60, 1, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Bottom_TriFP", "null memory", S::nothing,
     [] {
         // The same flat-bottomed triangle through the FP form.
         Draw_Bottom_TriFP(30, 10, 10, 60, 50, 60, 1, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Filled_Polygon2D", "null polygon", S::locked,
     [] {
         // The fill returns nothing; a null polygon on a locked surface must be refused without
         // touching the memory.
         Draw_Filled_Polygon2D(nullptr, back_buffer, back_lpitch);
         return 0LL;
     },
     0, "no polygon (null)"},
    {"Draw_Filled_Polygon2D", "null memory", S::nothing,
     [] {
         POLYGON2D_TYP poly = square();
         // A valid square on null memory; no display is needed for this check.
         Draw_Filled_Polygon2D(&poly, nullptr, 640);
         return 0LL;
     },
     0, no_memory},
    {"Draw_Filled_Polygon2D16", "null memory", S::nothing,
     [] {
         POLYGON2D_TYP poly = square();
         // The 16-bit form of the filled square on null memory.
         Draw_Filled_Polygon2D16(&poly, nullptr, 1280);
         return 0LL;
     },
     0, no_memory},

    // Screen transitions.
    {"Screen_Transitions", "effect 99", S::locked,
     [] {
         // Effect 99 is outside the named effects; the reason gives the first and last names of
         // the range.
         Screen_Transitions(99, back_buffer, back_lpitch);
         return 0LL;
     },
     0, "no effect 99 (TRANSITION_FADE_BLACK to TRANSITION_TINT_GREEN)"},
    {"Screen_Transitions", "a wipe without memory", S::display,
     [] {
         // A wipe writes into memory, so null memory is refused even with the display up; the
         // pitch 0 goes with the null.
         Screen_Transitions(TRANSITION_WIPE_SIDES, nullptr, 0);
         return 0LL;
     },
     0, no_memory},
    {"Screen_Transitions", "a dissolve without memory", S::display,
     [] {
         // A dissolve needs memory the same way a wipe does.
         Screen_Transitions(TRANSITION_DISSOLVE, nullptr, 0);
         return 0LL;
     },
     0, no_memory},
    {"transition_palette_step", "null entries", S::nothing,
     [] { return 0LL + transition_palette_step(TRANSITION_FADE_BLACK, nullptr); }, 0, "no entries (null)"},
    {"transition_palette_step", "a wipe", S::nothing,
     [] {
         PALETTEENTRY entries[256] = {};
         // A wipe handed to the palette step. The reason prints effect 2, so it matches only while
         // TRANSITION_WIPE_SIDES has the value 2.
         return 0LL + transition_palette_step(TRANSITION_WIPE_SIDES, entries);
     },
     0, "effect 2 is no palette effect"},
    {"transition_wipe_step", "effect 99", S::locked,
     [] {
         // Effect 99 handed to the wipe step, on a locked surface, so only the effect is wrong.
         transition_wipe_step(99, 0, back_buffer, back_lpitch);
         return 0LL;
     },
     0, "effect 99 is no wipe"},
    {"transition_wipe_step", "step 320", S::locked,
     [] {
         // Step 320 is one past the last step the reason allows, 319.
         transition_wipe_step(TRANSITION_WIPE_SIDES, 320, back_buffer, back_lpitch);
         return 0LL;
     },
     0, "step 320 (0 to 319)"},
    {"transition_wipe_step", "null memory", S::nothing,
     [] {
         // A valid wipe and step on null memory.
         transition_wipe_step(TRANSITION_WIPE_SIDES, 0, nullptr, 640);
         return 0LL;
     },
     0, no_memory},

    // The error log.
    {"Open_Error_File", "null name", S::nothing, [] { return 0LL + Open_Error_File(nullptr); }, 0,
     "no file name (null)"},
    {"Open_Error_File", "a folder that is not there", S::nothing,
     [] { return 0LL + Open_Error_File("no/such/dir/x.log"); }, 0, "no/such/dir/x.log: No such file or directory"},
    {"Write_Error", "no log open", S::nothing, [] { return 0LL + Write_Error("\nlost"); }, 0,
     "no error log open (Open_Error_File first)"},
    {"Write_Error", "null format", S::nothing, [] { return 0LL + Write_Error(nullptr); }, 0, "no format (null)"},
    {"Close_Error_File", "no log open", S::nothing, [] { return 0LL + Close_Error_File(); }, 0, "no error log open"},
};

// Public functions that have no entry above; each why says what input they accept, and they take
// part in no misuse.
const std::vector<Harmless> harmless = {
    {"RGB16Bit565", "takes any intensities (their low bits)"},
    {"RGB16Bit555", "takes any intensities (their low bits)"},
    {"Clip_Line", "takes any endpoints, by reference"},
    {"Build_Sin_Cos_Tables", "takes nothing"},
    {"Fast_Distance_2D", "takes any components"},
    {"Fast_Distance_3D", "takes any components, NaN and infinities included"},
    {"Collision_Test", "takes any rectangles"},
    {"Scroll_BOB", "takes nothing and does nothing"},
    {"Get_Clock", "takes nothing"},
    {"Start_Clock", "takes nothing"},
    {"Wait_Clock", "takes any count of milliseconds"},
    {"Seed_Random", "takes any seed"},
    {"Random_Int", "takes nothing"},
};

} // namespace

// Returns the table by const reference, so callers read the one vector built for the program, with
// no copy.
const std::vector<Misuse>& gfx_misuses()
{
    return misuses;
}

// The same for the harmless list.
const std::vector<Harmless>& gfx_harmless()
{
    return harmless;
}

} // namespace bad_arguments
