// reef_replay, the program under reef_add_replay_test(), run on the game as a test runs
// it: goldens written only when accepted, and then only where they differ; the first
// difference of a trace named by pass and field; screenshots compared by pixel; the
// run's files beside the goldens on a difference, gone once it matches; and a program
// that cannot be run as asked is never compared or accepted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/game_fixture.h"
#include "testing/png_file.h"

namespace {

using reef_testing::read_text;
using reef_testing::write_text;

// The goldens live in this folder; a run that differs leaves its own files beside them, named with
// ".got" before the extension.
const std::string folder = "goldens";
const std::string trace = folder + "/round.jsonl";
const std::string trace_got = folder + "/round.got.jsonl";
const std::string last_shot = folder + "/round-40.png";  // the last pass
const std::string last_shot_got = folder + "/round-40.got.png";
const std::string early_shot = folder + "/round-12.png";
const std::string early_shot_got = folder + "/round-12.got.png";

// Into the first round, then right under the first barrels.
const char* const keys = "1 SPACE down\n1 ENTER down\n2 SPACE up\n2 ENTER up\n2 RIGHT down\n30 RIGHT up\n";

// A status of -1 means the command could not be started or did not exit normally; said holds
// everything it wrote, stdout and stderr together.
struct Outcome {
    int status = -1;
    std::string said;
};

// Runs reef_replay through the shell and collects its output. If popen fails, the Outcome keeps
// status -1 and empty text.
Outcome replay(const std::string& options, bool accept = false)
{
    // The variable is set on the command line in both cases, so the replay never sees a value
    // inherited from the test's own environment. "2>&1" sends error messages into the captured
    // text too.
    const std::string command = std::string(accept ? "REEF_ACCEPT_REPLAYS=1 " : "REEF_ACCEPT_REPLAYS= ") +
                                REEF_REPLAY_BINARY + " " + options + " 2>&1";
    Outcome outcome;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char buffer[4096];
    size_t got = 0;
    // Reads until fread returns 0, which happens at end of output or on an error; either way the
    // text gathered so far is kept.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        outcome.said.append(buffer, got);
    }
    // pclose returns a wait status rather than an exit code. A child killed by a signal is not
    // WIFEXITED and is reported as -1.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The game on the key script, 40 passes, screenshots after passes 12 and 40.
Outcome replay_round(bool accept = false)
{
    // The run's own screenshots go to the work folder "run" (the screenshot test reads
    // "run/shot-40.png" from there), while the goldens and their ".got" files sit under "goldens".
    return replay(std::string("--game ") + reef_testing::game_program() +
                      " --keys round.keys --trace " + trace + " --shot 12 --shot 40 --frames 40 --work run --name round",
                  accept);
}

bool exists(const std::string& path)
{
    // True for anything stat can see, whether a file or a folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Nanosecond modification time, or -1 if the file is missing. Whole seconds would not tell a
// rewrite apart from no write when both runs finish within the same second.
long modified_ns(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec : -1;
}

using reef_testing::PngPicture;
using reef_testing::read_png;
using reef_testing::write_png;

// Accepts one run for the whole suite and keeps its trace and last screenshot in memory. SetUp
// writes them back before each test, so a golden edited by one test never reaches the next.
class Replay : public ::testing::Test {
protected:
    // Goldens accepted from a first run, and kept to put back.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(write_text("round.keys", keys));
        // Accepting writes the goldens. The reads on the next lines depend on this run having
        // succeeded.
        ASSERT_EQ(0, replay_round(true).status);
        accepted_trace = new std::string(read_text(trace));
        accepted_shot = new PngPicture(read_png(last_shot));
    }
    static void TearDownTestSuite()
    {
        delete accepted_trace;
        delete accepted_shot;
    }
    void SetUp() override
    {
        // Only the trace and the pass-40 screenshot are put back. The pass-12 golden stays as the
        // suite's acceptance left it.
        ASSERT_TRUE(write_text(trace, *accepted_trace));
        ASSERT_TRUE(write_png(last_shot, *accepted_shot));
    }
    static std::string* accepted_trace;
    static PngPicture* accepted_shot;
};
std::string* Replay::accepted_trace = nullptr;
PngPicture* Replay::accepted_shot = nullptr;

// This test is outside the Replay fixture on purpose: it deletes the goldens and checks the whole
// cycle, from no golden through acceptance to a matching run.
TEST(ReplayGoldens, AreWrittenOnlyWhenAcceptedAndOnlyWhereTheyDiffer)
{
    ASSERT_TRUE(write_text("round.keys", keys));
    for (const std::string& file : {trace, last_shot, early_shot}) {
        std::remove(file.c_str());
    }
    // No goldens yet: what the run gave lies beside where they go.
    const Outcome first = replay_round();
    // With no golden the run fails with status 1, and its message names the command that accepts
    // it.
    EXPECT_EQ(1, first.status) << first.said;
    EXPECT_NE(std::string::npos, first.said.find("the trace has no golden yet")) << first.said;
    EXPECT_NE(std::string::npos, first.said.find("REEF_ACCEPT_REPLAYS=1 ctest -R round")) << first.said;
    for (const std::string& got : {trace_got, last_shot_got, early_shot_got}) {
        EXPECT_TRUE(exists(got)) << got;
    }
    EXPECT_FALSE(exists(trace) || exists(last_shot) || exists(early_shot));
    const std::string run_trace = read_text(trace_got);
    // One trace line per pass, so 40 passes give 40 newline-ended lines.
    EXPECT_EQ(40u, static_cast<size_t>(std::count(run_trace.begin(), run_trace.end(), '\n')));

    // Accepted: the goldens are the run's, and nothing is left beside them.
    const Outcome accepted = replay_round(true);
    EXPECT_EQ(0, accepted.status) << accepted.said;
    // The accepted golden is byte for byte the earlier run's trace. This only holds because the
    // game replays the same key script deterministically.
    EXPECT_EQ(run_trace, read_text(trace));
    EXPECT_TRUE(exists(last_shot) && exists(early_shot));
    EXPECT_FALSE(exists(trace_got) || exists(last_shot_got) || exists(early_shot_got));

    // The same run matches, says nothing, and a second acceptance rewrites nothing.
    const Outcome again = replay_round();
    EXPECT_EQ(0, again.status);
    // A matching run prints nothing at all, not even a summary.
    EXPECT_EQ("", again.said);
    const long trace_time = modified_ns(trace);
    const long shot_time = modified_ns(last_shot);
    EXPECT_EQ(0, replay_round(true).status);
    // Nothing differs, so acceptance must leave the golden files untouched. An unchanged
    // modification time shows they were not rewritten with the same bytes.
    EXPECT_EQ(trace_time, modified_ns(trace));
    EXPECT_EQ(shot_time, modified_ns(last_shot));
}

// A golden trace edited one way; the run must name the difference.
struct TraceEdit {
    const char* what;
    std::string (*edit)(const std::string& golden);
    const char* said;
};

// Replaces the first match at or after `after`. If there is no match, the text comes back
// unchanged, and the ASSERT_NE in the loop below catches that.
std::string replace_once(const std::string& text, const std::string& from, const std::string& to, size_t after = 0)
{
    std::string edited = text;
    const size_t at = edited.find(from, after);
    return at == std::string::npos ? edited : edited.replace(at, from.size(), to);
}

// Where pass `pass` starts in a trace.
size_t line_start(const std::string& text, int pass)
{
    size_t at = 0;
    for (int line = 1; line < pass; ++line) {
        at = text.find('\n', at) + 1;
    }
    return at;
}

TEST_F(Replay, TheFirstDifferenceOfTheTraceNamesThePassAndTheField)
{
    // Each edit changes the golden, not the run, so messages give the run's value first and the
    // golden's second. For example, "583, golden 584" means the golden was raised to 584. When two
    // fields of pass 8 differ, shield is named because it comes before song, which ends the line.
    const TraceEdit edits[] = {
        {"a nested field", [](const std::string& g) { return replace_once(g, "\"nuke\":[{\"x\":583", "\"nuke\":[{\"x\":584", line_start(g, 12)); },
         "first difference at pass 12: field nuke.0.x is 583, golden 584"},
        {"the first pass", [](const std::string& g) { return replace_once(g, "\"shield\":9", "\"shield\":8"); },
         "first difference at pass 1: field shield is 9, golden 8"},
        {"the last pass", [](const std::string& g) { return replace_once(g, "\"song\":0}", "\"song\":1}", line_start(g, 40)); },
         "first difference at pass 40: field song is 0, golden 1"},
        {"a field the run lacks", [](const std::string& g) { return replace_once(g, "\"glow\":", "\"gleam\":0,\"glow\":", line_start(g, 5)); },
         "first difference at pass 5: field gleam is missing (golden 0)"},
        {"a field the golden lacks", [](const std::string& g) { return replace_once(g, ",\"song\":0}", "}", line_start(g, 6)); },
         "first difference at pass 6: field song is not in the golden (got 0)"},
        {"two fields of one pass",
         [](const std::string& g) {
             const size_t at = line_start(g, 8);
             return replace_once(replace_once(g, ",\"song\":0}", "}", at), "\"shield\":9", "\"shield\":8", at);
         },
         "first difference at pass 8: field shield is 9, golden 8"},
        {"a line that is no JSON", [](const std::string& g) { return replace_once(g, "{\"pass\":3,", "pass three ", line_start(g, 3)); },
         "first difference at pass 3: got {\"pass\":3,"},
        {"a golden one pass short", [](const std::string& g) { return g.substr(0, line_start(g, 40)); },
         "the run went on to pass 40, the golden ends at pass 39"},
        {"a golden one pass longer", [](const std::string& g) { return g + g.substr(line_start(g, 40)); },
         "the run ended after pass 40, the golden goes on to pass 41"},
    };
    for (const TraceEdit& edit : edits) {
        // Each case starts again from the accepted trace, so earlier edits never pile up.
        const std::string golden = edit.edit(*accepted_trace);
        ASSERT_NE(golden, *accepted_trace) << edit.what;
        ASSERT_TRUE(write_text(trace, golden));
        const Outcome outcome = replay_round();
        EXPECT_EQ(1, outcome.status) << edit.what;
        EXPECT_NE(std::string::npos, outcome.said.find(edit.said)) << edit.what << ":\n" << outcome.said;
        // The ".got" trace is the run's own output, which never changed, so it must equal the
        // accepted trace whatever the golden says.
        EXPECT_EQ(*accepted_trace, read_text(trace_got)) << edit.what;
        // Without acceptance a failing run must leave the edited golden exactly as it was written.
        EXPECT_EQ(golden, read_text(trace)) << edit.what << ": the golden was changed";
    }
    // Put right, the run matches and the file beside the golden goes.
    ASSERT_TRUE(write_text(trace, *accepted_trace));
    // A match after a difference must also remove the ".got" file the earlier failing runs left
    // behind.
    EXPECT_EQ(0, replay_round().status);
    EXPECT_FALSE(exists(trace_got));
}

TEST_F(Replay, ScreenshotsAreComparedByPixel)
{
    // Re-encoded by another writer: other bytes, the same pixels.
    ASSERT_NE(read_text(last_shot), read_text("run/shot-40.png"));
    Outcome outcome = replay_round();
    EXPECT_EQ(0, outcome.status) << outcome.said;

    struct Case {
        int x, y;  // the pixel changed
        const char* said;
    };
    const Case cases[] = {
        {0, 0, "1 pixel differs, the first at (0, 0)"},
        {639, 479, "1 pixel differs, the first at (639, 479)"},
    };
    for (const Case& c : cases) {
        PngPicture changed = *accepted_shot;
        // Each pixel takes 4 RGBA bytes in rows of width pixels. The pixel (639, 479) therefore
        // starts at (479 * 640 + 639) * 4 = 1228796.
        uint8_t* pixel = &changed.rgba[static_cast<size_t>((c.y * changed.width + c.x) * 4)];
        // XOR with 0x80 flips the red byte's top bit, so the value changes whatever it was.
        pixel[0] ^= 0x80;
        ASSERT_TRUE(write_png(last_shot, changed));
        outcome = replay_round();
        EXPECT_EQ(1, outcome.status);
        EXPECT_NE(std::string::npos, outcome.said.find("the screenshot after pass 40 differs")) << outcome.said;
        EXPECT_NE(std::string::npos, outcome.said.find(c.said)) << outcome.said;
        // Only the screenshot was changed, so the trace must not be reported.
        EXPECT_EQ(std::string::npos, outcome.said.find("the trace")) << outcome.said;
        // The ".got" screenshot is the run's, which still has the accepted pixels.
        EXPECT_EQ(accepted_shot->rgba, read_png(last_shot_got).rgba);
    }
    // An all-zero 320x240 golden checks that a size mismatch is reported as two sizes, not as
    // pixel differences.
    PngPicture small;
    small.width = 320;
    small.height = 240;
    small.rgba.assign(320u * 240u * 4u, 0);
    ASSERT_TRUE(write_png(last_shot, small));
    outcome = replay_round();
    EXPECT_EQ(1, outcome.status);
    EXPECT_NE(std::string::npos, outcome.said.find("the run's is 640x480, the golden 320x240")) << outcome.said;

    ASSERT_TRUE(write_png(last_shot, *accepted_shot));
    EXPECT_EQ(0, replay_round().status);
    EXPECT_FALSE(exists(last_shot_got));
}

TEST_F(Replay, AProgramThatCannotRunAsAskedIsNeitherComparedNorAccepted)
{
    const std::string game = std::string("--game ") + reef_testing::game_program();
    const std::string goldens = " --trace " + trace + " --work run --name round";
    struct Case {
        const char* what;
        std::string options;
        const char* said;
    };
    // Every case must end with status 2, whether or not acceptance is asked. A missing key script
    // surfaces as the game's own exit status, which the replay passes on in its message.
    const Case cases[] = {
        {"no such program", "--game ./no_such_game --keys round.keys" + goldens, "cannot run ./no_such_game"},
        {"no such key script", game + " --keys no_such.keys" + goldens, "ended with status 2"},
        // A run of 30 passes, whose trace must not be taken for the golden either: the
        // game itself ends with status 2 for the screenshot it could not take.
        {"a screenshot after the end", game + " --keys round.keys --frames 30 --shot 41" + goldens,
         "the run ended after pass 30, before pass 41"},
        {"no golden trace named", game + " --keys round.keys", "usage: reef_replay"},
        {"a pass of 0", game + " --keys round.keys --frames 0" + goldens, "--frames takes a pass number from 1"},
    };
    // Read once before the loop, so every case, accepted or not, is checked against the same
    // golden bytes.
    const std::string golden = read_text(trace);
    for (const Case& c : cases) {
        for (bool accept : {false, true}) {
            const Outcome outcome = replay(c.options, accept);
            EXPECT_EQ(2, outcome.status) << c.what;
            EXPECT_NE(std::string::npos, outcome.said.find(c.said)) << c.what << ":\n" << outcome.said;
            EXPECT_EQ(golden, read_text(trace)) << c.what;
            // A run that could not go as asked must not leave a ".got" trace either.
            EXPECT_FALSE(exists(trace_got)) << c.what;
        }
    }
}

// --- Runs of one script on several backends (--compare) ----------------------------

// A 16-bit stereo PCM WAV file of `samples` (left, right interleaved) at 44,100 a second.
bool write_wav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::string bytes = "RIFF....WAVEfmt ";
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>(value >> (8 * i));
        }
    };
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    bytes += "data";
    // The data size is in bytes, two per sample. For example, 8820 stereo frames are 17640
    // samples, or 35280 bytes.
    put(static_cast<uint32_t>(samples.size() * 2), 4);
    for (const int16_t sample : samples) {
        // The cast to uint16_t keeps a negative sample's two's-complement bits, so put writes -1
        // as FF FF.
        put(static_cast<uint16_t>(sample), 2);
    }
    // The RIFF size counts everything after its own 8 bytes. For 8820 frames that is 44 + 35280 -
    // 8 = 35316.
    const uint32_t riff = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) {
        bytes[4 + static_cast<size_t>(i)] = static_cast<char>(riff >> (8 * i));
    }
    return write_text(path, bytes);
}

