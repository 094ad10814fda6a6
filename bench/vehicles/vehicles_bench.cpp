// The cost of a moving car with nothing of the game around it: the floor under bench_town's
// per-car figure. Each car is the town car's chassis (two boxes, 1200 kg, its centre of mass)
// on four wheels with the town car's springs, driven and steered on a circle of a 400 m
// field (a two-triangle mesh, as bench_town's), 25 m from the next, as bench_town drives them.
//
//   BulletCars/N  Bullet alone: a btDiscreteDynamicsWorld, its btRaycastVehicle, and a wheel
//                 ray that skips the car's own chassis (as the engine's does)
//   EngineCars/N  the engine's PhysicsWorld: the same Bullet world and vehicle with the
//                 engine's wheel rays, wheel poses and trigger pass, and what the physics
//                 system does each step for a car (drive, brake and steering of every wheel
//                 handed on, the chassis pose and wheel states read back); no scene objects
//
// Frames of 1/60 s hold 0 or 1 physics steps of 0.02 s, as in the engine (5 in every 6), so
// the figures are per frame, as bench_town's are.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <type_traits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kMass = 1200.0f;
constexpr float kCentreOfMass = 0.45f;  // above the car's origin
constexpr float kWheelRadius = 0.34f, kWheelRest = 0.25f, kStiffness = 40.0f;
const float kWheelTop = kWheelRadius + kWheelRest - 9.81f / (4.0f * kStiffness);
constexpr float kWheelX = 0.86f, kWheelFront = 1.35f, kWheelBack = -1.3f;
// bench_town's hold(0.35, 0.6): a third of the rear wheels' torque, 0.6 of the steering.
constexpr float kDriveNewtons = 0.35f * 1600.0f * 0.5f / kWheelRadius;
constexpr float kSteerDegrees = 0.6f * 25.0f;

// Frame microseconds by (engine, cars), for the summary.
std::map<std::pair<bool, int>, double> frameUs;

btVector3 carPlace(int i) { return btVector3(500.0f + 25.0f * float(i % 8), 0.0f, -100.0f + 25.0f * float(i / 8)); }

// Pays out whole fixed steps from frame time, as the engine's frame does.
struct Clock {
    double gathered = 0.0;
    template <class Step>
    void frame(Step&& step) {
        gathered += kFrame;
        while (gathered + 1e-9 >= kStep) {
            gathered -= kStep;
            step();
        }
    }
};

// ---- Bullet alone

struct SkipChassisRay : btVehicleRaycaster {
    btDynamicsWorld& world;
    const btCollisionObject& chassis;
    SkipChassisRay(btDynamicsWorld& w, const btCollisionObject& c) : world(w), chassis(c) {}

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject& skip;
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject& s)
            : ClosestRayResultCallback(from, to), skip(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != &skip && ClosestRayResultCallback::needsCollision(proxy);
        }
    };

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback callback(from, to, chassis);
        world.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }
};

struct BulletField {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh groundMesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    btBoxShape body{btVector3(0.9f, 0.35f, 2.1f)}, cabin{btVector3(0.8f, 0.25f, 1.1f)};
    btCompoundShape chassisShape;

    struct Car {
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> chassis;
        std::unique_ptr<SkipChassisRay> rays;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };
    std::vector<Car> cars;
    Clock clock;

    explicit BulletField(int count) {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        const btVector3 c(600.0f, 0.0f, 0.0f);
        const btVector3 corner[4] = {c + btVector3(-200, 0, -200), c + btVector3(200, 0, -200), c + btVector3(200, 0, 200),
                                     c + btVector3(-200, 0, 200)};
        groundMesh.addTriangle(corner[0], corner[2], corner[1]);
        groundMesh.addTriangle(corner[0], corner[3], corner[2]);
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        ground = std::make_unique<btRigidBody>(0.0f, nullptr, groundShape.get());
        world.addRigidBody(ground.get());

        // The chassis's boxes around its centre of mass.
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.75f - kCentreOfMass, 0)), &body);
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.35f - kCentreOfMass, -0.25f)), &cabin);
        btVector3 inertia;
        chassisShape.calculateLocalInertia(kMass, inertia);
        cars.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            Car& car = cars[size_t(i)];
            car.motion = std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), carPlace(i) + btVector3(0, kCentreOfMass, 0)));
            btRigidBody::btRigidBodyConstructionInfo info(kMass, car.motion.get(), &chassisShape, inertia);
            info.m_angularDamping = 0.1f;
            car.chassis = std::make_unique<btRigidBody>(info);
            car.chassis->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(car.chassis.get());
            car.rays = std::make_unique<SkipChassisRay>(world, *car.chassis);
            btRaycastVehicle::btVehicleTuning tuning;
            car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.chassis.get(), car.rays.get());
            car.vehicle->setCoordinateSystem(0, 1, 2);
            for (const auto& [x, z] : {std::pair{kWheelX, kWheelFront}, std::pair{-kWheelX, kWheelFront},
                                       std::pair{kWheelX, kWheelBack}, std::pair{-kWheelX, kWheelBack}}) {
                btWheelInfo& w = car.vehicle->addWheel(btVector3(x, kWheelTop - kCentreOfMass, z), btVector3(0, -1, 0),
                                                       btVector3(-1, 0, 0), kWheelRest, kWheelRadius, tuning, z > 0);
                w.m_suspensionStiffness = kStiffness;
                w.m_wheelsDampingCompression = 3.8f;
                w.m_wheelsDampingRelaxation = 6.3f;
                w.m_frictionSlip = 2.0f;
                w.m_rollInfluence = 0.1f;
                w.m_maxSuspensionForce = 50000.0f;
                w.m_maxSuspensionTravelCm = kWheelRest * 100.0f;
            }
            world.addAction(car.vehicle.get());
        }
    }

    ~BulletField() {
        for (Car& car : cars) {
            world.removeAction(car.vehicle.get());
            world.removeRigidBody(car.chassis.get());
        }
        world.removeRigidBody(ground.get());
    }

    void drive(bool moving) {
        for (Car& car : cars)
            for (int w = 0; w < 4; ++w) {
                car.vehicle->applyEngineForce(moving && w >= 2 ? kDriveNewtons : 0.0f, w);
                car.vehicle->setSteeringValue(moving && w < 2 ? btRadians(kSteerDegrees) : 0.0f, w);
            }
    }

    void frame() {
        clock.frame([&] { world.stepSimulation(kStep, 0); });
    }

    double meanSpeedKmh() const {
        double sum = 0.0;
        for (const Car& car : cars) sum += std::abs(car.vehicle->getCurrentSpeedKmHour());
        return cars.empty() ? 0.0 : sum / double(cars.size());
    }
};

