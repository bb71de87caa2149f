// Key scripts: the keys of a session, one change a line, "PASS KEY down|up", applied
// before that pass; KEY is a key's name in the platform's key table (ESC SPACE ENTER UP
// DOWN LEFT RIGHT, A..Z, 0..9, F1..F12, PAGEUP, ...), and it and down|up are matched in
// any case; '#' starts a comment. Passes never go backwards: a line's pass is the one
// before it or later, and several lines of the same pass change several keys before
// that one pass, in the order they are written (a tap is "down" then "up"). The runner
// replays them with --keys and writes them with --record.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct KeyEvent {
    long pass;
    int scan_code;
    bool down;
};

// The last pass a key script can name, the same on every build (the browser's long is
// 32 bits), so that a script reads alike wherever it is replayed.
constexpr long key_script_last_pass = 2147483647;

// Parses the whole of `text` (named `origin` in messages) into `events`, in the order
// written. False with the first bad line named in `error` ("ORIGIN:LINE: what is
// wrong"), and `events` left as it was.
bool parse_key_script(const std::string& text, const std::string& origin, std::vector<KeyEvent>& events,
                      std::string& error);

// Reads the key script at `path` and parses it (named by `path`); false with the reason
// in `error` when the file cannot be read, is larger than 64 MB, or a line is bad.
bool read_key_script(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

// Writes a key script of the keys as each pass saw them, so that replaying it applies
// every change before the same pass.
struct KeyRecorder;
KeyRecorder* key_recorder_open(const char* path, const char* program_name);
void key_recorder_pass(KeyRecorder& recorder, long pass);
void key_recorder_close(KeyRecorder* recorder);
