#pragma once
// Draws the GPS route as two flat ribbons on layer 10: the route through its waypoints and
// the player line from the car to the route's first waypoint. Both lie in the horizontal
// plane (their objects are turned (90, 0, 0), so the ribbons' Z faces straight down) and are
// seen at full width from above.
#include <vector>

#include "platform/math/Curve.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Material.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class Polyline;

class RouteDrawer : public Component {
public:
    static void describe(Schema<RouteDrawer>& s);

    static constexpr int kCamada = 10;

    Ref<Material> materialLinha;  // both ribbons
    float larguraLinha = 2.0f;    // read once, when the ribbons are built

    void start() override { Init(); }
    void onShifted(const Vec3& delta) override;

    // The route ribbon gets exactly these points.
    void DesenharRota(const std::vector<Vec3>& posicoes);
    // The player line runs from player to ponto0; it always holds two points.
    void LinhaPlayer(const Vec3& player, const Vec3& ponto0);
    void AtivarLinhas();
    void DesativarLinhas();

    // The ribbons, once built (null before the scene starts).
    Polyline* routeLine() const { return line.tryGet(); }
    Polyline* playerLine() const { return line2.tryGet(); }

private:
    void Init();
    Polyline& novaFita(const char* nome);

    Curve curva;
    Ref<Polyline> line;
    Ref<Polyline> line2;
};

}  // namespace av
