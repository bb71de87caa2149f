// Writes the seed corpora of the fuzz targets: small valid files of every variant each
// reader accepts, one folder per reader (bitmap, wav, palette, midi, settings, keys,
// glyphs) under the folder given on the command line.
//
//   make_seeds DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/glyph_file.h"
#include "platform/core/keys.h"
#include "shell/settings.h"
#include "testing/bmp_file.h"
#include "testing/files.h"
#include "testing/glyph_set.h"
#include "testing/key_script_file.h"
#include "testing/midi_file.h"
#include "testing/palette_file.h"
#include "testing/settings_file.h"
#include "testing/wav_file.h"

namespace {

using reef_testing::append;
using reef_testing::BmpFile;
using reef_testing::Bytes;
using reef_testing::chunk;
using reef_testing::format_block;
using reef_testing::midi_file;
using reef_testing::put_be;
using reef_testing::put_code;
using reef_testing::put_le;
using reef_testing::riff_wave;
using reef_testing::Track;

// Set by any write that fails, while the remaining seeds are still written; main turns it into
// exit status 1 once every writer has run.
bool failed = false;

// Writes one seed file through write_file; a failure is reported on stderr and recorded in failed
// rather than stopping the run.
void write(const std::string& path, const Bytes& bytes)
{
    if (!reef_testing::write_file(path, bytes)) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
        failed = true;
    }
}

// Copies the characters of the text and adds no terminating zero, so the file holds exactly the
// string's bytes.
void write_text(const std::string& path, const std::string& text)
{
    write(path, Bytes(text.begin(), text.end()));
}

// --- BMP ----------------------------------------------------------------------------

// A BMP file as image editors write them, the classic layout unless changed: 8 x 4
// pixels of a pattern, a colour table of a pattern, 72 dots an inch.
struct Bmp {
    int32_t width = 8;
    int32_t height = 4;          // negative: top row first
    uint16_t bits = 8;
    uint32_t info_size = 40;     // 40, 108 or 124
    uint32_t colours = 256;      // colour-table entries written (8-bit)
    uint32_t compression = 0;    // 0 plain, 1 RLE8, 3 bit fields
    // Passed on as zero_size_image: the header's image-size field is left at zero, so a reader
    // must work out the pixel block's size itself.
    bool size_image_zero = false;
    // Passed on as zero_offset, so the pixel-offset field is zero and a reader must find the
    // pixels from the headers and table alone.
    bool offset_zero = false;
    uint32_t gap = 0;            // bytes between the colour table and the pixels
    Bytes coded;                 // the pixel block of an RLE8 picture
    // One header overwrite: the four-byte value is written at byte offset at of the finished file.
    struct Patch {
        size_t at;
        uint32_t value;
    };
    std::vector<Patch> junk;     // header fields overwritten afterwards with values that do not fit

