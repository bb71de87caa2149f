// REEF_DEBUG: a failing library call names itself and the reason on stderr, once per
// distinct line however often it fails; without REEF_DEBUG the same failures say nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "input/input.h"
#include "platform/diagnostics.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "testing/files.h"
#include "testing/wav_file.h"

namespace {

int occurrences(const std::string& text, const std::string& line)
{
    int count = 0;
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1)) {
        count += at == 0 || text[at - 1] == '\n' ? 1 : 0;
    }
    return count;
}

// The misuses a newcomer makes, each made twice, and the line each must bring.
struct Misuse {
    const char* line;
    void (*call)();
};

const Misuse misuses[] = {
    {"DDraw_Init: no main window",
     [] {
         DDraw_Init(640, 480, 8, 0);
         DDraw_Shutdown();
     }},
    {"Create_BOB: no display (DDraw_Init first)",
     [] {
         BOB_TYP bob{};
         Create_BOB(&bob, 0, 0, 8, 8, 1, BOB_VISIBLE);
         Destroy_BOB(&bob);
     }},
    {"DSound_Load_WAV: Sounds/x.wav: not a RIFF/WAVE file", [] { DSound_Load_WAV("Sounds/x.wav", 0); }},
    {"DSound_Load_WAV: blip.wav: no sound device (DSound_Init first)", [] { DSound_Load_WAV("blip.wav", 0); }},
    {"DSound_Load_WAV: missing.wav: No such file or directory", [] { DSound_Load_WAV("missing.wav", 0); }},
    {"Draw_Text_GDI: colour 16777215 is not a palette index (pass a COLORREF)",
     [] { Draw_Text_GDI("x", 0, 0, 0xFFFFFF, lpddsback); }},
    {"DInput_Read_Keyboard: no keyboard (DInput_Init_Keyboard first)", [] { DInput_Read_Keyboard(); }},
    {"DMusic_Load_MIDI: no music engine (DMusic_Init first)", [] { DMusic_Load_MIDI("song.mid"); }},
    {"Load_Bitmap_File: Graphics/none.bmp: No such file or directory",
     [] {
         BITMAP_FILE_TAG picture{};
         Load_Bitmap_File(&picture, "Graphics/none.bmp");
     }},
};

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_window_handle = nullptr;
        ASSERT_TRUE(reef_testing::make_folder("Sounds"));
        ASSERT_TRUE(reef_testing::write_text("Sounds/x.wav", "not a sound at all\n"));
        ASSERT_TRUE(reef_testing::write_file("blip.wav", reef_testing::wave_file(reef_testing::Bytes(100, 128))));
    }

    void TearDown() override
    {
        unsetenv("REEF_DEBUG");
        platform::diagnostics_reset();
    }

    // Everything the misuses print, each made twice, with REEF_DEBUG as given (null: unset).
    static std::string run_misuses(const char* debug)
    {
        if (debug != nullptr) {
            setenv("REEF_DEBUG", debug, 1);
        } else {
            unsetenv("REEF_DEBUG");
        }
        platform::diagnostics_reset();
        testing::internal::CaptureStderr();
        for (int round = 0; round < 2; ++round) {
            for (const Misuse& misuse : misuses) {
                misuse.call();
            }
        }
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(Diagnostics, EachFailureNamesItsCallAndReasonOnce)
{
    const std::string said = run_misuses("1");
    for (const Misuse& misuse : misuses) {
        EXPECT_EQ(1, occurrences(said, misuse.line)) << misuse.line << "\nin:\n" << said;
    }
    // A reset forgets what was said, so a second run says it all again.
    EXPECT_EQ(said, run_misuses("1"));
}

// A program reads REEF_DEBUG at its first failing call, whatever it holds: each case
// runs in a program started afresh, so no test has read the switch before.
TEST(DiagnosticsDeathTest, AFreshProgramReadsTheSwitchAtItsFirstLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* debug : {"1", "0"}) {
        EXPECT_EXIT(
            {
                setenv("REEF_DEBUG", debug, 1);
                testing::internal::CaptureStderr();
                DInput_Read_Keyboard();
                const std::string said = testing::internal::GetCapturedStderr();
                const std::string line = "DInput_Read_Keyboard: no keyboard (DInput_Init_Keyboard first)";
                std::exit(occurrences(said, line) == (std::string(debug) == "1" ? 1 : 0) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "REEF_DEBUG=" << debug;
    }
}

TEST_F(Diagnostics, SilentWithoutReefDebugOrWithZero)
{
    EXPECT_EQ("", run_misuses(nullptr));
    EXPECT_EQ("", run_misuses("0"));
    EXPECT_EQ("", run_misuses(""));
}

// What SDL, ALSA or FluidSynth say goes by the same switch: silent unless asked for,
// then one line named after the program and the library: its line end (CR LF too) dropped,
// breaks inside it made spaces.
TEST_F(Diagnostics, LibrariesUnderThePlatformSpeakOnlyWithReefDebug)
{
    for (const char* debug : {"0", "", "1"}) {
        setenv("REEF_DEBUG", debug, 1);
        platform::diagnostics_reset();
        testing::internal::CaptureStderr();
        platform::debug_line("FluidSynth", "no preset for\rbank 0\r\n");
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string expected =
            std::string(debug) == "1" ? std::string(program_invocation_short_name) + ": FluidSynth: no preset for bank 0\n" : "";
        EXPECT_EQ(expected, said) << "REEF_DEBUG=" << debug;
    }
}

TEST_F(Diagnostics, DistinctCausesOfOneCallAreEachSaid)
{
    setenv("REEF_DEBUG", "1", 1);
    platform::diagnostics_reset();
    testing::internal::CaptureStderr();
    for (const char* name : {"a.wav", "b.wav", "a.wav"}) {
        EXPECT_EQ(-1, DSound_Load_WAV(name, 0));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, occurrences(said, "DSound_Load_WAV: a.wav: No such file or directory")) << said;
    EXPECT_EQ(1, occurrences(said, "DSound_Load_WAV: b.wav: No such file or directory")) << said;
}

TEST_F(Diagnostics, CallsThatSucceedSayNothing)
{
    setenv("REEF_DEBUG", "1", 1);
    platform::diagnostics_reset();
    ASSERT_NE(nullptr, shell_open_main_window("diagnostics"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, DDraw_Init(640, 480, 8, 0));
    EXPECT_EQ(1, DSound_Init());
    const int blip = DSound_Load_WAV("blip.wav", 0);
    EXPECT_GE(blip, 0);
    EXPECT_EQ(1, DSound_Play(blip, 0, 0, 0, 0));
    EXPECT_EQ(1, Draw_Text_GDI("x", 0, 0, COLORREF{0xFFFFFF}, lpddsback));
    EXPECT_NE(nullptr, DDraw_Lock_Back_Surface());
    EXPECT_EQ(1, DDraw_Unlock_Back_Surface());
    EXPECT_EQ(1, DDraw_Flip());
    DSound_Delete_All_Sounds();
    DSound_Shutdown();
    DDraw_Shutdown();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    platform::window_reset();
    main_window_handle = nullptr;
}

} // namespace
