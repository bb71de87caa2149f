// Key scripts through the runner, as `--keys FILE` hands them to a program: a bad one
// ends the run with status 2 and a message naming the file, the line and what is
// wrong, before the program's Game_Init; a good one is played key for key, whatever
// case its names are written in, up to the last pass a script can name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <reef/shell/runner.h>
#include <reef/shell/shell.h>

#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "shell/key_script.h"
#include "testing/files.h"
#include "testing/key_script_file.h"

namespace {

int inits = 0;
// The scan codes held as each pass ran, a list per pass.
std::vector<std::vector<int>> held_by_pass;
platform::KeyReader reader{};

struct Outcome {
    int status;
    std::string stderr_text;
};

// Runs the program on the key script at `path` for `frames` passes.
Outcome run_keys(const std::string& path, long frames)
{
    inits = 0;
    held_by_pass.clear();
    const std::string frames_text = std::to_string(frames);
    std::vector<std::string> words = {"keytest", "--headless", "--frames", frames_text, "--keys", path};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    ShellProgram program{};
    program.name = "keytest";
    testing::internal::CaptureStderr();
    const int status = shell_run(static_cast<int>(argv.size()), argv.data(), program);
    return Outcome{status, testing::internal::GetCapturedStderr()};
}

// Runs the program on a key script of `text`.
Outcome run_script(const std::string& text, long frames)
{
    EXPECT_TRUE(reef_testing::write_text("script.keys", text));
    return run_keys("script.keys", frames);
}

struct BadScript {
    const char* what;
    std::string text;
    int line;
    const char* reason;
};

TEST(KeyScriptRun, ABadScriptEndsTheRunBeforeTheProgramStarts)
{
    // A long good beginning: the bad line comes after a thousand good ones, and still
    // nothing of the script is played.
    std::string long_prefix;
    for (int pass = 1; pass <= 1000; ++pass) {
        long_prefix += std::to_string(pass) + (pass % 2 != 0 ? " LEFT down\n" : " LEFT up\n");
    }
    const std::vector<BadScript> cases = {
        {"unknown key", "1 SPACE down\n2 SPAEC up\n", 2, "unknown key \"SPAEC\""},
        {"a key the table lacks", "4 F13 down\n", 1, "unknown key \"F13\""},
        {"pass going backwards", "5 LEFT down\n9 LEFT up\n7 RIGHT down\n", 3,
         "pass 7 comes after pass 9 (line 2): passes never go backwards"},
        {"backwards past comments", "# recorded\n3 UP down\n\n   # a pause\n2 UP up\n", 5,
         "pass 2 comes after pass 3 (line 2)"},
        {"no down or up", "1 SPACE\n", 1, "down or up must follow the key \"SPACE\""},
        {"the pass alone", "12\n", 1, "a key name and down or up must follow the pass"},
        {"key before pass", "SPACE 1 down\n", 1, "the pass is a whole number from 1 to 2147483647, not \"SPACE\""},
        {"pass 0", "0 SPACE down\n", 1, "the pass is a whole number from 1 to 2147483647, not \"0\""},
        {"past the last pass", "2147483648 SPACE down\n", 1, "not \"2147483648\""},
        {"a pass past long's range", "99999999999999999999999 SPACE down\n", 1, "not \"99999999999999999999999\""},
        {"negative pass", "-3 SPACE down\n", 1, "not \"-3\""},
        {"signed pass", "+3 SPACE down\n", 1, "not \"+3\""},
        {"pass in hex", "0x10 SPACE down\n", 1, "not \"0x10\""},
        {"down misspelt", "3 SPACE dwon\n", 1, "a key goes down or up, not \"dwon\""},
        {"up misspelt", "3 SPACE down\n4 SPACE upp\n", 2, "a key goes down or up, not \"upp\""},
        {"pressed instead of down", "3 SPACE pressed\n", 1, "not \"pressed\""},
        {"trailing junk", "3 SPACE down now\n", 1, "nothing may follow down or up, but \"now\" does"},
        {"a second change on one line", "3 SPACE down 4 SPACE up\n", 1, "but \"4\" does"},
        {"a NUL byte", std::string("3 SPACE\0 down\n", 14), 1, "a NUL byte"},
        {"binary junk quoted short", "1 \x01\x02\x03" + std::string(40, 'K') + " down\n", 1,
         "unknown key \"???KKKKKKKKKKKKKKKKKKKKK...\""},
        {"bad line after a thousand good ones", long_prefix + "1001 LEFT sideways\n", 1001, "not \"sideways\""},
    };
    for (const BadScript& bad : cases) {
        SCOPED_TRACE(bad.what);
        const Outcome outcome = run_script(bad.text, 2000);
        EXPECT_EQ(2, outcome.status);
        EXPECT_NE(std::string::npos, outcome.stderr_text.find("/script.keys:" + std::to_string(bad.line) + ": "))
            << outcome.stderr_text;
        EXPECT_NE(std::string::npos, outcome.stderr_text.find(bad.reason)) << outcome.stderr_text;
        EXPECT_EQ(0, inits) << "the program started";
        EXPECT_TRUE(held_by_pass.empty()) << "passes were played";
    }
}

TEST(KeyScriptRun, AScriptThatCannotBeReadIsNamed)
{
    ASSERT_TRUE(reef_testing::make_folder("folder.keys"));
    char here[4096] = {};
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    struct Unreadable {
        std::string path;
        std::string named;  // as the message names it: from where the program started
        const char* reason;
    };
    const Unreadable cases[] = {
        {"missing.keys", std::string(here) + "/missing.keys", "No such file or directory"},
        {"folder.keys", std::string(here) + "/folder.keys", "Is a directory"},
        {"/dev/zero", "/dev/zero", "it is larger than 64 MB, more than any key script"},
    };
    for (const Unreadable& unreadable : cases) {
        SCOPED_TRACE(unreadable.path);
        const Outcome outcome = run_keys(unreadable.path, 5);
        EXPECT_EQ(2, outcome.status);
        EXPECT_NE(std::string::npos,
                  outcome.stderr_text.find("cannot read the key script " + unreadable.named + ": " + unreadable.reason))
            << outcome.stderr_text;
        EXPECT_EQ(0, inits);
    }
    std::remove("folder.keys");
}

// Whether `scan_code` was held at `pass`.
bool held_at(long pass, int scan_code)
{
    const std::vector<int>& held = held_by_pass.at(static_cast<size_t>(pass - 1));
    for (const int code : held) {
        if (code == scan_code) {
            return true;
        }
    }
    return false;
}

// Several changes before one pass, in the order written: a tap, a key let go and pressed
// again at once; a line naming the last pass a script can name is taken, though the run
// ends long before it.
TEST(KeyScriptRun, EqualPassesApplyInOrderAndTheLastPassIsTaken)
{
    const std::string script = "1 SPACE down\n1 SPACE up\n1 LEFT down\n"
                               "3 LEFT up\n3 LEFT down\n3 UP down\n"
                               "4 UP up\n4 LEFT up\n"
                               "2147483647 ESC down\n";
    const Outcome outcome = run_script(script, 5);
    ASSERT_EQ(0, outcome.status) << outcome.stderr_text;
    EXPECT_EQ(1, inits);
    ASSERT_EQ(5u, held_by_pass.size());
    const int left = platform::key_by_name("LEFT")->scan_code;
    const int up = platform::key_by_name("UP")->scan_code;
    const int space = platform::key_by_name("SPACE")->scan_code;
    EXPECT_FALSE(held_at(1, space));
    for (long pass = 1; pass <= 3; ++pass) {
        EXPECT_TRUE(held_at(pass, left)) << pass;
    }
    EXPECT_TRUE(held_at(3, up));
    for (long pass = 4; pass <= 5; ++pass) {
        EXPECT_TRUE(held_by_pass[static_cast<size_t>(pass - 1)].empty()) << pass;
    }
}

// Every key of the table by its name, in lower, upper and mixed case, with down and up
// in any case too: each is held at its own pass, alone (with the key sharing its scan
// code), and let go at the next.
TEST(KeyScriptRun, EveryKeyOfTheTableIsTakenByNameInAnyCase)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    ASSERT_GT(count, 100);
    reef_testing::KeyScriptText script;
    script.separator = "\t ";
    for (int i = 0; i < count; ++i) {
        const std::string name = reef_testing::key_name_in_case(keys[i].name, i);
        script.change(2 * i + 1, name, i % 2 == 0 ? "down" : "DOWN");
        script.change(2 * i + 2, name, i % 2 == 0 ? "Up" : "up");
    }
    const Outcome outcome = run_script(script.text(), 2 * count + 1);
    ASSERT_EQ(0, outcome.status) << outcome.stderr_text;
    ASSERT_EQ(static_cast<size_t>(2 * count + 1), held_by_pass.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(keys[i].name);
        const std::vector<int> expected = {keys[i].scan_code};
        EXPECT_EQ(expected, held_by_pass[static_cast<size_t>(2 * i)]);
        EXPECT_TRUE(held_by_pass[static_cast<size_t>(2 * i + 1)].empty());
    }
}

