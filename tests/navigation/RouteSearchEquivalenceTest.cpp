// RouteSearch against the literal list search on many random graphs: directed edges, weights
// small, negative and huge, costs that clamp and wrap, positions on small integer grids and
// symmetric patterns (equal distances everywhere), islands and one-way bridges, duplicate
// neighbours and self-loops. Each graph serves several queries on the same node set, so stale
// search fields from earlier queries are in play. After every query the two must agree on the
// result, `rota`, and every callback call (position, the route it saw, the costs along it).

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LiteralRouteSearch.hpp"
#include "navigation/RouteSearch.hpp"

namespace av {
namespace {

constexpr std::int32_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinCoordinate = std::numeric_limits<std::int32_t>::min();

enum class Layout { TinyGrid, Grid, Symmetric, Spread, Huge, Mixed };
enum class Weights { None, Small, Big, Mixed };

const char* name(Layout l) {
    switch (l) {
        case Layout::TinyGrid: return "tiny grid";
        case Layout::Grid: return "grid";
        case Layout::Symmetric: return "symmetric";
        case Layout::Spread: return "spread";
        case Layout::Huge: return "huge";
        case Layout::Mixed: return "mixed";
    }
    return "?";
}

const char* name(Weights w) {
    switch (w) {
        case Weights::None: return "no weights";
        case Weights::Small: return "small weights";
        case Weights::Big: return "big weights";
        case Weights::Mixed: return "mixed weights";
    }
    return "?";
}

class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    glm::vec3 position(Layout layout) {
        switch (layout) {
            case Layout::TinyGrid:
                return {float(uniform(0, 2)), float(uniform(0, 1) * uniform(0, 1)), float(uniform(0, 2))};
            case Layout::Grid:
                return {float(uniform(0, 6)), float(uniform(0, 1)), float(uniform(0, 6))};
            case Layout::Symmetric: {
                // (±a, h, ±b) and its mirror (±b, h, ±a): many nodes at equal distances.
                const int a = uniform(0, 3), b = uniform(0, 3), h = uniform(0, 1);
                const float sa = chance(0.5) ? 1.0f : -1.0f, sb = chance(0.5) ? 1.0f : -1.0f;
                return chance(0.5) ? glm::vec3(sa * a, float(h), sb * b) : glm::vec3(sb * b, float(h), sa * a);
            }
            case Layout::Spread:
                return {std::uniform_real_distribution<float>(-100, 100)(rng_),
                        std::uniform_real_distribution<float>(-3, 3)(rng_),
                        std::uniform_real_distribution<float>(-100, 100)(rng_)};
            case Layout::Huge:
                // Squares up to ~1e10: edge costs clamp to INT32_MAX and sums wrap.
                return {float(uniform(-4, 4) * 12000 + uniform(-2, 2)), 0.0f, float(uniform(-4, 4) * 12000)};
            case Layout::Mixed:
                return position(static_cast<Layout>(uniform(0, 4)));
        }
        return {};
    }

    std::int32_t weight(Weights weights) {
        switch (weights) {
            case Weights::None: return 0;
            case Weights::Small: return uniform(-5, 5);
            case Weights::Big: {
                static const std::int32_t picks[] = {0, 1, -1, kMaxCoordinate, kMinCoordinate, kMaxCoordinate - 3, kMinCoordinate + 3, 1000000000,
                                                     -1000000000, 1 << 30, -(1 << 30), 2000000000};
                if (chance(0.3)) return std::uniform_int_distribution<std::int32_t>(kMinCoordinate, kMaxCoordinate)(rng_);
                return picks[uniform(0, int(std::size(picks)) - 1)];
            }
            case Weights::Mixed: return weight(static_cast<Weights>(uniform(0, 2)));
        }
        return 0;
    }

    std::vector<Point> graph(Layout layout, Weights weights, int n) {
        std::vector<Point> points(static_cast<std::size_t>(n));
        const int islands = uniform(1, 3);
        std::vector<int> island(static_cast<std::size_t>(n));
        for (int& i : island) i = uniform(0, islands - 1);
        const int maxDegree = uniform(0, 5);
        const double twoWay = uniform(0, 2) * 0.4;  // 0, 0.4 or 0.8 of the edges get a reverse
        for (int i = 0; i < n; ++i) {
            Point& p = points[static_cast<std::size_t>(i)];
            p.position = position(layout);
            p.weight = weight(weights);
            const int degree = uniform(0, maxDegree);
            for (int d = 0; d < degree; ++d) {
                int j = uniform(0, n - 1);
                for (int tries = 0; tries < 4 && island[static_cast<std::size_t>(j)] != island[static_cast<std::size_t>(i)] && chance(0.85); ++tries)
                    j = uniform(0, n - 1);  // mostly within the island; the rest are one-way bridges
                p.neighbours.push_back(j);
                if (chance(0.08)) p.neighbours.push_back(j);  // duplicate entry
            }
            if (chance(0.1)) p.neighbours.insert(p.neighbours.begin() + uniform(0, int(p.neighbours.size())), i);
        }
        for (int i = 0; i < n; ++i)
            for (std::int32_t j : std::vector<std::int32_t>(points[static_cast<std::size_t>(i)].neighbours))
                if (chance(twoWay)) points[static_cast<std::size_t>(j)].neighbours.push_back(i);
        return points;
    }

