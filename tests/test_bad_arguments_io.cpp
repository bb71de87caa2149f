// Every public function of the input, sound and shell libraries given what it must
// refuse (null pointers, ids, codes and values out of range, calls before the library
// starts and after it is shut down): no crash (this runs under the sanitizers too), the
// result the function documents, nothing changed, one line under REEF_DEBUG, and the same
// line from Reef_Get_Error(). The table is held to the headers: a function declared there
// and missing here fails the test. The readers of files say the same of a file they
// cannot take.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/runner.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "platform/core/audio.h"
#include "platform/core/diagnostics.h"
#include "platform/core/window.h"
#include "platform/headless/headless_input.h"
#include "testing/declared_functions.h"
#include "testing/files.h"
#include "testing/midi_file.h"
#include "testing/wav_file.h"

namespace {

using reef_testing::Bytes;

// How often the program's hooks ran: a refused WinMain runs none.
int hook_calls = 0;

// When a call is made: before the libraries are started, with everything started (a
// keyboard, mouse and controller open, sound 0 loaded without setters, sound 1 with all
// of them and playing in a loop, song 0 playing), or after they are shut down.
enum class Stage { before, started, after };

// Gives each stage the words the trace of a failing row shows. Stage::after breaks out of the
// switch to the return below, so every path through the function ends in a return.
const char* stage_name(Stage stage)
{
    switch (stage) {
    case Stage::before:
        return "before start";
    case Stage::started:
        return "started";
    case Stage::after:
        break;
    }
    return "after shutdown";
}

// One refused call. walk() runs the rows of one stage in the order of the table, so a row may
// count on the state the earlier rows of that stage left, and every row must leave that state as
// it found it.
struct BadCall {
    // Must be spelled as the header declares it, because the coverage test matches these names
    // against the set read from the headers; a misspelt name fails there twice, as undeclared and
    // as missing.
    const char* function;  // as its header declares it
    // Picks the walk() that runs the row; the same function may have rows in all three stages.
    Stage stage;
    // Shown only in the trace of a failing row, after the function and the stage.
    const char* what;      // what is wrong with the call
    // A lambda without captures, so it converts to this plain function pointer. Adding 0LL widens
    // an int, a DIENUM_ value or a flag result to long long, so every row compares its result with
    // one type.
    long long (*call)();   // the call; its result as a number (void: 0, a pointer: 0 for null)
    // Compared with the call's result as a number, so a pointer-returning row can expect only 0 or
    // 1 (see pointer()).
    long long result;      // what the function documents for it
    // Checked twice: with EXPECT_STREQ against Reef_Get_Error(), and with a newline added against
    // what the call printed to stderr. An empty reason makes the row expect nothing printed at
    // all.
    const char* reason;    // Reef_Get_Error() after it, and the one line under REEF_DEBUG;
                           // "" for a call documented as harmless, which says nothing
};

// Folds a returned pointer into 1 or 0, because the table can hold only a number and the address
// itself differs from run to run.
long long pointer(const void* p)
{
    return p != nullptr ? 1 : 0;
}

// The place DInput_Enum_Joysticks is handed to write into. snapshot() records its bytes, so any
// write into it shows as a change.
GUID untouched_guid{};

// A mutable array, so named() can point ShellProgram::name at it.
char program_name[] = "bad";
// The one argument the argument lists below start with.
char null_name_args[] = "bad";
// argc 1: one argument and the null after it.
char* one_argument[] = {null_name_args, nullptr};
// For argc 2 with the second entry null, which shell_run must refuse as "an argument is null".
char* null_second[] = {null_name_args, nullptr, nullptr};

// Value-initialised, so every field is zero and the name is null; the row using it expects the "no
// program name" reason.
ShellProgram nameless()
{
    ShellProgram program{};
    return program;
}

// Everything but the name is left zero. The rows that use it get past the name and fail on argc or
// argv instead.
ShellProgram named()
{
    ShellProgram program{};
    program.name = program_name;
    return program;
}

// clang-format off
const BadCall bad_calls[] = {
    // The input library.
    {"DInput_Init", Stage::before, "before the main window", [] { return 0LL + DInput_Init(); }, 0,
     "DInput_Init: no main window (the shell opens it before Game_Init)"},
    {"DInput_Init_Keyboard", Stage::before, "before DInput_Init", [] { return 0LL + DInput_Init_Keyboard(); }, 0,
     "DInput_Init_Keyboard: no input service (DInput_Init first)"},
    {"DInput_Init_Mouse", Stage::before, "before DInput_Init", [] { return 0LL + DInput_Init_Mouse(); }, 0,
     "DInput_Init_Mouse: no input service (DInput_Init first)"},
    {"DInput_Init_Joystick", Stage::before, "before DInput_Init", [] { return 0LL + DInput_Init_Joystick(-10, 10, -10, 10, 0); }, 0,
     "DInput_Init_Joystick: no input service (DInput_Init first)"},
    {"DInput_Read_Keyboard", Stage::before, "before the keyboard is open", [] { return 0LL + DInput_Read_Keyboard(); }, 0,
     "DInput_Read_Keyboard: no keyboard (DInput_Init_Keyboard first)"},
    {"DInput_Read_Mouse", Stage::before, "before the mouse is open", [] { return 0LL + DInput_Read_Mouse(); }, 0,
     "DInput_Read_Mouse: no mouse (DInput_Init_Mouse first)"},
    {"DInput_Read_Joystick", Stage::before, "before a controller is found", [] { return 0LL + DInput_Read_Joystick(); }, 0,
     "DInput_Read_Joystick: no game controller (DInput_Init_Joystick found none)"},
    {"DInput_Release_Keyboard", Stage::before, "nothing open", [] { DInput_Release_Keyboard(); return 0LL; }, 0, ""},
    {"DInput_Release_Mouse", Stage::before, "nothing open", [] { DInput_Release_Mouse(); return 0LL; }, 0, ""},
    {"DInput_Release_Joystick", Stage::before, "nothing open", [] { DInput_Release_Joystick(); return 0LL; }, 0, ""},
    {"DInput_Shutdown", Stage::before, "nothing started", [] { DInput_Shutdown(); return 0LL; }, 0, ""},
    {"DInput_Init_Joystick", Stage::started, "an empty x range", [] { return 0LL + DInput_Init_Joystick(5, 5, -10, 10, 0); }, 0,
     "DInput_Init_Joystick: the x axis range 5 to 5 is empty (its ends must differ)"},
    {"DInput_Init_Joystick", Stage::started, "an empty y range", [] { return 0LL + DInput_Init_Joystick(-10, 10, INT_MIN, INT_MIN, 0); }, 0,
     "DInput_Init_Joystick: the y axis range -2147483648 to -2147483648 is empty (its ends must differ)"},
    {"DInput_Init_Joystick", Stage::started, "a dead zone below 0", [] { return 0LL + DInput_Init_Joystick(-10, 10, -10, 10, -1); }, 0,
     "DInput_Init_Joystick: dead zone -1 is outside 0 to 100 (percent of the axis)"},
    {"DInput_Init_Joystick", Stage::started, "a dead zone above 100", [] { return 0LL + DInput_Init_Joystick(-10, 10, -10, 10, 101); }, 0,
     "DInput_Init_Joystick: dead zone 101 is outside 0 to 100 (percent of the axis)"},
    {"DInput_Init_Joystick", Stage::started, "the largest dead zone there is", [] { return 0LL + DInput_Init_Joystick(-10, 10, -10, 10, INT_MAX); }, 0,
     "DInput_Init_Joystick: dead zone 2147483647 is outside 0 to 100 (percent of the axis)"},
    {"DInput_Enum_Joysticks", Stage::started, "no controller", [] { return 0LL + DInput_Enum_Joysticks(nullptr, &untouched_guid); }, DIENUM_STOP,
     "DInput_Enum_Joysticks: no controller (null)"},
    {"DInput_Enum_Joysticks", Stage::started, "no controller nor place", [] { return 0LL + DInput_Enum_Joysticks(nullptr, nullptr); }, DIENUM_STOP,
     "DInput_Enum_Joysticks: no controller (null)"},
    {"DInput_Read_Keyboard", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Read_Keyboard(); }, 0,
     "DInput_Read_Keyboard: no keyboard (DInput_Init_Keyboard first)"},
    {"DInput_Read_Mouse", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Read_Mouse(); }, 0,
     "DInput_Read_Mouse: no mouse (DInput_Init_Mouse first)"},
    {"DInput_Read_Joystick", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Read_Joystick(); }, 0,
     "DInput_Read_Joystick: the game controller was released"},
    {"DInput_Init_Keyboard", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Init_Keyboard(); }, 0,
     "DInput_Init_Keyboard: no input service (DInput_Init first)"},
    {"DInput_Init_Mouse", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Init_Mouse(); }, 0,
     "DInput_Init_Mouse: no input service (DInput_Init first)"},
    {"DInput_Init_Joystick", Stage::after, "after DInput_Shutdown", [] { return 0LL + DInput_Init_Joystick(-10, 10, -10, 10, 0); }, 0,
     "DInput_Init_Joystick: no input service (DInput_Init first)"},
    {"DInput_Release_Keyboard", Stage::after, "released by DInput_Shutdown", [] { DInput_Release_Keyboard(); return 0LL; }, 0, ""},
    {"DInput_Release_Mouse", Stage::after, "released by DInput_Shutdown", [] { DInput_Release_Mouse(); return 0LL; }, 0, ""},
    {"DInput_Release_Joystick", Stage::after, "released by DInput_Shutdown", [] { DInput_Release_Joystick(); return 0LL; }, 0, ""},
    {"DInput_Shutdown", Stage::after, "a second time", [] { DInput_Shutdown(); return 0LL; }, 0, ""},

    // Sound effects.
    {"DSound_Load_WAV", Stage::before, "before DSound_Init", [] { return 0LL + DSound_Load_WAV("blip.wav", 0); }, -1,
     "DSound_Load_WAV: blip.wav: no sound device (DSound_Init first)"},
    {"DSound_Replicate_Sound", Stage::before, "before DSound_Init", [] { return 0LL + DSound_Replicate_Sound(0); }, -1,
     "DSound_Replicate_Sound: sound id 0 holds no sound"},
    {"DSound_Play", Stage::before, "before DSound_Init", [] { return 0LL + DSound_Play(0, 0, 0, 0, 0); }, 0,
     "DSound_Play: sound id 0 holds no sound"},
    {"DSound_Status_Sound", Stage::before, "before DSound_Init", [] { return 0LL + DSound_Status_Sound(0); }, -1,
     "DSound_Status_Sound: sound id 0 holds no sound"},
    {"DSound_Stop_All_Sounds", Stage::before, "nothing loaded", [] { return 0LL + DSound_Stop_All_Sounds(); }, 1, ""},
    {"DSound_Delete_All_Sounds", Stage::before, "nothing loaded", [] { return 0LL + DSound_Delete_All_Sounds(); }, 1, ""},
    {"DSound_Load_WAV", Stage::started, "no file name", [] { return 0LL + DSound_Load_WAV(nullptr, 0); }, -1,
     "DSound_Load_WAV: no file name (null)"},
    {"DSound_Load_WAV", Stage::started, "a flag no setter has", [] { return 0LL + DSound_Load_WAV("blip.wav", 0x100); }, -1,
     "DSound_Load_WAV: blip.wav: flags 0x100 are none of DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLPAN and DSBCAPS_CTRLFREQUENCY"},
    {"DSound_Load_WAV", Stage::started, "every flag", [] { return 0LL + DSound_Load_WAV("blip.wav", -1); }, -1,
     "DSound_Load_WAV: blip.wav: flags 0xffffff15 are none of DSBCAPS_CTRLVOLUME, DSBCAPS_CTRLPAN and DSBCAPS_CTRLFREQUENCY"},
    {"DSound_Replicate_Sound", Stage::started, "the -1 of a failed load", [] { return 0LL + DSound_Replicate_Sound(-1); }, -1,
     "DSound_Replicate_Sound: sound id -1 is outside the table (0 to 255)"},
    {"DSound_Replicate_Sound", Stage::started, "a free slot", [] { return 0LL + DSound_Replicate_Sound(255); }, -1,
     "DSound_Replicate_Sound: sound id 255 holds no sound"},
    {"DSound_Play", Stage::started, "the -1 of a failed load", [] { return 0LL + DSound_Play(-1, 0, 0, 0, 0); }, 0,
     "DSound_Play: sound id -1 is outside the table (0 to 255)"},
    {"DSound_Play", Stage::started, "past the table", [] { return 0LL + DSound_Play(256, DSBPLAY_LOOPING, 0, 0, 0); }, 0,
     "DSound_Play: sound id 256 is outside the table (0 to 255)"},
    {"DSound_Play", Stage::started, "the largest id", [] { return 0LL + DSound_Play(INT_MAX, 0, 0, 0, 0); }, 0,
     "DSound_Play: sound id 2147483647 is outside the table (0 to 255)"},
    {"DSound_Play", Stage::started, "a free slot", [] { return 0LL + DSound_Play(2, 0, 0, 0, 0); }, 0,
     "DSound_Play: sound id 2 holds no sound"},
    {"DSound_Play", Stage::started, "a flag other than looping", [] { return 0LL + DSound_Play(0, 2, 0, 0, 0); }, 0,
     "DSound_Play: sound 0: flags 0x2 are not DSBPLAY_LOOPING"},
    {"DSound_Play", Stage::started, "every flag", [] { return 0LL + DSound_Play(0, -1, 0, 0, 0); }, 0,
     "DSound_Play: sound 0: flags 0xfffffffe are not DSBPLAY_LOOPING"},
    {"DSound_Set_Volume", Stage::started, "above 100", [] { return 0LL + DSound_Set_Volume(1, 101); }, 0,
     "DSound_Set_Volume: volume 101 is outside 0 to 100"},
    {"DSound_Set_Volume", Stage::started, "below 0", [] { return 0LL + DSound_Set_Volume(1, -1); }, 0,
     "DSound_Set_Volume: volume -1 is outside 0 to 100"},
    {"DSound_Set_Volume", Stage::started, "the smallest int", [] { return 0LL + DSound_Set_Volume(1, INT_MIN); }, 0,
     "DSound_Set_Volume: volume -2147483648 is outside 0 to 100"},
    {"DSound_Set_Volume", Stage::started, "a sound loaded without its flag", [] { return 0LL + DSound_Set_Volume(0, 50); }, 0,
     "DSound_Set_Volume: sound 0 was loaded without DSBCAPS_CTRLVOLUME"},
    {"DSound_Set_Volume", Stage::started, "outside the table", [] { return 0LL + DSound_Set_Volume(-1, 50); }, 0,
     "DSound_Set_Volume: sound id -1 is outside the table (0 to 255)"},
    {"DSound_Set_Freq", Stage::started, "below 100", [] { return 0LL + DSound_Set_Freq(1, 99); }, 0,
     "DSound_Set_Freq: frequency 99 is outside 100 to 200,000 (0: the sound's own)"},
    {"DSound_Set_Freq", Stage::started, "above 200,000", [] { return 0LL + DSound_Set_Freq(1, 200001); }, 0,
     "DSound_Set_Freq: frequency 200001 is outside 100 to 200,000 (0: the sound's own)"},
    {"DSound_Set_Freq", Stage::started, "negative", [] { return 0LL + DSound_Set_Freq(1, -11025); }, 0,
     "DSound_Set_Freq: frequency -11025 is outside 100 to 200,000 (0: the sound's own)"},
    {"DSound_Set_Freq", Stage::started, "a sound loaded without its flag", [] { return 0LL + DSound_Set_Freq(0, 11025); }, 0,
     "DSound_Set_Freq: sound 0 was loaded without DSBCAPS_CTRLFREQUENCY"},
    {"DSound_Set_Freq", Stage::started, "a free slot", [] { return 0LL + DSound_Set_Freq(200, 11025); }, 0,
     "DSound_Set_Freq: sound id 200 holds no sound"},
    {"DSound_Set_Pan", Stage::started, "past the right", [] { return 0LL + DSound_Set_Pan(1, 10001); }, 0,
     "DSound_Set_Pan: pan 10001 is outside -10000 to 10000"},
    {"DSound_Set_Pan", Stage::started, "past the left", [] { return 0LL + DSound_Set_Pan(1, -10001); }, 0,
     "DSound_Set_Pan: pan -10001 is outside -10000 to 10000"},
    {"DSound_Set_Pan", Stage::started, "a sound loaded without its flag", [] { return 0LL + DSound_Set_Pan(0, 0); }, 0,
     "DSound_Set_Pan: sound 0 was loaded without DSBCAPS_CTRLPAN"},
    {"DSound_Set_Pan", Stage::started, "the smallest id", [] { return 0LL + DSound_Set_Pan(INT_MIN, 0); }, 0,
     "DSound_Set_Pan: sound id -2147483648 is outside the table (0 to 255)"},
    {"DSound_Stop_Sound", Stage::started, "the -1 of a failed load", [] { return 0LL + DSound_Stop_Sound(-1); }, 0,
     "DSound_Stop_Sound: sound id -1 is outside the table (0 to 255)"},
    {"DSound_Stop_Sound", Stage::started, "a free slot", [] { return 0LL + DSound_Stop_Sound(2); }, 0,
     "DSound_Stop_Sound: sound id 2 holds no sound"},
    {"DSound_Delete_Sound", Stage::started, "the -1 of a failed load", [] { return 0LL + DSound_Delete_Sound(-1); }, 0,
     "DSound_Delete_Sound: sound id -1 is outside the table (0 to 255)"},
    {"DSound_Delete_Sound", Stage::started, "a free slot", [] { return 0LL + DSound_Delete_Sound(2); }, 0,
     "DSound_Delete_Sound: sound id 2 holds no sound"},
    {"DSound_Status_Sound", Stage::started, "past the table", [] { return 0LL + DSound_Status_Sound(MAX_SOUNDS); }, -1,
     "DSound_Status_Sound: sound id 256 is outside the table (0 to 255)"},
    {"DSound_Status_Sound", Stage::started, "a free slot", [] { return 0LL + DSound_Status_Sound(2); }, -1,
     "DSound_Status_Sound: sound id 2 holds no sound"},
    {"DSound_Init", Stage::after, "after DSound_Shutdown", [] { return 0LL + DSound_Init(); }, 0,
     "DSound_Init: no sound device (the first DSound_Init could not open one, or DSound_Shutdown closed it)"},
    {"DSound_Load_WAV", Stage::after, "after DSound_Shutdown", [] { return 0LL + DSound_Load_WAV("blip.wav", 0); }, -1,
     "DSound_Load_WAV: blip.wav: no sound device (DSound_Init first)"},
    {"DSound_Play", Stage::after, "a sound DSound_Shutdown deleted", [] { return 0LL + DSound_Play(1, 0, 0, 0, 0); }, 0,
     "DSound_Play: sound id 1 holds no sound"},
    {"DSound_Set_Volume", Stage::after, "a sound DSound_Shutdown deleted", [] { return 0LL + DSound_Set_Volume(1, 50); }, 0,
     "DSound_Set_Volume: sound id 1 holds no sound"},
    {"DSound_Stop_Sound", Stage::after, "a sound DSound_Shutdown deleted", [] { return 0LL + DSound_Stop_Sound(1); }, 0,
     "DSound_Stop_Sound: sound id 1 holds no sound"},
    {"DSound_Delete_Sound", Stage::after, "a sound DSound_Shutdown deleted", [] { return 0LL + DSound_Delete_Sound(0); }, 0,
     "DSound_Delete_Sound: sound id 0 holds no sound"},
    {"DSound_Stop_All_Sounds", Stage::after, "nothing left", [] { return 0LL + DSound_Stop_All_Sounds(); }, 1, ""},
    {"DSound_Delete_All_Sounds", Stage::after, "nothing left", [] { return 0LL + DSound_Delete_All_Sounds(); }, 1, ""},
    {"DSound_Shutdown", Stage::after, "a second time", [] { return 0LL + DSound_Shutdown(); }, 1, ""},

    // Music.
    {"DMusic_Load_MIDI", Stage::before, "before DMusic_Init", [] { return 0LL + DMusic_Load_MIDI("song.mid"); }, -1,
     "DMusic_Load_MIDI: no music engine (DMusic_Init first)"},
    {"DMusic_Play", Stage::before, "before DMusic_Init", [] { return 0LL + DMusic_Play(0); }, 0,
     "DMusic_Play: song id 0 holds no song"},
    {"DMusic_Delete_All_MIDI", Stage::before, "nothing loaded", [] { return 0LL + DMusic_Delete_All_MIDI(); }, 1, ""},
    {"DMusic_Shutdown", Stage::before, "nothing started", [] { return 0LL + DMusic_Shutdown(); }, 1, ""},
    {"DMusic_Load_MIDI", Stage::started, "no file name", [] { return 0LL + DMusic_Load_MIDI(nullptr); }, -1,
     "DMusic_Load_MIDI: no file name (null)"},
    {"DMusic_Play", Stage::started, "the -1 of a failed load", [] { return 0LL + DMusic_Play(-1); }, 0,
     "DMusic_Play: song id -1 is outside the table (0 to 63)"},
    {"DMusic_Play", Stage::started, "a free slot", [] { return 0LL + DMusic_Play(63); }, 0,
     "DMusic_Play: song id 63 holds no song"},
    {"DMusic_Stop", Stage::started, "past the table", [] { return 0LL + DMusic_Stop(DM_NUM_SEGMENTS); }, 0,
     "DMusic_Stop: song id 64 is outside the table (0 to 63)"},
    {"DMusic_Stop", Stage::started, "a free slot", [] { return 0LL + DMusic_Stop(1); }, 0,
     "DMusic_Stop: song id 1 holds no song"},
    {"DMusic_Status_MIDI", Stage::started, "the -1 of a failed load", [] { return 0LL + DMusic_Status_MIDI(-1); }, SONG_EMPTY,
     "DMusic_Status_MIDI: song id -1 is outside the table (0 to 63)"},
    {"DMusic_Status_MIDI", Stage::started, "a free slot", [] { return 0LL + DMusic_Status_MIDI(1); }, SONG_EMPTY,
     "DMusic_Status_MIDI: song id 1 holds no song"},
    {"DMusic_Delete_MIDI", Stage::started, "the largest id", [] { return 0LL + DMusic_Delete_MIDI(INT_MAX); }, 0,
     "DMusic_Delete_MIDI: song id 2147483647 is outside the table (0 to 63)"},
    {"DMusic_Delete_MIDI", Stage::started, "a free slot", [] { return 0LL + DMusic_Delete_MIDI(1); }, 0,
     "DMusic_Delete_MIDI: song id 1 holds no song"},
    {"DMusic_Load_MIDI", Stage::after, "after DMusic_Shutdown", [] { return 0LL + DMusic_Load_MIDI("song.mid"); }, -1,
     "DMusic_Load_MIDI: no music engine (DMusic_Init first)"},
    {"DMusic_Play", Stage::after, "a song DMusic_Shutdown unloaded", [] { return 0LL + DMusic_Play(0); }, 0,
     "DMusic_Play: song id 0 holds no song"},
    {"DMusic_Stop", Stage::after, "a song DMusic_Shutdown unloaded", [] { return 0LL + DMusic_Stop(0); }, 0,
     "DMusic_Stop: song id 0 holds no song"},
    {"DMusic_Status_MIDI", Stage::after, "a song DMusic_Shutdown unloaded", [] { return 0LL + DMusic_Status_MIDI(0); }, SONG_EMPTY,
     "DMusic_Status_MIDI: song id 0 holds no song"},
    {"DMusic_Delete_MIDI", Stage::after, "a song DMusic_Shutdown unloaded", [] { return 0LL + DMusic_Delete_MIDI(0); }, 0,
     "DMusic_Delete_MIDI: song id 0 holds no song"},
    {"DMusic_Delete_All_MIDI", Stage::after, "nothing left", [] { return 0LL + DMusic_Delete_All_MIDI(); }, 1, ""},
    {"DMusic_Shutdown", Stage::after, "a second time", [] { return 0LL + DMusic_Shutdown(); }, 1, ""},

    // The shell and the runner.
    {"WinMain", Stage::started, "no process instance", [] { return 0LL + WinMain(nullptr, nullptr, nullptr, 0); }, 1,
     "WinMain: not the process instance (pass platform::instance())"},
    {"WinMain", Stage::started, "another instance", [] { return 0LL + WinMain(&hook_calls, nullptr, nullptr, 0); }, 1,
     "WinMain: not the process instance (pass platform::instance())"},
    {"WinMain", Stage::started, "no window title", [] {
         // shell_window_title is one of the values snapshot() records, so the title is cleared
         // only for the call and put back before the lambda returns; otherwise the row would
         // report the title as a change.
         const char* const title = shell_window_title;
         shell_window_title = nullptr;
         const int result = WinMain(platform::instance(), nullptr, nullptr, 0);
         // Restored whatever WinMain returned, so the rows after this one still have a title to
         // open a window with.
         shell_window_title = title;
         return 0LL + result;
     }, 1, "WinMain: no window title (shell_window_title is null)"},
    {"WindowProc", Stage::started, "no window", [] { return 0LL + WindowProc(nullptr, platform::MSG_DESTROY, 3, 0); }, 0,
     "WindowProc: no window (null)"},
    {"shell_open_main_window", Stage::started, "no title", [] { return pointer(shell_open_main_window(nullptr)); }, 0,
     "shell_open_main_window: no title (null)"},
    {"Shell_Key_Held", Stage::started, "0", [] { return 0LL + Shell_Key_Held(0); }, 0,
     "Shell_Key_Held: 0 is no virtual-key code (1 to 255)"},
    {"Shell_Key_Held", Stage::started, "past 255", [] { return 0LL + Shell_Key_Held(256); }, 0,
     "Shell_Key_Held: 256 is no virtual-key code (1 to 255)"},
    {"Shell_Key_Held", Stage::started, "the smallest int", [] { return 0LL + Shell_Key_Held(INT_MIN); }, 0,
     "Shell_Key_Held: -2147483648 is no virtual-key code (1 to 255)"},
    {"Shell_Key_Held", Stage::started, "a small letter", [] { return 0LL + Shell_Key_Held('a'); }, 0,
     "Shell_Key_Held: no key has the virtual-key code 97 (the VK_ constants name them)"},
    {"Shell_Key_Held", Stage::started, "the largest code no key has", [] { return 0LL + Shell_Key_Held(255); }, 0,
     "Shell_Key_Held: no key has the virtual-key code 255 (the VK_ constants name them)"},
    {"Shell_Show_Cursor", Stage::started, "any value", [] { Shell_Show_Cursor(INT_MIN); Shell_Show_Cursor(1); return 0LL; }, 0, ""},
    {"Shell_Base_Path", Stage::started, "nothing to get wrong", [] { return pointer(Shell_Base_Path()); }, 1, ""},
    {"Shell_Backend_Name", Stage::started, "nothing to get wrong", [] { return pointer(Shell_Backend_Name()); }, 1, ""},
    {"shell_trace_latest", Stage::started, "no file", [] { return 0LL + shell_trace_latest(nullptr); }, 0,
     "shell_trace_latest: no file (null)"},
    {"shell_trace_latest", Stage::started, "no run", [] { return 0LL + shell_trace_latest(stdout); }, 0,
     "shell_trace_latest: the program keeps no trace"},
    {"shell_run", Stage::started, "a program without a name", [] { return 0LL + shell_run(1, one_argument, nameless()); }, 2,
     "shell_run: no program name (ShellProgram::name)"},
    {"shell_run", Stage::started, "no arguments", [] { return 0LL + shell_run(1, nullptr, named()); }, 2,
     "shell_run: no arguments (argv is null or argc negative)"},
    {"shell_run", Stage::started, "a negative count", [] { return 0LL + shell_run(-1, one_argument, named()); }, 2,
     "shell_run: no arguments (argv is null or argc negative)"},
    {"shell_run", Stage::started, "a null argument", [] { return 0LL + shell_run(2, null_second, named()); }, 2,
     "shell_run: an argument is null"},
};
// clang-format on

