// The game data the build made, and make_assets run again beside it.
#include "testing/data_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "testing/files.h"

namespace reef_testing {

std::string game_data()
{
    const char* dir = std::getenv("REEF_GAME_DATA");
    return dir != nullptr ? dir : "";
}

SecondDataRun::SecondDataRun()
{
    char folder[] = "/tmp/reef_data_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        command_ = "mkdtemp /tmp/reef_data_XXXXXX";
        return;
    }
    folder_ = folder;
    data_ = folder_ + "/data";
    // make_assets is built beside the data it writes: <build>/tools/make_assets for <build>/data.
    const std::string built = game_data();
    const std::string program = built.substr(0, built.find_last_of('/')) + "/tools/make_assets";
    command_ = "'" + program + "' '" + data_ + "'";
    made_ = std::system(command_.c_str()) == 0;
}

SecondDataRun::~SecondDataRun()
{
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool SecondDataRun::same_as_built(const std::string& name) const
{
    const Bytes built = read_file(game_data() + "/" + name);
    return !built.empty() && built == read_file(data_ + "/" + name);
}

} // namespace reef_testing
