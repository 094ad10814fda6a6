#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

class World;

// A scene object: name, tag, layer, own active flag, parent and children, a Transform and
// its components. Objects are created and destroyed through the World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name, uint64_t serial);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    void setActive(bool active);
    // Cached: every step of every component asks, and objects are switched far less often.
    bool activeInHierarchy() const {
        if (hierarchyActive_ == kUnknown) hierarchyActive_ = active_ && (!parent_ || parent_->activeInHierarchy()) ? kYes : kNo;
        return hierarchyActive_ == kYes;
    }

    GameObject* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t index) const;  // throws std::out_of_range
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view name) const;  // direct children, by name

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren() const;
    Component* getComponent(std::string_view typeName) const;
    template <class T> T& addComponent();
    // steps: those the component's type overrides (from its TypeInfo when it has one).
    Component& addComponent(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t steps = kEveryStep);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    World& world() const { return world_; }
    Engine& engine() const;

    // The object (and with it its children) survives scene loads.
    void keepAcrossLoads();
    bool keptAcrossLoads() const;
    bool beingDestroyed() const { return destroying_; }
    uint64_t serial() const { return serial_; }

    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    Ref<Transform> transformRef() { return Ref<Transform>(&transform_, lifetimeToken()); }

private:
    friend class World;
    enum : int8_t { kUnknown = -1, kNo = 0, kYes = 1 };
    void forgetHierarchyActive();

    // What a frame reads first, together; the names, which only finds and logs read, last.
    World& world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    int layer_ = 0;
    bool active_ = true;
    mutable int8_t hierarchyActive_ = kUnknown;
    bool kept_ = false;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t serial_;
    std::string name_;
    std::string tag_ = "Untagged";
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : children_)
        if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}

const TypeInfo* findTypeInfo(const World& world, std::type_index type);

template <class T>
T& GameObject::addComponent() {
    auto component = std::make_unique<T>();
    T& ref = *component;
    addComponent(std::move(component), findTypeInfo(world_, typeid(T)), stepsOverriddenBy<T>());
    return ref;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace av
