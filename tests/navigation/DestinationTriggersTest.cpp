// The components that start guidance, and the map aids.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GpsFixture.hpp"
#include "jobs/Trabalho.hpp"
#include "navigation/DestinationTriggers.hpp"
#include "navigation/MapAids.hpp"

namespace av::test {
namespace {

using Route = std::vector<int>;

class Starters : public GpsScene {
protected:
    GameObject& placed(const char* name, Vec3 position) {
        GameObject& o = world().createObject(name);
        place(o, position);
        return o;
    }
};

TEST_F(Starters, AtivarGPSGuidesThePlayerAndAPressAgainReplans) {
    build(straightStreet());
    AtivarGPS& botao = world().createObject("Mapa").addComponent<AtivarGPS>();
    botao.player = car->ref();
    botao.gps = Ref<GPS>(gps);
    place(*car, {0.0f, 0.0f, 1.0f});
    // C is nearest to posto (squared distance 9) and D to oficina (1), so the two presses must end
    // their routes at different waypoints.
    GameObject& posto = placed("Posto", {20.0f, 0.0f, 3.0f});
    GameObject& oficina = placed("Oficina", {31.0f, 0.0f, 0.0f});

    botao.LigarGPS(posto.ref());
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(gps->trackedOrigin(), car);
    EXPECT_EQ(gps->route(), (Route{A, B, C}));
    botao.LigarGPS(oficina.ref());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
    EXPECT_EQ(gps->destination(), &oficina);
}

TEST_F(Starters, AtivarGPSIsBindable) {
    const TypeInfo* info = engine->registry().find("AtivarGPS");
    ASSERT_NE(info, nullptr);
    const CallInfo* call = info->call("LigarGPS");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->arg, ArgKind::Object);
}

TEST_F(Starters, ExemploGPSStartsGuidanceTwoSecondsAfterTheSceneStarts) {
    build(straightStreet());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {30.0f, 0.0f, 0.0f});
    // build() has already run its first frame, so this component starts in the next one, and its
    // delay counts from there.
    ExemploGPS& exemplo = world().createObject("Exemplo").addComponent<ExemploGPS>();
    exemplo.origem = car->ref();
    exemplo.destino = destino->ref();
    exemplo.gps = Ref<GPS>(gps);
    frame(0.0f);  // its start: the call is due at 2 s of game time
    frames(20, 0.1f);
    EXPECT_FALSE(gps->guiding());
    frame(0.1f);
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
    EXPECT_EQ(gps->routesFound(), 1);
    // Four more seconds, twice the delay, would show a repeating call. The car stands on A, the
    // route's first waypoint, so the planning checks add no route of their own to the count.
    frames(40, 0.1f);  // once per scene
    EXPECT_EQ(gps->routesFound(), 1);
}

// Hands each test a component that has started and whose delayed call is still pending. build()
// comes first because it creates the car and the GPS that the job refers to.
class JobStarter : public Starters {
protected:
    void SetUp() override {
        Starters::SetUp();
        build(straightStreet());
        place(*car, {0.0f, 0.0f, 0.0f});
        job = &world().createObject("ExemploTrabalho").addComponent<ExemploGPStrabalho>();
        job->origem = car->ref();
        job->gps = Ref<GPS>(gps);
        // Job n's place sits by waypoint n % 4.
        for (int n = 0; n < 5; ++n) job->destino.push_back(placed(("Trabalho" + std::to_string(n)).c_str(), {10.0f * (n % 4), 0.0f, 4.0f}).ref());
        frame(0.0f);
    }
    ExemploGPStrabalho* job = nullptr;
};

TEST_F(JobStarter, GuidesToTheJobCurrentTwoSecondsAfterTheStart) {
    // 5 and 16 frames make 21, the frame on which ExemploGPS fires above. The number changes while
    // the call is pending, so the job has to be read when the call runs, not at the start.
    frames(5, 0.1f);
    Trabalho::trabalhoatual = 3;  // a job taken before the call
    frames(16, 0.1f);
    ASSERT_TRUE(gps->guiding());
    EXPECT_EQ(gps->destination(), job->destino[3].tryGet());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
    Trabalho::trabalhoatual = 1;  // a later job does not re-route
    frames(30, 0.1f);
    EXPECT_EQ(gps->destination(), job->destino[3].tryGet());
    EXPECT_EQ(gps->routesFound(), 1);
}

TEST_F(JobStarter, AJobNumberOutsideTheListStopsOnlyThatCall) {
    // The list holds jobs 0 to 4, so 5 is just past its end and -1 just before its start.
    for (int bad : {5, -1}) {
        SCOPED_TRACE(bad);
        Trabalho::trabalhoatual = bad;
        // Asks for the call by name with no delay. The frames of both passes add up to 0.2 s, so
        // the call due at 2 s stays pending and cannot be the one that fails.
        job->invoke("LoadGPS", 0.0f);
        frame(0.1f);
        EXPECT_FALSE(gps->guiding());
    }
    EXPECT_EQ(engine->failures().distinctFailures(), 2u);
}

