// The audio service on the headless backend: sound buffers, the mixer's resampling,
// gains and clipping, music sources, and the output pulled by virtual time with its
// WAV capture. Everything is checked on the frames the mixer produced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <reef/shell/shell.h>

#include "platform/backend/audio_backend.h"
#include "platform/core/audio.h"
#include "platform/core/audio_capture.h"
#include "platform/core/clock.h"
#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "platform/headless/headless_audio.h"
#include "testing/audio_output.h"
#include "testing/files.h"

namespace {

using reef_testing::Bytes;
using reef_testing::left;
using reef_testing::render;
using reef_testing::right;

// Every setter needs its control. The no-caps buffer in SettersNeedTheirControlAndARange shows
// that a buffer made with 0 refuses volume, pan and frequency alike, so make() grants all three
// unless told otherwise.
constexpr uint32_t all_controls =
    platform::SOUND_CAPS_CTRL_FREQUENCY | platform::SOUND_CAPS_CTRL_PAN | platform::SOUND_CAPS_CTRL_VOLUME;

// 228 is +100 from the 8-bit middle: 25,600 at full level in the output.
constexpr uint8_t loud = 228;
// The sample 28 is 100 below the middle, so it mixes to -loud_out, which StatusStopAndPosition
// expects at the start of its second half.
constexpr int loud_out = 25600;

// Each test gets a fresh audio device with no faults pending. TearDown releases it, turns headless
// recording off and clears faults again, so nothing a test injected or switched on reaches the
// next one.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fault is cleared before audio_create, so a fault left armed by an earlier test
        // cannot make this creation fail.
        platform::fault_clear();
        device = platform::audio_create();
        ASSERT_NE(nullptr, device);
    }

    void TearDown() override
    {
        platform::audio_release(device);
        platform::headless::audio_record(false);
        platform::fault_clear();
    }

    // Builds a mono 8-bit buffer at `rate` holding exactly `samples` and returns it, or nullptr
    // when creation is refused (an empty `samples` is refused, as BuffersTakeOnlyTheMixableFormat
    // shows). Locking from 0 for the whole size comes back as a single first region, so the one
    // memcpy fills every byte.
    platform::SoundBuffer* make(const Bytes& samples, uint32_t rate = 11025, uint32_t caps = all_controls)
    {
        // The fields as the format cases use them: format code (1 is PCM), channels, rate, bytes
        // per second, block size, bits, extra. For one 8-bit channel, bytes per second equals the
        // rate and the block is 1.
        const platform::SoundFormat format{1, 1, rate, rate, 1, 8, 0};
        const platform::SoundBufferDesc desc{sizeof(platform::SoundBufferDesc), caps,
                                             static_cast<uint32_t>(samples.size()), &format};
        platform::SoundBuffer* buffer = platform::sound_create_buffer(device, desc);
        if (buffer == nullptr) {
            return nullptr;
        }
        platform::SoundLock lock{};
        EXPECT_TRUE(platform::sound_lock(buffer, 0, desc.buffer_bytes, lock));
        std::memcpy(lock.first, samples.data(), lock.first_bytes);
        EXPECT_TRUE(platform::sound_unlock(buffer, lock));
        return buffer;
    }

    platform::AudioDevice* device = nullptr;
};

