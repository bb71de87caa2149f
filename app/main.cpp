// reefdiver: the game's own options (where its data is, its trace, its contract), then
// the runner with the options every program shares.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include <reef/shell/runner.h>
#include <reef/shell/shell.h>
#include <reef/shell/version.h>

#include "app/game_data.h"
#include "app/trace.h"

namespace {

const char* const help_text =
    "Reef Diver: steer the diver with the arrow keys, catch the barrels before they reach\n"
    "the reef. Space leaves the title, Enter starts a round, Escape quits.\n"
    "\n"
    "  --data DIR          the folder holding Graphics/ and Sounds/ (default: the current\n"
    "                      folder if it holds Graphics/, else the data built or installed\n"
    "                      with the game)\n"
    "  --print-contract    print what the game's data and trace must hold, as JSON";

std::string data_dir;

bool is_folder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data that came with the game, found from the game's own folder: installed, at
// REEF_INSTALLED_DATA from it (../share/reefdiver), wherever the install was moved; in
// the build folder, beside the app folder.
std::string own_data_folder()
{
    const char* const base = Shell_Base_Path();
    if (base == nullptr) {
        return "";
    }
    const std::string folder = base;
    const std::string installed = folder + REEF_INSTALLED_DATA;
    if (is_folder(installed + "/Graphics")) {
        return installed;
    }
    return folder + "../data";
}

// For scripts that follow the game: the screen codes and numbers they must not restate.
void print_contract()
{
    std::printf("{\"screens\":{\"title\":%d,\"instructions\":%d,\"play\":%d,\"game_over\":%d},"
                "\"obstacle_index\":%d,\"shield_at_start\":%d,\"files\":[",
                SCREEN_TITLE, SCREEN_INSTRUCTIONS, SCREEN_PLAY, SCREEN_GAME_OVER, game_data::obstacle_index,
                game_data::shield_at_start);
    const char* separator = "";
    for (const char* file : game_data::all_files) {
        std::printf("%s\"%s\"", separator, file);
        separator = ",";
    }
    std::printf("]}\n");
}

int game_option(int argc, char** argv, int index)
{
    if (std::strcmp(argv[index], "--print-contract") == 0) {
        print_contract();
        std::exit(0);
    }
    if (std::strcmp(argv[index], "--data") != 0) {
        return 0;
    }
    if (index + 1 >= argc) {
        std::fprintf(stderr, "reefdiver: --data takes a folder\n");
        return -1;
    }
    data_dir = argv[index + 1];
    return 2;
}

// The game runs in its data folder; a missing folder or file never stops it: each is
// named on stderr and the game plays on without it.
int find_data()
{
    if (data_dir.empty()) {
        data_dir = is_folder("Graphics") ? "." : own_data_folder();
    }
    if (!is_folder(data_dir) || chdir(data_dir.c_str()) != 0) {
        std::fprintf(stderr, "reefdiver: no data folder at %s; the game runs without pictures and sounds\n",
                     data_dir.c_str());
    }
    for (const char* file : game_data::all_files) {
        if (access(file, R_OK) != 0) {
            std::fprintf(stderr, "reefdiver: missing data file %s\n", file);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ShellProgram program{};
    program.name = "reefdiver";
    program.version = REEF_VERSION;
    program.title = "Reef Diver";
    program.synopsis = "[--data DIR]";
    program.help = help_text;
    program.option = game_option;
    program.start = find_data;
    program.trace = write_trace;
    return shell_run(argc, argv, program);
}