    // Fills a BmpFile from the fields, lets it encode the file, then applies the junk patches over
    // the result, so a patch wins over whatever the encoder wrote at that offset.
    Bytes bytes() const
    {
        BmpFile file;
        file.width = width;
        file.height = height;
        file.bits = bits;
        file.info_size = info_size;
        file.compression = compression;
        // 72 dots an inch in the metric unit the header uses: 72 / 0.0254 is about 2834.6, rounded
        // to 2835.
        file.pixels_per_metre = 2835;
        // The used-colours count is written only for an 8-bit picture whose table is short; a full
        // 256-entry table, and any 16- or 24-bit picture, leaves it at zero.
        file.clr_used = bits == 8 && colours != 256 ? colours : 0;
        file.colours = colours;
        std::vector<reef_testing::Rgb> table;
        for (uint32_t i = 0; i < colours; ++i) {
            // The cast wraps each channel into a byte: entry 100 becomes (300 → 44, 155, 500 →
            // 244).
            table.push_back({static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 5)});
        }
        file.table = reef_testing::colour_table(table);
        // A negative height only marks top-down order, so the row count is its magnitude: -4 still
        // gives 4 rows.
        const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
        // Bytes of pixel data in a row before any padding: width 5 at 8 bits gives 5, width 3 at
        // 24 bits gives 9.
        const uint32_t row_bytes = static_cast<uint32_t>(width) * (bits / 8u);
        for (uint32_t y = 0; y < rows; ++y) {
            for (uint32_t i = 0; i < row_bytes; ++i) {
                // The pixel pattern, cut to a byte: row 2, byte 4 holds 3 × 4 + 17 × 2 + 1 = 47.
                file.rows.push_back(static_cast<uint8_t>(3 * i + 17 * y + 1));
            }
        }
        // Only an RLE8 picture takes the coded block; the plain rows above are still built in
        // every case.
        file.raw_pixels = compression == 1 ? coded : Bytes();
        if (compression == 3) {
            // The 5-6-5 masks of red, green and blue in a 16-bit pixel.
            file.masks = {0xF800, 0x07E0, 0x001F};
        }
        file.zero_size_image = size_image_zero;
        file.zero_offset = offset_zero;
        file.gap = gap;
        Bytes out = file.bytes();
        for (const Patch& patch : junk) {
            // The patches go in last, so the header fields hold values that no longer fit the rest
            // of the file.
            reef_testing::set_le(out, patch.at, patch.value, 4);
        }
        return out;
    }
};

// Runs, an odd and an even literal, a move, ends of line and the end of the picture,
// for a 12 x 4 picture.
const Bytes rle_codes = {4, 7, 0, 3, 1, 2, 3, 0, 0, 0, 4, 9, 8, 7, 6, 0, 2, 2, 1, 3, 5, 0, 0, 12, 200, 0, 1};

// Each variant starts from the default 8 x 4, 8-bit Bmp and changes only what its lambda sets, and
// its name becomes the file name.
void write_bitmaps(const std::string& dir)
{
    // The lambdas capture nothing, so each converts to the plain function pointer stored here.
    struct Variant {
        const char* name;
        void (*shape)(Bmp&);
    };
    const Variant variants[] = {
        {"classic_8bit", [](Bmp&) {}},
        {"padded_8bit", [](Bmp& b) { b.width = 5; }},
        {"top_down_8bit", [](Bmp& b) { b.height = -4; }},
        {"size_zero_8bit", [](Bmp& b) { b.width = 7; b.size_image_zero = true; }},
        {"short_table_8bit", [](Bmp& b) { b.colours = 16; }},
        {"offset_zero_8bit", [](Bmp& b) { b.offset_zero = true; }},
        {"header108_8bit", [](Bmp& b) { b.info_size = 108; }},
        {"header124_8bit", [](Bmp& b) { b.info_size = 124; b.colours = 2; }},
        // The size of a sheet of 2 x 2 cells of 6 x 5 pixels with their one-pixel frames
        // (the pattern runs over cells and frames alike).
        {"sheet_8bit", [](Bmp& b) { b.width = 2 * 7 + 1; b.height = 2 * 6 + 1; }},
        {"rle8", [](Bmp& b) { b.width = 12; b.compression = 1; b.coded = rle_codes; }},
        {"rle8_size_zero", [](Bmp& b) { b.width = 12; b.compression = 1; b.coded = rle_codes; b.size_image_zero = true; }},
        {"plain_16bit", [](Bmp& b) { b.bits = 16; }},
        {"padded_top_down_16bit", [](Bmp& b) { b.bits = 16; b.width = 3; b.height = -3; }},
        {"bitfields_16bit", [](Bmp& b) { b.bits = 16; b.compression = 3; }},
        {"bitfields_header108_16bit", [](Bmp& b) { b.bits = 16; b.compression = 3; b.info_size = 108; }},
        {"plain_24bit", [](Bmp& b) { b.bits = 24; b.width = 4; }},
        {"padded_size_zero_24bit", [](Bmp& b) { b.bits = 24; b.width = 3; b.size_image_zero = true; }},
        {"top_down_header124_24bit", [](Bmp& b) { b.bits = 24; b.width = 4; b.height = -2; b.info_size = 124; }},
        // Header fields that do not fit the file, over pictures that are fine (offsets:
        // 10 the pixel offset, 14 the header size, 46 the colour count).
        {"gap_8bit", [](Bmp& b) { b.gap = 8; }},
        {"offset_past_end_8bit", [](Bmp& b) { b.junk = {{10, 0xFFFFFFFFu}}; }},
        {"offset_inside_headers_8bit", [](Bmp& b) { b.junk = {{10, 20}}; }},
        {"header_size_zero_8bit", [](Bmp& b) { b.junk = {{14, 0}}; }},
        {"header_size_unknown_8bit", [](Bmp& b) { b.junk = {{14, 41}}; }},
        {"count_16_full_table_8bit", [](Bmp& b) { b.junk = {{46, 16}}; }},
        {"count_300_8bit", [](Bmp& b) { b.junk = {{46, 300}}; }},
        {"count_0_short_table_8bit", [](Bmp& b) { b.colours = 16; b.junk = {{46, 0}}; }},
        {"every_field_junk_8bit", [](Bmp& b) { b.junk = {{10, 0xFFFFFFFFu}, {14, 0}, {46, 0xFFFFFFFFu}}; }},
        {"rle8_offset_past_end",
         [](Bmp& b) {
             b.width = 12;
             b.compression = 1;
             b.coded = rle_codes;
             // The bad pixel offset lies over an RLE8 picture, so the compressed path also meets
             // it.
             b.junk = {{10, 0xFFFFFFFFu}};
         }},
        {"bitfields_offset_inside_masks_16bit", [](Bmp& b) { b.bits = 16; b.compression = 3; b.junk = {{10, 60}}; }},
        {"header_size_zero_24bit", [](Bmp& b) { b.bits = 24; b.width = 4; b.junk = {{14, 0}}; }},
    };
    // A fresh Bmp for each variant, so no change carries over to the next one.
    for (const Variant& variant : variants) {
        Bmp bmp;
        variant.shape(bmp);
        write(dir + "/" + variant.name + ".bmp", bmp.bytes());
    }
}

