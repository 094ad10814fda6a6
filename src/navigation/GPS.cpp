/*
 * Guides a car along the waypoint graph and keeps its map icon in place. start() builds the search
 * from the stored points and hooks up drawing, so it has to run before LigarGPS() plans the first
 * route. From then on update() moves the icon and passes to passoDeGuia(), which shortens or
 * re-plans the route held inside the search. A successful search reports back through
 * MostrarRota(), which hands the positions to the route drawer.
 */
#include "navigation/GPS.hpp"

#include <cmath>

#include "navigation/PointEdit.hpp"
#include "navigation/RouteDrawer.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

// Compiled with -ffp-contract=off like the search: the squared distances of the guidance
// tests are the plain float products and sums.

namespace av {

namespace {

// Callers compare squares with squares, which spares the root: the 20 m arrival radius is tested
// as 400.
float squaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// A unit vector, or zero for a vector of length 0.00001 or less.
Vec3 unitOrZero(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

}  // namespace

void GPS::describe(Schema<GPS>& s) {
    s.field("gizmoSize", &GPS::gizmoSize);
    s.field("mostrarGizmos", &GPS::mostrarGizmos);
    s.field("alturaAutomatica", &GPS::alturaAutomatica);
    s.field("DirectionalGizmo", &GPS::DirectionalGizmo).optional();
    s.field("playerReal", &GPS::playerReal);
    s.field("playerIcone", &GPS::playerIcone);
    s.field("points", &GPS::points);
    s.field("distanciadestino", &GPS::distanciadestino);
    s.call("DesligarGPS", &GPS::DesligarGPS);
}

void GPS::start() {
    busca = RouteSearch(points);
    for (const DroppedNeighbour& d : busca.droppedNeighbours()) engine().log().write(av::describe(d, points.size()));
    // The callback holds this object's address, so the search must not outlive or be moved away
    // from this GPS.
    busca.setRouteFound([this](const Vec3& destino) { MostrarRota(destino); });
    mostrarGizmos = false;
    distanciadestinosqr = distanciadestino * distanciadestino;
    routeDrawer = getComponent<RouteDrawer>();
}

void GPS::LoadGPSData() {
    // All or nothing: the old points stay unless the whole set of waypoints passes. The search
    // built in start() has its own nodes and does not see a later change here.
    const std::vector<WaypointProblem> problems = checkWaypoints(gameObject());
    if (!problems.empty()) {
        for (const WaypointProblem& p : problems) engine().log().write("GPS: " + av::describe(p));
        return;
    }
    points = pointsFromWaypoints(gameObject());
}

void GPS::LigarGPS(Ref<GameObject> origem, Ref<GameObject> destino) {
    origemT = std::move(origem);
    destinoT = std::move(destino);
    const int inicio = FindNearestPoint(origemT->transform().position());
    const int fim = FindNearestPoint(destinoT->transform().position());
    FindRoute(inicio, fim);
    // Guidance goes on even when the search fails; passoDeGuia() copes with an empty route, and an
    // earlier route stays in use.
    gpsAtivado = true;
    routeDrawer->AtivarLinhas();
}

void GPS::MostrarRota(const Vec3&) {
    ++rotasEncontradas;
    if (busca.rota().size() < 2) return;
    desenharRota();
}

void GPS::desenharRota() {
    std::vector<Vec3> posicoes;
    posicoes.reserve(busca.rota().size());
    for (int ponto : busca.rota()) posicoes.push_back(busca.posicao(ponto));
    routeDrawer->DesenharRota(posicoes);
}

// Subtracting the shift gives back the authored position of this object. Authored at x 100 and
// shifted by -1000 it stands at -900, yet 100 is still what is taken from the car's x, so the icon
// moves with the world as the car does.
void GPS::update() {
    // The icon follows the car whether guidance is on or not.
    playerIcone->setPosition(playerReal->position() - (transform().position() - deslocamento));
    playerIcone->setRotation(lookRotation(playerReal->forward()));
    if (!gpsAtivado) return;
    passoDeGuia();
}

float GPS::distanciaRestante() const {
    const std::vector<int>& rota = busca.rota();
    const GameObject* origem = origemT.tryGet();
    const GameObject* destino = destinoT.tryGet();
    if (!gpsAtivado || rota.empty() || !origem || !destino) return 0.0f;
    float metros = glm::distance(origem->transform().position(), busca.posicao(rota.front()));
    for (size_t i = 1; i < rota.size(); ++i) metros += glm::distance(busca.posicao(rota[i - 1]), busca.posicao(rota[i]));
    return metros + glm::distance(busca.posicao(rota.back()), destino->transform().position());
}

void GPS::onShifted(const Vec3& delta) {
    deslocamento += delta;
    // The stored points and the search's nodes are separate sets, so each needs the shift.
    for (Point& p : points) p.position += delta;
    busca.shift(delta);
}

void GPS::passoDeGuia() {
    std::vector<int>& rota = busca.rota();
    // No route was ever found: nothing to draw to, and nothing to shorten or re-plan.
    if (rota.empty()) return;

    const Vec3 origem = origemT->transform().position();
    routeDrawer->LinhaPlayer(origem, busca.posicao(rota[0]));
    tempo += engine().time().deltaTime;

    // Arrival is tested each frame, ahead of the timer below, and measures to the destination
    // object, not to the last waypoint.
    if (rota.size() < 2) {
        if (squaredDistance(origem, destinoT->transform().position()) < distanciadestinosqr) {
            gpsAtivado = false;
            routeDrawer->DesativarLinhas();
        }
        return;
    }
    if (tempo < limiteTempo) return;

    tempo = 0.0f;
    const int inicio = FindNearestPoint(origem);
    const Vec3 icone = playerIcone->position();
    // An icon standing on the waypoint gets a zero vector, so the dot is 0 and no re-plan follows.
    const float dot = glm::dot(playerIcone->forward(), unitOrZero(busca.posicao(inicio) - icone));
    if (dot > 0.5f && inicio != rota[0]) {
        FindRoute(inicio, FindNearestPoint(destinoT->transform().position()));
        return;
    }
    const float d1 = squaredDistance(icone, busca.posicao(rota[1]));
    const float d2 = squaredDistance(busca.posicao(rota[0]), busca.posicao(rota[1]));
    // With the first two waypoints 30 m apart, the first goes once the icon is within 30 m of the
    // second. Dropping one of two leaves the single waypoint that the arrival test waits for.
    if (d1 < d2) {
        rota.erase(rota.begin());
        desenharRota();
    }
}

}  // namespace av
