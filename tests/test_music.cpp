// MIDI music: the song table and its ids, the one active song, how long songs play
// (on virtual time, through the headless mixer), stopping, and the files refused.
// The songs are tiny MIDI files the tests write: at 96 ticks a quarter note and the
// default 120 beats a minute, 192 ticks last one second.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include <reef/gfx/random.h>
#include <reef/sound/sound.h>

#include "platform/core/audio.h"
#include "platform/core/clock.h"
#include "platform/core/fault.h"
#include "platform/headless/headless_audio.h"
#include "testing/audio_output.h"
#include "testing/files.h"
#include "testing/midi_file.h"
#include "testing/wav_file.h"

namespace {

using reef_testing::Bytes;
using reef_testing::midi_file;
using reef_testing::render;
using reef_testing::Track;

// One piano note of `ticks` ticks.
Bytes note_song(uint32_t ticks, uint8_t key = 60)
{
    return midi_file({Track().program(0, 0, 0).note_on(0, 0, key).note_off(ticks, 0, key).end(ticks)});
}

bool soundfont_here()
{
    const char* chosen = std::getenv("REEF_SOUNDFONT");
    const std::string path = chosen != nullptr && *chosen != '\0' ? chosen : "/usr/share/sounds/sf2/TimGM6mb.sf2";
    std::FILE* font = std::fopen(path.c_str(), "rb");
    if (font == nullptr) {
        return false;
    }
    std::fclose(font);
    return true;
}

int load(const std::string& name, const Bytes& bytes)
{
    EXPECT_TRUE(reef_testing::write_file(name, bytes));
    return DMusic_Load_MIDI(name.c_str());
}

// Virtual milliseconds until the song reports stopped, asked every 10 ms as the
// game asks once a frame; -1 if it still plays after `limit`.
int ms_until_stopped(int id, int limit)
{
    for (int elapsed = 0; elapsed <= limit; elapsed += 10) {
        if (DMusic_Status_MIDI(id) == SONG_STOPPED) {
            return elapsed;
        }
        platform::clock_idle(10);
    }
    return -1;
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::fault_clear();
        ASSERT_EQ(1, DMusic_Init());
    }

    void TearDown() override
    {
        DMusic_Delete_All_MIDI();
        DMusic_Shutdown();
        platform::headless::audio_record(false);
        platform::fault_clear();
    }
};

TEST_F(MusicTest, ASongIsStoppedUntilPlayedAndPlaysUntilItsEnd)
{
    const int id = load("short.mid", note_song(96));
    ASSERT_EQ(0, id);
    EXPECT_EQ(SONG_READY, dm_midi[id].state);
    EXPECT_EQ(0u, dm_midi[id].segment_state);
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(id));
    EXPECT_EQ(-1, dm_active_id);

    ASSERT_EQ(1, DMusic_Play(id));
    EXPECT_NE(0u, dm_midi[id].segment_state);
    EXPECT_EQ(id, dm_active_id);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id));
    platform::clock_idle(400);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id));
    // Half a second of events, then the note's release; well before the player's own
    // "done", two seconds on.
    const int ended = ms_until_stopped(id, 2000);
    EXPECT_GE(ended, 100);
    EXPECT_LE(ended, 1100);
    EXPECT_EQ(id, dm_active_id);
    EXPECT_EQ(0, reef_testing::peak(render(50), 512));
}

// Without a soundfont songs play silently, so this is skipped; where there must be one
// (REEF_REQUIRE_SOUNDFONT=1: scripts/test installs it and sets this) it fails instead.
TEST_F(MusicTest, TheMusicReachesTheOutput)
{
    if (!soundfont_here()) {
        const char* required = std::getenv("REEF_REQUIRE_SOUNDFONT");
        ASSERT_FALSE(required != nullptr && std::string(required) == "1")
            << "REEF_REQUIRE_SOUNDFONT=1, but there is no soundfont at REEF_SOUNDFONT or /usr/share/sounds/sf2/TimGM6mb.sf2";
        GTEST_SKIP() << "no TimGM6mb soundfont here";
    }
    const int id = load("long.mid", note_song(1920));
    ASSERT_EQ(1, DMusic_Play(id));
    const std::vector<int16_t> out = render(300);
    EXPECT_GT(reef_testing::peak(out), 1000);
}

