// The reason of a failure: kept as the thread's last error (Reef_Get_Error) whatever
// REEF_DEBUG says; with REEF_DEBUG, also named on stderr once per distinct line however
// often the call fails; an open error log gets each line once; without either nothing is
// printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/input/input.h>
#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "platform/core/diagnostics.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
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
    {"Draw_Text_GDI: colour 16777215 is not a palette index 0-255 (a colour is passed as COLORREF{0xFFFFFF})",
     [] { Draw_Text_GDI("x", 0, 0, 0xFFFFFF, lpddsback); }},
    {"DDraw_Release_Surface: no surface (null)", [] { DDraw_Release_Surface(nullptr); }},
    {"Shell_Key_Held: 300 is no virtual-key code (1 to 255)", [] { Shell_Key_Held(300); }},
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
    // REEF_DEBUG set to `debug`, or unset for null.
    static void set_reef_debug(const char* debug)
    {
        if (debug != nullptr) {
            setenv("REEF_DEBUG", debug, 1);
        } else {
            unsetenv("REEF_DEBUG");
        }
    }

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
        Reef_Clear_Error();
    }

    // Everything the misuses print, each made twice, with REEF_DEBUG as given (null: unset).
    static std::string run_misuses(const char* debug)
    {
        set_reef_debug(debug);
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

// What a program reads after each misuse, with and without REEF_DEBUG, made twice: the
// second time REEF_DEBUG stays quiet, and the reason is kept all the same.
TEST_F(Diagnostics, EachFailureIsTheLastErrorWithOrWithoutReefDebug)
{
    for (const char* debug : {static_cast<const char*>(nullptr), "1"}) {
        set_reef_debug(debug);
        platform::diagnostics_reset();
        testing::internal::CaptureStderr();
        for (int round = 0; round < 2; ++round) {
            for (const Misuse& misuse : misuses) {
                Reef_Clear_Error();
                misuse.call();
                EXPECT_EQ(misuse.line, std::string(Reef_Get_Error())) << "REEF_DEBUG " << (debug ? debug : "unset");
            }
        }
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(Diagnostics, TheLastErrorOutlastsCallsThatSucceedUntilTheNextFailure)
{
    const std::string missing = "Load_Bitmap_File: a.bmp: No such file or directory";
    BITMAP_FILE_TAG picture{};
    EXPECT_EQ(0, Load_Bitmap_File(&picture, "a.bmp"));
    EXPECT_EQ(missing, Reef_Get_Error());
    BITMAP_IMAGE_TYP image{};
    EXPECT_EQ(1, Create_Bitmap(&image, 0, 0, 8, 8, 8));
    EXPECT_EQ(1, Destroy_Bitmap(&image));
    Random_Int();
    EXPECT_EQ(missing, Reef_Get_Error());
    EXPECT_EQ(0, Destroy_Bitmap(&image));
    EXPECT_EQ(std::string("Destroy_Bitmap: the image holds no pixels"), Reef_Get_Error());
}

TEST_F(Diagnostics, ClearingForgetsTheLastErrorUntilTheNextFailure)
{
    EXPECT_EQ(0, DDraw_Release_Surface(nullptr));
    const char* text = Reef_Get_Error();
    EXPECT_STREQ("DDraw_Release_Surface: no surface (null)", text);
    Reef_Clear_Error();
    EXPECT_STREQ("", Reef_Get_Error());
    // The text handed out earlier is the same memory, now empty, not a dangling pointer.
    EXPECT_STREQ("", text);
    Reef_Clear_Error();
    EXPECT_STREQ("", Reef_Get_Error());
    EXPECT_EQ(0, DDraw_Release_Surface(nullptr));
    EXPECT_STREQ("DDraw_Release_Surface: no surface (null)", Reef_Get_Error());
}

// Failures and clears on one thread leave another's last error as it was.
TEST_F(Diagnostics, EachThreadKeepsItsOwnLastError)
{
    EXPECT_EQ(0, DDraw_Release_Surface(nullptr));
    const std::string mine = "DDraw_Release_Surface: no surface (null)";
    std::promise<std::string> failed;
    std::promise<void> cleared;
    std::promise<std::string> kept;
    std::thread other([&] {
        const std::string at_start = Reef_Get_Error();
        BITMAP_FILE_TAG picture{};
        Load_Bitmap_File(&picture, "b.bmp");
        failed.set_value(at_start + "|" + Reef_Get_Error());
        cleared.get_future().wait();
        kept.set_value(Reef_Get_Error());
    });
    EXPECT_EQ("|Load_Bitmap_File: b.bmp: No such file or directory", failed.get_future().get());
    EXPECT_EQ(mine, Reef_Get_Error());
    Reef_Clear_Error();
    cleared.set_value();
    EXPECT_EQ("Load_Bitmap_File: b.bmp: No such file or directory", kept.get_future().get());
    other.join();
    EXPECT_STREQ("", Reef_Get_Error());
}

// A path of exactly `length` bytes in folders that are not there, so that opening it says
// "No such file or directory" however long it is.
std::string missing_path(size_t length, const std::string& piece)
{
    std::string path = "none/";
    while (path.size() + piece.size() + 1 <= length) {
        path += piece + "/";
    }
    path.append(length - path.size(), 'x');
    return path;
}

TEST_F(Diagnostics, LongReasonsAreCutAt511BytesNeverInsideACharacter)
{
    const std::string prefix = "Load_Bitmap_File: ";
    const std::string suffix = ": No such file or directory";
    BITMAP_FILE_TAG picture{};
    // The longest reason kept whole, and one byte more.
    const std::string longest = missing_path(511 - prefix.size() - suffix.size(), "folder");
    EXPECT_EQ(0, Load_Bitmap_File(&picture, longest.c_str()));
    EXPECT_EQ(prefix + longest + suffix, Reef_Get_Error());
    const std::string longer = longest + "x";
    EXPECT_EQ(0, Load_Bitmap_File(&picture, longer.c_str()));
    EXPECT_EQ((prefix + longer + suffix).substr(0, 511), Reef_Get_Error());
    // Two-byte characters (and "//") from an even offset: byte 511 would end halfway
    // through one.
    std::string accents = "no//";
    for (int folder = 0; folder < 3; ++folder) {
        for (int letter = 0; letter < 100; ++letter) {
            accents += "\xC3\xA9";
        }
        accents += "//";
    }
    EXPECT_EQ(0, Load_Bitmap_File(&picture, accents.c_str()));
    const std::string kept = Reef_Get_Error();
    EXPECT_EQ(510u, kept.size());
    EXPECT_EQ((prefix + accents).substr(0, 510), kept);
    // The last of a line far beyond any room is cut the same way.
    const std::string huge = missing_path(4000, std::string(200, 'z'));
    EXPECT_EQ(0, Load_Bitmap_File(&picture, huge.c_str()));
    EXPECT_EQ(511u, std::string(Reef_Get_Error()).size());
}

// An open log gets each distinct failure once, as a line of at most 79 characters, from
// its opening to its closing; the next log starts afresh.
TEST_F(Diagnostics, AnOpenErrorLogGetsEachDistinctFailureOnce)
{
    BITMAP_FILE_TAG picture{};
    Load_Bitmap_File(&picture, "before.bmp");
    ASSERT_EQ(1, Open_Error_File("failures.log"));
    for (int round = 0; round < 3; ++round) {
        Load_Bitmap_File(&picture, "a.bmp");
    }
    Load_Bitmap_File(&picture, "b.bmp");
    const std::string long_name = std::string(100, 'n') + ".bmp";
    Load_Bitmap_File(&picture, long_name.c_str());
    ASSERT_EQ(1, Close_Error_File());
    Load_Bitmap_File(&picture, "after.bmp");

    const std::string text = reef_testing::read_text("failures.log");
    const std::string a = "\nLoad_Bitmap_File: a.bmp: No such file or directory";
    EXPECT_EQ(1, occurrences(text + "\n", a.substr(1))) << text;
    EXPECT_NE(std::string::npos, text.find(a + "\nLoad_Bitmap_File: b.bmp: No such file or directory\n"));
    EXPECT_NE(std::string::npos, text.find(("\nLoad_Bitmap_File: " + long_name).substr(0, 79) + "\nClosing"));
    EXPECT_EQ(std::string::npos, text.find("before.bmp"));
    EXPECT_EQ(std::string::npos, text.find("after.bmp"));

    ASSERT_EQ(1, Open_Error_File("second.log"));
    Load_Bitmap_File(&picture, "a.bmp");
    Close_Error_File();
    EXPECT_NE(std::string::npos, reef_testing::read_text("second.log").find(a + "\nClosing"));
}

// What the platform tells the player itself is said as before and kept as the last error.
TEST_F(Diagnostics, WhatThePlayerIsToldIsTheLastErrorToo)
{
    for (const char* debug : {"0", "1"}) {
        setenv("REEF_DEBUG", debug, 1);
        platform::diagnostics_reset();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::platform_init("nonsense"));
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "reef: unknown platform backend \"nonsense\" (try " +
                                 std::string(platform::platform_window_backend()) + " or headless)";
        EXPECT_EQ(line + "\n", said) << "REEF_DEBUG=" << debug;
        EXPECT_EQ(line, Reef_Get_Error());
    }
    ASSERT_TRUE(platform::platform_init(nullptr));
}

} // namespace
