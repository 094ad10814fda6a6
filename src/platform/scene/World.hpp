#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.hpp"

namespace av {

class ComponentRegistry;

// Owns every live object in creation order (kept objects first, as they are the oldest),
// and every component in creation order, which is the order of each step.
class World {
public:
    World(Engine& engine, const ComponentRegistry& registry);
    ~World();

    GameObject& createObject(std::string name);

    // Marks the object and its children; they get no more steps and go after the late update.
    void destroy(GameObject& object);
    // Removes marked objects now: tokens die first, so every Ref to them reads as missing.
    void removeDestroyed();
    // Scene change: every object not kept goes at once.
    void destroyAllExceptKept();
    // Loader roll-back: these objects (never stepped) go at once.
    void destroyImmediately(const std::vector<GameObject*>& objects);

    // Finds consider active objects only, in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findFirstComponent() const;
    template <class T> std::vector<T*> findAllComponents() const;
    // Any object, active or not (the loader and play scripts need hidden ones too).
    GameObject* findIncludingInactive(std::string_view name) const;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }
    // The components whose type overrides one per-frame step, in creation order.
    const std::vector<Component*>& componentsWith(ComponentStep step) const { return byStep_[stepIndex(step)]; }
    // Components not started yet, in creation order: the wake and start steps walk only these.
    std::vector<Component*>& waitingToStart() { return waitingToStart_; }
    // Counts what can let a waiting component wake or start: an object switched on or moved
    // to another parent, a component switched on, a component added (switching off lets
    // nothing start). While it stands still, a walk of the waiting ones would find what the
    // last walk found.
    uint64_t startChanges() const { return startChanges_; }
    void noteStartChange() { ++startChanges_; }
    // Counts every change to what is active or where it hangs: an object switched either
    // way, moved to another parent or marked to go, a component switched or added.
    uint64_t switches() const { return switches_; }
    void noteSwitch() { ++switches_; }
    // Counts the moves of watched transforms (Transform::watchMoves), theirs or their parents'.
    uint64_t watchedMoves() const { return watchedMoves_; }
    void noteWatchedMove() { ++watchedMoves_; }
    size_t objectCount() const { return objects_.size(); }

    Engine& engine() const { return engine_; }
    const ComponentRegistry& registry() const { return registry_; }

private:
    friend class GameObject;
    void addComponentToOrder(Component* component);
    static size_t stepIndex(ComponentStep step) { return step == kStepUpdate ? 0 : step == kStepLateUpdate ? 1 : 2; }
    void markDestroyed(GameObject& object);
    void removeWhere(const std::function<bool(const GameObject&)>& doomed);
    static void freeNewestFirst(std::vector<std::unique_ptr<GameObject>>& objects);

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> byStep_[3];
    std::vector<Component*> waitingToStart_;
    uint64_t nextSerial_ = 1;
    uint64_t startChanges_ = 0;
    uint64_t switches_ = 0;
    uint64_t watchedMoves_ = 0;
    bool anyDestroyed_ = false;
};

template <class T>
T* World::findFirstComponent() const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && t->gameObject().activeInHierarchy() && !t->gameObject().beingDestroyed())
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findAllComponents() const {
    std::vector<T*> found;
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && t->gameObject().activeInHierarchy() && !t->gameObject().beingDestroyed())
            found.push_back(t);
    return found;
}

}  // namespace av
