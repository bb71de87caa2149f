// The text of a settings file, as the program writes it by default and, by changing a
// field, as a person or a later version might: other words for yes and no, other line
// ends, spacing, comments and sections of its own around the display section.
#pragma once

#include <string>

namespace reef_testing {

struct SettingsText {
    std::string header = "# reefdiver: display settings, written by the program when they change";
    std::string before;               // lines before the display section (a line end is added to each)
    std::string section = "[display]";
    std::string fullscreen = "no";    // the value; empty: no fullscreen line
    std::string scale = "2";          // the value; empty: no scale line
    std::string equals = " = ";       // between key and value
    std::string after;                // lines after the values
    std::string line_end = "\n";
    bool last_line_ended = true;

    std::string text() const;
};

} // namespace reef_testing
