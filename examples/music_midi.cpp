// Music: a little tune loaded from a MIDI file and started again whenever it ends (as a
// game loops its songs); holding Space stops it. The notes are drawn as a roll that the
// play line crosses. The MIDI file is made in memory first, so the example
// needs nothing beside it. Escape quits.
// Look at: DMusic_Init, DMusic_Load_MIDI, DMusic_Play, DMusic_Status_MIDI, DMusic_Stop,
// DMusic_Delete_All_MIDI, DMusic_Shutdown (and Draw_Rectangle for the roll).
#include <cstdio>
#include <string>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "writers/midi_file.h"

namespace {

enum Colour { sea = 1, note_colour, bass_colour, line_colour, text };  // palette entries
const uint8_t melody[16] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 71};
const uint8_t bass[4] = {48, 53, 48, 43};
constexpr uint32_t beat_ms = 454;  // the tempo: 454,522 microseconds a beat

int tune = -1;
uint32_t started = 0;  // the clock when the tune last started

// The file a game would ship: four bars of marimba over a bass, 96 ticks a beat.
writers::Bytes tune_file()
{
    writers::Track track;
    track.tempo(0, 454522).program(0, 0, 12).program(0, 1, 32);  // marimba, acoustic bass
    for (uint32_t beat = 0; beat < 16; ++beat) {
        if (beat % 4 == 0) {
            track.note_on(beat * 96, 1, bass[beat / 4], 90);
        }
        track.note_on(beat * 96, 0, melody[beat], 96).note_off(beat * 96 + 80, 0, melody[beat]);
        if (beat % 4 == 3) {
            track.note_off(beat * 96 + 90, 1, bass[beat / 4]);  // events go in the order of their ticks
        }
    }
    track.end(16 * 96);
    return writers::midi_file({track});
}

} // namespace

int Game_Init(void*, int)
{
    if (!DDraw_Init(640, 480, 8, 0)) {
        return 0;
    }
    const PALETTEENTRY colours[] = {{10, 20, 50, 0}, {255, 200, 60, 0}, {90, 160, 255, 0}, {255, 255, 255, 0}, {230, 240, 250, 0}};
    for (int i = 0; i < 5; ++i) {
        Set_Palette_Entry(sea + i, &colours[i]);
    }
    DMusic_Init();  // songs play through a General MIDI soundfont; without one, silently
    const std::string path = writers::temporary_file(tune_file());
    tune = DMusic_Load_MIDI(path.c_str());
    std::remove(path.c_str());
    return 1;
}

int Game_Main(void*, int)
{
    Start_Clock();
    if (Shell_Key_Held(VK_ESCAPE)) {
        Shell_Quit(0);
    }
    // Started the first time, when Space is let go, and whenever it has played to its end.
    if (Shell_Key_Held(VK_SPACE)) {
        DMusic_Stop(tune);
    } else if (DMusic_Status_MIDI(tune) != SONG_PLAYING) {
        DMusic_Play(tune);
        started = Get_Clock();
    }

    DDraw_Fill_Surface(lpddsback, sea);
    for (int beat = 0; beat < 16; ++beat) {
        const int x = 40 + beat * 35;
        const int y = 330 - (melody[beat] - 70) * 12;
        Draw_Rectangle(x, y, x + 30, y + 10, note_colour, lpddsback);
        if (beat % 4 == 0) {
            const int bass_y = 400 - (bass[beat / 4] - 43) * 4;
            Draw_Rectangle(x, bass_y, x + 135, bass_y + 10, bass_colour, lpddsback);
        }
    }
    const bool playing = DMusic_Status_MIDI(tune) == SONG_PLAYING;
    if (playing) {
        const int x = 40 + static_cast<int>((Get_Clock() - started) * 35 / beat_ms);
        Draw_Rectangle(x, 60, x + 2, 430, line_colour, lpddsback);
    }
    Draw_Text_GDI(playing ? "playing: hold Space to stop it" : "stopped", 8, 440, text, lpddsback);
    Draw_Text_GDI("Music: a MIDI song, round and round (Escape quits)", 8, 8, text, lpddsback);
    DDraw_Flip();
    Wait_Clock(30);
    return 1;
}

int Game_Shutdown(void*, int)
{
    DMusic_Delete_All_MIDI();
    DMusic_Shutdown();
    return DDraw_Shutdown();
}

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "music_midi";
    return shell_run(argc, argv, program);
}
