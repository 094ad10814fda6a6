/*
 * Evaluates a keyed curve as a cubic Hermite spline over keys held in order of time. The
 * constructor and addKey() keep that order, and the binary searches in addKey() and evaluate()
 * rely on it.
 */
#include "platform/math/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace av {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

int Curve::addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }

int Curve::addKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    // The times are compared exactly, so keys that differ by the smallest step are both kept.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();  // before the insert, which may move the keys
    keys_.insert(at, key);
    return static_cast<int>(index);
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(time > first.time)) return first.value;  // NaN lands here too
    if (!(time < last.time)) return last.value;

    // first.time < time < last.time: the segment [k0, k1] with k0.time <= time < k1.time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    // dt is above zero, because k0.time <= time < k1.time.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Keys (0, 0) and (2,
    // 10) with flat tangents at time 1: s = 0.5, h00 = h01 = 0.5, result 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace av