// A tone with its own wobble, as a mix of a song might be.
std::vector<int16_t> tone(size_t frames)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        // Left is a 440 Hz tone plus a quieter 97 Hz one, with a peak below 12000, well inside
        // int16. Right is half of left, so the channels are not identical.
        const double t = static_cast<double>(i) / 44100.0;
        const auto value = static_cast<int16_t>(9000.0 * std::sin(2 * 3.14159265 * 440.0 * t) +
                                                3000.0 * std::sin(2 * 3.14159265 * 97.0 * t));
        samples.push_back(value);
        samples.push_back(static_cast<int16_t>(value / 2));
    }
    return samples;
}

// The headless trace is three passes, each with a screen number and two nuke positions. The
// browser cases edit copies of it.
const char* const three_passes =
    "{\"pass\":1,\"screen\":20,\"nuke\":[{\"x\":5,\"y\":230},{\"x\":9,\"y\":10}]}\n"
    "{\"pass\":2,\"screen\":20,\"nuke\":[{\"x\":5,\"y\":231},{\"x\":9,\"y\":233}]}\n"
    "{\"pass\":3,\"screen\":30,\"nuke\":[{\"x\":5,\"y\":232},{\"x\":9,\"y\":234}]}\n";

// Two runs of one script, headless and in the browser, alike but for what a case
// changes of the browser's: the comparison names the first pass and field that
// differ, with each run's value, a screen by its first pixel, mixes by how alike they are.
TEST(CompareRuns, TheFirstDifferenceIsNamedByPassFieldAndEachRunsValue)
{
    struct Case {
        const char* what;
        std::string trace;                  // the browser's trace
        void (*change)(PngPicture& screen);       // of the browser's screen after pass 2
        // tone(8820) is 0.2 seconds of audio at 44100 frames a second.
        std::vector<int16_t> (*mix)();      // the browser's mix; the headless one is tone(8820)
        int status;
        std::vector<std::string> said;
    };
    const auto same_screen = [](PngPicture&) {};
    const auto same_mix = [] { return tone(8820); };
    const std::string alike = three_passes;
    const Case cases[] = {
        {"alike", alike, same_screen, same_mix, 0,
         {"headless and browser play alike: the same 3 passes, the screens after pass 2, the mixes of headless "
          "and browser correlate 1.000000"}},
        {"a field of one pass", replace_once(alike, "\"y\":233", "\"y\":234"), same_screen, same_mix, 1,
         {"the traces of headless and browser differ at pass 2: nuke.1.y headless 233, browser 234"}},
        {"the first of two fields", replace_once(replace_once(alike, "\"y\":234", "\"y\":235"), "\"screen\":30",
                                                 "\"screen\":20"),
         same_screen, same_mix, 1, {"differ at pass 3: screen headless 30, browser 20"}},
        {"a field the browser lacks", replace_once(alike, ",\"screen\":20", "", alike.find("\"pass\":2")),
         same_screen, same_mix, 1, {"differ at pass 2: screen headless 20, not in browser"}},
        {"a run that ended early", alike.substr(0, alike.find("{\"pass\":3")), same_screen, same_mix, 1,
         {"differ at pass 3: browser ended after pass 2, headless went on to pass 3"}},
        {"a line that is no JSON", replace_once(alike, "{\"pass\":1,", "pass one "), same_screen, same_mix, 1,
         {"differ at pass 1: headless {\"pass\":1,", "\n    browser pass one "}},
        {"the last pixel of a screen", alike, [](PngPicture& screen) { screen.rgba[screen.rgba.size() - 4] ^= 0x40; },
         same_mix, 1, {"the screens after pass 2 of headless and browser differ: 1 pixel differs, the first at (7, 5): "
                       "headless #000000, browser #400000"}},
        {"a mix a sample late",
         alike, same_screen,
         [] {
             // Delays the mix by one stereo frame (two zero samples) and drops the last frame, so
             // the length stays 8820 frames. Only the correlation falls, to a value the message
             // prints starting with 0.9.
             std::vector<int16_t> late = tone(8820);
             late.insert(late.begin(), {0, 0});
             late.resize(late.size() - 2);
             return late;
         },
         1, {"the mixes of headless and browser differ: they correlate 0.9"}},
        {"a mix cut short", alike, same_screen, [] { return tone(8000); }, 1,
         {"over 8820 and 8000 frames"}},
        {"a silent mix", alike, same_screen, [] { return std::vector<int16_t>(8820 * 2, 0); }, 1,
         {"they correlate 0.000000"}},
    };
    PngPicture screen;
    screen.width = 8;
    screen.height = 6;
    screen.rgba.assign(8u * 6u * 4u, 0);
    // Index 3 and every fourth byte after it is alpha. The base screen is opaque black.
    for (size_t at = 3; at < screen.rgba.size(); at += 4) {
        screen.rgba[at] = 255;
    }
    ASSERT_EQ(0, system("mkdir -p runs/headless runs/browser"));
    ASSERT_TRUE(write_text("runs/headless/trace.jsonl", three_passes));
    ASSERT_TRUE(write_png("runs/headless/shot-2.png", screen));
    ASSERT_TRUE(write_wav("runs/headless/mix.wav", tone(8820)));
    // Each case rewrites all three of the browser's files, so nothing from the previous case
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_text("runs/browser/trace.jsonl", c.trace));
        PngPicture changed = screen;
        c.change(changed);
        ASSERT_TRUE(write_png("runs/browser/shot-2.png", changed));
        ASSERT_TRUE(write_wav("runs/browser/mix.wav", c.mix()));
        const Outcome outcome = replay("--compare runs/headless runs/browser");
        EXPECT_EQ(c.status, outcome.status) << outcome.said;
        for (const std::string& said : c.said) {
            EXPECT_NE(std::string::npos, outcome.said.find(said)) << outcome.said;
        }
    }

    // A third run is held to the first as the second is; a folder without a trace, or a
    // comparison of one run, compares nothing.
    ASSERT_EQ(0, system("mkdir -p runs/window"));
    // Only pass 3's first nuke x changes, and the window folder gets no screenshot. The browser
    // files are reset to match headless, so every difference belongs to the window run.
    ASSERT_TRUE(write_text("runs/window/trace.jsonl", replace_once(alike, "\"x\":5,\"y\":232", "\"x\":4,\"y\":232")));
    ASSERT_TRUE(write_text("runs/browser/trace.jsonl", alike));
    ASSERT_TRUE(write_png("runs/browser/shot-2.png", screen));
    ASSERT_TRUE(write_wav("runs/browser/mix.wav", tone(8820)));
    Outcome outcome = replay("--compare runs/headless runs/browser runs/window");
    EXPECT_EQ(1, outcome.status);
    EXPECT_NE(std::string::npos, outcome.said.find("headless and window differ at pass 3: nuke.0.x headless 5, window 4"))
        << outcome.said;
    EXPECT_NE(std::string::npos, outcome.said.find("pass 2 of headless and window differ: window has no screenshot"))
        << outcome.said;
    // Each further run is compared with the first, so a matching browser run is never mentioned.
    EXPECT_EQ(std::string::npos, outcome.said.find("headless and browser")) << outcome.said;
    outcome = replay("--compare runs/headless runs/nowhere");
    // A folder without a trace is a run that cannot be compared, reported with status 2 like the
    // other setup failures.
    EXPECT_EQ(2, outcome.status);
    EXPECT_NE(std::string::npos, outcome.said.find("runs/nowhere holds no trace.jsonl")) << outcome.said;
    EXPECT_EQ(2, replay("--compare runs/headless").status);
}

} // namespace
