// Soundfont 2 files as the trim needs them: the RIFF chunks, the preset data ("hydra")
// record by record, and the sample points. Records are kept as their bytes; only the
// index fields are read and rewritten.
#include "tools/trim_soundfont/soundfont.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace trim_soundfont {

// Lexicographic order over bank, program, key and velocity. This lets std::set<NoteUse> drop
// repeats in notes_of_song and in trim.
bool NoteUse::operator<(const NoteUse& other) const
{
    return std::tie(bank, program, key, velocity) < std::tie(other.bank, other.program, other.key, other.velocity);
}

bool NoteUse::operator==(const NoteUse& other) const
{
    return std::tie(bank, program, key, velocity) == std::tie(other.bank, other.program, other.key, other.velocity);
}

namespace {

// Little-endian, as are all RIFF and soundfont fields.
uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// MIDI files are big-endian.
uint32_t get32_big(const uint8_t* p)
{
    // Used for the MThd header size and the track chunk sizes.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Writes the low 16 bits little-endian and drops the rest; for example, 0x12345 becomes the bytes
// 0x45 0x23.
void set16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void set32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void put_id(Bytes& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

void put32(Bytes& out, uint32_t value)
{
    uint8_t bytes[4] = {};
    set32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// --- MIDI files ---------------------------------------------------------------------

constexpr int drum_channel = 9;
// Notes on channel index 9 are looked up in this preset bank, whatever bank select said.
constexpr int drum_bank = 128;

// tick is absolute. track and order let the sort in notes_of_song keep each track's events in file
// order when ticks tie.
struct TimedEvent {
    uint32_t tick;
    int track;
    int order;  // within its track
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The channel events of one track with their absolute ticks; false for a broken track.
bool read_track(const uint8_t* p, size_t size, int track, std::vector<TimedEvent>& events)
{
    // running holds the last status byte for MIDI running status. varlen reads at most 4 bytes of
    // 7 bits each, so the bytes 0x81 0x00 give 128; a fifth continuation byte, or running off the
    // end, fails.
    size_t at = 0;
    uint32_t tick = 0;
    uint8_t running = 0;
    int order = 0;
    const auto varlen = [&](uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (at >= size) {
                return false;
            }
            const uint8_t byte = p[at++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    };
    while (at < size) {
        uint32_t delta = 0;
        // A delta time must be followed by at least a status or data byte.
        if (!varlen(delta) || at >= size) {
            return false;
        }
        tick += delta;
        uint8_t status = p[at];
        // A meta event is 0xFF, a type byte, then a variable-length size. End of track (type 0x2F)
        // stops the track even if bytes follow it.
        if (status == 0xFF) {
            if (at + 2 > size) {
                return false;
            }
            const bool end = p[at + 1] == 0x2F;
            uint32_t length = 0;
            at += 2;
            if (!varlen(length) || length > size - at) {
                return false;
            }
            at += length;
            if (end) {
                return true;
            }
            continue;
        }
        // For SysEx events the length follows the status byte directly.
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            ++at;
            if (!varlen(length) || length > size - at) {
                return false;
            }
            at += length;
            continue;
        }
        // A new status byte becomes the running status. A data byte with no earlier status is an
        // error. Meta and SysEx events above do not change running.
        if ((status & 0x80) != 0) {
            running = status;
            ++at;
        } else if (running == 0) {
            return false;
        }
        status = running;
        // Both 0xCn and 0xDn match the mask: 0xC3 & 0xE0 and 0xD3 & 0xE0 are both 0xC0, while 0xB3
        // & 0xE0 is 0xA0.
        const int data_bytes = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure
        if (at + static_cast<size_t>(data_bytes) > size) {
            return false;
        }
        const uint8_t data1 = p[at];
        const uint8_t data2 = data_bytes == 2 ? p[at + 1] : 0;
        at += static_cast<size_t>(data_bytes);
        events.push_back(TimedEvent{tick, track, order++, status, data1, data2});
    }
    // A track that runs out without an end-of-track event is still accepted.
    return true;
}

// --- Soundfont files ----------------------------------------------------------------

struct Chunk {
    std::string id;
    size_t offset;  // of its data
    size_t size;
};

// Walks 8-byte headers (id, little-endian size) from begin to end, stepping over the pad byte
// after odd sizes. A size of 5 moves on by 14. A header or data crossing end fails.
bool read_chunks(const Bytes& bytes, size_t begin, size_t end, std::vector<Chunk>& chunks)
{
    size_t at = begin;
    while (at < end) {
        if (end - at < 8) {
            return false;
        }
        const size_t size = get32(&bytes[at + 4]);
        // Comparing against end - at - 8, already known to be at least 0, avoids overflowing at +
        // 8 + size.
        if (size > end - at - 8) {
            return false;
        }
        chunks.push_back(Chunk{std::string(reinterpret_cast<const char*>(&bytes[at]), 4), at + 8, size});
        at += 8 + size + (size & 1);
    }
    return true;
}

// Returns the first chunk with that id; later ones of the same id are ignored.
const Chunk* find(const std::vector<Chunk>& chunks, const char* id)
{
    for (const Chunk& chunk : chunks) {
        if (chunk.id == id) {
            return &chunk;
        }
    }
    return nullptr;
}

// The preset data: each kind of record as the records' bytes, the last one the terminal.
struct Hydra {
    // One element per record, the terminal included, so a list of n real records has n + 1
    // elements.
    std::vector<Bytes> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

constexpr const char* hydra_ids[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
// Index for index with hydra_ids and with records(); parse and trim both rely on kinds 0 to 8
// matching up.
constexpr size_t record_sizes[] = {38, 4, 10, 4, 22, 4, 10, 4, 46};

// kind must lie in 0..8.
std::vector<Bytes>& records(Hydra& hydra, int kind)
{
    std::vector<Bytes>* all[] = {&hydra.phdr, &hydra.pbag, &hydra.pmod, &hydra.pgen, &hydra.inst,
                                 &hydra.ibag, &hydra.imod, &hydra.igen, &hydra.shdr};
    return *all[kind];
}

// Generators the trim reads.
constexpr uint16_t gen_instrument = 41;
constexpr uint16_t gen_key_range = 43;
constexpr uint16_t gen_velocity_range = 44;
constexpr uint16_t gen_sample = 53;

// Offsets of the index fields in the records.
constexpr size_t phdr_bank_at = 22;
constexpr size_t phdr_program_at = 20;
constexpr size_t phdr_bag_at = 24;
constexpr size_t inst_bag_at = 20;
constexpr size_t shdr_start_at = 20;
constexpr size_t shdr_end_at = 24;
constexpr size_t shdr_loop_start_at = 28;
constexpr size_t shdr_loop_end_at = 32;
constexpr size_t shdr_link_at = 42;

// A sample's points follow it with this many zero points, as the format asks.
constexpr uint32_t sample_guard = 46;

// smpl and sm24 point into the parsed Bytes, which must outlive the Soundfont; only info and the
// hydra records are copied.
struct Soundfont {
    Bytes info;             // the whole INFO list, as it was
    const uint8_t* smpl;    // 16-bit points
    size_t smpl_points;
    const uint8_t* sm24;    // their low bytes, or null
    Hydra hydra;
};

// Zones of a preset or instrument: bag indices [first, last).
struct Range {
    size_t first;
    size_t last;
};

// error is set before each check, so any false return carries the message of the step that failed;
// it is cleared on success.
bool parse(const Bytes& bytes, Soundfont& font, std::string& error)
{
    error = "not a soundfont (a RIFF sfbk form)";
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "sfbk", 4) != 0) {
        return false;
    }
    // Clamped to the file size, so a RIFF size larger than the file cannot lead reads past it.
    const size_t riff_end = std::min<size_t>(bytes.size(), 8 + static_cast<size_t>(get32(&bytes[4])));
    std::vector<Chunk> top;
    if (!read_chunks(bytes, 12, riff_end, top)) {
        return false;
    }
    const Chunk* lists[3] = {};
    const char* names[3] = {"INFO", "sdta", "pdta"};
    for (const Chunk& chunk : top) {
        for (int i = 0; i < 3; ++i) {
            // A LIST chunk's data begins with its 4-byte type. If a type occurs more than once,
            // the last one wins.
            if (chunk.id == "LIST" && chunk.size >= 4 && std::memcmp(&bytes[chunk.offset], names[i], 4) == 0) {
                lists[i] = &chunk;
            }
        }
    }
    error = "a soundfont without its INFO, sdta or pdta list";
    if (lists[0] == nullptr || lists[1] == nullptr || lists[2] == nullptr) {
        return false;
    }
    // Starts 8 bytes before the data so the LIST header is kept, and the list can be written back
    // byte for byte.
    font.info.assign(bytes.begin() + static_cast<std::ptrdiff_t>(lists[0]->offset - 8),
                     bytes.begin() + static_cast<std::ptrdiff_t>(lists[0]->offset + lists[0]->size));
    std::vector<Chunk> sdta;
    std::vector<Chunk> pdta;
    error = "a soundfont with broken chunks";
    // Sub-chunks start after the 4-byte list type.
    if (!read_chunks(bytes, lists[1]->offset + 4, lists[1]->offset + lists[1]->size, sdta) ||
        !read_chunks(bytes, lists[2]->offset + 4, lists[2]->offset + lists[2]->size, pdta)) {
        return false;
    }
    const Chunk* smpl = find(sdta, "smpl");
    const Chunk* sm24 = find(sdta, "sm24");
    error = "a soundfont without sample points";
    if (smpl == nullptr) {
        return false;
    }
    font.smpl = &bytes[smpl->offset];
    font.smpl_points = smpl->size / 2;
    // sm24 is used only when it holds at least one byte per 16-bit point; otherwise it is dropped.
    font.sm24 = sm24 != nullptr && sm24->size >= font.smpl_points ? &bytes[sm24->offset] : nullptr;
    for (int kind = 0; kind < 9; ++kind) {
        const Chunk* chunk = find(pdta, hydra_ids[kind]);
        error = std::string("a soundfont without a whole ") + hydra_ids[kind] + " chunk";
        // Each hydra chunk must hold a whole number of records and at least one, the terminal.
        if (chunk == nullptr || chunk->size % record_sizes[kind] != 0 || chunk->size < record_sizes[kind]) {
            return false;
        }
        std::vector<Bytes>& list = records(font.hydra, kind);
        for (size_t at = 0; at < chunk->size; at += record_sizes[kind]) {
            const uint8_t* record = &bytes[chunk->offset + at];
            list.emplace_back(record, record + record_sizes[kind]);
        }
    }
    // Every index in range, and each list of zones, generators and modulators in order.
    const Hydra& h = font.hydra;
    error = "a soundfont whose preset data points outside itself";
    // Bag indices must not decrease, and each next header's index, the terminal's included, must
    // be below the bag count. That keeps every zones() range, and the bag + 1 read in zone_at,
    // inside the list.
    const auto bags_in_order = [](const std::vector<Bytes>& headers, size_t at, size_t bag_count) {
        for (size_t i = 0; i + 1 < headers.size(); ++i) {
            if (get16(&headers[i][at]) > get16(&headers[i + 1][at]) || get16(&headers[i + 1][at]) >= bag_count) {
                return false;
            }
        }
        return true;
    };
    // The same check for the generator (bytes 0–1) and modulator (bytes 2–3) indices of the bags.
    // The terminal bag's indices must be below the list sizes, so a zone's ranges never take in
    // the terminal record; with 5 pgen records it may be at most 4.
    const auto lists_in_order = [](const std::vector<Bytes>& bags, size_t gens, size_t mods) {
        for (size_t i = 0; i + 1 < bags.size(); ++i) {
            if (get16(&bags[i][0]) > get16(&bags[i + 1][0]) || get16(&bags[i][2]) > get16(&bags[i + 1][2])) {
                return false;
            }
        }
        return get16(&bags.back()[0]) < gens && get16(&bags.back()[2]) < mods;
    };
    if (!bags_in_order(h.phdr, phdr_bag_at, h.pbag.size()) || !bags_in_order(h.inst, inst_bag_at, h.ibag.size()) ||
        !lists_in_order(h.pbag, h.pgen.size(), h.pmod.size()) ||
        !lists_in_order(h.ibag, h.igen.size(), h.imod.size())) {
        return false;
    }
    for (const Bytes& gen : h.pgen) {
        // Must name a non-terminal instrument: with 2 instruments plus the terminal, inst.size()
        // is 3 and only 0 and 1 pass.
        if (get16(&gen[0]) == gen_instrument && size_t{get16(&gen[2])} + 1 >= h.inst.size()) {
            return false;
        }
    }
    for (const Bytes& gen : h.igen) {
        if (get16(&gen[0]) == gen_sample && size_t{get16(&gen[2])} + 1 >= h.shdr.size()) {
            return false;
        }
    }
    // Start and end are checked so trim can copy points [start, end) straight out of smpl.
    for (size_t i = 0; i + 1 < h.shdr.size(); ++i) {
        const uint32_t start = get32(&h.shdr[i][shdr_start_at]);
        const uint32_t end = get32(&h.shdr[i][shdr_end_at]);
        if (start > end || end > font.smpl_points) {
            error = "a soundfont whose sample headers point outside its points";
            return false;
        }
    }
    error.clear();
    return true;
}

// index must not be the terminal, because the next header closes the range.
Range zones(const std::vector<Bytes>& headers, size_t bag_at, size_t index)
{
    return Range{get16(&headers[index][bag_at]), get16(&headers[index + 1][bag_at])};
}

// What a zone holds: its generator and modulator lists, its ranges, and the instrument
// or sample it names (-1 for none: the global zone).
struct Zone {
    Range gens;
    Range mods;
    int key_low = 0;
    int key_high = 127;
    int velocity_low = 0;
    int velocity_high = 127;
    int target = -1;

    // Both ends of each range are inclusive, as in the soundfont's keyRange and velRange.
    bool holds(const NoteUse& note) const
    {
        return note.key >= key_low && note.key <= key_high && note.velocity >= velocity_low &&
               note.velocity <= velocity_high;
    }
};

// target_gen picks what a zone names: an instrument at preset level, a sample at instrument level.
// Range generators keep their low and high bytes in the amount field; if a generator repeats, the
// later one wins.
Zone zone_at(const std::vector<Bytes>& bags, const std::vector<Bytes>& gens, size_t bag, uint16_t target_gen)
{
    Zone zone;
    zone.gens = Range{get16(&bags[bag][0]), get16(&bags[bag + 1][0])};
    zone.mods = Range{get16(&bags[bag][2]), get16(&bags[bag + 1][2])};
    for (size_t g = zone.gens.first; g < zone.gens.last; ++g) {
        const uint16_t oper = get16(&gens[g][0]);
        const uint8_t low = gens[g][2];
        const uint8_t high = gens[g][3];
        if (oper == gen_key_range) {
            zone.key_low = low;
            zone.key_high = high;
        } else if (oper == gen_velocity_range) {
            zone.velocity_low = low;
            zone.velocity_high = high;
        } else if (oper == target_gen) {
            zone.target = get16(&gens[g][2]);
        }
    }
    return zone;
}

// The zones kept of one preset or instrument, with the new index of what each names.
struct KeptZone {
    Zone zone;
    int new_target;  // -1 for the global zone
};

// Appends a header's kept zones to the bag, generator and modulator lists being written.
void write_zones(const std::vector<KeptZone>& kept, const std::vector<Bytes>& gens, const std::vector<Bytes>& mods,
                 uint16_t target_gen, std::vector<Bytes>& out_bags, std::vector<Bytes>& out_gens,
                 std::vector<Bytes>& out_mods)
{
    // Each kept zone gets a new bag pointing at the current ends of out_gens and out_mods, then
    // its records are copied in. So headers must be written in final order, and each header's bag
    // index must be set before this call. Only the target generator is rewritten.
    for (const KeptZone& k : kept) {
        Bytes bag(4, 0);
        set16(&bag[0], static_cast<uint32_t>(out_gens.size()));
        set16(&bag[2], static_cast<uint32_t>(out_mods.size()));
        out_bags.push_back(bag);
        for (size_t g = k.zone.gens.first; g < k.zone.gens.last; ++g) {
            Bytes gen = gens[g];
            if (get16(&gen[0]) == target_gen) {
                set16(&gen[2], static_cast<uint32_t>(k.new_target));
            }
            out_gens.push_back(gen);
        }
        for (size_t m = k.zone.mods.first; m < k.zone.mods.last; ++m) {
            out_mods.push_back(mods[m]);
        }
    }
}

// The size field excludes the pad byte added after odd-sized data.
void put_chunk(Bytes& out, const char* id, const Bytes& data)
{
    put_id(out, id);
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
}

void put_list(Bytes& out, const char* type, const Bytes& body)
{
    Bytes data(type, type + 4);
    data.insert(data.end(), body.begin(), body.end());
    put_chunk(out, "LIST", data);
}

Bytes joined(const std::vector<Bytes>& list)
{
    Bytes out;
    for (const Bytes& record : list) {
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

} // namespace

// Collects each distinct (bank, program, key, velocity) that a note-on plays, in order of first
// occurrence in time. A note-on with velocity 0 acts as a note-off and is skipped.
bool notes_of_song(const Bytes& song, std::vector<NoteUse>& notes, std::string& error)
{
    notes.clear();
    error = "not a standard MIDI file";
    if (song.size() < 14 || std::memcmp(song.data(), "MThd", 4) != 0) {
        return false;
    }
    const uint32_t header_size = get32_big(&song[4]);
    // Only the header size is read from MThd; the format, track count and division are ignored.
    if (header_size < 6 || header_size > song.size() - 8) {
        return false;
    }
    std::vector<TimedEvent> events;
    size_t at = 8 + header_size;
    int track = 0;
    // Fewer than 8 trailing bytes are ignored. Chunks other than MTrk are size-checked and
    // skipped, and only MTrk chunks get a track number.
    while (at + 8 <= song.size()) {
        const uint32_t size = get32_big(&song[at + 4]);
        if (size > song.size() - at - 8) {
            error = "a MIDI file with a track cut short";
            return false;
        }
        if (std::memcmp(&song[at], "MTrk", 4) == 0 && !read_track(&song[at + 8], size, track++, events)) {
            error = "a MIDI file with a broken track";
            return false;
        }
        at += 8 + size;
    }
    // In time order across the tracks: a program change in one track holds for the
    // notes of another on the same channel.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return std::tie(a.tick, a.track, a.order) < std::tie(b.tick, b.track, b.order);
    });
    // Every channel starts at program 0, bank 0 until a change says otherwise.
    int program[16] = {};
    int bank[16] = {};
    std::set<NoteUse> seen;
    for (const TimedEvent& event : events) {
        const int channel = event.status & 0x0F;
        switch (event.status & 0xF0) {
        case 0xC0:
            program[channel] = event.data1 & 0x7F;
            break;
        case 0xB0:
            // Controller 0 is the bank select MSB; the LSB (controller 32) is not read.
            if (event.data1 == 0) {
                bank[channel] = event.data2 & 0x7F;  // bank select; the drum channel keeps its bank
            }
            break;
        case 0x90:
            if (event.data2 != 0) {
                // For example, status 0x99, key 36, velocity 100 is on channel 9 and becomes bank
                // 128, the channel's current program, key 36, velocity 100.
                const NoteUse note{channel == drum_channel ? drum_bank : bank[channel], program[channel],
                                   event.data1 & 0x7F, event.data2 & 0x7F};
                if (seen.insert(note).second) {
                    notes.push_back(note);
                }
            }
            break;
        default:
            break;
        }
    }
    error.clear();
    return true;
}

// Builds a readable summary of every non-terminal sample, instrument and preset. trim's output is
// checked by reading it back through here.
bool contents_of(const Bytes& soundfont, Contents& contents, std::string& error)
{
    Soundfont font{};
    contents = Contents{};
    if (!parse(soundfont, font, error)) {
        return false;
    }
    const Hydra& h = font.hydra;
    const auto name_of = [](const Bytes& record) {
        const char* name = reinterpret_cast<const char*>(record.data());
        return std::string(name, strnlen(name, 20));
    };
    for (size_t s = 0; s + 1 < h.shdr.size(); ++s) {
        const Bytes& header = h.shdr[s];
        const uint32_t start = get32(&header[shdr_start_at]);
        const uint32_t end = get32(&header[shdr_end_at]);
        Sample sample{name_of(header), {}, get32(&header[shdr_loop_start_at]) - start,
                      get32(&header[shdr_loop_end_at]) - start, ""};
        for (uint32_t point = start; point < end; ++point) {
            // Each point is a signed 16-bit little-endian value; sm24 low bytes are not added.
            sample.points.push_back(static_cast<int16_t>(get16(font.smpl + size_t{point} * 2)));
        }
        const size_t link = get16(&header[shdr_link_at]);
        // Bytes 44–45 hold the sample type. Bits 0x0E mark right, left or linked samples, and only
        // then is the link followed.
        if ((get16(&header[44]) & 0x0E) != 0 && link + 1 < h.shdr.size()) {
            sample.linked = name_of(h.shdr[link]);
        }
        contents.samples.push_back(sample);
    }
    for (size_t i = 0; i + 1 < h.inst.size(); ++i) {
        Instrument instrument{name_of(h.inst[i]), {}, 0};
        const Range bags = zones(h.inst, inst_bag_at, i);
        for (size_t b = bags.first; b < bags.last; ++b) {
            const Zone zone = zone_at(h.ibag, h.igen, b, gen_sample);
            // A zone with no sample generator, the global zone, is listed as an empty name.
            instrument.samples.push_back(zone.target >= 0 ? name_of(h.shdr[static_cast<size_t>(zone.target)]) : "");
            instrument.modulators += zone.mods.last - zone.mods.first;
        }
        contents.instruments.push_back(instrument);
    }
    for (size_t p = 0; p + 1 < h.phdr.size(); ++p) {
        const Bytes& header = h.phdr[p];
        Preset preset{get16(&header[phdr_bank_at]), get16(&header[phdr_program_at]), name_of(header), {}, 0};
        const Range bags = zones(h.phdr, phdr_bag_at, p);
        for (size_t b = bags.first; b < bags.last; ++b) {
            const Zone zone = zone_at(h.pbag, h.pgen, b, gen_instrument);
            preset.instruments.push_back(zone.target >= 0 ? name_of(h.inst[static_cast<size_t>(zone.target)]) : "");
            preset.modulators += zone.mods.last - zone.mods.first;
        }
        contents.presets.push_back(preset);
    }
    return true;
}

// The steps run in order: presets from the notes, the preset zones the notes reach, the instrument
// zones those notes reach, their samples plus stereo partners, renumbering, copying the points,
// then writing the records. The std::map and std::set keys iterate in ascending index order, so
// kept records keep the source order.
bool trim(const Bytes& soundfont, const std::vector<NoteUse>& notes, Bytes& out, std::string& error)
{
    Soundfont font{};
    if (!parse(soundfont, font, error)) {
        return false;
    }
    const Hydra& h = font.hydra;

    // The presets the notes select, in the soundfont's order, with their notes.
    std::map<size_t, std::vector<NoteUse>> preset_notes;
    for (const NoteUse& note : notes) {
        bool found = false;
        // Every preset with that bank and program gets the note, not only the first.
        for (size_t p = 0; p + 1 < h.phdr.size(); ++p) {
            if (get16(&h.phdr[p][phdr_bank_at]) == note.bank && get16(&h.phdr[p][phdr_program_at]) == note.program) {
                preset_notes[p].push_back(note);
                found = true;
            }
        }
        if (!found) {
            error = "the soundfont has no preset for bank " + std::to_string(note.bank) + ", program " +
                    std::to_string(note.program);
            return false;
        }
    }

    // Their zones that a note reaches, and the notes each instrument gets through them.
    std::map<size_t, std::vector<KeptZone>> preset_zones;
    std::map<size_t, std::set<NoteUse>> instrument_notes;
    for (const auto& [preset, played] : preset_notes) {
        const Range bags = zones(h.phdr, phdr_bag_at, preset);
        for (size_t b = bags.first; b < bags.last; ++b) {
            const Zone zone = zone_at(h.pbag, h.pgen, b, gen_instrument);
            if (zone.target < 0) {
                // A zone with no instrument counts as global only as the preset's first zone;
                // anywhere else it is dropped.
                if (b == bags.first) {
                    preset_zones[preset].push_back(KeptZone{zone, -1});  // the global zone
                }
                continue;
            }
            // A zone is kept if any played note falls in its key and velocity ranges. An
            // instrument reached from several zones or presets gets the union of their notes.
            bool reached = false;
            for (const NoteUse& note : played) {
                if (zone.holds(note)) {
                    instrument_notes[static_cast<size_t>(zone.target)].insert(note);
                    reached = true;
                }
            }
            if (reached) {
                preset_zones[preset].push_back(KeptZone{zone, zone.target});
            }
        }
    }
    std::map<size_t, std::vector<KeptZone>> instrument_zones;
    std::set<size_t> samples;
    for (const auto& [instrument, played] : instrument_notes) {
        std::vector<KeptZone>& kept = instrument_zones[instrument];
        const Range bags = zones(h.inst, inst_bag_at, instrument);
        for (size_t b = bags.first; b < bags.last; ++b) {
            const Zone zone = zone_at(h.ibag, h.igen, b, gen_sample);
            if (zone.target < 0) {
                if (b == bags.first) {
                    kept.push_back(KeptZone{zone, -1});
                }
                continue;
            }
            // Only the notes that passed the preset zones are tested here, against the instrument
            // zone's own ranges.
            if (std::any_of(played.begin(), played.end(), [&zone](const NoteUse& note) { return zone.holds(note); })) {
                kept.push_back(KeptZone{zone, zone.target});
                samples.insert(static_cast<size_t>(zone.target));
            }
        }
    }
    // The other half of each stereo pair goes along.
    for (const size_t sample : std::set<size_t>(samples)) {
        const size_t link = get16(&h.shdr[sample][shdr_link_at]);
        const uint16_t type = get16(&h.shdr[sample][44]);
        if ((type & 0x0E) != 0 && link + 1 < h.shdr.size()) {
            samples.insert(link);
        }
    }

    // New indices, in the soundfont's order.
    std::map<size_t, size_t> new_sample;
    // A new index is the position in ascending order: kept samples {3, 7, 8} become 0, 1 and 2.
    for (const size_t sample : samples) {
        new_sample.emplace(sample, new_sample.size());
    }
    std::map<size_t, size_t> new_instrument;
    // instrument_zones has the same keys as instrument_notes, so every instrument a kept preset
    // zone names gets an index.
    for (const auto& entry : instrument_zones) {
        new_instrument.emplace(entry.first, new_instrument.size());
    }

    // The samples' points, each followed by its guard of zero points.
    Bytes smpl;
    Bytes sm24;
    Hydra t;
    for (const size_t sample : samples) {
        Bytes header = h.shdr[sample];
        const uint32_t start = get32(&header[shdr_start_at]);
        const uint32_t end = get32(&header[shdr_end_at]);
        // Each position moves by moved_to - start. With start 1000, end 1500, loop 1100..1400 and
        // moved_to 546, this gives 546, 1046 and loop 646..946, and the next sample starts at 546
        // + 500 + 46 = 1092.
        const uint32_t moved_to = static_cast<uint32_t>(smpl.size() / 2);
        smpl.insert(smpl.end(), font.smpl + size_t{start} * 2, font.smpl + size_t{end} * 2);
        smpl.insert(smpl.end(), size_t{sample_guard} * 2, 0);
        // sm24 holds one byte per point, so it gets the same ranges and guard as smpl.
        if (font.sm24 != nullptr) {
            sm24.insert(sm24.end(), font.sm24 + start, font.sm24 + end);
            sm24.insert(sm24.end(), sample_guard, 0);
        }
        for (const size_t field : {shdr_start_at, shdr_end_at, shdr_loop_start_at, shdr_loop_end_at}) {
            set32(&header[field], get32(&header[field]) - start + moved_to);
        }
        const auto link = new_sample.find(get16(&header[shdr_link_at]));
        // The link is rewritten to the partner's new index; a link to a sample that was not kept
        // becomes 0.
        set16(&header[shdr_link_at], link != new_sample.end() ? static_cast<uint32_t>(link->second) : 0);
        t.shdr.push_back(header);
    }
    // The terminal sample header is copied unchanged.
    t.shdr.push_back(h.shdr.back());

    for (auto& [instrument, kept] : instrument_zones) {
        for (KeptZone& k : kept) {
            k.new_target = k.new_target < 0 ? -1 : static_cast<int>(new_sample.at(static_cast<size_t>(k.new_target)));
        }
        Bytes header = h.inst[instrument];
        // The header's first bag is where write_zones is about to append its zones.
        set16(&header[inst_bag_at], static_cast<uint32_t>(t.ibag.size()));
        t.inst.push_back(header);
        write_zones(kept, h.igen, h.imod, gen_sample, t.ibag, t.igen, t.imod);
    }
    for (auto& [preset, kept] : preset_zones) {
        for (KeptZone& k : kept) {
            k.new_target = k.new_target < 0 ? -1
                                            : static_cast<int>(new_instrument.at(static_cast<size_t>(k.new_target)));
        }
        Bytes header = h.phdr[preset];
        set16(&header[phdr_bag_at], static_cast<uint32_t>(t.pbag.size()));
        t.phdr.push_back(header);
        write_zones(kept, h.pgen, h.pmod, gen_instrument, t.pbag, t.pgen, t.pmod);
    }
    // The terminal records, pointing past the last of each list.
    const auto terminal = [](const Bytes& record, size_t at, std::initializer_list<size_t> values) {
        Bytes copy = record;
        size_t field = at;
        for (const size_t value : values) {
            set16(&copy[field], static_cast<uint32_t>(value));
            field += 2;
        }
        return copy;
    };
    t.phdr.push_back(terminal(h.phdr.back(), phdr_bag_at, {t.pbag.size()}));
    t.inst.push_back(terminal(h.inst.back(), inst_bag_at, {t.ibag.size()}));
    // The terminal bags point one past the last real generator and modulator, where the all-zero
    // terminal records below go.
    t.pbag.push_back(terminal(h.pbag.back(), 0, {t.pgen.size(), t.pmod.size()}));
    t.ibag.push_back(terminal(h.ibag.back(), 0, {t.igen.size(), t.imod.size()}));
    t.pmod.emplace_back(record_sizes[2], 0);
    t.imod.emplace_back(record_sizes[6], 0);
    t.pgen.emplace_back(record_sizes[3], 0);
    t.igen.emplace_back(record_sizes[7], 0);

    Bytes sdta;
    put_chunk(sdta, "smpl", smpl);
    if (font.sm24 != nullptr) {
        put_chunk(sdta, "sm24", sm24);
    }
    Bytes pdta;
    for (int kind = 0; kind < 9; ++kind) {
        put_chunk(pdta, hydra_ids[kind], joined(records(t, kind)));
    }
    // INFO comes first, unchanged, then the rebuilt sdta and pdta lists.
    Bytes body(font.info);
    put_list(body, "sdta", sdta);
    put_list(body, "pdta", pdta);
    out.clear();
    put_id(out, "RIFF");
    // The RIFF size counts the 4-byte "sfbk" form type plus the body.
    put32(out, static_cast<uint32_t>(body.size() + 4));
    put_id(out, "sfbk");
    out.insert(out.end(), body.begin(), body.end());
    error.clear();
    return true;
}

} // namespace trim_soundfont
