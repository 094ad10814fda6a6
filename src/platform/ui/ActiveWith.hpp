#pragma once
// Keeps `target` shown exactly while `source` is shown (in the hierarchy): a view or a helper
// that belongs to a panel the scene cannot parent it under (the panel is in a prefab, the
// view on the car). Checked every frame after the updates.
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class GameObject;

class ActiveWith : public Component {
public:
    static void describe(Schema<ActiveWith>& s);

    Ref<GameObject> source;
    Ref<GameObject> target;

    void lateUpdate() override;
};

}  // namespace av
