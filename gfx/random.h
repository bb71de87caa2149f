#pragma once

#include <cstdint>

#include <reef/platform/error.h>

/// @file
/// @brief The library's random numbers, Seed_Random() and Random_Int(): one generator,
/// the same on every platform and backend, so a key script replays the same game
/// natively, in a window and in the browser.

/// @defgroup random Random numbers
/// @brief One generator for the library and the program, the same on every platform.
///
/// The screen transitions' dissolve and a program's own draws (where its sprites
/// reappear, say) take their numbers from here rather than from the C library's
/// `rand()`, whose sequence differs from one C library to another: with this generator
/// a key script replays the same game wherever the program runs. The sequence is an
/// additive feedback generator (each number the sum of the ones 3 and 31 draws before,
/// modulo 2^32, halved) whose 34 first words come from a linear congruential generator
/// on the seed; it is the sequence the GNU C library's `rand()` gives after the same
/// `srand()`. Unseeded, it runs as seeded with 1. There is one sequence for the whole
/// program, not safe to draw from two threads at once.
/// @{

/// The largest number Random_Int() returns: 2^31 − 1.
constexpr int32_t RANDOM_MAX = 2147483647;

/// Starts the sequence over from a seed: the same seed always gives the same numbers.
/// A program that never calls it draws the sequence of seed 1.
/// @param seed Any value; 0 gives the sequence of 1.
void Seed_Random(uint32_t seed);

/// The next number of the sequence.
/// @return A number from 0 to #RANDOM_MAX; reduce it with `%` for a range, as
///         `Random_Int() % 600` for 0 to 599.
int32_t Random_Int();

/// @}