    int node(int n) { return n == 0 || chance(0.03) ? kNenhumPonto : uniform(0, n - 1); }

private:
    std::mt19937 rng_;
};

struct Call {
    glm::vec3 position;
    std::vector<int> route;
    std::vector<std::int32_t> gCosts;  // along the route, at the moment of the call
    bool operator==(const Call&) const = default;
};

std::string show(const std::vector<int>& v) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << v[i];
    out << "]";
    return out.str();
}

std::string show(const std::vector<Point>& points) {
    std::ostringstream out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        out << i << ": (" << p.position.x << ", " << p.position.y << ", " << p.position.z << ") w " << p.weight
            << " -> " << show(std::vector<int>(p.neighbours.begin(), p.neighbours.end())) << "\n";
    }
    return out.str();
}

// Runs the queries on both searches; returns an empty string when they agree throughout.
std::string compare(const std::vector<Point>& points, Generator& gen, Layout layout, int queries, int& found) {
    RouteSearch fast(points);
    literal::LiteralRouteSearch oracle(points);
    std::vector<Call> fastCalls, oracleCalls;
    fast.setRouteFound([&](const glm::vec3& p) {
        Call c{p, fast.rota(), {}};
        for (int node : c.route) c.gCosts.push_back(fast.pontos()[static_cast<std::size_t>(node)].gCost);
        fastCalls.push_back(c);
    });
    oracle.routeFound = [&](const glm::vec3& p) {
        Call c{p, oracle.rota, {}};
        for (int node : c.route) c.gCosts.push_back(oracle.pontos[static_cast<std::size_t>(node)].gCost);
        oracleCalls.push_back(c);
    };

    const int n = static_cast<int>(points.size());
    for (int q = 0; q < queries; ++q) {
        int inicio, destino;
        if (gen.chance(0.25)) {  // through the nearest-node query, as guidance does
            const glm::vec3 a = gen.position(layout), b = gen.position(layout);
            inicio = fast.FindNearestPoint(a);
            destino = fast.FindNearestPoint(b);
            if (inicio != oracle.FindNearestPoint(a) || destino != oracle.FindNearestPoint(b))
                return "FindNearestPoint differs at query " + std::to_string(q);
        } else {
            inicio = gen.node(n);
            destino = gen.chance(0.15) ? inicio : gen.node(n);
        }
        const bool fastFound = fast.FindRoute(inicio, destino);
        const bool oracleFound = oracle.FindRoute(inicio, destino);
        std::ostringstream where;
        where << "query " << q << " (" << inicio << " -> " << destino << "): ";
        if (fastFound != oracleFound) where << "found " << fastFound << " vs " << oracleFound;
        else if (fast.rota() != oracle.rota) where << "rota " << show(fast.rota()) << " vs " << show(oracle.rota);
        else if (fastCalls != oracleCalls) where << "callback calls differ";
        else where.str("");
        if (!where.str().empty()) return where.str();
        found += fastFound ? 1 : 0;
    }
    return {};
}

TEST(RouteSearchEquivalence, RandomGraphsMatchTheLiteralSearch) {
    int graphs = 0, found = 0;
    for (int l = 0; l <= static_cast<int>(Layout::Mixed); ++l) {
        for (int w = 0; w <= static_cast<int>(Weights::Mixed); ++w) {
            const auto layout = static_cast<Layout>(l);
            const auto weights = static_cast<Weights>(w);
            for (std::uint32_t g = 0; g < 400; ++g) {
                const std::uint32_t seed = 1000003u * static_cast<std::uint32_t>(l * 16 + w) + g;
                Generator gen(seed);
                const int n = g % 100 == 0 ? gen.uniform(100, 250) : gen.uniform(0, 40);
                const std::vector<Point> points = gen.graph(layout, weights, n);
                const std::string failure = compare(points, gen, layout, 10, found);
                ++graphs;
                ASSERT_EQ(failure, "") << name(layout) << ", " << name(weights) << ", seed " << seed << ", " << n
                                       << " nodes\n"
                                       << show(points);
            }
        }
    }
    EXPECT_EQ(graphs, 6 * 4 * 400);
    // The graphs are meant to mix found and unfound routes; make sure both happen a lot.
    EXPECT_GT(found, graphs * 10 / 5);
    EXPECT_LT(found, graphs * 10 * 4 / 5);
    std::printf("%d graphs, %d queries, %d routes found\n", graphs, graphs * 10, found);
}

// Long runs of searches on one larger node set: many epochs of stale stamps and fields.
TEST(RouteSearchEquivalence, ManyQueriesOnOneNodeSet) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Generator gen(seed);
        const Layout layout = seed % 2 ? Layout::Grid : Layout::Symmetric;
        const std::vector<Point> points = gen.graph(layout, seed % 3 ? Weights::Small : Weights::Mixed, 120);
        int found = 0;
        const std::string failure = compare(points, gen, layout, 400, found);
        ASSERT_EQ(failure, "") << "seed " << seed << "\n" << show(points);
    }
}

// The search is usable with no callback set.
TEST(RouteSearchEquivalence, NoCallbackSet) {
    Generator gen(77);
    const std::vector<Point> points = gen.graph(Layout::Grid, Weights::Small, 30);
    RouteSearch fast(points);
    literal::LiteralRouteSearch oracle(points);
    for (int q = 0; q < 50; ++q) {
        const int a = gen.uniform(0, 29), b = gen.uniform(0, 29);
        EXPECT_EQ(fast.FindRoute(a, b), oracle.FindRoute(a, b));
        EXPECT_EQ(fast.rota(), oracle.rota);
    }
}

}  // namespace
}  // namespace av