// --- WAV ----------------------------------------------------------------------------

Bytes ramp(size_t count, int step = 3)
{
    // One byte per sample, count of them.
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) {
        // Starts at 128 and wraps at 256: with step 3, sample 50 is 128 + 150 = 278, which is
        // stored as 22.
        out[i] = static_cast<uint8_t>(128 + static_cast<int>(i) * step);
    }
    return out;
}

// Like write_text, the terminating zero is left out.
Bytes text(const char* characters)
{
    return Bytes(characters, characters + std::strlen(characters));
}

void write_waves(const std::string& dir)
{
    // The one format block most of the files below share.
    const Bytes format = format_block(1, 11025);
    write(dir + "/plain.wav", riff_wave({chunk("fmt ", format), chunk("data", ramp(200))}));

    Bytes info = text("INFO");
    // A five-byte payload, so the chunk has an odd length.
    const Bytes software = chunk("ISFT", Bytes{'r', 'e', 'e', 'f', 0});  // odd: padded
    info.insert(info.end(), software.begin(), software.end());
    // The LIST chunk sits between fmt and data, so a reader has to skip an unknown chunk before it
    // reaches the samples.
    write(dir + "/list_before_data.wav", riff_wave({chunk("fmt ", format), chunk("LIST", info), chunk("data", ramp(64))}));

    // Both the three-byte junk chunk and the 101-byte data chunk have odd lengths.
    write(dir + "/odd_chunks.wav",
          riff_wave({chunk("fmt ", format), chunk("junk", Bytes{1, 2, 3}), chunk("data", ramp(101))}));

    // The fact value, 100 little-endian, matches the 100 one-byte samples of ramp(100).
    write(dir + "/fact_chunk.wav", riff_wave({chunk("fmt ", format), chunk("fact", Bytes{100, 0, 0, 0}),
                                               chunk("data", ramp(100))}));

    Bytes format18 = format;
    // Appends two zero bytes, making the format block two bytes longer with an extension-size
    // field of zero.
    put_le(format18, 0, 2);
    write(dir + "/format18.wav", riff_wave({chunk("fmt ", format18), chunk("data", ramp(80))}));

    Bytes pcm16;
    for (int i = 0; i < 100; ++i) {
        // Left channel rising, right falling; the low 16 bits of the negative values give two's
        // complement samples: -30000 is written as 0x8AD0.
        put_le(pcm16, static_cast<uint32_t>(i * 600 - 30000), 2);
        put_le(pcm16, static_cast<uint32_t>(30000 - i * 600), 2);
    }
    write(dir + "/pcm16_stereo_22050.wav", reef_testing::pcm_wave(22050, 2, 16, pcm16));

    // The WAVE form is found past another top-level chunk.
    Bytes leading = chunk("JUNK", Bytes(6, 0));
    const Bytes wave = riff_wave({chunk("fmt ", format), chunk("data", ramp(50))});
    leading.insert(leading.end(), wave.begin(), wave.end());
    write(dir + "/leading_chunk.wav", leading);

    // Layouts converted at load: every sample width, more channels, other rates, each a
    // few hundred frames of a sawtooth.
    struct Layout {
        const char* name;
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    const Layout layouts[] = {{"pcm16_stereo_44100", 44100, 2, 16}, {"pcm16_mono_48000", 48000, 1, 16},
                              {"pcm24_stereo_96000", 96000, 2, 24}, {"pcm32_mono_32000", 32000, 1, 32},
                              {"pcm8_mono_8000", 8000, 1, 8},       {"pcm12_three_channels_11025", 11025, 3, 12},
                              {"pcm8_stereo_22050", 22050, 2, 8}};
    for (const Layout& layout : layouts) {
        // Whole bytes per sample, rounded up: 12 bits take 2 bytes, 24 take 3.
        const uint32_t bytes = (layout.bits + 7u) / 8u;
        Bytes samples;
        // Adds frames while one more still fits in 1600 bytes: 24-bit stereo uses 6 bytes a frame,
        // giving 266 frames and 1596 bytes.
        for (uint32_t i = 0; samples.size() + layout.channels * bytes <= 1600; ++i) {
            for (uint16_t c = 0; c < layout.channels; ++c) {
                // A sawtooth of 64 steps, offset by 13 steps between channels; it is scaled to
                // 0-252 for one-byte samples and to 0-64512 for wider ones.
                const uint32_t level = ((i * 7 + c * 13) % 64) * (bytes == 1 ? 4u : 1024u);
                // Wider samples are centred on zero by subtracting 32768 and shifted up into the
                // top bytes of 24- and 32-bit samples; one-byte samples are stored as they are.
                put_le(samples, bytes == 1 ? level : (level - 32768u) << (8 * (bytes - 2)), static_cast<int>(bytes));
            }
        }
        write(dir + "/" + layout.name + ".wav",
              reef_testing::pcm_wave(layout.rate, layout.channels, layout.bits, samples));
    }

    // Files as streaming writers and cut downloads leave them: sizes past the end.
    Bytes cut = riff_wave({chunk("fmt ", format), chunk("data", ramp(120))});
    // The headers still count the 40 bytes that are cut off, so the data chunk claims more than
    // the file holds.
    cut.resize(cut.size() - 40);
    write(dir + "/data_past_the_end.wav", cut);
    Bytes cut_wide = riff_wave({chunk("fmt ", format_block(1, 44100, 2, 16)), chunk("data", ramp(400))});
    cut_wide.resize(cut_wide.size() - 100);
    write(dir + "/pcm16_data_past_the_end.wav", cut_wide);
    // The third argument sets the data chunk's declared size to 0xFFFFFFFF.
    Bytes streamed = riff_wave({chunk("fmt ", format), chunk("data", ramp(90), 0xFFFFFFFF)});
    // Bytes 4-7 are the RIFF size field, set here to all ones as well.
    for (size_t i = 4; i < 8; ++i) {
        streamed[i] = 0xFF;
    }
    write(dir + "/streamed_sizes_unknown.wav", streamed);
    // The data chunk declares 300 bytes and none follow.
    write(dir + "/data_header_only.wav", riff_wave({chunk("fmt ", format), chunk("data", Bytes(), 300)}));
}

// --- Palette files ------------------------------------------------------------------

void write_palettes(const std::string& dir)
{
    PALETTEENTRY colours[256] = {};
    // Channels wrap into a byte, and the flags byte runs through 0-4.
    for (int i = 0; i < 256; ++i) {
        colours[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                  static_cast<uint8_t>(i % 5)};
    }
    const std::string saved = dir + "/saved.pal";
    // Written by the library's own saver, which reports success with 1.
    if (Save_Palette_To_File(saved.c_str(), colours) != 1) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", saved.c_str());
        failed = true;
    }

    std::string spaced;
    for (int i = 0; i < 256; ++i) {
        // Fields are split by tabs and runs of spaces, lines end in CRLF, and the fourth field is
        // 4 throughout.
        spaced += std::to_string(i) + "\t " + std::to_string(255 - i) + "  " + std::to_string(i / 2) + "\t4\r\n";
        // A blank line after records 0, 32, 64 and so on.
        if (i % 32 == 0) {
            spaced += "\n";
        }
    }
    write_text(dir + "/spaced.pal", spaced);

    PALETTEENTRY ten[10] = {};
    for (int i = 0; i < 10; ++i) {
        ten[i] = PALETTEENTRY{static_cast<uint8_t>(i * 20), 1, 2, 3};
    }
    write_text(dir + "/ten_records.pal", reef_testing::palette_file_text(ten, 10));
    // Values outside a byte, signs, 32-bit limits, and a last line of three numbers with no line
    // end.
    write_text(dir + "/wide_values.pal", "\n300 -1 65535 +12\n-2147483648 2147483647 256 0\n1 2 3");
    // The third record holds a word where a number belongs.
    write_text(dir + "/text_after.pal", "\n1 2 3 4\n5 6 7 8\n9 10 eleven 12\n13 14 15 16");
    write_text(dir + "/empty.pal", "");
}

