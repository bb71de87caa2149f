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
//
//   reef_replay --compare RUN RUN...
//
// compares runs of one key script, each a folder named for where it ran (headless,
// window, browser) holding its trace.jsonl, its screenshots shot-PASS.png and, if it
// has one, the mix.wav of its sound: every run against the first, the traces pass for
// pass (the first difference named by pass and field, with each run's value), every
// screenshot the first run has, pixel by pixel, and the mixes of two runs that have one,
// which must correlate above 0.999 over the same length. Exit status: 0 when every run
// plays alike, 1 when one differs, 2 when a folder holds no trace.
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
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
    "                   [--work DIR] [--name NAME] [--accept] [-- PROGRAM'S OWN OPTIONS]\n"
    "       reef_replay --compare RUN RUN...\n";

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

// The first field that differs between two JSON lines, in the order of `expected`.
struct FieldDifference {
    enum Kind { not_json, value, missing, extra, written_otherwise } kind = not_json;
    std::string path;
    std::string actual;    // its value in `actual` (empty when missing)
    std::string expected;  // its value in `expected` (empty when extra)
};

FieldDifference field_difference(const std::string& actual, const std::string& expected)
{
    std::vector<std::pair<std::string, std::string>> actual_fields;
    std::vector<std::pair<std::string, std::string>> expected_fields;
    FieldDifference difference;
    if (!JsonFields(actual).read(actual_fields) || !JsonFields(expected).read(expected_fields)) {
        return difference;
    }
    const std::map<std::string, std::string> actual_by_path(actual_fields.begin(), actual_fields.end());
    const std::map<std::string, std::string> expected_by_path(expected_fields.begin(), expected_fields.end());
    for (const auto& [path, wanted] : expected_fields) {
        const auto found = actual_by_path.find(path);
        if (found == actual_by_path.end() || found->second != wanted) {
            difference.kind = found == actual_by_path.end() ? FieldDifference::missing : FieldDifference::value;
            difference.path = path;
            difference.actual = found == actual_by_path.end() ? "" : found->second;
            difference.expected = wanted;
            return difference;
        }
    }
    for (const auto& [path, value] : actual_fields) {
        if (expected_by_path.count(path) == 0) {
            difference.kind = FieldDifference::extra;
            difference.path = path;
            difference.actual = value;
            return difference;
        }
    }
    difference.kind = FieldDifference::written_otherwise;
    return difference;
}

