// The display settings file: written and read back, damaged and unreadable files
// refused with a reason, folders that cannot hold it, where it lives, and the command
// line winning over it. Files go to the test's working folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "testing/files.h"
#include "testing/settings_file.h"

namespace {

// Builds the settings a case compares against, setting only fullscreen and scale; every other
// field keeps its default, so cases differ only in these two values.
DisplaySettings make(bool fullscreen, int scale)
{
    DisplaySettings settings;
    settings.fullscreen = fullscreen;
    settings.scale = scale;
    return settings;
}

// Lists a folder's names without "." and "..". A folder that cannot be opened gives an empty list,
// and the order is whatever readdir returns, which is why the checks below compare lists of one
// name.
std::vector<std::string> folder_entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

// Empties `folder` of what an earlier run may have left there (files, empty folders).
void empty_folder(const std::string& folder)
{
    for (const std::string& name : folder_entries(folder)) {
        const std::string entry = folder + "/" + name;
        // unlink fails on a folder, and then rmdir is tried instead; rmdir removes only empty
        // folders, so a folder that still holds files stays.
        if (unlink(entry.c_str()) != 0) {
            rmdir(entry.c_str());
        }
    }
}

TEST(Settings, WrittenSettingsReadBackAndReplaceTheOldFileWhole)
{
    const std::string path = "round_trip/config/reefdiver/settings.ini";
    // Clears what an earlier run may have left here, such as a leftover temporary, so that the
    // one-name check below sees only this run's file.
    empty_folder("round_trip/config/reefdiver");
    std::string error;
    // Each write replaces the last file at the same path. The last one, (false, 1), is what the
    // text check below reads.
    for (const DisplaySettings& written : {make(false, 3), make(true, 0), make(true, 16), make(false, 1)}) {
        ASSERT_TRUE(settings_write(path, written, error)) << error;
        // Starts from (true, 7), which matches none of the written values, so a read that left
        // `read` untouched fails the comparison.
        DisplaySettings read = make(true, 7);
        ASSERT_EQ(SettingsFile::read, settings_read(path, read, error)) << error;
        EXPECT_EQ(written, read) << written.fullscreen << " " << written.scale;
    }
    // The file and nothing else: the temporary it was written as went by renaming.
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_entries("round_trip/config/reefdiver"));
    const std::string text = reef_testing::read_text(path);
    EXPECT_NE(std::string::npos, text.find("[display]\nfullscreen = no\nscale = 1\n")) << text;
    EXPECT_EQ(0, text.find("# reefdiver: ")) << text;
}

TEST(Settings, HandWrittenFilesAreReadLeniently)
{
    const std::string path = "lenient.ini";
    // CRLF endings, a ';' comment, spaces inside the section brackets and around '=', a
    // '#'-commented key and an unknown key are all expected to pass. "scale = huge" sits under
    // [other], and the read still succeeds, so values outside [display] are not checked.
    ASSERT_TRUE(reef_testing::write_text(path, "; mine\r\n[other]\r\nscale = huge\r\n\r\n[ display ]\r\n"
                                               "  scale=4  \r\n# fullscreen = no\r\nfullscreen = true\r\n"
                                               "colour = blue\r\n"));
    DisplaySettings read;
    std::string error;
    ASSERT_EQ(SettingsFile::read, settings_read(path, read, error)) << error;
    EXPECT_EQ(make(true, 4), read);

    // Keys left out take their first-start values.
    ASSERT_TRUE(reef_testing::write_text(path, "[display]\n"));
    // Scale 9 must come back as 0, so a key left out is reset rather than kept from what `read`
    // held.
    read = make(false, 9);
    ASSERT_EQ(SettingsFile::read, settings_read(path, read, error));
    EXPECT_EQ(make(false, 0), read);
}

// Each word for yes and no, the smallest and the largest scale, however the lines are
// spaced and ended.
TEST(Settings, EveryWordForYesAndNoAndEveryScaleIsRead)
{
    struct Case {
        const char* fullscreen;
        const char* scale;
        DisplaySettings read;
    };
    // "09" must read as 9: a leading zero is accepted as a decimal digit.
    const Case cases[] = {
        {"yes", "16", make(true, 16)}, {"true", "1", make(true, 1)},  {"1", "09", make(true, 9)},
        {"no", "", make(false, 0)},    {"false", "16", make(false, 16)}, {"0", "2", make(false, 2)},
    };
    // Two line endings times three spacings times six cases: 36 files, each written over
    // words.ini.
    for (const char* line_end : {"\n", "\r\n"}) {
        for (const char* equals : {" = ", "=", "\t=  "}) {
            for (const Case& c : cases) {
                reef_testing::SettingsText text;
                text.fullscreen = c.fullscreen;
                text.scale = c.scale;
                text.line_end = line_end;
                text.equals = equals;
                ASSERT_TRUE(reef_testing::write_text("words.ini", text.text()));
                DisplaySettings read = make(true, 7);
                std::string error;
                EXPECT_EQ(SettingsFile::read, settings_read("words.ini", read, error)) << error;
                EXPECT_EQ(c.read, read) << text.text();
            }
        }
    }
}

