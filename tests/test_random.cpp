// The library's random numbers: the sequence of every seed is the one this machine's C
// library gives after srand() with that seed (GNU's; the browser's C library has
// another, which is why the library keeps its own), unseeded as seeded with 1, for as
// long as a game draws, and seeding again starts the sequence over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <reef/gfx/gfx.h>

namespace {

// The first `count` numbers of the C library's rand() after srand(seed).
std::vector<int32_t> c_library_draws(uint32_t seed, int count)
{
    std::srand(seed);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(std::rand());
    }
    return draws;
}

std::vector<int32_t> library_draws(int count)
{
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(Random_Int());
    }
    return draws;
}

TEST(Random, EverySeedGivesTheCLibrarysSequence)
{
    // 0 stands for 1; 2^31 - 1 is the seeding generator's modulus (its next words are
    // all 0); from 2^31 on the seed's word is negative; 2^32 - 1 is the largest.
    const uint32_t seeds[] = {1u, 0u, 7u, 12345u, 2147483646u, 2147483647u, 2147483648u, 4294967295u};
    for (uint32_t seed : seeds) {
        Seed_Random(seed);
        EXPECT_EQ(c_library_draws(seed, 1000), library_draws(1000)) << "seed " << seed;
    }
}

TEST(Random, AMillionDrawsStayInStep)
{
    Seed_Random(1);
    std::srand(1);
    long first_difference = -1;
    for (long i = 0; i < 1000000 && first_difference < 0; ++i) {
        if (Random_Int() != std::rand()) {
            first_difference = i;
        }
    }
    EXPECT_EQ(-1, first_difference);
}

TEST(Random, SeedingAgainStartsTheSequenceOver)
{
    for (uint32_t seed : {7u, 4294967295u}) {
        Seed_Random(seed);
        const std::vector<int32_t> first = library_draws(400);
        Seed_Random(seed);
        EXPECT_EQ(first, library_draws(400)) << "seed " << seed;
        // A third time, from the middle of the sequence.
        library_draws(150);
        Seed_Random(seed);
        EXPECT_EQ(first, library_draws(400)) << "seed " << seed;
    }
    Seed_Random(0);
    const std::vector<int32_t> zero = library_draws(50);
    Seed_Random(1);
    EXPECT_EQ(zero, library_draws(50));
}

// A fresh process, where nothing has drawn or seeded yet: both sequences start as
// seeded with 1.
int unseeded_matches()
{
    for (int i = 0; i < 1000; ++i) {
        if (Random_Int() != std::rand()) {
            return 1;
        }
    }
    return 0;
}

TEST(RandomDeathTest, UnseededIsSeedOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(unseeded_matches()), ::testing::ExitedWithCode(0), "");
}

} // namespace
