// The route ribbons: how they are built, and what each drawing call leaves in them.
#include <vector>

#include <gtest/gtest.h>

#include "GpsFixture.hpp"

namespace av::test {
namespace {

class Drawing : public GpsScene {};

TEST_F(Drawing, BothRibbonsAreBuiltFlatOnLayerTenWhenTheSceneStarts) {
    // The component is added by hand so that material and width are in place before frame(); the
    // ribbons come into being during that call, and routeLine() is still null just before it.
    GameObject& object = world().createObject("GPS");
    drawer = &object.addComponent<RouteDrawer>();
    drawer->materialLinha = Ref<Material>(&material);
    drawer->larguraLinha = 3.5f;
    EXPECT_EQ(drawer->routeLine(), nullptr);
    frame();

    for (Polyline* line : {&routeLine(), &playerLine()}) {
        SCOPED_TRACE(line == &routeLine() ? "route" : "player line");
        GameObject& ribbon = line->gameObject();
        EXPECT_NE(&ribbon, &object);
        EXPECT_EQ(ribbon.layer(), 10);
        EXPECT_EQ(line->layer(), 10);
        // Forward pointing straight down, together with the TransformZ alignment checked below, is
        // what lays the ribbon flat on the ground. The tolerance leaves room for rounding in the
        // rotation.
        EXPECT_NEAR(glm::distance(ribbon.transform().forward(), Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-6f);
        EXPECT_EQ(line->material(), &material);
        EXPECT_EQ(line->cornerVertices(), 4);
        EXPECT_EQ(line->capVertices(), 4);
        EXPECT_EQ(line->alignment(), PolylineAlignment::TransformZ);
        EXPECT_EQ(line->shadowCasting(), ShadowCasting::Off);
        EXPECT_FALSE(line->receiveShadows());
        EXPECT_TRUE(line->isActiveAndEnabled());
        ASSERT_EQ(line->widthCurve().length(), 2u);
        // A curve of two keys could still taper, so the width is sampled at both ends and in
        // between.
        for (float at : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(line->widthAt(at), 3.5f) << at;
    }
    EXPECT_NE(&routeLine().gameObject(), &playerLine().gameObject());
    EXPECT_EQ(routeLine().pointCount(), 0u);  // its first points come with the first route
    EXPECT_EQ(playerLine().pointCount(), 2u);

    // The width was taken when the ribbons were built.
    drawer->larguraLinha = 9.0f;
    // Both a drawing call and another frame follow the change, so neither path may read
    // larguraLinha again.
    drawer->DesenharRota({{0, 0, 0}, {1, 0, 0}});
    frame();
    EXPECT_FLOAT_EQ(routeLine().widthAt(0.5f), 3.5f);
    EXPECT_FLOAT_EQ(playerLine().widthAt(0.5f), 3.5f);
}

TEST_F(Drawing, DrawingCallsSetExactlyWhatTheyAreGiven) {
    build(straightStreet());
    const std::vector<Vec3> longer{{0, 0, 0}, {5, 0, 1}, {9, 2, 3}};
    drawer->DesenharRota(longer);
    EXPECT_EQ(routeLine().points(), longer);
    // Going from three points to one shows that the old tail is dropped and not left behind the
    // new point.
    drawer->DesenharRota({{4, 4, 4}});
    EXPECT_EQ(routeLine().points(), (std::vector<Vec3>{{4, 4, 4}}));
    drawer->DesenharRota({});
    EXPECT_EQ(routeLine().pointCount(), 0u);

    drawer->LinhaPlayer({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(playerLine().points(), (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    // A second call replaces both ends: the line stays at two points and does not grow to four.
    drawer->LinhaPlayer({7, 7, 7}, {1, 2, 3});
    EXPECT_EQ(playerLine().points(), (std::vector<Vec3>{{7, 7, 7}, {1, 2, 3}}));

    drawer->DesativarLinhas();
    EXPECT_FALSE(routeLine().enabled());
    EXPECT_FALSE(playerLine().enabled());
    EXPECT_EQ(routeLine().pointCount(), 0u);  // hiding keeps the points
    // The route was already emptied by the last DesenharRota call, so the player line's two points
    // are the ones that show hiding does not clear a ribbon.
    EXPECT_EQ(playerLine().pointCount(), 2u);
    drawer->AtivarLinhas();
    EXPECT_TRUE(routeLine().enabled());
    EXPECT_TRUE(playerLine().enabled());
}

TEST(Polyline, PointsAndRevisions) {
    Polyline line;
    EXPECT_EQ(line.pointCount(), 0u);
    EXPECT_FLOAT_EQ(line.widthAt(0.3f), 1.0f);
    const std::uint64_t r0 = line.revision();
    line.setPoints({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    EXPECT_GT(line.revision(), r0);
    line.setPointCount(2);  // drops the tail
    EXPECT_EQ(line.points(), (std::vector<Vec3>{{1, 1, 1}, {2, 2, 2}}));
    line.setPointCount(4);  // new points at the origin, old ones kept
    EXPECT_EQ(line.points(), (std::vector<Vec3>{{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}}));
    // Taken after the resizes, so that the comparison below covers the two rejected calls alone.
    // With four points the highest valid index is 3, which makes 4 the first one to throw.
    const std::uint64_t r1 = line.revision();
    EXPECT_THROW(line.setPoint(4, {9, 9, 9}), std::out_of_range);
    EXPECT_THROW((void)line.point(4), std::out_of_range);
    EXPECT_EQ(line.revision(), r1);
    // A negative count is clamped to zero and does not throw, unlike a bad point index.
    line.setCornerVertices(-3);
    EXPECT_EQ(line.cornerVertices(), 0);
}

}  // namespace
}  // namespace av::test
