#pragma once
#include <vector>

#include "platform/schema/Binding.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Runs its bindings once, when the scene starts, after every wake: a scene's own set-up that
// no button asks for (the driving screen takes off the banner its ad manager asked for).
class SceneStart : public Component {
public:
    static void describe(Schema<SceneStart>& s);
    std::vector<Binding> onStart;
    void start() override;
};

}  // namespace av