// The functions that take nothing they could be wrong about, and why.
const std::pair<const char*, const char*> nothing_to_refuse[] = {
    {"Shell_Quit", "every status is an exit status; it quits whenever it is called"},
    {"DMusic_Init", "takes nothing; a second call, after DMusic_Shutdown or not, starts the engine afresh"},
    {"Game_Init", "the program's own hook"},
    {"Game_Main", "the program's own hook"},
    {"Game_Shutdown", "the program's own hook"},
};

// Everything a call could change that a program sees: the libraries' globals, what is
// playing, and the hooks run.
using Snapshot = std::vector<std::pair<std::string, long long>>;

// Casts any value, a bool, an enum, a byte or an integer, to long long, so the whole snapshot is
// one vector of name and number pairs that compares entry by entry.
template <typename T>
void put(Snapshot& out, const std::string& name, const T& value)
{
    out.emplace_back(name, static_cast<long long>(value));
}

// Records each byte under its own name, for example "mouse_state[3]", so first_change names the
// byte offset that changed and not only the variable.
void put_bytes(Snapshot& out, const std::string& name, const void* bytes, size_t size)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        put(out, name + "[" + std::to_string(i) + "]", at[i]);
    }
}

// Builds the entries in a fixed order, so a snapshot taken before a call and one taken after it
// line up index for index; first_change depends on that. Pointers are recorded as their addresses,
// so a handle that is released or replaced shows as a change.
Snapshot snapshot()
{
    Snapshot out;
    put(out, "lpdi", reinterpret_cast<intptr_t>(lpdi));
    put(out, "lpdikey", reinterpret_cast<intptr_t>(lpdikey));
    put(out, "lpdimouse", reinterpret_cast<intptr_t>(lpdimouse));
    put(out, "lpdijoy", reinterpret_cast<intptr_t>(lpdijoy));
    put_bytes(out, "keyboard_state", keyboard_state, sizeof keyboard_state);
    put_bytes(out, "mouse_state", &mouse_state, sizeof mouse_state);
    put_bytes(out, "joy_state", &joy_state, sizeof joy_state);
    put(out, "joystick_found", joystick_found);
    put_bytes(out, "joystickGUID", &joystickGUID, sizeof joystickGUID);
    put_bytes(out, "joyname", joyname, sizeof joyname);
    put_bytes(out, "untouched_guid", &untouched_guid, sizeof untouched_guid);
    put(out, "lpds", reinterpret_cast<intptr_t>(lpds));
    // Every slot of the sound table, free ones included, so a call that loads into, deletes or
    // alters any slot is seen.
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        const std::string slot = "sound_fx[" + std::to_string(id) + "].";
        put(out, slot + "sound_buffer", reinterpret_cast<intptr_t>(sound_fx[id].sound_buffer));
        put(out, slot + "state", sound_fx[id].state);
        put(out, slot + "rate", sound_fx[id].rate);
        put(out, slot + "size", sound_fx[id].size);
        put(out, slot + "id", sound_fx[id].id);
        // Whether the slot's buffer is playing, so a refused call that stops the looping sound 1
        // shows, for example as "sound_fx[1].playing: 1 became 0".
        put(out, slot + "playing", platform::sound_status(sound_fx[id].sound_buffer));
    }
    put(out, "pcmwf.channels", pcmwf.channels);
    put(out, "pcmwf.samples_per_sec", pcmwf.samples_per_sec);
    put(out, "dsbd.flags", dsbd.flags);
    put(out, "dsbd.buffer_bytes", dsbd.buffer_bytes);
    put(out, "dm_perf", reinterpret_cast<intptr_t>(dm_perf));
    put(out, "dm_loader", reinterpret_cast<intptr_t>(dm_loader));
    // Every song slot, as for the sounds above.
    for (int id = 0; id < DM_NUM_SEGMENTS; ++id) {
        const std::string slot = "dm_midi[" + std::to_string(id) + "].";
        put(out, slot + "segment", reinterpret_cast<intptr_t>(dm_midi[id].segment));
        put(out, slot + "segment_state", dm_midi[id].segment_state);
        put(out, slot + "id", dm_midi[id].id);
        put(out, slot + "state", dm_midi[id].state);
        // The null check comes first, so music_is_playing is asked only about a slot that holds a
        // segment; a free slot records 0.
        put(out, slot + "playing", dm_midi[id].segment != nullptr && platform::music_is_playing(dm_perf, dm_midi[id].segment));
    }
    put(out, "dm_active_id", dm_active_id);
    // The window and instance handles, which WinMain and shell_open_main_window could set.
    put(out, "main_window_handle", reinterpret_cast<intptr_t>(main_window_handle));
    put(out, "main_instance", reinterpret_cast<intptr_t>(main_instance));
    put(out, "shell_window_title", reinterpret_cast<intptr_t>(shell_window_title));
    // The runner's hooks before and after a pass, which a refused shell_run must not install.
    put(out, "shell_observer.before_pass", reinterpret_cast<intptr_t>(shell_observer.before_pass));
    put(out, "shell_observer.after_pass", reinterpret_cast<intptr_t>(shell_observer.after_pass));
    // Counts Game_Init, Game_Main and Game_Shutdown calls, so a WinMain that went on to run the
    // program shows here.
    put(out, "hook_calls", hook_calls);
    return out;
}

