// The game's sounds and songs as make_assets writes them: WAV files in the one format
// the sound buffer plays, of a sensible length and level; standard MIDI files that are
// whole, with every note ended, lasting a minute or more; the same bytes on every run;
// and the sound library takes all four.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <reef/shell/shell.h>
#include <reef/sound/sound.h>

#include "app/game_data.h"
#include "platform/core/window.h"
#include "testing/data_files.h"
#include "testing/files.h"
#include "testing/midi_file.h"

namespace {

using reef_testing::be16;
using reef_testing::be32;
using reef_testing::Bytes;
using reef_testing::game_data;
using reef_testing::le16;
using reef_testing::le32;
using reef_testing::read_file;

// A test's name from a data file's: "Sounds/whale.wav" gives "whale".
std::string test_name(const std::string& file)
{
    // rfind gives npos when there is no slash, and adding one wraps it to zero, so a bare name is
    // taken from its start. With no dot, find's npos makes substr take the rest of the name.
    const size_t slash = file.rfind('/') + 1;
    std::string name = file.substr(slash, file.find('.', slash) - slash);
    for (char& c : name) {
        // Any character that is not a letter or digit becomes an underscore, since gtest accepts
        // only such characters in parameterised test names. For example, "round-end" becomes
        // "round_end".
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

// Returns the four bytes at `at` as text, such as a chunk id. The caller must make sure at + 4
// lies within the buffer, which the callers here do by checking the size first.
std::string tag(const Bytes& b, size_t at)
{
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4));
}

// --- WAV -------------------------------------------------------------------------

struct Wav {
    // These fields describe the first sub-chunk, whatever its id. The format fields stay zero when
    // that chunk is shorter than 16 bytes.
    std::string first_chunk;
    uint32_t first_chunk_size = 0;
    uint32_t format_tag = 0;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t bytes_per_second = 0;
    uint32_t block_align = 0;
    uint32_t bits = 0;
    // Holds the payload of the first data chunk, one byte per sample for 8-bit mono.
    Bytes samples;
};

// Parses the RIFF layout strictly; an empty string means it is whole.
std::string parse_wav_strictly(const Bytes& file, Wav& wav)
{
    // The || short-circuits, so the tags are read only once the twelve header bytes are known to
    // be there.
    if (file.size() < 12 || tag(file, 0) != "RIFF" || tag(file, 8) != "WAVE") {
        return "not a RIFF WAVE file";
    }
    // The RIFF size counts everything after its own id and size, so a 1000-byte file must declare
    // 992.
    if (le32(file, 4) + 8 != file.size()) {
        return "the RIFF size does not match the file";
    }
    size_t at = 12;
    bool first = true;
    // Each step needs a whole eight-byte chunk header. Fewer bytes left over end the walk with "no
    // data chunk".
    while (at + 8 <= file.size()) {
        const std::string id = tag(file, at);
        const uint32_t size = le32(file, at + 4);
        // A chunk's declared size must fit in what is left: at 36 with size 100 in a 120-byte
        // file, 36 + 8 + 100 = 144 runs past the end.
        if (at + 8 + size > file.size()) {
            return "chunk " + id + " runs past the end";
        }
        if (first) {
            wav.first_chunk = id;
            wav.first_chunk_size = size;
            // The format fields sit at fixed offsets from the payload start at + 8, in this order:
            // tag, channels, rate, bytes per second, block align and bits per sample.
            if (size >= 16) {
                wav.format_tag = le16(file, at + 8);
                wav.channels = le16(file, at + 10);
                wav.rate = le32(file, at + 12);
                wav.bytes_per_second = le32(file, at + 16);
                wav.block_align = le16(file, at + 20);
                wav.bits = le16(file, at + 22);
            }
            first = false;
        }
        // The walk stops at the first data chunk, and nothing after it is looked at.
        if (id == "data") {
            wav.samples.assign(file.begin() + static_cast<long>(at + 8),
                               file.begin() + static_cast<long>(at + 8 + size));
            return "";
        }
        // RIFF pads a chunk of odd size with one byte, so a 7-byte chunk moves the walk on by 16,
        // not 15.
        at += 8 + size + (size & 1u);
    }
    return "no data chunk";
}

// Gives the expected playing time of one file in seconds, with both bounds inclusive.
struct SoundCase {
    const char* file;
    double shortest;  // seconds
    double longest;
};

class GameSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GameSoundTest, IsUnsignedEightBitMonoAtTheBufferRate)
{
    const SoundCase& sound = GetParam();
    Wav wav;
    // ASSERT on the parse, so that no expectation below reads an unfilled Wav.
    ASSERT_EQ("", parse_wav_strictly(read_file(game_data() + "/" + sound.file), wav));
    // The loader takes the first sub-chunk as the format block, whatever it is called.
    EXPECT_EQ("fmt ", wav.first_chunk);
    EXPECT_EQ(16u, wav.first_chunk_size);
    EXPECT_EQ(1u, wav.format_tag);
    EXPECT_EQ(1u, wav.channels);
    // The format is PCM (tag 1), mono, 11025 samples a second of one byte each, so bytes per
    // second equals the rate and each block is one byte.
    EXPECT_EQ(11025u, wav.rate);
    EXPECT_EQ(11025u, wav.bytes_per_second);
    EXPECT_EQ(1u, wav.block_align);
    EXPECT_EQ(8u, wav.bits);
    // With one byte per mono sample, the byte count is the sample count: 16538 bytes last 1.5 s.
    const double seconds = static_cast<double>(wav.samples.size()) / 11025.0;
    EXPECT_GE(seconds, sound.shortest);
    EXPECT_LE(seconds, sound.longest);
}

