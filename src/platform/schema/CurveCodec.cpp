/*
 * Turns a JSON list of keys into a Curve and back. Reading takes each key as an array or an
 * object, while writing uses arrays alone. Each step into a key is paired with a leave, so that a
 * failure is reported at the value that caused it.
 */
#include "platform/schema/CurveCodec.hpp"

#include <utility>

namespace av {

void FieldCodec<Curve>::read(const Json& j, Curve& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a curve, a list of keys [[time, value], ...], got " + describeJson(j));
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.enter(i);
        const Json& k = j[i];
        Keyframe key;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) ctx.fail("a key is [time, value] or [time, value, inTangent, outTangent]");
            // Slots the file leaves out stay 0, so [0.8, 1] becomes time 0.8, value 1 and two zero
            // tangents.
            float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            readFloats(k, values, k.size(), false, ctx);
            key = {values[0], values[1], values[2], values[3]};
        } else if (k.is_object()) {
            for (auto it = k.begin(); it != k.end(); ++it) {
                ctx.enter(it.key());
                float* slot = it.key() == "time"         ? &key.time
                              : it.key() == "value"      ? &key.value
                              : it.key() == "inTangent"  ? &key.inTangent
                              : it.key() == "outTangent" ? &key.outTangent
                                                         : nullptr;
                if (!slot) ctx.fail("unknown key field '" + it.key() + "' (time, value, inTangent, outTangent)");
                FieldCodec<float>::read(it.value(), *slot, ctx);
                ctx.leave();
            }
            // Checked after the loop, as the fields may come in any order; the tangents may be
            // missing.
            if (!k.contains("time") || !k.contains("value")) ctx.fail("a key needs \"time\" and \"value\"");
        } else {
            ctx.fail("expected a key [time, value], got " + describeJson(k));
        }
        keys.push_back(key);
        ctx.leave();
    }
    // Assigned only once every key has been read, so a failure leaves the old curve in place.
    v = Curve(std::move(keys));
}

Json FieldCodec<Curve>::write(const Curve& v) {
    Json out = Json::array();
    for (const Keyframe& k : v.keys()) {
        // The short form loses nothing, since reading it fills both tangents with 0.
        if (k.inTangent == 0.0f && k.outTangent == 0.0f) out.push_back(Json::array({k.time, k.value}));
        else out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    }
    return out;
}

}  // namespace av
