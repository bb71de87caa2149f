// trim_soundfont IN.sf2 OUT.sf2 SONG.mid...: writes the soundfont IN cut down to what
// the songs play (tools/trim_soundfont/soundfont.h), for the browser build's music.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/trim_soundfont/soundfont.h"

namespace {

// Replaces the contents of bytes with the whole file, read in 64 KiB blocks. Returns false if the
// file cannot be opened, read or closed; errno is left for the caller's strerror.
bool read_file(const char* path, trim_soundfont::Bytes& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    // fread returns 0 both at end of file and on error, so ferror is what tells them apart.
    const bool read = std::ferror(file) == 0;
    return std::fclose(file) == 0 && read;
}

// A short write or a failing fclose both count as failure; buffered data may only fail to reach
// the file at close.
bool write_file(const char* path, const trim_soundfont::Bytes& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: trim_soundfont IN.sf2 OUT.sf2 SONG.mid...\n");
        return 2;
    }
    // Notes from every song are concatenated. Each song's list is free of repeats, but the same
    // note can appear again from another song.
    std::vector<trim_soundfont::NoteUse> notes;
    for (int i = 3; i < argc; ++i) {
        trim_soundfont::Bytes song;
        std::vector<trim_soundfont::NoteUse> song_notes;
        std::string error;
        if (!read_file(argv[i], song)) {
            std::fprintf(stderr, "trim_soundfont: cannot read %s: %s\n", argv[i], std::strerror(errno));
            return 1;
        }
        if (!trim_soundfont::notes_of_song(song, song_notes, error)) {
            std::fprintf(stderr, "trim_soundfont: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
        notes.insert(notes.end(), song_notes.begin(), song_notes.end());
    }
    trim_soundfont::Bytes font;
    trim_soundfont::Bytes trimmed;
    std::string error;
    // The songs are read and parsed before the soundfont, so a bad song fails before the large
    // font is loaded.
    if (!read_file(argv[1], font)) {
        std::fprintf(stderr, "trim_soundfont: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    if (!trim_soundfont::trim(font, notes, trimmed, error)) {
        std::fprintf(stderr, "trim_soundfont: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!write_file(argv[2], trimmed)) {
        std::fprintf(stderr, "trim_soundfont: cannot write %s\n", argv[2]);
        return 1;
    }
    trim_soundfont::Contents kept;
    // Parses the written bytes again as a check. The output file is already on disk even when this
    // fails.
    if (!trim_soundfont::contents_of(trimmed, kept, error)) {
        std::fprintf(stderr, "trim_soundfont: the trimmed soundfont does not read back: %s\n", error.c_str());
        return 1;
    }
    std::printf("trim_soundfont: %zu presets, %zu instruments, %zu samples, %zu of %zu bytes kept in %s\n",
                kept.presets.size(), kept.instruments.size(), kept.samples.size(), trimmed.size(), font.size(),
                argv[2]);
    return 0;
}
