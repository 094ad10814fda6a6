#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/math/Math.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

class Collider;
class Engine;
class GameObject;
class Transform;
struct TypeInfo;

// The per-frame steps a component may override. The world keeps a list for each step of the
// components whose type overrides it, so a frame walks only those.
enum ComponentStep : uint8_t { kStepUpdate = 1, kStepLateUpdate = 2, kStepFixedUpdate = 4, kEveryStep = 7 };

// Base of every behaviour attached to a GameObject. The engine calls the overridden steps
// in the frame order written in Engine.hpp; public fields are the scene contract.
class Component : public Object {
public:
    ~Component() override = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // Called once when the component's object is being destroyed (after its last step).
    virtual void onDestroy() {}
    // Called as soon as the component is on its object, before a scene file fills its fields;
    // the place for defaults that come from the engine's configuration.
    virtual void onCreate() {}
    // Its object (with everything under it) jumped by `delta` in a world shift, which is not
    // motion: world positions the component keeps for itself move by the same amount. Heard
    // whether the object is active or not.
    virtual void onShifted(const Vec3& /*delta*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // Kept by the component itself: many ask every frame, and the object is often not in the
    // cache while the component is.
    Engine& engine() const { return *engine_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // The registered type name ("Dinheiro"); the C++ name when the type is not registered.
    const std::string& typeName() const;
    const TypeInfo* typeInfo() const { return type_; }

    // Call one of this component's bindable operations by name after a delay of game time.
    void invoke(const std::string& operation, float seconds);

    template <class T>
    T* getComponent() const;

private:
    friend class GameObject;
    friend class World;
    friend class Engine;

    // What the frame reads first, together; the derived type's fields follow at once.
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    uint8_t steps_ = kEveryStep;
    std::unique_ptr<std::string> fallbackName_;  // only for a type not registered
};

// The steps T overrides: a member pointer to a step T does not override still names Component.
template <class T>
constexpr uint8_t stepsOverriddenBy() {
    uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) steps |= kStepUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) steps |= kStepLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) steps |= kStepFixedUpdate;
    return steps;
}

}  // namespace av
