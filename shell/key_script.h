// Key scripts: the keys of a session, one change a line, "PASS KEY down|up", applied
// before that pass; KEY is a key's name in the platform's key table (ESC SPACE ENTER UP
// DOWN LEFT RIGHT, A..Z, 0..9, F1..F12, PAGEUP, ...) in any case; '#' starts a comment.
// The runner replays them with --keys and writes them with --record.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct KeyEvent {
    long pass;
    int scan_code;
    bool down;
};

// Parses `text` (named `origin` in messages) into `events`, ordered by pass; false with
// the first bad line named in `error`.
bool parse_key_script(const std::string& text, const std::string& origin, std::vector<KeyEvent>& events,
                      std::string& error);

// Writes a key script of the keys as each pass saw them, so that replaying it applies
// every change before the same pass.
struct KeyRecorder;
KeyRecorder* key_recorder_open(const char* path, const char* program_name);
void key_recorder_pass(KeyRecorder& recorder, long pass);
void key_recorder_close(KeyRecorder* recorder);
