// GPS route search on town-like waypoint graphs of 1 000, 10 000 and 100 000 waypoints:
// RouteSearch against Boost Graph's A* on the same graph with the same costs, and against the
// literal list search (the oracle of the tests), in one process, with the ratios at the end.
//
//   bench_route_search [--literal-up-to=N] [Google Benchmark flags]
//
// The literal search scans its lists linearly and always sweeps the whole reachable graph, so
// it grows with the square of the town; by default it runs up to 10 000 waypoints only
// (--literal-up-to=100000 runs it everywhere, at some seconds a search).
//
// A town is a grid of street corners 25 m apart with a little jitter and gentle hills; streets
// are two-way except every fourth row and every fifth column, which are one-way in alternating
// directions; a few segments are missing (parks, closed streets); some corners carry a
// traffic-light weight. One corner (a depot exit) only leads out: it cannot be reached. The list
// search and Boost sweep all they can reach before they give up on it; RouteSearch sees from the
// graph's components that no path exists.
//
// Boost's A* is given the same edge costs (squared distance, truncated) and the game's score as
// its heuristic (squared distance to the goal plus the node's weight, so its rank is the game's
// fCost), uses its own d-ary heap with decrease-key, and stops at the goal the way its
// documentation shows, by throwing from examine_vertex. It reopens closed nodes and breaks
// ties its own way, so its routes are not always the game's; it is here for speed only.
//
// Each benchmark iteration runs the same batch of queries for every implementation; the table
// gives the mean time of one search.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/property_map/property_map.hpp>

#include "navigation/LiteralRouteSearch.hpp"
#include "navigation/RouteSearch.hpp"

namespace {

using av::Point;
using av::RouteSearch;
using Query = std::pair<int, int>;

constexpr std::size_t kRouteBatch = 16;       // queries with a route, per iteration
constexpr std::size_t kUnreachableBatch = 8;  // queries toward the depot exit, per iteration

struct Town {
    int rows = 0;
    int cols = 0;
    int depot = 0;
    std::vector<Point> points;
    std::vector<Query> routes;       // pairs with a route
    std::vector<Query> unreachable;  // to the depot exit
};

Town makeTown(int rows, int cols, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    auto jitter = [&] { return float(std::uniform_int_distribution<int>(-2, 2)(rng)); };

    Town town;
    town.rows = rows;
    town.cols = cols;
    const int n = rows * cols;
    town.points.resize(static_cast<std::size_t>(n));
    auto id = [&](int r, int c) { return r * cols + c; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Point& p = town.points[static_cast<std::size_t>(id(r, c))];
            const float hill = std::round(3.0f * std::sin(c * 0.3f) + 2.0f * std::cos(r * 0.2f));
            p.position = {c * 25.0f + jitter(), hill, r * 25.0f + jitter()};
            p.weight = (r * 7 + c * 3) % 11 == 0 ? 300 : 0;
        }
    }
    town.depot = 0;  // the corner (0, 0)
    auto link = [&](int a, int b) {
        if (b != town.depot) town.points[static_cast<std::size_t>(a)].neighbours.push_back(b);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols && !chance(0.04)) {  // along the row
                const int a = id(r, c), b = id(r, c + 1);
                if (r % 4 == 1) {
                    (r / 4) % 2 == 0 ? link(a, b) : link(b, a);
                } else {
                    link(a, b);
                    link(b, a);
                }
            }
            if (r + 1 < rows && !chance(0.04)) {  // along the column
                const int a = id(r, c), b = id(r + 1, c);
                if (c % 5 == 2) {
                    (c / 5) % 2 == 0 ? link(a, b) : link(b, a);
                } else {
                    link(a, b);
                    link(b, a);
                }
            }
        }
    }
    // The depot exit must lead somewhere even if its two segments were closed.
    if (town.points[0].neighbours.empty()) town.points[0].neighbours = {1};

    RouteSearch probe(town.points);
    std::uniform_int_distribution<int> corner(1, n - 1);
    while (town.routes.size() < kRouteBatch) {
        const int a = corner(rng), b = corner(rng);
        if (a != b && probe.FindRoute(a, b)) town.routes.emplace_back(a, b);
    }
    while (town.unreachable.size() < kUnreachableBatch) town.unreachable.emplace_back(corner(rng), town.depot);
    return town;
}

const std::vector<Town>& towns() {
    static const std::vector<Town> all = [] {
        std::vector<Town> t;
        for (const auto& [rows, cols] : {std::pair{25, 40}, std::pair{100, 100}, std::pair{250, 400}})
            t.push_back(makeTown(rows, cols, 20240u + static_cast<std::uint32_t>(rows * cols)));
        return t;
    }();
    return all;
}