// --- MIDI ---------------------------------------------------------------------------

void write_songs(const std::string& dir)
{
    // A single track: tempo, program change, two overlapping notes, then the end.
    write(dir + "/format0.mid", midi_file({Track()
                                               .tempo(0, 400000)
                                               .program(0, 0, 11)
                                               .note_on(0, 0, 60)
                                               .note_on(8, 0, 64)
                                               .note_off(24, 0, 60)
                                               .note_off(24, 0, 64)
                                               .end(30)}));

    // The second argument, 1, makes this a format 1 file with three tracks; the first carries only
    // the tempo.
    write(dir + "/format1.mid",
          midi_file({Track().tempo(0, 500000).end(0),
                     Track().program(0, 0, 0).note_on(0, 0, 60).note_off(20, 0, 60).end(20),
                     Track().program(0, 9, 0).note_on(4, 9, 36).note_off(12, 9, 36).end(24)},
                    1));

    // Note-ons after the first without their status byte; a note-on of velocity 0 ends a note.
    write(dir + "/running_status.mid", midi_file({Track()
                                                      .note_on(0, 1, 60)
                                                      .event(4, {62, 90})
                                                      .event(8, {64, 80})
                                                      .event(16, {60, 0})
                                                      .event(16, {62, 0})
                                                      .event(16, {64, 0})
                                                      .end(20)}));

    // Standard meta events: track name, text, time signature 4/4, key signature two flats major,
    // SMPTE offset, marker and sequencer-specific.
    write(dir + "/meta_events.mid", midi_file({Track()
                                                   .event(0, {0xFF, 0x03, 0x04, 'r', 'e', 'e', 'f'})
                                                   .event(0, {0xFF, 0x01, 0x02, 'h', 'i'})
                                                   .event(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8})
                                                   .event(0, {0xFF, 0x59, 0x02, 0xFE, 0})
                                                   .event(0, {0xFF, 0x54, 0x05, 0, 0, 0, 0, 0})
                                                   .event(2, {0xFF, 0x06, 0x01, 'A'})
                                                   .event(2, {0xFF, 0x7F, 0x03, 0, 0, 0x41})
                                                   .note_on(2, 0, 67)
                                                   .note_off(12, 0, 67)
                                                   .end(12)}));

    // System-exclusive messages: a whole one, an empty one and one without its F7.
    write(dir + "/sysex.mid", midi_file({Track()
                                             .event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
                                             .event(1, {0xF0, 0x00})
                                             .event(1, {0xF0, 0x02, 0x41, 0x10})
                                             .note_on(2, 0, 60)
                                             .note_off(10, 0, 60)
                                             .end(10)}));

    // Controllers 7 and 64, then polyphonic aftertouch, channel pressure and a pitch bend of 0x50
    // × 128 = 10240, all with their status bytes on channel 2.
    write(dir + "/channel_messages.mid", midi_file({Track()
                                                        .control(0, 2, 7, 100)
                                                        .control(0, 2, 64, 127)
                                                        .program(0, 2, 40)
                                                        .note_on(0, 2, 72)
                                                        .event(2, {0xA2, 72, 50})
                                                        .event(4, {0xD2, 60})
                                                        .event(6, {0xE2, 0x00, 0x50})
                                                        .note_off(10, 2, 72)
                                                        .control(10, 2, 64, 0)
                                                        .end(12)}));

    // A header longer than six bytes, and a chunk of another kind before the track.
    Bytes long_header;
    put_code(long_header, "MThd");
    // A header length of 8 rather than 6.
    put_be(long_header, 8, 4);
    put_be(long_header, 0, 2);
    put_be(long_header, 1, 2);
    put_be(long_header, 48, 2);
    // The two extra bytes that fill the declared length of 8.
    put_be(long_header, 0, 2);
    // An unknown three-byte chunk before the track.
    put_code(long_header, "XTRA");
    put_be(long_header, 3, 4);
    append(long_header, Bytes{1, 2, 3});
    // The whole MTrk chunk with its header, which the builder makes.
    append(long_header, Track().note_on(0, 0, 55).note_off(6, 0, 55).end(6).chunk_bytes());
    write(dir + "/long_header.mid", long_header);
}

