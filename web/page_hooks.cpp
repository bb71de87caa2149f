// What the page asks of the program besides its audio: every pass's trace line as the
// pass ends (the page keeps them: reef.state(), reef.trace()), and whether a key script
// is good, read by the runner's own reader before the page starts again to replay it.
#include <emscripten.h>

#include <string>
#include <vector>

#include "shell/key_script.h"
#include "shell/trace_follower.h"

namespace {

EM_JS(void, tell_page_pass_ended, (long pass, const char* line, int length), {
    if (Module.onPassEnd) {
        Module.onPassEnd(pass, UTF8ToString(line, length));
    }
});

void pass_ended(long pass, const std::string& line)
{
    tell_page_pass_ended(pass, line.data(), static_cast<int>(line.size()));
}

// The page follows the trace from the program's first pass on.
[[maybe_unused]] const bool following = [] {
    shell_follow_trace(pass_ended);
    return true;
}();

} // namespace

// Null when `text` is a good key script; else what is wrong with it, the line named as
// "ORIGIN:LINE: ...". Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* reef_web_check_key_script(const char* text, const char* origin)
{
    static std::string error;
    std::vector<KeyEvent> events;
    error.clear();
    if (text == nullptr || origin == nullptr) {
        error = "no key script";
        return error.c_str();
    }
    return parse_key_script(text, origin, events, error) ? nullptr : error.c_str();
}
