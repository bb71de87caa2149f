// Sound effects: a ping loaded from a WAV file plays on Space and every two seconds,
// panned to the left, with a copy of it panned right and quieter as its echo; a ring
// spreads from each ping. The WAV file is made in memory first, so the example needs
// nothing beside it. Escape quits.
// Look at: DSound_Init, DSound_Load_WAV, DSound_Replicate_Sound, DSound_Set_Pan,
// DSound_Set_Volume, DSound_Play, DSound_Status_Sound, DSound_Delete_All_Sounds.
#include <cmath>
#include <cstdio>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "writers/wav_file.h"

namespace {

enum Colour { sea = 1, ring, text };  // palette entries
constexpr int ping_every = 66;        // frames of 30 ms: about two seconds

int ping = -1;
int echo = -1;
int frame_number = 0;
int last_ping = -1000;  // the frame of the last ping
bool space_was_down = false;

// The file a game would ship: half a second of a bell-like 880 Hz ping, 8-bit mono.
writers::Bytes ping_file()
{
    writers::Bytes samples(11025 / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 11025;
        const double tone = std::sin(2 * M_PI * 880 * t) + 0.4 * std::sin(2 * M_PI * 2640 * t);
        samples[i] = static_cast<uint8_t>(128 + 80 * tone * std::exp(-7 * t));
    }
    return writers::wave_file(samples, 11025);
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    const PALETTEENTRY colours[] = {{4, 30, 60, 0}, {120, 230, 255, 0}, {230, 245, 250, 0}};
    for (int i = 0; i < 3; ++i) {
        Set_Palette_Entry(sea + i, &colours[i]);
    }
    DSound_Init();  // without a sound device, sounds load and play silently
    const std::string path = writers::temporary_file(ping_file());
    ping = DSound_Load_WAV(path.c_str(), DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
    std::remove(path.c_str());
    echo = DSound_Replicate_Sound(ping);  // shares the samples, has its own pan and volume
    DSound_Set_Pan(ping, -2500);
    DSound_Set_Pan(echo, 2500);
    DSound_Set_Volume(echo, 70);
    frame_number = 0;
    last_ping = -1000;
    space_was_down = false;
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    const bool space_down = Shell_Key_Held(VK_SPACE) != 0;
    if ((space_down && !space_was_down) || frame_number % ping_every == 10) {
        DSound_Play(ping, 0, 0, 0, 0);
        DSound_Play(echo, 0, 0, 0, 0);
        last_ping = frame_number;
    }
    space_was_down = space_down;

    DDraw_Fill_Surface(lpddsback, sea);
    const int age = frame_number - last_ping;
    if (age < 40 && DDraw_Lock_Back_Surface() != nullptr) {
        for (int step = 0; step < 3 * 48; ++step) {  // three rings of 48 short lines
            const int radius = 20 + age * 5 + step / 48 * 14;
            const double a = step * 2 * M_PI / 48;
            const double b = (step + 1) * 2 * M_PI / 48;
            Draw_Clip_Line(320 + static_cast<int>(radius * std::cos(a)), 240 + static_cast<int>(radius * std::sin(a)),
                           320 + static_cast<int>(radius * std::cos(b)), 240 + static_cast<int>(radius * std::sin(b)),
                           ring, back_buffer, back_lpitch);
        }
        DDraw_Unlock_Back_Surface();
    }
    Draw_Text_GDI(DSound_Status_Sound(echo) != 0 ? "the echo is playing" : "quiet", 8, 440, text, lpddsback);
    Draw_Text_GDI("Sound effects: Space plays the ping (Escape quits)", 8, 8, text, lpddsback);
    DDraw_Flip();
    ++frame_number;
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    // Not DSound_Shutdown(): it closes the sound device for the rest of the process (no
    // later DSound_Init() reopens it), and the demo starts this example again in its
    // process. The device closes with the program.
    DSound_Stop_All_Sounds();
    DSound_Delete_All_Sounds();
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "sound_effects";
    return shell_run(argc, argv, program);
}
