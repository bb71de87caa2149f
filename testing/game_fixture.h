// Running the game as the player would, headless, on data the test writes itself:
// small pictures with obstacles where the test wants them, plain sprites, short
// sounds and tiny songs, under the names and sheet geometry of the game-data contract
// (app/game_data.h). The game's trace is read back one pass at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/game_data.h"
#include "testing/bmp_file.h"

namespace reef_testing {

// Palette indices of the fixture's pictures: every thing has a colour of its own, so
// a screen tells what is on it.
constexpr uint8_t fixture_water = 1;
constexpr uint8_t fixture_obstacle = game_data::obstacle_index;
constexpr uint8_t fixture_title = 60;
constexpr uint8_t fixture_instructions = 61;
constexpr uint8_t fixture_game_over = 62;
constexpr uint8_t fixture_diver = 40;  // 40..47 by direction
constexpr uint8_t fixture_nuke = 50;
constexpr uint8_t fixture_oil = 51;
constexpr uint8_t fixture_bubble = 52;
constexpr uint8_t fixture_token = 53;

// The one palette of every fixture picture.
std::vector<Rgb> fixture_palette();

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

// Writes a whole data folder; the play background has the given obstacles.
bool write_game_data(const std::string& dir, const std::vector<Box>& obstacles);

// The game program the build made.
const char* game_program();

// One pass of the trace, flattened: "shield", "diver.x", "nuke.1.y", ...
using TracePass = std::map<std::string, long>;

std::vector<TracePass> read_trace(const std::string& path);

struct GameRun {
    int exit_status = -1;
    std::vector<TracePass> trace;  // trace[0] is pass 1
    std::string errors;            // what the game wrote to stderr
};

// Runs the game headless on `data_dir` with the key script `keys`, a trace, and
// `arguments` added; its files in the working folder are named after `name`.
GameRun run_game(const std::string& data_dir, const std::string& keys, const std::string& arguments,
                 const std::string& name);

} // namespace reef_testing