// 11,025 Hz played at 44,100 Hz gives four output frames per sample. The samples 128, 228 and 28
// mix to 0, +25,600 and -25,600, and each output frame interpolates between neighbours.
TEST_F(MixerTest, InterpolatesLinearlyAndHoldsOrWrapsAtTheEnd)
{
    // 11,025 -> 44,100: four output frames per sample.
    platform::SoundBuffer* buffer = make({128, 228, 28});
    ASSERT_NE(nullptr, buffer);
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    std::vector<int16_t> out = render(10);
    // Trace: frames 0 to 4 climb from 0 to 25,600 in steps of 6,400. Frames 5 to 8 fall in steps
    // of 12,800 to -25,600. With no sample after the last, frames 8 to 11 hold -25,600, and from
    // frame 12 the buffer has ended and is silent.
    const int once[] = {0, 6400, 12800, 19200, 25600, 12800, 0, -12800, -25600, -25600, -25600, -25600, 0, 0};
    for (size_t i = 0; i < sizeof once / sizeof once[0]; ++i) {
        EXPECT_EQ(once[i], left(out, i)) << "frame " << i;
        EXPECT_EQ(once[i], right(out, i)) << "frame " << i;
    }
    // Silence from frame 12 on, and a status of 0: a buffer played without looping stops itself at
    // its end.
    EXPECT_EQ(0, reef_testing::peak(out, 12));
    EXPECT_EQ(0u, platform::sound_status(buffer));

    // Looping, the last sample leads back to the first.
    ASSERT_TRUE(platform::sound_set_position(buffer, 0));
    ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    out = render(10);
    // The same first nine frames, but past the last sample the interpolation heads back to the
    // first one (0): -19,200, -12,800, -6,400, then 0 at frame 12. The period is 3 samples × 4 =
    // 12 frames.
    const int looped[] = {0, 6400, 12800, 19200, 25600, 12800, 0, -12800, -25600, -19200, -12800, -6400};
    // Thirty-six frames are three whole periods, so the wrap is checked more than once.
    for (size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(looped[i % 12], left(out, i)) << "frame " << i;
    }
    EXPECT_EQ(platform::SOUND_STATUS_PLAYING | platform::SOUND_STATUS_LOOPING, platform::sound_status(buffer));
}

TEST_F(MixerTest, FrequencySetsHowLongABufferLasts)
{
    struct Case {
        uint32_t rate;
        long frames;  // 441 samples at `rate`, in output frames
    };
    // Frames are 441 × 44,100 / rate. For example, 22,050 gives 882, and 8,000 gives 2,431.0125,
    // which is 2,431. The lowest rate, 100, gives 441 × 441 = 194,481.
    const Case cases[] = {{11025, 1764}, {22050, 882}, {44100, 441}, {8000, 2431}, {100, 194481}};
    for (const Case& c : cases) {
        platform::SoundBuffer* buffer = make(Bytes(441, loud), 11025);
        ASSERT_NE(nullptr, buffer);
        ASSERT_TRUE(platform::sound_set_frequency(buffer, c.rate));
        ASSERT_TRUE(platform::sound_play(buffer, 0));
        const std::vector<int16_t> out = render(4500);
        // The last sounding frame is one less than the frame count. The slack of 1 absorbs
        // fractional counts such as the 8,000 Hz case.
        EXPECT_NEAR(c.frames - 1, reef_testing::last_sound(out), 1) << c.rate;
        platform::sound_release(buffer);
    }
}

// Gain is 10^(hundredths / 2,000). At -600 that is 0.5012, so 25,600 becomes 12,831; -1,500 gives
// 4,552; -3,000 gives 810; -10,000 is silent. Pan lowers only the far side: negative pan cuts
// right, positive cuts left. The two add in decibels, so -1,500 with pan 600 leaves the left at
// 10^(-2,100/2,000) × 25,600 ≈ 2,282.
TEST_F(MixerTest, VolumeAndPanAreHundredthsOfADecibel)
{
    struct Case {
        int32_t volume;
        int32_t pan;
        int left;
        int right;
    };
    const Case cases[] = {
        {0, 0, loud_out, loud_out},       {-600, 0, 12831, 12831},          {-1500, 0, 4552, 4552},
        {-3000, 0, 810, 810},             {-10000, 0, 0, 0},                {0, -10000, loud_out, 0},
        {0, 10000, 0, loud_out},          {0, -600, loud_out, 12831},       {-1500, 600, 2282, 4552},
    };
    // One buffer serves every case: each case rewinds it to 0 and plays it again. 2,000 samples
    // last 8,000 frames, so frame 100 reads the steady level.
    platform::SoundBuffer* buffer = make(Bytes(2000, loud));
    ASSERT_NE(nullptr, buffer);
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::sound_set_volume(buffer, c.volume));
        ASSERT_TRUE(platform::sound_set_pan(buffer, c.pan));
        ASSERT_TRUE(platform::sound_set_position(buffer, 0));
        ASSERT_TRUE(platform::sound_play(buffer, 0));
        const std::vector<int16_t> out = render(10);
        EXPECT_NEAR(c.left, left(out, 100), 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(c.right, right(out, 100), 1) << c.volume << " " << c.pan;
    }
}