TEST_P(GameSoundTest, IsClearlyAudibleWithoutClippingOrClicks)
{
    Wav wav;
    ASSERT_EQ("", parse_wav_strictly(read_file(game_data() + "/" + GetParam().file), wav));
    ASSERT_FALSE(wav.samples.empty());
    int peak = 0;
    int clipped = 0;
    double energy = 0.0;
    for (uint8_t sample : wav.samples) {
        // Unsigned 8-bit samples centre on 128, so the level runs from -128 to 127 and silence is
        // zero.
        const int level = sample - 128;
        peak = std::max(peak, std::abs(level));
        // 0 and 255 are the extremes an 8-bit sample can hold, so any sample there counts as
        // clipped.
        clipped += sample == 0 || sample == 255 ? 1 : 0;
        energy += static_cast<double>(level * level);
    }
    // The root mean square of the centred levels over the whole sound serves as its loudness.
    const double rms = std::sqrt(energy / static_cast<double>(wav.samples.size()));
    // About 6 dB below full scale by design (the mix leaves room for the music), yet far
    // above the 8-bit noise floor.
    EXPECT_GE(peak, 56);
    EXPECT_GE(rms, 10.0);
    EXPECT_EQ(0, clipped);
    // Starting or stopping away from silence would click.
    EXPECT_LE(std::abs(wav.samples.front() - 128), 2);
    EXPECT_LE(std::abs(wav.samples.back() - 128), 2);
}

// Each instance takes its name from its file name through test_name.
INSTANTIATE_TEST_SUITE_P(Sounds, GameSoundTest,
                         ::testing::Values(SoundCase{game_data::whale_sound, 1.0, 2.0},
                                           SoundCase{game_data::round_end_sound, 1.0, 2.0}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return test_name(info.param.file); });

// --- MIDI ------------------------------------------------------------------------

struct Song {
    uint32_t format = 0;
    uint32_t tracks_declared = 0;
    // Counts the MTrk chunks actually parsed, to be compared with the header's declared count.
    uint32_t tracks_read = 0;
    uint32_t division = 0;
    // Counts note-ons with non-zero velocity, summed over all tracks.
    int notes = 0;
    double first_tempo = 0.0;  // beats a minute
    double seconds = 0.0;      // to the last end-of-track, through the tempo map
};