// ---------------------------------------------------------------------------------------------
// Boost Graph's A* on the same graph.

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, std::int32_t>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct FoundGoal {};

struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex g) : goal(g) {}
    void examine_vertex(Vertex u, const Graph&) const {
        if (u == goal) throw FoundGoal{};
    }
};

struct GameScore : boost::astar_heuristic<Graph, std::int32_t> {
    const std::vector<av::Ponto>* pontos;
    glm::vec3 goal;
    std::int32_t operator()(Vertex v) const {
        const av::Ponto& p = (*pontos)[v];
        return av::CalcularDistancia(p.posicao, goal) + p.peso;
    }
};

class BoostSearch {
public:
    explicit BoostSearch(const RouteSearch& search) : pontos_(&search.pontos()), graph_(search.pontos().size()) {
        for (std::size_t i = 0; i < pontos_->size(); ++i)
            for (int n : (*pontos_)[i].Destinos)
                boost::add_edge(i, static_cast<std::size_t>(n),
                                av::CalcularDistancia((*pontos_)[i].posicao, (*pontos_)[static_cast<std::size_t>(n)].posicao),
                                graph_);
        const std::size_t n = boost::num_vertices(graph_);
        pred_.resize(n);
        dist_.resize(n);
        rank_.resize(n);
        color_.resize(n);
    }

    bool findRoute(int inicio, int destino) {
        const auto start = static_cast<Vertex>(inicio), goal = static_cast<Vertex>(destino);
        GameScore score;
        score.pontos = pontos_;
        score.goal = (*pontos_)[goal].posicao;
        try {
            boost::astar_search(
                graph_, start, score,
                boost::predecessor_map(boost::make_iterator_property_map(pred_.begin(), boost::get(boost::vertex_index, graph_)))
                    .distance_map(boost::make_iterator_property_map(dist_.begin(), boost::get(boost::vertex_index, graph_)))
                    .rank_map(boost::make_iterator_property_map(rank_.begin(), boost::get(boost::vertex_index, graph_)))
                    .color_map(boost::make_iterator_property_map(color_.begin(), boost::get(boost::vertex_index, graph_)))
                    .visitor(GoalVisitor(goal))
                    .distance_inf(std::numeric_limits<std::int32_t>::max())
                    .distance_zero(0));
        } catch (const FoundGoal&) {
            route_.clear();
            for (Vertex v = goal; v != start; v = pred_[v]) route_.push_back(static_cast<int>(v));
            route_.push_back(inicio);
            std::reverse(route_.begin(), route_.end());
            return true;
        }
        return false;
    }

    const std::vector<int>& route() const { return route_; }

private:
    const std::vector<av::Ponto>* pontos_;
    Graph graph_;
    std::vector<Vertex> pred_;
    std::vector<std::int32_t> dist_, rank_;
    std::vector<boost::default_color_type> color_;
    std::vector<int> route_;
};

// ---------------------------------------------------------------------------------------------

std::int64_t routeCost(const std::vector<av::Ponto>& pontos, const std::vector<int>& route) {
    std::int64_t cost = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        cost += av::CalcularDistancia(pontos[static_cast<std::size_t>(route[i - 1])].posicao,
                                      pontos[static_cast<std::size_t>(route[i])].posicao);
    return cost;
}

// The fast search must agree with Boost on reachability and, where the literal search runs,
// give its routes exactly; reports how often Boost's route is the same one.
bool checkTown(const Town& town, bool withLiteral) {
    RouteSearch fast(town.points);
    BoostSearch boost(fast);
    av::literal::LiteralRouteSearch* literal = nullptr;
    av::literal::LiteralRouteSearch literalSearch(withLiteral ? town.points : std::vector<Point>{});
    if (withLiteral) literal = &literalSearch;
    int sameAsBoost = 0, boostCheaper = 0, checked = 0;
    std::vector<Query> queries(town.routes);
    queries.insert(queries.end(), town.unreachable.begin(), town.unreachable.begin() + 2);
    for (const auto& [a, b] : queries) {
        const bool found = fast.FindRoute(a, b);
        if (literal && (found != literal->FindRoute(a, b) || fast.rota() != literal->rota)) {
            std::fprintf(stderr, "route %d -> %d differs from the literal search\n", a, b);
            return false;
        }
        if (found != boost.findRoute(a, b)) {
            std::fprintf(stderr, "route %d -> %d: Boost disagrees on reachability\n", a, b);
            return false;
        }
        if (found) {
            ++checked;
            sameAsBoost += boost.route() == fast.rota() ? 1 : 0;
            boostCheaper += routeCost(fast.pontos(), boost.route()) < routeCost(fast.pontos(), fast.rota()) ? 1 : 0;
        }
    }
    std::printf("town %dx%d (%zu waypoints): %zu queries%s; Boost's route is the same in %d of %d, cheaper in %d\n",
                town.rows, town.cols, town.points.size(), queries.size(),
                withLiteral ? " identical to the literal search" : " (literal search skipped)", sameAsBoost, checked,
                boostCheaper);
    return true;
}