// --- Settings files -----------------------------------------------------------------

void write_settings(const std::string& dir)
{
    // As the program writes them: full screen or a window, no scale, the smallest and
    // the largest.
    for (const bool fullscreen : {true, false}) {
        // Two modes times three scales give six files, each written by the program's own settings
        // writer.
        for (const int scale : {0, 1, 16}) {
            DisplaySettings settings;
            settings.fullscreen = fullscreen;
            settings.scale = scale;
            const std::string path = dir + "/written_" + (fullscreen ? "fullscreen" : "window") + "_scale" +
                                     std::to_string(scale) + ".ini";
            std::string error;
            // settings_write returns false and fills error with the reason.
            if (!settings_write(path, settings, error)) {
                std::fprintf(stderr, "make_seeds: cannot write %s: %s\n", path.c_str(), error.c_str());
                failed = true;
            }
        }
    }

    // As a person or a later version may write them.
    using reef_testing::SettingsText;
    // The lambdas change the fields of a default SettingsText; text() then puts the file together.
    struct Variant {
        const char* name;
        void (*shape)(SettingsText&);
    };
    const Variant variants[] = {
        {"true_and_largest_scale", [](SettingsText& t) { t.fullscreen = "true"; t.scale = "16"; }},
        {"false", [](SettingsText& t) { t.fullscreen = "false"; }},
        {"one", [](SettingsText& t) { t.fullscreen = "1"; t.scale = "1"; }},
        {"zero_and_leading_zero", [](SettingsText& t) { t.fullscreen = "0"; t.scale = "09"; }},
        {"crlf", [](SettingsText& t) { t.line_end = "\r\n"; }},
        {"no_spaces", [](SettingsText& t) { t.equals = "="; }},
        {"tabs_and_spaced_section", [](SettingsText& t) { t.equals = " \t=\t "; t.section = "  [ display ]\t"; }},
        {"other_sections_and_keys",
         [](SettingsText& t) {
             t.before = "[audio]\nvolume = 7\n; a comment\n\n";
             t.after = "colour = blue\n[later]\nscale = huge";
         }},
        {"no_scale", [](SettingsText& t) { t.scale = ""; }},
        {"no_fullscreen", [](SettingsText& t) { t.fullscreen = ""; t.scale = "5"; }},
        {"repeated_keys", [](SettingsText& t) { t.after = "scale = 3\nfullscreen = yes"; }},
        {"last_line_open", [](SettingsText& t) { t.last_line_ended = false; }},
        {"no_header", [](SettingsText& t) { t.header = ""; }},
    };
    // A fresh SettingsText for each variant.
    for (const Variant& variant : variants) {
        SettingsText text;
        variant.shape(text);
        write_text(dir + "/" + variant.name + ".ini", text.text());
    }
    // Comments in both the # and ; forms, and no section or key.
    write_text(dir + "/comments_only.ini", "# nothing here yet\n; nor here\n");
    write_text(dir + "/empty.ini", "");
}

