#pragma once
// A curve in a scene file: a list of keys, [time, value] or [time, value, in, out] (tangents
// in value per unit of time, 0 when left out), or {"time", "value", "inTangent", "outTangent"}:
//   "crossover": [[0, 1], [0.8, 1], [1, 0]]
#include "platform/math/Curve.hpp"
#include "platform/schema/FieldCodec.hpp"

namespace av {

template <>
struct FieldCodec<Curve> {
    static std::string name() { return "curve [[time, value], ...]"; }
    static void read(const Json& j, Curve& v, ReadContext& ctx);
    static Json write(const Curve& v);
};

}  // namespace av
