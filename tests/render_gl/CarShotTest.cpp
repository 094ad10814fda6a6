// What the player sees of the car they built, in a window: the garage's twenty-five cars, the
// fourteen wheel models, and the open boot with its box and a cone pumping with the music.
#include <string>
#include <vector>

#include "audio/SomGraveObj.hpp"
#include "garage/SelectionCar.hpp"
#include "platform/physics/Rigidbody.hpp"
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
};

TEST_F(CarShotTest, TheGaragesCarsAreToldApartByBodyAndPaint) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    SDL_SetWindowSize(renderer->window().handle(), 640, 360);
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
    ASSERT_TRUE(open(shippedScenes(), "Cidade"));
    run(5);
    CarController& car = *CarInUse::current(*engine);
    // At the workshop, whose camera looks at the car's back.
    car.getComponent<Rigidbody>()->moveTo(object(*engine, "CuboOficina").transform().position() * Vec3(1, 0, 1));
    run(30);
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

}  // namespace
}  // namespace av::test
