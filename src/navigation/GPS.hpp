#pragma once
// The in-game GPS: the stored waypoint graph, the route search over it and the guidance that
// keeps the route in step with the player's car while it drives.
//
// Guidance, once LigarGPS has turned it on, runs every frame:
//  - the player's map icon copies the car's position (less this object's) and heading;
//  - a line runs from the tracked origin to the route's first waypoint;
//  - at most once per 0.1 s of gathered frame time a planning check looks at the nearest
//    waypoint: ahead of the icon (within 60 degrees) and not the route's first, it plans
//    anew from there; otherwise, when the icon is nearer the second waypoint than the first
//    waypoint is, the first is dropped;
//  - with one waypoint left, coming within `distanciadestino` of the destination object
//    switches guidance off and hides the lines.
// The icon step runs whether guidance is on or not.
#include <string>
#include <vector>

#include "navigation/RouteSearch.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class RouteDrawer;

class GPS : public Component {
public:
    static void describe(Schema<GPS>& s);

    float gizmoSize = 1.0f;           // authoring aid, not read in play
    bool mostrarGizmos = true;        // authoring aid, off once the scene starts
    float alturaAutomatica = 1.0f;    // authoring setting, not read in play
    Ref<GameObject> DirectionalGizmo;  // authoring aid, not read in play
    Ref<Transform> playerReal;        // the player's car
    Ref<Transform> playerIcone;       // its icon on the map
    std::vector<Point> points;        // the stored graph, one per waypoint child
    float distanciadestino = 20.0f;   // arrival radius

    void start() override;
    void update() override;
    // The stored graph, the search's nodes and the ribbons move with the shift; the route
    // and the guidance go on as they were.
    void onShifted(const Vec3& delta) override;

    // Authoring step: rebuilds `points` from the PointEdit children. With a faulty waypoint
    // (see checkWaypoints) nothing changes and each fault goes to the log.
    void LoadGPSData();

    // Turns guidance on from origem's position toward destino's; both are read afresh every
    // time they are used. A new route replaces the current one only when one is found.
    void LigarGPS(Ref<GameObject> origem, Ref<GameObject> destino);
    // Does nothing: guidance ends on arrival only.
    void DesligarGPS() {}

    // The search, by node number; the route found is left in route().
    void FindRoute(int inicio, int destino) { (void)busca.FindRoute(inicio, destino); }
    std::int32_t CalcularDistancia(int origem, int destino) const { return busca.CalcularDistancia(origem, destino); }
    int MenorFCost(const std::vector<int>& verticesListaAberta) const { return busca.MenorFCost(verticesListaAberta); }

    // What guidance holds, for play scripts and tests.
    bool guiding() const { return gpsAtivado; }
    float gatheredTime() const { return tempo; }
    const std::vector<int>& route() const { return busca.rota(); }
    const RouteSearch& search() const { return busca; }
    GameObject* trackedOrigin() const { return origemT.tryGet(); }
    GameObject* destination() const { return destinoT.tryGet(); }
    // Searches that replaced the route since the scene started.
    int routesFound() const { return rotasEncontradas; }
    // Metres still to go while guiding: the tracked origin to the route's first waypoint,
    // along the route, then on to the destination. 0 while guidance is off.
    float distanciaRestante() const;
    // How far world shifts have moved this object since the scene started.
    const Vec3& shifted() const { return deslocamento; }

private:
    int FindNearestPoint(const Vec3& position) const { return busca.FindNearestPoint(position); }
    // Called by the search each time it replaces the route.
    void MostrarRota(const Vec3& destino);
    void desenharRota();
    void passoDeGuia();

    Ref<GameObject> origemT;
    Ref<GameObject> destinoT;
    RouteSearch busca;  // the run-time nodes (pontos), the route (rota) and the search state
    Ref<RouteDrawer> routeDrawer;
    float tempo = 0.0f;
    float limiteTempo = 0.1f;
    bool gpsAtivado = false;
    float distanciadestinosqr = 0.0f;
    int rotasEncontradas = 0;
    // How far world shifts moved this object: the map icon is placed in the frame the scene
    // was authored in, where the map's place icons and cameras are.
    Vec3 deslocamento{0.0f};
};

}  // namespace av
