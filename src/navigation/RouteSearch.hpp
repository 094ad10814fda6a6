#pragma once
// Route search of the in-game GPS over the hand-authored waypoint graph.
//
// The game's search is an A*-style search with squared-distance costs, written over two
// insertion-ordered lists: each pass takes the open node with the lowest fCost (the earliest
// appended of equal ones), closes it for good, and relaxes its neighbours; a node improved
// while open keeps its place in the list; the search runs until the open list is empty and
// replaces `rota` (and calls the "route found" callback) when it takes the destination.
//
// RouteSearch gives exactly the same `rota` and the same callback calls, ties included,
// without the lists' linear scans or the full sweep:
// - Every node enters the open list at most once per search (it is appended only when it is
//   not in the list, and leaves it only to be closed, and closed nodes are never touched
//   again). So the list order is the order of first insertion, and a sequence number given at
//   that moment stands for the node's place in the list for the whole search.
// - The open list is a binary heap of 64-bit keys (fCost, sequence): the signed fCost biased
//   into the high half, the sequence in the low half. The smallest key is the list's lowest
//   fCost, earliest inserted of equals, which is what the list scan picks. An improved open
//   node gets a new key with its old sequence (it keeps its place); the old key stays in the
//   heap and is skipped when popped because it no longer matches the node's fCost, or the
//   node is closed by then (lazy invalidation). fCost wraps (32-bit) and may rise when gCost
//   falls, which is why validity is a match, not an order; gCost only falls while a node is
//   open, so only the node's latest key can match.
// - Closed and seen flags are per-node epoch stamps, so a search resets nothing up front: a
//   node not stamped by the current search reads as gCost = INT32_MAX, origem = none.
// - The search stops when it takes the destination; see FindRoute in RouteSearch.cpp for why
//   that cannot change `rota` or the callback calls.
// - A search whose destination the graph cannot reach at all does not run: the strongly
//   connected components of the graph, found once when the nodes are built, tell in a few
//   steps (usually one) that no path exists, and such a search changes nothing the game sees.
// - Weight enters fCost only, never gCost; all cost sums wrap as 32-bit and compare signed.
//
// Nodes are indices into pontos(); kNenhumPonto (-1) is "none": the empty origem and the
// detached node FindNearestPoint returns when there is nothing nearer (position (0, 0, 0),
// no neighbours). The search state fields of a Ponto (origem, gCost, hCost) are those of the
// last search for the nodes it reached and are left from earlier searches for the others.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace av {

template <class R> class RecordSchema;

// "No node": the empty origem link and the detached node.
inline constexpr int kNenhumPonto = -1;

// Stored record of one waypoint, as the scene saves it (the GPS component's `points`).
struct Point {
    std::int32_t origin = 0;             // not read by the game
    std::vector<std::int32_t> neighbours;  // numbers of the directly reachable waypoints
    glm::vec3 position{0.0f};
    std::int32_t weight = 0;             // penalty, enters fCost only

    // Scene file form: {"origin": 0, "neighbours": [1, 4], "position": [x, y, z], "weight": 0}.
    static void describeRecord(RecordSchema<Point>& s);
    friend bool operator==(const Point&, const Point&) = default;
};

// Run-time search node, one per Point, same order.
struct Ponto {
    std::int32_t origem = kNenhumPonto;  // node the search last improved this one from
    std::vector<std::int32_t> Destinos;  // directly reachable nodes, neighbours' order
    glm::vec3 posicao{0.0f};
    std::int32_t peso = 0;
    std::int32_t gCost = 0;
    std::int32_t hCost = 0;

    // gCost + hCost + peso as 32-bit signed adds that wrap on overflow.
    std::int32_t fCost() const;
};

// A neighbour number that is not a waypoint number; dropped when the nodes are built.
struct DroppedNeighbour {
    std::int32_t point;  // waypoint whose list holds it
    std::int32_t entry;  // its place in that list
    std::int32_t value;  // the bad number
};

// One line for the engine log about a dropped neighbour.
std::string describe(const DroppedNeighbour& dropped, std::size_t pointCount);

// 32-bit signed add that wraps on overflow.
std::int32_t addWrapping(std::int32_t a, std::int32_t b);

