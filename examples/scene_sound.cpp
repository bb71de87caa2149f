// Sound and music at work: a ping (a WAV file) played on Space and every two seconds,
// over a little tune (a MIDI file) that starts again whenever it ends, as a game
// restarts its songs. The scene writes both files itself, loads them like any game
// data, and shows the two tables' state and a ring for each ping.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/sound/sound.h>

#include "examples/demo.h"
#include "writers/midi_file.h"
#include "writers/wav_file.h"

namespace {

// The palette entries this scene draws with, from 1 up.
enum Colour { background = 1, text_colour, ring_colour, bar_colour, dim_colour };
constexpr int ping_every = 66;  // frames of 30 ms: about two seconds
constexpr int ring_frames = 40;

int ping = -1;
int echo = -1;   // a duplicate of the ping, played with it panned the other way
int tune = -1;
int last_ping_frame = -1000;
bool space_was_down = false;

using writers::Bytes;

// Half a second of a bell-like 880 Hz ping, 8-bit mono at 11,025 samples a second.
Bytes ping_file()
{
    constexpr uint32_t rate = 11025;
    Bytes samples(rate / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = std::sin(2 * M_PI * 880 * t) + 0.4 * std::sin(2 * M_PI * 2640 * t);
        samples[i] = static_cast<uint8_t>(128 + 80 * tone * std::exp(-7 * t));
    }
    return writers::wave_file(samples, rate);
}

// Eight bars of a tune: a marimba melody over a bass, 96 ticks a beat at about 132 a minute.
Bytes tune_file()
{
    writers::Track track;
    track.tempo(0, 454522).program(0, 0, 12).program(0, 1, 32);  // marimba, acoustic bass
    const uint8_t melody[] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 71};
    const uint8_t bass[] = {48, 53, 48, 43};
    for (uint32_t beat = 0; beat < 32; ++beat) {
        const uint32_t at = beat * 96;
        const uint8_t note = melody[beat % 16];
        if (beat % 4 == 0) {
            track.note_on(at, 1, bass[(beat / 8) % 4], 90);
        }
        track.note_on(at, 0, note, 96).note_off(at + 80, 0, note);
        if (beat % 4 == 3) {
            track.note_off(at + 90, 1, bass[(beat / 8) % 4]);
        }
    }
    track.end(32 * 96);
    return writers::midi_file({track});
}

// Loads bytes through a file of their own, as a game loads its data.
template <typename Loader>
int load_through_file(const Bytes& bytes, Loader load)
{
    char path[] = "/tmp/reefdemo-sound-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) {
        return -1;
    }
    const bool written = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(descriptor);
    const int id = written ? load(path) : -1;
    unlink(path);
    return id;
}

void text(const char* line, int x, int y, int colour)
{
    Draw_Text_GDI(line, x, y, colour, lpddsback);
}

void play_ping(int frame_number)
{
    DSound_Play(ping, 0, 0, 0, 0);
    DSound_Play(echo, 0, 0, 0, 0);
    last_ping_frame = frame_number;
}

void draw_rings(int frame_number)
{
    const int age = frame_number - last_ping_frame;
    if (age >= ring_frames || DDraw_Lock_Back_Surface() == nullptr) {
        return;
    }
    for (int ring = 0; ring < 3; ++ring) {
        const int radius = 20 + age * 5 + ring * 14;
        const int colour = ring == 0 ? ring_colour : dim_colour;
        for (int step = 0; step < 48; ++step) {
            const double a0 = step * 2 * M_PI / 48;
            const double a1 = (step + 1) * 2 * M_PI / 48;
            Draw_Clip_Line(320 + static_cast<int>(radius * std::cos(a0)), 260 + static_cast<int>(radius * std::sin(a0)),
                           320 + static_cast<int>(radius * std::cos(a1)), 260 + static_cast<int>(radius * std::sin(a1)),
                           colour, back_buffer, back_lpitch);
        }
    }
    DDraw_Unlock_Back_Surface();
}

void enter()
{
    PALETTEENTRY colours[256] = {};
    name_colours(colours, {{background, 4, 30, 60}, {text_colour, 230, 245, 250}, {ring_colour, 120, 230, 255},
                           {bar_colour, 255, 200, 60}, {dim_colour, 40, 110, 150}});
    Set_Palette(colours);
    DInput_Init();
    DInput_Init_Keyboard();
    // The sound device is made by the first DSound_Init of the program and stays
    // open; later visits only get an empty table.
    DSound_Init();
    DMusic_Init();
    ping = load_through_file(ping_file(), [](const char* path) { return DSound_Load_WAV(path, DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME); });
    echo = DSound_Replicate_Sound(ping);
    DSound_Set_Pan(ping, -2500);
    DSound_Set_Pan(echo, 2500);
    DSound_Set_Volume(echo, 70);
    tune = load_through_file(tune_file(), [](const char* path) { return DMusic_Load_MIDI(path); });
    last_ping_frame = -1000;
    space_was_down = false;
}

void frame(int frame_number)
{
    DInput_Read_Keyboard();
    const bool space_down = (keyboard_state[DIK_SPACE] & 0x80) != 0;
    if ((space_down && !space_was_down) || frame_number % ping_every == 10) {
        play_ping(frame_number);
    }
    space_was_down = space_down;
    if (DMusic_Status_MIDI(tune) == SONG_STOPPED) {
        DMusic_Play(tune);
    }

    DDraw_Fill_Surface(lpddsback, background);
    text("Sound and music", 24, 20, text_colour);
    text("Space plays the ping (it also plays by itself every two seconds).", 24, 50, text_colour);
    text("The tune is a MIDI file; it starts again whenever it ends.", 24, 70, text_colour);
    char line[96] = {};
    std::snprintf(line, sizeof line, "ping: sound %d, status %d    echo: sound %d, status %d", ping,
                  DSound_Status_Sound(ping), echo, DSound_Status_Sound(echo));
    text(line, 24, 400, text_colour);
    const int song_status = DMusic_Status_MIDI(tune);
    std::snprintf(line, sizeof line, "tune: song %d, %s", tune,
                  song_status == SONG_PLAYING ? "playing" : song_status == SONG_STOPPED ? "stopped" : "not loaded");
    text(line, 24, 420, text_colour);
    // A beat bar that moves with the frames while the tune plays.
    if (song_status == SONG_PLAYING) {
        const RECT bar{24, 450, 24 + (frame_number % 20) * 30, 460};
        DDraw_Fill_Surface(lpddsback, bar_colour, &bar);
    }
    draw_rings(frame_number);
}

void leave()
{
    DSound_Stop_All_Sounds();
    DSound_Delete_All_Sounds();
    DMusic_Delete_All_MIDI();
    DMusic_Shutdown();
    DInput_Release_Keyboard();
    DInput_Shutdown();
}

} // namespace

const DemoScene sound_scene = {"Sound: effects and MIDI music, a ping on Space over a tune", enter, frame, leave};
