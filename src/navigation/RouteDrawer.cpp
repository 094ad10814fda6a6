/*
 * Builds the two GPS ribbons as separate world objects and then only feeds them points or switches
 * them on and off. Init has to run first: it fills the width curve, which novaFita copies into
 * each ribbon's settings, and sets the references that the drawing and switching methods use
 * without a null check.
 */
#include "navigation/RouteDrawer.hpp"

#include "platform/render/Polyline.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/CurveCodec.hpp"
#include "platform/scene/World.hpp"

namespace av {

void RouteDrawer::describe(Schema<RouteDrawer>& s) {
    s.field("materialLinha", &RouteDrawer::materialLinha);
    s.field("larguraLinha", &RouteDrawer::larguraLinha);
}

Polyline& RouteDrawer::novaFita(const char* nome) {
    GameObject& fita = gameObject().world().createObject(nome);
    fita.setLayer(kCamada);
    fita.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    Polyline& linha = fita.addComponent<Polyline>();
    linha.setWidthCurve(curva);
    linha.setMaterial(materialLinha);
    linha.setCornerVertices(4);
    linha.setCapVertices(4);
    linha.setAlignment(PolylineAlignment::TransformZ);
    linha.setShadowCasting(ShadowCasting::Off);
    linha.setReceiveShadows(false);
    return linha;
}

void RouteDrawer::Init() {
    // The width is fixed here: later changes of larguraLinha do not reach the ribbons.
    curva = Curve();
    // Equal keys at both ends keep the width constant: with larguraLinha 2, the ribbon is 2 wide
    // at 0 and at 1.
    curva.addKey(0.0f, larguraLinha);
    curva.addKey(1.0f, larguraLinha);
    line = &novaFita("RotaGPS");
    Polyline& player = novaFita("LinhaPlayerGPS");
    // LinhaPlayer overwrites points 0 and 1 by index, so both must exist before its first call.
    player.setPointCount(2);
    line2 = &player;
}

void RouteDrawer::DesenharRota(const std::vector<Vec3>& posicoes) { line->setPoints(posicoes); }

void RouteDrawer::LinhaPlayer(const Vec3& player, const Vec3& ponto0) {
    Polyline& l = *line2;
    l.setPoint(0, player);
    l.setPoint(1, ponto0);
}

void RouteDrawer::onShifted(const Vec3& delta) {
    // The ribbons are objects of their own, outside the shifted ones: their points move here.
    for (Polyline* l : {line.tryGet(), line2.tryGet()}) {
        // A shift can arrive before Init has built the ribbons, when both references are still
        // null.
        if (!l) continue;
        std::vector<Vec3> moved = l->points();
        for (Vec3& p : moved) p += delta;
        l->setPoints(moved);
    }
}

void RouteDrawer::AtivarLinhas() {
    line->setEnabled(true);
    line2->setEnabled(true);
}

void RouteDrawer::DesativarLinhas() {
    line->setEnabled(false);
    line2->setEnabled(false);
}

}  // namespace av
