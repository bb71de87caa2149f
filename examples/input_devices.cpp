// Input: the keyboard, the mouse and a game controller, each read whole once a frame as a
// game does. The arrow keys (or the controller's stick) swim a diver and light up; the
// mouse moves a cross by how far it went, its buttons light up. Escape quits.
// Look at: DInput_Init, DInput_Init_Keyboard, DInput_Read_Keyboard, keyboard_state, the
// DIK_ constants, DInput_Init_Mouse, DInput_Read_Mouse, mouse_state, DInput_Init_Joystick,
// DInput_Read_Joystick, joy_state, DInput_Shutdown.
#include <algorithm>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

enum Colour { sea = 1, key_up, key_down, diver, cross, text };  // palette entries

struct Key {
    int scan_code;
    int x, y;  // where it is drawn
};
const Key keys[] = {{DIK_UP, 540, 380}, {DIK_LEFT, 500, 420}, {DIK_DOWN, 540, 420}, {DIK_RIGHT, 580, 420},
                    {DIK_SPACE, 380, 420}};

bool controller = false;  // one was attached at the start
int diver_x = 0, diver_y = 0;
int cross_x = 0, cross_y = 0;

void box(int x, int y, int width, int height, int colour)
{
    const RECT area{x, y, x + width, y + height};
    DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(colour), &area);
}

bool held(int scan_code)
{
    return (keyboard_state[scan_code] & 0x80) != 0;
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    const PALETTEENTRY colours[] = {{8, 24, 56, 0}, {70, 86, 110, 0}, {255, 210, 40, 0},
                                    {80, 230, 120, 0}, {240, 80, 60, 0}, {235, 240, 250, 0}};
    for (int i = 0; i < 6; ++i) {
        Set_Palette_Entry(sea + i, &colours[i]);
    }
    DInput_Init();
    DInput_Init_Keyboard();
    DInput_Init_Mouse();
    // The stick reads -100 (left, up) to 100, with the middle tenth as 0.
    controller = DInput_Init_Joystick(-100, 100, -100, 100, 10) != 0;
    diver_x = cross_x = 320;
    diver_y = cross_y = 200;
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    DInput_Read_Keyboard();
    DInput_Read_Mouse();
    const bool stick = controller && DInput_Read_Joystick() != 0;

    int dx = (held(DIK_RIGHT) ? 4 : 0) - (held(DIK_LEFT) ? 4 : 0);
    int dy = (held(DIK_DOWN) ? 4 : 0) - (held(DIK_UP) ? 4 : 0);
    if (stick) {
        dx += joy_state.x / 25;
        dy += joy_state.y / 25;
    }
    diver_x = std::clamp(diver_x + dx, 0, 608);
    diver_y = std::clamp(diver_y + dy, 30, 340);
    // The mouse says how far it moved since the last read, not where it is.
    cross_x = std::clamp(cross_x + mouse_state.x, 0, 639);
    cross_y = std::clamp(cross_y + mouse_state.y, 30, 370);

    DDraw_Fill_Surface(lpddsback, sea);
    box(diver_x, diver_y, 32, 20, held(DIK_SPACE) ? key_down : diver);
    box(cross_x - 10, cross_y, 21, 1, cross);
    box(cross_x, cross_y - 10, 1, 21, cross);
    for (const Key& key : keys) {
        box(key.x, key.y, key.scan_code == DIK_SPACE ? 100 : 36, 36, held(key.scan_code) ? key_down : key_up);
    }
    for (int button = 0; button < 3; ++button) {
        box(40 + button * 44, 420, 36, 36, mouse_state.buttons[button] != 0 ? key_down : key_up);
    }
    Draw_Text_GDI("Input: arrow keys swim, Space colours the diver (Escape quits)", 8, 8, text, lpddsback);
    Draw_Text_GDI("mouse buttons", 40, 396, text, lpddsback);
    Draw_Text_GDI(stick ? joyname : "no game controller attached", 40, 372, text, lpddsback);
    DDraw_Flip();
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    DInput_Release_Joystick();
    DInput_Release_Mouse();
    DInput_Release_Keyboard();
    DInput_Shutdown();
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "input_devices";
    return shell_run(argc, argv, program);
}