// The ranges these checks establish: volume from SOUND_VOLUME_MIN to 0 (-10,001 is refused), pan
// from -10,000 to 10,000, and frequency from 100 to 200,000. A frequency of 0 is the one exception
// below 100.
TEST_F(MixerTest, SettersNeedTheirControlAndARange)
{
    platform::SoundBuffer* plain = make(Bytes(100, loud), 11025, 0);
    ASSERT_NE(nullptr, plain);
    EXPECT_FALSE(platform::sound_set_volume(plain, -100));
    EXPECT_FALSE(platform::sound_set_pan(plain, 100));
    EXPECT_FALSE(platform::sound_set_frequency(plain, 22050));

    platform::SoundBuffer* buffer = make(Bytes(100, loud));
    ASSERT_NE(nullptr, buffer);
    EXPECT_TRUE(platform::sound_set_volume(buffer, platform::SOUND_VOLUME_MIN));
    EXPECT_TRUE(platform::sound_set_volume(buffer, 0));
    EXPECT_FALSE(platform::sound_set_volume(buffer, 1));
    EXPECT_FALSE(platform::sound_set_volume(buffer, -10001));
    EXPECT_TRUE(platform::sound_set_pan(buffer, -10000));
    EXPECT_TRUE(platform::sound_set_pan(buffer, 10000));
    EXPECT_FALSE(platform::sound_set_pan(buffer, 10001));
    EXPECT_FALSE(platform::sound_set_pan(buffer, -10001));
    EXPECT_TRUE(platform::sound_set_frequency(buffer, 100));
    EXPECT_TRUE(platform::sound_set_frequency(buffer, 200000));
    EXPECT_FALSE(platform::sound_set_frequency(buffer, 99));
    EXPECT_FALSE(platform::sound_set_frequency(buffer, 200001));

    // 0 is the buffer's own frequency again: 100 samples last 400 frames.
    EXPECT_TRUE(platform::sound_set_frequency(buffer, 0));
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    // Back at 11,025 Hz, 100 samples × 4 = 400 frames, so the last sound is frame 399.
    EXPECT_EQ(399, reef_testing::last_sound(render(20)));
}

// Four samples at +25,600 are followed by four at -25,600, so the first output frame shows which
// half playback started in.
TEST_F(MixerTest, StatusStopAndPosition)
{
    platform::SoundBuffer* buffer = make({loud, loud, loud, loud, 28, 28, 28, 28});
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(0u, platform::sound_status(buffer));
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    EXPECT_EQ(platform::SOUND_STATUS_PLAYING, platform::sound_status(buffer));

    // Stopping keeps the position: playing on resumes there.
    platform::sound_stop(buffer);
    EXPECT_EQ(0u, platform::sound_status(buffer));
    EXPECT_EQ(0, reef_testing::peak(render(10)));
    ASSERT_TRUE(platform::sound_set_position(buffer, 4));
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    std::vector<int16_t> out = render(10);
    // Starting at byte 4 plays only the low half: it begins at -25,600 and its 4 samples end at
    // frame 15.
    EXPECT_EQ(-loud_out, left(out, 0));
    EXPECT_EQ(15, reef_testing::last_sound(out));

    // A buffer that played to its end starts again from its beginning.
    EXPECT_EQ(0u, platform::sound_status(buffer));
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    out = render(10);
    // Played to its end, the buffer restarts from byte 0: it begins at +25,600 and all 8 samples
    // last 32 frames, ending at frame 31.
    EXPECT_EQ(loud_out, left(out, 0));
    EXPECT_EQ(31, reef_testing::last_sound(out));

    // A position must lie inside the buffer, so 8 is refused in an 8-byte buffer.
    EXPECT_FALSE(platform::sound_set_position(buffer, 8));
}

