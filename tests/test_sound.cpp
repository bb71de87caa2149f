// Sound effects: the table and its ids, the WAV reader's rules and its refusals, files
// cut short, samples of other formats converted to the buffers' one format, and what
// playing, looping, stopping, volume and duplicates do to the frames the mixer
// produces on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "platform/backend/audio_backend.h"
#include "platform/core/audio.h"
#include "platform/core/clock.h"
#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "platform/headless/headless_audio.h"
#include "testing/audio_output.h"
#include "testing/files.h"
#include "testing/wav_file.h"

namespace {

using reef_testing::Bytes;
using reef_testing::chunk;
using reef_testing::format_block;
using reef_testing::left;
using reef_testing::pcm_wave;
using reef_testing::put_le;
using reef_testing::render;
using reef_testing::riff_wave;
using reef_testing::sine_samples;
using reef_testing::wave_file;

constexpr int all_controls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// 0.1 s at 11,025: half +100 (25,600 out), half -100; 4,408 output frames.
Bytes two_halves()
{
    Bytes samples(1102, 228);
    std::fill(samples.begin() + 551, samples.end(), 28);
    return samples;
}

bool make_window()
{
    platform::window_reset();
    return shell_open_main_window("sound") != nullptr;
}

int load(const std::string& name, const Bytes& bytes, int flags = all_controls)
{
    EXPECT_TRUE(reef_testing::write_file(name, bytes));
    return DSound_Load_WAV(name.c_str(), flags);
}

// The samples a sound's buffer holds.
Bytes buffer_of(int id)
{
    Bytes out;
    platform::SoundLock lock{};
    if (!platform::sound_lock(sound_fx[id].sound_buffer, 0, static_cast<uint32_t>(sound_fx[id].size), lock)) {
        ADD_FAILURE() << "sound " << id << " cannot be locked";
        return out;
    }
    out.assign(lock.first, lock.first + lock.first_bytes);
    if (lock.second != nullptr) {
        out.insert(out.end(), lock.second, lock.second + lock.second_bytes);
    }
    platform::sound_unlock(sound_fx[id].sound_buffer, lock);
    return out;
}

// A file, and the 8-bit samples it must load as.
struct LoadCase {
    const char* what;
    Bytes file;
    Bytes expected;
};

// Loads each file in turn as sound 0, compares its buffer, and deletes it again.
void expect_loads_as(const char* name, const std::vector<LoadCase>& cases)
{
    for (const LoadCase& c : cases) {
        const int id = load(name, c.file);
        ASSERT_EQ(0, id) << c.what;
        EXPECT_EQ(static_cast<int>(c.expected.size()), sound_fx[id].size) << c.what;
        EXPECT_EQ(c.expected, buffer_of(id)) << c.what;
        DSound_Delete_Sound(id);
    }
}

// The largest distance from silence in the buffer, its first and last 100 samples
// (where the filter starts and stops) left out.
int loudest_inside(const Bytes& samples)
{
    int loudest = 0;
    for (size_t i = 100; i < samples.size() - 100; ++i) {
        loudest = std::max(loudest, std::abs(samples[i] - 128));
    }
    return loudest;
}

// The left channel of frames [first, first + count) through a Hann window.
std::vector<double> windowed(const std::vector<int16_t>& frames, size_t first, size_t count)
{
    const double pi = 3.14159265358979323846;
    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = (0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(count))) * left(frames, first + i);
    }
    return out;
}

