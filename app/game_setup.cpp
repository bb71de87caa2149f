// Bringing the game up and down: libraries in a fixed order, every asset loaded once.
#include <cstdio>

#include <reef/input/input.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "app/game.h"

// These globals are defined here and shared through game.h. A round starts from these values, and
// end_round in play.cpp puts the shield, score and speedtype back to them; highscore is never
// reset.
int screenstate = SCREEN_TITLE;
int LifeSheild = game_data::shield_at_start;
int thescore = 0;
int highscore = 0;
int speedtype = 0;

BITMAP_IMAGE_TYP oceanback;
BITMAP_IMAGE_TYP oceanback2;
BITMAP_IMAGE_TYP oceanback3;
BITMAP_IMAGE_TYP oceanback4;

BOB_TYP swimguy;
// Row k is direction k's sequence over the four frames cut from SWIMGUY<k>.BMP, which are numbered
// 4k to 4k+3. For k = 2 the frames are 8..11 and the sequence is 8, 9, 8, 10. Frame 4k+3, the rest
// pose from cell (0,1), is in no sequence.
int swimguy_anims[8][4] = {
    {0, 1, 0, 2},     {4, 5, 4, 6},     {8, 9, 8, 10},    {12, 13, 12, 14},
    {16, 17, 16, 18}, {20, 21, 20, 22}, {24, 25, 24, 26}, {28, 29, 28, 30},
};
BOB_TYP nukebarrels[3];
BOB_TYP oilbarrels[3];
BOB_TYP bubbleup;
BOB_TYP getall;

int wav_ids[5] = {};
int midi_ids[5] = {};
char buffer[80] = {};

namespace {

constexpr int frame_memory = DDSCAPS_SYSTEMMEMORY;
constexpr int sprite_attr = BOB_VISIBLE | BOB_MULTI_FRAME;
constexpr int diver_attr = BOB_VISIBLE | BOB_MULTI_ANIM;
constexpr int sound_controls = 224;  // frequency, pan and volume

// A 640x480 picture filled from its file; the file's palette becomes the display's.
void load_picture(BITMAP_IMAGE_TYP& picture, const char* filename)
{
    // bitmap16bit is one shared scratch file. Each load unloads it before the next file is read.
    // The display palette ends up as that of the last picture loaded.
    Load_Bitmap_File(&bitmap16bit, filename);
    Set_Palette(bitmap16bit.palette);
    Create_Bitmap(&picture, 0, 0, game_data::picture_width, game_data::picture_height, 8);
    Load_Image_Bitmap(&picture, &bitmap16bit, 0, 0, 1);
    Unload_Bitmap_File(&bitmap16bit);
}

void place_at_top(BOB_TYP& bob)
{
    // The x comes from Random_Int() % 600. A y of -20 starts the sprite just above the top edge,
    // so it falls into view.
    Set_Pos_BOB(&bob, Random_Int() % 600, -20);
}

// A falling sprite with its frames cut from the cells of the sheet in `filename`, and,
// for the barrels, two clones sharing those frames.
void make_falling(BOB_TYP* bobs, int count, const char* filename, const game_data::SheetLayout& sheet,
                  int anim_speed, int yv)
{
    Load_Bitmap_File(&bitmap16bit, filename);
    // Frame i comes from grid cell i. For the nuke sheet's four columns, frame 3 is cell (3,0);
    // for the diver's three columns, frame 3 is cell (0,1).
    Create_BOB(&bobs[0], 0, 0, sheet.frame_width, sheet.frame_height, sheet.frames, sprite_attr, frame_memory, 0, 8);
    Set_Anim_Speed_BOB(&bobs[0], anim_speed);
    Set_Vel_BOB(&bobs[0], 0, yv);
    place_at_top(bobs[0]);
    for (int frame = 0; frame < sheet.frames; ++frame) {
        const game_data::Cell cell = sheet.cell(frame);
        Load_Frame_BOB(&bobs[0], &bitmap16bit, frame, cell.x, cell.y, 0);
    }
    // Each clone gets its own velocity and its own random x, so the three barrels fall apart from
    // each other.
    for (int i = 1; i < count; ++i) {
        Clone_BOB(&bobs[0], &bobs[i]);
        Set_Vel_BOB(&bobs[i], 0, yv);
        place_at_top(bobs[i]);
    }
    Unload_Bitmap_File(&bitmap16bit);
}

} // namespace

