// Whole files read with a cap: every reader that takes a file at once (MIDI files, the
// glyph file, the settings, key scripts) reads it through one helper, which takes a
// file up to the cap, refuses one byte more, and says why a file could not be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/core/whole_file.h"
#include "testing/files.h"

namespace {

using platform::WholeFile;

constexpr size_t cap = 40000;  // more than two of the helper's read blocks

struct Case {
    const char* what;
    const char* path;  // null: no name at all
    WholeFile outcome;
    size_t size;       // bytes read
    int system_error;  // errno kept; 0: none expected
};

std::string pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 23);
    }
    return text;
}

TEST(WholeFile, TakesAFileUpToTheCapAndRefusesOneByteMore)
{
    ASSERT_TRUE(reef_testing::write_text("empty", ""));
    ASSERT_TRUE(reef_testing::write_text("at_cap", pattern(cap)));
    ASSERT_TRUE(reef_testing::write_text("past_cap", pattern(cap + 1)));
    ASSERT_TRUE(reef_testing::make_folder("a_folder"));
    const Case cases[] = {
        {"an empty file", "empty", WholeFile::read, 0, 0},
        {"the largest file taken", "at_cap", WholeFile::read, cap, 0},
        {"one byte too many", "past_cap", WholeFile::too_large, 0, 0},
        {"a device that never ends", "/dev/zero", WholeFile::too_large, 0, 0},
        {"no such file", "missing", WholeFile::cannot_open, 0, ENOENT},
        {"no name", nullptr, WholeFile::cannot_open, 0, ENOENT},
        {"a folder", "a_folder", WholeFile::cannot_read, 0, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each buffer holds an earlier file: what is read replaces it, and a refusal
        // leaves it empty.
        std::vector<uint8_t> bytes(7, 0xAA);
        std::string text = "earlier";
        int bytes_error = 0;
        int text_error = 0;
        EXPECT_EQ(c.outcome, platform::read_whole_file(c.path, cap, bytes, &bytes_error));
        EXPECT_EQ(c.outcome, platform::read_whole_file(c.path, cap, text, &text_error));
        EXPECT_EQ(c.size, bytes.size());
        EXPECT_EQ(c.size, text.size());
        EXPECT_EQ(pattern(c.size), text);
        EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(c.system_error, bytes_error);
        EXPECT_EQ(c.system_error, text_error);
    }
}

} // namespace