TEST_F(MusicTest, StoppingSilencesWithinOneBlock)
{
    const int id = load("long.mid", note_song(1920));
    ASSERT_EQ(1, DMusic_Play(id));
    render(300);
    ASSERT_EQ(1, DMusic_Stop(id));
    EXPECT_EQ(SONG_STOPPED, dm_midi[id].state);
    EXPECT_EQ(-1, dm_active_id);
    const std::vector<int16_t> out = render(100);
    EXPECT_EQ(0, reef_testing::peak(out, 512));
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(id));
}

TEST_F(MusicTest, NotesLeftHeldStillEndTheSong)
{
    struct Case {
        const char* what;
        Bytes song;
    };
    const Case cases[] = {
        {"a note without its note-off", midi_file({Track().note_on(0, 0, 60).end(96)})},
        {"a note held by the pedal", midi_file({Track().control(0, 0, 64, 127).note_on(0, 0, 62).note_off(48, 0, 62).end(96)})},
        {"a chord without note-offs on two channels",
         midi_file({Track().program(0, 1, 48).note_on(0, 1, 55).note_on(0, 0, 60).note_on(0, 0, 64).end(96)})},
    };
    for (const Case& c : cases) {
        const int id = load("held.mid", c.song);
        ASSERT_EQ(1, DMusic_Play(id)) << c.what;
        const int ended = ms_until_stopped(id, 3000);
        EXPECT_GE(ended, 500) << c.what;
        EXPECT_LE(ended, 2000) << c.what;
        EXPECT_EQ(0, reef_testing::peak(render(50), 512)) << c.what;
        DMusic_Delete_MIDI(id);
    }
}

TEST_F(MusicTest, TempoAndTracksOfAFormatOneFileAreFollowed)
{
    // Twice the default tempo: 192 ticks are half a second.
    const int id = load("fast.mid", midi_file({Track().tempo(0, 250000).end(0), Track().note_on(0, 0, 67).note_off(192, 0, 67).end(192)}, 1));
    ASSERT_EQ(0, id);
    ASSERT_EQ(1, DMusic_Play(id));
    platform::clock_idle(400);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id));
    const int ended = ms_until_stopped(id, 2000);
    EXPECT_GE(ended, 100);
    EXPECT_LE(ended, 1100);
}

TEST_F(MusicTest, OneSongIsActiveAtATime)
{
    const int a = load("a.mid", note_song(1920, 60));
    const int b = load("b.mid", note_song(1920, 64));
    const int c = load("c.mid", note_song(1920, 67));
    ASSERT_EQ(0, a);
    ASSERT_EQ(1, b);
    ASSERT_EQ(2, c);

    // Playing b stops a.
    ASSERT_EQ(1, DMusic_Play(a));
    platform::clock_idle(100);
    ASSERT_EQ(1, DMusic_Play(b));
    EXPECT_EQ(b, dm_active_id);
    EXPECT_EQ(SONG_STOPPED, dm_midi[a].state);
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(a));
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(b));

    // Playing the active song again starts it over.
    const uint32_t first_start = dm_midi[b].segment_state;
    platform::clock_idle(6000);
    ASSERT_EQ(1, DMusic_Play(b));
    EXPECT_NE(first_start, dm_midi[b].segment_state);
    EXPECT_EQ(b, dm_active_id);
    platform::clock_idle(6000);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(b));

    // Stopping a song that is not the active one still clears the active id; b plays
    // on, and starting c then does not stop it through the table. The engine plays one
    // song at a time, though: starting c ends b there, and b's status says so.
    EXPECT_EQ(1, DMusic_Stop(a));
    EXPECT_EQ(-1, dm_active_id);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(b));
    ASSERT_EQ(1, DMusic_Play(c));
    EXPECT_EQ(c, dm_active_id);
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(b));
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(c));

    // Stopping a stopped song.
    EXPECT_EQ(1, DMusic_Stop(a));
    EXPECT_EQ(-1, dm_active_id);
    EXPECT_EQ(SONG_STOPPED, dm_midi[a].state);

    // Deleting every song keeps the active id; a new song then starts after trying to
    // stop the free slot it names.
    ASSERT_EQ(1, DMusic_Play(c));
    EXPECT_EQ(1, DMusic_Delete_All_MIDI());
    EXPECT_EQ(c, dm_active_id);
    EXPECT_EQ(0, reef_testing::peak(render(100), 512));
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(c));
    const int d = load("d.mid", note_song(1920));
    ASSERT_EQ(0, d);
    EXPECT_EQ(1, DMusic_Play(d));
    EXPECT_EQ(d, dm_active_id);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(d));

    // Deleting a song that is not playing leaves the one that is; deleting the one that
    // plays silences it.
    const int e = load("e.mid", note_song(1920));
    ASSERT_EQ(1, e);
    EXPECT_EQ(1, DMusic_Delete_MIDI(e));
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(d));
    platform::clock_idle(100);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(d));
    EXPECT_EQ(1, DMusic_Delete_MIDI(d));
    EXPECT_EQ(0, reef_testing::peak(render(100), 512));
}