// The first thing a call changed, or "".
std::string first_change(const Snapshot& before, const Snapshot& after)
{
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            return before[i].first + ": " + std::to_string(before[i].second) + " became " + std::to_string(after[i].second);
        }
    }
    return before.size() == after.size() ? "" : "the snapshot changed its shape";
}

// A MIDI file of a single short track, built by midi_file. It is written as song.mid and is also
// the start of large.mid in the file test.
Bytes song()
{
    using reef_testing::Track;
    return reef_testing::midi_file({Track().program(0, 0, 0).note_on(0, 0, 60).note_off(1920, 0, 60).end(1920)});
}

// Turns REEF_DEBUG on for each test of the suite, so every refusal prints its line. TearDown turns
// it off and clears the diagnostics and the error, so the tests after these start quiet.
class BadArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before diagnostics_reset, so the reset reads the variable as it will be for the
        // whole test.
        setenv("REEF_DEBUG", "1", 1);
        platform::diagnostics_reset();
    }

    void TearDown() override
    {
        unsetenv("REEF_DEBUG");
        platform::diagnostics_reset();
        Reef_Clear_Error();
    }

    // Runs every row of one stage and checks four things: the documented result, the same reason
    // from Reef_Get_Error(), exactly that line and its newline on stderr, and no change in
    // anything snapshot() records.
    static void walk(Stage stage)
    {
        for (const BadCall& bad : bad_calls) {
            if (bad.stage != stage) {
                continue;
            }
            SCOPED_TRACE(std::string(bad.function) + ", " + stage_name(stage) + ": " + bad.what);
            // Reset for each row, so the error and the output being checked can only come from
            // this row's call.
            platform::diagnostics_reset();
            Reef_Clear_Error();
            // Taken before the capture begins and outside it, so nothing snapshot() calls can add
            // to the captured output.
            const Snapshot before = snapshot();
            testing::internal::CaptureStderr();
            const long long result = bad.call();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(bad.result, result);
            EXPECT_STREQ(bad.reason, Reef_Get_Error());
            // A row with a reason expects that reason and one newline; a row without one expects
            // stderr to stay empty.
            EXPECT_EQ(*bad.reason != '\0' ? std::string(bad.reason) + "\n" : std::string(), said);
            EXPECT_EQ("", first_change(before, snapshot()));
        }
    }
};

