// The game run as a program, end to end, as a player drives it: the game binary started
// headless with key scripts in and the trace of its state out, on data written by the
// test (obstacles where each test wants them). test_game_in_process runs the game's
// hooks inside the test instead, to arrange sprites between frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game_data.h"
#include "testing/files.h"
#include "testing/game_fixture.h"
#include "testing/png_file.h"

namespace {

using reef_testing::Box;
using reef_testing::GameRun;
using reef_testing::run_game;
using reef_testing::TracePass;

constexpr long title = SCREEN_TITLE;
constexpr long instructions = SCREEN_INSTRUCTIONS;
constexpr long play = SCREEN_PLAY;
constexpr long game_over = SCREEN_GAME_OVER;

// The keys that bring the game from the title into play at pass 2 (Space and Enter in one pass).
const std::string into_play = "1 SPACE down\n1 ENTER down\n2 SPACE up\n2 ENTER up\n";

std::string data_with(const std::string& name, const std::vector<Box>& obstacles)
{
    const std::string dir = "data_" + name;
    EXPECT_TRUE(reef_testing::write_game_data(dir, obstacles));
    return dir;
}

// Key script lines holding `keys` down from pass `from` for `frames` passes: the presses,
// then the releases, as passes in a script never go backwards.
std::string hold(long from, long frames, const std::vector<std::string>& keys)
{
    std::string presses;
    std::string releases;
    for (const std::string& key : keys) {
        presses += std::to_string(from) + " " + key + " down\n";
        releases += std::to_string(from + frames) + " " + key + " up\n";
    }
    return presses + releases;
}

// The game run on data of its own with the given obstacles; the data folder and the
// run's files are named after `name`.
GameRun play_on(const std::string& name, const std::vector<Box>& obstacles, const std::string& keys,
                const std::string& arguments)
{
    return run_game(data_with(name, obstacles), keys, arguments, name);
}

long at(const GameRun& run, long pass, const std::string& key)
{
    const TracePass& p = run.trace.at(static_cast<size_t>(pass - 1));
    const auto it = p.find(key);
    return it == p.end() ? -999999 : it->second;
}

// What the trace must hold: after pass `pass`, `key` reads `value`.
struct State {
    long pass;
    const char* key;
    long value;
};

void expect_states(const GameRun& run, std::initializer_list<State> states)
{
    for (const State& state : states) {
        EXPECT_EQ(state.value, at(run, state.pass, state.key)) << state.key << " after pass " << state.pass;
    }
}

TEST(GameProgramFlow, TitleThenInstructionsThenPlay)
{
    const GameRun run = play_on("flow", {}, "4 SPACE down\n5 SPACE up\n9 ENTER down\n10 ENTER up\n", "--frames 12");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    ASSERT_EQ(12u, run.trace.size());
    for (long pass = 1; pass <= 12; ++pass) {
        EXPECT_EQ(pass, at(run, pass, "pass")) << "each line of the trace names its own pass";
    }
    expect_states(run, {{3, "screen", title}, {4, "screen", instructions}, {8, "screen", instructions},
                        {9, "screen", play},
                        // The first play frame runs in the call that left the instructions.
                        {9, "glow", 5},
                        {8, "glow", reef_testing::fixture_palette()[game_data::obstacle_index].g}});
}

TEST(GameProgramFlow, KeysTappedWithinOnePassAreSeen)
{
    // Down and up before the same pass, as a quick tap between two frames comes: the
    // title sees the Space; an Enter tapped on the title is gone before the
    // instructions ask for it; the instructions see their own tap.
    const std::string data = data_with("tap", {});
    const GameRun run = run_game(data, "3 ENTER down\n3 ENTER up\n5 SPACE down\n5 SPACE up\n"
                                       "8 ENTER down\n8 ENTER up\n",
                                 "--frames 9", "tap");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_states(run, {{4, "screen", title}, {5, "screen", instructions}, {7, "screen", instructions},
                        {8, "screen", play}});
}

TEST(GameProgramFlow, SpaceAndEnterTogetherReachPlayInOneCall)
{
    const GameRun run = play_on("together", {}, into_play, "--frames 3");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    EXPECT_EQ(play, at(run, 1, "screen"));
    EXPECT_EQ(5, at(run, 1, "glow"));
}

TEST(GameProgramFlow, EscapeEndsTheProgramFromEveryScreenWithStatusZero)
{
    const std::string data = data_with("escape", {});
    struct Case {
        const char* name;
        std::string keys;
        long screen;
    };
    const Case cases[] = {
        {"title", "3 ESC down\n", title},
        {"instructions", "2 SPACE down\n3 SPACE up\n5 ESC down\n", instructions},
        {"play", into_play + "5 ESC down\n", play},
    };
    for (const Case& c : cases) {
        const GameRun run = run_game(data, c.keys, "--frames 1000", std::string("escape_") + c.name);
        EXPECT_EQ(0, run.exit_status) << c.name << run.errors;
        ASSERT_FALSE(run.trace.empty()) << c.name;
        // The destroy message posted in the Escape call is handled in the next pass,
        // whose quit message ends the loop one pass later.
        EXPECT_LE(run.trace.size(), 8u) << c.name;
        EXPECT_EQ(c.screen, run.trace.back().at("screen")) << c.name;
    }
}

TEST(GameProgramFlow, MissingDataNeverCrashesAndNamesEachMissingFile)
{
    reef_testing::make_folder("empty_data");
    const GameRun run = run_game("empty_data", into_play + "3 RIGHT down\n", "--frames 40", "empty");
    EXPECT_EQ(0, run.exit_status);
    EXPECT_EQ(40u, run.trace.size());
    EXPECT_NE(std::string::npos, run.errors.find(game_data::play_picture));
    EXPECT_NE(std::string::npos, run.errors.find(game_data::low_shield_song));
    EXPECT_EQ(40 * 2 - 2 * 2, at(run, 40, "diver.x"));
}

TEST(GameProgramFlow, BadOptionsAreRefusedClearlyAndTheLargestGoodValuesTaken)
{
    struct Case {
        const char* arguments;
        int status;
    };
    // `--version` ends a good command line before a window is needed.
    const Case cases[] = {
        {"--headless --frames 0", 2}, {"--headless --frames x", 2}, {"--headless --shot 3", 2},
        {"--headless --bogus", 2},    {"--scale 0", 2},              {"--scale 17", 2},
        {"--data", 2},                {"--scale 16 --version", 0},   {"--windowed --scale 16 --data . --version", 0},
    };
    for (const Case& c : cases) {
        const std::string command = std::string(reef_testing::game_program()) + " " + c.arguments + " >bad.out 2>bad.err";
        const int status = std::system(command.c_str());
        EXPECT_EQ(c.status, WEXITSTATUS(status)) << c.arguments;
    }
    const GameRun bad_keys = play_on("badkeys", {}, "3 JUMP down\n", "--frames 5");
    EXPECT_EQ(2, bad_keys.exit_status);
    EXPECT_NE(std::string::npos, bad_keys.errors.find("JUMP"));
}

// Each --shot saves the screen of its own pass, under the name it was given.
TEST(GameProgramFlow, EachShotSavesTheScreenOfItsPass)
{
    std::remove("shot_title.png");
    std::remove("shot_instructions.png");
    const GameRun run = play_on("shots", {}, "2 SPACE down\n3 SPACE up\n",
                                "--frames 3 --shot 1:shot_title.png --shot 2:shot_instructions.png");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    const std::vector<reef_testing::Rgb> colours = reef_testing::fixture_palette();
    struct Case {
        const char* file;
        uint8_t index;
    };
    for (const Case c : {Case{"shot_title.png", reef_testing::fixture_title},
                         Case{"shot_instructions.png", reef_testing::fixture_instructions}}) {
        const reef_testing::PngPicture png = reef_testing::read_png(c.file);
        ASSERT_EQ(640, png.width) << c.file;
        ASSERT_EQ(480, png.height) << c.file;
        for (const size_t at : {size_t{0}, static_cast<size_t>(240 * 640 + 320), static_cast<size_t>(640 * 480 - 1)}) {
            EXPECT_EQ(colours[c.index].r, png.rgba[at * 4]) << c.file << " pixel " << at;
            EXPECT_EQ(colours[c.index].g, png.rgba[at * 4 + 1]) << c.file << " pixel " << at;
            EXPECT_EQ(colours[c.index].b, png.rgba[at * 4 + 2]) << c.file << " pixel " << at;
        }
    }
}

TEST(GameProgramSteering, EachDirectionMovesTwoPixelsAFrameWithItsAnimation)
{
    struct Case {
        std::vector<std::string> keys;
        int dx, dy;
        long animation;
    };
    // The first matching test wins: opposite keys do not cancel.
    const Case cases[] = {
        {{"RIGHT"}, 2, 0, 0},          {{"RIGHT", "UP"}, 2, -2, 1},  {{"UP"}, 0, -2, 2},
        {{"LEFT", "UP"}, -2, -2, 3},   {{"LEFT"}, -2, 0, 4},          {{"LEFT", "DOWN"}, -2, 2, 5},
        {{"DOWN"}, 0, 2, 6},           {{"RIGHT", "DOWN"}, 2, 2, 7},  {{"RIGHT", "LEFT"}, 2, 0, 0},
        {{"UP", "DOWN"}, 0, -2, 2},    {{"LEFT", "RIGHT", "DOWN"}, -2, 2, 5},
        {{"LEFT", "RIGHT", "UP", "DOWN"}, 2, -2, 1},
    };
    // Out to the middle first, then each case for ten frames.
    std::string keys = into_play + hold(2, 100, {"RIGHT"});
    long pass = 102;
    for (const Case& c : cases) {
        keys += hold(pass, 10, c.keys);
        pass += 10;
    }
    const GameRun run = play_on("steer", {}, keys, "--frames " + std::to_string(pass));
    ASSERT_EQ(0, run.exit_status) << run.errors;
    EXPECT_EQ(200, at(run, 101, "diver.x"));
    EXPECT_EQ(128, at(run, 101, "diver.y"));
    pass = 102;
    for (const Case& c : cases) {
        const long before = pass - 1;
        const long after = pass + 9;
        EXPECT_EQ(10 * c.dx, at(run, after, "diver.x") - at(run, before, "diver.x")) << c.keys.size() << c.keys[0];
        EXPECT_EQ(10 * c.dy, at(run, after, "diver.y") - at(run, before, "diver.y")) << c.keys.size() << c.keys[0];
        EXPECT_EQ(c.animation, at(run, after, "diver.anim")) << c.keys.size() << c.keys[0];
        pass += 10;
    }
}

TEST(GameProgramSteering, StillDiverNeitherMovesNorAnimates)
{
    const GameRun run = play_on("still", {}, into_play + hold(2, 9, {"RIGHT"}), "--frames 40");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    // Animation speed 4: the frame steps once every four moving frames (sequence 0 1 0 2).
    EXPECT_EQ(1, at(run, 5, "diver.frame"));
    EXPECT_EQ(0, at(run, 9, "diver.frame"));
    for (long pass = 12; pass <= 40; ++pass) {
        EXPECT_EQ(at(run, 11, "diver.x"), at(run, pass, "diver.x"));
        EXPECT_EQ(at(run, 11, "diver.frame"), at(run, pass, "diver.frame"));
    }
}

TEST(GameProgramSteering, ScreenEdgesStopOneAxisSoTheDiverSlides)
{
    // At x = 0: left is refused; left and down slides down the edge.
    std::string keys = into_play + hold(2, 5, {"LEFT"}) + hold(7, 5, {"LEFT", "DOWN"});
    // Up to the top edge (y 128 -> 0 in 64 frames), then up and right slides along it.
    keys += hold(12, 80, {"UP"}) + hold(92, 5, {"UP", "RIGHT"});
    // Far right: x stays at 584.
    keys += hold(97, 320, {"RIGHT"});
    const GameRun run = play_on("edges", {}, keys, "--frames 420");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_states(run, {{6, "diver.x", 0}, {6, "diver.y", 128}, {11, "diver.x", 0}, {11, "diver.y", 138},
                        {91, "diver.y", 0}, {96, "diver.y", 0}, {96, "diver.x", 10}, {416, "diver.x", 584}});
}

TEST(GameProgramSteering, ObstaclesStopTheDiverOnBothAxes)
{
    // A reef wall right of the diver's start; its inner rectangle (inset 16) meets it
    // at x 60. Nothing falls this far within the test.
    const std::string keys = into_play + hold(2, 40, {"RIGHT"}) + hold(42, 10, {"RIGHT", "DOWN"}) +
                             hold(52, 10, {"DOWN"});
    const GameRun run = play_on("wall", {{100, 150, 140, 190}}, keys, "--frames 62");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_states(run, {{41, "diver.x", 58}, {41, "diver.y", 128},
                        // Diagonally into the wall: both axes are undone, the diver does not slide.
                        {51, "diver.x", 58}, {51, "diver.y", 128},
                        // Straight down along it is free.
                        {61, "diver.y", 148}});
}

// The falling sprites start at x = Random_Int() % 600 from the library's unseeded
// generator: nuke barrels 583, 286, 177, oil barrels 115, 593, 535, bubble 586, token
// 492; the next respawns take 249, 421, ... Each test checks the positions it relies on.
// The library's sequence (1804289383, 846930886, ...) is the same on every platform, so
// these numbers are hard-coded. Here it is also what the C library's rand() gives, but
// the browser's rand() differs; test_game_in_process checks that the game draws from the
// library.
const char* const library_sequence = "expected from the library's unseeded Random_Int() sequence";

void expect_start_positions(const GameRun& run)
{
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(177, at(run, 1, "nuke.2.x")) << library_sequence;
    EXPECT_EQ(115, at(run, 1, "oil.0.x")) << library_sequence;
    EXPECT_EQ(586, at(run, 1, "bubble.x")) << library_sequence;
    EXPECT_EQ(492, at(run, 1, "token.x")) << library_sequence;
}

// Passes where `key` changed, with the change.
std::vector<std::pair<long, long>> changes(const GameRun& run, const std::string& key, long first, long last)
{
    std::vector<std::pair<long, long>> found;
    for (long pass = first; pass <= last && pass <= static_cast<long>(run.trace.size()); ++pass) {
        const long delta = at(run, pass, key) - at(run, pass - 1, key);
        if (delta != 0) {
            found.emplace_back(pass, delta);
        }
    }
    return found;
}

TEST(GameProgramRules, BarrelsReachingTheReefCostShield)
{
    // Reef under oil barrel 0 (inner columns 131..171) at row 300, under nuke barrel 2
    // (193..233) at row 350. Falling one pixel a frame from -20, their inner rectangles
    // (rows y+16..y+68) reach them in passes 252 and 302.
    const GameRun run = play_on("costs", {{131, 300, 172, 310}, {193, 350, 234, 360}}, into_play, "--frames 320");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_start_positions(run);
    const auto shield = changes(run, "shield", 2, 320);
    ASSERT_EQ(2u, shield.size());
    EXPECT_EQ(std::make_pair(252L, -1L), shield[0]);
    EXPECT_EQ(-20, at(run, 252, "oil.0.y"));
    EXPECT_EQ(std::make_pair(302L, -3L), shield[1]);
    EXPECT_EQ(-20, at(run, 302, "nuke.2.y"));
    EXPECT_EQ(0, at(run, 320, "score"));
}

TEST(GameProgramRules, CaughtBarrelsScoreAndGoBackToTheTop)
{
    // Under oil barrel 0 and wait; then a little further, under nuke barrel 2.
    const GameRun run = play_on("catch", {}, into_play + hold(2, 50, {"RIGHT"}) + hold(90, 20, {"RIGHT"}), "--frames 130");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_start_positions(run);
    const auto score = changes(run, "score", 2, 130);
    ASSERT_EQ(2u, score.size());
    EXPECT_EQ(5, score[0].second);
    EXPECT_EQ(-20, at(run, score[0].first, "oil.0.y"));
    EXPECT_EQ(10, score[1].second);
    EXPECT_EQ(-20, at(run, score[1].first, "nuke.2.y"));
    EXPECT_EQ(game_data::shield_at_start, at(run, 130, "shield"));
}

// Mean absolute level of the captured sound (16-bit stereo at 44,100 Hz) over
// [first, last) play frames of 30 ms.
double loudness(const std::string& wav, long first_frame, long last_frame)
{
    const reef_testing::Bytes bytes = reef_testing::read_file(wav);
    const size_t header = 44;
    const long per_frame = 1323 * 2;  // samples of both channels in 30 ms
    double sum = 0;
    long count = 0;
    for (long i = first_frame * per_frame; i < last_frame * per_frame; ++i) {
        const size_t at_byte = header + static_cast<size_t>(i) * 2;
        if (at_byte + 1 >= bytes.size()) {
            break;
        }
        const auto sample = static_cast<int16_t>(reef_testing::le16(bytes, at_byte));
        sum += std::abs(static_cast<int>(sample));
        ++count;
    }
    return count > 0 ? sum / count : -1;
}

TEST(GameProgramRules, BubbleAddsTwoToTheShieldWithTheWhaleCall)
{
    // A reef along the bottom sends the bubble back up in pass 106, to x 249; the diver
    // swims down and right to meet it on its next fall (the barrels are far above).
    const GameRun run = play_on("bubble", {{0, 470, 640, 480}}, into_play + hold(2, 115, {"RIGHT", "DOWN"}),
                                "--frames 230 --audio bubble.wav");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_start_positions(run);
    EXPECT_EQ(249, at(run, 106, "bubble.x")) << library_sequence;
    const auto shield = changes(run, "shield", 2, 230);
    ASSERT_EQ(1u, shield.size());
    const long caught = shield[0].first;
    EXPECT_EQ(2, shield[0].second);
    EXPECT_EQ(-20, at(run, caught, "bubble.y"));
    // Play frame n covers 30 ms of sound from (n - 1) x 30 ms; the songs here are silent.
    EXPECT_LT(loudness("bubble.wav", 0, caught - 1), 1.0);
    EXPECT_GT(loudness("bubble.wav", caught, caught + 10), 500.0);
}

TEST(GameProgramRules, TokenSpeedsUpTheNextBarrel)
{
    const GameRun run = play_on("token", {{0, 470, 640, 480}},
                                into_play + hold(2, 100, {"RIGHT", "DOWN"}) + hold(102, 100, {"RIGHT"}), "--frames 240");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_start_positions(run);
    EXPECT_EQ(421, at(run, 106, "token.x")) << library_sequence;
    const auto ladder = changes(run, "speedtype", 2, 240);
    ASSERT_EQ(1u, ladder.size());
    const long caught = ladder[0].first;
    EXPECT_EQ(-20, at(run, caught, "token.y"));
    EXPECT_EQ(1, at(run, caught - 1, "oil.0.yv"));
    EXPECT_EQ(2, at(run, caught, "oil.0.yv"));
    EXPECT_EQ(1, at(run, caught, "oil.1.yv"));
}

TEST(GameProgramRules, ShieldUsedUpEndsTheRoundAndEnterStartsTheNext)
{
    // Every barrel meets the reef at row 302 in pass 254; the diver has caught oil
    // barrel 0 first (score 5), so five barrels cost 3+3+3+1+1: the shield goes to -2.
    // (The token, four times faster, meets the reef in passes 64, 128, 192 and 256.)
    const std::string keys = into_play + hold(2, 50, {"RIGHT"}) + "270 ENTER down\n271 ENTER up\n";
    const GameRun run = play_on("round", {{0, 302, 640, 312}}, keys, "--frames 275 --audio round.wav");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_start_positions(run);
    expect_states(run, {{253, "score", 5}, {253, "high", 0}, {253, "screen", play}});
    const long token_x = at(run, 253, "token.x");
    const long token_y = at(run, 253, "token.y");

    expect_states(run, {{254, "screen", game_over}, {254, "shield", game_data::shield_at_start},
                        {254, "score", 0}, {254, "high", 5}, {254, "speedtype", 0}, {254, "diver.x", 0},
                        {254, "diver.y", 128}});
    for (const char* group : {"nuke", "oil"}) {
        for (int i = 0; i < 3; ++i) {
            const std::string barrel = std::string(group) + "." + std::to_string(i);
            EXPECT_EQ(-20, at(run, 254, barrel + ".y")) << barrel;
            EXPECT_EQ(1, at(run, 254, barrel + ".yv")) << barrel;
        }
    }
    expect_states(run, {{254, "bubble.y", -20},
                        // The token is left where it was; it moved once more in the round's last frame.
                        {254, "token.x", token_x}, {254, "token.y", token_y + 4}});

    // Sprites wait while the game-over picture shows; the songs are stopped there.
    expect_states(run, {{269, "screen", game_over}, {260, "song", -1},
                        {269, "nuke.0.y", at(run, 255, "nuke.0.y")}, {270, "screen", play},
                        {270, "nuke.0.y", -19}});
    // The round-end sound starts in the round's last frame.
    EXPECT_GT(loudness("round.wav", 253, 254), 500.0);
}

TEST(GameProgramRules, LowShieldSwitchesToTheSecondSong)
{
    // Two nuke barrels reach the reef: 9 -> 6 in pass 252, 6 -> 3 in pass 302.
    const GameRun run = play_on("songs", {{302, 300, 343, 310}, {193, 350, 234, 360}}, into_play, "--frames 310");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    expect_states(run, {{1, "song", 0}, {252, "shield", 6}, {301, "song", 0}, {302, "shield", 3},
                        {302, "song", 0}, {303, "song", 1}});
}

TEST(GameProgramRules, EntryTwentyNineGlowsOnAHundredAndTwoFrameCycle)
{
    const GameRun run = play_on("glow", {}, into_play, "--frames 250");
    ASSERT_EQ(0, run.exit_status) << run.errors;
    for (long pass = 1; pass <= 250; ++pass) {
        const long phase = pass % 102;
        const long expected = phase <= 51 ? 5 * phase : 5 * (102 - phase);
        EXPECT_EQ(expected, at(run, pass, "glow")) << pass;
    }
}

} // namespace