// What differs between two lines of a trace: the first field, in the golden's order, for
// JSON lines; the lines themselves otherwise.
std::string line_difference(const std::string& got, const std::string& golden)
{
    const FieldDifference difference = field_difference(got, golden);
    switch (difference.kind) {
    case FieldDifference::value:
        return "field " + difference.path + " is " + difference.actual + ", golden " + difference.expected;
    case FieldDifference::missing:
        return "field " + difference.path + " is missing (golden " + difference.expected + ")";
    case FieldDifference::extra:
        return "field " + difference.path + " is not in the golden (got " + difference.actual + ")";
    case FieldDifference::written_otherwise:
        return "the same fields, written otherwise: got " + shortened(got);
    case FieldDifference::not_json:
        break;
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

std::string size_of(const Picture& picture)
{
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// How many pixels of two pictures of one size differ, and the first of them (a byte
// offset of `rgba`).
long differing_pixels(const Picture& a, const Picture& b, size_t& first)
{
    long differing = 0;
    for (size_t at = 0; at < a.rgba.size(); at += 4) {
        if (std::memcmp(&a.rgba[at], &b.rgba[at], 4) != 0) {
            first = differing == 0 ? at : first;
            ++differing;
        }
    }
    return differing;
}

std::string first_pixel(const Picture& picture, size_t first)
{
    const size_t pixel = first / 4;
    const size_t width = static_cast<size_t>(picture.width);
    return "the first at (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + ")";
}

// Empty when the pictures are the same; else what differs.
std::string picture_difference(const Picture& got, const Picture& golden)
{
    if (!golden.read) {
        return "the golden is not a PNG file";
    }
    if (got.width != golden.width || got.height != golden.height) {
        return "the run's is " + size_of(got) + ", the golden " + size_of(golden);
    }
    size_t first = 0;
    const long differing = differing_pixels(got, golden, first);
    if (differing == 0) {
        return "";
    }
    return std::to_string(differing) + (differing == 1 ? " pixel differs" : " pixels differ") + ", " +
           first_pixel(got, first) + ": " + colour(&got.rgba[first]) + ", golden " + colour(&golden.rgba[first]);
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

// --- Runs of one key script compared with each other (--compare) --------------------

// 16-bit PCM samples of a WAV file, as --audio writes them.
struct Sound {
    bool read = false;
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

uint32_t little32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint16_t little16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

Sound read_wav(const fs::path& path)
{
    Sound sound;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return sound;
    }
    bool pcm16 = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = std::min<size_t>(little32(bytes, at + 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            pcm16 = little16(bytes, body) == 1 && little16(bytes, body + 14) == 16;
            sound.channels = little16(bytes, body + 2);
            sound.rate = static_cast<int>(little32(bytes, body + 4));
        } else if (id == "data" && pcm16) {
            sound.samples.resize(size / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = static_cast<int16_t>(little16(bytes, body + 2 * i));
            }
            sound.read = sound.channels > 0 && sound.rate > 0;
            return sound;
        }
        at = body + size + (size & 1);
    }
    return sound;
}

// How alike two sounds are, sample by sample over what both hold: 1 the same, 0
// unrelated. Two silences are alike; a silence and a sound are not.
double correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    const size_t count = std::min(a.size(), b.size());
    double sum_a = 0.0;
    double sum_b = 0.0;
    for (size_t i = 0; i < count; ++i) {
        sum_a += a[i];
        sum_b += b[i];
    }
    const double mean_a = count > 0 ? sum_a / static_cast<double>(count) : 0.0;
    const double mean_b = count > 0 ? sum_b / static_cast<double>(count) : 0.0;
    double product = 0.0;
    double square_a = 0.0;
    double square_b = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double da = a[i] - mean_a;
        const double db = b[i] - mean_b;
        product += da * db;
        square_a += da * da;
        square_b += db * db;
    }
    if (square_a == 0.0 || square_b == 0.0) {
        return square_a == square_b ? 1.0 : 0.0;
    }
    return product / std::sqrt(square_a * square_b);
}

// The mixes of two runs match when they correlate this well.
constexpr double alike_mixes = 0.999;

struct RunFolder {
    fs::path path;
    std::string name;  // the folder's own name: "headless", "window", "browser"
    std::vector<std::string> trace;
};

// Empty when two runs' traces are the same; else the first pass that differs, with its
// first field and each run's value, named by the runs.
std::string runs_trace_difference(const RunFolder& first, const RunFolder& other)
{
    const std::vector<std::string>& a = first.trace;
    const std::vector<std::string>& b = other.trace;
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    if (at == a.size() && at == b.size()) {
        return "";
    }
    const std::string pass = "pass " + std::to_string(at + 1) + ": ";
    if (at == a.size() || at == b.size()) {
        const bool other_ended = at == b.size();
        return pass + (other_ended ? other.name : first.name) + " ended after pass " + std::to_string(at) + ", " +
               (other_ended ? first.name : other.name) + " went on to pass " + std::to_string(std::max(a.size(), b.size()));
    }
    const FieldDifference difference = field_difference(b[at], a[at]);
    switch (difference.kind) {
    case FieldDifference::value:
        return pass + difference.path + " " + first.name + " " + difference.expected + ", " + other.name + " " +
               difference.actual;
    case FieldDifference::missing:
        return pass + difference.path + " " + first.name + " " + difference.expected + ", not in " + other.name;
    case FieldDifference::extra:
        return pass + difference.path + " not in " + first.name + ", " + other.name + " " + difference.actual;
    case FieldDifference::written_otherwise:
    case FieldDifference::not_json:
        break;
    }
    return pass + first.name + " " + shortened(a[at]) + "\n    " + other.name + " " + shortened(b[at]);
}

// The passes of the screenshots in a run's folder (shot-PASS.png), in order.
std::vector<long> shot_passes(const fs::path& folder)
{
    std::vector<long> passes;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        long pass = 0;
        if (name.size() > 9 && name.compare(0, 5, "shot-") == 0 && entry.path().extension() == ".png" &&
            parse_long(entry.path().stem().string().substr(5).c_str(), pass)) {
            passes.push_back(pass);
        }
    }
    std::sort(passes.begin(), passes.end());
    return passes;
}

std::string shot_name(long pass)
{
    return "shot-" + std::to_string(pass) + ".png";
}

