// GPS guidance, played frame by frame on a headless engine.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GpsFixture.hpp"

namespace av::test {
namespace {

using Route = std::vector<int>;

class Guidance : public GpsScene {};

TEST_F(Guidance, TheIconFollowsTheCarWithGuidanceOff) {
    build(straightStreet(), Vec3(5.0f, 0.0f, -3.0f));
    place(*car, {12.0f, 1.0f, 7.0f}, 30.0f);
    frame();
    EXPECT_FALSE(gps->guiding());
    EXPECT_EQ(icon->transform().position(), Vec3(7.0f, 1.0f, 10.0f));
    const Vec3 forward = icon->transform().forward();
    EXPECT_NEAR(glm::distance(forward, car->transform().forward()), 0.0f, 1e-5f);
    place(*car, {-4.0f, 0.0f, 0.0f}, 200.0f);
    frame();
    EXPECT_EQ(icon->transform().position(), Vec3(-9.0f, 0.0f, 3.0f));
    EXPECT_NEAR(glm::distance(icon->transform().forward(), car->transform().forward()), 0.0f, 1e-5f);
    EXPECT_EQ(gps->gatheredTime(), 0.0f);  // time gathers only while guidance is on
}

TEST_F(Guidance, LigarGPSPlansDrawsAndShowsBothLines) {
    build(straightStreet());
    place(*car, {1.0f, 0.0f, 2.0f});
    place(*destino, {31.0f, 0.0f, -2.0f});
    ligar();
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
    EXPECT_EQ(routeLine().points(), routePositions());
    EXPECT_TRUE(routeLine().enabled());
    EXPECT_TRUE(playerLine().enabled());
    EXPECT_EQ(gps->trackedOrigin(), car);
    EXPECT_EQ(gps->destination(), destino);

    frame();
    ASSERT_EQ(playerLine().pointCount(), 2u);
    EXPECT_EQ(playerLine().point(0), Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(playerLine().point(1), Vec3(0.0f));  // the route's first waypoint
}

// The planning check runs on the first frame whose gathered time reaches 0.1 s; the count
// then restarts from 0, not from the overshoot. Seen through the passed-waypoint drop.
TEST_F(Guidance, PlanningCheckEveryTenthOfASecondRestartingFromZero) {
    build(straightStreet());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {30.0f, 0.0f, 0.0f});
    ligar();
    place(*car, {1.0f, 0.0f, 0.0f});  // past A toward B: A is passed at the next check

    const float dt = 0.03f;
    for (int i = 1; i <= 3; ++i) {
        frame(dt);
        EXPECT_NEAR(gps->gatheredTime(), dt * i, 1e-6f) << i;
        EXPECT_EQ(gps->route().size(), 4u) << i;
    }
    frame(dt);  // 0.12 s gathered: the check runs
    EXPECT_EQ(gps->gatheredTime(), 0.0f);
    EXPECT_EQ(gps->route(), (Route{B, C, D}));

    // Past B now. Kept overshoot (0.02 s) would check on the third frame; from 0, the fourth.
    place(*car, {11.0f, 0.0f, 0.0f});
    for (int i = 1; i <= 3; ++i) {
        frame(dt);
        EXPECT_NEAR(gps->gatheredTime(), dt * i, 1e-6f) << i;
        EXPECT_EQ(gps->route(), (Route{B, C, D})) << i;
    }
    frame(dt);
    EXPECT_EQ(gps->route(), (Route{C, D}));
}

// rota[0] at (0,0,0), rota[1] at (10,0,0). The nearest waypoint is A in all three cases:
// behind the icon, or ahead but already first on the route, so no search runs.
struct PassedCase {
    const char* name;
    Vec3 icon;
    float heading;
    Route after;
};

TEST_F(Guidance, PassedWaypointTest) {
    const std::vector<PassedCase> cases{
        {"d1 = 81 < d2 = 100: A is dropped", {1, 0, 0}, 90.0f, {B, C, D}},
        {"d1 = 121: nothing changes (A ahead, already first)", {-1, 0, 0}, 90.0f, {A, B, C, D}},
        {"exactly on A: d1 = d2, nothing changes", {0, 0, 0}, 90.0f, {A, B, C, D}},
        {"facing A, already first: the passed test still drops it", {1, 0, 0}, 270.0f, {B, C, D}},
        {"height counts: d1 = 81 + 25 > 100", {1, 5, 0}, 90.0f, {A, B, C, D}},
    };
    build(straightStreet());
    place(*destino, {30.0f, 0.0f, 0.0f});
    for (const PassedCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(*car, {0.0f, 0.0f, 0.0f});
        ligar();
        ASSERT_EQ(gps->route(), (Route{A, B, C, D}));
        const int found = gps->routesFound();
        place(*car, c.icon, c.heading);
        frame(0.1f);
        EXPECT_EQ(gps->route(), c.after);
        EXPECT_EQ(gps->routesFound(), found);
        std::vector<Vec3> drawn = routePositions();
        EXPECT_EQ(routeLine().points(), drawn);
    }
}

TEST_F(Guidance, ANearestWaypointAheadOffTheRoutePlansAnew) {
    build(straightStreet());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {30.0f, 0.0f, 0.0f});
    ligar();
    EXPECT_EQ(gps->routesFound(), 1);

