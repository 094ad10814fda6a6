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

namespace av::test {


class GameTest : public ::testing::Test {
protected:
    GameTest() {
        resetSharedState();
        EngineOptions options;
        options.echoLog = false;
        options.locale = "pt_BR";
        options.configFile = "";
        engine = std::make_unique<Engine>(options);
    }
    ~GameTest() override { resetSharedState(); }

    World& world() { return engine->world(); }

    GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = world().createObject(name);
        if (parent) o.setParent(parent, false);
        o.setActive(active);
        return o;
    }
    Button& button(const std::string& name) { return make(name).addComponent<Button>(); }
    Text& label(const std::string& name) { return make(name).addComponent<Text>(); }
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

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine->frame(kFrame);
    }
    // A press as the player makes it: gathered, then handled in the next frame.
    void press(Button& b) {
        engine->queuePress(b);
        frames();
    }
    // A bound operation called by its registered name, inside the failure convention as a
    // button binding would run it.
    void call(Component& c, const std::string& operation) {
        const CallInfo* op = c.typeInfo() ? c.typeInfo()->call(operation) : nullptr;
        ASSERT_NE(op, nullptr) << c.typeName() << " has no operation " << operation;
        engine->runStep(c, "test call", [&] { op->invoke(c, Argument{}); });
    }
    size_t failures() const { return engine->failures().distinctFailures(); }

    // The indices of the entries that are switched on.
    static std::vector<int> shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    std::unique_ptr<Engine> engine;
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
