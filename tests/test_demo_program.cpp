// The library demo run as a program: its scene option, its round of scenes, and its
// scenes being the examples themselves. Each run is headless, its output and pictures
// written into the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "testing/files.h"

namespace {

using reef_testing::read_text;

const std::vector<std::string> scene_names = {"window_sprite",      "bitmap_images",  "palette_effects",
                                              "text_drawing",       "raster_polygons", "screen_transitions",
                                              "input_devices",      "sound_effects",  "music_midi"};

struct ProgramRun {
    int exit_status = -1;
    std::string out;
    std::string errors;
};

// Runs `program` (a file of the examples' build folder) with `arguments`, its output
// kept in files named after `name`; `environment` goes before the command.
ProgramRun run(const std::string& program, const std::string& arguments, const std::string& name,
        const std::string& environment = "")
{
    const std::string command = environment + " " + REEF_EXAMPLES_DIR "/" + program + " " + arguments + " >" +
                                name + ".out 2>" + name + ".err";
    const int status = std::system(command.c_str());
    ProgramRun result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_text(name + ".out");
    result.errors = read_text(name + ".err");
    return result;
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        if (text.compare(start, prefix.size(), prefix) == 0) {
            found.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return found;
}

TEST(DemoProgram, RefusesASceneNumberOutsideItsScenes)
{
    const char* const cases[] = {"0", "10", "-1", "3x", "x", "''"};
    for (const char* value : cases) {
        SCOPED_TRACE(value);
        const ProgramRun refused = run("reefdemo", std::string("--headless --frames 5 --scene ") + value, "refused");
        EXPECT_EQ(2, refused.exit_status);
        EXPECT_EQ("reefdemo: --scene takes a whole number from 1 to 9\n", refused.errors);
        EXPECT_EQ("", refused.out);
    }
    const ProgramRun missing = run("reefdemo", "--headless --frames 5 --scene", "missing");
    EXPECT_EQ(2, missing.exit_status);
    EXPECT_EQ("reefdemo: --scene takes a whole number from 1 to 9\n", missing.errors);
}

TEST(DemoProgram, HelpListsEveryScene)
{
    const ProgramRun help = run("reefdemo", "--help", "help");
    EXPECT_EQ(0, help.exit_status);
    EXPECT_NE(std::string::npos, help.out.find("--scene N"));
    for (size_t i = 0; i < scene_names.size(); ++i) {
        EXPECT_NE(std::string::npos, help.out.find(std::to_string(i + 1) + "  " + scene_names[i] + ":"))
            << scene_names[i];
    }
}

// The first scene and the last: shown alone well past a scene's time (a second, 33
// frames), and drawn as the example drew it in its own program.
TEST(DemoProgram, SceneShowsThatExampleAloneAsItsOwnProgramDoes)
{
    for (const int scene : {1, 9}) {
        const std::string example = scene_names[scene - 1];
        SCOPED_TRACE(example);
        const ProgramRun demo = run("reefdemo", "--headless --seconds 1 --frames 80 --shot 80:demo.png --scene " + std::to_string(scene),
                             "scene");
        EXPECT_EQ(0, demo.exit_status) << demo.errors;
        const std::vector<std::string> started = lines_starting(demo.out, "reefdemo: ");
        ASSERT_EQ(1u, started.size()) << demo.out;
        EXPECT_EQ(0u, started[0].find("reefdemo: " + std::to_string(scene) + " " + example + ": "));

        const ProgramRun own = run(example, "--headless --frames 80 --shot 80:own.png", "own");
        EXPECT_EQ(0, own.exit_status) << own.errors;
        const std::string picture = read_text("own.png");
        EXPECT_FALSE(picture.empty());
        EXPECT_TRUE(read_text("demo.png") == picture) << "the scene's picture differs from the example's";
    }
}

// Twice round: every scene starts in turn, and on its second visit still loads its
// files (a sound device closed on leaving could never open again).
TEST(DemoProgram, GoesRoundEverySceneTwice)
{
    const ProgramRun demo = run("reefdemo", "--headless --seconds 1 --frames 600", "round", "REEF_DEBUG=1");
    EXPECT_EQ(0, demo.exit_status) << demo.errors;
    const std::vector<std::string> started = lines_starting(demo.out, "reefdemo: ");
    ASSERT_EQ(2 * scene_names.size() + 1, started.size()) << demo.out;
    for (size_t i = 0; i < started.size(); ++i) {
        const size_t scene = i % scene_names.size();
        EXPECT_EQ(0u, started[i].find("reefdemo: " + std::to_string(scene + 1) + " " + scene_names[scene] + ": "))
            << started[i];
    }
    for (const char* loader : {"Load_Bitmap_File", "DSound_", "DMusic_"}) {
        EXPECT_TRUE(lines_starting(demo.errors, loader).empty()) << demo.errors;
    }
}

} // namespace