TEST_F(MusicTest, TheTableHoldsSixtyFourSongs)
{
    ASSERT_TRUE(reef_testing::write_file("tiny.mid", note_song(10)));
    for (int id = 0; id < DM_NUM_SEGMENTS; ++id) {
        ASSERT_EQ(id, DMusic_Load_MIDI("tiny.mid"));
    }
    EXPECT_EQ(-1, DMusic_Load_MIDI("tiny.mid"));
    EXPECT_EQ(1, DMusic_Delete_MIDI(17));
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(17));
    EXPECT_EQ(17, DMusic_Load_MIDI("tiny.mid"));

    // The last slot plays, stops and empties like any other.
    constexpr int last = DM_NUM_SEGMENTS - 1;
    ASSERT_EQ(1, DMusic_Play(last));
    EXPECT_EQ(last, dm_active_id);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(last));
    ASSERT_EQ(1, DMusic_Stop(last));
    EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(last));
    EXPECT_EQ(1, DMusic_Delete_MIDI(last));
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(last));
    EXPECT_EQ(last, DMusic_Load_MIDI("tiny.mid"));

    // Deleting every song empties it too.
    ASSERT_EQ(1, DMusic_Delete_All_MIDI());
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(last));
    EXPECT_EQ(SONG_EMPTY, dm_midi[last].state);
    EXPECT_EQ(0, DMusic_Load_MIDI("tiny.mid"));
}

TEST_F(MusicTest, IdsOutsideTheTableOrWithoutASongAreHarmless)
{
    const int id = load("long.mid", note_song(1920));
    ASSERT_EQ(1, DMusic_Play(id));
    for (const int bad : {-1, 5, 63, 64, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(bad)) << bad;
        EXPECT_EQ(0, DMusic_Play(bad)) << bad;
        EXPECT_EQ(0, DMusic_Stop(bad)) << bad;
        EXPECT_EQ(0, DMusic_Delete_MIDI(bad)) << bad;
    }
    EXPECT_EQ(id, dm_active_id);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id));
}

TEST_F(MusicTest, OnlyWholeStandardMidiFilesLoad)
{
    const Bytes track = Track().note_on(0, 0, 60).note_off(96, 0, 60).end(96).chunk_bytes();
    const auto file_of = [](Bytes header, const Bytes& rest) {
        reef_testing::append(header, rest);
        return header;
    };
    const auto track_of = [](std::initializer_list<uint8_t> events) { return Track{events}.chunk_bytes(); };
    Bytes long_header = reef_testing::midi_header(0, 1, 96);
    long_header[7] = 8;
    long_header.insert(long_header.end(), {0, 0});
    Bytes cut_track = file_of(reef_testing::midi_header(0, 1, 96), track);
    cut_track.resize(cut_track.size() - 3);
    Bytes riff_wrapped = reef_testing::chunk("RIFF", file_of({'R', 'M', 'I', 'D'}, note_song(96)));

    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    const Case cases[] = {
        {"one track", file_of(reef_testing::midi_header(0, 1, 96), track), true},
        {"two tracks, format 1", file_of(reef_testing::midi_header(1, 2, 96), file_of(track, track)), true},
        {"a longer header", file_of(long_header, track), true},
        {"an unknown chunk before the track", file_of(reef_testing::midi_header(0, 1, 96), file_of(Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 4, 1, 1, 1, 1}, track)), true},
        {"bytes after the tracks", file_of(reef_testing::midi_header(0, 1, 96), file_of(track, Bytes(5, 0))), true},
        {"no end-of-track event", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0})), true},
        {"running status", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 0x90, 60, 100, 0x10, 62, 100, 0x10, 64, 100})), true},
        {"empty", Bytes(), false},
        {"a header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, false},
        {"no tracks in the header", file_of(reef_testing::midi_header(0, 0, 96), track), false},
        {"no track chunk", reef_testing::midi_header(0, 1, 96), false},
        {"fewer tracks than the header counts", file_of(reef_testing::midi_header(1, 2, 96), track), false},
        {"a track past the end of the file", cut_track, false},
        {"a header length past the end", [] { Bytes h = reef_testing::midi_header(0, 1, 96); h[6] = 1; return h; }(), false},
        {"a short header length", [&] { Bytes h = file_of(reef_testing::midi_header(0, 1, 96), track); h[7] = 5; return h; }(), false},
        {"format 2", file_of(reef_testing::midi_header(2, 1, 96), track), false},
        {"timecode division", file_of(reef_testing::midi_header(0, 1, 0xE728), track), false},
        {"zero division", file_of(reef_testing::midi_header(0, 1, 0), track), false},
        {"data bytes without a status", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 60, 100})), false},
        {"a five-byte delta time", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})), false},
        {"an event cut by its chunk", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 0x90, 60})), false},
        {"a meta event longer than its chunk", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 0xFF, 0x01, 0x20, 'a'})), false},
        {"a system message that files cannot hold", file_of(reef_testing::midi_header(0, 1, 96), track_of({0x00, 0xF2, 1, 2})), false},
        {"a RIFF-wrapped song", riff_wrapped, false},
        {"a WAV file", reef_testing::wave_file(Bytes(100, 128)), false},
    };
    for (const Case& c : cases) {
        const int id = load("case.mid", c.bytes);
        EXPECT_EQ(c.loads ? 0 : -1, id) << c.what;
        EXPECT_EQ(SONG_EMPTY, dm_midi[c.loads ? 1 : 0].state) << c.what;
        DMusic_Delete_MIDI(0);
    }
    EXPECT_EQ(-1, DMusic_Load_MIDI("missing.mid"));
    EXPECT_EQ(-1, DMusic_Load_MIDI(nullptr));
    EXPECT_EQ(-1, DMusic_Load_MIDI("."));

    // Larger than any song: refused without being kept.
    Bytes huge = file_of(reef_testing::midi_header(0, 1, 96), track);
    huge.resize(platform::music_max_file_bytes + 1);
    EXPECT_EQ(-1, load("huge.mid", huge));
}