    place(*car, {16.0f, 0.0f, 0.0f});  // nearest C, ahead, not rota[0]
    frame(0.1f);
    EXPECT_EQ(gps->route(), (Route{C, D}));
    EXPECT_EQ(gps->routesFound(), 2);
    EXPECT_EQ(routeLine().points(), routePositions());

    // Facing away, the nearest waypoint (D) is behind: no search, and the passed test drops C.
    place(*car, {26.0f, 0.0f, 0.0f}, 270.0f);
    frame(0.1f);
    EXPECT_EQ(gps->route(), (Route{D}));
    EXPECT_EQ(gps->routesFound(), 2);
    EXPECT_EQ(routeLine().pointCount(), 1u);  // one position: a one-point ribbon
    EXPECT_EQ(routeLine().point(0), Vec3(30.0f, 0.0f, 0.0f));
}

TEST_F(Guidance, AheadMeansWithinSixtyDegreesOfTheIconsHeading) {
    build(straightStreet());
    place(*destino, {30.0f, 0.0f, 0.0f});
    // Nearest is C at 45 degrees off a heading of +X: dot 0.707 > 0.5, a new route.
    place(*car, {0.0f, 0.0f, 0.0f});
    ligar();
    place(*car, {17.0f, 0.0f, -3.0f});
    frame(0.1f);
    EXPECT_EQ(gps->route(), (Route{C, D}));
    // At 71.6 degrees (dot 0.316): no search; passed test against B -> C.
    place(*car, {0.0f, 0.0f, 0.0f});
    ligar();
    place(*car, {19.0f, 0.0f, -3.0f});
    frame(0.1f);
    EXPECT_EQ(gps->route(), (Route{B, C, D}));
}

struct ArrivalCase {
    const char* name;
    Vec3 car;
    bool stillOn;
};

TEST_F(Guidance, ArrivalIsMeasuredToTheDestinationObjectWithOneWaypointLeft) {
    const std::vector<ArrivalCase> cases{
        {"squared distance 400 is not under 400", {30, 0, 45}, true},
        {"just inside the radius", {30, 0, 44.99f}, false},
        {"on the last waypoint, 25 from the destination", {30, 0, 0}, true},
        {"height counts", {30, 15, 25 + 15}, true},
        {"on the destination", {30, 0, 25}, false},
    };
    build(straightStreet());
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(*destino, {30.0f, 0.0f, 25.0f});  // nearest waypoint D
        place(*car, {32.0f, 0.0f, -1.0f});
        ligar();
        ASSERT_EQ(gps->route(), (Route{D}));
        ASSERT_TRUE(gps->guiding());
        place(*car, c.car);
        frame();
        EXPECT_EQ(gps->guiding(), c.stillOn);
        EXPECT_EQ(routeLine().enabled(), c.stillOn);
        EXPECT_EQ(playerLine().enabled(), c.stillOn);
    }
}

TEST_F(Guidance, NoArrivalWhileTwoOrMoreWaypointsRemain) {
    build(straightStreet());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {30.0f, 0.0f, 0.0f});
    ligar();
    place(*car, {30.0f, 0.0f, 0.0f});  // on the destination, route still A B C D
    frames(30, 0.1f);
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
}

TEST_F(Guidance, GatheredTimeIsKeptAcrossAnOffPeriod) {
    build(straightStreet());
    place(*destino, {30.0f, 0.0f, 0.0f});
    place(*car, {31.0f, 0.0f, 30.0f});
    ligar();
    ASSERT_EQ(gps->route(), (Route{D}));
    frames(5, 0.05f);  // one waypoint left: time gathers, no check resets it
    EXPECT_NEAR(gps->gatheredTime(), 0.25f, 1e-6f);
    place(*car, {30.0f, 0.0f, 5.0f});
    frame(0.05f);
    ASSERT_FALSE(gps->guiding());
    EXPECT_NEAR(gps->gatheredTime(), 0.30f, 1e-6f);
    frames(3, 0.05f);
    EXPECT_NEAR(gps->gatheredTime(), 0.30f, 1e-6f);

    // A new guidance from B toward A checks on its very first frame: B is dropped there.
    place(*destino, {0.0f, 0.0f, 0.0f});
    place(*car, {10.0f, 0.0f, 0.0f}, 270.0f);
    ligar();
    ASSERT_EQ(gps->route(), (Route{B, A}));
    place(*car, {9.0f, 0.0f, 0.0f}, 270.0f);
    frame(0.01f);
    EXPECT_EQ(gps->gatheredTime(), 0.0f);
    EXPECT_EQ(gps->route(), (Route{A}));
}

