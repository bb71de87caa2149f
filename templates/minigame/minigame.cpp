// Minigame: steer the diver with the arrow keys and catch the pearls. Each pearl scores
// 10 and blips; Escape quits. A whole program on the Reef library, built against its
// installed package: copy this folder and make it your own (README.md).
#include <unistd.h>

#include <cstdio>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

namespace {

// Palette entries, as make_data.py writes them into the sprite sheet's colour table.
constexpr int sea = 1;
constexpr int sand = 2;
constexpr int rock = 3;
constexpr int pearl = 6;

constexpr int diver_size = 32;
constexpr int speed = 4;  // pixels a frame
constexpr int pearl_size = 10;

// Where the pearls lie, one after another: the first straight ahead of the diver.
constexpr int pearl_spots[][2] = {{260, 216}, {520, 90}, {80, 330}, {430, 300}, {180, 60}};
constexpr int spot_count = sizeof pearl_spots / sizeof pearl_spots[0];

BOB_TYP diver{};
int spot = 0;
int score = 0;
int blip = -1;  // a sound id; -1 (not loaded) plays nothing

// The data folder lies beside the program (make_data.py writes it there), so the game
// runs from anywhere. Relative names are opened from the working folder: go there.
int find_data()
{
    const char* const base = Shell_Base_Path();
    const std::string folder = std::string(base != nullptr ? base : "./") + "data";
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "minigame: no data folder at %s (make_data.py writes it)\n", folder.c_str());
        return 1;
    }
    return 0;
}

bool overlaps(int x, int y, int size, int other_x, int other_y, int other_size)
{
    return x < other_x + other_size && other_x < x + size && y < other_y + other_size && other_y < y + size;
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(SCREEN_WIDTH, SCREEN_HEIGHT, 8, 0)) {
        Shell_Quit(1);  // nothing to show on: end with status 1
        return 0;
    }
    BITMAP_FILE_TAG sheet{};
    if (Load_Bitmap_File(&sheet, "Graphics/diver.bmp")) {
        Set_Palette(sheet.palette);
        Create_BOB(&diver, 100, 200, diver_size, diver_size, 2, BOB_VISIBLE | BOB_MULTI_FRAME);
        Load_Frame_BOB(&diver, &sheet, 0, 0, 0, 0);
        Load_Frame_BOB(&diver, &sheet, 1, 1, 0, 0);
        Unload_Bitmap_File(&sheet);
    }
    DInput_Init();
    DInput_Init_Keyboard();
    DSound_Init();
    blip = DSound_Load_WAV("Sounds/blip.wav", 0);
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    DInput_Read_Keyboard();
    if (keyboard_state[DIK_ESCAPE]) {
        Shell_Quit(0);
    }

    // Steer, and keep the diver on the screen; the fins beat while it swims.
    int dx = 0;
    int dy = 0;
    dx -= keyboard_state[DIK_LEFT] ? speed : 0;
    dx += keyboard_state[DIK_RIGHT] ? speed : 0;
    dy -= keyboard_state[DIK_UP] ? speed : 0;
    dy += keyboard_state[DIK_DOWN] ? speed : 0;
    int x = static_cast<int>(diver.x) + dx;
    int y = static_cast<int>(diver.y) + dy;
    x = x < 0 ? 0 : (x > SCREEN_WIDTH - diver_size ? SCREEN_WIDTH - diver_size : x);
    y = y < 0 ? 0 : (y > 420 - diver_size ? 420 - diver_size : y);
    Set_Pos_BOB(&diver, x, y);
    if (dx != 0 || dy != 0) {
        diver.cur_frame = (static_cast<int>(Get_Clock()) / 150) % 2;
    }

    // A caught pearl scores, blips and lies somewhere else next.
    const int* here = pearl_spots[spot];
    if (overlaps(x, y, diver_size, here[0], here[1], pearl_size)) {
        score += 10;
        DSound_Play(blip, 0, 0, 0, 0);
        spot = (spot + 1) % spot_count;
        here = pearl_spots[spot];
    }

    // The picture: sea, a pearl, the sea floor and a rock, the diver, the score.
    DDraw_Fill_Surface(lpddsback, sea);
    Draw_Rectangle(here[0], here[1], here[0] + pearl_size, here[1] + pearl_size, pearl, lpddsback);
    Draw_Rectangle(0, 420, SCREEN_WIDTH, SCREEN_HEIGHT, sand, lpddsback);
    uint8_t* buffer = DDraw_Lock_Back_Surface();
    if (buffer != nullptr) {
        for (int row = 430; row < SCREEN_HEIGHT; row += 12) {
            Draw_Clip_Line(-20, row + 6, SCREEN_WIDTH + 20, row, rock, buffer, back_lpitch);  // ripples
        }
        Draw_Triangle_2D(470, 330, 560, 420, 400, 420, rock, buffer, back_lpitch);
        DDraw_Unlock_Back_Surface();
    }
    Draw_BOB(&diver, lpddsback);
    char text[32];
    std::snprintf(text, sizeof text, "Score %d", score);
    Draw_Text_GDI(text, 10, 10, Make_COLORREF(255, 255, 255), lpddsback);

    DDraw_Flip();
    Wait_Clock(30);  // about 33 frames a second
    return 1;
}

int Game_Shutdown(void*, int)
{
    DSound_Delete_All_Sounds();
    DSound_Shutdown();
    DInput_Release_Keyboard();
    DInput_Shutdown();
    Destroy_BOB(&diver);
    DDraw_Shutdown();
    return 1;
}

namespace {

// One line of the game's state after each pass, for --trace and the replay test.
void write_trace(std::FILE* out, long pass)
{
    std::fprintf(out, "{\"pass\":%ld,\"diver\":{\"x\":%d,\"y\":%d},\"score\":%d,\"pearl\":%d}\n", pass,
                 static_cast<int>(diver.x), static_cast<int>(diver.y), score, spot);
}

} // namespace

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "minigame";
    program.version = "0.1.0";
    program.title = "Minigame";
    program.help = "Steer the diver with the arrow keys and catch the pearls; Escape quits.";
    program.start = find_data;
    program.trace = write_trace;
    return shell_run(argc, argv, program);
}
