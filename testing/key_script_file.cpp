// Key scripts line by line.
#include "testing/key_script_file.h"

#include <cctype>

namespace reef_testing {

// Every key goes down at pass `from` before any goes up at `from + frames`, so with frames 0 the
// downs still all come before the ups of that same pass, like tap for several keys at once.
KeyScriptText& KeyScriptText::hold(long from, long frames, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        down(from, key);
    }
    for (const std::string& key : keys) {
        up(from + frames, key);
    }
    return *this;
}

KeyScriptText& KeyScriptText::change(long pass, const std::string& key, const std::string& state,
                                     const std::string& comment)
{
    text_ += std::to_string(pass) + separator + key + separator + state;
    if (!comment.empty()) {
        text_ += separator + "# " + comment;
    }
    text_ += line_end;
    return *this;
}

KeyScriptText& KeyScriptText::comment(const std::string& text)
{
    text_ += "# " + text + line_end;
    return *this;
}

KeyScriptText& KeyScriptText::blank()
{
    text_ += line_end;
    return *this;
}

std::string key_name_in_case(const char* name, int n)
{
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // n % 3 picks the case: 0 lower, 1 upper, 2 only the first character upper; "space" with n
        // 5 gives "Space", and a negative n gives a negative remainder and so all lower.
        const bool upper = n % 3 == 1 || (n % 3 == 2 && i == 0);
        out[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

} // namespace reef_testing
