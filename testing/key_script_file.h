// Key scripts written line by line, the way --record writes them unless told otherwise:
// "PASS KEY down|up", one change a line, opened by a comment. The spacing, the line
// ends and the case of the words can be changed, and comments and blank lines put in.
#pragma once

#include <string>
#include <vector>

namespace reef_testing {

class KeyScriptText {
public:
    std::string separator = " ";  // between the fields
    std::string line_end = "\n";

    KeyScriptText& down(long pass, const std::string& key) { return change(pass, key, "down"); }
    KeyScriptText& up(long pass, const std::string& key) { return change(pass, key, "up"); }
    // Down and up before one pass: the pass sees a press and the key let go.
    KeyScriptText& tap(long pass, const std::string& key) { return down(pass, key).up(pass, key); }
    // `keys` held from pass `from` for `frames` passes: the presses, then the releases.
    KeyScriptText& hold(long from, long frames, const std::vector<std::string>& keys);
    // A line as given: a word for down or up of another case, a comment after it.
    KeyScriptText& change(long pass, const std::string& key, const std::string& state, const std::string& comment = "");
    KeyScriptText& comment(const std::string& text);
    KeyScriptText& blank();

    const std::string& text() const { return text_; }

private:
    std::string text_ = "# key script: PASS KEY down|up\n";
};

// A key's name written in the n-th of three cases: lower, upper or capitalised.
std::string key_name_in_case(const char* name, int n);

} // namespace reef_testing
