// reef_replay: runs a program on the library headless on a key script and compares its
// trace and screenshots with golden files; what reef_add_replay_test() runs as a test.
//
//   reef_replay --game PROGRAM --keys FILE --trace GOLDEN.jsonl [--shot PASS]...
//               [--frames N] [--work DIR] [--name NAME] [--accept] [-- PROGRAM'S OWN OPTIONS]
//
// The run's own trace and screenshots are written into DIR (default: the current
// folder); the golden files are only read, unless they are accepted.
//
// The golden screenshot of pass P lies beside the golden trace, named after it:
// round.jsonl and round-120.png. On a difference the run's own file is written beside
// its golden with .got before the extension (round.got.jsonl, round-120.got.png), and
// the first difference of the trace is named by pass and field. With
// REEF_ACCEPT_REPLAYS=1 in the environment (or --accept) the run's files become the
// goldens instead. Exit status: 0 when everything matches (or was accepted), 1 when
// something differs, 2 when the program could not be run as asked.
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game;
    std::string keys;
    fs::path trace;
    std::vector<long> shots;
    long frames = 0;
    fs::path work;
    std::string name;
    bool accept = false;
    std::vector<std::string> game_options;
};

std::string name_for_messages = "reef_replay";

void say(const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", name_for_messages.c_str(), text.c_str());
}

// round.jsonl -> round.got.jsonl
fs::path got_path(const fs::path& golden)
{
    return golden.parent_path() / (golden.stem().string() + ".got" + golden.extension().string());
}

fs::path shot_golden(const fs::path& trace, long pass)
{
    return trace.parent_path() / (trace.stem().string() + "-" + std::to_string(pass) + ".png");
}

bool parse_long(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value > 0;
}

const char* const usage =
    "usage: reef_replay --game PROGRAM --keys FILE --trace GOLDEN [--shot PASS]... [--frames N]\n"
    "                   [--work DIR] [--name NAME] [--accept] [-- PROGRAM'S OWN OPTIONS]\n";

// False after saying what is wrong.
bool read_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            options.game_options.assign(argv + i + 1, argv + argc);
            break;
        }
        if (arg == "--accept") {
            options.accept = true;
            continue;
        }
        if (i + 1 >= argc) {
            say(arg + " takes a value");
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        if (arg == "--game") {
            options.game = value;
        } else if (arg == "--keys") {
            options.keys = value;
        } else if (arg == "--trace") {
            options.trace = value;
        } else if (arg == "--work") {
            options.work = value;
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--shot" || arg == "--frames") {
            if (!parse_long(value, number)) {
                say(arg + " takes a pass number from 1, not \"" + value + "\"");
                return false;
            }
            if (arg == "--shot") {
                options.shots.push_back(number);
            } else {
                options.frames = number;
            }
        } else {
            say("unknown option " + arg);
            return false;
        }
    }
    if (options.game.empty() || options.keys.empty() || options.trace.empty()) {
        std::fputs(usage, stderr);
        return false;
    }
    const char* accept = std::getenv("REEF_ACCEPT_REPLAYS");
    options.accept = options.accept || (accept != nullptr && *accept != '\0' && std::strcmp(accept, "0") != 0);
    return true;
}