// A file as long as a settings file may be is read; one byte more is refused.
TEST(Settings, TheLongestFileIsReadAndOneByteMoreIsNot)
{
    constexpr size_t longest = 64 * 1024;
    reef_testing::SettingsText text;
    text.scale = "16";
    std::string whole = text.text();
    // The padding line adds three bytes beyond its dashes ("# " and "\n"), so subtracting 3 makes
    // the file exactly 65536 bytes; with a 40-byte text, for example, that is 65493 dashes.
    whole += "# " + std::string(longest - whole.size() - 3, '-') + "\n";
    ASSERT_EQ(longest, whole.size());
    ASSERT_TRUE(reef_testing::write_text("longest.ini", whole));
    DisplaySettings read;
    std::string error;
    EXPECT_EQ(SettingsFile::read, settings_read("longest.ini", read, error)) << error;
    EXPECT_EQ(make(false, 16), read);

    // One more newline makes 65537 bytes, one past the limit.
    ASSERT_TRUE(reef_testing::write_text("longer.ini", whole + "\n"));
    EXPECT_EQ(SettingsFile::refused, settings_read("longer.ini", read, error));
    EXPECT_NE(std::string::npos, error.find("too long")) << error;
}

TEST(Settings, DamagedOrUnreadableFilesAreRefusedWithTheReasonAndChangeNothing)
{
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each reason is searched for as a substring of the error, with line numbers counted from 1.
    // The NUL case builds its string with an explicit length of 23 (10 + 10 + 3) so the three zero
    // bytes are kept; the 70000-'#' case is refused for its size even though it is all comment.
    const Case cases[] = {
        {"[display]\nfullscreen = maybe\n", "line 2: fullscreen is yes or no"},
        {"[display]\nscale = 0\n", "line 2: scale is a whole number from 1 to 16"},
        {"[display]\nscale = 17\n", "line 2: scale"},
        {"[display]\nscale = 2x\n", "line 2: scale"},
        {"[display]\nscale = -3\n", "line 2: scale"},
        {"[display]\nscale =\n", "line 2: scale"},
        {"[display\nscale = 2\n", "line 1: a section name"},
        {"# fine\nfullscreen no\n", "line 2: expected key = value"},
        {std::string("[display]\nscale = 2\n\0\0\0", 23), "not a text file"},
        {"[display]\n" + std::string(70000, '#') + "\n", "too long"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reef_testing::write_text("damaged.ini", c.text));
        DisplaySettings read = make(false, 5);
        std::string error;
        EXPECT_EQ(SettingsFile::refused, settings_read("damaged.ini", read, error)) << c.reason;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(make(false, 5), read) << c.reason;
    }

    // Not there (the first start) is no damage; a folder in its place cannot be read.
    DisplaySettings read = make(false, 5);
    std::string error;
    // A path whose folder does not exist counts as missing, not refused; the error text is not
    // checked here.
    EXPECT_EQ(SettingsFile::missing, settings_read("nowhere/settings.ini", read, error));
    ASSERT_TRUE(mkdir("a_folder.ini", 0755) == 0 || errno == EEXIST);
    EXPECT_EQ(SettingsFile::refused, settings_read("a_folder.ini", read, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(make(false, 5), read);
}

TEST(Settings, AFolderThatCannotHoldTheFileFailsTheWriteCleanly)
{
    std::string error;
    // A plain file where a folder of the path should be.
    ASSERT_TRUE(reef_testing::write_text("blocked", "a file, not a folder\n"));
    // The error is expected to carry the system's text for ENOTDIR, not just a generic failure.
    EXPECT_FALSE(settings_write("blocked/reefdiver/settings.ini", make(false, 2), error));
    EXPECT_NE(std::string::npos, error.find("Not a directory")) << error;
    EXPECT_EQ("a file, not a folder\n", reef_testing::read_text("blocked"));

    // A folder where the file should be: the write fails and leaves no temporary behind.
    empty_folder("taken");
    ASSERT_TRUE(mkdir("taken", 0755) == 0 || errno == EEXIST);
    ASSERT_TRUE(mkdir("taken/settings.ini", 0755) == 0 || errno == EEXIST);
    error.clear();
    EXPECT_FALSE(settings_write("taken/settings.ini", make(false, 2), error));
    EXPECT_FALSE(error.empty());
    // Only the blocking folder remains, so a failed write must not leave its temporary file
    // behind.
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_entries("taken"));
}

// A write cut short (a full disk, here a file size limit) fails and leaves the settings
// that were there whole: the half-written file never takes their place.
TEST(SettingsDeathTest, AWriteCutShortLeavesTheOldFileWhole)
{
    // The "threadsafe" style starts the child by re-running the test binary instead of forking the
    // current process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = "cut_short/settings.ini";
    std::string error;
    ASSERT_TRUE(settings_write(path, make(false, 3), error)) << error;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = 10;
            limit.rlim_max = 10;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string why;
            std::exit(settings_write(path, make(true, 16), why) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Back in the parent, with no size limit, the old (false, 3) must still read back whole and no
    // temporary may remain.
    DisplaySettings read = make(true, 7);
    ASSERT_EQ(SettingsFile::read, settings_read(path, read, error)) << error;
    EXPECT_EQ(make(false, 3), read);
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_entries("cut_short"));
}

TEST(Settings, TheFileLivesInTheConfigFolderOfTheProgram)
{
    // Saves both variables to restore at the end, because setenv changes the whole process for
    // later tests. The values are copied into strings because a later setenv may invalidate the
    // pointer getenv returned.
    const char* saved_config = std::getenv("XDG_CONFIG_HOME");
    const char* saved_home = std::getenv("HOME");
    const std::string config = saved_config != nullptr ? saved_config : "";
    const std::string home = saved_home != nullptr ? saved_home : "";

    setenv("HOME", "/home/diver", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ("/tmp/cfg/reefdiver/settings.ini", settings_path("reefdiver"));
    // Unset, empty or relative, the variable gives way to ~/.config.
    for (const char* value : {"", "relative/cfg"}) {
        setenv("XDG_CONFIG_HOME", value, 1);
        EXPECT_EQ("/home/diver/.config/reefdiver/settings.ini", settings_path("reefdiver")) << value;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ("/home/diver/.config/hello/settings.ini", settings_path("hello"));
    // Without a usable HOME, the user's home folder from the password database.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(nullptr, user);
    // A null value stands for "unset" and is handled by unsetenv rather than setenv.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        if (value != nullptr) {
            setenv("HOME", value, 1);
        } else {
            unsetenv("HOME");
        }
        EXPECT_EQ(std::string(user->pw_dir) + "/.config/hello/settings.ini", settings_path("hello"))
            << (value != nullptr ? value : "unset");
    }

    if (saved_config != nullptr) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    if (saved_home != nullptr) {
        setenv("HOME", home.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

TEST(Settings, TheCommandLineWinsOverTheFile)
{
    struct Case {
        DisplaySettings file;
        DisplayOptions options;
        DisplaySettings chosen;
    };
    // A default DisplayOptions means that no display option was given on the command line.
    DisplayOptions none;
    DisplayOptions windowed;
    windowed.windowed = true;
    DisplayOptions fullscreen;
    fullscreen.fullscreen = true;
    DisplayOptions scale3;
    scale3.scale = 3;
    DisplayOptions scale1;
    scale1.scale = 1;
    DisplayOptions scale16;
    scale16.scale = 16;
    DisplayOptions fullscreen_scale2;
    fullscreen_scale2.fullscreen = true;
    fullscreen_scale2.scale = 2;
    // A scale option alone turns fullscreen off, as in (true, 0) with scale 3 giving (false, 3);
    // given together with --fullscreen, both are kept. --windowed clears fullscreen and keeps the
    // file's scale.
    const Case cases[] = {
        {make(true, 0), none, make(true, 0)},
        {make(false, 4), none, make(false, 4)},
        {make(true, 4), windowed, make(false, 4)},
        {make(false, 4), fullscreen, make(true, 4)},
        {make(true, 0), scale3, make(false, 3)},
        {make(false, 4), scale1, make(false, 1)},  // the smallest and largest scales win too
        {make(true, 2), scale16, make(false, 16)},
        {make(false, 1), fullscreen_scale2, make(true, 2)},
    };
    for (const Case& c : cases) {
        // The message prints each field so that a failing case can be told apart from the others.
        EXPECT_EQ(c.chosen, settings_with_options(c.file, c.options))
            << c.file.fullscreen << c.file.scale << " " << c.options.fullscreen << c.options.windowed << c.options.scale;
    }
}

} // namespace
