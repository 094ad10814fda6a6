#pragma once
// Fits the game's wheel model in use (the shared index named by `index`, by default
// "DataGame.RodasIndex") on a car that has no wheel shop of its own: each of `places` (the
// car's four wheel places) holds one child per model, and every frame only child k of each is
// shown. An index without a model leaves the wheels as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class GameObject;
struct SharedField;

class FittedWheels : public Component {
public:
    static void describe(Schema<FittedWheels>& s);

    std::vector<Ref<GameObject>> places;
    std::string index = "DataGame.RodasIndex";

    void awake() override;
    void update() override;

private:
    void fit();
    const SharedField* shared_ = nullptr;
    // What the last fit saw: while the index, the places and the world's switches are the
    // same, every model still stands as it left them.
    struct Fitted {
        int index = -1;
        uint64_t switches = 0;
        std::vector<GameObject*> places;
    };
    std::optional<Fitted> fitted_;
};

}  // namespace av
