#pragma once
// A headless engine with a GPS object (GPS and RouteDrawer), the player's car, its map icon
// and a destination, built in code. The car is driven by placing it between frames.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "navigation/GPS.hpp"
#include "navigation/RouteDrawer.hpp"
#include "platform/app/Engine.hpp"
#include "platform/render/Polyline.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {

inline Point waypoint(float x, float y, float z, std::vector<std::int32_t> neighbours = {}, std::int32_t weight = 0) {
    Point p;
    p.position = {x, y, z};
    p.neighbours = std::move(neighbours);
    p.weight = weight;
    return p;
}

// A straight two-way street along +X: A (0,0,0), B (10,0,0), C (20,0,0), D (30,0,0).
inline std::vector<Point> straightStreet() {
    return {waypoint(0, 0, 0, {1}), waypoint(10, 0, 0, {0, 2}), waypoint(20, 0, 0, {1, 3}), waypoint(30, 0, 0, {2})};
}

class GpsScene : public ::testing::Test {
protected:
    enum Node { A = 0, B = 1, C = 2, D = 3 };

    void SetUp() override {
        resetSharedState();
        engine = std::make_unique<Engine>(gameRegistry(), quietOptions());
    }

    World& world() { return engine->world(); }

    // Builds the scene and runs its first frame (the start steps); with drawer false the GPS
    // object has no RouteDrawer.
    void build(std::vector<Point> points, Vec3 gpsPosition = Vec3(0.0f), bool withDrawer = true) {
        car = &world().createObject("Carro");
        icon = &world().createObject("IconeJogador");
        destino = &world().createObject("Destino");
        gpsObject = &world().createObject("GPS");
        gpsObject->transform().setPosition(gpsPosition);
        gps = &gpsObject->addComponent<GPS>();
        if (withDrawer) {
            drawer = &gpsObject->addComponent<RouteDrawer>();
            drawer->materialLinha = Ref<Material>(&material);
        }
        gps->playerReal = car->transformRef();
        gps->playerIcone = icon->transformRef();
        gps->points = std::move(points);
        frame(0.0f);
    }

    void frame(float dt = kFrame) { engine->frame(dt); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // Heading in degrees about Y: 0 faces +Z, 90 faces +X.
    static void place(GameObject& o, Vec3 position, float heading = 90.0f) {
        o.transform().setPosition(position);
        o.transform().setRotation(angleAxis(heading, kUp));
    }

    void ligar() { gps->LigarGPS(car->ref(), destino->ref()); }

    std::vector<Vec3> routePositions() const {
        std::vector<Vec3> out;
        for (int p : gps->route()) out.push_back(gps->search().posicao(p));
        return out;
    }
    Polyline& routeLine() const { return *drawer->routeLine(); }
    Polyline& playerLine() const { return *drawer->playerLine(); }

    Material material{"Rota"};
    std::unique_ptr<Engine> engine;
    GameObject* car = nullptr;
    GameObject* icon = nullptr;
    GameObject* destino = nullptr;
    GameObject* gpsObject = nullptr;
    GPS* gps = nullptr;
    RouteDrawer* drawer = nullptr;
};

}  // namespace av::test