// Compares the runs of one key script in `folders` with the first of them: the traces
// pass for pass, every screenshot the first has, and the mixes where two have one.
int compare_runs(const std::vector<std::string>& folders)
{
    if (folders.size() < 2) {
        say("--compare takes two run folders or more");
        return 2;
    }
    std::vector<RunFolder> runs;
    for (const std::string& folder : folders) {
        RunFolder run;
        run.path = folder;
        run.name = fs::path(folder).lexically_normal().filename().string();
        if (run.name.empty()) {
            run.name = fs::path(folder).lexically_normal().parent_path().filename().string();
        }
        if (!fs::exists(run.path / "trace.jsonl")) {
            say(run.path.string() + " holds no trace.jsonl");
            return 2;
        }
        run.trace = read_lines(run.path / "trace.jsonl");
        runs.push_back(run);
    }
    const RunFolder& first = runs.front();
    bool alike = true;
    std::string names = first.name;
    for (size_t i = 1; i < runs.size(); ++i) {
        names += (i + 1 == runs.size() ? " and " : ", ") + runs[i].name;
        const std::string difference = runs_trace_difference(first, runs[i]);
        if (!difference.empty()) {
            say("the traces of " + first.name + " and " + runs[i].name + " differ at " + difference);
            alike = false;
        }
    }
    const std::vector<long> passes = shot_passes(first.path);
    for (const long pass : passes) {
        const Picture expected = read_png(first.path / shot_name(pass));
        for (size_t i = 1; i < runs.size(); ++i) {
            const Picture got = read_png(runs[i].path / shot_name(pass));
            std::string difference;
            size_t at = 0;
            if (!expected.read || !got.read) {
                difference = (expected.read ? runs[i].name : first.name) + " has no screenshot of it";
            } else if (got.width != expected.width || got.height != expected.height) {
                difference = first.name + "'s is " + size_of(expected) + ", " + runs[i].name + "'s " + size_of(got);
            } else if (const long differing = differing_pixels(expected, got, at); differing > 0) {
                difference = std::to_string(differing) + (differing == 1 ? " pixel differs" : " pixels differ") + ", " +
                             first_pixel(expected, at) + ": " + first.name + " " + colour(&expected.rgba[at]) + ", " +
                             runs[i].name + " " + colour(&got.rgba[at]);
            }
            if (!difference.empty()) {
                say("the screens after pass " + std::to_string(pass) + " of " + first.name + " and " + runs[i].name +
                    " differ: " + difference);
                alike = false;
            }
        }
    }
    std::string mixes;
    const bool first_has_mix = fs::exists(first.path / "mix.wav");
    for (size_t i = 1; i < runs.size() && first_has_mix; ++i) {
        if (!fs::exists(runs[i].path / "mix.wav")) {
            continue;
        }
        const Sound a = read_wav(first.path / "mix.wav");
        const Sound b = read_wav(runs[i].path / "mix.wav");
        if (!a.read || !b.read || a.channels != b.channels || a.rate != b.rate) {
            say("the mixes of " + first.name + " and " + runs[i].name + " are not both 16-bit PCM of one format");
            alike = false;
            continue;
        }
        const double alikeness = correlation(a.samples, b.samples);
        char value[32] = {};
        std::snprintf(value, sizeof value, "%.6f", alikeness);
        const std::string lengths =
            std::to_string(a.samples.size() / static_cast<size_t>(a.channels)) + " and " +
            std::to_string(b.samples.size() / static_cast<size_t>(b.channels)) + " frames";
        if (alikeness <= alike_mixes || a.samples.size() != b.samples.size()) {
            say("the mixes of " + first.name + " and " + runs[i].name + " differ: they correlate " + value +
                " (more than " + std::to_string(alike_mixes).substr(0, 5) + " is alike) over " + lengths);
            alike = false;
        } else {
            mixes += ", the mixes of " + first.name + " and " + runs[i].name + " correlate " + value;
        }
    }
    if (!alike) {
        return 1;
    }
    std::string screens;
    for (size_t i = 0; i < passes.size(); ++i) {
        screens += (i == 0 ? ", the screens after pass" + std::string(passes.size() > 1 ? "es " : " ")
                           : i + 1 == passes.size() ? " and " : ", ") +
                   std::to_string(passes[i]);
    }
    std::printf("%s: %s play alike: the same %zu passes%s%s\n", name_for_messages.c_str(), names.c_str(),
                first.trace.size(), screens.c_str(), mixes.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        return compare_runs(std::vector<std::string>(argv + 2, argv + argc));
    }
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
