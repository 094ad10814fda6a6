// The trailer's visible wheels follow its physics wheels as the simulation moves them.
#include "customisation/Carretinha.hpp"
#include "jobs/TownPhysics.hpp"

namespace av::test {
namespace {

using TrailerWheelsTest = TownTest;

// Drops a trailer from a height of 2 and, after each of 120 simulation steps, compares every
// visible wheel with the pose its own WheelCollider reports. It is pushed forward on the way, so
// the match is checked while falling and while rolling. The closing bounds prove that it really
// moved, since a trailer at rest could pass the comparison too.
TEST_F(TrailerWheelsTest, EachVisibleWheelTakesThePoseOfItsPhysicsWheel) {
    ground();
    GameObject& reboque = car("Carretinha", Vec3(0.0f, 2.0f, 0.0f));
    auto& c = reboque.addComponent<Carretinha>();
    const char* fisicas[] = {"FRRodaFisica", "FLRodaFisica", "BRRodaFisica", "BLRodaFisica"};
    Ref<Transform>* rodas[] = {&c.Roda1, &c.Roda2, &c.Roda3, &c.Roda4};
    Ref<WheelCollider>* colliders[] = {&c.Collider1, &c.Collider2, &c.Collider3, &c.Collider4};
    for (int n = 0; n < 4; ++n) {
        *rodas[n] = make("Roda" + std::to_string(n + 1)).transformRef();
        *colliders[n] = &wheel(reboque, fisicas[n]);
    }
    // Two steps place the visible wheels while the trailer is still in the air, which gives the
    // height to measure the fall from.
    steps(2);
    const float alturaNoAr = c.Roda1->position().y;
    for (int i = 0; i < 120; ++i) {
        steps(1);
        // Set after this pass has stepped, so the push first shows in the pass with i at 31.
        if (i == 30) reboque.getComponent<Rigidbody>()->setVelocity(Vec3(0.0f, 0.0f, 4.0f));
        for (int n = 0; n < 4; ++n) {
            Vec3 p;
            Quat r;
            (*colliders[n])->getWorldPose(p, r);
            ASSERT_TRUE(near((*rodas[n])->position(), p)) << "wheel " << n + 1 << " at step " << i;
            ASSERT_TRUE(sameRotation((*rodas[n])->rotation(), r)) << "wheel " << n + 1 << " at step " << i;
        }
    }
    EXPECT_LT(c.Roda1->position().y, alturaNoAr - 0.5f) << "the trailer fell onto its wheels";
    EXPECT_GT(c.Roda1->position().z, 1.0f) << "and rolled forward";
    EXPECT_GT(c.Roda1->position().x, c.Roda2->position().x) << "Roda1 is the right-hand wheel";
}

}  // namespace
}  // namespace av::test