// Amplitude of a tone of `frequency` in windowed frames (Goertzel's recurrence).
double amplitude_at(const std::vector<double>& samples, double frequency)
{
    const double pi = 3.14159265358979323846;
    const double coefficient = 2 * std::cos(2 * pi * frequency / 44100);
    double s1 = 0;
    double s2 = 0;
    for (const double sample : samples) {
        const double s0 = sample + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // The window passes half of a steady tone.
    return 4 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

// The frequency between 20 Hz and 5,500 Hz where the spectrum of the windowed frames
// peaks: a scan in steps of 5 Hz, then one in steps of 0.25 Hz around the best.
double dominant_frequency(const std::vector<double>& samples)
{
    double best = 20;
    double best_amplitude = -1;
    const auto scan = [&](double from, double to, double step) {
        for (double f = from; f <= to; f += step) {
            const double a = amplitude_at(samples, f);
            if (a > best_amplitude) {
                best = f;
                best_amplitude = a;
            }
        }
    };
    scan(20, 5500, 5);
    scan(best - 5, best + 5, 0.25);
    return best;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::fault_clear();
        ASSERT_TRUE(make_window());
        ASSERT_EQ(1, DSound_Init());
    }

    void TearDown() override
    {
        DSound_Stop_All_Sounds();
        DSound_Delete_All_Sounds();
        platform::headless::audio_record(false);
        platform::fault_clear();
        platform::window_reset();
        main_window_handle = nullptr;
    }
};

TEST_F(SoundTest, LoadsTakeTheLowestFreeSlot)
{
    const Bytes file = wave_file(Bytes(100, 200));
    EXPECT_EQ(0, load("a.wav", file));
    EXPECT_EQ(1, load("a.wav", file));
    EXPECT_EQ(1, DSound_Delete_Sound(0));
    EXPECT_EQ(0, load("a.wav", file));
    EXPECT_EQ(2, DSound_Replicate_Sound(1));
    EXPECT_EQ(1, DSound_Delete_Sound(1));
    EXPECT_EQ(1, DSound_Replicate_Sound(2));

    for (int id = 3; id < MAX_SOUNDS; ++id) {
        ASSERT_EQ(id, DSound_Load_WAV("a.wav", all_controls));
    }
    EXPECT_EQ(-1, DSound_Load_WAV("a.wav", all_controls));
    EXPECT_EQ(-1, DSound_Replicate_Sound(0));
    EXPECT_EQ(-1, DSound_Replicate_Sound(-1));
    EXPECT_EQ(1, DSound_Delete_Sound(200));
    EXPECT_EQ(200, DSound_Replicate_Sound(7));
    EXPECT_EQ(200, sound_fx[200].id);
}

// The table's last slot is a slot like the others: every call takes its id.
TEST_F(SoundTest, TheLastSlotPlaysAndIsControlledLikeAnyOther)
{
    ASSERT_EQ(0, load("halves.wav", wave_file(two_halves())));
    for (int id = 1; id < MAX_SOUNDS; ++id) {
        ASSERT_EQ(id, DSound_Replicate_Sound(0));
    }
    constexpr int last = MAX_SOUNDS - 1;
    EXPECT_EQ(0, DSound_Status_Sound(last));
    ASSERT_EQ(1, DSound_Play(last, DSBPLAY_LOOPING, 0, 0, 0));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, DSound_Status_Sound(last));
    EXPECT_EQ(1, DSound_Set_Volume(last, 100));
    EXPECT_EQ(1, DSound_Set_Freq(last, 11025));
    EXPECT_EQ(1, DSound_Set_Pan(last, DSBPAN_CENTER));
    EXPECT_EQ(25600, left(render(10), 0));
    ASSERT_EQ(1, DSound_Stop_Sound(last));
    EXPECT_EQ(0, DSound_Status_Sound(last));
    EXPECT_EQ(0, reef_testing::peak(render(10)));
    ASSERT_EQ(1, DSound_Delete_Sound(last));
    EXPECT_EQ(SOUND_EMPTY, sound_fx[last].state);
    EXPECT_EQ(-1, DSound_Status_Sound(last));
    EXPECT_EQ(last, DSound_Replicate_Sound(3));

    // The calls for every sound reach it too.
    ASSERT_EQ(1, DSound_Play(last, DSBPLAY_LOOPING, 0, 0, 0));
    ASSERT_EQ(1, DSound_Stop_All_Sounds());
    EXPECT_EQ(0, DSound_Status_Sound(last));
    EXPECT_EQ(0, reef_testing::peak(render(10)));
    ASSERT_EQ(1, DSound_Delete_All_Sounds());
    EXPECT_EQ(SOUND_EMPTY, sound_fx[last].state);
    EXPECT_EQ(nullptr, sound_fx[last].sound_buffer);

    // Starting the sound library again, and shutting it down, let it go as well.
    for (const bool shut_down : {false, true}) {
        ASSERT_EQ(0, load("halves.wav", wave_file(two_halves())));
        while (DSound_Replicate_Sound(0) != -1) {
        }
        ASSERT_EQ(SOUND_READY, sound_fx[last].state);
        platform::SoundBuffer* buffer = sound_fx[last].sound_buffer;
        ASSERT_EQ(1, DSound_Play(last, DSBPLAY_LOOPING, 0, 0, 0));
        if (shut_down) {
            ASSERT_EQ(1, DSound_Shutdown());
        } else {
            ASSERT_EQ(1, DSound_Init());
        }
        EXPECT_EQ(nullptr, sound_fx[last].sound_buffer) << shut_down;
        EXPECT_EQ(SOUND_EMPTY, sound_fx[last].state) << shut_down;
        EXPECT_EQ(0, platform::sound_status(buffer)) << shut_down;
    }
    // The device is made once per process: the tests after this one get one back.
    lpds = platform::audio_create();
    ASSERT_NE(nullptr, lpds);
    ASSERT_TRUE(platform::audio_set_cooperative_level(lpds, main_window_handle));
}

