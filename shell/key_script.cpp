// Reading and writing key scripts by the names of the platform's key table.
#include "shell/key_script.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/keys.h"
#include "platform/core/whole_file.h"

namespace {

// A line a change, some twenty bytes: a recorded session of many hours, or a soak of
// millions of passes, is a few megabytes. A file far beyond that is not a key script.
constexpr size_t largest_script = size_t{64} << 20;

// A word of the script as a message quotes it: short, and printable whatever the file
// holds.
std::string quoted(const std::string& word)
{
    constexpr size_t longest = 24;
    std::string shown;
    for (size_t i = 0; i < word.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return "\"" + shown + (word.size() > longest ? "...\"" : "\"");
}

// The pass a word names: digits only, 1 to key_script_last_pass.
bool read_pass(const std::string& word, long& pass)
{
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    long value = 0;
    for (const char digit : word) {
        value = value * 10 + (digit - '0');
        if (value > key_script_last_pass) {
            return false;
        }
    }
    pass = value;
    return value >= 1;
}

} // namespace

bool parse_key_script(const std::string& text, const std::string& origin, std::vector<KeyEvent>& events,
                      std::string& error)
{
    std::vector<KeyEvent> parsed;
    std::istringstream lines(text);
    std::string line;
    long previous_pass = 0;
    long previous_line = 0;
    for (long number = 1; std::getline(lines, line); ++number) {
        const std::string where = origin + ":" + std::to_string(number) + ": ";
        line = line.substr(0, line.find('#'));
        if (line.find('\0') != std::string::npos) {
            error = where + "a NUL byte: a key script is text";
            return false;
        }
        std::istringstream words(line);
        std::string pass_text;
        std::string key;
        std::string state;
        std::string extra;
        if (!(words >> pass_text)) {
            continue;
        }
        long pass = 0;
        if (!read_pass(pass_text, pass)) {
            error = where + "the pass is a whole number from 1 to " + std::to_string(key_script_last_pass) + ", not " +
                    quoted(pass_text) + " (lines are PASS KEY down|up)";
            return false;
        }
        if (!(words >> key)) {
            error = where + "a key name and down or up must follow the pass (lines are PASS KEY down|up)";
            return false;
        }
        const platform::KeyInfo* const named = platform::key_by_name(key.c_str());
        if (named == nullptr) {
            error = where + "unknown key " + quoted(key) + " (ESC SPACE ENTER UP DOWN LEFT RIGHT A..Z 0..9 F1..F12 ...)";
            return false;
        }
        if (!(words >> state)) {
            error = where + "down or up must follow the key " + quoted(key) + " (lines are PASS KEY down|up)";
            return false;
        }
        const bool down = strcasecmp(state.c_str(), "down") == 0;
        if (!down && strcasecmp(state.c_str(), "up") != 0) {
            error = where + "a key goes down or up, not " + quoted(state);
            return false;
        }
        if (words >> extra) {
            error = where + "nothing may follow down or up, but " + quoted(extra) + " does (a comment starts with #)";
            return false;
        }
        if (pass < previous_pass) {
            error = where + "pass " + std::to_string(pass) + " comes after pass " + std::to_string(previous_pass) +
                    " (line " + std::to_string(previous_line) + "): passes never go backwards";
            return false;
        }
        previous_pass = pass;
        previous_line = number;
        parsed.push_back(KeyEvent{pass, named->scan_code, down});
    }
    events = std::move(parsed);
    return true;
}

bool read_key_script(const std::string& path, std::vector<KeyEvent>& events, std::string& error)
{
    std::string text;
    int system_error = 0;
    const platform::WholeFile read = platform::read_whole_file(path.c_str(), largest_script, text, &system_error);
    if (read == platform::WholeFile::too_large) {
        error = "cannot read the key script " + path + ": it is larger than " +
                std::to_string(largest_script >> 20) + " MB, more than any key script";
        return false;
    }
    if (read != platform::WholeFile::read) {
        error = "cannot read the key script " + path + ": " + std::strerror(system_error);
        return false;
    }
    return parse_key_script(text, path, events, error);
}

struct KeyRecorder {
    std::FILE* file;
    bool down[256];  // as the recording has it so far
    platform::KeyReader reader;
};

KeyRecorder* key_recorder_open(const char* path, const char* program_name)
{
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return nullptr;
    }
    std::fprintf(file, "# %s key recording: PASS KEY down|up\n", program_name);
    std::fflush(file);
    auto* recorder = new KeyRecorder{file, {}, {}};
    platform::key_reader_start(recorder->reader);
    return recorder;
}

// A recording holds the keys as this pass's Game_Main saw them, so that applying them
// before the same pass replays the session. A press the pass saw is written as one,
// even when the key was already up again (a tap: "down" and "up" at the same pass) or
// still down from before (then "up" and "down"), so the replay presses it too. A pass
// that changed a key leaves the file whole up to it (the page reads it as it grows).
void key_recorder_pass(KeyRecorder& recorder, long pass)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const int scan_code = keys[i].scan_code;
        bool& down = recorder.down[scan_code];
        const platform::KeyLook look = platform::key_reader_look(recorder.reader, scan_code);
        if (look.pressed) {
            if (down) {
                std::fprintf(recorder.file, "%ld %s up\n", pass, keys[i].name);
            }
            std::fprintf(recorder.file, "%ld %s down\n", pass, keys[i].name);
            down = true;
            changed = true;
        }
        if (look.held != down) {
            down = look.held;
            std::fprintf(recorder.file, "%ld %s %s\n", pass, keys[i].name, down ? "down" : "up");
            changed = true;
        }
    }
    if (changed) {
        std::fflush(recorder.file);
    }
}

void key_recorder_close(KeyRecorder* recorder)
{
    if (recorder != nullptr) {
        std::fclose(recorder->file);
        delete recorder;
    }
}
