// The game data the build made, for the tests that check it: where it is, and a
// second run of make_assets to compare it with.
#pragma once

#include <string>

namespace reef_testing {

// The data folder the build wrote (REEF_GAME_DATA), or "" when the test runs without it.
std::string game_data();

// make_assets run once more, into a temporary folder of its own that goes with it.
class SecondDataRun {
public:
    SecondDataRun();
    ~SecondDataRun();
    SecondDataRun(const SecondDataRun&) = delete;
    SecondDataRun& operator=(const SecondDataRun&) = delete;

    // Whether make_assets ran and ended with status 0.
    bool made() const { return made_; }
    const std::string& command() const { return command_; }
    // Whether the file, by its name in the data folder, is there and holds the same
    // bytes in this run's folder as in the build's.
    bool same_as_built(const std::string& name) const;

private:
    std::string folder_;
    std::string data_;
    std::string command_;
    bool made_ = false;
};

} // namespace reef_testing
