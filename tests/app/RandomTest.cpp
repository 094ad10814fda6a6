/*
 * Checks the generator's repeatability and the spread of its output. Sequences from equal seeds
 * are compared draw by draw, and one short sequence is pinned to literal values. The statistical
 * tests use fixed seeds, so their outcome is the same on every run.
 */
#include "platform/app/Random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace av {
namespace {

// Alternates the two kinds of draw, so a sequence also depends on how they share the generator's
// state. The result holds two entries for each count.
std::vector<int> draws(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.range(-1000, 1000));
        out.push_back(static_cast<int>(random.value() * 1e6f));
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), other(43);
    const std::vector<int> first = draws(a, 1000);
    EXPECT_EQ(first, draws(b, 1000));
    EXPECT_NE(first, draws(other, 1000));

    // The generator has already made its draws here, so reseeding must discard all of its
    // progress.
    a.reseed(42);
    EXPECT_EQ(draws(a, 1000), first);
}

TEST(Random, SequenceIsPinnedAcrossStandardLibraries) {
    // Recorded runs replay only if these never change; std distributions would differ by library.
    Random random(2024);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(random.range(0, 100));
    EXPECT_EQ(got, (std::vector<int>{61, 79, 26, 33, 0, 14, 93, 56}));
    // A hex literal states the exact bits, about 0.2335. It is the ninth draw, so it also depends
    // on the range calls before it.
    EXPECT_EQ(random.value(), 0x1.de23p-3f);
}

TEST(Random, EmptyRangeGivesLoAndDrawsNothing) {
    Random random(7), fresh(7);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
    // Equal sequences show that the three calls above used up no draw; one extra would shift
    // everything after it.
    EXPECT_EQ(draws(random, 100), draws(fresh, 100));
}

struct Bounds {
    int lo;
    int hi;
};

TEST(Random, RangeStaysInsideItsBounds) {
    // Bounds are half-open, so {0, 1} can yield just 0. The last pair spans 2^32 - 1 values, a
    // width that overflows a signed int.
    const Bounds cases[] = {{0, 1},       {0, 6},      {-5, -2},           {INT_MAX - 1, INT_MAX},
                            {INT_MIN, INT_MIN + 1},    {-1000000, 1000000}, {INT_MIN, INT_MAX}};
    Random random(1);
    for (const Bounds& b : cases) {
        for (int i = 0; i < 10000; ++i) {
            const int v = random.range(b.lo, b.hi);
            ASSERT_GE(v, b.lo) << "[" << b.lo << ", " << b.hi << ")";
            ASSERT_LT(v, b.hi) << "[" << b.lo << ", " << b.hi << ")";
        }
    }
}

TEST(Random, RangeCoversEveryValueEvenly) {
    Random random(99);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i) ++counts[random.range(0, 6)];
    // The expected count is 60000 / 6 = 10000 with a standard deviation near 91, so 500 is a wide
    // margin.
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);

    // The widest range reaches far out on both sides.
    int low = 0, high = 0;
    // Values beyond 2^30 on either side make up about a quarter of the range each, so around 250
    // of 1000 are expected.
    for (int i = 0; i < 1000; ++i) {
        const int v = random.range(INT_MIN, INT_MAX);
        low += v < -(1 << 30);
        high += v > (1 << 30);
    }
    EXPECT_GT(low, 150);
    EXPECT_GT(high, 150);
}

TEST(Random, ValueIsInTheUnitIntervalAndSpreadOverIt) {
    Random random(5);
    double sum = 0;
    int below = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
        // A tenth of the draws should fall here, which catches a lopsided spread that still
        // averages 0.5.
        below += v < 0.1f;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_NEAR(below, 10000, 600);
}

}  // namespace
}  // namespace av
