/*
 * Shows one child model under each wheel place, chosen by a shared number that is rounded to an
 * index. The field is looked up once on waking; after that each update compares the current state
 * with the last fit and touches the models only when something differs.
 */
#include "platform/vehicle/FittedWheels.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void FittedWheels::describe(Schema<FittedWheels>& s) {
    s.field("places", &FittedWheels::places);
    s.field("index", &FittedWheels::index);
}

void FittedWheels::awake() {
    shared_ = engine().registry().shared(index);
    fit();
}

void FittedWheels::update() { fit(); }

void FittedWheels::fit() {
    if (!shared_) return;
    const int k = static_cast<int>(std::lround(shared_->get()));
    const uint64_t switches = gameObject().world().switches();
    // Places are compared by the object they resolve to now, so a replaced or vanished object also
    // causes a new fit.
    if (fitted_ && fitted_->index == k && fitted_->switches == switches && fitted_->places.size() == places.size() &&
        std::equal(places.begin(), places.end(), fitted_->places.begin(),
                   [](const Ref<GameObject>& place, GameObject* seen) { return place.tryGet() == seen; }))
        return;
    for (const auto& place : places) {
        GameObject* p = place.tryGet();
        // With four models, k = 4 or k = -1 skips the place, so its current model stays visible.
        if (!p || k < 0 || k >= static_cast<int>(p->children().size())) continue;
        for (size_t i = 0; i < p->children().size(); ++i)
            if (GameObject* model = p->children()[i]; model->activeSelf() != (static_cast<int>(i) == k))
                model->setActive(static_cast<int>(i) == k);
    }
    // The switch count is read again because the setActive calls above may have changed it; the
    // earlier value could force another fit next frame.
    Fitted seen{k, gameObject().world().switches(), {}};
    for (const auto& place : places) seen.places.push_back(place.tryGet());
    fitted_ = std::move(seen);
}

}  // namespace av