// Squared 3D distance in 32-bit float (dx*dx + dy*dy + dz*dz, left to right, no fused
// multiply-add), truncated toward zero to a 32-bit signed integer. Converting a float at or
// above 2^31 to int32 is undefined in C++; here such a distance, and a NaN one, is
// INT32_MAX ("as far as it gets"). Below 2^31 the truncation is exact C++ conversion.
std::int32_t CalcularDistancia(const glm::vec3& origem, const glm::vec3& destino);

class RouteSearch {
public:
    // Called with the destination's posicao each time `rota` is replaced (MostrarRota).
    using RouteFound = std::function<void(const glm::vec3& destino)>;

    RouteSearch() = default;  // no waypoints
    // Builds the nodes from the stored points; neighbour numbers outside 0 .. count-1 are
    // dropped and listed in droppedNeighbours().
    explicit RouteSearch(const std::vector<Point>& points);

    const std::vector<Ponto>& pontos() const { return pontos_; }
    const std::vector<DroppedNeighbour>& droppedNeighbours() const { return dropped_; }

    // True for an index of pontos(); false for kNenhumPonto and anything else.
    bool isNode(int ponto) const { return ponto >= 0 && ponto < static_cast<int>(pontos_.size()); }
    // A node's posicao; (0, 0, 0) for the detached node.
    const glm::vec3& posicao(int ponto) const;

    // Every node moves by delta (a world shift); the route and the search state stay.
    void shift(const glm::vec3& delta);

    // The node nearest to `position` (squared distance, strict <, earlier wins); the detached
    // node when none is nearer than the largest float (no nodes, or only NaN / infinite
    // distances).
    int FindNearestPoint(const glm::vec3& position) const;

    // Edge cost and estimate between two nodes (the detached node sits at (0, 0, 0)).
    std::int32_t CalcularDistancia(int origem, int destino) const;

    // The element of the list with the lowest fCost, the earliest of equal ones, by the
    // nodes' current fields. kNenhumPonto for an empty list.
    int MenorFCost(const std::vector<int>& verticesListaAberta) const;

    // Searches a route from inicio to destino. On success `rota` is replaced (start first,
    // destination last) and the callback is called once; otherwise `rota` is unchanged and
    // nothing is called. Returns whether `rota` was replaced (the game's callers read `rota`).
    // A start that is not a node (the detached node) finds nothing.
    bool FindRoute(int inicio, int destino);

    // The chain of origem links from `destino`, reversed: start first. Reads the state of the
    // last search (a node it did not reach has no origem).
    std::vector<int> RetornarCaminho(int destino) const;

    // The current route, start node first; empty until a route is found. Guidance shortens it.
    std::vector<int>& rota() { return rota_; }
    const std::vector<int>& rota() const { return rota_; }

    void setRouteFound(RouteFound callback) { routeFound_ = std::move(callback); }

private:
    struct Mark {
        std::uint32_t seen = 0;    // epoch of the search that last reached the node
        std::uint32_t closed = 0;  // epoch of the search that last closed it
        std::uint32_t seq = 0;     // its place in that search's open list
    };

    int origemOf(int ponto) const;
    void beginSearch();
    void pushOpen(int ponto);
    void buildComponents();
    // False only when no chain of edges leads from one node to the other.
    bool mayReach(int from, int to);

    std::vector<Ponto> pontos_;
    std::vector<DroppedNeighbour> dropped_;
    std::vector<int> rota_;
    RouteFound routeFound_;

    // Search buffers, sized when the nodes are built and reused by every search.
    std::vector<Mark> marks_;
    std::vector<int> order_;           // sequence -> node
    std::vector<std::uint64_t> heap_;  // (biased fCost << 32) | sequence, min-heap
    std::uint32_t epoch_ = 0;
    std::uint32_t nextSeq_ = 0;

    // Strongly connected components, numbered so that every edge between two of them goes
    // from a higher number to a lower one, and the edges between them (CSR).
    std::vector<int> component_;             // node -> component
    std::vector<std::uint32_t> linksBegin_;  // component -> first entry of links_
    std::vector<int> links_;                 // components reached by one edge, no repeats
    std::vector<std::uint32_t> componentSeen_;
    std::vector<int> componentStack_;
    std::uint32_t componentEpoch_ = 0;
};

}  // namespace av