// ---- the engine's physics world

struct EngineField {
    av::PhysicsWorld world;
    struct Car {
        av::BodyId chassis;
        av::VehicleId vehicle;
    };
    std::vector<Car> cars;
    bool moving = false;
    Clock clock;

    explicit EngineField(int count) {
        av::BodyDesc ground;
        ground.shape = av::Shape::mesh({{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}}, {0, 2, 1, 0, 3, 2});
        ground.pose.position = av::Vec3(600, 0, 0);
        world.createBody(ground);
        for (int i = 0; i < count; ++i) {
            av::BodyDesc d;
            d.type = av::BodyType::Dynamic;
            d.mass = kMass;
            d.angularDamping = 0.1f;
            d.canSleep = false;
            d.shape = av::Shape::compound({{av::Shape::box({0.9f, 0.35f, 2.1f}), {0, 0.75f - kCentreOfMass, 0}},
                                           {av::Shape::box({0.8f, 0.25f, 1.1f}), {0, 1.35f - kCentreOfMass, -0.25f}}});
            const btVector3 at = carPlace(i);
            d.pose.position = av::Vec3(at.x(), kCentreOfMass, at.z());
            Car car{world.createBody(d), {}};
            car.vehicle = world.createVehicle(car.chassis);
            for (const auto& [x, z] : {std::pair{kWheelX, kWheelFront}, std::pair{-kWheelX, kWheelFront},
                                       std::pair{kWheelX, kWheelBack}, std::pair{-kWheelX, kWheelBack}}) {
                av::WheelDesc w;
                w.connection = av::Vec3(x, kWheelTop - kCentreOfMass, z);
                w.suspensionDistance = kWheelRest;
                w.radius = kWheelRadius;
                w.stiffness = kStiffness;
                world.addWheel(car.vehicle, w);
            }
            cars.push_back(car);
        }
    }

    void frame() {
        clock.frame([&] {
            // What the physics system hands on and reads back for each car, every step.
            for (const Car& car : cars)
                for (int w = 0; w < 4; ++w) {
                    world.setEngineForce(car.vehicle, w, moving && w >= 2 ? kDriveNewtons : 0.0f);
                    world.setBrake(car.vehicle, w, 0.0f);
                    world.setSteering(car.vehicle, w, moving && w < 2 ? kSteerDegrees : 0.0f);
                }
            world.step(kStep);
            for (const Car& car : cars) {
                benchmark::DoNotOptimize(world.pose(car.chassis));
                for (int w = 0; w < 4; ++w) benchmark::DoNotOptimize(world.wheel(car.vehicle, w));
            }
        });
    }

    double meanSpeedKmh() {
        double sum = 0.0;
        for (const Car& car : cars) sum += std::abs(world.speedKmh(car.vehicle));
        return cars.empty() ? 0.0 : sum / double(cars.size());
    }
};

template <class Field>
void Frames(benchmark::State& state, bool engine) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    // Settled on the springs, then up to speed on their circles, as in bench_town.
    for (int i = 0; i < 60; ++i) field.frame();
    if constexpr (std::is_same_v<Field, BulletField>) field.drive(true);
    else field.moving = true;
    for (int i = 0; i < 300; ++i) field.frame();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) field.frame();
    frameUs[{engine, count}] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count() / state.iterations();
    state.counters["cars"] = count;
    state.counters["mean_kmh"] = field.meanSpeedKmh();  // they do drive
}

void BulletCars(benchmark::State& state) { Frames<BulletField>(state, false); }
void EngineCars(benchmark::State& state) { Frames<EngineField>(state, true); }

BENCHMARK(BulletCars)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(EngineCars)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    for (bool engine : {false, true}) {
        if (!frameUs.count({engine, 0})) continue;
        const double empty = frameUs[{engine, 0}];
        for (const auto& [key, us] : frameUs) {
            if (key.first != engine || key.second == 0) continue;
            std::printf("  %-8s %2d cars: %.2f us a frame, %.2f us per car\n", engine ? "engine" : "Bullet", key.second,
                        us, (us - empty) / key.second);
        }
    }
    return 0;
}
