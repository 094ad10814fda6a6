// What the player sees of the car they built, in a window: the garage's twenty-five cars and
// six body shapes, the fourteen wheel models, the glass, the lamps, and the open boot with its
// box and a cone pumping with the music.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/SomGraveObj.hpp"
#include "garage/SelectionCar.hpp"
#include "garage/CarBody.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// The share of pixels of a region (centre, half size) that differ by more than a tenth in
// some channel between two pictures.
float difference(const Image& a, const Image& b, Vec2 centre, int half) {
    int differing = 0, all = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            const Vec4 p = a.pixel(x, y), q = b.pixel(x, y);
            ++all;
            if (glm::abs(p.r - q.r) > 0.1f || glm::abs(p.g - q.g) > 0.1f || glm::abs(p.b - q.b) > 0.1f) ++differing;
        }
    return all ? static_cast<float>(differing) / all : 0.0f;
}

class CarShotTest : public GlTest {
protected:
    SelectionCar& garage() { return *engine->world().findIncludingInactive("Garagem")->getComponent<SelectionCar>(); }

    // The town's car in use parked at the workshop, whose camera looks at the car's back;
    // null when the town does not open.
    CarController* carAtTheWorkshop() {
        if (!open(shippedScenes(), "Cidade")) return nullptr;
        run(5);
        CarController* car = CarInUse::current(*engine);
        car->getComponent<Rigidbody>()->moveTo(object(*engine, "CuboOficina").transform().position() * Vec3(1, 0, 1));
        run(30);
        return car;
    }
};

TEST_F(CarShotTest, TheGaragesCarsAreToldApartByBodyAndPaint) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    SDL_SetWindowSize(loop->window().handle(), 640, 360);
    run(3);
    std::vector<Image> shots;
    const int cars = static_cast<int>(garage().Veiculos.size());
    for (int p = 0; p < cars; ++p) {
        run(2);
        shots.push_back(shot("carro" + std::to_string(p + 1)));
        if (p + 1 < cars) garage().Proximo();
    }
    // The turntable's middle, where every car stands: a tenth of it differs at least.
    const Vec2 middle(320, 200);
    for (int i = 0; i < cars; ++i)
        for (int j = i + 1; j < cars; ++j)
            EXPECT_GT(difference(shots[i], shots[j], middle, 90), 0.1f) << "car " << i + 1 << " and car " << j + 1;
}

TEST_F(CarShotTest, EachBodyTypeHasItsOwnShapeInTheSamePaint) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    SDL_SetWindowSize(loop->window().handle(), 640, 360);
    run(3);
    // The first car of each body type, all painted the same grey: only the shape tells them apart.
    const CarCatalogue& catalogue = CarCatalogue::of(*engine);
    std::vector<std::string> types;
    std::vector<Image> shots;
    const int cars = static_cast<int>(garage().Veiculos.size());
    for (int p = 0; p < cars; ++p) {
        const std::string type = catalogue.car(p)->bodyType;
        if (std::find(types.begin(), types.end(), type) == types.end()) {
            types.push_back(type);
            garage().Veiculos[p]->getComponent<CarBody>()->pintura->setColor({0.5f, 0.5f, 0.5f, 1.0f});
            run(2);
            shots.push_back(shot("carroceria-" + type));
        }
        if (p + 1 < cars) garage().Proximo();
    }
    ASSERT_EQ(types.size(), 6u);
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(difference(shots[i], shots[j], {320, 200}, 90), 0.05f) << types[i] << " and " << types[j];
}

TEST_F(CarShotTest, TheGlassShowsWhatIsBehindIt) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    run(3);
    // A green block inside the first car's cabin, seen through its windows.
    GameObject& cabin = *object(*engine, "Carro1").findChild("Cabine");
    const Vec3 inside = cabin.transform().position();
    const Image empty = shot("cabine-vazia");
    const Vec2 at = onScreen("CameraGaragem", inside, empty);
    GameObject& paint = engine->world().createObject("Verde");
    auto& green = paint.addComponent<MaterialAsset>();
    green.color = {0.1f, 0.9f, 0.1f, 1.0f};
    green.apply();
    GameObject& block = engine->world().createObject("Bloco");
    block.setParent(&cabin, false);
    block.addComponent<MeshShape>().size = {0.9f, 0.3f, 0.9f};
    block.addComponent<Renderer>().setSharedMaterial(Ref<Material>(&green.material()));
    run(1);
    const Image seen = shot("cabine-com-bloco");
    const Vec3 before = rgb(empty, at), after = rgb(seen, at);
    EXPECT_GT(after.g - before.g, 0.15f) << "through the glass: " << after.r << " " << after.g << " " << after.b;
    EXPECT_GT(after.g, after.r + 0.1f);
    // Tinted and lit by the sky: not the block's own green.
    EXPECT_LT(after.g, 0.88f);
}