// The ring has 8 bytes. A lock that runs past the end is split into a tail region and a head
// region.
TEST_F(MixerTest, LockHandsOutTwoRegionsWhenItWraps)
{
    platform::SoundBuffer* buffer = make(Bytes(8, 128));
    ASSERT_NE(nullptr, buffer);
    platform::SoundLock whole{};
    ASSERT_TRUE(platform::sound_lock(buffer, 0, 8, whole));
    EXPECT_EQ(8u, whole.first_bytes);
    EXPECT_EQ(nullptr, whole.second);
    EXPECT_EQ(0u, whole.second_bytes);

    platform::SoundLock wrapped{};
    // Trace: 8 bytes from offset 5 give bytes 5 to 7 (3 bytes) first, then wrap to bytes 0 to 4 (5
    // bytes) second.
    ASSERT_TRUE(platform::sound_lock(buffer, 5, 8, wrapped));
    EXPECT_EQ(whole.first + 5, wrapped.first);
    EXPECT_EQ(3u, wrapped.first_bytes);
    EXPECT_EQ(whole.first, wrapped.second);
    EXPECT_EQ(5u, wrapped.second_bytes);
    EXPECT_TRUE(platform::sound_unlock(buffer, wrapped));

    platform::SoundLock refused{};
    // The offset must be below the size, and the length must not exceed the size.
    EXPECT_FALSE(platform::sound_lock(buffer, 8, 1, refused));
    EXPECT_FALSE(platform::sound_lock(buffer, 0, 9, refused));
    uint8_t elsewhere[8] = {};
    // Unlock takes back only regions inside this buffer. The second check starts inside the buffer
    // but its 4 + 5 = 9 bytes run past the end.
    EXPECT_FALSE(platform::sound_unlock(buffer, platform::SoundLock{elsewhere, 8, nullptr, 0}));
    EXPECT_FALSE(platform::sound_unlock(buffer, platform::SoundLock{whole.first + 4, 5, nullptr, 0}));
}

TEST_F(MixerTest, DuplicatesShareSamplesAndPlayOnTheirOwn)
{
    // The duplicate is made after the volume is set, and the test expects both voices at -6 dB:
    // 5,120 × 0.5012 ≈ 2,566 each.
    platform::SoundBuffer* source = make(Bytes(1000, 148));  // +20: 5,120
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(platform::sound_set_volume(source, -600));
    platform::SoundBuffer* copy = platform::sound_duplicate(device, source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0u, platform::sound_status(copy));

    ASSERT_TRUE(platform::sound_play(source, 0));
    ASSERT_TRUE(platform::sound_play(copy, platform::SOUND_PLAY_LOOPING));
    std::vector<int16_t> out = render(10);
    EXPECT_NEAR(2 * 2566, left(out, 10), 2);  // both, at the source's -6 dB

    // The samples are shared: the duplicate plays what is written through the source.
    platform::sound_stop(source);
    platform::SoundLock lock{};
    ASSERT_TRUE(platform::sound_lock(source, 0, 1000, lock));
    std::memset(lock.first, 128, lock.first_bytes);
    ASSERT_TRUE(platform::sound_unlock(source, lock));
    // Filling the source with the middle value silences the still-looping copy, which shows the
    // copy reads the same bytes.
    EXPECT_EQ(0, reef_testing::peak(render(10), 1));

    // And outlive the source.
    std::memset(lock.first, 108, lock.first_bytes);
    platform::sound_release(source);
    out = render(10);
    EXPECT_NEAR(-2566, left(out, 10), 1);
    EXPECT_EQ(platform::SOUND_STATUS_PLAYING | platform::SOUND_STATUS_LOOPING, platform::sound_status(copy));
}

// 255 mixes to +32,512, so three voices sum to 97,536 and are clamped to 32,767. 0 mixes to
// -32,768 each, and their sum is clamped to -32,768. Neither sum wraps around to the other sign.
TEST_F(MixerTest, LoudVoicesClipInsteadOfWrapping)
{
    platform::SoundBuffer* high[3] = {make(Bytes(100, 255)), make(Bytes(100, 255)), make(Bytes(100, 255))};
    for (platform::SoundBuffer* buffer : high) {
        ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    }
    std::vector<int16_t> out = render(10);
    EXPECT_EQ(32767, left(out, 5));
    for (platform::SoundBuffer* buffer : high) {
        platform::sound_release(buffer);
    }
    platform::SoundBuffer* low[3] = {make(Bytes(100, 0)), make(Bytes(100, 0)), make(Bytes(100, 0))};
    for (platform::SoundBuffer* buffer : low) {
        ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    }
    out = render(10);
    EXPECT_EQ(-32768, right(out, 5));
}

