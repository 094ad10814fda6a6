#pragma once
// The GPS route search written literally, as the oracle for RouteSearch: insertion-ordered
// std::vector open and closed lists, linear membership tests, a linear lowest-fCost scan, a
// reset of every node per search, and a search that always runs until the open list is empty.
// It shares only the record types with the module; its distance and cost arithmetic are its
// own. Built only from valid points (every neighbour number is a node).

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "navigation/RouteSearch.hpp"

namespace av::literal {

// Squared distance in float, truncated to int32 (INT32_MAX at or above 2^31 and for NaN).
std::int32_t CalcularDistancia(const glm::vec3& a, const glm::vec3& b);

class LiteralRouteSearch {
public:
    using RouteFound = std::function<void(const glm::vec3&)>;

    explicit LiteralRouteSearch(const std::vector<Point>& points);

    int FindNearestPoint(const glm::vec3& position) const;
    int MenorFCost(const std::vector<int>& lista) const;
    // Returns whether the callback was called (the game's returns no list either way).
    bool FindRoute(int inicio, int destino);
    std::vector<int> RetornarCaminho(int destino) const;

    std::vector<Ponto> pontos;
    std::vector<int> listaAberta;
    std::vector<int> listaFechada;
    std::vector<int> rota;
    RouteFound routeFound;

private:
    const glm::vec3& posicao(int ponto) const;
};

}  // namespace av::literal
