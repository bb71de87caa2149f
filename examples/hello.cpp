// The smallest program on the library: a window, a colour, a line of text, Escape quits.
// The runner gives it the options every program has (--windowed, --headless, --frames,
// --shot, ...; try --help).
#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    const PALETTEENTRY sea{0, 60, 140, PC_NOCOLLAPSE};
    const PALETTEENTRY foam{240, 250, 255, PC_NOCOLLAPSE};
    Set_Palette_Entry(1, &sea);
    Set_Palette_Entry(255, &foam);
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    DDraw_Fill_Surface(lpddsback, 1);
    Draw_Text_GDI("Hello, reef! (Escape quits)", 240, 230, COLORREF{0xFFFFFF}, lpddsback);
    DDraw_Flip();
    Wait_Clock(30);  // about 33 frames a second
    return 1;
}

int Game_Shutdown(void*, int)
{
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "hello";
    return shell_run(argc, argv, program);
}