// Once released, a handle stays safe to pass in. Every call on it refuses or does nothing, and
// releasing it again, or releasing nullptr, is accepted.
TEST_F(MixerTest, ReleasedBuffersFallSilentAndRefuseEverything)
{
    platform::SoundBuffer* buffer = make(Bytes(5000, loud));
    ASSERT_NE(nullptr, buffer);
    ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    EXPECT_EQ(loud_out, left(render(10), 10));
    platform::sound_release(buffer);
    EXPECT_EQ(0, reef_testing::peak(render(10)));

    platform::SoundLock lock{};
    EXPECT_FALSE(platform::sound_play(buffer, 0));
    EXPECT_FALSE(platform::sound_set_position(buffer, 0));
    EXPECT_FALSE(platform::sound_set_volume(buffer, 0));
    EXPECT_FALSE(platform::sound_lock(buffer, 0, 1, lock));
    EXPECT_EQ(0u, platform::sound_status(buffer));
    EXPECT_EQ(nullptr, platform::sound_duplicate(device, buffer));
    platform::sound_stop(buffer);
    platform::sound_release(buffer);
    platform::sound_release(nullptr);
    EXPECT_FALSE(platform::sound_play(nullptr, 0));
}

TEST_F(MixerTest, BuffersTakeOnlyTheMixableFormat)
{
    struct Case {
        const char* what;
        platform::SoundFormat format;
        uint32_t bytes;
    };
    // Each case breaks one rule: one channel, 8 bits, PCM, a rate between 100 and 200,000 (the
    // same bounds set_frequency keeps), and a size from 1 to sound_max_buffer_bytes.
    const Case cases[] = {
        {"stereo", {1, 2, 11025, 22050, 2, 8, 0}, 100},
        {"16-bit", {1, 1, 11025, 22050, 2, 16, 0}, 100},
        {"not PCM", {3, 1, 11025, 11025, 1, 8, 0}, 100},
        {"too slow", {1, 1, 99, 99, 1, 8, 0}, 100},
        {"too fast", {1, 1, 200001, 200001, 1, 8, 0}, 100},
        {"empty", {1, 1, 11025, 11025, 1, 8, 0}, 0},
        {"too big", {1, 1, 11025, 11025, 1, 8, 0}, platform::sound_max_buffer_bytes + 1},
    };
    for (const Case& c : cases) {
        const platform::SoundBufferDesc desc{sizeof(platform::SoundBufferDesc), 0, c.bytes, &c.format};
        EXPECT_EQ(nullptr, platform::sound_create_buffer(device, desc)) << c.what;
    }
    const platform::SoundBufferDesc no_format{sizeof(platform::SoundBufferDesc), 0, 100, nullptr};
    EXPECT_EQ(nullptr, platform::sound_create_buffer(device, no_format));
    // A new buffer is silent.
    const platform::SoundFormat fine{1, 1, 11025, 11025, 1, 8, 0};
    // This buffer is never written. It still plays as silence, so fresh bytes mix to zero.
    platform::SoundBuffer* buffer =
        platform::sound_create_buffer(device, platform::SoundBufferDesc{sizeof(platform::SoundBufferDesc), 0, 50, &fine});
    ASSERT_NE(nullptr, buffer);
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    EXPECT_EQ(0, reef_testing::peak(render(10)));
}

