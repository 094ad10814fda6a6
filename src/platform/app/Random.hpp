#pragma once
#include <cstdint>
#include <random>

namespace av {

// The game's random numbers. The same seed gives the same sequence on every standard library
// (headless runs and play scripts replay exactly), so the mapping from the engine's bits to a
// range is our own rather than std::uniform_*_distribution.
class Random {
public:
    explicit Random(uint64_t seed);
    void reseed(uint64_t seed);

    // Uniform in [lo, hi); an empty range (hi <= lo) gives lo and draws nothing.
    int range(int lo, int hi);
    // Uniform in [0, 1), in steps of 2^-24.
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace av
