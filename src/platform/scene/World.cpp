/*
 * Keeps a world's objects, hands out references to them and takes them apart again in an order
 * that lets hooks and destructors still look around. Destruction normally has two phases:
 * markDestroyed flags an object and its descendants, and removeDestroyed later passes the flagged
 * ones to removeWhere. destroyImmediately skips the marks and gives removeWhere its own list. The
 * component lists hold bare pointers into objects owned by objects_, so they must be purged before
 * those objects are freed.
 */
#include "platform/scene/World.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace av {

World::World(Engine& engine, const ComponentRegistry& registry) : engine_(engine), registry_(registry) {}

World::~World() {
    // Tokens die before anything is freed; then children before parents, newest first.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->endLifetime();
        o->endLifetime();
    }
    components_.clear();
    for (auto& list : byStep_) list.clear();
    waitingToStart_.clear();
    freeNewestFirst(objects_);
}

void World::addComponentToOrder(Component* component) {
    components_.push_back(component);
    // A component joins one list for each bit set in steps_, so steps_ must be filled in before
    // this call: with the update and fixed bits set it lands in byStep_[0] and byStep_[2].
    for (ComponentStep step : {kStepUpdate, kStepLateUpdate, kStepFixedUpdate})
        if (component->steps_ & step) byStep_[stepIndex(step)].push_back(component);
    waitingToStart_.push_back(component);
    noteStartChange();
    noteSwitch();
}

GameObject& World::createObject(std::string name) {
    // The vector owns pointers, not objects, so the returned reference stays good when the vector
    // grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextSerial_++));
    return *objects_.back();
}

void World::markDestroyed(GameObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    anyDestroyed_ = true;
    noteSwitch();
    for (GameObject* c : object.children_) markDestroyed(*c);
}

void World::destroy(GameObject& object) { markDestroyed(object); }

void World::removeWhere(const std::function<bool(const GameObject&)>& doomed) {
    std::unordered_set<const GameObject*> gone;
    // The set is settled before any onDestroy runs, so an object destroyed from within a hook is
    // not added to this round.
    for (auto& o : objects_)
        if (doomed(*o)) gone.insert(o.get());
    if (gone.empty()) return;
    noteSwitch();
    for (auto& o : objects_) {
        if (!gone.count(o.get())) continue;
        // The hooks get a pass of their own, before any lifetime ends, so a component can still
        // reach the others that are going with it.
        for (auto& c : o->components_) {
            try {
                c->onDestroy();
            } catch (...) {
                // A component that fails while going away must not stop the others going.
            }
        }
    }
    for (auto& o : objects_) {
        if (!gone.count(o.get())) continue;
        for (auto& c : o->components_) c->endLifetime();
        o->endLifetime();
        // Only a surviving parent needs its list mended. A parent that goes too keeps its
        // children_, which freeNewestFirst follows to free them ahead of it.
        if (o->parent_ && !gone.count(o->parent_)) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
    }
    // This reads the component's object, so the lists must be filtered while the components still
    // exist.
    const auto goes = [&](Component* c) { return gone.count(&c->gameObject()) > 0; };
    for (auto* list : {&components_, &byStep_[0], &byStep_[1], &byStep_[2], &waitingToStart_})
        list->erase(std::remove_if(list->begin(), list->end(), goes), list->end());
    // Out of the world first, then freed newest first: a child goes before its parent and a
    // component before those made ahead of it, so whatever a destructor still looks at is there.
    std::vector<std::unique_ptr<GameObject>> freed;
    freed.reserve(gone.size());
    // Survivors close up in place and keep their order: with A, B, C and B going, C moves into B's
    // slot and the last slot is erased.
    auto kept = objects_.begin();
    for (auto& o : objects_) {
        if (gone.count(o.get())) freed.push_back(std::move(o));
        else {
            if (&*kept != &o) *kept = std::move(o);
            ++kept;
        }
    }
    objects_.erase(kept, objects_.end());
    freeNewestFirst(freed);
}

void World::freeNewestFirst(std::vector<std::unique_ptr<GameObject>>& objects) {
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>*> slots;
    for (auto& o : objects) slots.emplace(o.get(), &o);
    // An object goes after its children, which may have been made before it and parented later.
    const std::function<void(GameObject*)> free = [&](GameObject* o) {
        auto slot = slots.find(o);
        // No slot means the object is not in this batch, and an empty one means it is already
        // freed. The lookup uses the address alone, so a stale child pointer is not followed.
        if (slot == slots.end() || !*slot->second) return;
        for (auto c = o->children_.rbegin(); c != o->children_.rend(); ++c) free(*c);
        slot->second->reset();
    };
    // With A, B, C made in that order and A parented to B, C goes first, then A through B's
    // children, then B; A's own turn finds an empty slot.
    for (auto o = objects.rbegin(); o != objects.rend(); ++o)
        if (*o) free(o->get());
    objects.clear();
}

void World::removeDestroyed() {
    if (!anyDestroyed_) return;
    // Cleared before the removal, so an onDestroy that destroys something else sets it again and
    // that object goes on the next call.
    anyDestroyed_ = false;
    removeWhere([](const GameObject& o) { return o.destroying_; });
}

void World::destroyAllExceptKept() {
    // Marking spreads downwards, so children go with an object that is not kept, whatever they
    // would answer themselves.
    for (auto& o : objects_)
        if (!o->keptAcrossLoads()) markDestroyed(*o);
    removeDestroyed();
}

void World::destroyImmediately(const std::vector<GameObject*>& objects) {
    std::unordered_set<const GameObject*> doomed(objects.begin(), objects.end());
    removeWhere([&](const GameObject& o) { return doomed.count(&o) > 0; });
}

GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && o->activeInHierarchy() && !o->destroying_) return o.get();
    return nullptr;
}

GameObject* World::findIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && !o->destroying_) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy() && !o->destroying_) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy() && !o->destroying_) found.push_back(o.get());
    return found;
}

}  // namespace av