TEST_F(MixerTest, InjectedFaultsFailTheirOperation)
{
    platform::SoundBuffer* buffer = make(Bytes(10, loud));
    ASSERT_NE(nullptr, buffer);
    platform::SoundLock lock{};
    const platform::SoundFormat format{1, 1, 11025, 11025, 1, 8, 0};
    const platform::SoundBufferDesc desc{sizeof(platform::SoundBufferDesc), 0, 10, &format};

    // A count of 1 fails only the next operation with that name. The lock right after the failed
    // one succeeds.
    platform::fault_inject("audio.create", 1);
    EXPECT_EQ(nullptr, platform::audio_create());
    platform::fault_inject("sound.create", 1);
    EXPECT_EQ(nullptr, platform::sound_create_buffer(device, desc));
    platform::fault_inject("sound.duplicate", 1);
    EXPECT_EQ(nullptr, platform::sound_duplicate(device, buffer));
    platform::fault_inject("sound.lock", 1);
    EXPECT_FALSE(platform::sound_lock(buffer, 0, 10, lock));
    ASSERT_TRUE(platform::sound_lock(buffer, 0, 10, lock));
    platform::fault_inject("sound.unlock", 1);
    EXPECT_FALSE(platform::sound_unlock(buffer, lock));
    platform::fault_inject("sound.set_position", 1);
    EXPECT_FALSE(platform::sound_set_position(buffer, 0));
    platform::fault_inject("sound.play", 1);
    EXPECT_FALSE(platform::sound_play(buffer, 0));
    // A refused play leaves the buffer stopped.
    EXPECT_EQ(0u, platform::sound_status(buffer));

    // The window table is reset before and after, so this test starts with no window and does not
    // leave its main window to later tests. A null window is refused as the cooperative target.
    platform::window_reset();
    EXPECT_FALSE(platform::audio_set_cooperative_level(device, nullptr));
    platform::Window* window = shell_open_main_window("mixer");
    EXPECT_TRUE(platform::audio_set_cooperative_level(device, window));
    platform::fault_inject("audio.cooperative_level", 1);
    EXPECT_FALSE(platform::audio_set_cooperative_level(device, window));
    platform::window_reset();
}

// The fixture's device and a second device share one output. Releasing the second also releases
// the buffers it made, but the output stays open until the fixture's device, the last user, goes
// too.
TEST_F(MixerTest, ADeviceTakesItsBuffersAlongAndTheLastUserClosesTheOutput)
{
    EXPECT_TRUE(platform::mixer_output_is_open());
    platform::AudioDevice* second = platform::audio_create();
    ASSERT_NE(nullptr, second);
    const platform::SoundFormat format{1, 1, 11025, 11025, 1, 8, 0};
    platform::SoundBuffer* buffer = platform::sound_create_buffer(
        second, platform::SoundBufferDesc{sizeof(platform::SoundBufferDesc), 0, 10, &format});
    ASSERT_NE(nullptr, buffer);
    platform::audio_release(second);
    EXPECT_FALSE(platform::sound_play(buffer, 0));
    EXPECT_TRUE(platform::mixer_output_is_open());

    platform::audio_release(device);
    // The device is nulled after being released here, so TearDown does not release it a second
    // time.
    device = nullptr;
    EXPECT_FALSE(platform::mixer_output_is_open());
    EXPECT_EQ(nullptr, platform::sound_create_buffer(
                           second, platform::SoundBufferDesc{sizeof(platform::SoundBufferDesc), 0, 10, &format}));
}

// A music source adds float frames: a constant, then one gone wrong.
float source_value = 0.0f;
// A music source adds to the float frames it is handed rather than overwriting them. Subtracting
// on the right gives the two channels opposite signs, so each channel's clamping can be checked on
// its own.
void constant_source(void*, float* l, float* r, int frames)
{
    for (int i = 0; i < frames; ++i) {
        l[i] += source_value;
        r[i] -= source_value;
    }
}

TEST_F(MixerTest, MusicSourcesAreMixedAndKeptInRange)
{
    int context = 0;
    ASSERT_TRUE(platform::mixer_add_source(constant_source, &context));
    source_value = 0.5f;
    std::vector<int16_t> out = render(10);
    // 0.5 becomes 16,383: half of 32,767 with the fraction dropped.
    EXPECT_EQ(16383, left(out, 7));
    EXPECT_EQ(-16383, right(out, 7));

    // Sound effects add to it.
    platform::SoundBuffer* buffer = make(Bytes(100, loud));
    ASSERT_TRUE(platform::sound_play(buffer, 0));
    out = render(10);
    // 16,383 + 25,600 = 41,983 is clamped to 32,767. The right channel keeps 25,600 - 16,383 =
    // 9,217.
    EXPECT_EQ(32767, left(out, 7));
    EXPECT_EQ(loud_out - 16383, right(out, 7));

    // A NaN from the source still yields a defined sample, -32,768. Infinity is clamped the same
    // way as any overflow.
    source_value = std::numeric_limits<float>::quiet_NaN();
    out = render(10);
    EXPECT_EQ(-32768, left(out, 100));
    source_value = std::numeric_limits<float>::infinity();
    out = render(10);
    EXPECT_EQ(32767, left(out, 100));
    EXPECT_EQ(-32768, right(out, 100));

    platform::mixer_remove_source(&context);
    EXPECT_EQ(0, reef_testing::peak(render(10)));

    // Four sources fit. The fifth is refused, and the cleanup loop also removes the context that
    // was never added.
    int contexts[5] = {};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(platform::mixer_add_source(constant_source, &contexts[i]));
    }
    EXPECT_FALSE(platform::mixer_add_source(constant_source, &contexts[4]));
    for (int& c : contexts) {
        platform::mixer_remove_source(&c);
    }
}

