/*
 * Keeps a scene object's place in the hierarchy, its active state and its components, and tells
 * the World when one of these changes. Whether an object is active in the hierarchy is a cached
 * answer, so a switch or a new parent clears it down the subtree, and a new parent clears world
 * poses the same way. Components are owned here but also entered in the World's order, and most of
 * their methods need the owner that addComponent sets.
 */
#include "platform/scene/GameObject.hpp"

#include <algorithm>

#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/World.hpp"

namespace av {

GameObject::GameObject(World& world, std::string name, uint64_t serial)
    : world_(world), transform_(*this), serial_(serial), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Newest first, as members go: a component's destructor may still look at earlier ones.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    forgetHierarchyActive();
    if (active) world_.noteStartChange();
    world_.noteSwitch();
}

// A child whose own flag is off can hold kNo under a parent at kUnknown. Stopping early leaves
// that answer in place, and it stays right because it never depended on the parent.
void GameObject::forgetHierarchyActive() {
    if (hierarchyActive_ == kUnknown) return;  // nothing below was asked since it was last forgotten
    hierarchyActive_ = kUnknown;
    for (GameObject* c : children_) c->forgetHierarchyActive();
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("an object cannot be its own ancestor");
    // Read before relinking, while the old parent still defines the pose. Local scale is not
    // adjusted afterwards, so the world scale can change.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    hierarchyActive_ = kYes;  // so that the walks below reach every child, asked or not
    forgetHierarchyActive();
    world_.noteStartChange();
    world_.noteSwitch();
    transform_.worldKnown_ = true;
    transform_.forgetWorld();
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
}

GameObject& GameObject::child(size_t index) const {
    // With 3 children, index 3 already throws.
    if (index >= children_.size())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + name_ + "' (it has " +
                                std::to_string(children_.size()) + ")");
    return *children_[index];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Compares the exact type name, so asking for a base type does not find derived components, unlike
// the templated overload.
Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t steps) {
    component->owner_ = this;
    component->engine_ = &engine();
    component->type_ = type;
    component->steps_ = type ? type->steps : steps;
    if (!type) component->fallbackName_ = std::make_unique<std::string>(readableTypeName(typeid(*component)));
    // Taken before the move empties the pointer; the component itself stays put when the vector
    // grows.
    Component& added = *component;
    components_.push_back(std::move(component));
    world_.addComponentToOrder(&added);
    added.onCreate();
    return added;
}

Engine& GameObject::engine() const { return world_.engine(); }

void GameObject::keepAcrossLoads() {
    // Only roots can be kept, as in the engines people know: keeping a child keeps its root.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->kept_ = true;
}

// Asks the current root, so a kept object placed under another root takes that root's answer.
bool GameObject::keptAcrossLoads() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->kept_;
}

const TypeInfo* findTypeInfo(const World& world, std::type_index type) {
    return world.registry().find(type);
}

// --- Component bits that need the object ---

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) owner_->world().noteStartChange();
    owner_->world().noteSwitch();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !owner_->beingDestroyed();
}

const std::string& Component::typeName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string notOnAnObject;
    return type_ ? type_->name : fallbackName_ ? *fallbackName_ : notOnAnObject;
}

}  // namespace av