TEST_F(SoundTest, ALoadFillsTheSlotAndTheFixedBufferFormat)
{
    // The slot keeps the rate the file said; its size is the buffer's, here the 300
    // samples at 22,050 brought to 11,025.
    const int id = load("rate.wav", wave_file(Bytes(300, 128), 22050), 0x40);
    ASSERT_EQ(0, id);
    EXPECT_EQ(SOUND_READY, sound_fx[id].state);
    EXPECT_EQ(22050, sound_fx[id].rate);
    EXPECT_EQ(150, sound_fx[id].size);
    EXPECT_EQ(0, sound_fx[id].id);
    EXPECT_NE(nullptr, sound_fx[id].sound_buffer);
    EXPECT_EQ(1, pcmwf.format_tag);
    EXPECT_EQ(1, pcmwf.channels);
    EXPECT_EQ(11025u, pcmwf.samples_per_sec);
    EXPECT_EQ(11025u, pcmwf.avg_bytes_per_sec);
    EXPECT_EQ(1, pcmwf.block_align);
    EXPECT_EQ(8, pcmwf.bits_per_sample);
    EXPECT_EQ(0, pcmwf.extra_size);
    EXPECT_EQ(static_cast<uint32_t>(0x40 | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE), dsbd.flags);
    EXPECT_EQ(150u, dsbd.buffer_bytes);
    EXPECT_EQ(&pcmwf, dsbd.format);
}

TEST_F(SoundTest, TheReaderFollowsTheChunkRulesAndRefusesDamagedFiles)
{
    const Bytes samples(64, 200);
    const Bytes pcm = format_block(1, 11025);
    Bytes starts_with_one(20, 0);
    starts_with_one[0] = 1;
    Bytes valid = wave_file(samples);
    Bytes ends_in_format = riff_wave({chunk("fmt ", pcm)});
    ends_in_format.resize(20 + 10);
    ends_in_format[4] = 22;
    Bytes junk_first = chunk("JUNK", Bytes(6, 9));
    junk_first.insert(junk_first.end(), valid.begin(), valid.end());

    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    const Case cases[] = {
        {"ordinary", valid, true},
        {"first chunk taken as the format block", riff_wave({chunk("LIST", starts_with_one), chunk("data", samples)}), true},
        {"first chunk not a format block", riff_wave({chunk("LIST", Bytes(20, 0)), chunk("fmt ", pcm), chunk("data", samples)}), false},
        {"data after a list chunk", riff_wave({chunk("fmt ", pcm), chunk("LIST", Bytes(10, 7)), chunk("data", samples)}), true},
        {"data after an odd chunk and its pad", riff_wave({chunk("fmt ", pcm), chunk("junk", Bytes(3, 7)), chunk("data", samples)}), true},
        {"14-byte format block", riff_wave({chunk("fmt ", Bytes(pcm.begin(), pcm.begin() + 14)), chunk("data", samples)}), true},
        {"18-byte format block", riff_wave({chunk("fmt ", [&pcm] { Bytes f = pcm; f.push_back(0); f.push_back(0); return f; }()), chunk("data", samples)}), true},
        {"RIFF after another top-level chunk", junk_first, true},
        {"not PCM", riff_wave({chunk("fmt ", format_block(3, 11025)), chunk("data", samples)}), false},
        {"extensible format block", riff_wave({chunk("fmt ", format_block(0xFFFE, 11025)), chunk("data", samples)}), false},
        {"more than 32 bits", pcm_wave(11025, 1, 40, Bytes(100, 0)), false},
        {"less than a frame", pcm_wave(11025, 2, 16, Bytes(3, 0)), false},
        {"rate too low to convert", wave_file(samples, 999), false},
        {"rate too high to convert", wave_file(samples, 768001), false},
        {"the lowest rate converted", wave_file(samples, 1000), true},
        {"the highest rate converted", wave_file(Bytes(7000, 200), 768000), true},
        {"converted past the largest buffer", riff_wave({chunk("fmt ", format_block(1, 1000)), chunk("data", samples, 16u << 20)}), false},
        {"no data chunk", riff_wave({chunk("fmt ", pcm), chunk("LIST", Bytes(10, 7))}), false},
        {"empty data", riff_wave({chunk("fmt ", pcm), chunk("data", Bytes())}), false},
        {"not WAVE", riff_wave({chunk("fmt ", pcm), chunk("data", samples)}, "AVI "), false},
        {"not RIFF", [&valid] { Bytes b = valid; b[3] = 'X'; return b; }(), false},
        {"a chunk before the data past the end", riff_wave({chunk("fmt ", pcm), chunk("LIST", Bytes(4, 7), 100), chunk("data", samples)}), false},
        {"format block cut short", ends_in_format, false},
        {"format chunk past its parent", riff_wave({chunk("fmt ", pcm, 5000), chunk("data", samples)}), false},
        {"empty file", Bytes(), false},
        {"three bytes", Bytes{'R', 'I', 'F'}, false},
    };
    for (const Case& c : cases) {
        const int id = load("case.wav", c.bytes);
        EXPECT_EQ(c.loads ? 0 : -1, id) << c.what;
        // A refused file leaves the table as it was.
        EXPECT_EQ(SOUND_EMPTY, sound_fx[c.loads ? 1 : 0].state) << c.what;
        DSound_Delete_Sound(0);
    }
    EXPECT_EQ(-1, DSound_Load_WAV("missing.wav", all_controls));
    EXPECT_EQ(-1, DSound_Load_WAV(nullptr, all_controls));
    EXPECT_EQ(-1, DSound_Load_WAV(".", all_controls));
}