// --- Key scripts ----------------------------------------------------------------------

void write_key_scripts(const std::string& dir)
{
    using reef_testing::KeyScriptText;
    // A session as --record writes it: taps, a key let go and pressed again before one
    // pass, diagonals, Escape at the end.
    KeyScriptText recorded;
    // The up and down of LEFT share pass 45.
    recorded.tap(2, "SPACE").tap(4, "ENTER").hold(10, 30, {"RIGHT"}).up(45, "LEFT").down(45, "LEFT");
    recorded.hold(50, 12, {"LEFT", "DOWN"}).down(80, "ESC");
    write_text(dir + "/recorded.keys", recorded.text());

    // Every key of the table, each in one of three cases, down and up in others.
    int count = 0;
    // key_table sets count to the number of entries in the table it returns.
    const platform::KeyInfo* keys = platform::key_table(count);
    KeyScriptText every;
    for (int i = 0; i < count; ++i) {
        const std::string name = reef_testing::key_name_in_case(keys[i].name, i);
        // Each key goes down at pass i + 1 and up at pass i + 2, so its up shares a pass with the
        // next key's down; the direction words alternate their case by index.
        every.change(i + 1, name, i % 2 == 0 ? "down" : "DOWN").change(i + 2, name, i % 3 == 0 ? "Up" : "up");
    }
    write_text(dir + "/every_key.keys", every.text());

    // Comments after lines, blank lines, CRLF ends, tabs.
    KeyScriptText spaced;
    spaced.line_end = "\r\n";
    spaced.separator = " \t ";
    // A trailing comment is given as the last argument of change.
    spaced.comment("into play").blank().change(1, "space", "down", "the title").change(1, "Space", "Up");
    spaced.blank().comment("swim").change(3, "right", "down").change(9, "RIGHT", "up", "stop");
    write_text(dir + "/comments_tabs_crlf.keys", spaced.text());

    // Many keys before one pass, and the last pass a script can name.
    KeyScriptText crowded;
    // Nine keys held for one pass, all starting at pass 7.
    crowded.hold(7, 1, {"LSHIFT", "RSHIFT", "LCTRL", "RALT", "KP_ENTER", "HASH", "BACKSLASH", "OEM_102", "F12"});
    // 2147483647 is the largest signed 32-bit value.
    crowded.down(2147483647, "ESC");
    write_text(dir + "/one_pass_many_keys_last_pass.keys", crowded.text());

    // A player's walk: holds of every length on the arrows.
    const char* arrows[] = {"UP", "RIGHT", "DOWN", "LEFT"};
    KeyScriptText walk;
    // Each hold begins where the previous one ended, because the pass moves on by the hold's
    // length.
    long pass = 10;
    for (int step = 0; step < 40; ++step) {
        // Lengths of 1 + (7 × step mod 23) run from 1 to 23: step 0 gives 1, step 1 gives 8, step
        // 4 gives 7; when both indices match, as in steps 0 and 5, the same arrow is named twice.
        walk.hold(pass, 1 + (step * 7) % 23, {arrows[step % 4], arrows[(step / 4) % 4]});
        pass += 1 + (step * 7) % 23;
    }
    write_text(dir + "/walk.keys", walk.text());

    // Nothing is added, so the file has only what text() writes for an empty script.
    write_text(dir + "/header_only.keys", KeyScriptText().text());
}