// The stages follow one another as a program's life does, so they are one test: the
// first DSound_Init of a process decides about the sound device.
TEST_F(BadArguments, EveryFunctionRefusesWhatItCannotTake)
{
    // Written under relative names in the working directory; the rows load "blip.wav" and
    // "song.mid" by these names. The sound is 2000 sample bytes, each 200.
    ASSERT_TRUE(reef_testing::write_file("blip.wav", reef_testing::wave_file(Bytes(2000, 200))));
    ASSERT_TRUE(reef_testing::write_file("song.mid", song()));
    // The state the before rows need: no devices, no window and no instance. A null
    // main_window_handle is what DInput_Init refuses with "no main window".
    platform::headless::reset_input();
    platform::window_reset();
    main_instance = nullptr;
    main_window_handle = nullptr;
    walk(Stage::before);

    // The window comes first because DInput_Init needs it. The joystick is attached before
    // DInput_Init_Joystick, so a controller is found and the started rows meet an open one.
    ASSERT_NE(nullptr, shell_open_main_window("bad arguments"));
    platform::headless::attach_joystick("Pad", 2, 1, 4);
    ASSERT_EQ(1, DInput_Init());
    ASSERT_EQ(1, DInput_Init_Keyboard());
    ASSERT_EQ(1, DInput_Init_Mouse());
    ASSERT_EQ(1, DInput_Init_Joystick(-10, 10, -10, 10, 5));
    // After this first DSound_Init of the process, the after rows expect DSound_Init to find no
    // device once DSound_Shutdown has closed it.
    ASSERT_EQ(1, DSound_Init());
    // The first load takes id 0, with no setter flags; the rows asking sound 0 for volume, pan or
    // frequency expect the "loaded without" reasons from it.
    ASSERT_EQ(0, DSound_Load_WAV("blip.wav", 0));
    // Id 1 gets all three setter flags, so the rows on sound 1 reach the range checks of volume,
    // pan and frequency. Ids 2 to 255 stay free, which the "a free slot" rows rely on.
    ASSERT_EQ(1, DSound_Load_WAV("blip.wav", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY));
    // Sound 1 loops, so a refused call that stopped it would show as a change in its playing
    // entry.
    ASSERT_EQ(1, DSound_Play(1, DSBPLAY_LOOPING, 0, 0, 0));
    ASSERT_EQ(1, DMusic_Init());
    // Song 0 is loaded and playing; songs 1 to 63 stay free for the "a free slot" rows.
    ASSERT_EQ(0, DMusic_Load_MIDI("song.mid"));
    ASSERT_EQ(1, DMusic_Play(0));
    walk(Stage::started);
    // A destroy message for no window quits nothing.
    platform::Message message{};
    // The WindowProc row sent MSG_DESTROY with no window. Draining the queue here checks that no
    // quit message came of it.
    while (platform::message_peek(message)) {
        EXPECT_NE(platform::MSG_QUIT, message.code);
    }

    // Release and shutdown rows of the after stage then expect nothing left open; a second
    // DInput_Shutdown is one of them.
    DInput_Shutdown();  // the devices still open go with it
    // After this call ids 0 and 1 hold nothing, as the after rows for Play, Set_Volume, Stop_Sound
    // and Delete_Sound expect.
    DSound_Shutdown();
    // Unloads song 0, which the after rows for DMusic_Play, Stop, Status_MIDI and Delete_MIDI then
    // find empty.
    DMusic_Shutdown();
    walk(Stage::after);
    // Closes the window this test opened, so tests after it start with none.
    platform::window_reset();
}

