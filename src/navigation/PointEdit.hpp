#pragma once
#include <string>
#include <vector>

#include "navigation/RouteSearch.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Authoring record of one waypoint, on each child of the GPS object. The game reads the
// stored `points` that LoadGPSData builds from these, never these themselves.
class PointEdit : public Component {
public:
    static void describe(Schema<PointEdit>& s);

    Ref<PointEdit> origin;                // authoring link only
    std::vector<Ref<PointEdit>> neighbours;  // waypoints reachable directly from this one
    Vec3 position{0.0f};                  // world position
    int weight = 0;                       // penalty in the search
    int index = 0;                        // must equal the child position under the GPS object

    void onShifted(const Vec3& delta) override { position += delta; }
};

// A fault of the authored waypoints that LoadGPSData cannot turn into a graph.
struct WaypointProblem {
    int waypoint;      // child position under the GPS object
    std::string name;  // that child's name
    std::string cause;
};

// "waypoint 3 ('Esquina3'): cause"
std::string describe(const WaypointProblem& problem);

// Every fault of the waypoints under gpsObject: a child without PointEdit, an index that is
// not the child position, a neighbour that is empty, not a waypoint of this GPS object, or
// whose index is out of range. Empty when LoadGPSData can build the points.
std::vector<WaypointProblem> checkWaypoints(const GameObject& gpsObject);

// The stored points of the waypoints under gpsObject, in child order (checkWaypoints first).
std::vector<Point> pointsFromWaypoints(const GameObject& gpsObject);

}  // namespace av