// A run after a refused script starts clean and plays its own script, and the same
// script played twice plays the same.
TEST(KeyScriptRun, ARunAfterARefusedOneAndARunTwicePlayAlike)
{
    const std::string good = "2 RIGHT down\n3 RIGHT up\n";
    ASSERT_EQ(0, run_script(good, 4).status);
    const std::vector<std::vector<int>> first = held_by_pass;
    const int right = platform::key_by_name("RIGHT")->scan_code;
    const std::vector<std::vector<int>> expected = {{}, {right}, {}, {}};
    EXPECT_EQ(expected, first);

    ASSERT_EQ(2, run_script("2 RIGHT down\n1 RIGHT up\n", 4).status);
    const Outcome again = run_script(good, 4);
    ASSERT_EQ(0, again.status) << again.stderr_text;
    EXPECT_EQ(1, inits);
    EXPECT_EQ(first, held_by_pass);
}

// What --record writes is a script the reader takes: the same key let go and pressed
// again before one pass, and a tap, keep their order.
TEST(KeyScript, TheRecordersOwnLinesAreTakenInOrder)
{
    std::vector<KeyEvent> events = {KeyEvent{9, 1, true}};
    std::string error;
    ASSERT_TRUE(parse_key_script("# test key recording: PASS KEY down|up\n5 LEFT up\n5 LEFT down\n5 SPACE down\n"
                                 "5 SPACE up\n",
                                 "recorded", events, error))
        << error;
    const int left = platform::key_by_name("LEFT")->scan_code;
    const int space = platform::key_by_name("SPACE")->scan_code;
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(left, events[0].scan_code);
    EXPECT_FALSE(events[0].down);
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(space, events[2].scan_code);
    EXPECT_TRUE(events[2].down);
    EXPECT_FALSE(events[3].down);
    for (const KeyEvent& event : events) {
        EXPECT_EQ(5, event.pass);
    }

    // A refused script leaves what the caller had.
    EXPECT_FALSE(parse_key_script("5 LEFT down\n4 LEFT up\n", "bad", events, error));
    EXPECT_EQ(4u, events.size());
}

} // namespace

int Game_Init(void*, int)
{
    ++inits;
    platform::key_reader_start(reader);
    return 1;
}

int Game_Main(void*, int)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    std::vector<int> held;
    for (int i = 0; i < count; ++i) {
        const int scan_code = keys[i].scan_code;
        const bool seen = !held.empty() && held.back() == scan_code;  // HASH shares BACKSLASH's code
        if (!seen && platform::key_reader_look(reader, scan_code).held) {
            held.push_back(scan_code);
        }
    }
    held_by_pass.push_back(held);
    return 1;
}

int Game_Shutdown(void*, int)
{
    return 1;
}