// Frames are interleaved stereo, so `frames` frames are 2 × `frames` samples.
void hear_into(void* context, const int16_t* samples, int frames)
{
    auto* heard = static_cast<std::vector<int16_t>*>(context);
    heard->insert(heard->end(), samples, samples + 2 * frames);
}

TEST_F(MixerTest, TapsHearWhatTheOutputTakesUntilTheyGo)
{
    platform::SoundBuffer* buffer = make(Bytes(4000, loud));
    ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    std::vector<int16_t> heard[2];
    ASSERT_TRUE(platform::mixer_add_tap(hear_into, &heard[0]));
    ASSERT_TRUE(platform::mixer_add_tap(hear_into, &heard[1]));

    // A pull longer than the mixer's chunk is heard whole, by each tap.
    std::vector<int16_t> out(2 * 1500);
    platform::mixer_render(out.data(), 1500);
    EXPECT_NE(0, reef_testing::peak(out));
    EXPECT_EQ(out, heard[0]);
    EXPECT_EQ(out, heard[1]);

    platform::mixer_remove_tap(&heard[0]);
    platform::mixer_render(out.data(), 100);
    EXPECT_EQ(2u * 1500, heard[0].size());
    ASSERT_EQ(2u * 1600, heard[1].size());
    // Only the first 200 samples of `out` were rewritten by the 100-frame pull, and those are what
    // the remaining tap heard after its first 3,000.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 200, heard[1].begin() + 3000));

    // A closed output's silence reaches the taps there are, and only them.
    platform::mixer_pass_silence(700);
    ASSERT_EQ(2u * 2300, heard[1].size());
    EXPECT_EQ(0, reef_testing::peak(heard[1], 1600, 2300));
    EXPECT_EQ(2u * 1500, heard[0].size());

    int more[3] = {};
    for (int& context : more) {
        EXPECT_TRUE(platform::mixer_add_tap(hear_into, &context));
    }
    // heard[1] plus these three make four taps, so this fifth is refused for the limit. A null
    // callback is refused as well.
    EXPECT_FALSE(platform::mixer_add_tap(hear_into, &heard[0]));
    EXPECT_FALSE(platform::mixer_add_tap(nullptr, &heard[0]));
    for (int& context : more) {
        platform::mixer_remove_tap(&context);
    }
    platform::mixer_remove_tap(&heard[1]);
    EXPECT_FALSE(platform::mixer_has_taps());
}

// 1,000 idles of 1 ms must give exactly 44,100 frames. Each millisecond is 44.1 frames, so the
// fractions have to add up instead of being dropped.
TEST(HeadlessOutput, VirtualTimeProducesExactlyItsFrames)
{
    const uint64_t before = platform::mixer_frames_rendered();
    platform::AudioDevice* device = platform::audio_create();
    ASSERT_NE(nullptr, device);
    for (int i = 0; i < 1000; ++i) {
        platform::clock_idle(1);
    }
    EXPECT_EQ(44100u, platform::mixer_frames_rendered() - before);
    platform::audio_release(device);
}

