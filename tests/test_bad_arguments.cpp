// Every public function, given what it must not be given: each misuse of the tables in
// bad_arguments_*.cpp, made in the setting it names, returns the failure value its
// function documents, writes nothing (the palette and the display's surfaces are as they
// were; the sanitizer build sees any write outside memory), says one line with the reason
// under REEF_DEBUG, and leaves the same reason for Reef_Get_Error(). The tables are held
// to the public headers: a function declared there without a row fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/diagnostics.h"
#include "platform/core/display.h"
#include "platform/core/window.h"
#include "tests/bad_arguments.h"
#include "testing/declared_functions.h"
#include "testing/display_fixture.h"

namespace bad_arguments {

// A misuse as a failing test names it.
void PrintTo(const Misuse& misuse, std::ostream* out)
{
    *out << misuse.function << ", " << misuse.misuse;
}

} // namespace bad_arguments

namespace {

using bad_arguments::Misuse;
using bad_arguments::Setting;

// What a misuse must leave as it was: the working palette and the pixels of the display's
// two surfaces (none once they are released).
struct Snapshot {
    std::vector<uint8_t> palette_bytes;
    std::vector<uint8_t> back;
    std::vector<uint8_t> primary;

    bool operator==(const Snapshot& other) const
    {
        return palette_bytes == other.palette_bytes && back == other.back && primary == other.primary;
    }
};

std::vector<uint8_t> pixels_of(platform::Surface* surface)
{
    platform::LockInfo lock{};
    std::vector<uint8_t> pixels;
    if (!platform::surface_lock(surface, lock)) {
        return pixels;
    }
    for (int y = 0; y < lock.height; ++y) {
        const uint8_t* row = lock.pixels + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        pixels.insert(pixels.end(), row, row + lock.width);
    }
    platform::surface_unlock(surface);
    return pixels;
}

Snapshot snapshot()
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(palette);
    return Snapshot{std::vector<uint8_t>(bytes, bytes + sizeof palette), pixels_of(lpddsback), pixels_of(lpddsprimary)};
}

class Misuses : public reef_testing::DisplayFixture, public ::testing::WithParamInterface<Misuse> {
protected:
    void enter(Setting setting)
    {
        if (setting == Setting::no_window) {
            platform::window_reset();
            main_window_handle = nullptr;
        }
        if (setting == Setting::display || setting == Setting::locked || setting == Setting::shut_down) {
            ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
            // Something to see on both surfaces, so a write shows.
            ASSERT_EQ(1, DDraw_Fill_Surface(lpddsback, 5));
            ASSERT_EQ(1, DDraw_Fill_Surface(lpddsprimary, 6));
        }
        if (setting == Setting::locked) {
            ASSERT_NE(nullptr, DDraw_Lock_Back_Surface());
        }
        if (setting == Setting::shut_down) {
            ASSERT_EQ(1, DDraw_Shutdown());
        }
    }

    void TearDown() override
    {
        unsetenv("REEF_DEBUG");
        platform::diagnostics_reset();
        Reef_Clear_Error();
        reef_testing::DisplayFixture::TearDown();
    }
};

TEST_P(Misuses, FailAsDocumentedWriteNothingAndSayWhyOnce)
{
    const Misuse& misuse = GetParam();
    SCOPED_TRACE(std::string(misuse.function) + ", " + misuse.misuse);
    ASSERT_NO_FATAL_FAILURE(enter(misuse.setting));
    const Snapshot before = snapshot();
    setenv("REEF_DEBUG", "1", 1);
    platform::diagnostics_reset();
    Reef_Clear_Error();
    testing::internal::CaptureStderr();
    const long long result = misuse.call();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = std::string(misuse.function) + ": " + misuse.reason;
    EXPECT_EQ(misuse.failure, result);
    EXPECT_EQ(line, Reef_Get_Error());
    EXPECT_EQ(line + "\n", said);
    EXPECT_TRUE(before == snapshot()) << "the palette or a surface changed";
}

std::string test_name(const ::testing::TestParamInfo<Misuse>& info)
{
    return std::string(info.param.function) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Gfx, Misuses, ::testing::ValuesIn(bad_arguments::gfx_misuses()), test_name);

// The functions a library's public headers declare: those of the umbrella header
// `folder/umbrella` and of every header of `folder` it includes.
std::set<std::string> declared_functions(const std::string& folder, const std::string& umbrella)
{
    const std::string root = REEF_SOURCE_DIR "/" + folder + "/";
    const std::string include = "#include <reef/" + folder + "/";
    std::vector<std::string> headers{root + umbrella};
    std::ifstream top(root + umbrella);
    EXPECT_TRUE(top.good()) << root + umbrella;
    std::string line;
    while (std::getline(top, line)) {
        if (line.rfind(include, 0) == 0 && line.find('>') != std::string::npos) {
            headers.push_back(root + line.substr(include.size(), line.find('>') - include.size()));
        }
    }
    return reef_testing::declared_functions(headers);
}

TEST(EveryPublicFunction, OfTheGraphicsLibraryHasItsMisusesOrIsHarmless)
{
    const std::set<std::string> declared = declared_functions("gfx", "gfx.h");
    ASSERT_GT(declared.size(), 100u) << "the declarations were not found";
    std::set<std::string> tabled;
    for (const Misuse& misuse : bad_arguments::gfx_misuses()) {
        tabled.insert(misuse.function);
    }
    std::set<std::string> harmless;
    for (const bad_arguments::Harmless& function : bad_arguments::gfx_harmless()) {
        EXPECT_EQ(0u, tabled.count(function.function)) << function.function << " is both misused and harmless";
        harmless.insert(function.function);
    }
    for (const std::string& name : declared) {
        EXPECT_TRUE(tabled.count(name) != 0 || harmless.count(name) != 0)
            << name << " has no row in bad_arguments_gfx.cpp: add its misuses, or say why it has none";
    }
    for (const std::string& name : tabled) {
        EXPECT_EQ(1u, declared.count(name)) << name << " is misused in the table but declared nowhere";
    }
    for (const std::string& name : harmless) {
        EXPECT_EQ(1u, declared.count(name)) << name << " is called harmless but declared nowhere";
    }
}

} // namespace
