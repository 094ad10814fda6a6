/*
 * Tests derive from the fixture, build objects through its helpers, advance the engine frame by
 * frame, then check what came of it. Probes attached through the fixture's helper write to one
 * shared list, so calls heard by different probes keep their relative order. That list grows until
 * a test clears it, which is how a test separates one phase from the next.
 */
#pragma once
// Scenes with the real physics world, headless: objects built in code with collider and body
// components, and a probe component that writes down every trigger call it gets.
#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/PrintTo.hpp"

namespace av::test {

struct TriggerCall {
    std::string probe;  // which probe heard it
    std::string kind;   // "enter", "stay", "exit"
    Collider* other;
    std::string otherName;
    std::string otherTag;
    // Lets a test prove that two calls came from the same step, or that stays follow one another
    // without a gap.
    uint64_t step;      // physics steps taken when it was heard
};

class TriggerProbe : public Component {
public:
    // Not owned. It must be set before the first trigger call, because note() dereferences it
    // without a check.
    std::vector<TriggerCall>* calls = nullptr;
    std::string label;
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        // Runs after the call is recorded, so an enter whose callback throws is still in the list.
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* kind, Collider& other) {
        // Name and tag are kept as strings, so they stay readable after the other object is
        // destroyed; the collider pointer is then good only for comparing.
        calls->push_back({label, kind, &other, other.gameObject().name(), other.gameObject().tag(),
                          PhysicsSystem::of(engine()).world().stepCount()});
    }
};

// A marker to find with getComponentInParent.
class Marker : public Component {};

class PhysicsScene : public EngineTest {
public:
    // Declared before the engine, which is built from its path and is destroyed before it.
    TempFolder folder{"avenida-physics-scene"};
    std::unique_ptr<Engine> engine = makeEngine(folder.path());
    std::vector<TriggerCall> calls;

    World& world() { return engine->world(); }
    PhysicsSystem& physics() { return PhysicsSystem::of(*engine); }
    void run(int frameCount) { frames(*engine, frameCount); }
    // Frames of 1/50 s: one physics step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->frame(0.02f);
    }

    GameObject& object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
        GameObject& o = world().createObject(name);
        // The parent is set first, so the position that follows is local to it; without a parent
        // it is the world position.
        if (parent) o.setParent(parent, false);
        o.transform().setLocalPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, const Vec3& size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    // A 1 m dynamic box.
    GameObject& crate(const std::string& name, const Vec3& position) {
        GameObject& o = object(name, position);
        box(o, Vec3(1.0f));
        o.addComponent<Rigidbody>();
        return o;
    }
    GameObject& ground(float top = 0.0f) {
        // The box is 1 m thick, so its centre lies half a metre below the wanted top: top 0 gives
        // a centre at -0.5.
        GameObject& g = object("Chao", {0.0f, top - 0.5f, 0.0f});
        box(g, {100.0f, 1.0f, 100.0f});
        return g;
    }
    TriggerProbe& probe(GameObject& o, const std::string& label) {
        auto& p = o.addComponent<TriggerProbe>();
        p.calls = &calls;
        p.label = label;
        return p;
    }
    // Returns the kinds in the order heard; an empty label takes the calls of every probe.
    std::vector<std::string> kinds(const std::string& probeLabel = "") const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (probeLabel.empty() || c.probe == probeLabel) out.push_back(c.kind);
        return out;
    }
};

}  // namespace av::test