// 10 ms with the output closed must still capture 441 silent frames, and 90 ms of play adds 3,969
// more, for 4,410 in the file. The 10 ms after stopping is kept by the headless recording but not
// in the file, which is why the recording holds 441 frames more.
TEST(HeadlessOutput, CaptureIsAWavFileOfEverythingProduced)
{
    ASSERT_FALSE(platform::audio_capture_start("no-such-directory/out.wav"));
    ASSERT_TRUE(platform::audio_capture_start("capture.wav"));
    platform::headless::audio_record(true);
    // With the output closed, time passing is silence of the right length.
    platform::clock_idle(10);
    platform::AudioDevice* device = platform::audio_create();
    ASSERT_NE(nullptr, device);
    const platform::SoundFormat format{1, 1, 11025, 11025, 1, 8, 0};
    platform::SoundBuffer* buffer = platform::sound_create_buffer(
        device, platform::SoundBufferDesc{sizeof(platform::SoundBufferDesc), 0, 100, &format});
    platform::SoundLock lock{};
    ASSERT_TRUE(platform::sound_lock(buffer, 0, 100, lock));
    for (uint32_t i = 0; i < 100; ++i) {
        // A rising ramp of even bytes, so the captured samples are not constant.
        lock.first[i] = static_cast<uint8_t>(i * 2);
    }
    ASSERT_TRUE(platform::sound_unlock(buffer, lock));
    ASSERT_TRUE(platform::sound_play(buffer, platform::SOUND_PLAY_LOOPING));
    platform::clock_idle(90);
    ASSERT_TRUE(platform::audio_capture_stop());
    platform::clock_idle(10);  // not captured any more
    platform::audio_release(device);

    const std::vector<int16_t> kept = platform::headless::audio_recorded();
    platform::headless::audio_record(false);
    ASSERT_EQ(2u * 4410 + 2 * 441, kept.size());

    const Bytes bytes = reef_testing::read_file("capture.wav");
    // A 44-byte header plus 4,410 frames × 4 bytes (two 16-bit channels).
    ASSERT_EQ(44u + 4410 * 4, bytes.size());
    const auto le32 = [&bytes](size_t at) { return reef_testing::le32(bytes, at); };
    const auto le16 = [&bytes](size_t at) { return reef_testing::le16(bytes, at); };
    EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4));
    EXPECT_EQ(bytes.size() - 8, le32(4));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(16u, le32(16));
    EXPECT_EQ(1u, le16(20));
    EXPECT_EQ(2u, le16(22));
    EXPECT_EQ(44100u, le32(24));
    // Bytes per second are 44,100 × 4, and the block size is 4.
    EXPECT_EQ(176400u, le32(28));
    EXPECT_EQ(4u, le16(32));
    EXPECT_EQ(16u, le16(34));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 36, "data", 4));
    EXPECT_EQ(4410u * 4, le32(40));
    for (size_t i = 0; i < 4410 * 2; ++i) {
        ASSERT_EQ(kept[i], static_cast<int16_t>(le16(44 + 2 * i))) << "sample " << i;
    }
    // The first 441 frames, from before any device existed, are silent; after them, sound.
    EXPECT_EQ(0, reef_testing::peak(kept, 0, 441));
    EXPECT_NE(0, reef_testing::peak(kept, 441, 4410));
}

// Starting a capture while one runs closes the first file with what it had: 10 ms, or 441 frames.
// The second holds 20 ms, or 882 frames. A second stop still reports success, and no taps remain
// registered afterwards.
TEST(HeadlessOutput, ASecondCaptureFinishesTheFirstWhole)
{
    ASSERT_TRUE(platform::audio_capture_start("first.wav"));
    platform::clock_idle(10);
    ASSERT_TRUE(platform::audio_capture_start("second.wav"));
    platform::clock_idle(20);
    ASSERT_TRUE(platform::audio_capture_stop());
    EXPECT_TRUE(platform::audio_capture_stop());
    platform::clock_idle(10);

    const Bytes first = reef_testing::read_file("first.wav");
    const Bytes second = reef_testing::read_file("second.wav");
    ASSERT_EQ(44u + 441 * 4, first.size());
    ASSERT_EQ(44u + 882 * 4, second.size());
    EXPECT_EQ(441u * 4, reef_testing::le32(first, 40));
    EXPECT_EQ(882u * 4, reef_testing::le32(second, 40));
    EXPECT_FALSE(platform::mixer_has_taps());
}

} // namespace
