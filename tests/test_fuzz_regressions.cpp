// The inputs on which fuzzing once found a file reader at fault, replayed through the
// fuzz targets' own runs (testing/reader_runs.h): read, use, release. They live in
// tests/data/fuzz/<reader>/; a name beginning "refused-" must be refused by its reader,
// one beginning "read-" must be read, and any other must merely do no harm. Under the
// sanitizer build this also proves that none of them touches memory it should not or
// leaks. A reader without such a folder has had nothing found in it, and is skipped.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>
#include <reef/sound/sound.h>

#include "platform/core/clock.h"
#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "testing/display_fixture.h"
#include "testing/files.h"
#include "testing/reader_runs.h"

namespace {

struct Input {
    std::string name;
    std::string path;
    std::vector<uint8_t> bytes;

    bool must_be_refused() const { return name.rfind("refused-", 0) == 0; }
    bool must_be_read() const { return name.rfind("read-", 0) == 0; }
};

// Every file of tests/data/fuzz/<reader>, by name; none when there is no such folder.
std::vector<Input> inputs(const char* reader)
{
    const char* data = std::getenv("REEF_TEST_DATA");
    EXPECT_NE(nullptr, data) << "REEF_TEST_DATA names the tests' data folder";
    std::vector<Input> found;
    if (data == nullptr) {
        return found;
    }
    const std::string folder = std::string(data) + "/fuzz/" + reader;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] != '.') {
            found.push_back(Input{entry->d_name, folder + "/" + entry->d_name, {}});
        }
    }
    closedir(listing);
    std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
    for (Input& input : found) {
        input.bytes = reef_testing::read_file(input.path);
    }
    return found;
}

// Whether the reader's result says the file was read.
void expect_outcome(const Input& input, bool read)
{
    if (input.must_be_refused()) {
        EXPECT_FALSE(read) << input.name;
    }
    if (input.must_be_read()) {
        EXPECT_TRUE(read) << input.name;
    }
}

// Runs `check` on every input kept for `reader`, each under its name; with none kept
// the test is skipped.
template <typename Check>
void for_each_input(const char* reader, Check check)
{
    const std::vector<Input> kept = inputs(reader);
    if (kept.empty()) {
        GTEST_SKIP() << "no inputs kept for this reader";
    }
    for (const Input& input : kept) {
        SCOPED_TRACE(input.name);
        check(input);
    }
}

using BitmapRegressions = reef_testing::DisplayFixture;

TEST_F(BitmapRegressions, EveryInputIsReadOrRefusedAndCutsSafely)
{
    ASSERT_TRUE(reef_testing::start_display());
    for_each_input("bitmap", [](const Input& input) {
        const int loaded = reef_testing::read_bitmap(input.path.c_str(), input.bytes.data(), input.bytes.size());
        expect_outcome(input, loaded == 1);
        if (loaded == 1) {
            // What a loaded record promises its users.
            BITMAP_FILE_TAG bitmap = {};
            ASSERT_EQ(1, Load_Bitmap_File(&bitmap, input.path.c_str()));
            EXPECT_NE(nullptr, bitmap.buffer);
            EXPECT_TRUE(bitmap.info_header.biBitCount == 8 || bitmap.info_header.biBitCount == 16);
            EXPECT_GT(bitmap.info_header.biWidth, 0);
            EXPECT_GT(bitmap.info_header.biHeight, 0);
            Unload_Bitmap_File(&bitmap);
        }
    });
}

// Sound started on a window of its own, the way the reader's fuzz run starts it, and
// everything emptied again afterwards.
class WavRegressions : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::fault_clear();
        platform::window_reset();
        main_window_handle = nullptr;
        ASSERT_TRUE(reef_testing::start_sound());
    }

    void TearDown() override
    {
        DSound_Delete_All_Sounds();
        platform::window_reset();
        main_window_handle = nullptr;
    }
};

TEST_F(WavRegressions, EveryInputIsReadOrRefusedAndLeavesTheTableEmpty)
{
    for_each_input("wav", [](const Input& input) {
        const int id = reef_testing::read_wav(input.path.c_str(), input.bytes.data(), input.bytes.size());
        expect_outcome(input, id >= 0);
        for (int slot = 0; slot < MAX_SOUNDS; ++slot) {
            EXPECT_EQ(SOUND_EMPTY, sound_fx[slot].state) << "slot " << slot;
            EXPECT_EQ(nullptr, sound_fx[slot].sound_buffer) << "slot " << slot;
        }
    });
}

TEST(PaletteRegressions, EveryInputIsReadOrRefused)
{
    for_each_input("palette", [](const Input& input) {
        expect_outcome(input, reef_testing::read_palette(input.path.c_str()) == 1);
    });
}

// Music after sound, as programs start them.
class MidiRegressions : public WavRegressions {
protected:
    void SetUp() override
    {
        WavRegressions::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_EQ(1, DMusic_Init());
        }
    }

    void TearDown() override
    {
        reef_testing::stop_music();
        WavRegressions::TearDown();
    }
};

// A song that loads must also come to its end: the inputs here are all a few seconds
// long at most, and one the synth could not play must not report playing for ever.
TEST_F(MidiRegressions, EveryInputIsReadOrRefusedAndASongThatLoadsEnds)
{
    for_each_input("midi", [](const Input& input) {
        const int id = reef_testing::read_midi(input.path.c_str(), input.bytes.data(), input.bytes.size());
        expect_outcome(input, id >= 0);
        for (int slot = 0; slot < DM_NUM_SEGMENTS; ++slot) {
            EXPECT_EQ(SONG_EMPTY, dm_midi[slot].state) << "slot " << slot;
        }
        if (id < 0) {
            return;
        }
        const int song = DMusic_Load_MIDI(input.path.c_str());
        ASSERT_GE(song, 0);
        ASSERT_EQ(1, DMusic_Play(song));
        int elapsed = 0;
        while (elapsed < 10000 && DMusic_Status_MIDI(song) == SONG_PLAYING) {
            platform::clock_idle(10);
            elapsed += 10;
        }
        EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(song)) << "still playing after " << elapsed << " ms";
        DMusic_Delete_MIDI(song);
    });
}

TEST(SettingsRegressions, EveryInputIsReadOrRefusedAndWritesBackTheSame)
{
    for_each_input("settings", [](const Input& input) {
        expect_outcome(input, reef_testing::read_settings(input.path.c_str(), input.bytes.data(), input.bytes.size()) == 1);
    });
}

TEST(KeyScriptRegressions, EveryInputIsReadOrRefusedAndItsRecordingPlaysTheSame)
{
    ASSERT_TRUE(reef_testing::start_keys());
    for_each_input("keys", [](const Input& input) {
        expect_outcome(input, reef_testing::read_keys(input.path.c_str(), input.bytes.data(), input.bytes.size()) == 1);
    });
}

// Glyph files are read through the browser's font, built into this program natively.
using GlyphRegressions = reef_testing::DisplayFixture;

TEST_F(GlyphRegressions, EveryInputIsReadOrRefusedAndDrawsSafely)
{
    ASSERT_TRUE(reef_testing::start_display());
    for_each_input("glyphs", [](const Input& input) {
        expect_outcome(input, reef_testing::read_glyphs(input.path.c_str(), input.bytes.data(), input.bytes.size()) == 1);
    });
}

} // namespace