// 16 MB of samples is the most a sound holds: that loads whole, and a byte more is
// named as too large, as every reader names a file larger than it takes.
TEST_F(SoundTest, TheLargestSoundLoadsAndOneByteMoreIsTooLarge)
{
    const uint32_t most = platform::sound_max_buffer_bytes;
    const int id = load("largest.wav", wave_file(Bytes(most, 200)));
    ASSERT_EQ(0, id);
    EXPECT_EQ(static_cast<int>(most), sound_fx[id].size);
    EXPECT_EQ(1, DSound_Play(id, 0, 0, 0, 0));

    EXPECT_EQ(-1, load("larger.wav", wave_file(Bytes(most + 1, 200))));
    EXPECT_STREQ("DSound_Load_WAV: larger.wav: File too large (more than 16 MB of samples)", Reef_Get_Error());
    EXPECT_EQ(SOUND_EMPTY, sound_fx[1].state);
}

TEST_F(SoundTest, ASoundPlaysOnceAndRestartsFromItsBeginning)
{
    const int id = load("halves.wav", wave_file(two_halves()));
    ASSERT_EQ(0, id);
    EXPECT_EQ(0, DSound_Status_Sound(id));
    ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0));
    EXPECT_EQ(DSBSTATUS_PLAYING, DSound_Status_Sound(id));
    std::vector<int16_t> out = render(60);
    EXPECT_EQ(25600, left(out, 0));
    EXPECT_EQ(-25600, left(out, 2600));

    // Played again while playing: from the start, the whole sound once more.
    ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0));
    out = render(200);
    EXPECT_EQ(25600, left(out, 0));
    EXPECT_EQ(25600, left(out, 2000));
    EXPECT_EQ(-25600, left(out, 3000));
    EXPECT_EQ(4407, reef_testing::last_sound(out));
    EXPECT_EQ(0, DSound_Status_Sound(id));
}

TEST_F(SoundTest, LoopingRepeatsUntilStoppedAndStopRewinds)
{
    const int id = load("halves.wav", wave_file(two_halves()));
    ASSERT_EQ(1, DSound_Play(id, DSBPLAY_LOOPING, 0, 0, 0));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, DSound_Status_Sound(id));
    std::vector<int16_t> out = render(250);
    for (size_t period = 0; period < 2; ++period) {
        EXPECT_EQ(25600, left(out, period * 4408 + 100)) << period;
        EXPECT_EQ(-25600, left(out, period * 4408 + 2300)) << period;
    }
    EXPECT_NE(0, left(out, reef_testing::frame_count(out) - 1));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, DSound_Status_Sound(id));

    ASSERT_EQ(1, DSound_Stop_Sound(id));
    EXPECT_EQ(0, DSound_Status_Sound(id));
    EXPECT_EQ(0, reef_testing::peak(render(30)));

    // Stopped in the second half, it starts again from the first: the stop rewound it.
    ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0));
    EXPECT_EQ(-25600, left(render(60), 2600));
    ASSERT_EQ(1, DSound_Stop_Sound(id));
    ASSERT_TRUE(platform::sound_play(sound_fx[id].sound_buffer, 0));
    EXPECT_EQ(25600, left(render(10), 0));
    EXPECT_EQ(1, DSound_Stop_All_Sounds());
    EXPECT_EQ(0, DSound_Status_Sound(id));
}