// The functions the four headers declare, read from the source tree.
std::set<std::string> declared_functions()
{
    // The four headers are read from the source tree under REEF_SOURCE_DIR, not from an installed
    // copy; reef_testing::declared_functions takes the names from them.
    std::vector<std::string> paths;
    for (const char* header : {"input/input.h", "sound/sound.h", "shell/shell.h", "shell/runner.h"}) {
        paths.push_back(std::string(REEF_SOURCE_DIR) + "/" + header);
    }
    return reef_testing::declared_functions(paths);
}

// A new public function without its rows fails here, whichever header it is added to.
TEST(BadArgumentTable, CoversEveryFunctionTheHeadersDeclare)
{
    // Every function with at least one row; a name with many rows counts once.
    std::set<std::string> covered;
    for (const BadCall& bad : bad_calls) {
        covered.insert(bad.function);
    }
    for (const auto& exempt : nothing_to_refuse) {
        // insert() returns false for a name already in the set, which is a name that is both
        // tabled and exempt, or one listed twice among the exempt.
        EXPECT_TRUE(covered.insert(exempt.first).second) << exempt.first << " is both in the table and exempt";
    }
    const std::set<std::string> declared = declared_functions();
    // Guards against a reader that found nothing: with an empty set, the loop below would check
    // nothing and pass.
    EXPECT_GT(declared.size(), 40u) << "the headers were not read";
    // Each declared function must be tabled or exempt.
    for (const std::string& name : declared) {
        EXPECT_EQ(1u, covered.count(name)) << name << " is declared but has no row";
    }
    // And the other way: every tabled or exempt name must be declared, so a row for a renamed or
    // removed function fails.
    for (const std::string& name : covered) {
        EXPECT_EQ(1u, declared.count(name)) << name << " has rows but is not declared";
    }
}

