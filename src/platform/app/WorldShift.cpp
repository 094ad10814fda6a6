/*
 * Moves listed objects by one offset and lets the rest of the engine follow. shiftObjects() sets
 * the positions, adds the offset to a running total kept as an engine system, then informs the
 * systems and lastly the components. sceneOrigin() reads that total, which is zero until a first
 * shift.
 */
#include "platform/app/WorldShift.hpp"

#include <algorithm>

#include "platform/app/Engine.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

// The shifts' sum, until the scene changes.
struct ShiftTotal : EngineSystem {
    Vec3 total{0.0f};
    void sceneWillChange() override { total = Vec3(0.0f); }
};

// Goes down the whole subtree, parent before children. Sizes are read again on each pass, so
// additions at the end are visited as well.
void tellComponents(Engine& engine, GameObject& object, const Vec3& delta) {
    // By index: a component's answer may add components or children.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        engine.runStep(*c, "onShifted", [c, &delta] { c->onShifted(delta); });
    }
    for (size_t i = 0; i < object.children().size(); ++i) tellComponents(engine, *object.children()[i], delta);
}

}  // namespace

Vec3 sceneOrigin(Engine& engine) {
    const ShiftTotal* t = engine.system<ShiftTotal>();
    return t ? t->total : Vec3(0.0f);
}

// With roots A and its child B, B counts 2 and A counts 1.
int timesShifted(const GameObject& object, const std::vector<GameObject*>& roots) {
    int times = 0;
    for (const GameObject* o = &object; o; o = o->parent()) times += static_cast<int>(std::count(roots.begin(), roots.end(), o));
    return times;
}

void shiftObjects(Engine& engine, const std::vector<Ref<Transform>>& objects, const Vec3& delta) {
    std::vector<GameObject*> roots;
    roots.reserve(objects.size());
    // Resolving every reference in this separate loop comes before the first move, so a dead one
    // stops the shift early.
    for (const Ref<Transform>& t : objects) roots.push_back(&t->gameObject());
    for (GameObject* o : roots) o->transform().setPosition(o->transform().position() + delta);
    ShiftTotal* total = engine.system<ShiftTotal>();
    if (!total) {
        auto made = std::make_unique<ShiftTotal>();
        total = made.get();
        engine.addSystem(std::move(made));
    }
    total->total += delta;
    for (const auto& system : engine.systems()) system->objectsShifted(roots, delta);
    // A component below two listed roots is told twice, matching the two moves its object made.
    for (GameObject* o : roots) tellComponents(engine, *o, delta);
}

}  // namespace av
