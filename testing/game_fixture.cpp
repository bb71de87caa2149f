// The game fixture: the data folder it writes, the game run headless, its trace read.
#include "testing/game_fixture.h"

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "testing/files.h"
#include "testing/midi_file.h"
#include "testing/wav_file.h"

namespace reef_testing {
namespace {

// --- Writing the data ------------------------------------------------------------------

// An 8-bit picture on the fixture's palette, `pixels` top row first, as paint programs
// write it: the whole colour table, rows bottom-up.
bool write_picture_file(const std::string& path, int width, int height, const Bytes& pixels)
{
    // bmp_picture builds the picture from the pixels and the fixture palette, and bytes() gives
    // the file's contents.
    return write_file(path, bmp_picture(width, height, pixels, fixture_palette()).bytes());
}

// A sprite sheet laid out as `sheet` says, every cell of its grid filled with `colour`
// (the frames the game cuts and any spare ones alike).
bool write_sheet(const std::string& path, const game_data::SheetLayout& sheet, uint8_t colour)
{
    const int width = sheet.file_width();
    const int height = sheet.file_height();
    // Pixels start at index 0, so the borders between cells keep colour 0.
    Bytes pixels(static_cast<size_t>(width * height), 0);
    for (int row = 0; row < sheet.rows; ++row) {
        for (int column = 0; column < sheet.columns; ++column) {
            for (int y = 0; y < sheet.frame_height; ++y) {
                // Each cell is a frame plus a one-pixel border before it. With frame_height 10,
                // row 2 and y 0 give top 2 * 11 + 1 = 23.
                const int top = row * (sheet.frame_height + 1) + 1 + y;
                // With frame_width 16, column 1 starts at 1 * 17 + 1 = 18.
                const int left = column * (sheet.frame_width + 1) + 1;
                std::fill_n(pixels.begin() + top * width + left, sheet.frame_width, colour);
            }
        }
    }
    return write_picture_file(path, width, height, pixels);
}

// A screen picture of one colour, with the obstacles given.
bool write_screen(const std::string& path, uint8_t colour, const std::vector<Box>& obstacles)
{
    const int width = game_data::picture_width;
    // The whole screen starts in `colour`. Each box is painted over it with its right and bottom
    // edges left out: Box{10, 20, 30, 25} fills rows 20..24 and columns 10..29.
    Bytes pixels(static_cast<size_t>(width * game_data::picture_height), colour);
    for (const Box& box : obstacles) {
        for (int y = box.top; y < box.bottom; ++y) {
            std::fill(pixels.begin() + y * width + box.left, pixels.begin() + y * width + box.right, fixture_obstacle);
        }
    }
    return write_picture_file(path, width, game_data::picture_height, pixels);
}

// A song of one track that keeps silent (so the mixer output carries only the sound
// effects) for `quarter_notes` at 120 beats a minute: a controller change at its start
// and one at its end give it its length.
Bytes silent_song(uint32_t quarter_notes)
{
    // `end` is in ticks at 96 to a quarter note, so 8 quarter notes end at tick 768.
    const uint32_t end = quarter_notes * 96;
    return midi_file({Track().control(0, 0, 7, 100).control(end, 0, 7, 100).end(end)});
}

// --- Reading the trace -----------------------------------------------------------------

void skip_space(const std::string& s, size_t& i)
{
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) {
        ++i;
    }
}

// Parses one JSON-like value of objects, arrays and integers. Each integer is stored in `out`
// under its dotted path: {"diver":{"x":5},"nuke":[{"y":3},{"y":7}]} gives diver.x 5, nuke.0.y 3
// and nuke.1.y 7.
bool parse_value(const std::string& s, size_t& i, const std::string& path, TracePass& out)
{
    skip_space(s, i);
    if (i >= s.size()) {
        return false;
    }
    if (s[i] == '{' || s[i] == '[') {
        const bool object = s[i] == '{';
        const char close = object ? '}' : ']';
        ++i;
        // `index` is the key of an array element; in an object the quoted name replaces it.
        for (int index = 0;; ++index) {
            skip_space(s, i);
            // The closing bracket ends the container, so an empty {} or [] is accepted.
            if (i < s.size() && s[i] == close) {
                ++i;
                return true;
            }
            std::string key = std::to_string(index);
            if (object) {
                if (s[i] != '"') {
                    return false;
                }
                // A key runs to the next '"', and escapes are not read.
                const size_t end = s.find('"', i + 1);
                key = s.substr(i + 1, end - i - 1);
                i = end + 1;
                skip_space(s, i);
                if (s[i] != ':') {
                    return false;
                }
                ++i;
            }
            // Nested keys are joined with '.', and top-level keys stay bare.
            if (!parse_value(s, i, path.empty() ? key : path + "." + key, out)) {
                return false;
            }
            skip_space(s, i);
            // A comma after an element is skipped when present but is not required.
            if (s[i] == ',') {
                ++i;
            }
        }
    }
    char* end = nullptr;
    // The entry is written before the check, so a failed number leaves 0 under its path;
    // read_trace drops such a pass as a whole.
    out[path] = std::strtol(s.c_str() + i, &end, 10);
    if (end == s.c_str() + i) {
        return false;
    }
    // Moves `i` past the digits strtol read.
    i = static_cast<size_t>(end - s.c_str());
    return true;
}

} // namespace