// Reads a MIDI variable-length quantity: seven bits a byte, most significant first, with a set top
// bit meaning another byte follows. For example, 0x83 0x60 gives 3 * 128 + 96 = 480. It fails if
// `end` comes first or if four bytes all carry the top bit; `at` is left after the bytes read.
bool read_variable(const Bytes& b, size_t end, size_t& at, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) {
            return false;
        }
        const uint8_t byte = b[at++];
        value = value << 7 | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0) {
            return true;
        }
    }
    return false;
}

// Parses a standard MIDI file strictly: every track whole and closed by an
// end-of-track event, every note-on matched by a later note-off on its channel and
// key. An empty string means it is well formed.
std::string parse_midi_strictly(const Bytes& file, Song& song)
{
    // The header chunk must declare exactly six bytes, holding the format, the track count and the
    // division.
    if (file.size() < 14 || tag(file, 0) != "MThd" || be32(file, 4) != 6) {
        return "no MThd header";
    }
    song.format = be16(file, 8);
    song.tracks_declared = be16(file, 10);
    song.division = be16(file, 12);
    // A set top bit in the division means SMPTE frame timing, which the seconds calculation below
    // cannot use, and a zero division would be divided by there.
    if (song.division == 0 || (song.division & 0x8000u) != 0) {
        return "not in ticks per quarter note";
    }
    // One tempo map serves the whole file, keyed by absolute tick, so a tempo set in any track
    // applies to all. A later tempo at the same tick replaces an earlier one.
    std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds a quarter note
    uint32_t last_tick = 0;
    size_t at = 14;
    while (at + 8 <= file.size()) {
        if (tag(file, at) != "MTrk") {
            return "a chunk that is not MTrk";
        }
        // The track's end offset comes from its declared length, and every read inside the track
        // is bounded by it rather than by the file size.
        const size_t end = at + 8 + be32(file, at + 4);
        if (end > file.size()) {
            return "a track runs past the end";
        }
        at += 8;
        // The tick, the running status and the open notes start afresh for each track.
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        std::map<std::pair<int, int>, int> sounding;
        while (at < end && !ended) {
            uint32_t delta = 0;
            // A delta must be followed by at least the event's first byte.
            if (!read_variable(file, end, at, delta) || at >= end) {
                return "a track cut inside an event";
            }
            tick += delta;
            if (file[at] == 0xFF) {
                uint32_t length = 0;
                // The type reads as zero when the track ends right after 0xFF, and the length read
                // that follows then fails.
                const uint8_t type = at + 1 < end ? file[at + 1] : 0;
                at += 2;
                if (!read_variable(file, end, at, length) || at + length > end) {
                    return "a meta event cut short";
                }
                // A set-tempo event carries three big-endian bytes of microseconds per quarter
                // note: 0x07A120 is 500000, that is 120 beats a minute.
                if (type == 0x51 && length == 3) {
                    tempo[tick] = static_cast<uint32_t>(file[at] << 16 | file[at + 1] << 8 | file[at + 2]);
                }
                // Only end-of-track stops this track's loop. Any bytes after it trip the closing
                // check below.
                ended = type == 0x2F;
                at += length;
                continue;
            }
            // System exclusive events carry a variable-length byte count and are skipped unread.
            if (file[at] == 0xF0 || file[at] == 0xF7) {
                uint32_t length = 0;
                ++at;
                if (!read_variable(file, end, at, length) || at + length > end) {
                    return "a system exclusive event cut short";
                }
                at += length;
                continue;
            }
            // A byte with its top bit set is a new status. A data byte instead reuses the last
            // status (running status), which needs one to have been seen in this track.
            if ((file[at] & 0x80u) != 0) {
                status = file[at++];
            } else if (status == 0) {
                return "running status before any status";
            }
            const uint8_t kind = status & 0xF0u;
            // Program change (0xC0) and channel pressure (0xD0) take one data byte, and the other
            // channel messages take two.
            const size_t data_bytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (at + data_bytes > end) {
                return "a channel message cut short";
            }
            // Notes are matched per channel and key. For one-byte messages the pair is built but
            // never used.
            const std::pair<int, int> note{status & 0x0F, file[at]};
            // A note-on with velocity zero falls to the branch below and counts as a note-off.
            if (kind == 0x90 && file[at + 1] > 0) {
                ++sounding[note];
                ++song.notes;
            } else if (kind == 0x80 || kind == 0x90) {
                // operator[] adds a zero count for an unseen note, so a note-off before its
                // note-on is caught here. The counts also allow the same key to be held more than
                // once.
                if (sounding[note] == 0) {
                    return "a note-off without its note-on";
                }
                --sounding[note];
            }
            at += data_bytes;
        }
        if (!ended || at != end) {
            return "a track not closed by end-of-track at its end";
        }
        for (const auto& [note, count] : sounding) {
            if (count != 0) {
                return "a note-on without its note-off";
            }
        }
        // The song lasts until the latest track ends, measured in ticks.
        last_tick = std::max(last_tick, tick);
        ++song.tracks_read;
    }
    // Only whole MTrk chunks may follow the header, and a tail shorter than a chunk header ends up
    // here.
    if (at != file.size()) {
        return "bytes after the last track";
    }
    // Seconds from ticks, one stretch of constant tempo at a time (120 a minute until told).
    uint32_t micros = 500000;
    uint32_t from = 0;
    // Beats a minute come from microseconds a quarter note: 60e6 / 500000 = 120 when no tempo is
    // set at tick 0.
    song.first_tempo = 60e6 / (tempo.count(0) != 0 ? tempo[0] : micros);
    // Each tempo entry closes the stretch since the previous one, at the old tempo. With division
    // 96 and a change to 250000 at tick 4800, a song ending at tick 9600 lasts 4800 * 500000 / 96
    // / 1e6 = 25 s plus 4800 * 250000 / 96 / 1e6 = 12.5 s.
    for (const auto& [tick, quarter] : tempo) {
        // Tempo changes after the last event play no part in the length.
        if (tick > last_tick) {
            break;
        }
        // The cast to double comes first, so the product with the microseconds cannot overflow 32
        // bits.
        song.seconds += static_cast<double>(tick - from) * micros / song.division / 1e6;
        from = tick;
        micros = quarter;
    }
    // The last stretch runs at the final tempo up to the last tick. With no tempo events at all,
    // this line alone gives the whole length.
    song.seconds += static_cast<double>(last_tick - from) * micros / song.division / 1e6;
    return "";
}

