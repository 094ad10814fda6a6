/*
 * Turns the PointEdit children of a GPS object into a flat vector of Point records, in child
 * order. The check comes first and lists what is wrong with each waypoint; the conversion relies
 * on that list being empty. In the result, links between components have become indices into the
 * vector.
 */
#include "navigation/PointEdit.hpp"

#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void PointEdit::describe(Schema<PointEdit>& s) {
    s.field("origin", &PointEdit::origin).optional();
    s.field("neighbours", &PointEdit::neighbours);
    s.field("position", &PointEdit::position);
    s.field("weight", &PointEdit::weight);
    s.field("index", &PointEdit::index);
}

void Point::describeRecord(RecordSchema<Point>& s) {
    s.field("origin", &Point::origin);
    s.field("neighbours", &Point::neighbours);
    s.field("position", &Point::position);
    s.field("weight", &Point::weight);
}

std::string describe(const WaypointProblem& problem) {
    return "waypoint " + std::to_string(problem.waypoint) + " ('" + problem.name + "'): " + problem.cause;
}

// Collects every problem instead of stopping at the first, so one waypoint can appear several
// times. An empty result means each child has a PointEdit whose index equals its place, and each
// neighbour is a child of this same object.
std::vector<WaypointProblem> checkWaypoints(const GameObject& gpsObject) {
    std::vector<WaypointProblem> problems;
    const auto& children = gpsObject.children();
    const long long count = static_cast<long long>(children.size());
    const std::string range = count == 0 ? "there are no waypoints" : "waypoints are 0.." + std::to_string(count - 1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        auto report = [&](std::string cause) {
            problems.push_back({static_cast<int>(i), child.name(), std::move(cause)});
        };
        const PointEdit* edit = child.getComponent<PointEdit>();
        if (!edit) {
            report("no PointEdit");
            continue;
        }
        // Links are stored as the neighbour's index but points are laid out by child place, so the
        // two must agree: the third child needs index 2.
        if (edit->index != static_cast<long long>(i))
            report("index " + std::to_string(edit->index) + " does not match its place " + std::to_string(i) +
                   " among the GPS object's children");
        for (std::size_t j = 0; j < edit->neighbours.size(); ++j) {
            const std::string which = "neighbour " + std::to_string(j);
            const PointEdit* n = edit->neighbours[j].tryGet();
            if (!n) {
                report(which + " is empty");
            } else if (n->index < 0 || n->index >= count) {
                // Each neighbour gets at most one report. With five children, index 5 is reported
                // here against 0..4, whatever its parent is.
                report(which + " ('" + n->gameObject().name() + "') has index " + std::to_string(n->index) +
                       ", out of range: " + range);
            } else if (n->gameObject().parent() != &gpsObject) {
                report(which + " ('" + n->gameObject().name() + "') is not a waypoint of this GPS object");
            }
        }
    }
    return problems;
}

// Requires that checkWaypoints found nothing for this object: components and neighbour links are
// dereferenced here without a test.
std::vector<Point> pointsFromWaypoints(const GameObject& gpsObject) {
    const auto& children = gpsObject.children();
    std::vector<Point> points(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const PointEdit& edit = *children[i]->getComponent<PointEdit>();
        // Taken from the component's own field, not from the object's transform.
        points[i].position = edit.position;
        points[i].weight = edit.weight;
        points[i].neighbours.resize(edit.neighbours.size());
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const PointEdit& edit = *children[i]->getComponent<PointEdit>();
        for (std::size_t j = 0; j < edit.neighbours.size(); ++j) points[i].neighbours[j] = edit.neighbours[j]->index;
    }
    return points;
}

}  // namespace av