// Every reader names a file it cannot take in the same words: the system's own for a
// missing file and a folder, one wording for a file larger than it takes.
TEST_F(BadArguments, EveryReaderSaysTheSameOfAFileItCannotTake)
{
    // Each folder carries a reader's own extension, so that reader meets a directory under a name
    // it would otherwise accept.
    ASSERT_TRUE(reef_testing::make_folder("folder.wav"));
    ASSERT_TRUE(reef_testing::make_folder("folder.mid"));
    ASSERT_TRUE(reef_testing::make_folder("folder.bmp"));
    ASSERT_TRUE(reef_testing::make_folder("folder.pal"));
    // One byte more of samples than a sound holds, and one byte more than a song file.
    ASSERT_TRUE(reef_testing::write_file("large.wav", reef_testing::wave_file(Bytes((16u << 20) + 1, 128))));
    // The bytes of a well-formed song, then zeros up to one byte past
    // platform::music_max_file_bytes, so size is the only thing wrong with the file.
    Bytes large_song = song();
    large_song.resize(platform::music_max_file_bytes + 1);
    ASSERT_TRUE(reef_testing::write_file("large.mid", large_song));
    // Started for DMusic_Load_MIDI, which without an engine refuses with "no music engine" before
    // it ever looks at the file.
    ASSERT_EQ(1, DMusic_Init());

    // A file reader under test and the value it returns when it fails.
    struct Reader {
        const char* function;
        long long (*read)(const char* path);
        long long failure;
    };
    // The lambdas give the four readers one shape: a path in and a number out. The bitmap and
    // palette readers read into storage local to the call.
    const Reader readers[] = {
        {"DSound_Load_WAV", [](const char* path) { return 0LL + DSound_Load_WAV(path, 0); }, -1},
        {"DMusic_Load_MIDI", [](const char* path) { return 0LL + DMusic_Load_MIDI(path); }, -1},
        {"Load_Bitmap_File",
         [](const char* path) {
             BITMAP_FILE_TAG picture{};
             return 0LL + Load_Bitmap_File(&picture, path);
         },
         0},
        {"Load_Palette_From_File",
         [](const char* path) {
             PALETTEENTRY colours[256] = {};
             return 0LL + Load_Palette_From_File(path, colours);
         },
         0},
    };
    // One file a reader must refuse, and the reason that follows the path in the expected line.
    struct Case {
        const char* function;  // null: every reader
        const char* path;      // with the reader's own extension after it
        const char* reason;
    };
    // The two "large" cases name their reader, because only those readers have a size limit with
    // these words.
    const Case cases[] = {
        {nullptr, "missing", "No such file or directory"},
        {nullptr, "no-such-folder/missing", "No such file or directory"},
        {nullptr, "folder", "Is a directory"},
        {"DSound_Load_WAV", "large", "File too large (more than 16 MB of samples)"},
        {"DMusic_Load_MIDI", "large", "File too large (more than 4 MB)"},
    };
    // The extension each reader expects; a name that is none of the first three gets ".pal".
    const auto extension = [](const char* function) {
        const std::string name = function;
        return name == "DSound_Load_WAV" ? ".wav" : name == "DMusic_Load_MIDI" ? ".mid" : name == "Load_Bitmap_File" ? ".bmp" : ".pal";
    };
    // Every case against every reader it names. For example, the "folder" case with
    // Load_Bitmap_File reads "folder.bmp" and expects "Load_Bitmap_File: folder.bmp: Is a
    // directory".
    for (const Case& c : cases) {
        for (const Reader& reader : readers) {
            // A case naming one reader skips the others.
            if (c.function != nullptr && std::string(c.function) != reader.function) {
                continue;
            }
            const std::string path = std::string(c.path) + extension(reader.function);
            SCOPED_TRACE(std::string(reader.function) + " " + path);
            // Reset before each read, so the expected line is the only output of this read.
            platform::diagnostics_reset();
            testing::internal::CaptureStderr();
            EXPECT_EQ(reader.failure, reader.read(path.c_str()));
            const std::string said = testing::internal::GetCapturedStderr();
            // Built the same way for every reader: the function's name, the path and the reason,
            // with ": " between them.
            const std::string line = std::string(reader.function) + ": " + path + ": " + c.reason;
            EXPECT_EQ(line, Reef_Get_Error());
            EXPECT_EQ(line + "\n", said);
        }
    }
    // Closes the engine started above.
    DMusic_Shutdown();
}

} // namespace

// The program's hooks are defined at global scope, outside the anonymous namespace, because the
// headers declare them. Each hook only counts its calls into hook_calls, which snapshot() records,
// and returns 1.
int Game_Init(void*, int)
{
    ++hook_calls;
    return 1;
}

// Counted like Game_Init, so a refused WinMain that ran the main loop would show in hook_calls.
int Game_Main(void*, int)
{
    ++hook_calls;
    return 1;
}

// Counted like the other hooks; any hook running during a refused call is reported as a change.
int Game_Shutdown(void*, int)
{
    ++hook_calls;
    return 1;
}