TEST_F(Guidance, DesligarGPSChangesNothing) {
    build(straightStreet());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {30.0f, 0.0f, 0.0f});
    ligar();
    frame();
    const auto line = routeLine().points();
    gps->DesligarGPS();
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(gps->route(), (Route{A, B, C, D}));
    EXPECT_EQ(routeLine().points(), line);
    EXPECT_TRUE(routeLine().enabled());
    EXPECT_TRUE(playerLine().enabled());
}

// ---------------------------------------------------------------------------------------------
// Failure handling: unreachable destinations, no route at all, no waypoints, bad numbers.

// A -> B one way, C alone.
std::vector<Point> oneWay() { return {waypoint(0, 0, 0, {1}), waypoint(10, 0, 0), waypoint(50, 0, 50)}; }

TEST_F(Guidance, AnEmptyRouteDrawsNoPlayerLineAndKeepsFollowingTheIcon) {
    build(oneWay());
    place(*car, {10.0f, 0.0f, 0.0f});
    place(*destino, {0.0f, 0.0f, 0.0f});
    ligar();  // B cannot reach A
    EXPECT_TRUE(gps->guiding());
    EXPECT_TRUE(gps->route().empty());
    EXPECT_TRUE(playerLine().enabled());
    const std::uint64_t revision = playerLine().revision();

    for (int i = 0; i < 20; ++i) {
        place(*car, {10.0f + i, 0.0f, 0.0f});
        frame(0.05f);
        EXPECT_EQ(icon->transform().position(), Vec3(10.0f + i, 0.0f, 0.0f));
    }
    EXPECT_EQ(playerLine().revision(), revision);
    EXPECT_EQ(playerLine().point(0), Vec3(0.0f));
    EXPECT_EQ(playerLine().point(1), Vec3(0.0f));
    EXPECT_EQ(routeLine().pointCount(), 0u);
    EXPECT_TRUE(gps->guiding());
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

TEST_F(Guidance, AnUnreachableDestinationKeepsThePreviousRouteTowardTheNewObject) {
    build(oneWay());
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {10.0f, 0.0f, 0.0f});
    ligar();
    ASSERT_EQ(gps->route(), (Route{A, B}));
    GameObject& longe = world().createObject("Longe");
    place(longe, {50.0f, 0.0f, 50.0f});
    gps->LigarGPS(car->ref(), longe.ref());
    EXPECT_EQ(gps->route(), (Route{A, B}));
    EXPECT_EQ(gps->destination(), &longe);
    EXPECT_EQ(gps->routesFound(), 1);
    frame();
    EXPECT_EQ(playerLine().point(1), Vec3(0.0f));
}

TEST_F(Guidance, NoWaypointsNeverCrash) {
    build({});
    place(*car, {3.0f, 0.0f, 3.0f});
    ligar();
    EXPECT_TRUE(gps->guiding());
    EXPECT_TRUE(gps->route().empty());
    frames(20, 0.05f);
    EXPECT_EQ(icon->transform().position(), Vec3(3.0f, 0.0f, 3.0f));
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

TEST_F(Guidance, BadNeighbourNumbersAreLeftOutAndLogged) {
    build({waypoint(0, 0, 0, {1, 7}), waypoint(10, 0, 0, {-1, 0})});
    EXPECT_TRUE(engine->log().contains(
        "GPS: waypoint 0 lists neighbour 7 (entry 1), not a waypoint number 0..1; the edge is left out"));
    EXPECT_TRUE(engine->log().contains(
        "GPS: waypoint 1 lists neighbour -1 (entry 0), not a waypoint number 0..1; the edge is left out"));
    place(*car, {0.0f, 0.0f, 0.0f});
    place(*destino, {10.0f, 0.0f, 0.0f});
    ligar();
    EXPECT_EQ(gps->route(), (Route{A, B}));
}

// The search's callback draws: the drawing follows the route, never the other way round.
TEST_F(Guidance, StartOnTheDestinationGivesAOneNodeRouteAndDrawsNothing) {
    build(straightStreet());
    place(*car, {30.0f, 0.0f, 40.0f});
    place(*destino, {31.0f, 0.0f, 0.0f});
    ligar();
    EXPECT_EQ(gps->route(), (Route{D}));
    EXPECT_EQ(gps->routesFound(), 1);
    EXPECT_EQ(routeLine().pointCount(), 0u);
}

}  // namespace
}  // namespace av::test
