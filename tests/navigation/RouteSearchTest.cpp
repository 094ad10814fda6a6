/*
 * Checks the route search on small hand-made graphs whose right answers can be worked out on
 * paper. A table of cases drives one test that puts the same queries, in the same order, to
 * RouteSearch and to the literal oracle, and compares the result, the stored route and the
 * callback calls. The order matters because the stored route and the search fields of the nodes
 * outlive a query. The remaining tests take the pieces the routes rest on one at a time: squared
 * distances, wrapping scores, the choice of the lowest score, the nearest node, and how nodes are
 * built from points, including bad neighbour numbers and empty graphs.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LiteralRouteSearch.hpp"
#include "navigation/RouteSearch.hpp"

namespace av {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Builds a waypoint in one expression. The neighbours are positions in the list the point is put
// into, so reordering the points of a case changes what its edges mean. The order of the
// neighbours matters too, since it decides which node is appended first.
Point P(float x, float y, float z, std::vector<std::int32_t> neighbours = {}, std::int32_t weight = 0) {
    Point p;
    p.position = {x, y, z};
    p.neighbours = std::move(neighbours);
    p.weight = weight;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Route cases: each query gives the expected route, or nullopt when no route is found (rota then
// keeps what it held and the callback is not called). Every case runs on RouteSearch and on the
// literal oracle.

struct Query {
    int inicio;
    int destino;
    std::optional<std::vector<int>> route;
};

// The queries of a case share one search object and run in order, so a later one meets the route
// and node fields left by those before it.
struct RouteCase {
    std::string name;
    std::vector<Point> points;
    std::vector<Query> queries;
};

// An edge costs its squared length cut to an integer. In the first case 0 to 1 to 2 costs 125 +
// 125 = 250, which beats the direct edge at 400. In the case about weight and gCost, node 1 scores
// 1 + 81 + 100 = 182 and node 2 scores 4 + 104 = 108, so node 2 is expanded first and gives node 3
// a gCost of 12; node 1 then lowers it to 2 and becomes its parent.
std::vector<RouteCase> routeCases() {
    // In the plain tie cases both middle nodes score 2 + 2 = 4 and offer the last node the same
    // gCost of 4, so whichever is expanded first stays its parent. In the case of the node
    // improved while open, node 1 drops from 8 + 8 = 16 to 4 + 8 = 12, level with node 2 at 2 +
    // 10, and both then offer node 4 a cost of 12. In the fCost wrapping case, 4 + INT32_MAX
    // becomes -2147483645. In the gCost case, 1600000000 twice becomes -1094967296.
    return {
        {"squared costs favour more, shorter hops",
         {P(0, 0, 0, {1, 2}), P(10, 0, 5, {2}), P(20, 0, 0)},
         {{0, 2, std::vector<int>{0, 1, 2}}}},
        {"shorter hops win whatever the neighbour order",
         {P(0, 0, 0, {2, 1}), P(10, 0, 5, {2}), P(20, 0, 0)},
         {{0, 2, std::vector<int>{0, 1, 2}}}},
        {"equal fCost: the first appended is expanded first (B before C)",
         {P(0, 0, 0, {1, 2}), P(1, 0, 1, {3}), P(1, 0, -1, {3}), P(2, 0, 0)},
         {{0, 3, std::vector<int>{0, 1, 3}}}},
        {"equal fCost: the first appended is expanded first (C before B)",
         {P(0, 0, 0, {2, 1}), P(1, 0, 1, {3}), P(1, 0, -1, {3}), P(2, 0, 0)},
         {{0, 3, std::vector<int>{0, 2, 3}}}},
        {"equal gCost + hCost: the larger weight is expanded later",
         {P(0, 0, 0, {1, 2}), P(1, 0, 1, {3}, 1), P(1, 0, -1, {3}), P(2, 0, 0)},
         {{0, 3, std::vector<int>{0, 2, 3}}}},
        {"equal gCost + hCost: a negative weight is expanded earlier",
         {P(0, 0, 0, {1, 2}), P(1, 0, 1, {3}), P(1, 0, -1, {3}, -1), P(2, 0, 0)},
         {{0, 3, std::vector<int>{0, 2, 3}}}},
        // C is expanded before the heavy B, B then improves D; with the weight in gCost the
        // route would stay through C.
        {"weight orders the expansions but never adds to gCost",
         {P(0, 0, 0, {1, 2}), P(1, 0, 0, {3}, 100), P(0, 0, 2, {3}), P(2, 0, 0, {4}, 10000), P(10, 0, 0)},
         {{0, 4, std::vector<int>{0, 1, 3, 4}}}},
        // X (appended first) is improved through Z to Y's fCost; it keeps its place ahead of Y,
        // so X sets T's parent first and Y's equal cost does not replace it.
        {"a node improved while open keeps its place",
         {P(0, 0, 0, {1, 2, 3}), P(2, 0, 2, {4}), P(1, 0, -1, {4}), P(1, 0, 1, {1}, -1), P(4, 0, 0)},
         {{0, 4, std::vector<int>{0, 3, 1, 4}}}},
        // fCost of B wraps to a negative number, so B goes first although C was appended first.
        {"fCost wraps as 32-bit and compares signed",
         {P(0, 0, 0, {2, 1}), P(1, 0, 1, {3}, kMax), P(1, 0, -1, {3}), P(2, 0, 0)},
         {{0, 3, std::vector<int>{0, 1, 3}}}},
        // A -> C costs INT32_MAX (clamped), which is not below the reset gCost; through B the
        // sum wraps negative.
        {"an edge of 2^31 or more is never taken from the start; gCost sums wrap",
         {P(0, 0, 0, {2, 1}), P(40000, 0, 0, {2}), P(80000, 0, 0)},
         {{0, 2, std::vector<int>{0, 1, 2}}}},
        {"a one-way edge is passed one way only",
         {P(0, 0, 0, {1}), P(5, 0, 0)},
         {{0, 1, std::vector<int>{0, 1}}, {1, 0, std::nullopt}}},
        {"a one-way chain is followed through several components",
         {P(0, 0, 0, {1}), P(5, 0, 0, {2}), P(10, 0, 0, {3}), P(15, 0, 0), P(0, 0, 9, {0}), P(20, 0, 0, {3})},
         {{4, 3, std::vector<int>{4, 0, 1, 2, 3}}, {3, 4, std::nullopt}, {1, 4, std::nullopt}, {5, 0, std::nullopt},
          {0, 5, std::nullopt}, {5, 3, std::vector<int>{5, 3}}}},
        {"an unreachable destination keeps the previous route",
         {P(0, 0, 0, {1}), P(5, 0, 0, {0}), P(50, 0, 0)},
         {{0, 1, std::vector<int>{0, 1}}, {0, 2, std::nullopt}, {2, 0, std::nullopt}}},
        {"inicio equal to destino gives a one-node route",
         {P(0, 0, 0, {1}), P(5, 0, 0, {0})},
         {{1, 1, std::vector<int>{1}}, {0, 0, std::vector<int>{0}}}},
        {"duplicate neighbours and self-loops change nothing",
         {P(0, 0, 0, {0, 1, 1, 0}), P(3, 0, 0, {1, 2, 2}), P(6, 0, 0, {2})},
         {{0, 2, std::vector<int>{0, 1, 2}}, {2, 0, std::nullopt}}},
        {"height counts in the costs",
         {P(0, 0, 0, {1, 2}), P(2, 4, 0, {3}), P(2, 0, 1, {3}), P(4, 0, 0)},
         {{0, 3, std::vector<int>{0, 2, 3}}}},
        {"nodes reused by several searches (stale search fields)",
         {P(0, 0, 0, {1}), P(3, 0, 0, {0, 2}), P(6, 0, 0, {1, 3}), P(9, 0, 0, {2})},
         {{0, 3, std::vector<int>{0, 1, 2, 3}},
          {3, 0, std::vector<int>{3, 2, 1, 0}},
          {1, 2, std::vector<int>{1, 2}},
          {2, 2, std::vector<int>{2}}}},
        {"a destination that is not a node is never found",
         {P(0, 0, 0, {1}), P(0, 0, 0, {0})},
         {{0, 1, std::vector<int>{0, 1}}, {0, kNenhumPonto, std::nullopt}}},
        {"the detached start finds nothing",
         {P(0, 0, 0, {1}), P(5, 0, 0)},
         {{kNenhumPonto, 1, std::nullopt}, {kNenhumPonto, kNenhumPonto, std::nullopt}}},
        {"no waypoints", {}, {{kNenhumPonto, kNenhumPonto, std::nullopt}}},
    };
}

struct CallbackLog {
    int calls = 0;
    std::vector<glm::vec3> positions;
    std::vector<std::vector<int>> routes;  // rota as the callback saw it
};

TEST(RouteSearchCases, FastAndLiteralGiveTheExpectedRoutes) {
    for (const RouteCase& c : routeCases()) {
        SCOPED_TRACE(c.name);
        RouteSearch fast(c.points);
        literal::LiteralRouteSearch oracle(c.points);
        CallbackLog fastLog, oracleLog;
        fast.setRouteFound([&](const glm::vec3& p) {
            ++fastLog.calls;
            fastLog.positions.push_back(p);
            // Copied during the call, which shows that the new route is already stored when the
            // callback runs.
            fastLog.routes.push_back(fast.rota());
        });
        oracle.routeFound = [&](const glm::vec3& p) {
            ++oracleLog.calls;
            oracleLog.positions.push_back(p);
            oracleLog.routes.push_back(oracle.rota);
        };

        // Carried from query to query and changed only when a route is expected, so a failed query
        // is checked against the route of the last successful one.
        std::vector<int> expected;  // rota before the first route: empty
        int expectedCalls = 0;
        for (const Query& q : c.queries) {
            SCOPED_TRACE("query " + std::to_string(q.inicio) + " -> " + std::to_string(q.destino));
            const bool fastFound = fast.FindRoute(q.inicio, q.destino);
            const bool oracleFound = oracle.FindRoute(q.inicio, q.destino);
            EXPECT_EQ(fastFound, q.route.has_value());
            EXPECT_EQ(oracleFound, q.route.has_value());
            if (q.route) {
                expected = *q.route;
                ++expectedCalls;
                // Fatal on a mismatch, because back() on an empty log would be undefined
                // behaviour.
                ASSERT_EQ(fastLog.calls, expectedCalls);
                EXPECT_EQ(fastLog.routes.back(), expected);
                EXPECT_EQ(fastLog.positions.back(), fast.posicao(q.destino));
            }
            EXPECT_EQ(fast.rota(), expected);
            EXPECT_EQ(oracle.rota, expected);
            EXPECT_EQ(fastLog.calls, expectedCalls);
            EXPECT_EQ(oracleLog.calls, expectedCalls);
        }
        // The oracle's positions and routes were only counted in the loop; comparing the whole
        // logs checks their contents.
        EXPECT_EQ(fastLog.positions, oracleLog.positions);
        EXPECT_EQ(fastLog.routes, oracleLog.routes);
    }
}

TEST(RouteSearchCases, WeightEntersFCostOnly) {
    const std::vector<Point> points{P(0, 0, 0, {1}), P(3, 0, 0, {2}, 1000), P(5, 0, 0)};
    RouteSearch fast(points);
    literal::LiteralRouteSearch oracle(points);
    ASSERT_TRUE(fast.FindRoute(0, 2));
    ASSERT_TRUE(oracle.FindRoute(0, 2));
    // The first hop is 3 squared = 9 and the second 2 squared = 4. The weight of 1000 shows up in
    // node 1's score, 9 + 4 + 1000 = 1013, while the destination's gCost stays at 13.
    EXPECT_EQ(fast.pontos()[1].gCost, 9);
    EXPECT_EQ(fast.pontos()[1].fCost(), 9 + 4 + 1000);
    EXPECT_EQ(fast.pontos()[2].gCost, 9 + 4);
    EXPECT_EQ(oracle.pontos[2].gCost, 9 + 4);
}

// A path is built from the parents set by the latest search, and a parent left by an earlier one
// does not count. So the same question about node 2 gives 0, 1, 2 after the first search, 1, 2
// after the second, and node 2 alone after a search that never leaves node 3.
TEST(RouteSearchCases, RetornarCaminhoFollowsTheLastSearch) {
    const std::vector<Point> points{P(0, 0, 0, {1, 2}), P(10, 0, 5, {2}), P(20, 0, 0), P(99, 0, 0)};
    RouteSearch fast(points);
    EXPECT_EQ(fast.RetornarCaminho(2), std::vector<int>{2});  // no search yet: no origem
    ASSERT_TRUE(fast.FindRoute(0, 2));
    EXPECT_EQ(fast.RetornarCaminho(2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fast.RetornarCaminho(3), std::vector<int>{3});  // not reached
    // The detached node is not part of any path, so the result is empty, unlike an unreached node,
    // which gives itself.
    EXPECT_EQ(fast.RetornarCaminho(kNenhumPonto), std::vector<int>{});
    ASSERT_TRUE(fast.FindRoute(1, 2));
    EXPECT_EQ(fast.RetornarCaminho(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(fast.RetornarCaminho(0), std::vector<int>{0});  // reached by the earlier search only
    ASSERT_TRUE(fast.FindRoute(3, 3));
    EXPECT_EQ(fast.RetornarCaminho(2), std::vector<int>{2});  // its origem is from an earlier search
}

TEST(RouteSearchCases, CallbackSeesTheNewRouteAndTheDestinationPosition) {
    RouteSearch fast({P(0, 0, 0, {1}), P(1, 2, 3)});
    std::vector<int> seen;
    // Starts at a value that differs from the destination, so a callback that never ran would fail
    // the check below.
    glm::vec3 where{-1.0f};
    fast.setRouteFound([&](const glm::vec3& p) {
        seen = fast.rota();
        where = p;
    });
    ASSERT_TRUE(fast.FindRoute(0, 1));
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(where, glm::vec3(1, 2, 3));
}

TEST(RouteSearchCases, GuidanceMayShortenTheRoute) {
    RouteSearch fast({P(0, 0, 0, {1}), P(3, 0, 0, {2}), P(6, 0, 0)});
    ASSERT_TRUE(fast.FindRoute(0, 2));
    // rota() hands out the stored list itself, so a caller can remove points from it. The edges
    // lead only from 0 towards 2, so the next search fails, and it must leave the shortened list
    // as it is and not bring back node 0.
    fast.rota().erase(fast.rota().begin());
    EXPECT_EQ(fast.rota(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(fast.FindRoute(2, 0));
    EXPECT_EQ(fast.rota(), (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------------------------

TEST(FindNearestPoint, EqualDistancesTheEarlierWins) {
    const RouteSearch a({P(1, 0, 0), P(-1, 0, 0), P(0, 0, 1), P(0, 0, -1)});
    EXPECT_EQ(a.FindNearestPoint({0, 0, 0}), 0);
    // Node 0 is at squared distance 25 and loses to node 1 at 1. Nodes 2 and 3 are also at 1, but
    // an equal distance does not replace the one already held.
    const RouteSearch b({P(5, 0, 0), P(0, 0, -1), P(0, 0, 1), P(1, 0, 0)});
    EXPECT_EQ(b.FindNearestPoint({0, 0, 0}), 1);
    const RouteSearch same({P(2, 0, 2), P(2, 0, 2)});
    EXPECT_EQ(same.FindNearestPoint({2, 0, 2}), 0);
}

// From the origin the squared distances are 25 and 9, so node 1 wins; without height node 0 would
// be at zero. From a height of 4 they are 1 and 9 + 16 = 25, and node 0 wins.
TEST(FindNearestPoint, HeightCounts) {
    const RouteSearch s({P(0, 5, 0), P(3, 0, 0)});
    EXPECT_EQ(s.FindNearestPoint({0, 0, 0}), 1);
    EXPECT_EQ(s.FindNearestPoint({0, 4, 0}), 0);
}

TEST(FindNearestPoint, NoNodesGivesTheDetachedNode) {
    const RouteSearch empty;
    EXPECT_EQ(empty.FindNearestPoint({1, 2, 3}), kNenhumPonto);
    // The detached node still has a position, the origin, so it can be asked for without checking
    // isNode first.
    EXPECT_EQ(empty.posicao(kNenhumPonto), glm::vec3(0.0f));
    EXPECT_FALSE(empty.isNode(kNenhumPonto));
    const RouteSearch alsoEmpty(std::vector<Point>{});
    EXPECT_EQ(alsoEmpty.FindNearestPoint({0, 0, 0}), kNenhumPonto);
}

// A node must be strictly nearer than the largest float to be chosen. A comparison with NaN is
// false, and 1e20 squared overflows to infinity, so both give no node. From 1e18 the squares are
// about 1e36 and 8.1e35, which still fit, and node 1 is nearer.
TEST(FindNearestPoint, NothingNearerThanTheLargestFloat) {
    const RouteSearch s({P(0, 0, 0), P(1e17f, 0, 0)});
    const literal::LiteralRouteSearch oracle({P(0, 0, 0), P(1e17f, 0, 0)});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(s.FindNearestPoint({nan, 0, 0}), kNenhumPonto);
    EXPECT_EQ(s.FindNearestPoint({1e20f, 0, 0}), kNenhumPonto);  // squared distance is infinite
    EXPECT_EQ(oracle.FindNearestPoint({1e20f, 0, 0}), kNenhumPonto);
    EXPECT_EQ(s.FindNearestPoint({1e18f, 0, 0}), 1);
    EXPECT_EQ(oracle.FindNearestPoint({1e18f, 0, 0}), 1);
}

// ---------------------------------------------------------------------------------------------

struct DistanceCase {
    glm::vec3 a, b;
    std::int32_t expected;
};

// The clamp has to come before the conversion, because converting a float outside the int32 range
// is undefined in C++. Near 2^31 floats are 128 apart, which is why 46340 squared comes out 16 too
// low, while 46341 squared is 2147488281, past the limit.
TEST(CalcularDistancia, SquaredFloatDistanceTruncated) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<DistanceCase> cases{
        {{0, 0, 0}, {10, 0, 5}, 125},
        {{10, 0, 5}, {20, 0, 0}, 125},
        {{0, 0, 0}, {20, 0, 0}, 400},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0},  // closer than 1 unit: 0.75 -> 0
        {{0, 0, 0}, {0.99f, 0, 0}, 0},
        {{0, 0, 0}, {1, 0, 0}, 1},
        {{0, 0, 0}, {1.5f, 0, 0}, 2},  // 2.25
        {{-3, -4, 0}, {0, 0, 0}, 25},
        {{0, 0, 0}, {0, 3, 4}, 25},  // height included
        {{0, 0, 0}, {46340, 0, 0}, 2147395584},  // 2147395600 rounded to float
        {{0, 0, 0}, {46341, 0, 0}, kMax},  // at or above 2^31: clamped
        {{0, 0, 0}, {1e30f, 0, 0}, kMax},  // infinite square
        {{0, 0, 0}, {inf, 0, 0}, kMax},
        {{0, 0, 0}, {nan, 0, 0}, kMax},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(CalcularDistancia(c.a, c.b), c.expected) << c.b.x;
        // Swapping the ends must not change the cost; the streamed x coordinate helps tell which
        // case failed.
        EXPECT_EQ(CalcularDistancia(c.b, c.a), c.expected) << c.b.x;
        EXPECT_EQ(literal::CalcularDistancia(c.a, c.b), c.expected) << c.b.x;
    }
}

TEST(CalcularDistancia, BetweenNodesAndTheDetachedNode) {
    const RouteSearch s({P(3, 4, 0), P(3, 4, 1)});
    EXPECT_EQ(s.CalcularDistancia(0, 1), 1);
    // The detached node stands at the origin, so the distance is 9 + 16 = 25.
    EXPECT_EQ(s.CalcularDistancia(0, kNenhumPonto), 25);
    EXPECT_EQ(s.CalcularDistancia(kNenhumPonto, kNenhumPonto), 0);
}

// ---------------------------------------------------------------------------------------------

TEST(Ponto, FCostWrapsAs32Bit) {
    // The first check relies on a new Ponto having a peso of zero: INT32_MAX + 1 + 0 wraps to
    // INT32_MIN.
    Ponto p;
    p.gCost = kMax;
    p.hCost = 1;
    EXPECT_EQ(p.fCost(), kMin);
    p.gCost = 10;
    p.hCost = 20;
    p.peso = -40;
    EXPECT_EQ(p.fCost(), -10);
    p.gCost = kMin;
    p.hCost = 0;
    p.peso = -1;
    EXPECT_EQ(p.fCost(), kMax);
    // The true sum is 4294967294, which is -2 in 32 bits. Plain signed addition would be undefined
    // here, so the wrapping has to be explicit.
    EXPECT_EQ(addWrapping(kMax, kMax), -2);
}

TEST(MenorFCost, LowestScoreEarlierOfEquals) {
    // fCosts: 0 -> 7, 1 -> 3, 2 -> 3, 3 -> INT32_MIN (wrapped), 4 -> 3
    RouteSearch s({P(0, 0, 0, {}, 7), P(0, 0, 0, {}, 3), P(0, 0, 0, {}, 3), P(0, 0, 0, {}, kMin), P(0, 0, 0, {}, 3)});
    literal::LiteralRouteSearch oracle({P(0, 0, 0, {}, 7), P(0, 0, 0, {}, 3), P(0, 0, 0, {}, 3),
                                        P(0, 0, 0, {}, kMin), P(0, 0, 0, {}, 3)});
    // The lists hold node numbers, not scores, and ties go by place in the list and not by number:
    // in 0, 2, 1 nodes 2 and 1 both score 3, and 2 is returned because it comes first.
    const std::vector<std::vector<int>> lists{{0, 1, 2}, {0, 2, 1}, {4, 2, 1, 0}, {0}, {0, 3, 1}, {1, 2, 4}};
    const std::vector<int> expected{1, 2, 4, 0, 3, 1};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(s.MenorFCost(lists[i]), expected[i]) << i;
        EXPECT_EQ(oracle.MenorFCost(lists[i]), expected[i]) << i;
    }
    // With nothing to choose from, the answer is the detached node.
    EXPECT_EQ(s.MenorFCost({}), kNenhumPonto);
}

// ---------------------------------------------------------------------------------------------

TEST(BuildingNodes, CopiesThePointsInOrder) {
    const RouteSearch s({P(1, 2, 3, {2, 1, 2}, 5), P(4, 5, 6, {}, -7), P(7, 8, 9, {0})});
    ASSERT_EQ(s.pontos().size(), 3u);
    EXPECT_EQ(s.pontos()[0].posicao, glm::vec3(1, 2, 3));
    EXPECT_EQ(s.pontos()[0].peso, 5);
    // Order and the repeated 2 are both kept; the order matters because it settles ties between
    // equal scores.
    EXPECT_EQ(s.pontos()[0].Destinos, (std::vector<std::int32_t>{2, 1, 2}));
    EXPECT_EQ(s.pontos()[1].peso, -7);
    EXPECT_TRUE(s.pontos()[1].Destinos.empty());
    EXPECT_EQ(s.pontos()[2].Destinos, std::vector<std::int32_t>{0});
    EXPECT_EQ(s.pontos()[2].origem, kNenhumPonto);
    EXPECT_TRUE(s.droppedNeighbours().empty());
    EXPECT_TRUE(s.rota().empty());
}

TEST(BuildingNodes, OutOfRangeNeighboursAreDroppedAndReported) {
    // With two points the valid numbers are 0 and 1, so 3, -1 and INT32_MAX are dropped. The good
    // entries keep their order and their repeats.
    RouteSearch s({P(0, 0, 0, {3, 1, -1, 1}), P(5, 0, 0, {kMax, 0})});
    EXPECT_EQ(s.pontos()[0].Destinos, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(s.pontos()[1].Destinos, std::vector<std::int32_t>{0});
    ASSERT_EQ(s.droppedNeighbours().size(), 3u);
    const DroppedNeighbour& d0 = s.droppedNeighbours()[0];
    EXPECT_EQ(d0.point, 0);
    EXPECT_EQ(d0.entry, 0);
    EXPECT_EQ(d0.value, 3);
    EXPECT_EQ(s.droppedNeighbours()[1].value, -1);
    // The entry is the place in the list as given: -1 stands at index 2 there, even though the 3
    // before it was dropped as well.
    EXPECT_EQ(s.droppedNeighbours()[1].entry, 2);
    EXPECT_EQ(s.droppedNeighbours()[2].point, 1);
    EXPECT_EQ(s.droppedNeighbours()[2].value, kMax);
    // The node count is passed in so that the message can name the last valid number, here 2 - 1 =
    // 1.
    EXPECT_EQ(describe(d0, s.pontos().size()),
              "GPS: waypoint 0 lists neighbour 3 (entry 0), not a waypoint number 0..1; the edge is left out");
    // The rest of the graph still works.
    EXPECT_TRUE(s.FindRoute(0, 1));
    EXPECT_EQ(s.rota(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(s.FindRoute(1, 0));
}

TEST(BuildingNodes, NeighboursOfAnEmptyOrOneNodeGraph) {
    // The 0 is a self-loop to a real node and stays; 1 and 2 are past the end of a one-node graph.
    RouteSearch lone({P(0, 0, 0, {0, 1, 2})});
    EXPECT_EQ(lone.pontos()[0].Destinos, std::vector<std::int32_t>{0});
    EXPECT_EQ(lone.droppedNeighbours().size(), 2u);
    int calls = 0;
    lone.setRouteFound([&](const glm::vec3&) { ++calls; });
    EXPECT_TRUE(lone.FindRoute(0, 0));
    EXPECT_EQ(calls, 1);
    // A number outside the graph is refused as destination and, in the next call, as start.
    // Neither attempt calls the callback or touches the route from the successful search.
    EXPECT_FALSE(lone.FindRoute(0, 1));  // not a node
    EXPECT_FALSE(lone.FindRoute(5, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lone.rota(), std::vector<int>{0});
}

// Deep graphs: building the nodes (and their components) uses no recursion.
TEST(BuildingNodes, ALongChainOfWaypoints) {
    // Long enough that one stack frame per waypoint would be likely to overflow the stack.
    const int n = 200000;
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i) {
        // Rows of 1000 keep the coordinates small. The last ten waypoints share a row, one unit
        // apart.
        points[static_cast<std::size_t>(i)].position = {float(i % 1000), 0.0f, float(i / 1000)};
        if (i + 1 < n) points[static_cast<std::size_t>(i)].neighbours = {i + 1};
    }
    RouteSearch s(points);
    EXPECT_TRUE(s.FindRoute(n - 10, n - 1));
    EXPECT_EQ(s.rota().size(), 10u);
    // Each edge leads only to the next number, so there is no way back from the end, and the
    // ten-node route stays.
    EXPECT_FALSE(s.FindRoute(n - 1, 0));
    EXPECT_EQ(s.rota().size(), 10u);
}

TEST(EmptyGraph, NothingCrashesAndNothingIsDrawn) {
    RouteSearch s;
    int calls = 0;
    s.setRouteFound([&](const glm::vec3&) { ++calls; });
    const int inicio = s.FindNearestPoint({10, 0, 10});
    const int fim = s.FindNearestPoint({-10, 0, 4});
    EXPECT_FALSE(s.FindRoute(inicio, fim));
    // Both lookups give the detached node. A start equal to the destination normally yields a
    // one-node route, but not when it is no node of the graph.
    EXPECT_FALSE(s.FindRoute(inicio, inicio));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s.rota().empty());
    EXPECT_TRUE(s.RetornarCaminho(inicio).empty());
}

}  // namespace
}  // namespace av