// Runs the program and waits for it; its output goes where ours goes.
bool run_program(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        say(std::string("cannot start ") + arguments[0] + ": " + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: cannot run %s: %s\n", name_for_messages.c_str(), argv[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            say(std::string("lost ") + arguments[0] + ": " + std::strerror(errno));
            return false;
        }
    }
    if (WIFSIGNALED(status)) {
        say(arguments[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        say(arguments[0] + " ended with status " + std::to_string(WEXITSTATUS(status)));
        return false;
    }
    return true;
}

std::vector<std::string> read_lines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// --- One trace line as fields --------------------------------------------------------

// The scalar values of a JSON text in order, each under its path: {"a":{"b":[1,2]}}
// gives a.b.0 = 1 and a.b.1 = 2. Strings keep their quotes.
class JsonFields {
public:
    explicit JsonFields(const std::string& text) : text_(text) {}

    // False when the text is not one JSON value.
    bool read(std::vector<std::pair<std::string, std::string>>& fields)
    {
        fields_ = &fields;
        return value("") && (skip_space(), at_ == text_.size());
    }

private:
    void skip_space()
    {
        while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) != nullptr) {
            ++at_;
        }
    }

    bool string(std::string& out)
    {
        const size_t start = at_++;
        while (at_ < text_.size() && text_[at_] != '"') {
            at_ += text_[at_] == '\\' ? 2 : 1;
        }
        if (at_ >= text_.size()) {
            return false;
        }
        ++at_;
        out = text_.substr(start, at_ - start);
        return true;
    }

    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
    }

    bool value(const std::string& path)
    {
        skip_space();
        if (at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            return members(path, c == '{');
        }
        std::string scalar;
        if (c == '"') {
            if (!string(scalar)) {
                return false;
            }
        } else {
            const size_t start = at_;
            while (at_ < text_.size() && std::strchr(",]} \t\r\n", text_[at_]) == nullptr) {
                ++at_;
            }
            scalar = text_.substr(start, at_ - start);
            if (scalar.empty()) {
                return false;
            }
        }
        fields_->emplace_back(path, scalar);
        return true;
    }

    bool members(const std::string& path, bool object)
    {
        const char close = object ? '}' : ']';
        ++at_;
        skip_space();
        if (at_ < text_.size() && text_[at_] == close) {
            ++at_;
            fields_->emplace_back(path, object ? "{}" : "[]");
            return true;
        }
        for (int index = 0;; ++index) {
            std::string key = std::to_string(index);
            if (object) {
                skip_space();
                if (at_ >= text_.size() || text_[at_] != '"' || !string(key)) {
                    return false;
                }
                key = key.substr(1, key.size() - 2);
                skip_space();
                if (at_ >= text_.size() || text_[at_++] != ':') {
                    return false;
                }
            }
            if (!value(join(path, key))) {
                return false;
            }
            skip_space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == close) {
                ++at_;
                return true;
            }
            return false;
        }
    }

    const std::string& text_;
    size_t at_ = 0;
    std::vector<std::pair<std::string, std::string>>* fields_ = nullptr;
};

std::string shortened(const std::string& line)
{
    return line.size() <= 160 ? line : line.substr(0, 157) + "...";
}

// What differs between two lines of a trace: the first field, in the golden's order, for
// JSON lines; the lines themselves otherwise.
std::string line_difference(const std::string& got, const std::string& golden)
{
    std::vector<std::pair<std::string, std::string>> got_fields;
    std::vector<std::pair<std::string, std::string>> golden_fields;
    if (JsonFields(got).read(got_fields) && JsonFields(golden).read(golden_fields)) {
        const std::map<std::string, std::string> got_by_path(got_fields.begin(), got_fields.end());
        const std::map<std::string, std::string> golden_by_path(golden_fields.begin(), golden_fields.end());
        for (const auto& [path, expected] : golden_fields) {
            const auto found = got_by_path.find(path);
            if (found == got_by_path.end()) {
                return "field " + path + " is missing (golden " + expected + ")";
            }
            if (found->second != expected) {
                return "field " + path + " is " + found->second + ", golden " + expected;
            }
        }
        for (const auto& [path, value] : got_fields) {
            if (golden_by_path.count(path) == 0) {
                return "field " + path + " is not in the golden (got " + value + ")";
            }
        }
        return "the same fields, written otherwise: got " + shortened(got);
    }
    return "got " + shortened(got) + "\n    golden " + shortened(golden);
}

// Empty when the traces match; else what differs, the first difference first.
std::string trace_difference(const std::vector<std::string>& got, const std::vector<std::string>& golden)
{
    size_t first = 0;
    while (first < got.size() && first < golden.size() && got[first] == golden[first]) {
        ++first;
    }
    if (first == got.size() && first == golden.size()) {
        return "";
    }
    size_t differing = 0;
    for (size_t i = first; i < got.size() && i < golden.size(); ++i) {
        differing += got[i] != golden[i] ? 1 : 0;
    }
    std::string text;
    if (first < got.size() && first < golden.size()) {
        text = "first difference at pass " + std::to_string(first + 1) + ": " + line_difference(got[first], golden[first]);
        text += "\n    " + std::to_string(differing) + " of the " +
                std::to_string(std::min(got.size(), golden.size())) + " passes in both " +
                (differing == 1 ? "differs" : "differ");
    }
    if (got.size() != golden.size()) {
        text += text.empty() ? "" : "\n    ";
        text += got.size() < golden.size()
                    ? "the run ended after pass " + std::to_string(got.size()) + ", the golden goes on to pass " +
                          std::to_string(golden.size())
                    : "the run went on to pass " + std::to_string(got.size()) + ", the golden ends at pass " +
                          std::to_string(golden.size());
    }
    return text;
}

// --- Screenshots ---------------------------------------------------------------------

struct Picture {
    bool read = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Pixels, not bytes: the same picture may be compressed differently by another zlib.
Picture read_png(const fs::path& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return picture;
    }
    picture.read = true;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

std::string colour(const uint8_t* pixel)
{
    char text[8] = {};
    std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel[0], pixel[1], pixel[2]);
    return text;
}

