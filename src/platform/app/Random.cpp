#include "platform/app/Random.hpp"

namespace av {

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::reseed(uint64_t seed) { engine_.seed(seed); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Lemire's multiply-and-reject on the top 32 bits: unbiased, and one draw almost always.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    uint64_t product = (engine_() >> 32) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            product = (engine_() >> 32) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(product >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(engine_() >> 40) * 0x1.0p-24f;
}

}  // namespace av