TEST_F(SoundTest, VolumeIsThirtyDecibelsOverAHundredSteps)
{
    const int id = load("loud.wav", wave_file(Bytes(5000, 228)));
    struct Case {
        int vol;
        int result;
        int level;  // output for +100 in the samples
    };
    const Case cases[] = {{100, 1, 25600}, {50, 1, 4552}, {0, 1, 809}, {101, 0, 809}, {-234, 0, 809},
                          {INT_MAX, 0, 809}, {INT_MIN, 0, 809}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, DSound_Set_Volume(id, c.vol)) << c.vol;
        ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0));
        EXPECT_NEAR(c.level, left(render(10), 50), 1) << c.vol;
    }
    // Panned to one side, the other side falls silent; each end is taken.
    ASSERT_EQ(1, DSound_Set_Volume(id, 100));
    for (const int pan : {DSBPAN_LEFT, DSBPAN_RIGHT}) {
        EXPECT_EQ(1, DSound_Set_Pan(id, pan)) << pan;
        ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0));
        const std::vector<int16_t> out = render(10);
        EXPECT_EQ(pan == DSBPAN_LEFT ? 25600 : 0, left(out, 50)) << pan;
        EXPECT_EQ(pan == DSBPAN_RIGHT ? 25600 : 0, reef_testing::right(out, 50)) << pan;
    }
    EXPECT_EQ(0, DSound_Set_Pan(id, 10001));
    EXPECT_EQ(1, DSound_Set_Freq(id, 22050));
    EXPECT_EQ(0, DSound_Set_Freq(id, -5));
    EXPECT_EQ(0, DSound_Set_Freq(id, 1000000));

    // Without their control flags, the setters are refused.
    const int plain = load("plain.wav", wave_file(Bytes(100, 228)), 0);
    ASSERT_EQ(1, plain);
    EXPECT_EQ(0, DSound_Set_Volume(plain, 50));
    EXPECT_EQ(0, DSound_Set_Pan(plain, 0));
    EXPECT_EQ(0, DSound_Set_Freq(plain, 11025));
}

TEST_F(SoundTest, ADuplicatePlaysAtTheSameTimeAsItsSource)
{
    const int source = load("quiet.wav", wave_file(Bytes(1102, 148)));  // +20: 5,120
    const int copy = DSound_Replicate_Sound(source);
    ASSERT_EQ(1, copy);
    EXPECT_EQ(sound_fx[source].size, sound_fx[copy].size);
    EXPECT_NE(sound_fx[source].sound_buffer, sound_fx[copy].sound_buffer);
    ASSERT_EQ(1, DSound_Play(source, 0, 0, 0, 0));
    EXPECT_EQ(5120, left(render(20), 10));
    ASSERT_EQ(1, DSound_Play(copy, 0, 0, 0, 0));
    std::vector<int16_t> out = render(20);
    EXPECT_EQ(10240, left(out, 10));
    EXPECT_EQ(DSBSTATUS_PLAYING, DSound_Status_Sound(source));
    EXPECT_EQ(DSBSTATUS_PLAYING, DSound_Status_Sound(copy));

    // Deleting the source leaves the duplicate playing its samples.
    EXPECT_EQ(1, DSound_Delete_Sound(source));
    EXPECT_EQ(-1, DSound_Status_Sound(source));
    out = render(200);
    EXPECT_EQ(5120, left(out, 10));
    EXPECT_EQ(4408 - 882 - 1, reef_testing::last_sound(out));  // the rest of the copy's 4,408 frames
}

TEST_F(SoundTest, FilesOfOtherFormatsPlayAtTheirOwnSpeed)
{
    // 2,205 samples at 22,050 become 1,103 at 11,025 and play for 0.1 s.
    const int fast = load("fast.wav", wave_file(Bytes(2205, 228), 22050));
    ASSERT_EQ(0, fast);
    EXPECT_EQ(22050, sound_fx[fast].rate);
    EXPECT_EQ(1103, sound_fx[fast].size);
    ASSERT_EQ(1, DSound_Play(fast, 0, 0, 0, 0));
    EXPECT_NEAR(4411, reef_testing::last_sound(render(300)), 4);

    // 100 frames of 16 bits are 100 samples, not 200.
    const int wide = load("wide.wav", pcm_wave(11025, 1, 16, Bytes(200, 228)));
    ASSERT_EQ(1, wide);
    EXPECT_EQ(100, sound_fx[wide].size);
    ASSERT_EQ(1, DSound_Play(wide, 0, 0, 0, 0));
    EXPECT_EQ(399, reef_testing::last_sound(render(30)));

    // DSound_Set_Freq changes the rate it plays at.
    ASSERT_EQ(1, DSound_Set_Freq(fast, 44100));
    ASSERT_EQ(1, DSound_Play(fast, 0, 0, 0, 0));
    EXPECT_NEAR(1102, reef_testing::last_sound(render(100)), 1);
}

