// Settings files line by line.
#include "testing/settings_file.h"

#include <sstream>

namespace reef_testing {

std::string SettingsText::text() const
{
    std::string lines;
    const auto add = [&lines, this](const std::string& line) { lines += line + line_end; };
    // Blocks are split on newlines and each line gets `line_end`, so a block written with "\n"
    // takes the chosen line end; an empty block adds nothing.
    const auto add_each = [&add](const std::string& block) {
        std::istringstream in(block);
        std::string line;
        while (std::getline(in, line)) {
            add(line);
        }
    };
    if (!header.empty()) {
        add(header);
    }
    add_each(before);
    add(section);
    if (!fullscreen.empty()) {
        add("fullscreen" + equals + fullscreen);
    }
    if (!scale.empty()) {
        add("scale" + equals + scale);
    }
    add_each(after);
    if (!last_line_ended) {
        // Only the final line_end is dropped; the section line is always added, so there is always
        // one to drop.
        lines.resize(lines.size() - line_end.size());
    }
    return lines;
}

} // namespace reef_testing
