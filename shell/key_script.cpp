// Reading and writing key scripts by the names of the platform's key table.
#include "shell/key_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/keys.h"

bool parse_key_script(const std::string& text, const std::string& origin, std::vector<KeyEvent>& events,
                      std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string pass_text;
        std::string key;
        std::string state;
        std::string extra;
        if (!(words >> pass_text)) {
            continue;
        }
        const std::string where = origin + ":" + std::to_string(number) + ": ";
        char* end = nullptr;
        const long pass = std::strtol(pass_text.c_str(), &end, 10);
        if (*end != '\0' || pass < 1) {
            error = where + "the pass must be a number from 1 on";
            return false;
        }
        if (!(words >> key >> state) || (words >> extra)) {
            error = where + "expected PASS KEY down|up";
            return false;
        }
        const platform::KeyInfo* const named = platform::key_by_name(key.c_str());
        if (named == nullptr) {
            error = where + "unknown key " + key + " (ESC SPACE ENTER UP DOWN LEFT RIGHT A..Z 0..9 F1..F12 ...)";
            return false;
        }
        if (state != "down" && state != "up") {
            error = where + "a key is down or up, not " + state;
            return false;
        }
        events.push_back(KeyEvent{pass, named->scan_code, state == "down"});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.pass < b.pass; });
    return true;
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
    auto* recorder = new KeyRecorder{file, {}, {}};
    platform::key_reader_start(recorder->reader);
    return recorder;
}

// A recording holds the keys as this pass's Game_Main saw them, so that applying them
// before the same pass replays the session. A press the pass saw is written as one,
// even when the key was already up again (a tap: "down" and "up" at the same pass) or
// still down from before (then "up" and "down"), so the replay presses it too.
void key_recorder_pass(KeyRecorder& recorder, long pass)
{
    int count = 0;
    const platform::KeyInfo* keys = platform::key_table(count);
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
        }
        if (look.held != down) {
            down = look.held;
            std::fprintf(recorder.file, "%ld %s %s\n", pass, keys[i].name, down ? "down" : "up");
        }
    }
}

void key_recorder_close(KeyRecorder* recorder)
{
    if (recorder != nullptr) {
        std::fclose(recorder->file);
        delete recorder;
    }
}
