#include "navigation/RouteSearch.hpp"

#include <algorithm>
#include <functional>
#include <limits>

// This file is compiled with -ffp-contract=off (see CMakeLists.txt): the squared distances
// must be the plain float products and sums on every platform, never fused multiply-adds.

namespace av {

namespace {

constexpr std::int32_t kInfinito = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kBias = 0x80000000u;  // maps signed fCost order onto unsigned order

float squaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

std::uint64_t heapKey(std::int32_t fCost, std::uint32_t seq) {
    return ((static_cast<std::uint32_t>(fCost) ^ kBias) << 32) | seq;
}

std::int32_t keyFCost(std::uint64_t key) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ static_cast<std::uint32_t>(kBias));
}

std::uint32_t keySeq(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

const glm::vec3 kOrigemDoMundo{0.0f};

}  // namespace

std::int32_t addWrapping(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Ponto::fCost() const { return addWrapping(addWrapping(gCost, hCost), peso); }

std::int32_t CalcularDistancia(const glm::vec3& origem, const glm::vec3& destino) {
    const float d = squaredDistance(origem, destino);
    // 2^31 is exactly representable; every float below it converts without overflow.
    if (!(d < 2147483648.0f)) return kInfinito;  // too far, infinite or NaN
    return static_cast<std::int32_t>(d);
}

std::string describe(const DroppedNeighbour& dropped, std::size_t pointCount) {
    return "GPS: waypoint " + std::to_string(dropped.point) + " lists neighbour " +
           std::to_string(dropped.value) + " (entry " + std::to_string(dropped.entry) +
           "), not a waypoint number 0.." + std::to_string(static_cast<long long>(pointCount) - 1) +
           "; the edge is left out";
}

RouteSearch::RouteSearch(const std::vector<Point>& points) : pontos_(points.size()) {
    const auto count = static_cast<std::int64_t>(points.size());
    std::size_t edges = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        Ponto& ponto = pontos_[i];
        ponto.posicao = point.position;
        ponto.peso = point.weight;
        ponto.Destinos.reserve(point.neighbours.size());
        for (std::size_t j = 0; j < point.neighbours.size(); ++j) {
            const std::int32_t n = point.neighbours[j];
            if (n >= 0 && n < count) {
                ponto.Destinos.push_back(n);
            } else {
                dropped_.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), n});
            }
        }
        edges += ponto.Destinos.size();
    }
    buildComponents();
    marks_.resize(pontos_.size());
    order_.resize(pontos_.size());
    // One key for the start plus at most one per successful relaxation, i.e. per edge.
    heap_.reserve(edges + 1);
}

const glm::vec3& RouteSearch::posicao(int ponto) const {
    return isNode(ponto) ? pontos_[static_cast<std::size_t>(ponto)].posicao : kOrigemDoMundo;
}

void RouteSearch::shift(const glm::vec3& delta) {
    for (Ponto& p : pontos_) p.posicao += delta;
}