struct SongCase {
    const char* file;
};

class GameSongTest : public ::testing::TestWithParam<SongCase> {};

TEST_P(GameSongTest, IsAWholeStandardMidiFileOfAMinuteOrMore)
{
    Song song;
    ASSERT_EQ("", parse_midi_strictly(read_file(game_data() + "/" + GetParam().file), song));
    // Format 2 files, which hold independent sequences, are not accepted.
    EXPECT_TRUE(song.format == 0 || song.format == 1) << song.format;
    EXPECT_GE(song.tracks_declared, 1u);
    // The declared and parsed track counts must agree, so a file cut short before its last track
    // fails here.
    EXPECT_EQ(song.tracks_declared, song.tracks_read);
    EXPECT_GE(song.notes, 200);
    EXPECT_GE(song.seconds, 60.0);
    EXPECT_LE(song.seconds, 240.0);
}

INSTANTIATE_TEST_SUITE_P(Songs, GameSongTest,
                         ::testing::Values(SongCase{game_data::calm_song}, SongCase{game_data::low_shield_song}),
                         [](const ::testing::TestParamInfo<SongCase>& info) { return test_name(info.param.file); });

// The game plays the first song while the shield is high and the second when it is
// low: the calm one must be the first.
TEST(GameSongs, TheCalmSongIsSlowerThanTheTenseOne)
{
    Song calm;
    Song tense;
    ASSERT_EQ("", parse_midi_strictly(read_file(game_data() + "/" + game_data::calm_song), calm));
    ASSERT_EQ("", parse_midi_strictly(read_file(game_data() + "/" + game_data::low_shield_song), tense));
    // The calm song's opening tempo must be more than 30 beats a minute slower: 100 against 140
    // passes, while 110 against 140 does not.
    EXPECT_LT(calm.first_tempo + 30.0, tense.first_tempo);
}

