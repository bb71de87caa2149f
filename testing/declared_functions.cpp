// The functions public headers declare (declared_functions.h).
#include "testing/declared_functions.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace reef_testing {
namespace {

// Name characters are letters, digits and '_'; the cast to unsigned char keeps isalnum defined for
// negative chars.
bool is_name_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

} // namespace

std::string declared_function(const std::string& line)
{
    // First words of lines that may hold "(" yet never declare a function.
    static const std::set<std::string> not_functions{"extern", "constexpr", "struct", "using", "static_assert",
                                                     "namespace", "enum", "typedef", "return"};
    // Only lines that start at the left margin with a letter or '_' count, so indented lines,
    // comments and preprocessor lines give "".
    if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) != 0 || line[0] == '_')) {
        return "";
    }
    size_t word_end = 0;
    while (word_end < line.size() && is_name_character(line[word_end])) {
        ++word_end;
    }
    const size_t parenthesis = line.find('(');
    if (not_functions.count(line.substr(0, word_end)) != 0 || parenthesis == std::string::npos) {
        return "";
    }
    // Everything before the first "(" must be a name character or one of ": < > * & space"; "x =
    // f(1);" fails at '='.
    for (size_t i = 0; i < parenthesis; ++i) {
        if (!is_name_character(line[i]) && std::string(":<>*& ").find(line[i]) == std::string::npos) {
            return "";
        }
    }
    // Walks back from "(" over name characters to where the function's name starts.
    size_t name_start = parenthesis;
    while (name_start > 0 && is_name_character(line[name_start - 1])) {
        --name_start;
    }
    // A name at the margin is a call or a macro, not a declaration: a result type comes first.
    if (name_start == 0 || name_start == parenthesis) {
        // An example is "void (*f)(int)": "(" follows a space, so no name is found.
        return "";
    }
    // Examples: "int* make(int);" gives "make" because '*' comes before it, while "Foo::bar(int)"
    // gives "" because ':' comes before it.
    const char before = line[name_start - 1];
    return before == ' ' || before == '*' || before == '&' ? line.substr(name_start, parenthesis - name_start) : "";
}

std::set<std::string> declared_functions(const std::vector<std::string>& paths)
{
    // A set, so a name declared twice or in several files counts once.
    std::set<std::string> names;
    for (const std::string& path : paths) {
        std::ifstream file(path);
        // An unreadable file is reported on stderr and skipped, and the remaining paths are still
        // read.
        if (!file.good()) {
            std::fprintf(stderr, "declared_functions: cannot read %s\n", path.c_str());
            continue;
        }
        std::string line;
        while (std::getline(file, line)) {
            const std::string name = declared_function(line);
            if (!name.empty()) {
                names.insert(name);
            }
        }
    }
    return names;
}

} // namespace reef_testing