TEST_F(CarShotTest, TheLampsGlowWhenTheHeadlightsAreOnAndNotWhenOff) {
    CarController* parked = carAtTheWorkshop();
    ASSERT_TRUE(parked);
    CarController& car = *parked;
    ASSERT_TRUE(object(*engine, "CameraVitrine").activeInHierarchy());
    // The workshop's camera looks at the car's back; turned to its front for the headlights.
    Transform& camera = object(*engine, "CameraVitrine").transform();
    const Transform& body = car.transform();
    const Vec3 backView = camera.position();
    const Quat backTurn = camera.rotation();
    // The car in use's own lamps (the town holds other cars' too).
    std::function<GameObject*(GameObject&, const std::string&)> below = [&](GameObject& o, const std::string& name) -> GameObject* {
        for (GameObject* c : o.children()) {
            if (c->name() == name) return c;
            if (GameObject* found = below(*c, name)) return found;
        }
        return nullptr;
    };
    auto lamp = [&](const char* name) {
        GameObject* o = below(car.gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : Vec3(0.0f);
    };
    auto look = [&](bool front) {
        if (front) {
            camera.setPosition(body.transformPoint({1.2f, 1.4f, 6.0f}));
            camera.lookAt(body.transformPoint({0.0f, 0.7f, 2.0f}));
        } else {
            camera.setPosition(backView);
            camera.setRotation(backTurn);
        }
        run(1);
    };
    std::vector<Vec3> off, on;
    for (bool lit : {false, true}) {
        if (lit) {
            engine->queuePress(component<Button>(*engine, "BotaoCarro"));
            run(2);
            engine->queuePress(component<Button>(*engine, "BotaoFarol"));
            run(2);
        }
        look(true);
        Image front = shot(lit ? "farois-acesos" : "farois-apagados");
        look(false);
        Image back = shot(lit ? "lanternas-acesas" : "lanternas-apagadas");
        auto& seen = lit ? on : off;
        // The glow's warm white, round where the lamp shows.
        const Vec2 at = onScreen("CameraVitrine", lamp("FarolE"), front);
        int glowing = 0;
        for (int y = static_cast<int>(at.y) - 70; y <= static_cast<int>(at.y) + 70; ++y)
            for (int x = static_cast<int>(at.x) - 70; x <= static_cast<int>(at.x) + 70; ++x) {
                const Vec3 c = rgb(front, {static_cast<float>(x), static_cast<float>(y)});
                if (c.r + c.g > 1.85f && c.r > c.b + 0.1f) ++glowing;
            }
        seen.push_back(Vec3(static_cast<float>(glowing)));
        seen.push_back(rgb(back, onScreen("CameraVitrine", lamp("LanternaAcesaE"), back)));
    }
    EXPECT_TRUE(below(car.gameObject(), "FarolE")->activeInHierarchy());
    const Vec3 headOn = on[0], headOff = off[0], tailOn = on[1], tailOff = off[1];
    EXPECT_GT(headOn.x, 300.0f) << "a headlight on glows warm white";
    EXPECT_LT(headOff.x, 30.0f) << "and off it is only its glass";
    EXPECT_GT(tailOn.r, 0.9f) << "a tail light on glows red: " << tailOn.r << " " << tailOn.g << " " << tailOn.b;
    EXPECT_LT(tailOn.g, 0.4f);
    EXPECT_LT(tailOff.r, 0.75f) << "and off is a dark red glass: " << tailOff.r << " " << tailOff.g << " " << tailOff.b;
}

TEST_F(CarShotTest, EachWheelModelLooksItsOwnWhereTheCameraSeesIt) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    run(3);
    std::vector<Image> shots;
    std::vector<Vec2> wheels;
    for (int k = 0; k < 14; ++k) {
        DataGame::RodasIndex = k;
        run(2);
        shots.push_back(shot("roda" + std::to_string(k)));
        // The front wheel on the camera's side of the turned showroom car.
        const Transform& rodas = object(*engine, "RodasGaragem").transform();
        const Vec3 eye = object(*engine, "CameraGaragem").transform().position();
        const Vec3 right = rodas.transformPoint({0.82f, 0.34f, 1.38f}), left = rodas.transformPoint({-0.82f, 0.34f, 1.38f});
        wheels.push_back(onScreen("CameraGaragem", glm::distance(eye, right) < glm::distance(eye, left) ? right : left, shots.back()));
    }
    for (int i = 0; i < 14; ++i)
        for (int j = i + 1; j < 14; ++j)
            EXPECT_GT(difference(shots[i], shots[j], wheels[i], 30), 0.08f) << "wheel model " << i << " and " << j;
}

