// The library's generator: r[i] = r[i-3] + r[i-31] (mod 2^32), each draw r[i] >> 1.
// Its first 34 words come from the seed through r[i] = 16807 r[i-1] mod (2^31 - 1);
// then 310 draws are thrown away, so that similar seeds give unrelated sequences.
#include <reef/gfx/random.h>

namespace {

constexpr int words = 34;
constexpr int seeded_words = 31;  // words 31..33 repeat 0..2
constexpr int discarded = 310;
constexpr int32_t modulus = 2147483647;
constexpr int32_t multiplier = 16807;
// modulus = multiplier * quotient + remainder: Schrage's way to the product modulo
// 2^31 - 1 without a 64-bit intermediate.
constexpr int32_t quotient = modulus / multiplier;
constexpr int32_t remainder = modulus % multiplier;

// The last 34 words of the sequence, in a ring; `next` is where the oldest lies.
struct RandomState {
    uint32_t r[words];
    int next;
};

// The seed's word is taken as a signed 32-bit value, as the published generator
// keeps its words, so a seed of 2^31 or more starts from a negative number.
constexpr int32_t lcg_step(int32_t value)
{
    const int32_t high = value / quotient;
    const int32_t low = value % quotient;
    const int32_t product = multiplier * low - remainder * high;
    return product < 0 ? product + modulus : product;
}

constexpr uint32_t draw(RandomState& state)
{
    const int i = state.next;
    const uint32_t value = state.r[(i + words - 31) % words] + state.r[(i + words - 3) % words];
    state.r[i] = value;
    state.next = (i + 1) % words;
    return value >> 1;
}

constexpr RandomState seeded(uint32_t seed)
{
    RandomState state{};
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    state.r[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < seeded_words; ++i) {
        word = lcg_step(word);
        state.r[i] = static_cast<uint32_t>(word);
    }
    for (int i = seeded_words; i < words; ++i) {
        state.r[i] = state.r[i - seeded_words];
    }
    state.next = 0;
    for (int i = 0; i < discarded; ++i) {
        draw(state);
    }
    return state;
}

// Made by the compiler: a program that never seeds draws the sequence of seed 1 from
// its first instruction on, whatever runs before main().
RandomState state = seeded(1);

} // namespace

void Seed_Random(uint32_t seed)
{
    state = seeded(seed);
}

int32_t Random_Int()
{
    return static_cast<int32_t>(draw(state));
}
