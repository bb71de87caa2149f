// trim_soundfont: the notes a song plays (the preset of its channel, key and velocity),
// and the soundfont cut down to them. The game's songs sound the same, sample for
// sample, through FluidSynth with the cut soundfont as with the whole one; a small
// soundfont built here shows which zones, instruments and samples stay.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "testing/data_files.h"
#include "testing/files.h"
#include "testing/midi_file.h"
#include "tools/trim_soundfont/soundfont.h"

namespace {

using reef_testing::Bytes;
using reef_testing::midi_file;
using reef_testing::Track;
using trim_soundfont::Contents;
using trim_soundfont::NoteUse;

// The game's full soundfont, at a fixed system path; the GameSongs tests skip when no file is
// there, unless REEF_REQUIRE_SOUNDFONT is 1.
const char* const full_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// --- A small soundfont, built record by record ---------------------------------------

struct FixtureZone {
    // Key and velocity ranges are inclusive at both ends; put_zones packs each range into one
    // generator amount, with the low end in the low byte.
    int key_low;
    int key_high;
    int velocity_low;
    int velocity_high;
    int target;  // instrument or sample index; -1 for a global zone
};

// Lengths and loop points count sample points and are relative to the sample's own start;
// build_soundfont adds the sample's offset within the smpl block.
struct FixtureSample {
    const char* name;
    int length;
    uint32_t loop_start;
    uint32_t loop_end;
    uint16_t type;  // 1 mono, 2 right, 4 left
    // The index of the other half of a stereo pair, 0 for a mono sample; the fixture's left and
    // right name each other as 6 and 5.
    uint16_t link;
};

struct FixturePreset {
    const char* name;
    int bank;
    int program;
    std::vector<FixtureZone> zones;
};

struct FixtureInstrument {
    const char* name;
    std::vector<FixtureZone> zones;
};

// Writes a fixed 20-byte name field. At most 19 characters are copied, so at least one zero byte
// ends the name; "piano" fills 5 bytes and leaves 15 zeros.
void put_name(Bytes& out, const char* name)
{
    Bytes field(20, 0);
    std::copy(name, name + std::min<size_t>(std::char_traits<char>::length(name), 19), field.begin());
    reef_testing::append(out, field);
}

// A RIFF chunk is a four-character id, a little-endian 32-bit size of the data alone, then the
// data. Every data block in the fixture has an even size, so no pad byte is needed.
void put_chunk(Bytes& out, const char* id, const Bytes& data)
{
    reef_testing::put_code(out, id);
    reef_testing::put_le(out, static_cast<uint32_t>(data.size()), 4);
    reef_testing::append(out, data);
}

// A LIST chunk's own type code counts in its size and comes before the nested chunks.
Bytes list(const char* type, const Bytes& body)
{
    Bytes data;
    reef_testing::put_code(data, type);
    reef_testing::append(data, body);
    Bytes out;
    put_chunk(out, "LIST", data);
    return out;
}

// A sample's points: a ramp that tells each sample from the others.
std::vector<int16_t> points_of(int sample, int length)
{
    std::vector<int16_t> points;
    for (int i = 0; i < length; ++i) {
        // Sample s starts at s*1000 - 300 and climbs by 7 a point, so point 5 of sample 2 is 1735.
        // With lengths under 50, the ramps of neighbouring samples never meet: sample 0 ends at
        // -27 and sample 1 starts at 700.
        points.push_back(static_cast<int16_t>(sample * 1000 + i * 7 - 300));
    }
    return points;
}

// The zones of presets or instruments: a key range and a velocity range on every zone,
// a global zone with an attenuation and a modulator, the target generator last.
void put_zones(const std::vector<FixtureZone>& zones, uint16_t target_gen, Bytes& bags, Bytes& gens, Bytes& mods,
               int& gen_count, int& mod_count)
{
    // Each zone adds one bag record. It holds the running generator and modulator counts, which
    // run across all presets or all instruments, so the caller passes them in and reads them back
    // for the terminal bag.
    for (const FixtureZone& zone : zones) {
        reef_testing::put_le(bags, static_cast<uint32_t>(gen_count), 2);
        reef_testing::put_le(bags, static_cast<uint32_t>(mod_count), 2);
        // A generator record is a 2-byte operator and a 2-byte amount; gen_count moves with each
        // one so the next bag points past it.
        const auto gen = [&](uint16_t oper, uint32_t amount) {
            reef_testing::put_le(gens, oper, 2);
            reef_testing::put_le(gens, amount, 2);
            ++gen_count;
        };
        // A global zone gets no key, velocity or target generator. It is told apart by its missing
        // target, and described() shows it as "*".
        if (zone.target < 0) {
            gen(48, 10);  // initial attenuation
            // velocity to attenuation, as the default modulator, once more
            for (const uint32_t field : {0x0502u, 48u, 100u, 0u, 0u}) {
                reef_testing::put_le(mods, field, 2);
            }
            ++mod_count;
            // Skipping the three generators below leaves a global zone's bag with one generator
            // and one modulator.
            continue;
        }
        // Key range 0..63 packs to 0 | (63 << 8) = 16128.
        gen(43, static_cast<uint32_t>(zone.key_low | (zone.key_high << 8)));
        gen(44, static_cast<uint32_t>(zone.velocity_low | (zone.velocity_high << 8)));
        gen(target_gen, static_cast<uint32_t>(zone.target));
    }
}

Bytes build_soundfont(const std::vector<FixturePreset>& presets, const std::vector<FixtureInstrument>& instruments,
                      const std::vector<FixtureSample>& samples)
{
    Bytes smpl;
    Bytes shdr;
    uint32_t at = 0;
    // All samples' points go one after another into a single smpl block. Each sample is followed
    // by 46 zero points, as the SoundFont 2 format asks, and at holds the running offset in
    // points.
    for (size_t s = 0; s < samples.size(); ++s) {
        const FixtureSample& sample = samples[s];
        for (const int16_t point : points_of(static_cast<int>(s), sample.length)) {
            reef_testing::put_le(smpl, static_cast<uint16_t>(point), 2);
        }
        for (int i = 0; i < 46; ++i) {
            reef_testing::put_le(smpl, 0, 2);
        }
        put_name(shdr, sample.name);
        // Header positions are absolute within smpl. Sample 0 (length 40, loop 10..30) gives 0,
        // 40, 10, 30. Sample 1 begins at 40 + 46 = 86, so it gives 86, 127, 91, 121. Every sample
        // is at 22050 Hz.
        for (const uint32_t field : {at, at + sample.length, at + sample.loop_start, at + sample.loop_end, 22050u}) {
            reef_testing::put_le(shdr, field, 4);
        }
        // The original key (60) and a zero pitch correction, one byte each.
        reef_testing::append(shdr, {60, 0});
        reef_testing::put_le(shdr, sample.link, 2);
        reef_testing::put_le(shdr, sample.type, 2);
        at += static_cast<uint32_t>(sample.length) + 46;
    }
    // The terminal record: a name plus 26 zero bytes, the same 46 bytes as every sample header.
    put_name(shdr, "EOS");
    reef_testing::append(shdr, Bytes(26, 0));

    Bytes inst, ibag, igen, imod;
    int gens = 0;
    int mods = 0;
    int bags = 0;
    // Each instrument record names the index of its first bag. A reader takes an instrument's
    // zones as the bags from that index up to the next record's index, so the terminal EOI record
    // carries the total bag count.
    for (const FixtureInstrument& instrument : instruments) {
        put_name(inst, instrument.name);
        reef_testing::put_le(inst, static_cast<uint32_t>(bags), 2);
        // Instrument zones end with generator 53 and point at samples; preset zones below end with
        // 41 and point at instruments.
        put_zones(instrument.zones, 53, ibag, igen, imod, gens, mods);
        bags += static_cast<int>(instrument.zones.size());
    }
    put_name(inst, "EOI");
    reef_testing::put_le(inst, static_cast<uint32_t>(bags), 2);
    // The terminal bag carries the final generator and modulator counts, which close the last
    // zone's range.
    reef_testing::put_le(ibag, static_cast<uint32_t>(gens), 2);
    reef_testing::put_le(ibag, static_cast<uint32_t>(mods), 2);
    // The terminal generator and modulator records: 4 and 10 zero bytes.
    reef_testing::append(igen, Bytes(4, 0));
    reef_testing::append(imod, Bytes(10, 0));

    Bytes phdr, pbag, pgen, pmod;
    // Presets count their bags, generators and modulators from zero, separately from the
    // instruments.
    gens = 0;
    mods = 0;
    bags = 0;
    for (const FixturePreset& preset : presets) {
        put_name(phdr, preset.name);
        // Each preset header: the name, then program, bank and first bag index, then 12 zero
        // bytes, 38 bytes in all.
        reef_testing::put_le(phdr, static_cast<uint32_t>(preset.program), 2);
        reef_testing::put_le(phdr, static_cast<uint32_t>(preset.bank), 2);
        reef_testing::put_le(phdr, static_cast<uint32_t>(bags), 2);
        reef_testing::append(phdr, Bytes(12, 0));
        put_zones(preset.zones, 41, pbag, pgen, pmod, gens, mods);
        bags += static_cast<int>(preset.zones.size());
    }
    // The terminal preset record has a zero program and bank, then the total bag count, and keeps
    // the 38-byte size.
    put_name(phdr, "EOP");
    reef_testing::append(phdr, Bytes(4, 0));
    reef_testing::put_le(phdr, static_cast<uint32_t>(bags), 2);
    reef_testing::append(phdr, Bytes(12, 0));
    reef_testing::put_le(pbag, static_cast<uint32_t>(gens), 2);
    reef_testing::put_le(pbag, static_cast<uint32_t>(mods), 2);
    reef_testing::append(pgen, Bytes(4, 0));
    reef_testing::append(pmod, Bytes(10, 0));

    Bytes info;
    Bytes version;
    // ifil holds version 2.1, major number first.
    reef_testing::put_le(version, 2, 2);
    reef_testing::put_le(version, 1, 2);
    put_chunk(info, "ifil", version);
    put_chunk(info, "INAM", {'F', 'i', 'x', 't', 'u', 'r', 'e', 0});
    Bytes sdta;
    put_chunk(sdta, "smpl", smpl);
    Bytes pdta;
    // The pdta sub-chunks go in the order the SoundFont 2 format fixes.
    for (const auto& [id, data] : std::vector<std::pair<const char*, Bytes*>>{
             {"phdr", &phdr}, {"pbag", &pbag}, {"pmod", &pmod}, {"pgen", &pgen}, {"inst", &inst},
             {"ibag", &ibag}, {"imod", &imod}, {"igen", &igen}, {"shdr", &shdr}}) {
        put_chunk(pdta, id, *data);
    }
    Bytes body;
    reef_testing::put_code(body, "sfbk");
    reef_testing::append(body, list("INFO", info));
    reef_testing::append(body, list("sdta", sdta));
    reef_testing::append(body, list("pdta", pdta));
    Bytes out;
    // The file is one RIFF chunk of form sfbk, holding the INFO, sdta and pdta lists.
    put_chunk(out, "RIFF", body);
    return out;
}

// Covers any key at any velocity and points at index 0; whole() points it elsewhere.
constexpr FixtureZone everywhere = {0, 127, 0, 127, 0};

FixtureZone keys(int low, int high, int target)
{
    return FixtureZone{low, high, 0, 127, target};
}

FixtureZone velocities(int low, int high, int target)
{
    return FixtureZone{0, 127, low, high, target};
}

FixtureZone global()
{
    // A target of -1 is what makes put_zones write a global zone.
    return FixtureZone{0, 127, 0, 127, -1};
}

FixtureZone whole(int target)
{
    FixtureZone zone = everywhere;
    zone.target = target;
    return zone;
}

// Samples by index 0..7. Left (5) and right (6) name each other, with types 4 and 2. "unused" is
// reached only through the spare instrument, so a note on preset 0/1 is needed to keep it.
const std::vector<FixtureSample> fixture_samples = {
    {"low-soft", 40, 10, 30, 1, 0}, {"low-loud", 41, 5, 35, 1, 0}, {"high", 42, 0, 42, 1, 0},
    {"kick", 43, 0, 0, 1, 0},       {"top-key", 44, 4, 40, 1, 0},  {"left", 45, 2, 44, 4, 6},
    {"right", 46, 2, 44, 2, 5},     {"unused", 47, 0, 0, 1, 0},
};
// Instruments by index 0..4. low splits samples 0 and 1 at velocity 63/64; kit has zones only on
// keys 35 and 127.
const std::vector<FixtureInstrument> fixture_instruments = {
    {"low", {global(), velocities(0, 63, 0), velocities(64, 127, 1)}},
    {"high", {whole(2)}},
    {"kit", {keys(35, 35, 3), keys(127, 127, 4)}},
    {"wide", {whole(5)}},
    {"spare", {whole(7)}},
};
// piano 0/0 splits instruments 0 and 1 at key 63/64. drums is bank 128, the bank SongNotes shows
// the drum channel playing.
const std::vector<FixturePreset> fixture_presets = {
    {"piano", 0, 0, {global(), keys(0, 63, 0), keys(64, 127, 1)}},
    {"spare", 0, 1, {whole(4)}},
    {"stereo", 0, 127, {whole(3)}},
    {"drums", 128, 0, {whole(2)}},
};

Bytes fixture()
{
    return build_soundfont(fixture_presets, fixture_instruments, fixture_samples);
}

Contents contents(const Bytes& soundfont)
{
    Contents read;
    std::string error;
    // EXPECT, not ASSERT, because gtest's ASSERT cannot be used in a function that returns a
    // value. On failure the test goes on with an empty Contents.
    EXPECT_TRUE(trim_soundfont::contents_of(soundfont, read, error)) << error;
    return read;
}

template <typename Item>
std::vector<std::string> names(const std::vector<Item>& items)
{
    std::vector<std::string> out;
    for (const Item& item : items) {
        out.push_back(item.name);
    }
    return out;
}

// One line a preset and an instrument: its zones by what they name ("*" for the global
// zone), and how many modulators they hold.
std::vector<std::string> described(const Contents& read)
{
    // A zone with an empty name prints as "*", and zero modulators add nothing, so the high
    // instrument prints "high: high". Presets come first, then instruments, each in the order
    // read.
    std::vector<std::string> lines;
    const auto line = [&lines](const std::string& head, const std::vector<std::string>& zones, size_t modulators) {
        std::string text = head + ":";
        for (const std::string& zone : zones) {
            text += " " + (zone.empty() ? std::string("*") : zone);
        }
        lines.push_back(text + (modulators > 0 ? " +" + std::to_string(modulators) : ""));
    };
    for (const trim_soundfont::Preset& preset : read.presets) {
        line(preset.name + " " + std::to_string(preset.bank) + "/" + std::to_string(preset.program),
             preset.instruments, preset.modulators);
    }
    for (const trim_soundfont::Instrument& instrument : read.instruments) {
        line(instrument.name, instrument.samples, instrument.modulators);
    }
    return lines;
}

// --- What stays ------------------------------------------------------------------------

struct TrimCase {
    const char* what;
    std::vector<NoteUse> notes;
    std::vector<std::string> kept;  // the presets and instruments, described()
    // The names of the kept samples, in file order.
    std::vector<std::string> samples;
};

TEST(TrimSoundfont, KeepsWhatTheNotesReachAndNothingElse)
{
    const Bytes font = fixture();
    const Contents before = contents(font);
    // The untrimmed fixture is checked first, so any failure below lies in trim rather than in how
    // the fixture was built.
    ASSERT_EQ(described(before),
              (std::vector<std::string>{"piano 0/0: * low high +1", "spare 0/1: spare", "stereo 0/127: wide",
                                        "drums 128/0: kit", "low: * low-soft low-loud +1", "high: high",
                                        "kit: kick top-key", "wide: left", "spare: unused"}));
    // Trace of the first case: note {0, 0, 10, 100} is bank 0, program 0 (piano). Key 10 falls in
    // piano's 0..63 zone, which leads to low; velocity 100 falls in low's 64..127 zone, which
    // leads to low-loud.
    const TrimCase cases[] = {
        {"a low loud note: one zone of the preset, one of the instrument, and their global zones",
         {{0, 0, 10, 100}}, {"piano 0/0: * low +1", "low: * low-loud +1"}, {"low-loud"}},
        {"a soft low and a loud high note", {{0, 0, 10, 20}, {0, 0, 100, 127}},
         {"piano 0/0: * low high +1", "low: * low-soft +1", "high: high"}, {"low-soft", "high"}},
        {"the zones' edges: key 63 soft, key 64", {{0, 0, 63, 63}, {0, 0, 64, 1}},
         {"piano 0/0: * low high +1", "low: * low-soft +1", "high: high"}, {"low-soft", "high"}},
        {"the highest key and velocity on the drum kit", {{128, 0, 127, 127}}, {"drums 128/0: kit", "kit: top-key"},
         {"top-key"}},
        {"the lowest velocity on the kick's one key", {{128, 0, 35, 1}}, {"drums 128/0: kit", "kit: kick"},
         {"kick"}},
        {"program 127, a stereo sample: both halves", {{0, 127, 60, 64}}, {"stereo 0/127: wide", "wide: left"},
         {"left", "right"}},
        {"no notes at all", {}, {}, {}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        std::string error;
        ASSERT_TRUE(trim_soundfont::trim(font, c.notes, out, error)) << error;
        const Contents after = contents(out);
        EXPECT_EQ(described(after), c.kept);
        EXPECT_EQ(names(after.samples), c.samples);
        // Whatever stays is as it was: the sample points, their loops.
        for (const trim_soundfont::Sample& kept : after.samples) {
            // Samples are matched by name because trimming renumbers them.
            const auto original = std::find_if(before.samples.begin(), before.samples.end(),
                                               [&kept](const auto& s) { return s.name == kept.name; });
            ASSERT_NE(original, before.samples.end());
            EXPECT_EQ(kept.points, original->points) << kept.name;
            EXPECT_EQ(kept.loop_start, original->loop_start) << kept.name;
            EXPECT_EQ(kept.loop_end, original->loop_end) << kept.name;
        }
        // Trimmed twice, the same bytes.
        Bytes again;
        ASSERT_TRUE(trim_soundfont::trim(out, c.notes, again, error)) << error;
        // The output holds nothing the notes fail to reach, so a second trim with the same notes
        // must write identical bytes.
        EXPECT_EQ(again, out);
    }
}

TEST(TrimSoundfont, KeepsBothHalvesOfAStereoPairLinked)
{
    // The wide instrument's one zone names the left half; the right half comes along.
    Bytes out;
    std::string error;
    // Bank 0, program 127 reaches preset stereo, then instrument wide, which names only left.
    ASSERT_TRUE(trim_soundfont::trim(fixture(), {{0, 127, 60, 100}}, out, error)) << error;
    const Contents after = contents(out);
    ASSERT_EQ(names(after.samples), (std::vector<std::string>{"left", "right"}));
    // The links point at each other's new places, which the reader reports as names.
    EXPECT_EQ(after.samples[0].linked, "right");
    EXPECT_EQ(after.samples[1].linked, "left");
}

TEST(TrimSoundfont, RefusesWhatItCannotKeep)
{
    const Bytes font = fixture();
    Bytes not_sfbk = font;
    // Offset 8 is the RIFF form type, after the id and size fields. "sfbx" keeps the RIFF shell
    // but changes the form.
    std::copy_n("sfbx", 4, not_sfbk.begin() + 8);
    Bytes cut = font;
    // Dropping 30 bytes cuts inside the last chunk, shdr, whose terminal record alone is 46 bytes.
    cut.resize(cut.size() - 30);
    // The last preset zone's instrument generator names an instrument past the list.
    Bytes far_instrument = build_soundfont({{"piano", 0, 0, {whole(9)}}}, fixture_instruments, fixture_samples);
    // A sample that ends past the points.
    Bytes long_sample = fixture();
    const std::string shdr = "shdr";
    const auto at = std::search(long_sample.begin(), long_sample.end(), shdr.begin(), shdr.end()) - long_sample.begin();
    // at is the start of the "shdr" id. Eight bytes of id and size, then 20 of name and 4 of
    // start, reach the end field of sample 0, which is set to 0x00FFFFFF points, far past the smpl
    // data.
    reef_testing::set_le(long_sample, static_cast<size_t>(at) + 8 + 24, 0x00FFFFFF, 4);
    const struct {
        const char* what;
        Bytes font;
        std::vector<NoteUse> notes;
        const char* says;
    } cases[] = {
        {"a note for a preset the soundfont lacks", font, {{0, 99, 60, 100}}, "no preset for bank 0, program 99"},
        {"a drum note without a drum kit", build_soundfont({fixture_presets[0]}, fixture_instruments, fixture_samples),
         {{128, 0, 36, 100}}, "no preset for bank 128, program 0"},
        {"no soundfont", Bytes{'R', 'I', 'F', 'F'}, {}, "not a soundfont"},
        {"another RIFF form", not_sfbk, {}, "not a soundfont"},
        {"a soundfont cut short", cut, {}, ""},
        {"an instrument index out of range", far_instrument, {}, "points outside"},
        {"a sample past the points", long_sample, {}, "sample headers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        std::string error;
        EXPECT_FALSE(trim_soundfont::trim(c.font, c.notes, out, error));
        // The cut-short case expects "", which find locates at 0; there only the check below, that
        // the message is not empty, has effect.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
    }
}

// --- The notes of a song ---------------------------------------------------------------

TEST(SongNotes, EachNoteWithThePresetOfItsChannelThen)
{
    // Each expected NoteUse is bank, program, key and velocity. Where note_on is given no
    // velocity, the expected velocity is 100. The drum channel is bank 128 with program 0 until a
    // program change, and after one it is 128/16.
    const struct {
        const char* what;
        Bytes song;
        std::vector<NoteUse> notes;
    } cases[] = {
        {"a program, then its notes; a repeated note once; a note-on of velocity 0 is none",
         midi_file(
             {Track().program(0, 0, 42).note_on(0, 0, 60, 90).note_on(10, 0, 60, 90).note_on(20, 0, 61, 0).end(30)}),
         {{0, 42, 60, 90}}},
        {"the drum channel plays bank 128",
         midi_file({Track().note_on(0, 9, 35, 100).program(5, 9, 16).note_on(6, 9, 38, 127).end(10)}),
         {{128, 0, 35, 100}, {128, 16, 38, 127}}},
        {"a bank select on a tuned channel",
         midi_file({Track().control(0, 2, 0, 1).program(0, 2, 5).note_on(1, 2, 0, 1).end(2)}), {{1, 5, 0, 1}}},
        {"a program change in one track holds for another's notes, by time",
         midi_file({Track().program(0, 3, 10).program(50, 3, 11).end(60),
                    Track().note_on(20, 3, 70).note_on(60, 3, 71).end(70)},
                   1),
         {{0, 10, 70, 100}, {0, 11, 71, 100}}},
        {"running status", midi_file({Track().event(0, {0x90, 64, 80}).event(1, {65, 81}).end(2)}),
         {{0, 0, 64, 80}, {0, 0, 65, 81}}},
        {"the highest key and velocity", midi_file({Track().program(0, 15, 127).note_on(0, 15, 127, 127).end(1)}),
         {{0, 127, 127, 127}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<NoteUse> notes;
        std::string error;
        ASSERT_TRUE(trim_soundfont::notes_of_song(c.song, notes, error)) << error;
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(SongNotes, RefusesWhatIsNoSong)
{
    // Cutting three bytes leaves the track chunk's recorded length running past the end of the
    // file.
    Bytes cut = midi_file({Track().note_on(0, 0, 60).end(10)});
    cut.resize(cut.size() - 3);
    // The data bytes 60 and 100 come with no status byte before them, so running status has
    // nothing to repeat.
    Bytes running_without_status = midi_file({Track().event(0, {60, 100}).end(1)});
    // A bare MThd id, 40 zero bytes, a truncated track, and running status with no status.
    for (const Bytes& song : {Bytes{'M', 'T', 'h', 'd'}, Bytes(40, 0), cut, running_without_status}) {
        std::vector<NoteUse> notes;
        std::string error;
        EXPECT_FALSE(trim_soundfont::notes_of_song(song, notes, error));
        EXPECT_FALSE(error.empty());
    }
}

// --- The game's songs through the game's soundfont -------------------------------------

bool full_soundfont_here()
{
    // The only test is that the file opens for reading.
    if (std::FILE* file = std::fopen(full_soundfont, "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

// The game's songs and the soundfont trimmed to them, as the browser build makes it.
class GameSongs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!full_soundfont_here()) {
            const char* required = std::getenv("REEF_REQUIRE_SOUNDFONT");
            // With REEF_REQUIRE_SOUNDFONT=1, a missing soundfont is a failure instead of a skip,
            // so a build that must run these tests cannot pass them by skipping.
            ASSERT_FALSE(required != nullptr && std::string(required) == "1")
                << "REEF_REQUIRE_SOUNDFONT=1, but there is no soundfont at " << full_soundfont;
            GTEST_SKIP() << "no TimGM6mb soundfont here";
        }
        ASSERT_FALSE(reef_testing::game_data().empty()) << "REEF_GAME_DATA names no data folder";
        // Both songs' notes are gathered into one list, with repeats across the songs kept, and
        // trim is given all of them.
        for (const char* name : {"Sounds/tmnt-und.mid", "Sounds/bd.mid"}) {
            songs[name] = reef_testing::read_file(reef_testing::game_data() + "/" + name);
            ASSERT_FALSE(songs[name].empty()) << name;
            std::vector<NoteUse> notes;
            std::string error;
            ASSERT_TRUE(trim_soundfont::notes_of_song(songs[name], notes, error)) << name << ": " << error;
            all_notes.insert(all_notes.end(), notes.begin(), notes.end());
        }
        std::string error;
        ASSERT_TRUE(trim_soundfont::trim(reef_testing::read_file(full_soundfont), all_notes, trimmed, error)) << error;
        // The trimmed soundfont is written to disk because render loads soundfonts by path;
        // trimmed_path is relative to the working directory.
        ASSERT_TRUE(reef_testing::write_file(trimmed_path, trimmed));
    }

    std::map<std::string, Bytes> songs;
    std::vector<NoteUse> all_notes;
    Bytes trimmed;
    const std::string trimmed_path = "trimmed.sf2";
};

TEST_F(GameSongs, EveryPresetTheSongsUseIsThereAndNoOther)
{
    std::vector<std::pair<int, int>> used;
    for (const NoteUse& note : all_notes) {
        used.emplace_back(note.bank, note.program);
    }
    std::sort(used.begin(), used.end());
    // Sorting, then unique, leaves each (bank, program) pair once.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<std::pair<int, int>> kept;
    for (const trim_soundfont::Preset& preset : contents(trimmed).presets) {
        kept.emplace_back(preset.bank, preset.program);
    }
    // kept is not deduplicated, so a preset that stays twice makes the lists differ.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, used);
    // The songs use the drum kit and several instruments; a fifth of the soundfont at most.
    EXPECT_GT(used.size(), 4u);
    EXPECT_LT(trimmed.size(), reef_testing::read_file(full_soundfont).size() / 5);
}

// The song rendered by FluidSynth alone with the game's settings (no reverb or chorus,
// song time counted in samples), to its end, in float samples, left and right.
std::vector<float> render(const std::string& soundfont, const Bytes& song)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    // If the load fails, nothing plays and an empty vector comes back, which the caller's length
    // checks catch.
    if (fluid_synth_sfload(synth, soundfont.c_str(), 1) != FLUID_FAILED) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, song.data(), song.size());
        fluid_player_play(player);
        constexpr int block = 512;
        float left[block];
        float right[block];
        // The status is checked before each block, so out can run up to one block past the song's
        // end. Blocks are 512 frames, with left and right interleaved, so out grows by 1024 floats
        // at a time. The cap of 44100 * 2 * 600 floats stops it after ten minutes.
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && out.size() < 44100u * 2 * 600) {
            // Each channel is written from offset 0 with a stride of 1 into its own buffer.
            fluid_synth_write_float(synth, block, left, 0, 1, right, 0, 1);
            for (int i = 0; i < block; ++i) {
                out.push_back(left[i]);
                out.push_back(right[i]);
            }
        }
        delete_fluid_player(player);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

TEST_F(GameSongs, SoundTheSameThroughTheTrimmedSoundfont)
{
    for (const auto& [name, song] : songs) {
        SCOPED_TRACE(name);
        const std::vector<float> whole = render(full_soundfont, song);
        const std::vector<float> cut = render(trimmed_path, song);
        // Ten seconds of stereo at 44100 Hz is 882000 floats.
        ASSERT_GT(whole.size(), 44100u * 2 * 10) << "the song is shorter than ten seconds";
        ASSERT_EQ(cut.size(), whole.size());
        float loudest = 0.0f;
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            loudest = std::max(loudest, std::abs(whole[i]));
            // The comparison is exact, with no tolerance, so every value the trim keeps must leave
            // synthesis unchanged.
            differing += whole[i] != cut[i] ? 1 : 0;
        }
        EXPECT_GT(loudest, 0.05f) << "the song is silent";
        EXPECT_EQ(differing, 0u) << "of " << whole.size() << " samples";
    }
}

} // namespace
