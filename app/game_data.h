// The game-data contract: what the game's files are called, how the sprite sheets are
// laid out, which palette index marks the reef, the screen codes and the shield a round
// starts with. The game reads by it, tools/make_assets writes by it and the tests check
// by it; scripts ask the game (reefdiver --print-contract) instead of restating it.
#pragma once

namespace game_data {

// Files, relative to the data folder (the game's working folder).
constexpr const char* play_picture = "Graphics/OCEANBACK.BMP";
constexpr const char* instructions_picture = "Graphics/OCEANBACK2.BMP";
constexpr const char* game_over_picture = "Graphics/OCEANBACK3.BMP";
constexpr const char* title_picture = "Graphics/OCEANBACK4.BMP";
constexpr const char* diver_sheet_format = "Graphics/SWIMGUY%d.BMP";  // one per direction, 0..7
constexpr int diver_directions = 8;
constexpr const char* nuke_sheet_file = "Graphics/GENS4.BMP";
constexpr const char* oil_sheet_file = "Graphics/OIL2.BMP";
constexpr const char* bubble_sheet_file = "Graphics/BUBUP.BMP";
constexpr const char* token_sheet_file = "Graphics/SPEDUP.BMP";
constexpr const char* whale_sound = "Sounds/whale.wav";
constexpr const char* round_end_sound = "Sounds/END.wav";
constexpr const char* calm_song = "Sounds/tmnt-und.mid";
constexpr const char* low_shield_song = "Sounds/bd.mid";

// Every file the game loads, the diver's sheets spelled out.
constexpr const char* all_files[] = {
    play_picture,
    instructions_picture,
    game_over_picture,
    title_picture,
    "Graphics/SWIMGUY0.BMP",
    "Graphics/SWIMGUY1.BMP",
    "Graphics/SWIMGUY2.BMP",
    "Graphics/SWIMGUY3.BMP",
    "Graphics/SWIMGUY4.BMP",
    "Graphics/SWIMGUY5.BMP",
    "Graphics/SWIMGUY6.BMP",
    "Graphics/SWIMGUY7.BMP",
    nuke_sheet_file,
    oil_sheet_file,
    bubble_sheet_file,
    token_sheet_file,
    whale_sound,
    round_end_sound,
    calm_song,
    low_shield_song,
};

// Pictures are 8-bit, 640 x 480, all on one palette in which this index marks only the
// obstacles of the play background.
constexpr int picture_width = 640;
constexpr int picture_height = 480;
constexpr int obstacle_index = 29;

struct Cell {
    int x;
    int y;
};

// Where the frames of a sprite sheet lie: cells of the frame size framed by one-pixel
// lines, frames filling the first row of the grid, then the next.
struct SheetLayout {
    int frame_width;
    int frame_height;
    int frames;   // frames the game cuts from one sheet
    int columns;  // cells per row of the grid
    int rows;

    Cell cell(int index) const { return {index % columns, index / columns}; }
    // Rows of a picture file are padded to four bytes anyway; a width that is already a
    // multiple of four keeps every reader on the plain path.
    int file_width() const { return (columns * (frame_width + 1) + 1 + 3) / 4 * 4; }
    int file_height() const { return rows * (frame_height + 1) + 1; }
};

// SWIMGUY0..7: three swimming poses in the first row, a rest pose below.
constexpr SheetLayout diver_sheet{56, 72, 4, 3, 2};
constexpr SheetLayout nuke_sheet{72, 84, 4, 4, 1};
constexpr SheetLayout oil_sheet{72, 84, 3, 3, 1};
constexpr SheetLayout bubble_sheet{72, 84, 2, 2, 1};
constexpr SheetLayout token_sheet{72, 84, 3, 3, 1};

// Sounds are 8-bit mono PCM at this rate.
constexpr int sound_rate = 11025;

// The shield a round starts with.
constexpr int shield_at_start = 9;

} // namespace game_data

// Screens of the screen flow, held in `screenstate`.
constexpr int SCREEN_TITLE = 35;
constexpr int SCREEN_INSTRUCTIONS = 15;
constexpr int SCREEN_PLAY = 20;
constexpr int SCREEN_GAME_OVER = 30;
