// Text and the clock: lines in colours given as red, green and blue (COLORREF) or as a
// palette entry, a score that counts up, a message typed out a letter at a time, a
// shadow under a title, and the frame clock's milliseconds. Escape quits.
// Look at: Draw_Text_GDI (both colour forms), Make_COLORREF, Start_Clock, Wait_Clock,
// Get_Clock.
#include <cstdio>
#include <cstring>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

namespace {

enum Colour { ink = 1, paper, glow };  // palette entries

const char* const message = "Text is drawn onto a surface, so it can go anywhere a picture can.";
int frame_number = 0;
uint32_t started = 0;  // the clock when the program began

void set_colour(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    const PALETTEENTRY colour{red, green, blue, PC_NOCOLLAPSE};
    Set_Palette_Entry(index, &colour);
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    set_colour(ink, 20, 30, 60);
    set_colour(paper, 240, 232, 210);
    // A few more entries, for the colours the text is given in red, green and blue.
    set_colour(10, 0, 200, 80);
    set_colour(11, 230, 60, 40);
    set_colour(12, 40, 120, 230);
    set_colour(13, 140, 150, 160);
    frame_number = 0;
    started = Get_Clock();
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    DDraw_Fill_Surface(lpddsback, paper);

    // A title with a shadow: the same line twice, one pixel apart.
    Draw_Text_GDI("Text and the clock (Escape quits)", 41, 41, COLORREF{0xA0968C}, lpddsback);
    Draw_Text_GDI("Text and the clock (Escape quits)", 40, 40, ink, lpddsback);

    // Colours as red, green and blue: each lands on the nearest palette entry.
    char line[96] = {};
    std::snprintf(line, sizeof line, "Score : %06d", frame_number * 25);
    Draw_Text_GDI(line, 40, 100, Make_COLORREF(0, 200, 80), lpddsback);
    Draw_Text_GDI("Shield : 87", 240, 100, Make_COLORREF(40, 120, 230), lpddsback);
    Draw_Text_GDI("High : 90210", 440, 100, COLORREF{0x283CE6}, lpddsback);

    // The message typed out, a letter every other frame, then again.
    const int shown = (frame_number / 2) % (static_cast<int>(std::strlen(message)) + 20);
    std::snprintf(line, sizeof line, "%.*s_", shown, message);
    Draw_Text_GDI(line, 40, 180, ink, lpddsback);

    // A palette entry that changes colour: text drawn in it changes too.
    const uint8_t pulse = static_cast<uint8_t>(frame_number * 8 % 256);
    set_colour(glow, pulse, 60, static_cast<uint8_t>(255 - pulse));
    Draw_Text_GDI("This line is drawn in palette entry 3, whose colour changes.", 40, 240, glow, lpddsback);

    std::snprintf(line, sizeof line, "frame %d, %u ms since the start", frame_number,
                  static_cast<unsigned>(Get_Clock() - started));
    Draw_Text_GDI(line, 40, 300, ink, lpddsback);
    DDraw_Flip();
    ++frame_number;
    Wait_Clock(30);  // the frame lasts 30 ms from Start_Clock() on
    return 1;
}

int Game_Shutdown(void*, int)
{
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "text_drawing";
    return shell_run(argc, argv, program);
}