// Empty when the pictures are the same; else what differs.
std::string picture_difference(const Picture& got, const Picture& golden)
{
    if (!golden.read) {
        return "the golden is not a PNG file";
    }
    if (got.width != golden.width || got.height != golden.height) {
        return "the run's is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", the golden " +
               std::to_string(golden.width) + "x" + std::to_string(golden.height);
    }
    long differing = 0;
    size_t first = 0;
    for (size_t at = 0; at < got.rgba.size(); at += 4) {
        if (std::memcmp(&got.rgba[at], &golden.rgba[at], 4) != 0) {
            first = differing == 0 ? at : first;
            ++differing;
        }
    }
    if (differing == 0) {
        return "";
    }
    const size_t pixel = first / 4;
    const size_t width = static_cast<size_t>(got.width);
    return std::to_string(differing) + (differing == 1 ? " pixel differs" : " pixels differ") + ", the first at (" + std::to_string(pixel % width) + ", " +
           std::to_string(pixel / width) + "): " + colour(&got.rgba[first]) + ", golden " +
           colour(&golden.rgba[first]);
}

// --- Goldens -------------------------------------------------------------------------

bool copy_over(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        say("cannot write " + to.string() + ": " + error.message());
        return false;
    }
    return true;
}

void remove_file(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// One golden against the run's file: `difference` empty means they match. Returns
// false when they do not and the run's file was not accepted.
bool settle(const fs::path& golden, const fs::path& got, const std::string& difference, bool accept,
            const std::string& what)
{
    const fs::path beside = got_path(golden);
    if (difference.empty()) {
        remove_file(beside);
        return true;
    }
    if (accept) {
        if (!copy_over(got, golden)) {
            return false;
        }
        remove_file(beside);
        say("accepted the " + what + " as " + golden.string());
        return true;
    }
    if (fs::exists(golden)) {
        say("the " + what + " differs from " + golden.string() + ":\n    " + difference);
    } else {
        say("the " + what + " has no golden yet: " + golden.string());
    }
    if (copy_over(got, beside)) {
        say("the run's " + what + " is in " + beside.string());
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!read_options(argc, argv, options)) {
        return 2;
    }
    name_for_messages = options.name.empty() ? options.trace.filename().string() : options.name;
    std::error_code error;
    options.trace = fs::absolute(options.trace, error);
    if (options.work.empty()) {
        options.work = ".";
    }
    fs::create_directories(options.work, error);
    const fs::path trace = fs::absolute(options.work / "trace.jsonl", error);
    remove_file(trace);

    std::vector<std::string> command = {options.game, "--headless", "--keys", options.keys, "--trace", trace.string()};
    if (options.frames > 0) {
        command.insert(command.end(), {"--frames", std::to_string(options.frames)});
    }
    std::vector<fs::path> shots;
    for (long pass : options.shots) {
        shots.push_back(fs::absolute(options.work / ("shot-" + std::to_string(pass) + ".png"), error));
        remove_file(shots.back());
        command.insert(command.end(), {"--shot", std::to_string(pass) + ":" + shots.back().string()});
    }
    command.insert(command.end(), options.game_options.begin(), options.game_options.end());
    if (!run_program(command)) {
        return 2;
    }
    // Everything asked for must be there before any golden is compared or accepted.
    if (!fs::exists(trace)) {
        say(options.game + " wrote no trace (does it set ShellProgram::trace?)");
        return 2;
    }
    std::vector<Picture> pictures;
    for (size_t i = 0; i < shots.size(); ++i) {
        pictures.push_back(read_png(shots[i]));
        if (!pictures.back().read) {
            say(options.game + " wrote no screenshot after pass " + std::to_string(options.shots[i]) +
                " (did it end before?)");
            return 2;
        }
    }

    const std::string trace_text =
        fs::exists(options.trace) ? trace_difference(read_lines(trace), read_lines(options.trace)) : "no golden";
    bool matched = settle(options.trace, trace, trace_text, options.accept, "trace");
    for (size_t i = 0; i < shots.size(); ++i) {
        const long pass = options.shots[i];
        const fs::path golden = shot_golden(options.trace, pass);
        const std::string difference =
            fs::exists(golden) ? picture_difference(pictures[i], read_png(golden)) : "no golden";
        matched = settle(golden, shots[i], difference, options.accept, "screenshot after pass " + std::to_string(pass)) &&
                  matched;
    }
    if (!matched) {
        say("to take what this run gave as the goldens: REEF_ACCEPT_REPLAYS=1 ctest -R " + name_for_messages);
        return 1;
    }
    return 0;
}