TEST_F(Starters, TheJobDestinationsNeedOneEntryPerJobNumber) {
    const FieldInfo* destinos = engine->registry().find("ExemploGPStrabalho")->field("destino");
    ASSERT_NE(destinos, nullptr);
    EXPECT_EQ(destinos->minCount, 5u);
    EXPECT_EQ(engine->registry().shared("Trabalho.trabalhoatual")->initial, 0.0);
}

// ---------------------------------------------------------------------------------------------

TEST_F(Starters, IconsTurnTowardTheMapCameraKeepingWorldUp) {
    GameObject& camera = placed("CameraMinimapa", {10.0f, 80.0f, -5.0f});
    BillBoardIcones& aid = world().createObject("Icones").addComponent<BillBoardIcones>();
    aid.cameraMinimapa = camera.transformRef();
    const std::vector<Vec3> at{{0, 0, 0}, {40, 2, 40}, {-25, 0, 7}};
    for (std::size_t i = 0; i < at.size(); ++i) aid.icones.push_back(placed("Icone", at[i]).transformRef());
    frame();
    for (std::size_t i = 0; i < at.size(); ++i) {
        const Transform& t = *aid.icones[i];
        const Vec3 toCamera = glm::normalize(camera.transform().position() - at[i]);
        EXPECT_NEAR(glm::distance(t.forward(), toCamera), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << i;  // no roll: right stays level
        // A level right axis would also fit an upside-down icon; this rules that out.
        EXPECT_GT(t.up().y, 0.0f) << i;
    }
    // Moving the camera shows that the icons turn again on later frames, not just on the first.
    camera.transform().setPosition({-30.0f, 60.0f, 90.0f});
    frame();
    const Vec3 toCamera = glm::normalize(Vec3(-30.0f, 60.0f, 90.0f) - at[0]);
    EXPECT_NEAR(glm::distance(aid.icones[0]->forward(), toCamera), 0.0f, 1e-5f);
}

struct ShiftCase {
    const char* name;
    Vec3 own;
    bool shifts;
};

TEST_F(Starters, FloatingOriginShiftsPastTheThresholdOnly) {
    // The distance is horizontal and the threshold is 5: (3, 0, 4) gives exactly 5 and stays, (3,
    // 0, 4.001) gives just over 5 and shifts, (4, 100, 0) counts as 4.
    const std::vector<ShiftCase> cases{
        {"at exactly the threshold", {3, 0, 4}, false},
        {"just beyond it", {3, 0, 4.001f}, true},
        {"straight above the origin", {0, 5000, 0}, false},
        {"height does not count toward the distance", {4, 100, 0}, false},
        {"far out with height", {-60, 7, 20}, true},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the engine, so each case begins in a new world without the objects of the one
        // before.
        SetUp();
        GameObject& self = placed("Origem", c.own);
        GameObject& other = placed("Predio", {100.0f, 7.0f, -50.0f});
        GameObject& unlisted = placed("Solto", {1.0f, 1.0f, 1.0f});
        FloatingOrigin& origin = self.addComponent<FloatingOrigin>();
        origin.objects = {self.transformRef(), other.transformRef()};
        frame(0.0f);  // starts, no physics step
        frame(0.02f);  // one physics step
        // Heights are kept: (-60, 7, 20) ends at (0, 7, 0).
        const Vec3 offset = c.shifts ? Vec3(c.own.x, 0.0f, c.own.z) : Vec3(0.0f);
        EXPECT_EQ(self.transform().position(), c.own - offset);
        EXPECT_EQ(other.transform().position(), Vec3(100.0f, 7.0f, -50.0f) - offset);
        EXPECT_EQ(unlisted.transform().position(), Vec3(1.0f));
        frame(0.02f);  // back near the origin: no second shift
        EXPECT_EQ(other.transform().position(), Vec3(100.0f, 7.0f, -50.0f) - offset);
    }
}

TEST_F(Starters, FloatingOriginKeepsShiftingWhileItsOwnObjectIsNotListed) {
    GameObject& self = placed("Carro", {10.0f, 0.0f, 0.0f});
    GameObject& other = placed("Predio", {0.0f, 3.0f, 0.0f});
    FloatingOrigin& origin = self.addComponent<FloatingOrigin>();
    origin.objects = {other.transformRef()};
    frame(0.0f);
    // Each of the three steps moves the listed object by -10 in x while the component's own object
    // stays at 10, past the threshold, so the shifts add up to -30. A listed owner would be back
    // at 0 after the first.
    frames(3, 0.02f);
    EXPECT_EQ(self.transform().position(), Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(other.transform().position(), Vec3(-30.0f, 3.0f, 0.0f));
}

}  // namespace
}  // namespace av::test