// The reader itself must refuse what it is there to catch.
TEST(GameSongs, TheCheckRefusesUnendedNotesAndOpenTracks)
{
    // Each case is one track's events after a shared header, and 0x60 is a delta of 96 ticks.
    const Bytes header = reef_testing::midi_header(0, 1, 96);
    // Case three ends on a note-off with no end-of-track. Case four closes its note through
    // running status with velocity zero, which the reader counts as a note-off, so it must be
    // accepted.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0x00, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00}, "a note-on without its note-off"},
        {{0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}, "a note-off without its note-on"},
        {{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}, "a track not closed by end-of-track at its end"},
        {{0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xFF, 0x2F, 0x00}, ""},
    };
    // A fresh file is built per case, so one case's track cannot leak into the next.
    for (const auto& [events, expected] : cases) {
        Bytes file = header;
        reef_testing::append(file, reef_testing::Track{events}.chunk_bytes());
        Song song;
        EXPECT_EQ(expected, parse_midi_strictly(file, song));
    }
}

// --- Every run the same ------------------------------------------------------------

TEST(GameAudioFiles, ASecondRunWritesTheSameBytes)
{
    // made() is false when the second generation did not complete, and command() is printed with
    // that failure.
    const reef_testing::SecondDataRun again;
    ASSERT_TRUE(again.made()) << again.command();
    for (const char* name : {game_data::whale_sound, game_data::round_end_sound, game_data::calm_song,
                             game_data::low_shield_song}) {
        EXPECT_TRUE(again.same_as_built(name)) << name;
    }
}

// --- The sound library takes them ----------------------------------------------------

class GameAudioLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory is saved so that TearDown can restore it for later tests.
        ASSERT_NE(nullptr, getcwd(previous_, sizeof previous_));
        // The loaders read file names relative to the working directory, as the game does.
        ASSERT_EQ(0, chdir(game_data().c_str()));
        // The main window is opened before sound and music are initialised.
        platform::window_reset();
        ASSERT_NE(nullptr, shell_open_main_window("audio"));
        ASSERT_EQ(1, DSound_Init());
        ASSERT_EQ(1, DMusic_Init());
    }

    void TearDown() override
    {
        // Sounds and songs are deleted before their systems shut down. The window reset and the
        // null handle then leave nothing behind for the next test.
        DSound_Delete_All_Sounds();
        DSound_Shutdown();
        DMusic_Delete_All_MIDI();
        DMusic_Shutdown();
        platform::window_reset();
        main_window_handle = nullptr;
        // This uses EXPECT because TearDown has nothing after it to skip.
        EXPECT_EQ(0, chdir(previous_));
    }

    char previous_[4096] = {};
};

TEST_F(GameAudioLoadTest, TheSoundsAndSongsLoadAsTheGameLoadsThem)
{
    for (const char* name : {game_data::whale_sound, game_data::round_end_sound}) {
        // Loads with the frequency, pan and volume control flags.
        const int id = DSound_Load_WAV(name, DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
        ASSERT_GE(id, 0) << name;
        EXPECT_EQ(11025, sound_fx[id].rate) << name;
        // More than 11025 bytes of 8-bit mono at 11025 samples a second is more than one second,
        // in line with the shortest bound above.
        EXPECT_GT(sound_fx[id].size, 11025) << name;
    }
    for (const char* name : {game_data::calm_song, game_data::low_shield_song}) {
        const int id = DMusic_Load_MIDI(name);
        ASSERT_GE(id, 0) << name;
        // A freshly loaded song must not start playing by itself.
        EXPECT_EQ(SONG_STOPPED, DMusic_Status_MIDI(id)) << name;
    }
}

} // namespace