// A song of the file size `size`: a note, then a text event that fills the rest.
Bytes song_of_size(size_t size)
{
    Bytes events = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
    const size_t around_text = 14 + 8 + events.size() + 3 + 4;  // header, track header, note, meta, end
    size_t text = size - around_text - 4;
    Bytes length;
    reef_testing::put_number(length, static_cast<uint32_t>(text));
    text = size - around_text - length.size();
    length.clear();
    reef_testing::put_number(length, static_cast<uint32_t>(text));
    reef_testing::append(events, {0x00, 0xFF, 0x01});
    reef_testing::append(events, length);
    events.resize(events.size() + text, 'x');
    reef_testing::append(events, {0x00, 0xFF, 0x2F, 0x00});
    Bytes file = reef_testing::midi_header(0, 1, 96);
    reef_testing::put_code(file, "MTrk");
    reef_testing::put_be(file, static_cast<uint32_t>(events.size()), 4);
    reef_testing::append(file, events);
    return file;
}

// 4 MB is the most a song file holds: a song of that size loads and plays, a byte more
// is named as too large, as every reader names a file larger than it takes.
TEST_F(MusicTest, TheLargestSongLoadsAndOneByteMoreIsTooLarge)
{
    const Bytes largest = song_of_size(platform::music_max_file_bytes);
    ASSERT_EQ(platform::music_max_file_bytes, largest.size());
    const int id = load("largest.mid", largest);
    ASSERT_EQ(0, id);
    EXPECT_EQ(1, DMusic_Play(id));

    Bytes larger = song_of_size(platform::music_max_file_bytes + 1);
    ASSERT_EQ(platform::music_max_file_bytes + 1, larger.size());
    EXPECT_EQ(-1, load("larger.mid", larger));
    EXPECT_STREQ("DMusic_Load_MIDI: larger.mid: File too large (more than 4 MB)", Reef_Get_Error());
    EXPECT_EQ(SONG_EMPTY, dm_midi[1].state);
}

TEST_F(MusicTest, NamesAreLookedUpInTheWorkingDirectoryOfTheLoad)
{
    ASSERT_TRUE(reef_testing::write_file("here.mid", note_song(10)));
    EXPECT_EQ(0, DMusic_Load_MIDI("here.mid"));
    platform::fault_inject("music.search_directory", 1);
    EXPECT_EQ(-1, DMusic_Load_MIDI("here.mid"));
    EXPECT_EQ(SONG_EMPTY, dm_midi[1].state);
}