// Returns 0 only when the diver cannot be created; other load failures are not checked here. The
// display comes up before any picture is loaded.
int Game_Init(void* parms, int num_parms)
{
    (void)parms;
    (void)num_parms;

    DDraw_Init(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, 0);

    DInput_Init();
    DInput_Init_Keyboard();

    load_picture(oceanback, game_data::play_picture);

    const game_data::SheetLayout& diver = game_data::diver_sheet;
    // 8 directions × 4 frames gives 32 frames in one sprite.
    if (!Create_BOB(&swimguy, 0, 0, diver.frame_width, diver.frame_height,
                    game_data::diver_directions * diver.frames, diver_attr, frame_memory, 0, 8)) {
        return 0;
    }
    char filename[80];
    for (int k = 0; k < game_data::diver_directions; ++k) {
        std::snprintf(filename, sizeof filename, game_data::diver_sheet_format, k);
        Load_Bitmap_File(&bitmap16bit, filename);
        for (int frame = 0; frame < diver.frames; ++frame) {
            const game_data::Cell cell = diver.cell(frame);
            Load_Frame_BOB(&swimguy, &bitmap16bit, diver.frames * k + frame, cell.x, cell.y, 0);
        }
        Unload_Bitmap_File(&bitmap16bit);
        // Animation k is direction k. play.cpp picks one of these by its steering table's
        // animation index.
        Load_Animation_BOB(&swimguy, k, 4, swimguy_anims[k]);
    }
    Set_Animation_BOB(&swimguy, 0);
    Set_Anim_Speed_BOB(&swimguy, 4);
    Set_Vel_BOB(&swimguy, 0, 0);
    // This is the start place; end_round puts the diver back at (0,128).
    Set_Pos_BOB(&swimguy, 0, 128);

    // Sprites drawn into the back surface are clipped to the screen. This clipper takes
    // the place of the one DDraw_Init attached, whose handle is let go rather than leaked.
    const RECT screen_rect{0, 0, screen_width, screen_height};
    platform::Clipper* const display_clipper = lpddclipper;
    lpddclipper = DDraw_Attach_Clipper(lpddsback, 1, &screen_rect);
    if (display_clipper != nullptr) {
        DDraw_Release_Clipper(display_clipper);
    }

    Shell_Show_Cursor(0);

    DSound_Init();
    DMusic_Init();

    // buffer holds each file name while loading; in play it is reused for status texts.
    std::snprintf(buffer, sizeof buffer, "%s", game_data::whale_sound);
    wav_ids[0] = DSound_Load_WAV(buffer, sound_controls);
    std::snprintf(buffer, sizeof buffer, "%s", game_data::round_end_sound);
    wav_ids[1] = DSound_Load_WAV(buffer, sound_controls);

    std::snprintf(buffer, sizeof buffer, "%s", game_data::calm_song);
    midi_ids[0] = DMusic_Load_MIDI(buffer);
    std::snprintf(buffer, sizeof buffer, "%s", game_data::low_shield_song);
    midi_ids[1] = DMusic_Load_MIDI(buffer);

    // Barrels fall 1 pixel per move, and speed_up raises one barrel at a time to 2. Pick-ups fall
    // 4 pixels per move.
    make_falling(nukebarrels, 3, game_data::nuke_sheet_file, game_data::nuke_sheet, 1, 1);
    make_falling(oilbarrels, 3, game_data::oil_sheet_file, game_data::oil_sheet, 4, 1);
    make_falling(&bubbleup, 1, game_data::bubble_sheet_file, game_data::bubble_sheet, 15, 4);
    make_falling(&getall, 1, game_data::token_sheet_file, game_data::token_sheet, 15, 4);

    load_picture(oceanback2, game_data::instructions_picture);
    load_picture(oceanback3, game_data::game_over_picture);
    load_picture(oceanback4, game_data::title_picture);
    return 1;
}

// Frees sprites, pictures and sounds before shutting down the libraries that made them. Graphics
// go last.
int Game_Shutdown(void* parms, int num_parms)
{
    (void)parms;
    (void)num_parms;

    Destroy_Bitmap(&oceanback4);
    Destroy_Bitmap(&oceanback3);
    Destroy_Bitmap(&oceanback2);

    Destroy_BOB(&getall);
    Destroy_BOB(&bubbleup);
    for (BOB_TYP& bob : oilbarrels) {
        Destroy_BOB(&bob);
    }
    for (BOB_TYP& bob : nukebarrels) {
        Destroy_BOB(&bob);
    }

    DSound_Stop_All_Sounds();
    DSound_Delete_All_Sounds();
    DSound_Shutdown();

    DMusic_Delete_All_MIDI();
    DMusic_Shutdown();

    Destroy_Bitmap(&oceanback);
    Destroy_BOB(&swimguy);

    DInput_Release_Keyboard();
    DInput_Shutdown();

    DDraw_Shutdown();
    return 1;
}
