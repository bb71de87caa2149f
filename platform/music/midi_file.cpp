// Standard MIDI files: checking a song event by event for what the music engine's
// player can take, and the music file reader (platform/core/audio.h) that reads songs from
// disk. Both music engines use it: FluidSynth's natively, the page's in the browser.
#include "platform/music/midi_file.h"

#include <algorithm>
#include <string>

#include "platform/core/audio.h"
#include "platform/core/fault.h"
#include "platform/core/handles.h"
#include "platform/core/whole_file.h"

namespace platform {

struct MusicLoader {
    std::string directory;
};

namespace {

Handles handles;

uint32_t read_be32(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

uint32_t read_be16(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 8) | at[1];
}

// A variable-length number of at most four bytes, inside [at, end).
bool read_number(const uint8_t*& at, const uint8_t* end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at == end) {
            return false;
        }
        const uint8_t byte = *at++;
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

bool skip(const uint8_t*& at, const uint8_t* end, uint32_t bytes)
{
    if (static_cast<size_t>(end - at) < bytes) {
        return false;
    }
    at += bytes;
    return true;
}

// Meta events the player reads at one length only (it refuses a whole file for one of
// another length); a tempo of 0 would stop its clock, and the song, for ever.
bool meta_fits(uint8_t type, const uint8_t* data, uint32_t length)
{
    switch (type) {
    case 0x2F:
        return length == 0;
    case 0x51:
        return length == 3 && (data[0] | data[1] | data[2]) != 0;
    case 0x54:
        return length == 5;
    case 0x58:
        return length == 4;
    case 0x59:
        return length == 2;
    default:
        return true;
    }
}

// Walks a track's events; false when one runs past the chunk or makes no sense.
bool track_length(const uint8_t* at, const uint8_t* end, int& last_tick)
{
    constexpr uint64_t tick_limit = 0x7FFFFFFF;
    uint64_t tick = 0;
    uint8_t status = 0;
    while (at != end) {
        uint32_t delta = 0;
        if (!read_number(at, end, delta) || at == end) {
            return false;
        }
        tick += delta;
        if (tick > tick_limit) {
            return false;
        }
        const uint8_t lead = *at;
        uint32_t length = 0;
        if (lead == 0xFF) {
            ++at;
            if (at == end) {
                return false;
            }
            const uint8_t type = *at++;
            if (!read_number(at, end, length)) {
                return false;
            }
            const uint8_t* data = at;
            if (!skip(at, end, length) || !meta_fits(type, data, length)) {
                return false;
            }
            status = 0;
            if (type == 0x2F) {
                break;
            }
        } else if (lead == 0xF7) {
            // Sysex sent in packets: the player refuses the whole file for one.
            return false;
        } else if (lead == 0xF0) {
            ++at;
            if (!read_number(at, end, length) || !skip(at, end, length)) {
                return false;
            }
            status = 0;
        } else {
            if ((lead & 0x80) != 0) {
                status = lead;
                ++at;
            }
            if (status < 0x80 || status >= 0xF0) {
                return false;
            }
            const uint8_t kind = status & 0xF0;
            if (!skip(at, end, kind == 0xC0 || kind == 0xD0 ? 1 : 2)) {
                return false;
            }
        }
    }
    last_tick = static_cast<int>(tick);
    return true;
}

} // namespace

bool read_midi_file(const uint8_t* bytes, size_t size, int& last_tick, std::vector<uint8_t>& playable)
{
    if (size < 14 || std::string(reinterpret_cast<const char*>(bytes), 4) != "MThd") {
        return false;
    }
    const uint32_t header_length = read_be32(bytes + 4);
    const uint32_t format = read_be16(bytes + 8);
    const uint32_t tracks = read_be16(bytes + 10);
    const uint32_t division = read_be16(bytes + 12);
    // Timecode divisions and format 2 are beyond the player.
    if (header_length < 6 || header_length > size - 8 || format > 1 || tracks == 0 || division == 0 ||
        (division & 0x8000) != 0) {
        return false;
    }
    size_t at = 8 + header_length;
    uint32_t found = 0;
    last_tick = 0;
    playable.assign(bytes, bytes + 14);
    playable[4] = 0;
    playable[5] = 0;
    playable[6] = 0;
    playable[7] = 6;
    while (found < tracks) {
        if (size - at < 8) {
            return false;
        }
        const uint32_t length = read_be32(bytes + at + 4);
        if (length > size - at - 8) {
            return false;
        }
        if (std::string(reinterpret_cast<const char*>(bytes + at), 4) == "MTrk") {
            int track_end = 0;
            if (!track_length(bytes + at + 8, bytes + at + 8 + length, track_end)) {
                return false;
            }
            last_tick = std::max(last_tick, track_end);
            playable.insert(playable.end(), bytes + at, bytes + at + 8 + length);
            ++found;
        }
        at += 8 + length;
    }
    return true;
}

// --- The music file reader ------------------------------------------------------

MusicLoader* music_loader_create()
{
    if (fault_should_fail("music.loader_create")) {
        return nullptr;
    }
    auto* loader = new MusicLoader;
    handles.add(loader);
    return loader;
}

bool music_loader_set_directory(MusicLoader* loader, const char* directory)
{
    if (handles.live(loader) == nullptr || directory == nullptr || fault_should_fail("music.search_directory")) {
        return false;
    }
    loader->directory = directory;
    return true;
}

bool music_loader_read(MusicLoader* loader, const char* filename, std::vector<uint8_t>& bytes)
{
    if (handles.live(loader) == nullptr || filename == nullptr || *filename == '\0') {
        return false;
    }
    std::string path = filename;
    if (filename[0] != '/' && !loader->directory.empty()) {
        path = loader->directory + "/" + filename;
    }
    return read_whole_file(path.c_str(), music_max_file_bytes, bytes) == WholeFile::read;
}

void music_loader_release(MusicLoader* loader)
{
    if (handles.live(loader) != nullptr) {
        handles.remove(loader);
        delete loader;
    }
}

} // namespace platform