TEST_F(MusicTest, AnotherInitReplacesTheEngineAndEmptiesTheTable)
{
    const int id = load("long.mid", note_song(1920));
    ASSERT_EQ(1, DMusic_Play(id));
    platform::MusicEngine* first = dm_perf;
    ASSERT_EQ(1, DMusic_Init());
    EXPECT_NE(nullptr, dm_perf);
    EXPECT_EQ(-1, dm_active_id);
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(id));
    EXPECT_FALSE(platform::music_is_playing(first, nullptr));
    EXPECT_EQ(0, reef_testing::peak(render(100), 512));
    EXPECT_EQ(0, load("long.mid", note_song(1920)));
}

// --- Songs as real files are shaped ------------------------------------------------
//
// Real songs are not written by our own tools: their tracks end at different times,
// they use every kind of channel message and running status, start with silence,
// change tempo and carry SysEx messages. Each must load, play for its whole length and
// then report stopped, as the game waits for that to start it again.
class MusicFiles : public MusicTest {
protected:
    // Loads and plays `song`, which lasts `length_ms`, and checks that it is still
    // playing shortly before that and reports stopped soon after (its last notes die
    // away first).
    void expect_plays_for(const char* what, const Bytes& song, int length_ms)
    {
        const int id = load("real.mid", song);
        ASSERT_EQ(0, id) << what;
        ASSERT_EQ(1, DMusic_Play(id)) << what;
        const int before_end = length_ms - 150;
        platform::clock_idle(static_cast<uint32_t>(before_end));
        EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id)) << what << " after " << before_end << " ms";
        const int ended = ms_until_stopped(id, 3000);
        ASSERT_GE(ended, 0) << what << " never stopped";
        EXPECT_GE(before_end + ended, length_ms - 30) << what;
        EXPECT_LE(before_end + ended, length_ms + 1300) << what;
        EXPECT_EQ(1, DMusic_Delete_MIDI(id));
    }
};

TEST_F(MusicFiles, AFormatOneSongPlaysToTheEndOfItsLongestTrack)
{
    // A tempo track, the melody over three seconds, and a short bass line last.
    const Track tempo = Track().tempo(0, 500000).end(0);
    const Track melody = Track()
                             .program(0, 0, 0)
                             .note_on(0, 0, 72)
                             .note_off(192, 0, 72)
                             .note_on(192, 0, 76)
                             .note_off(540, 0, 76)
                             .end(576);
    const Track bass = Track().program(0, 1, 32).note_on(0, 1, 40).note_off(90, 1, 40).end(96);
    expect_plays_for("melody in the middle track", midi_file({tempo, melody, bass}, 1), 3000);
}

TEST_F(MusicFiles, EveryChannelMessageAndRunningStatusAreFollowed)
{
    // Two seconds of one note, with every kind of channel message around it; most come
    // again under running status, the one-byte ones (program change, channel pressure)
    // included.
    const Track messages = Track()
                               .event(0, {0xC0, 5})         // program change
                               .event(4, {3})               // ... again, running status
                               .event(8, {0xB0, 7, 100})    // controller
                               .event(8, {10, 64})
                               .event(12, {0xE0, 0, 64})    // pitch bend
                               .event(14, {0, 66})
                               .event(16, {0x90, 60, 100})  // note on
                               .event(16, {64, 90})
                               .event(20, {0xA0, 60, 40})   // key pressure
                               .event(22, {64, 30})
                               .event(24, {0xD0, 50})       // channel pressure
                               .event(96, {60})
                               .event(192, {70})
                               .event(200, {0xC1, 20})      // another channel
                               .event(204, {0xD1, 10})
                               .event(300, {0x80, 64, 0})   // note off
                               .event(360, {0xC0, 9})
                               .event(370, {0x90, 60, 0})   // note on, velocity 0: off
                               .end(384);
    expect_plays_for("channel messages", midi_file({messages}), 2000);
}

