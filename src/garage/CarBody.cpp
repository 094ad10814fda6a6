/*
 * Turns a catalogue description into a car: the size and place of its parts, its generated meshes,
 * paint, and driving values. awake picks either a named work vehicle or a catalogue position, and
 * update applies another position when the car in use changes. Both paths meet in
 * applyDescription, which hands the body type to buildBody; that places the parts, then calls
 * dress for the meshes and fitDoorWindows for the panes. The scene's original measures are kept on
 * the first build, so that later builds start from them and not from the previous car.
 */
#include "garage/CarBody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "garage/CarShapes.hpp"
#include "controls/abrirvidro.hpp"

namespace av {

void CarBody::describe(Schema<CarBody>& s) {
    s.field("car", &CarBody::car);
    // The parts are optional because the code that shapes the car tests each reference and passes
    // over those a scene leaves out.
    s.field("veiculo", &CarBody::veiculo).optional();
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
    s.field("capo", &CarBody::capo).optional();
    s.field("pintura", &CarBody::pintura).optional();
    s.field("nome", &CarBody::nome).optional();
    s.field("preco", &CarBody::preco).optional();
}

const CarCatalogue& CarBody::catalogue() const {
    // The catalogues live as long as the process: asked every frame, looked up once.
    if (!catalogue_) catalogue_ = &CarCatalogue::of(engine());
    return *catalogue_;
}

// A fixed position of 0 or more wins. Otherwise the chosen car is used, or position 0 when the
// catalogue has no car at the chosen one.
int CarBody::wanted() const {
    if (car >= 0) return car;
    const int chosen = CarInUse::chosenCar(chosenField_);
    return catalogue().car(chosen) ? chosen : 0;
}

void CarBody::awake() {
    // The field must be looked up before wanted runs, because wanted reads the chosen car through
    // it.
    chosenField_ = CarInUse::chosenCarField(engine());
    chosen_ = CarInUse::chosenCar(chosenField_);
    if (!veiculo.empty()) {
        if (const CarDescription* d = CarCatalogue::of(engine()).workVehicle(veiculo)) applyDescription(*d);
        else engine().log().write("CarBody: the car catalogue has no work vehicle \"" + veiculo + "\"");
        // A work vehicle never goes through apply, so applied_ is not set for it; description
        // looks it up by veiculo instead.
        return;
    }
    apply(wanted());
}

void CarBody::update() {
    // Only the driving scenes' car follows the car in use; a showroom car keeps its position.
    if (car < 0 && veiculo.empty())
        if (const int chosen = CarInUse::chosenCar(chosenField_); chosen != chosen_) {
            // The raw choice is remembered, not the position wanted falls back to. A choice the
            // catalogue lacks is therefore handled once and not again on each update.
            chosen_ = chosen;
            apply(wanted());
        }
    const CarDescription* d = description();
    // Positions count from 0 but are shown from 1, so position 4 reads as 5 before the name.
    if (d && nome) nome->text = std::to_string(applied_ + 1) + " \u00b7 " + d->name;
    if (d && preco)
        preco->text = d->videos <= 0 ? "Preço: grátis"
                                     : "Preço: " + std::to_string(d->videos) + (d->videos == 1 ? " vídeo" : " vídeos");
}

const CarDescription* CarBody::description() const {
    return veiculo.empty() ? catalogue().car(applied_) : catalogue().workVehicle(veiculo);
}

namespace {

// The largest sound box of the boot, as the scenes build it, and the lid's tallest.
constexpr float kBoxHeight = 0.6f, kBoxDepth = 0.5f, kBoxWidth = 1.6f, kBootHeight = 0.62f;

// The drawn box and the collider get the same size, so what is seen and what is hit agree. An
// object may lack either one.
void shapeBodyBox(GameObject& o, const Vec3& position, const Vec3& size) {
    o.transform().setLocalPosition(position);
    if (auto* shape = o.getComponent<MeshShape>()) shape->size = size;
    if (auto* box = o.getComponent<BoxCollider>()) box->size = size;
}

// The object draws the generated mesh `model`, made to `size` (1: as it was made).
void showModel(GameObject& o, const std::string& model, const Vec3& size = Vec3(1.0f)) {
    if (auto* shape = o.getComponent<MeshShape>()) {
        shape->shape = MeshKind::Model;
        shape->model = model;
        shape->size = size;
    }
}

Material* drawnBy(GameObject* o) {
    const auto* r = o ? o->getComponent<Renderer>() : nullptr;
    return r ? r->drawnMaterial() : nullptr;
}

// A generated part of its own below `parent`, made once and drawn with `material`.
GameObject& partBelow(GameObject& parent, const char* name, const std::string& model, Material* material,
                      const Vec3& position = Vec3(0.0f)) {
    // The name is the key: a second build finds the part made by the first and only moves and
    // reshapes it. Two parts below the same parent must therefore have different names.
    GameObject* o = parent.findChild(name);
    if (!o) {
        o = &parent.world().createObject(name);
        o->setParent(&parent, false);
        o->addComponent<MeshShape>();
        o->addComponent<Renderer>();
    }
    o->transform().setLocalPosition(position);
    showModel(*o, model);
    // A null material leaves the renderer with the one it has.
    if (material) o->getComponent<Renderer>()->setSharedMaterial(Ref<Material>(material));
    return *o;
}

// The materials the scenes do not bring: black trim, the lamps' glass, the tail lights' glow.
Material& ownMaterial(GameObject& car, const char* name, const Vec4& colour, float metallic, float smoothness,
                      const char* shader = "Standard") {
    GameObject* folder = car.findChild("MateriaisGerados");
    if (!folder) {
        folder = &car.world().createObject("MateriaisGerados");
        folder->setParent(&car, false);
    }
    // Colour, shader and surface values count only when the material is first made. A later call
    // with the same name gets the existing material back whatever it passes, so two looks on one
    // car need two names.
    GameObject* o = folder->findChild(name);
    if (!o) {
        o = &car.world().createObject(name);
        o->setParent(folder, false);
        auto& asset = o->addComponent<MaterialAsset>();
        asset.shader = shader;
        asset.color = colour;
        asset.floats.values = {{"_Metallic", metallic}, {"_Glossiness", smoothness}};
        asset.apply();
    }
    return o->getComponent<MaterialAsset>()->material();
}

// The first object at or below `o` that draws a mesh.
GameObject* drawnPart(GameObject& o) {
    // The object itself is tried before its children, and each child's whole branch before the
    // next child.
    if (o.getComponent<MeshShape>()) return &o;
    for (GameObject* c : o.children())
        if (GameObject* found = drawnPart(*c)) return found;
    return nullptr;
}

}  // namespace

void CarBody::buildBody(const CarBodyType& type) {
    const Vec3 body = type.body;
    // This must come before anything is moved. The code below overwrites these positions and
    // sizes, so measuring them on a later build would add each car's changes to the next one's.
    if (!authoredKept_) {
        authoredKept_ = true;
        if (GameObject* o = carroceria.tryGet()) {
            const auto* shape = o->getComponent<MeshShape>();
            authoredTop_ = o->transform().localPosition().y + (shape ? shape->size.y * 0.5f : 0.0f);
        }
        // A missing item still adds an entry, which keeps this list in step with sobreCorpo by
        // index; the lists for the front parts and the doors do the same.
        for (auto& item : sobreCorpo) authoredHeights_.push_back(item ? item->localPosition().y : 0.0f);
        for (auto& part : frente) {
            const auto* shape = part ? part->gameObject().getComponent<MeshShape>() : nullptr;
            authoredFront_.push_back(shape ? shape->size : Vec3(1.1f, 0.28f, 0.05f));
        }
        for (auto& door : portas) {
            const GameObject* panel = door ? drawnPart(door->gameObject()) : nullptr;
            const auto* shape = panel ? panel->getComponent<MeshShape>() : nullptr;
            authoredDoors_.push_back(shape ? shape->size.z : 1.1f);
        }
    }
    // bodyHeight is the height of the body's middle: a middle at 0.6 with a body 0.5 tall puts the
    // top at 0.85.
    const float top = type.bodyHeight + body.y * 0.5f;
    for (size_t i = 0; i < sobreCorpo.size() && i < authoredHeights_.size(); ++i)
        if (Transform* t = sobreCorpo[i].tryGet()) {
            Vec3 p = t->localPosition();
            // The item keeps its original distance from the body's top: one at 1.0 over a top of
            // 0.9 goes to 0.95 when the new top is 0.85.
            p.y = authoredHeights_[i] - authoredTop_ + top;
            t->setLocalPosition(p);
        }
    if (GameObject* o = carroceria.tryGet()) shapeBodyBox(*o, {0.0f, type.bodyHeight, 0.0f}, body);
    if (GameObject* o = cabine.tryGet()) shapeBodyBox(*o, type.cabinPosition, type.cabin);
    if (GameObject* o = aerofolio.tryGet()) {
        // The wing is only switched off for a type without one, so it can return when another car
        // is applied.
        o->setActive(type.wing.has_value());
        if (type.wing) o->transform().setLocalPosition(*type.wing);
    }
    // Lights a little above the body's middle, on its front and back faces.
    const float lightHeight = type.bodyHeight + body.y * 0.2f;
    auto place = [&](std::vector<Ref<Transform>>& lights, float z) {
        for (auto& light : lights)
            if (Transform* t = light.tryGet()) {
                // The side is read from the sign of the light's present x, with 0 counted as
                // positive. On a body 1.7 wide the lights land at 0.55 and -0.55; dress later
                // keeps this x and sets height and depth again.
                const float side = t->localPosition().x < 0.0f ? -1.0f : 1.0f;
                t->setLocalPosition({side * (body.x * 0.5f - 0.3f), lightHeight, z});
            }
    };
    place(farois, body.z * 0.5f + 0.01f);
    place(lanternas, -(body.z * 0.5f + 0.01f));
    // The doors on the body's sides, hinged a little ahead of the windscreen's foot.
    for (size_t i = 0; i < portas.size(); ++i)
        if (Transform* t = portas[i].tryGet()) {
            const Vec3 p = t->localPosition();
            const float side = p.x < 0.0f ? -1.0f : 1.0f;
            // A truck's doors keep the z they have; for other types the hinge depends on the
            // door's original length.
            const float z = type.truck || i >= authoredDoors_.size() ? p.z : models::doorHinge(type, authoredDoors_[i]);
            t->setLocalPosition({side * (body.x * 0.5f + 0.03f), type.bodyHeight, z});
        }
    for (auto& part : frente)
        if (Transform* t = part.tryGet()) t->setLocalPosition({t->localPosition().x, type.bodyHeight, body.z * 0.5f + 0.03f});
    // The boot: from the cabin's back to the body's back, on the body's top. Its lid is as
    // tall as the cabin (no higher than the tallest box), or a three-box body's low deck lid,
    // hinged where it meets the rear window; the sound box sits a little into a deck lid's
    // boot, the lid hiding the rest.
    const float cabinBack = type.cabinPosition.z - type.cabin.z * 0.5f;
    const float bodyBack = -body.z * 0.5f;
    // With the cabin ending at -0.8 and a body 4 long, the boot runs from -0.8 to -2.0 and is 1.2
    // long. The floor of 0.2 keeps the lid from vanishing or turning negative when the cabin
    // reaches the back.
    const float length = std::max(0.2f, cabinBack - bodyBack);
    BootLid boot;
    float sink = 0.0f;
    if (type.deckLid && !type.bed) {
        const float rise = *type.deckLid;
        // The slope is how far forward the rear window leans over the height of the lid. A lean of
        // 0.6 on a cabin 0.5 tall gives 0.12 for a rise of 0.1. The lean is capped at half the
        // cabin's depth.
        boot.slope = std::min(type.glassLean.y, type.cabin.z * 0.5f) * rise / type.cabin.y;
        boot.hinge = {0.0f, top + rise, cabinBack + boot.slope};
        boot.size = {body.x - 0.08f, rise, std::max(0.2f, length + boot.slope - 0.06f)};
        // The centre is measured from the hinge. A deck lid hangs below its hinge, which sits at
        // the lid's upper edge, while the other kind stands above a hinge on the body's top; both
        // extend backwards.
        boot.centre = {0.0f, -rise * 0.5f, -boot.size.z * 0.5f};
        sink = std::min(0.06f, body.y * 0.2f);
    } else {
        const float lid = std::min(kBootHeight, std::max(0.2f, type.cabin.y));
        boot.hinge = {0.0f, top, cabinBack};
        boot.size = {body.x - 0.08f, lid, length};
        boot.centre = {0.0f, lid * 0.5f, -length * 0.5f};
    }
    if (Transform* hinge = portaMalas.tryGet()) hinge->setLocalPosition(boot.hinge);
    if (GameObject* o = tampa.tryGet()) shapeBodyBox(*o, boot.centre, boot.size);
    if (Transform* box = somPortaMalas.tryGet()) {
        const float room = boot.hinge.y - top - (boot.slope > 0.0f ? 0.03f : 0.04f) + sink;
        const float fit = std::min({1.0f, room / kBoxHeight, (length - 0.06f) / kBoxDepth, (body.x - 0.2f) / kBoxWidth});
        box->setLocalPosition({0.0f, top + 0.01f - sink, (cabinBack + bodyBack) * 0.5f});
        box->setLocalScale(Vec3(std::max(0.2f, fit)));
    }
    for (auto& rail : vidros)
        if (Transform* t = rail.tryGet()) {
            Vec3 p = t->localPosition();
            // The rail belongs to its door, which was set at the middle of the body's height, so
            // half the body's height brings the rail level with the body's top.
            p.y = body.y * 0.5f;
            t->setLocalPosition(p);
        }
    // These steps come last because they build on the places set above: dress takes the finished
    // boot, and fitDoorWindows reads each door's new hinge position.
    dress(type, boot);
    if (!type.truck) fitDoorWindows(type);
}

void CarBody::fitDoorWindows(const CarBodyType& type) {
    // Each rail's pane sits in its door's window opening, flush with the cabin's side.
    for (auto& rail : vidros) {
        Transform* t = rail.tryGet();
        GameObject* door = t ? t->gameObject().parent() : nullptr;
        GameObject* pane = t ? drawnPart(t->gameObject()) : nullptr;
        if (!door || !pane) continue;
        // The search finds which door carries this rail, to get that door's original length. A
        // door that is not in portas runs the index to the end and uses 1.1.
        size_t i = 0;
        while (i < portas.size() && portas[i].tryGet() != &door->transform()) ++i;
        const float length = i < authoredDoors_.size() ? authoredDoors_[i] : 1.1f;
        const Vec3 hinge = door->transform().localPosition();
        models::DoorWindow window{hinge.x < 0.0f ? -1.0f : 1.0f, hinge.z, length, pane->transform().localPosition().z, 0.4f};
        if (const auto* slide = pane->getComponent<abrirvidro>()) {
            // The pane's own sliding limits shape the window: with nivelmax at 0.4 and nivelmin at
            // -0.1 the travel is 0.5.
            window.up = slide->nivelmax;
            window.travel = slide->nivelmax - slide->nivelmin;
        }
        const std::string mesh = models::doorWindow(type, window);
        // The rail's position is relative to the door, so the hinge's x is taken off. The stretch
        // acts along z alone and leaves the pane's height and thickness as they are.
        t->setLocalPosition({window.railX - hinge.x, type.body.y * 0.5f, 0.0f});
        t->setLocalScale({1.0f, 1.0f, window.stretch});
        showModel(*pane, mesh);
    }
}

void CarBody::dress(const CarBodyType& type, const BootLid& boot) {
    const Vec3 body = type.body;
    const models::CarParts parts = models::carParts(type);
    GameObject& car = gameObject();
    Material* paint = pintura.tryGet();
    // Without a paint material of its own the car uses the one its body is drawn with, so the
    // generated roof and bonnet match the shell.
    if (!paint) paint = drawnBy(carroceria.tryGet());
    Material& trim = ownMaterial(car, "Acabamento", {0.07f, 0.075f, 0.08f, 1.0f}, 0.1f, 0.35f);
    Material& headGlass = ownMaterial(car, "LenteFarol", {0.86f, 0.9f, 0.93f, 1.0f}, 0.7f, 0.92f);
    Material& tailGlass = ownMaterial(car, "LenteLanterna", {0.5f, 0.04f, 0.04f, 1.0f}, 0.3f, 0.9f);
    if (GameObject* o = carroceria.tryGet()) {
        showModel(*o, parts.shell, body);
        partBelow(*o, "Acabamento", parts.trim, &trim);
        partBelow(*o, "LentesFarol", parts.headLenses, &headGlass);
        partBelow(*o, "LentesLanterna", parts.tailLenses, &tailGlass);
    }
    if (GameObject* o = cabine.tryGet()) {
        showModel(*o, parts.cabinGlass, type.cabin);
        // The same mesh slot serves two purposes: on a truck it holds the windows and gets glass,
        // on other types it is the roof and gets the paint.
        if (parts.truck) {
            Material& glass = ownMaterial(car, "VidroCabine", {0.36f, 0.5f, 0.6f, 0.6f}, 0.6f, 0.92f);
            partBelow(*o, "Janelas", parts.cabinFrame, &glass);
        } else {
            partBelow(*o, "Teto", parts.cabinFrame, paint);
        }
    }
    // The bonnet, hinged at the windscreen's foot: on the scene's hinge, which opens it, or
    // else carried by the body, a part of it.
    if (Transform* hinge = capo.tryGet()) {
        hinge->gameObject().setActive(!parts.truck);
        if (!parts.truck) {
            hinge->setLocalPosition(parts.bonnetHinge);
            if (GameObject* panel = drawnPart(hinge->gameObject())) {
                // The panel is moved onto the hinge itself, so that turning the hinge swings the
                // bonnet about its edge and not about an offset point.
                panel->transform().setLocalPosition(Vec3(0.0f));
                showModel(*panel, parts.bonnet);
            } else {
                partBelow(hinge->gameObject(), "ChapaCapo", parts.bonnet, paint);
            }
        }
    } else if (GameObject* o = carroceria.tryGet(); o && !parts.truck) {
        // The hinge position is given in the car's space, but the part hangs below the body, whose
        // origin is at bodyHeight. A hinge at 0.85 on a body at 0.6 becomes 0.25.
        partBelow(*o, "Capo", parts.bonnet, paint, parts.bonnetHinge - Vec3(0.0f, type.bodyHeight, 0.0f));
    }

    // The lamps' glow: the objects the headlight switch shows and hides.
    const float lightHeight = type.bodyHeight + body.y * 0.2f;
    const std::string headGlow = models::lampGlow({0.36f, 0.11f, 0.03f});
    const std::string tailGlow = models::lampGlow({0.32f, 0.1f, 0.03f});
    for (auto& light : farois)
        if (Transform* t = light.tryGet()) {
            showModel(t->gameObject(), headGlow);
            t->setLocalPosition({t->localPosition().x, lightHeight, body.z * 0.5f + 0.02f});
        }
    for (auto& light : lanternas)
        if (Transform* t = light.tryGet()) {
            showModel(t->gameObject(), tailGlow);
            t->setLocalPosition({t->localPosition().x, lightHeight, -(body.z * 0.5f + 0.02f)});
        }
    // A car whose switch holds only headlights lights its tail lights with them.
    if (lanternas.empty() && !farois.empty() && farois[0])
        if (GameObject* lights = farois[0]->gameObject().parent(); lights && lights != &car) {
            // The red lamps go below the headlights' parent so that they are shown and hidden with
            // it. When that parent is the car itself nothing is added, as they would then be lit
            // whenever the car is shown.
            Material& red = ownMaterial(car, "LuzLanterna", {1.0f, 0.16f, 0.1f, 1.0f}, 0.0f, 0.0f, "Unlit");
            for (float side : {-1.0f, 1.0f})
                partBelow(*lights, side < 0 ? "LanternaAcesaE" : "LanternaAcesaD", tailGlow, &red,
                          {side * (body.x * 0.5f - 0.3f), lightHeight, -(body.z * 0.5f + 0.02f)});
        }
    for (size_t i = 0; i < portas.size() && i < authoredDoors_.size(); ++i)
        if (Transform* t = portas[i].tryGet())
            if (GameObject* panel = drawnPart(t->gameObject()); panel && drawnBy(panel) == paint)
                showModel(*panel, models::doorPanel(body.y * 0.9f, authoredDoors_[i]));
    for (size_t i = 0; i < frente.size() && i < authoredFront_.size(); ++i)
        if (Transform* t = frente[i].tryGet()) {
            // The limits start from the original size each time, so a grille narrowed for a small
            // car gets its width back on a larger one.
            const Vec3 size = authoredFront_[i];
            showModel(t->gameObject(), models::grille({std::min(size.x, body.x * 0.5f), std::min(size.y, body.y * 0.32f), size.z}));
            // In the trim's dark mouth, above the bumper.
            const float bumper = std::max(0.12f, 0.26f * body.y);
            // Counted up from the body's underside: for a body 0.5 tall with its middle at 0.6
            // that is 0.35 + 0.05 + 0.13 + 0.06 = 0.59. The bumper's share is 0.26 of the body's
            // height but at least 0.12.
            t->setLocalPosition({t->localPosition().x, type.bodyHeight - body.y * 0.5f + 0.05f + bumper + 0.12f * body.y,
                                 body.z * 0.5f + 0.01f});
        }
    if (GameObject* o = tampa.tryGet())
        showModel(*o, boot.slope > 0.0f ? models::deckLid(boot.size, boot.slope) : models::bootLid(boot.size), boot.size);
}

void CarBody::apply(int position) {
    const CarCatalogue& catalogue = CarCatalogue::of(engine());
    const CarDescription* d = catalogue.car(position);
    if (!d) {
        // An unknown position changes nothing on the car, which keeps its present shape and
        // driving values; only the applied position is cleared.
        applied_ = -1;
        return;
    }
    applied_ = position;
    applyDescription(*d);
}

void CarBody::applyDescription(const CarDescription& description) {
    const CarDescription* d = &description;
    // If the body type is not in the catalogue the shape stays as it is, while the colour, mass
    // and driving values below are still applied.
    if (const CarBodyType* type = CarCatalogue::of(engine()).bodyType(d->bodyType)) buildBody(*type);
    if (Material* paint = pintura.tryGet()) paint->setColor(d->colour);
    // The controller and the rigid body are looked up on this same object, and a car that is only
    // on display may have neither.
    if (auto* controller = gameObject().getComponent<CarController>()) {
        controller->maxMotorTorque = d->torque;
        controller->maxSpeedKmh = d->topSpeed;
        controller->maxSteerAngle = d->steering;
    }
    if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->mass = d->mass;
}

}  // namespace av