TEST_F(CarShotTest, TheOpenBootShowsTheBoxWithAConePumpingToTheMusic) {
    ASSERT_TRUE(carAtTheWorkshop());
    ASSERT_TRUE(object(*engine, "CameraVitrine").activeInHierarchy());
    const Vec3 boxCentre = object(*engine, "Caixa00").transform().position();
    Image closed = shot("porta-malas-fechado");
    const Vec3 lid = rgb(closed, onScreen("CameraVitrine", boxCentre, closed));
    EXPECT_TRUE(reddish(lid)) << "closed, the painted lid hides the box: " << lid.r << " " << lid.g << " " << lid.b;
    engine->queuePress(component<Button>(*engine, "BotaoCarro"));
    run(2);
    engine->queuePress(component<Button>(*engine, "BotaoPortaMalas"));
    run(90);
    const Image first = shot("porta-malas-aberto-1");
    const Vec3 box = rgb(first, onScreen("CameraVitrine", boxCentre, first));
    EXPECT_FALSE(reddish(box)) << "open, the box shows: " << box.r << " " << box.g << " " << box.b;
    // The cone of the box in use moves with the bass from one frame to the next.
    auto& cone = object(*engine, "Cone0_0").transform();
    const float before = cone.localPosition().z;
    const Image second = shot("porta-malas-aberto-2");
    EXPECT_NE(cone.localPosition().z, before);
    EXPECT_GT(component<SomGraveObj>(*engine, "SuporteCone0_0").volume, 0.0f) << "the music plays";
    // "Som" in the car panel stops the music: the cone comes to rest.
    engine->queuePress(component<Button>(*engine, "BotaoSom"));
    run(5);
    EXPECT_EQ(component<SomGraveObj>(*engine, "SuporteCone0_0").volume, 0.0f);
    EXPECT_EQ(cone.localPosition().z, 0.0f);
}

// "Capô" in the car panel swings the bonnet up on its hinge at the windscreen's foot, where the
// workshop's camera sees it rise over the roof, and down again. It eases: in a second and a
// half it is most of the way.
TEST_F(CarShotTest, CapoInTheCarPanelLiftsTheBonnet) {
    ASSERT_TRUE(carAtTheWorkshop());
    Transform& hinge = object(*engine, "Capo").transform();
    const auto lift = [&] {
        const float x = quatToEuler(hinge.localRotation()).x;
        return x > 180.0f ? 360.0f - x : -x;
    };
    const Image closed = shot("capo-fechado");
    engine->queuePress(component<Button>(*engine, "BotaoCarro"));
    run(2);
    engine->queuePress(component<Button>(*engine, "BotaoCapo"));
    run(90);
    EXPECT_GT(lift(), 30.0f);
    EXPECT_LE(lift(), 50.01f);
    const Image open = shot("capo-aberto");
    // Near the lifted panel's front edge: the bonnet stands where the sky was, above the roof.
    const Vec2 edge = onScreen("CameraVitrine", hinge.transformPoint({0.0f, 0.0f, 1.0f}), open);
    EXPECT_GT(difference(closed, open, edge, 3), 0.5f);
    EXPECT_TRUE(reddish(rgb(open, edge))) << "in the paint";
    engine->queuePress(component<Button>(*engine, "BotaoCapo"));
    run(90);
    EXPECT_LT(std::abs(lift()), 10.0f) << "shutting";
}

}  // namespace
}  // namespace av::test
