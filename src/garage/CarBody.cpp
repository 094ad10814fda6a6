#include "garage/CarBody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void CarBody::describe(Schema<CarBody>& s) {
    s.field("car", &CarBody::car);
    s.field("carroceria", &CarBody::carroceria).optional();
    s.field("cabine", &CarBody::cabine).optional();
    s.field("aerofolio", &CarBody::aerofolio).optional();
    s.field("farois", &CarBody::farois).optional();
    s.field("lanternas", &CarBody::lanternas).optional();
    s.field("portas", &CarBody::portas).optional();
    s.field("vidros", &CarBody::vidros).optional();
    s.field("sobreCorpo", &CarBody::sobreCorpo).optional();
    s.field("frente", &CarBody::frente).optional();
    s.field("portaMalas", &CarBody::portaMalas).optional();
    s.field("tampa", &CarBody::tampa).optional();
    s.field("somPortaMalas", &CarBody::somPortaMalas).optional();
    s.field("pintura", &CarBody::pintura).optional();
    s.field("nome", &CarBody::nome).optional();
    s.field("preco", &CarBody::preco).optional();
}

int CarBody::wanted() const {
    if (car >= 0) return car;
    const int chosen = CarInUse::chosenCar(engine());
    return CarCatalogue::of(engine()).car(chosen) ? chosen : 0;
}

void CarBody::awake() {
    chosen_ = CarInUse::chosenCar(engine());
    apply(wanted());
}

void CarBody::update() {
    // Only the driving scenes' car follows the car in use; a showroom car keeps its position.
    if (car < 0)
        if (const int chosen = CarInUse::chosenCar(engine()); chosen != chosen_) {
            chosen_ = chosen;
            apply(wanted());
        }
    const CarDescription* d = description();
    if (d && nome) nome->text = std::to_string(applied_ + 1) + " \u00b7 " + d->name;
    if (d && preco)
        preco->text = d->videos <= 0 ? "Preço: grátis"
                                     : "Preço: " + std::to_string(d->videos) + (d->videos == 1 ? " vídeo" : " vídeos");
}

const CarDescription* CarBody::description() const { return CarCatalogue::of(engine()).car(applied_); }

namespace {

// The largest sound box of the boot, as the scenes build it, and the lid's tallest.
constexpr float kBoxHeight = 0.6f, kBoxDepth = 0.5f, kBoxWidth = 1.6f, kBootHeight = 0.62f;

void shapeBodyBox(GameObject& o, const Vec3& position, const Vec3& size) {
    o.transform().setLocalPosition(position);
    if (auto* shape = o.getComponent<MeshShape>()) shape->size = size;
    if (auto* box = o.getComponent<BoxCollider>()) box->size = size;
}

}  // namespace

void CarBody::buildBody(const CarBodyType& type) {
    const Vec3 body = type.body;
    if (!authoredKept_) {
        authoredKept_ = true;
        if (GameObject* o = carroceria.tryGet()) {
            const auto* shape = o->getComponent<MeshShape>();
            authoredTop_ = o->transform().localPosition().y + (shape ? shape->size.y * 0.5f : 0.0f);
        }
        for (auto& item : sobreCorpo) authoredHeights_.push_back(item ? item->localPosition().y : 0.0f);
    }
    const float top = type.bodyHeight + body.y * 0.5f;
    for (size_t i = 0; i < sobreCorpo.size() && i < authoredHeights_.size(); ++i)
        if (Transform* t = sobreCorpo[i].tryGet()) {
            Vec3 p = t->localPosition();
            p.y = authoredHeights_[i] - authoredTop_ + top;
            t->setLocalPosition(p);
        }
    if (GameObject* o = carroceria.tryGet()) shapeBodyBox(*o, {0.0f, type.bodyHeight, 0.0f}, body);
    if (GameObject* o = cabine.tryGet()) shapeBodyBox(*o, type.cabinPosition, type.cabin);
    if (GameObject* o = aerofolio.tryGet()) {
        o->setActive(type.wing.has_value());
        if (type.wing) o->transform().setLocalPosition(*type.wing);
    }
    // Lights a little above the body's middle, on its front and back faces.
    const float lightHeight = type.bodyHeight + body.y * 0.2f;
    auto place = [&](std::vector<Ref<Transform>>& lights, float z) {
        for (auto& light : lights)
            if (Transform* t = light.tryGet()) {
                const float side = t->localPosition().x < 0.0f ? -1.0f : 1.0f;
                t->setLocalPosition({side * (body.x * 0.5f - 0.3f), lightHeight, z});
            }
    };
    place(farois, body.z * 0.5f + 0.01f);
    place(lanternas, -(body.z * 0.5f + 0.01f));
    for (auto& door : portas)
        if (Transform* t = door.tryGet()) {
            const Vec3 p = t->localPosition();
            const float side = p.x < 0.0f ? -1.0f : 1.0f;
            t->setLocalPosition({side * (body.x * 0.5f + 0.03f), type.bodyHeight, p.z});
        }
    for (auto& part : frente)
        if (Transform* t = part.tryGet()) t->setLocalPosition({t->localPosition().x, type.bodyHeight, body.z * 0.5f + 0.03f});
    // The boot: from the cabin's back to the body's back, on the body's top, its lid no
    // higher than the cabin.
    const float cabinBack = type.cabinPosition.z - type.cabin.z * 0.5f;
    const float bodyBack = -body.z * 0.5f;
    const float length = std::max(0.2f, cabinBack - bodyBack);
    const float lid = std::min(kBootHeight, std::max(0.2f, type.cabin.y));
    if (Transform* hinge = portaMalas.tryGet()) hinge->setLocalPosition({0.0f, top, cabinBack});
    if (GameObject* o = tampa.tryGet()) shapeBodyBox(*o, {0.0f, lid * 0.5f, -length * 0.5f}, {body.x - 0.08f, lid, length});
    if (Transform* box = somPortaMalas.tryGet()) {
        const float fit = std::min({1.0f, (lid - 0.04f) / kBoxHeight, (length - 0.06f) / kBoxDepth, (body.x - 0.2f) / kBoxWidth});
        box->setLocalPosition({0.0f, top + 0.01f, (cabinBack + bodyBack) * 0.5f});
        box->setLocalScale(Vec3(std::max(0.2f, fit)));
    }
    for (auto& rail : vidros)
        if (Transform* t = rail.tryGet()) {
            Vec3 p = t->localPosition();
            p.y = body.y * 0.5f;
            t->setLocalPosition(p);
        }
}

void CarBody::apply(int position) {
    const CarCatalogue& catalogue = CarCatalogue::of(engine());
    const CarDescription* d = catalogue.car(position);
    if (!d) {
        applied_ = -1;
        return;
    }
    applied_ = position;
    if (const CarBodyType* type = catalogue.bodyType(d->bodyType)) buildBody(*type);
    if (Material* paint = pintura.tryGet()) paint->setColor(d->colour);
    if (auto* controller = gameObject().getComponent<CarController>()) {
        controller->maxMotorTorque = d->torque;
        controller->maxSpeedKmh = d->topSpeed;
        controller->maxSteerAngle = d->steering;
    }
    if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->mass = d->mass;
}

}  // namespace av