// --- Glyph files ----------------------------------------------------------------------

void write_glyph_file(const std::string& path, const platform::GlyphSet& set)
{
    // Encoded by the same glyph_file_encode the program uses.
    write(path, platform::glyph_file_encode(set));
}

void write_glyphs(const std::string& dir)
{
    // As make_glyphs writes the browser's font.
    const platform::GlyphSet rendered = reef_testing::rendered_glyph_set();
    // The set is indexed by byte value, so 256 glyphs are needed; fewer is reported and the file
    // is skipped.
    if (rendered.glyphs.size() != 256) {
        std::fprintf(stderr, "make_seeds: the text service's font is missing (fonts-dejavu-core)\n");
        failed = true;
    } else {
        write_glyph_file(dir + "/rendered.glyphs", rendered);
    }

    // The smallest file: every glyph empty.
    write_glyph_file(dir + "/empty.glyphs", reef_testing::empty_glyph_set());

    // A few glyphs with pixels, placed left of and above the pen and past it.
    platform::GlyphSet few = reef_testing::empty_glyph_set();
    few.glyphs['A'] = reef_testing::patterned_glyph(0, 2, 7, 9, 8);
    few.glyphs['g'] = reef_testing::patterned_glyph(-2, 5, 6, 11, 5);
    few.glyphs[' '] = reef_testing::patterned_glyph(0, 0, 0, 0, 4);
    // Glyphs are indexed by byte, so 0xE9 lies above the ASCII range.
    few.glyphs[0xE9] = reef_testing::patterned_glyph(3, -4, 5, 14, -3);
    write_glyph_file(dir + "/few.glyphs", few);

    // Every field at its ends, the widest and the tallest glyph.
    platform::GlyphSet ends = reef_testing::empty_glyph_set(-32768, 32767);
    ends.glyphs['W'] = reef_testing::patterned_glyph(-32768, 32767, 256, 1, 32767);
    ends.glyphs['I'] = reef_testing::patterned_glyph(32767, -32768, 1, 256, -32768);
    ends.glyphs[255] = reef_testing::patterned_glyph(0, 0, 16, 16, 0);
    write_glyph_file(dir + "/extremes.glyphs", ends);

    // Mask bytes other than 0 and 1: any other value is a set pixel.
    platform::GlyphSet wide_bytes = reef_testing::empty_glyph_set();
    wide_bytes.glyphs['x'] = platform::Glyph{true, 0, 0, 3, 2, 4, {0xFF, 0, 7, 0, 0x80, 2}};
    write_glyph_file(dir + "/mask_bytes.glyphs", wide_bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 marks wrong usage; 1 marks folders or files that could not be made or written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    // The root comes first, before the folders inside it are made.
    const std::string folders[] = {root,
                                   root + "/bitmap",
                                   root + "/wav",
                                   root + "/palette",
                                   root + "/midi",
                                   root + "/settings",
                                   root + "/keys",
                                   root + "/glyphs"};
    for (const std::string& folder : folders) {
        // A folder that cannot be made stops the run before any seed is written.
        if (!reef_testing::make_folder(folder)) {
            std::fprintf(stderr, "make_seeds: cannot make %s\n", folder.c_str());
            return 1;
        }
    }
    // The writers run in turn, each into its own folder; a failure in one leaves the others to
    // run.
    write_bitmaps(root + "/bitmap");
    write_waves(root + "/wav");
    write_palettes(root + "/palette");
    write_songs(root + "/midi");
    write_settings(root + "/settings");
    write_key_scripts(root + "/keys");
    write_glyphs(root + "/glyphs");
    return failed ? 1 : 0;
}
