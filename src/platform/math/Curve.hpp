#pragma once
// Keyed float curves: a value that changes along one axis (time, a fraction along a line,
// a frequency fraction), given by keys with a tangent on each side. Between two keys the
// value follows the cubic Hermite curve that meets both keys' values with their tangents;
// before the first key and after the last it holds the end value.
//
// How scene files write one: platform/schema/CurveCodec.hpp.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace av {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; kept sorted by time (keys with equal times keep their order).
    explicit Curve(std::vector<Keyframe> keys);
    Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector<Keyframe>(keys)) {}

    // Adds a key with flat tangents; the index it got, or -1 (and nothing added) when a key
    // already sits at that time.
    int addKey(float time, float value);
    int addKey(const Keyframe& key);

    // No keys: 0. One key: its value. Outside the keys: the nearer end's value. A NaN time
    // reads as the first key's value. An infinite tangent on either side of a segment holds
    // the left key's value across it (a step).
    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t length() const { return keys_.size(); }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace av
