// A GoogleTest fixture for tests that bring the display up: the shell's main window, a
// clean fault table, and everything shut down and reset afterwards.
#pragma once

#include <gtest/gtest.h>

namespace reef_testing {

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace reef_testing