template <class Search>
void runBatch(benchmark::State& state, const std::vector<Query>& queries, Search&& search) {
    for (auto _ : state)
        for (const auto& [a, b] : queries) benchmark::DoNotOptimize(search(a, b));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * queries.size()));
}

std::string key(const char* scenario, const char* impl, std::size_t size) {
    return std::string(scenario) + "/" + impl + "/" + std::to_string(size);
}

void registerTown(const Town& town, bool withLiteral) {
    for (const char* scenario : {"route", "unreachable"}) {
        const std::vector<Query>& queries = std::string(scenario) == "route" ? town.routes : town.unreachable;
        benchmark::RegisterBenchmark(key(scenario, "fast", town.points.size()).c_str(), [&town, &queries](benchmark::State& state) {
            RouteSearch fast(town.points);
            int calls = 0;
            fast.setRouteFound([&calls](const glm::vec3&) { ++calls; });
            runBatch(state, queries, [&](int a, int b) { return fast.FindRoute(a, b); });
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(key(scenario, "boost", town.points.size()).c_str(), [&town, &queries](benchmark::State& state) {
            const RouteSearch nodes(town.points);
            BoostSearch boost(nodes);
            runBatch(state, queries, [&](int a, int b) { return boost.findRoute(a, b); });
        })->Unit(benchmark::kMicrosecond);
        if (!withLiteral) continue;
        benchmark::RegisterBenchmark(key(scenario, "literal", town.points.size()).c_str(), [&town, &queries](benchmark::State& state) {
            av::literal::LiteralRouteSearch literal(town.points);
            int calls = 0;
            literal.routeFound = [&calls](const glm::vec3&) { ++calls; };
            runBatch(state, queries, [&](int a, int b) { return literal.FindRoute(a, b); });
        })->Unit(benchmark::kMillisecond)->Iterations(1);
    }
}

// Console output as usual, plus the mean time of one search of each run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/iterations:"));
            const double batch = name.rfind("route/", 0) == 0 ? kRouteBatch : kUnreachableBatch;
            microseconds[name] = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit) / batch;
        }
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    std::size_t literalUpTo = 10000;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--literal-up-to=", 16) == 0) literalUpTo = std::stoul(argv[i] + 16);
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    for (const Town& town : towns()) {
        const bool withLiteral = town.points.size() <= literalUpTo;
        if (!checkTown(town, withLiteral)) return 1;
        registerTown(town, withLiteral);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nGPS route search, mean time of one search (us) and ratios\n");
    std::printf("%-12s %9s %10s %10s %13s %11s %14s\n", "scenario", "waypoints", "fast", "boost", "literal",
                "boost/fast", "literal/fast");
    for (const char* scenario : {"route", "unreachable"}) {
        for (const Town& town : towns()) {
            auto at = [&](const char* impl) {
                const auto it = reporter.microseconds.find(key(scenario, impl, town.points.size()));
                return it == reporter.microseconds.end() ? 0.0 : it->second;
            };
            const double fast = at("fast"), boost = at("boost"), literal = at("literal");
            if (fast <= 0.0 || boost <= 0.0) continue;  // filtered out
            char literalText[32] = "skipped", literalRatio[32] = "-";
            if (literal > 0.0) {
                std::snprintf(literalText, sizeof literalText, "%.1f", literal);
                std::snprintf(literalRatio, sizeof literalRatio, "%.0fx", literal / fast);
            }
            char boostRatio[32];
            std::snprintf(boostRatio, sizeof boostRatio, boost / fast < 100 ? "%.2fx" : "%.0fx", boost / fast);
            std::printf("%-12s %9zu %10.2f %10.2f %13s %11s %14s\n", scenario, town.points.size(), fast, boost,
                        literalText, boostRatio, literalRatio);
        }
    }
    benchmark::Shutdown();
    return 0;
}