// What every current tool writes by default, a 16-bit stereo file at 44,100 Hz, comes
// out of the mixer as the tone it holds, at its length and loudness; so do other
// common layouts.
TEST_F(SoundTest, ConvertedFilesSoundAsTheToneTheyHold)
{
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
        double frequency;
    };
    const Case cases[] = {{44100, 2, 16, 440}, {44100, 2, 16, 1000}, {48000, 2, 16, 440}, {22050, 1, 8, 440},
                          {8000, 1, 16, 1000}, {96000, 2, 24, 440},  {32000, 1, 32, 700}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " +
                                 std::to_string(c.bits) + " bits, " + std::to_string(c.frequency) + " Hz";
        // A second of the tone at half of full scale: +-64 in 8 bits, +-16,384 out.
        const Bytes samples = sine_samples(c.rate, c.channels, c.bits, c.frequency, 0.5, 1.0);
        const int id = load("tone.wav", pcm_wave(c.rate, c.channels, c.bits, samples));
        ASSERT_EQ(0, id) << what;
        EXPECT_EQ(static_cast<int>(c.rate), sound_fx[id].rate) << what;
        EXPECT_NEAR(11025, sound_fx[id].size, 1) << what;
        ASSERT_EQ(1, DSound_Play(id, 0, 0, 0, 0)) << what;
        const std::vector<int16_t> out = render(1100);
        EXPECT_NEAR(44100, reef_testing::last_sound(out), 8) << what;
        const std::vector<double> middle = windowed(out, 4410, 22050);
        const double found = dominant_frequency(middle);
        EXPECT_NEAR(c.frequency, found, 0.02 * c.frequency) << what;
        EXPECT_NEAR(16384, amplitude_at(middle, found), 1200) << what;
        DSound_Delete_Sound(id);
    }
}

