#pragma once
// Brings the car chosen in the garage into play in a driving scene: the car at
// SelectionCar.carroatual, its driving cameras and its driving controls are shown, every other
// car with its cameras and controls hidden. Done when the component wakes, and again whenever
// the chosen car changes. While no car has been chosen yet (-1), or the index has no car,
// defaultCar is used.
//
// Place it before the cars in the scene file, with the cars hidden, so that only the chosen
// car wakes.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class CarController;
class Engine;
class GameObject;
struct SharedField;

class CarInUse : public Component {
public:
    static void describe(Schema<CarInUse>& s);

    std::vector<Ref<GameObject>> cars;
    std::vector<Ref<GameObject>> cameras;   // per car, optional
    std::vector<Ref<GameObject>> controls;  // per car, optional
    // Per garage position, optional: what belongs to that car when it is the car in use (its
    // own sound shop, keyed to it), where the scene has one car built as whichever is in use.
    // Indexed by the chosen car itself; only that entry is shown.
    std::vector<Ref<GameObject>> perCar;
    int defaultCar = 0;

    void awake() override;
    void update() override;

    // The index of the car in play.
    int index() const { return applied_; }
    // The car driven: the stand-in vehicle while there is one, else the car in play.
    CarController* car() const;

    // A vehicle a job puts the player in (the freight truck, with its own cameras and controls
    // below it) takes the car's place: it comes, at rest, where the car stands, and the car
    // with its cameras and controls goes. giveBack() brings the car back, at rest, where the
    // vehicle stands, and puts the vehicle away. The car's components keep what they hold.
    void driveInstead(GameObject& vehicle);
    void giveBack();
    GameObject* standIn() const { return standIn_.tryGet(); }

    // The car in use: that of the first active CarInUse, else the first active car controller.
    static CarController* current(Engine& engine);
    // SelectionCar.carroatual, read through the shared-field registry; -1 when there is none.
    static int chosenCar(const Engine& engine);
    // The same, read through the field found once (what reads it every frame keeps it).
    static const SharedField* chosenCarField(const Engine& engine);
    static int chosenCar(const SharedField* field);

private:
    void apply(int chosen);
    int chosen_ = -2;   // the carroatual value last acted on
    const SharedField* chosenField_ = nullptr;
    int applied_ = -1;  // the car shown for it
    Ref<GameObject> standIn_;
    struct Found {
        GameObject* object = nullptr;  // driven, when car() last searched below it
        uint64_t switches = 0;         // the world's then
        CarController* car = nullptr;
    };
    mutable Found found_;
    // The chooser found last: the HUD and the stand-in ask every frame, and a world-wide
    // search each time cost more than all their other work.
    static inline Ref<CarInUse> lastFound_;
};

}  // namespace av