TEST_F(MusicFiles, SongsOurToolsWouldNeverWriteStillPlayWhole)
{
    struct Case {
        const char* what;
        Bytes song;
        int length_ms;
    };
    const Case cases[] = {
        // Two seconds of nothing before the first note.
        {"silence first", midi_file({Track().program(0, 0, 0).note_on(384, 0, 67).note_off(470, 0, 67).end(480)}), 2500},
        // One second at 120 beats a minute, half a second at 240, one second at 60.
        {"tempo changes",
         midi_file({Track()
                        .tempo(0, 500000)
                        .note_on(0, 0, 60)
                        .note_off(180, 0, 60)
                        .tempo(192, 250000)
                        .note_on(192, 0, 64)
                        .note_off(370, 0, 64)
                        .tempo(384, 1000000)
                        .note_on(384, 0, 67)
                        .note_off(470, 0, 67)
                        .end(480)}),
         2500},
        // A General MIDI reset and a device-specific message, in a format-1 file.
        {"SysEx messages",
         midi_file({Track().event(0, {0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7}).end(0),
                    Track()
                        .note_on(0, 0, 60)
                        .event(96, {0xF0, 10, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7})
                        .note_off(300, 0, 60)
                        .end(384)},
                   1),
         2000},
    };
    for (const Case& c : cases) {
        expect_plays_for(c.what, c.song, c.length_ms);
    }
}

TEST(MusicEngine, AFailedInitLeavesNothingToUse)
{
    for (const char* step : {"music.create", "music.connect", "music.loader_create"}) {
        platform::fault_clear();
        platform::fault_inject(step, 1);
        EXPECT_EQ(0, DMusic_Init()) << step;
        ASSERT_TRUE(reef_testing::write_file("song.mid", note_song(96)));
        EXPECT_EQ(-1, DMusic_Load_MIDI("song.mid")) << step;
        EXPECT_EQ(0, DMusic_Play(0)) << step;
        EXPECT_EQ(0, DMusic_Stop(0)) << step;
        EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(0)) << step;
        EXPECT_EQ(1, DMusic_Delete_All_MIDI()) << step;
        EXPECT_EQ(1, DMusic_Shutdown()) << step;
    }
    platform::fault_clear();
    // After a shutdown, nothing plays and nothing loads.
    ASSERT_EQ(1, DMusic_Init());
    const int id = DMusic_Load_MIDI("song.mid");
    ASSERT_EQ(0, id);
    ASSERT_EQ(1, DMusic_Play(id));
    EXPECT_EQ(1, DMusic_Shutdown());
    EXPECT_EQ(nullptr, dm_perf);
    EXPECT_EQ(SONG_EMPTY, DMusic_Status_MIDI(id));
    EXPECT_EQ(0, DMusic_Play(id));
    EXPECT_EQ(-1, DMusic_Load_MIDI("song.mid"));
    EXPECT_EQ(1, DMusic_Shutdown());
}

TEST(MusicEngine, WithoutASoundfontSongsKeepTheirTimeSilently)
{
    setenv("REEF_SOUNDFONT", "no-such-soundfont.sf2", 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, DMusic_Init());
    ASSERT_TRUE(reef_testing::write_file("song.mid", note_song(96)));
    const int id = DMusic_Load_MIDI("song.mid");
    ASSERT_EQ(1, DMusic_Play(id));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("cannot load the soundfont no-such-soundfont.sf2")) << said;

    platform::headless::audio_record(true);
    platform::clock_idle(400);
    EXPECT_EQ(SONG_PLAYING, DMusic_Status_MIDI(id));
    const int ended = ms_until_stopped(id, 2000);
    EXPECT_GE(ended, 100);
    EXPECT_LE(ended, 200);
    EXPECT_EQ(0, reef_testing::peak(platform::headless::audio_recorded()));
    platform::headless::audio_record(false);
    DMusic_Shutdown();
    unsetenv("REEF_SOUNDFONT");
}

// Neither the library's random sequence nor a program's own rand() may change because
// its music started: the synth's first start-up in a process draws from the C library's
// generator, and the library's is its own.
int music_leaves_random_numbers_alone()
{
    Seed_Random(7);
    const int32_t first = Random_Int();
    const int32_t second = Random_Int();
    std::srand(7);
    const int c_first = std::rand();
    const int c_second = std::rand();
    Seed_Random(7);
    std::srand(7);
    if (Random_Int() != first || std::rand() != c_first || DMusic_Init() != 1 ||
        !reef_testing::write_file("song.mid", note_song(96))) {
        return 1;
    }
    const int id = DMusic_Load_MIDI("song.mid");
    if (DMusic_Play(id) != 1) {
        return 2;
    }
    platform::clock_idle(1000);
    DMusic_Shutdown();
    if (Random_Int() != second) {
        return 3;
    }
    return std::rand() == c_second ? 0 : 4;
}

TEST(MusicEngineDeathTest, StartingMusicLeavesTheRandomSequenceAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(music_leaves_random_numbers_alone()), ::testing::ExitedWithCode(0), "");
}

} // namespace
