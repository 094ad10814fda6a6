#pragma once
// Gives a car object the body, paint and handling of one car of the catalogue (CarCatalogue):
// the garage's showroom cars name their position, the driving scenes' car takes the car in use
// (SelectionCar.carroatual; car 1 while none has been chosen), and a job's vehicle names its
// entry among the catalogue's work vehicles (`veiculo`, "caminhao"). Applied when the component
// wakes, before the car's physics body is built, and again when the car in use changes.
//
// The parts it shapes are named by the scene; each is optional:
//   carroceria   the painted body (its MeshShape box, and its BoxCollider when it has one)
//   cabine       the cabin box
//   aerofolio    the rear wing, shown only on the body types that have one
//   farois, lanternas   headlights and tail lights, kept on the body's front and back face
//   portas       the doors, kept on the body's sides at its height
//   vidros       the doors' window rails, kept on the doors' top edge
//   sobreCorpo   what sits on the body (the boot lid, the boot's sound box): kept as high
//                above the body's top as the scene placed it above the authored body's
//   frente       what sits on the body's front face at its height (the grille)
//   portaMalas   the boot lid's hinge, on the body's top where the cabin ends (a deck lid's
//                where it meets the rear window); `tampa` the lid itself, as long as the boot; `somPortaMalas` the sound box under it,
//                scaled down to fit a low or short boot
//   capo         the bonnet's hinge, at the windscreen's foot; without one the bonnet is
//                drawn fixed on the body
//   pintura      the paint material, in the car's colour
//   nome         a label showing "N · Name"
//   preco        a label showing its price in rewarded videos
// On the same object, when there: the CarController's torque, top speed and steering, and the
// Rigidbody's mass.
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class GameObject;
class Material;
class Text;
class Transform;
class CarCatalogue;
struct CarBodyType;
struct CarDescription;
struct SharedField;

class CarBody : public Component {
public:
    static void describe(Schema<CarBody>& s);

    int car = -1;  // garage position; -1: the car in use
    std::string veiculo;  // a work vehicle of the catalogue, in place of a garage car
    Ref<GameObject> carroceria;
    Ref<GameObject> cabine;
    Ref<GameObject> aerofolio;
    std::vector<Ref<Transform>> farois;
    std::vector<Ref<Transform>> lanternas;
    std::vector<Ref<Transform>> portas;
    std::vector<Ref<Transform>> vidros;
    std::vector<Ref<Transform>> sobreCorpo;
    std::vector<Ref<Transform>> frente;
    Ref<Transform> portaMalas;
    Ref<GameObject> tampa;
    Ref<Transform> somPortaMalas;
    Ref<Transform> capo;
    Ref<Material> pintura;
    Ref<Text> nome;
    Ref<Text> preco;

    void awake() override;
    void update() override;

    // The garage position shown, -1 before the first application, for a work vehicle, or when
    // the catalogue has no such car.
    int position() const { return applied_; }
    const CarDescription* description() const;

    // The parts of one body type, made real on the scene's objects: placed from the type's
    // sizes and drawn with the meshes generated from them (models/CarShapes).
    void buildBody(const CarBodyType& type);

private:
    // The generated meshes on the parts, and the parts the scene does not bring (trim,
    // lenses, roof and pillars, the bonnet, the tail lights' glow).
    // The boot lid's hinge (car space), the lid's centre on it and its size, and how far a
    // deck lid's front leans forward under the rear window (0: a lid as tall as the cabin).
    struct BootLid {
        Vec3 hinge{0.0f}, centre{0.0f}, size{1.0f};
        float slope = 0.0f;
    };
    void dress(const CarBodyType& type, const BootLid& boot);
    void fitDoorWindows(const CarBodyType& type);
    const CarCatalogue& catalogue() const;
    int wanted() const;
    void apply(int position);
    void applyDescription(const CarDescription& d);
    int applied_ = -1;
    int chosen_ = -2;
    const SharedField* chosenField_ = nullptr;  // SelectionCar.carroatual
    mutable const CarCatalogue* catalogue_ = nullptr;
    bool authoredKept_ = false;
    float authoredTop_ = 0.0f;
    std::vector<float> authoredHeights_;
    std::vector<Vec3> authoredFront_;
    std::vector<float> authoredDoors_;
};

}  // namespace av
