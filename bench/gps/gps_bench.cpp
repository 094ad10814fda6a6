// GPS route search on town-sized waypoint graphs: RouteSearch against the literal list search
// (the oracle of the tests) and against Boost Graph's A*, in one process, with the ratios
// printed at the end.
//
// A town is a square grid of street corners 25 m apart with a little jitter and gentle hills;
// streets are two-way except every fourth row and every fifth column, which are one-way in
// alternating directions; a few segments are missing (parks, closed streets); some corners
// carry a traffic-light weight. One extra waypoint (a depot exit) leads into the grid but
// cannot be reached, for the searches that must exhaust the graph.
//
// Boost's A* is given the same edge costs (squared distance, truncated) and the game's score
// as its heuristic (squared distance to the goal plus the node's weight, so its rank is the
// game's fCost), uses its own d-ary heap with decrease-key, and stops at the goal the way its
// documentation shows, by throwing from examine_vertex. It reopens closed nodes and breaks
// ties its own way, so its routes are not always the game's; it is here for speed only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

struct Town {
    int side = 0;
    std::vector<Point> points;
    std::vector<Query> routes;       // pairs with a route
    std::vector<Query> unreachable;  // to the depot exit
};

Town makeTown(int side, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    auto jitter = [&] { return float(std::uniform_int_distribution<int>(-2, 2)(rng)); };

    Town town;
    town.side = side;
    const int n = side * side;
    town.points.resize(static_cast<std::size_t>(n) + 1);
    auto id = [&](int r, int c) { return r * side + c; };
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            Point& p = town.points[static_cast<std::size_t>(id(r, c))];
            const float hill = std::round(3.0f * std::sin(c * 0.3f) + 2.0f * std::cos(r * 0.2f));
            p.position = {c * 25.0f + jitter(), hill, r * 25.0f + jitter()};
            p.weight = (r * 7 + c * 3) % 11 == 0 ? 300 : 0;
        }
    }
    auto link = [&](int a, int b) { town.points[static_cast<std::size_t>(a)].neighbours.push_back(b); };
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side && !chance(0.04)) {  // along the row
                const int a = id(r, c), b = id(r, c + 1);
                if (r % 4 == 1) {
                    (r / 4) % 2 == 0 ? link(a, b) : link(b, a);
                } else {
                    link(a, b);
                    link(b, a);
                }
            }
            if (r + 1 < side && !chance(0.04)) {  // along the column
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
    Point& depot = town.points[static_cast<std::size_t>(n)];
    depot.position = {-40.0f, 0.0f, -40.0f};
    depot.neighbours = {0};

    RouteSearch probe(town.points);
    std::uniform_int_distribution<int> corner(0, n - 1);
    while (town.routes.size() < 128) {
        const int a = corner(rng), b = corner(rng);
        if (a != b && probe.FindRoute(a, b)) town.routes.emplace_back(a, b);
    }
    while (town.unreachable.size() < 32) town.unreachable.emplace_back(corner(rng), n);
    return town;
}

const std::vector<Town>& towns() {
    static const std::vector<Town> all = [] {
        std::vector<Town> t;
        for (int side : {20, 50, 70}) t.push_back(makeTown(side, 20240u + static_cast<std::uint32_t>(side)));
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

// The fast search must give the literal routes on the benchmark's own queries; reports how
// often Boost's route is the same one.
bool checkTown(const Town& town) {
    RouteSearch fast(town.points);
    av::literal::LiteralRouteSearch literal(town.points);
    BoostSearch boost(fast);
    int sameAsBoost = 0, boostCheaper = 0, checked = 0;
    std::vector<Query> queries(town.routes.begin(), town.routes.begin() + 32);
    queries.insert(queries.end(), town.unreachable.begin(), town.unreachable.begin() + 4);
    for (const auto& [a, b] : queries) {
        const bool found = fast.FindRoute(a, b);
        if (found != literal.FindRoute(a, b) || fast.rota() != literal.rota) {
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
    std::printf("town %dx%d (%zu waypoints): %zu queries identical to the literal search; Boost's route is the "
                "same in %d of %d, cheaper in %d\n",
                town.side, town.side, town.points.size(), queries.size(), sameAsBoost, checked, boostCheaper);
    return true;
}

template <class Search>
void runQueries(benchmark::State& state, const std::vector<Query>& queries, Search&& search) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(search(a, b));
    }
}

void registerTown(const Town& town) {
    const std::string size = std::to_string(town.points.size());
    for (const char* scenario : {"route", "unreachable"}) {
        const std::vector<Query>& queries = std::string(scenario) == "route" ? town.routes : town.unreachable;
        const std::string prefix = std::string(scenario) + "/";
        benchmark::RegisterBenchmark((prefix + "fast/" + size).c_str(), [&town, &queries](benchmark::State& state) {
            RouteSearch fast(town.points);
            int calls = 0;
            fast.setRouteFound([&calls](const glm::vec3&) { ++calls; });
            runQueries(state, queries, [&](int a, int b) { return fast.FindRoute(a, b); });
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "literal/" + size).c_str(), [&town, &queries](benchmark::State& state) {
            av::literal::LiteralRouteSearch literal(town.points);
            int calls = 0;
            literal.routeFound = [&calls](const glm::vec3&) { ++calls; };
            runQueries(state, queries, [&](int a, int b) { return literal.FindRoute(a, b); });
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "boost/" + size).c_str(), [&town, &queries](benchmark::State& state) {
            const RouteSearch nodes(town.points);
            BoostSearch boost(nodes);
            runQueries(state, queries, [&](int a, int b) { return boost.findRoute(a, b); });
        })->Unit(benchmark::kMicrosecond);
    }
}

// Console output as usual, plus the mean time per search of each run kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                microseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const Town& town : towns()) {
        if (!checkTown(town)) return 1;
        registerTown(town);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nGPS route search, mean time per search (us) and ratios (lower is better for fast)\n");
    std::printf("%-12s %9s %10s %12s %10s %13s %11s\n", "scenario", "waypoints", "fast", "literal", "boost",
                "fast/literal", "fast/boost");
    for (const char* scenario : {"route", "unreachable"}) {
        for (const Town& town : towns()) {
            const std::string size = std::to_string(town.points.size());
            auto at = [&](const char* impl) {
                const auto it = reporter.microseconds.find(std::string(scenario) + "/" + impl + "/" + size);
                return it == reporter.microseconds.end() ? 0.0 : it->second;
            };
            const double fast = at("fast"), literal = at("literal"), boost = at("boost");
            if (fast <= 0.0 || literal <= 0.0 || boost <= 0.0) continue;  // filtered out
            std::printf("%-12s %9s %10.2f %12.2f %10.2f %13.5f %11.3f\n", scenario, size.c_str(), fast, literal, boost,
                        fast / literal, fast / boost);
        }
    }
    benchmark::Shutdown();
    return 0;
}