std::vector<Rgb> fixture_palette()
{
    // Every index not named below stays black.
    std::vector<Rgb> colours(256, Rgb{0, 0, 0});
    colours[fixture_water] = Rgb{0, 40, 120};
    colours[fixture_obstacle] = Rgb{200, 60, 60};
    colours[fixture_title] = Rgb{200, 200, 0};
    colours[fixture_instructions] = Rgb{0, 200, 200};
    colours[fixture_game_over] = Rgb{200, 0, 200};
    // Each direction gets its own shade: direction k has green 100 + 10k, so k = 3 gives (255,
    // 130, 0).
    for (int k = 0; k < game_data::diver_directions; ++k) {
        colours[static_cast<size_t>(fixture_diver + k)] = Rgb{255, static_cast<uint8_t>(100 + k * 10), 0};
    }
    colours[fixture_nuke] = Rgb{255, 255, 0};
    colours[fixture_oil] = Rgb{90, 60, 30};
    colours[fixture_bubble] = Rgb{180, 220, 255};
    colours[fixture_token] = Rgb{255, 0, 0};
    colours[250] = Rgb{0, 255, 0};
    return colours;
}

bool write_game_data(const std::string& dir, const std::vector<Box>& obstacles)
{
    // Because the steps are chained with &&, the first failure stops all later writes, and the
    // result is false.
    bool ok = make_folder(dir) && make_folder(dir + "/Graphics") && make_folder(dir + "/Sounds");
    const std::string d = dir + "/";
    ok = ok && write_screen(d + game_data::play_picture, fixture_water, obstacles);
    ok = ok && write_screen(d + game_data::instructions_picture, fixture_instructions, {});
    ok = ok && write_screen(d + game_data::game_over_picture, fixture_game_over, {});
    ok = ok && write_screen(d + game_data::title_picture, fixture_title, {});
    for (int k = 0; k < game_data::diver_directions; ++k) {
        char name[64] = {};
        std::snprintf(name, sizeof name, game_data::diver_sheet_format, k);
        ok = ok && write_sheet(d + name, game_data::diver_sheet, static_cast<uint8_t>(fixture_diver + k));
    }
    ok = ok && write_sheet(d + game_data::nuke_sheet_file, game_data::nuke_sheet, fixture_nuke);
    ok = ok && write_sheet(d + game_data::oil_sheet_file, game_data::oil_sheet, fixture_oil);
    ok = ok && write_sheet(d + game_data::bubble_sheet_file, game_data::bubble_sheet, fixture_bubble);
    ok = ok && write_sheet(d + game_data::token_sheet_file, game_data::token_sheet, fixture_token);
    // Half a second of a square wave.
    Bytes tone(game_data::sound_rate / 2);
    for (size_t i = 0; i < tone.size(); ++i) {
        // The level switches every 20 samples, giving a period of 40 samples, that is sound_rate /
        // 40 Hz. 200 and 56 lie 72 either side of 128, the silent level of unsigned 8-bit samples.
        tone[i] = (i / 20) % 2 == 0 ? 200 : 56;
    }
    ok = ok && write_file(d + game_data::whale_sound, wave_file(tone, game_data::sound_rate));
    ok = ok && write_file(d + game_data::round_end_sound, wave_file(tone, game_data::sound_rate));
    // At 120 beats a minute, 8 quarter notes last four seconds.
    ok = ok && write_file(d + game_data::calm_song, silent_song(8));
    ok = ok && write_file(d + game_data::low_shield_song, silent_song(8));
    return ok;
}

const char* game_program()
{
    // REEF_GAME_BINARY is a macro defined outside this file.
    return REEF_GAME_BINARY;
}

// The trace holds one value per line. Lines that fail to parse, empty ones included, are dropped,
// and an unreadable file gives no passes.
std::vector<TracePass> read_trace(const std::string& path)
{
    std::vector<TracePass> passes;
    const std::string text = read_text(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still read.
        end = end == std::string::npos ? text.size() : end;
        TracePass pass;
        size_t i = 0;
        if (parse_value(text.substr(start, end - start), i, "", pass)) {
            passes.push_back(pass);
        }
        start = end + 1;
    }
    return passes;
}

GameRun run_game(const std::string& data_dir, const std::string& keys, const std::string& arguments,
                 const std::string& name)
{
    const std::string key_file = name + ".keys";
    const std::string trace_file = name + ".trace";
    const std::string error_file = name + ".err";
    write_text(key_file, keys);
    // The old trace is removed so that a run which writes none yields an empty trace rather than
    // the previous run's.
    std::remove(trace_file.c_str());
    const std::string command = std::string(game_program()) + " --headless --data " + data_dir + " --keys " +
                                key_file + " --trace " + trace_file + " " + arguments + " 2>" + error_file;
    GameRun run;
    const int status = std::system(command.c_str());
    // A normal exit gives its exit code, and an end by a signal gives -1.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.trace = read_trace(trace_file);
    run.errors = read_text(error_file);
    return run;
}

} // namespace reef_testing