TEST_F(SoundTest, ConversionRoundsToTheNearestEightBitSample)
{
    // 16 bits to 8: the nearest of the 256 levels (halves away from the middle),
    // clamped at the top.
    const int16_t wide[] = {-32768, -129, -128, -1, 0, 127, 128, 12800, 32767};
    const Bytes narrow = {0, 127, 127, 128, 128, 128, 129, 178, 255};
    Bytes pcm16;
    Bytes pcm24;
    Bytes pcm32;
    for (const int16_t value : wide) {
        put_le(pcm16, static_cast<uint16_t>(value), 2);
        put_le(pcm24, static_cast<uint32_t>(value * 256), 3);
        put_le(pcm32, static_cast<uint32_t>(value * 65536), 4);
    }
    // Stereo: the mean of the two channels, rounded the same way.
    const Bytes stereo8 = {228, 28, 200, 100, 255, 255, 0, 1, 129, 128};
    const Bytes mean8 = {128, 150, 255, 0, 129};
    Bytes stereo16;
    for (const int value : {-300, 100, 32767, 32767, -32768, -32768}) {
        put_le(stereo16, static_cast<uint16_t>(value), 2);
    }
    const Bytes mean16 = {128, 255, 0};
    // Three channels of 16 bits: (25,600 + 0 - 256) / 3 is 8,448, 33 in 8 bits.
    Bytes three16;
    for (const int value : {25600, 0, -256}) {
        put_le(three16, static_cast<uint16_t>(value), 2);
    }
    // 8-bit mono at 11,025 is taken byte for byte, every value.
    Bytes every(256);
    for (int i = 0; i < 256; ++i) {
        every[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    }

    expect_loads_as("exact.wav", {
        {"8-bit mono", wave_file(every), every},
        {"16-bit mono", pcm_wave(11025, 1, 16, pcm16), narrow},
        {"24-bit mono", pcm_wave(11025, 1, 24, pcm24), narrow},
        {"32-bit mono", pcm_wave(11025, 1, 32, pcm32), narrow},
        {"8-bit stereo", pcm_wave(11025, 2, 8, stereo8), mean8},
        {"16-bit stereo", pcm_wave(11025, 2, 16, stereo16), mean16},
        {"16-bit, three channels", pcm_wave(11025, 3, 16, three16), Bytes{161}},
        {"16-bit with a partial last frame", pcm_wave(11025, 2, 16, [&stereo16] { Bytes b = stereo16; b.push_back(9); return b; }()), mean16},
    });
}

TEST_F(SoundTest, ResamplingFiltersOutWhatElevenKilohertzCannotHold)
{
    // A loud 8 kHz tone lies above the 5,512 Hz that 11,025 samples a second hold:
    // dropping samples would fold it down to 3,025 Hz at full strength; filtered, it
    // is gone. Below that limit, a 3 kHz tone keeps its strength.
    const int high = load("high.wav", pcm_wave(44100, 1, 16, sine_samples(44100, 1, 16, 8000, 0.9, 0.5)));
    ASSERT_EQ(0, high);
    const Bytes filtered = buffer_of(high);
    ASSERT_EQ(5513u, filtered.size());
    EXPECT_LE(loudest_inside(filtered), 1);

    const int kept = load("kept.wav", pcm_wave(48000, 2, 16, sine_samples(48000, 2, 16, 3000, 0.9, 0.5)));
    ASSERT_EQ(1, kept);
    EXPECT_NEAR(114, loudest_inside(buffer_of(kept)), 3);
}

TEST_F(SoundTest, FilesCutShortLoadWithASilentTail)
{
    const Bytes samples = [] {
        Bytes b(64);
        for (size_t i = 0; i < b.size(); ++i) {
            b[i] = static_cast<uint8_t>(3 * i + 1);
        }
        return b;
    }();
    const Bytes valid = wave_file(samples);
    // Cut inside the samples, the RIFF size telling the truth about what is left.
    Bytes cut = valid;
    cut.resize(valid.size() - 10);
    cut[4] = static_cast<uint8_t>(cut.size() - 8);
    Bytes cut_riff_long = valid;
    cut_riff_long.resize(valid.size() - 10);
    // A RIFF size past the end of the file, as streaming writers leave it.
    Bytes riff_long = valid;
    riff_long[4] += 20;
    Bytes riff_unknown = valid;
    std::fill(riff_unknown.begin() + 4, riff_unknown.begin() + 8, 0xFF);
    // The data header is the last thing in the file.
    const Bytes no_samples = riff_wave({chunk("fmt ", format_block(1, 11025)), chunk("data", Bytes(), 40)});
    // Both sizes left at 0xFFFFFFFF by a writer that could not go back: the samples
    // are what the file holds.
    Bytes streamed = riff_wave({chunk("fmt ", format_block(1, 11025)), chunk("data", samples, 0xFFFFFFFF)});
    std::fill(streamed.begin() + 4, streamed.begin() + 8, 0xFF);
    // 16 bits: 200 frames said, 50 there.
    Bytes wide;
    for (int i = 0; i < 50; ++i) {
        put_le(wide, static_cast<uint16_t>(i * 512), 2);
    }
    const Bytes cut_wide = riff_wave({chunk("fmt ", format_block(1, 11025, 1, 16)), chunk("data", wide, 400)});

    Bytes cut_expected(samples.begin(), samples.end() - 10);
    cut_expected.resize(64, 128);
    Bytes wide_expected;
    for (int i = 0; i < 50; ++i) {
        wide_expected.push_back(static_cast<uint8_t>(128 + 2 * i));
    }
    wide_expected.resize(200, 128);

    expect_loads_as("short.wav", {
        {"data past the end", cut, cut_expected},
        {"data and RIFF past the end", cut_riff_long, cut_expected},
        {"RIFF past the end", riff_long, samples},
        {"RIFF of unknown size", riff_unknown, samples},
        {"no samples at all", no_samples, Bytes(40, 128)},
        {"streamed", streamed, samples},
        {"16-bit data past the end", cut_wide, wide_expected},
    });
}

TEST_F(SoundTest, AnotherInitStopsAndDropsEverySound)
{
    const Bytes file = wave_file(Bytes(5000, 228));
    ASSERT_EQ(0, load("a.wav", file));
    ASSERT_EQ(1, load("a.wav", file));
    ASSERT_EQ(1, DSound_Play(1, DSBPLAY_LOOPING, 0, 0, 0));
    platform::SoundBuffer* buffer = sound_fx[1].sound_buffer;
    EXPECT_EQ(1, DSound_Init());
    EXPECT_EQ(0, platform::sound_status(buffer));
    for (int id = 0; id < MAX_SOUNDS; ++id) {
        ASSERT_EQ(nullptr, sound_fx[id].sound_buffer);
        ASSERT_EQ(SOUND_EMPTY, sound_fx[id].state);
        ASSERT_EQ(id, sound_fx[id].id);
    }
    EXPECT_EQ(-1, DSound_Status_Sound(1));
    EXPECT_EQ(0, reef_testing::peak(render(20)));
    EXPECT_EQ(0, load("a.wav", file));
}

TEST_F(SoundTest, IdsOutsideTheTableOrWithoutASoundAreHarmless)
{
    ASSERT_EQ(0, load("a.wav", wave_file(Bytes(100, 228))));
    for (const int id : {-1, 64, 255, 256, 1000, -1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(0, DSound_Play(id, 0, 0, 0, 0)) << id;
        EXPECT_EQ(0, DSound_Play(id, DSBPLAY_LOOPING, 0, 0, 0)) << id;
        EXPECT_EQ(0, DSound_Stop_Sound(id)) << id;
        EXPECT_EQ(-1, DSound_Status_Sound(id)) << id;
        EXPECT_EQ(0, DSound_Set_Volume(id, 50)) << id;
        EXPECT_EQ(0, DSound_Set_Freq(id, 11025)) << id;
        EXPECT_EQ(0, DSound_Set_Pan(id, 0)) << id;
        EXPECT_EQ(-1, DSound_Replicate_Sound(id)) << id;
        EXPECT_EQ(0, DSound_Delete_Sound(id)) << id;
    }
    EXPECT_EQ(0, reef_testing::peak(render(20)));
    EXPECT_EQ(SOUND_READY, sound_fx[0].state);
}

TEST_F(SoundTest, PlatformFailuresFailTheCallAndLeaveTheTableAsItWas)
{
    const Bytes file = wave_file(Bytes(100, 228));
    ASSERT_TRUE(reef_testing::write_file("a.wav", file));
    for (const char* operation : {"sound.create", "sound.lock", "sound.unlock"}) {
        platform::fault_inject(operation, 1);
        EXPECT_EQ(-1, DSound_Load_WAV("a.wav", all_controls)) << operation;
        EXPECT_EQ(SOUND_EMPTY, sound_fx[0].state) << operation;
        EXPECT_EQ(nullptr, sound_fx[0].sound_buffer) << operation;
    }
    ASSERT_EQ(0, DSound_Load_WAV("a.wav", all_controls));
    platform::fault_inject("sound.duplicate", 1);
    EXPECT_EQ(-1, DSound_Replicate_Sound(0));
    EXPECT_EQ(SOUND_EMPTY, sound_fx[1].state);
    EXPECT_EQ(1, DSound_Replicate_Sound(0));

    for (const char* operation : {"sound.set_position", "sound.play"}) {
        platform::fault_inject(operation, 1);
        EXPECT_EQ(0, DSound_Play(0, 0, 0, 0, 0)) << operation;
        EXPECT_EQ(0, DSound_Status_Sound(0)) << operation;
    }
}

// The first DSound_Init of a process decides about the device, so these run in a
// process of their own.
int first_init_without_device()
{
    if (!make_window()) {
        return 1;
    }
    platform::fault_inject("audio.create", 1);
    if (DSound_Init() != 0 || lpds != nullptr) {
        return 2;
    }
    // Not tried again: later calls only reset the table, and say there is no device.
    if (DSound_Init() != 0 || lpds != nullptr || sound_fx[5].id != 5) {
        return 3;
    }
    if (!reef_testing::write_file("a.wav", wave_file(Bytes(100, 228))) || DSound_Load_WAV("a.wav", all_controls) != -1 ||
        sound_fx[0].state != SOUND_EMPTY) {
        return 4;
    }
    if (DSound_Play(0, 0, 0, 0, 0) != 0 || DSound_Status_Sound(0) != -1 || DSound_Replicate_Sound(0) != -1) {
        return 5;
    }
    return DSound_Shutdown() == 1 && !platform::mixer_output_is_open() ? 0 : 6;
}

int first_init_without_window()
{
    main_window_handle = nullptr;
    if (DSound_Init() != 0 || lpds == nullptr) {
        return 1;
    }
    return DSound_Init() == 1 ? 0 : 2;
}

int shutdown_then_calls()
{
    if (!make_window() || DSound_Init() != 1 || !reef_testing::write_file("a.wav", wave_file(Bytes(100, 228)))) {
        return 1;
    }
    const int id = DSound_Load_WAV("a.wav", all_controls);
    if (id != 0 || DSound_Play(id, DSBPLAY_LOOPING, 0, 0, 0) != 1) {
        return 2;
    }
    if (DSound_Shutdown() != 1 || lpds != nullptr || sound_fx[id].sound_buffer != nullptr ||
        platform::mixer_output_is_open()) {
        return 3;
    }
    if (DSound_Status_Sound(id) != -1 || DSound_Play(id, 0, 0, 0, 0) != 0 || DSound_Shutdown() != 1) {
        return 4;
    }
    return DSound_Init() == 0 && DSound_Load_WAV("a.wav", all_controls) == -1 ? 0 : 5;
}

TEST(SoundDeviceDeathTest, TheFirstInitDecidesAboutTheDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(first_init_without_device()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(first_init_without_window()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(shutdown_then_calls()), ::testing::ExitedWithCode(0), "");
}

} // namespace