int RouteSearch::FindNearestPoint(const glm::vec3& position) const {
    int result = kNenhumPonto;
    float best = std::numeric_limits<float>::max();  // 3.4028235e38
    for (std::size_t i = 0; i < pontos_.size(); ++i) {
        const float d = squaredDistance(position, pontos_[i].posicao);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

std::int32_t RouteSearch::CalcularDistancia(int origem, int destino) const {
    return av::CalcularDistancia(posicao(origem), posicao(destino));
}

int RouteSearch::MenorFCost(const std::vector<int>& verticesListaAberta) const {
    if (verticesListaAberta.empty()) return kNenhumPonto;
    int best = verticesListaAberta.front();
    std::int32_t bestF = pontos_.at(static_cast<std::size_t>(best)).fCost();
    for (int ponto : verticesListaAberta) {
        const std::int32_t f = pontos_.at(static_cast<std::size_t>(ponto)).fCost();
        if (f < bestF) {
            best = ponto;
            bestF = f;
        }
    }
    return best;
}

int RouteSearch::origemOf(int ponto) const {
    const auto i = static_cast<std::size_t>(ponto);
    return marks_[i].seen == epoch_ ? pontos_[i].origem : kNenhumPonto;
}

std::vector<int> RouteSearch::RetornarCaminho(int destino) const {
    if (!isNode(destino)) return {};
    // Closed nodes keep their origem, and each link points to a node closed earlier in the
    // same search, so the chain ends (at the start node of that search). It is walked twice so
    // that the route is allocated once and filled from the back (start first).
    std::size_t length = 1;
    for (int p = origemOf(destino); p != kNenhumPonto; p = origemOf(p)) ++length;
    std::vector<int> caminho(length);
    int p = destino;
    for (std::size_t i = length; i-- > 0; p = origemOf(p)) caminho[i] = p;
    return caminho;
}

// Tarjan's algorithm without recursion (a town may have 100 000 waypoints in a line). It
// completes a component only after every component reachable from it, so numbering them in
// completion order makes every edge between two components point to a lower number.
void RouteSearch::buildComponents() {
    const std::size_t n = pontos_.size();
    component_.assign(n, -1);
    std::vector<int> index(n, -1), low(n, 0), open;
    std::vector<char> onStack(n, 0);
    struct Frame {
        int node;
        std::size_t edge;
    };
    std::vector<Frame> calls;
    int counter = 0, components = 0;
    auto enter = [&](int v) {
        index[static_cast<std::size_t>(v)] = low[static_cast<std::size_t>(v)] = counter++;
        open.push_back(v);
        onStack[static_cast<std::size_t>(v)] = 1;
        calls.push_back({v, 0});
    };
    for (std::size_t s = 0; s < n; ++s) {
        if (index[s] != -1) continue;
        enter(static_cast<int>(s));
        while (!calls.empty()) {
            const int v = calls.back().node;
            const auto vi = static_cast<std::size_t>(v);
            const std::vector<std::int32_t>& out = pontos_[vi].Destinos;
            if (calls.back().edge < out.size()) {
                const int w = out[calls.back().edge++];
                const auto wi = static_cast<std::size_t>(w);
                if (index[wi] == -1) enter(w);
                else if (onStack[wi]) low[vi] = std::min(low[vi], index[wi]);
                continue;
            }
            if (low[vi] == index[vi]) {
                int w;
                do {
                    w = open.back();
                    open.pop_back();
                    onStack[static_cast<std::size_t>(w)] = 0;
                    component_[static_cast<std::size_t>(w)] = components;
                } while (w != v);
                ++components;
            }
            calls.pop_back();
            if (!calls.empty()) {
                const auto ui = static_cast<std::size_t>(calls.back().node);
                low[ui] = std::min(low[ui], low[vi]);
            }
        }
    }

    // Links between components, each once.
    std::vector<std::vector<int>> out(static_cast<std::size_t>(components));
    for (std::size_t v = 0; v < n; ++v)
        for (const std::int32_t w : pontos_[v].Destinos)
            if (component_[v] != component_[static_cast<std::size_t>(w)])
                out[static_cast<std::size_t>(component_[v])].push_back(component_[static_cast<std::size_t>(w)]);
    linksBegin_.assign(static_cast<std::size_t>(components) + 1, 0);
    links_.clear();
    for (std::size_t c = 0; c < out.size(); ++c) {
        std::sort(out[c].begin(), out[c].end());
        out[c].erase(std::unique(out[c].begin(), out[c].end()), out[c].end());
        links_.insert(links_.end(), out[c].begin(), out[c].end());
        linksBegin_[c + 1] = static_cast<std::uint32_t>(links_.size());
    }
    componentSeen_.assign(static_cast<std::size_t>(components), 0);
    componentStack_.reserve(static_cast<std::size_t>(components));
}

bool RouteSearch::mayReach(int from, int to) {
    const int a = component_[static_cast<std::size_t>(from)];
    const int b = component_[static_cast<std::size_t>(to)];
    if (a == b) return true;
    if (b > a) return false;  // edges only lead to lower numbers
    if (++componentEpoch_ == 0) {
        std::fill(componentSeen_.begin(), componentSeen_.end(), 0u);
        componentEpoch_ = 1;
    }
    componentStack_.clear();
    componentStack_.push_back(a);
    componentSeen_[static_cast<std::size_t>(a)] = componentEpoch_;
    while (!componentStack_.empty()) {
        const auto c = static_cast<std::size_t>(componentStack_.back());
        componentStack_.pop_back();
        for (std::uint32_t i = linksBegin_[c]; i < linksBegin_[c + 1]; ++i) {
            const int d = links_[i];
            if (d == b) return true;
            // Below b nothing leads back up to it.
            if (d < b || componentSeen_[static_cast<std::size_t>(d)] == componentEpoch_) continue;
            componentSeen_[static_cast<std::size_t>(d)] = componentEpoch_;
            componentStack_.push_back(d);
        }
    }
    return false;
}

void RouteSearch::beginSearch() {
    if (++epoch_ == 0) {  // after 2^32 searches: clear the stamps once and start over
        std::fill(marks_.begin(), marks_.end(), Mark{});
        epoch_ = 1;
    }
    heap_.clear();
    nextSeq_ = 0;
}

// Appends a node to the open list: stamps it, gives it the next place and pushes its key.
void RouteSearch::pushOpen(int ponto) {
    Mark& mark = marks_[static_cast<std::size_t>(ponto)];
    mark.seen = epoch_;
    mark.seq = nextSeq_++;
    order_[mark.seq] = ponto;
    heap_.push_back(heapKey(pontos_[static_cast<std::size_t>(ponto)].fCost(), mark.seq));
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
}

// Why stopping when the destination is taken changes nothing the game can see: `rota` is
// written and the callback called only in the pass that takes the destination from the open
// list. That pass closes it, closed nodes are skipped by every later relaxation, so it never
// re-enters the open list and no later pass can take it again. The passes the full search
// would still run only close nodes and rewrite origem / gCost / hCost of open ones; the next
// search reads no gCost or origem it has not set itself (they read as reset unless stamped),
// and reads hCost only through fCost of open nodes, whose hCost it sets when it opens or
// improves them. The same argument lets a destination that is not a node, or that no chain of
// edges leads to, return at once: no pass can ever take it. A start that is not a node is the detached node, which has no
// neighbours; it finds nothing (the game leaves that call undefined).
bool RouteSearch::FindRoute(int inicio, int destino) {
    if (!isNode(inicio) || !isNode(destino)) return false;
    beginSearch();
    // With no path at all, no pass could ever take the destination (see above): nothing to do.
    if (!mayReach(inicio, destino)) return false;

    const glm::vec3& alvo = pontos_[static_cast<std::size_t>(destino)].posicao;
    {
        Ponto& start = pontos_[static_cast<std::size_t>(inicio)];
        start.origem = kNenhumPonto;
        start.gCost = 0;
        start.hCost = av::CalcularDistancia(start.posicao, alvo);
        pushOpen(inicio);
    }

    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
        const std::uint64_t key = heap_.back();
        heap_.pop_back();

        const int atual = order_[keySeq(key)];
        Mark& markAtual = marks_[static_cast<std::size_t>(atual)];
        const Ponto& pAtual = pontos_[static_cast<std::size_t>(atual)];
        if (markAtual.closed == epoch_ || keyFCost(key) != pAtual.fCost()) continue;  // stale key

        if (atual == destino) {
            rota_ = RetornarCaminho(destino);
            if (routeFound_) routeFound_(alvo);
            return true;
        }
        markAtual.closed = epoch_;

        for (const std::int32_t n : pAtual.Destinos) {
            Mark& mark = marks_[static_cast<std::size_t>(n)];
            if (mark.closed == epoch_) continue;
            Ponto& vizinho = pontos_[static_cast<std::size_t>(n)];
            const std::int32_t custo = addWrapping(pAtual.gCost, av::CalcularDistancia(pAtual.posicao, vizinho.posicao));
            const bool aberto = mark.seen == epoch_;  // seen this search and not closed: open
            if (custo < (aberto ? vizinho.gCost : kInfinito)) {
                vizinho.origem = atual;
                vizinho.gCost = custo;
                vizinho.hCost = av::CalcularDistancia(vizinho.posicao, alvo);
                if (aberto) {
                    heap_.push_back(heapKey(vizinho.fCost(), mark.seq));  // keeps its place
                    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
                } else {
                    pushOpen(n);
                }
            }
        }
    }
    return false;
}

}  // namespace av
