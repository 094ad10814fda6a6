#pragma once
// Small scenes built in code for the jobs, suspension and trailer tests: a quiet headless
// engine with its settings in memory, and helpers for the objects, spots, labels and buttons
// the components point at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/TypeInfo.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {

class GameTest : public QuietGame {
protected:
    // A spot: an object placed at a position with a rotation (Euler degrees).
    Ref<Transform> spot(const std::string& name, Vec3 position, Vec3 degrees = Vec3(0.0f)) {
        GameObject& o = make(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(degrees);
        return o.transformRef();
    }
    // Spots name0, name1, ... at distinct places and headings: entry i stands at (10 i, 0, 100 + i).
    std::vector<Ref<Transform>> spots(const std::string& prefix, int count) {
        std::vector<Ref<Transform>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(spot(prefix + std::to_string(i), Vec3(10.0f * i, 0.0f, 100.0f + i), Vec3(0.0f, 15.0f * i, 0.0f)));
        return out;
    }
    std::vector<Ref<GameObject>> objects(const std::string& prefix, int count, bool active = true) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < count; ++i) out.push_back(make(prefix + std::to_string(i), nullptr, active).ref());
        return out;
    }

    // A bound operation called by its registered name, inside the failure convention as a
    // button binding would run it.
    void call(Component& c, const std::string& operation) {
        const CallInfo* op = c.typeInfo() ? c.typeInfo()->call(operation) : nullptr;
        ASSERT_NE(op, nullptr) << c.typeName() << " has no operation " << operation;
        engine->runStep(c, "test call", [&] { op->invoke(c, Argument{}); });
    }
};

inline ::testing::AssertionResult near(const Vec3& actual, const Vec3& wanted, float tolerance = 1e-4f) {
    if (glm::length(actual - wanted) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << wanted.x << ", " << wanted.y << ", " << wanted.z << ")";
}
// Same rotation: q and -q turn alike.
inline ::testing::AssertionResult sameRotation(const Quat& actual, const Quat& wanted, float tolerance = 1e-4f) {
    if (std::abs(std::abs(glm::dot(actual, wanted)) - 1.0f) <= tolerance) return ::testing::AssertionSuccess();
    const Vec3 a = quatToEuler(actual), w = quatToEuler(wanted);
    return ::testing::AssertionFailure() << "rotation (" << a.x << ", " << a.y << ", " << a.z << ") is not (" << w.x
                                         << ", " << w.y << ", " << w.z << ")";
}

}  // namespace av::test
