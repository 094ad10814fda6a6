/*
 * Searches a waypoint graph for a route with an open and a closed list, ordering nodes by path
 * cost, estimate and weight. The constructor copies the graph; FindRoute then resets the costs and
 * predecessors kept in the nodes, spreads out from the start, and writes rota when it takes the
 * destination. Edge costs and the estimate are both squared distances, so the estimate can exceed
 * the real cost and the route need not be the cheapest.
 */
#include "LiteralRouteSearch.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace av::literal {

namespace {

bool contains(const std::vector<int>& lista, int ponto) {
    for (int p : lista)
        if (p == ponto) return true;
    return false;
}

std::int32_t wrap(std::int64_t sum) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum)));
}

// Adds in 64 bits before wrapping, since signed 32-bit overflow is undefined: 2147483647 + 100
// becomes -2147483549. The weight enters here only, so it changes the order of the search but is
// not added to the path cost.
std::int32_t fCost(const Ponto& p) {
    return wrap(static_cast<std::int64_t>(p.gCost) + p.hCost + p.peso);
}

const glm::vec3 kDetached{0.0f};

}  // namespace

std::int32_t CalcularDistancia(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;
    const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
    // Casting a float outside the int32 range is undefined, so NaN and anything from 2^31 up give
    // the maximum.
    if (std::isnan(sqr) || sqr >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(sqr));
}

LiteralRouteSearch::LiteralRouteSearch(const std::vector<Point>& points) {
    pontos = std::vector<Ponto>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        pontos[i].posicao = points[i].position;
        pontos[i].peso = points[i].weight;
        pontos[i].Destinos = std::vector<std::int32_t>(points[i].neighbours.size());
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = 0; j < points[i].neighbours.size(); ++j)
            pontos[i].Destinos[j] = points[i].neighbours[j];
}

const glm::vec3& LiteralRouteSearch::posicao(int ponto) const {
    return ponto == kNenhumPonto ? kDetached : pontos.at(static_cast<std::size_t>(ponto)).posicao;
}

int LiteralRouteSearch::FindNearestPoint(const glm::vec3& position) const {
    int result = kNenhumPonto;
    float best = 3.4028235e38f;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        const glm::vec3 d = pontos[i].posicao - position;
        const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
        // Strict, so the lowest number wins a tie, and NaN never wins.
        if (sqr < best) {
            best = sqr;
            result = static_cast<int>(i);
        }
    }
    return result;
}

int LiteralRouteSearch::MenorFCost(const std::vector<int>& lista) const {
    int best = lista.at(0);
    for (int p : lista)
        if (fCost(pontos.at(static_cast<std::size_t>(p))) < fCost(pontos.at(static_cast<std::size_t>(best)))) best = p;
    return best;
}

std::vector<int> LiteralRouteSearch::RetornarCaminho(int destino) const {
    std::vector<int> caminho;
    caminho.push_back(destino);
    int p = destino;
    while (pontos.at(static_cast<std::size_t>(p)).origem != kNenhumPonto) {
        p = pontos.at(static_cast<std::size_t>(p)).origem;
        caminho.push_back(p);
    }
    std::reverse(caminho.begin(), caminho.end());
    return caminho;
}

bool LiteralRouteSearch::FindRoute(int inicio, int destino) {
    // The detached start has no neighbour array in the game; this project lets it find nothing.
    if (inicio == kNenhumPonto) return false;

    bool found = false;
    listaAberta.clear();
    listaFechada.clear();
    listaAberta.push_back(inicio);
    for (Ponto& p : pontos) {
        // The maximum stands for not reached yet, so the first cost below it is taken.
        p.gCost = std::numeric_limits<std::int32_t>::max();
        p.origem = kNenhumPonto;
    }
    Ponto& start = pontos.at(static_cast<std::size_t>(inicio));
    start.gCost = 0;
    start.hCost = CalcularDistancia(start.posicao, posicao(destino));

    while (!listaAberta.empty()) {
        const int atual = MenorFCost(listaAberta);
        // The search goes on after this until the open list is empty. The destination is then
        // closed and cannot return, so rota is written and routeFound called at most once per
        // search.
        if (atual == destino) {
            rota = RetornarCaminho(destino);
            if (routeFound) routeFound(posicao(destino));
            found = true;
        }
        listaAberta.erase(std::find(listaAberta.begin(), listaAberta.end(), atual));
        listaFechada.push_back(atual);

        const Ponto& a = pontos.at(static_cast<std::size_t>(atual));
        for (std::size_t j = 0; j < a.Destinos.size(); ++j) {
            const int n = a.Destinos[j];
            if (contains(listaFechada, n)) continue;
            Ponto& v = pontos.at(static_cast<std::size_t>(n));
            const std::int32_t custo = wrap(static_cast<std::int64_t>(a.gCost) + CalcularDistancia(a.posicao, v.posicao));
            // On a street A, B, C, D with 10 between neighbours, the costs from A are 100, 200 and
            // 300. A repeated neighbour is not cheaper the second time and changes nothing.
            if (custo < v.gCost) {
                v.origem = atual;
                v.gCost = custo;
                v.hCost = CalcularDistancia(v.posicao, posicao(destino));
                if (!contains(listaAberta, n)) listaAberta.push_back(n);
            }
        }
    }
    return found;
}

}  // namespace av::literal
