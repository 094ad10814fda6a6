/*
 * Checks that the scene's objects and the physics world keep each other up to date. A step writes
 * moved bodies back into their transforms, and a changed transform, collider or parent must be
 * known to the physics by the next query or step. Tests build objects through the PhysicsScene
 * fixture, advance it by steps of 0.02 s and read back transforms, velocities or ray distances.
 * Rays from the side start at x = 10 and run toward -X, so the expected distance is 10 minus the x
 * of the face they meet. The last tests load objects from JSON text or give a bad name or size.
 */
#include "PhysicsSceneFixture.hpp"

#include <optional>

#include "platform/geometry/MeshShape.hpp"

namespace av::test {
namespace {

TEST_F(PhysicsScene, DynamicBodyWritesItsTransformAndChildrenFollow) {
    ground();
    GameObject& crateObject = crate("Caixa", {0.0f, 4.0f, 0.0f});
    // The label has no body of its own. Its local offset of 1 m has to hold while physics moves
    // the parent, so it ends at 0.5 + 1 = 1.5 m.
    GameObject& label = object("Etiqueta", {0.0f, 1.0f, 0.0f}, &crateObject);
    steps(10);
    // An early reading in mid-air shows that the transform is written during the fall and not only
    // once the crate has come to rest.
    const float falling = crateObject.transform().position().y;
    EXPECT_LT(falling, 4.0f);
    EXPECT_GT(falling, 0.5f);
    steps(150);
    EXPECT_NEAR(crateObject.transform().position().y, 0.5f, 0.01f) << "rests on the ground";
    EXPECT_NEAR(label.transform().position().y, 1.5f, 0.01f);
    EXPECT_NEAR(crateObject.getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsScene, MovingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
    GameObject& c = crate("Caixa", {0.0f, 10.0f, 0.0f});
    auto& rb = *c.getComponent<Rigidbody>();
    rb.setVelocity({3.0f, 0.0f, 0.0f});
    steps(5);
    // Writing the transform of a moving body has to win over the position physics holds for it.
    // The next step carries on from the new place at the old velocity: 50 + 3 * 0.02 = 50.06.
    c.transform().setPosition({50.0f, 10.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(c.transform().position().x, 50.06f, 0.01f);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-4f);
    // Unlike the transform write above, moveTo clears the velocity, and it does so at once: no
    // step runs before the check.
    rb.moveTo({0.0f, 20.0f, 0.0f});
    EXPECT_EQ(rb.velocity(), Vec3(0.0f)) << "moveTo puts it down at rest";
}

struct ShapeCase {
    const char* name;
    // Receives the scene as well as the object, so that a case can create further objects, as the
    // one with a child collider does.
    std::function<void(PhysicsScene&, GameObject&)> build;
    Vec3 rayFrom;
    Vec3 rayDirection;
    float distance;
};

class ColliderShapes : public PhysicsScene, public ::testing::WithParamInterface<ShapeCase> {
public:
    static BoxCollider& addBox(GameObject& o) { return o.addComponent<BoxCollider>(); }
};

// A static object at the origin, hit by a ray from 10 m away.
TEST_P(ColliderShapes, RaysMeetTheScaledShapeAtItsCentre) {
    GameObject& o = object("Forma", Vec3(0.0f));
    GetParam().build(*this, o);
    // The step gives the new colliders the chance to enter the physics world before the ray is
    // cast.
    steps(1);
    auto hit = physics().raycast(GetParam().rayFrom, GetParam().rayDirection, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, GetParam().distance, 0.02f);
    ASSERT_NE(hit->collider, nullptr);
    const GameObject& hitObject = hit->collider->gameObject();
    // The hit names the object that carries the collider, which is a child of the tested object in
    // the BoxScaledByItsParent case.
    EXPECT_TRUE(&hitObject == &o || hitObject.parent() == &o);
}

const Vec3 kFromSide{10.0f, 0.0f, 0.0f};
const Vec3 kFromAbove{0.0f, 10.0f, 0.0f};
const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
const Vec3 kDown{0.0f, -1.0f, 0.0f};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderShapes,
    ::testing::Values(
        ShapeCase{"BoxScaledByItsObject",
                  [](PhysicsScene&, GameObject& o) {
                      // The scale of 4 makes the 1 m box 4 m wide, so its face is at x = 2 and the
                      // ray travels 8 m.
                      o.transform().setLocalScale({4.0f, 1.0f, 1.0f});
                      ColliderShapes::addBox(o).size = {1.0f, 1.0f, 1.0f};
                  },
                  kFromSide, kLeft, 8.0f},
        ShapeCase{"BoxScaledByItsParent",
                  [](PhysicsScene& s, GameObject& o) {
                      o.transform().setLocalScale({2.0f, 2.0f, 2.0f});
                      GameObject& child = s.world().createObject("Filho");
                      // The child must take on its parent's scale here: its 2 m box becomes 4 m
                      // wide and the distance 8. If the child kept its world size instead, the ray
                      // would go on to 9.
                      child.setParent(&o, false);
                      ColliderShapes::addBox(child).size = {2.0f, 1.0f, 1.0f};
                  },
                  kFromSide, kLeft, 8.0f},
        ShapeCase{"BoxCentreOffset",
                  [](PhysicsScene&, GameObject& o) {
                      auto& b = ColliderShapes::addBox(o);
                      b.size = {1.0f, 1.0f, 1.0f};
                      // The offset moves the collider and not its object: the top is at 2 + 0.5 =
                      // 2.5, so the ray from above meets it after 7.5 m.
                      b.center = {0.0f, 2.0f, 0.0f};
                  },
                  kFromAbove, kDown, 7.5f},
        ShapeCase{"SphereTakesTheLargestScale",
                  [](PhysicsScene&, GameObject& o) {
                      // A sphere cannot be stretched along one axis, so the largest of the three
                      // scales applies to all of it. The ray along X meets a radius of 3 although
                      // the x scale is 1.
                      o.transform().setLocalScale({1.0f, 3.0f, 1.0f});
                      o.addComponent<SphereCollider>().radius = 1.0f;
                  },
                  kFromSide, kLeft, 7.0f},
        ShapeCase{"CapsuleStandsOnY",
                  [](PhysicsScene&, GameObject& o) {
                      auto& c = o.addComponent<CapsuleCollider>();
                      c.radius = 0.5f;
                      // The height includes both round ends, so the top is at 2 and the distance
                      // 8. Were the ends added to it, the top would be at 2.5.
                      c.height = 4.0f;
                  },
                  kFromAbove, kDown, 8.0f},
        ShapeCase{"MeshFromThePlaneItDraws",
                  [](PhysicsScene&, GameObject& o) {
                      auto& m = o.addComponent<MeshShape>();
                      m.shape = MeshKind::Plane;
                      m.size = {6.0f, 1.0f, 6.0f};
                      // With no vertices of its own, the collider uses the mesh that the object's
                      // MeshShape describes. The ray comes down at x = z = 2.5, near a corner of
                      // the 6 m plane, so a plane built too small would be missed.
                      o.addComponent<MeshCollider>();
                  },
                  Vec3(2.5f, 10.0f, 2.5f), kDown, 10.0f},
        ShapeCase{"MeshOfItsOwnTriangles",
                  [](PhysicsScene&, GameObject& o) {
                      auto& m = o.addComponent<MeshCollider>();
                      m.vertices = {{-5, 1, -5}, {5, 1, -5}, {0, 1, 5}};
                      // Wound in this order the triangle's normal points up, toward the ray.
                      m.triangles = {0, 2, 1};
                  },
                  kFromAbove, kDown, 9.0f},
        ShapeCase{"RotatedBox",
                  [](PhysicsScene&, GameObject& o) {
                      // A quarter turn about Y lays the 6 m side along X, which puts the face at x
                      // = 3.
                      o.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
                      ColliderShapes::addBox(o).size = {1.0f, 1.0f, 6.0f};
                  },
                  kFromSide, kLeft, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, StaticColliderFollowsItsTransformAndScale) {
    GameObject& wall = object("Parede", Vec3(0.0f));
    box(wall, Vec3(1.0f));
    steps(1);
    ASSERT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 9.5f, 0.01f);
    // No step runs between this move and the next ray, so the query itself has to bring the
    // collider up to date. The near face goes from 0.5 to 3.5 and the distance from 9.5 to 6.5.
    wall.transform().setPosition({3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 6.5f, 0.01f);
    // The scale widens the wall about its centre at x = 3: the half width becomes 1.5, the face
    // 4.5 and the distance 5.5.
    wall.transform().setLocalScale({3.0f, 1.0f, 1.0f});
    EXPECT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 5.5f, 0.01f);
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(physics().raycast(kFromSide, kLeft, 20.0f).has_value()) << "a disabled collider is out of the world";
    // The collider is switched on again first, so the miss that follows can only come from the
    // inactive object.
    wall.getComponent<BoxCollider>()->setEnabled(true);
    wall.setActive(false);
    EXPECT_FALSE(physics().raycast(kFromSide, kLeft, 20.0f).has_value());
}

// A query finds the scene as it is, whatever changed since the query before: a ray that
// found nothing new to follow last time must still see a move, a switch or a new parent
// that came after it, wherever in the hierarchy it was made.
struct QueryChange {
    const char* name;
    // Runs between two rays, with no step after it unless the case runs a frame itself. A case may
    // also cast rays of its own to check a state in between.
    std::function<void(PhysicsScene&, GameObject& holder, GameObject& wall)> change;
    std::optional<float> distance;  // of the ray from the side afterwards; none: no hit
};

class QueriesAfterAChange : public PhysicsScene, public ::testing::WithParamInterface<QueryChange> {};

TEST_P(QueriesAfterAChange, SeeIt) {
    // A 1 m wall under a holder at the origin; a second 1 m box 3 m behind it.
    GameObject& holder = object("Suporte", Vec3(0.0f));
    GameObject& wall = object("Parede", Vec3(0.0f), &holder);
    box(wall, Vec3(1.0f));
    // The box behind has its near face at x = -2.5. When the wall is gone the ray travels 12.5 m
    // to it, which tells a removed wall from a query that finds nothing at all.
    box(object("Fundo", {-3.0f, 0.0f, 0.0f}), Vec3(1.0f));
    steps(1);
    // The first ray may still have changes to take in, but the second runs with none since the
    // first. The change under test then has to be noticed from that idle state.
    for (int i = 0; i < 2; ++i) ASSERT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 9.5f, 0.01f);
    GetParam().change(*this, holder, wall);
    const auto hit = physics().raycast(kFromSide, kLeft, 20.0f);
    ASSERT_EQ(hit.has_value(), GetParam().distance.has_value());
    if (hit) EXPECT_NEAR(hit->distance, *GetParam().distance, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsScene, QueriesAfterAChange,
    ::testing::Values(
        QueryChange{"HolderMoved", [](PhysicsScene&, GameObject& h, GameObject&) { h.transform().setPosition({3, 0, 0}); }, 6.5f},
        QueryChange{"HolderScaled", [](PhysicsScene&, GameObject& h, GameObject&) { h.transform().setLocalScale({3, 1, 1}); }, 8.5f},
        QueryChange{"HolderHidden", [](PhysicsScene&, GameObject& h, GameObject&) { h.setActive(false); }, 12.5f},
        QueryChange{"WallUnderAnotherParent",
                    [](PhysicsScene& s, GameObject&, GameObject& w) { w.setParent(&s.object("Outro", {3, 0, 0}), false); }, 6.5f},
        QueryChange{"WallDestroyed", [](PhysicsScene& s, GameObject&, GameObject& w) { s.world().destroy(w); }, 12.5f},
        QueryChange{"WallSwitchedOffThenOnAfterAQuery",
                    [](PhysicsScene& s, GameObject&, GameObject& w) {
                        w.getComponent<BoxCollider>()->setEnabled(false);
                        // The query in between makes the physics take in the removal. Without it,
                        // switching off and on again could cancel out unseen.
                        EXPECT_NEAR(s.physics().raycast(kFromSide, kLeft, 20.0f)->distance, 12.5f, 0.01f);
                        w.getComponent<BoxCollider>()->setEnabled(true);
                    },
                    9.5f},
        QueryChange{"NewWallInFrontWokenByAFrameWithoutAStep",
                    [](PhysicsScene& s, GameObject&, GameObject&) {
                        s.box(s.object("Nova", {4, 0, 0}), Vec3(1.0f));
                        // A frame of 1 ms is shorter than the 20 ms step, so the new wall's
                        // components wake without any physics step. Its near face at 4.5 must
                        // still be found, 5.5 m from the ray's start.
                        s.engine->frame(0.001f);
                    },
                    5.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A body's part hidden or shown after a query: the ray meets the parts in the shape now.
TEST_F(PhysicsScene, AQueryFindsTheBodysPartsAsTheyAreNow) {
    GameObject& bench = object("Banco", Vec3(0.0f));
    // Kinematic, so the bench stays in place with no ground under it and the distances change only
    // through the edits below.
    bench.addComponent<Rigidbody>().isKinematic = true;
    box(object("Tras", Vec3(0.0f), &bench), Vec3(1.0f));
    GameObject& front = object("Frente", {2.0f, 0.0f, 0.0f}, &bench);
    box(front, Vec3(1.0f));
    steps(1);
    for (int i = 0; i < 2; ++i) ASSERT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 7.5f, 0.01f);
    // Hiding one part must change the body's shape and leave the rest of it in place: the front
    // face at x = 2.5 goes and the ray continues to the rear part's face at 0.5.
    front.setActive(false);
    EXPECT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 9.5f, 0.01f);
    front.setActive(true);
    EXPECT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 7.5f, 0.01f);
    // Moving the parent carries both parts along. The front face is now at 1.5, which gives 8.5.
    bench.transform().setPosition({-1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(physics().raycast(kFromSide, kLeft, 20.0f)->distance, 8.5f, 0.01f);
}

// The same for a body the step moved: the ray after the step finds it where it fell to.
TEST_F(PhysicsScene, AQueryAfterAStepFindsTheBodyWhereTheStepLeftIt) {
    GameObject& c = crate("Caixa", {0.0f, 10.0f, 0.0f});
    steps(1);
    for (int step = 0; step < 20; ++step) {
        // The second ray of each round has nothing new to take in and must still give the place
        // where the last step left the crate, its top 0.5 m above its centre.
        for (int i = 0; i < 2; ++i) {
            auto hit = physics().raycast({0.0f, 20.0f, 0.0f}, kDown, 30.0f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(hit->point.y, c.transform().position().y + 0.5f, 0.01f) << "after step " << step;
        }
        steps(1);
    }
    EXPECT_LT(c.transform().position().y, 9.5f) << "it fell";
}

TEST_F(PhysicsScene, CollidersOfChildrenMakeOneBody) {
    ground();
    GameObject& bench = object("Banco", {0.0f, 3.0f, 0.0f});
    // The only Rigidbody is on the parent, which has no collider itself. The boxes of its two
    // children are gathered into its shape.
    bench.addComponent<Rigidbody>().mass = 20.0f;
    GameObject& left = object("Esquerda", {-2.0f, 0.0f, 0.0f}, &bench);
    GameObject& right = object("Direita", {2.0f, 0.0f, 0.0f}, &bench);
    box(left, Vec3(1.0f));
    box(right, Vec3(1.0f));
    steps(150);
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.01f) << "both feet carry it: it does not tip over";
    EXPECT_EQ(physics().bodyCount(), 2u) << "the ground and the bench";
    auto hit = physics().raycast({2.0f, 10.0f, 0.0f}, kDown, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.0f, 0.01f);
    // The ray hits the right foot's own collider, yet the body it belongs to is the parent's.
    EXPECT_EQ(hit->collider->attachedRigidbody(), bench.getComponent<Rigidbody>());
}

struct FreezeCase {
    const char* name;
    std::function<void(Rigidbody&)> set;
    // Each entry is 1 where the spin of 1 rad/s has to survive and 0 where it has to be stopped,
    // so it compares directly with the measured velocity.
    Vec3 spinLeft;  // which world axes may still turn (1) after a spin about all three
};

class FrozenRotation : public PhysicsScene, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenRotation, PhysicsTurnsTheBodyOnlyAboutFreeAxes) {
    GameObject& c = crate("Caixa", {0.0f, 50.0f, 0.0f});
    auto& rb = *c.getComponent<Rigidbody>();
    // Drag would wear down the spin on the free axes too and blur the difference from a frozen
    // one.
    rb.angularDrag = 0.0f;
    GetParam().set(rb);
    steps(1);
    // The spin is set after a first step, when the body has been built with its constraints, and
    // is read after one more, so what is checked is the outcome of a step and not the value just
    // written.
    rb.setAngularVelocity({1.0f, 1.0f, 1.0f});
    steps(1);
    const Vec3 w = rb.angularVelocity();
    const Vec3 left = GetParam().spinLeft;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(w[a], left[a], 1e-3f) << "axis " << a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenRotation,
    ::testing::Values(FreezeCase{"Free", [](Rigidbody&) {}, {1, 1, 1}},
                      FreezeCase{"FreezeRotation", [](Rigidbody& rb) { rb.freezeRotation = true; }, {0, 0, 0}},
                      FreezeCase{"OnlyY",
                                 [](Rigidbody& rb) { rb.constraints.rotationY = true; },
                                 {1, 0, 1}},
                      FreezeCase{"XAndZ",
                                 [](Rigidbody& rb) {
                                     rb.constraints.rotationX = true;
                                     rb.constraints.rotationZ = true;
                                 },
                                 {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, FrozenHeightHoldsAgainstGravity) {
    GameObject& c = crate("Caixa", {0.0f, 5.0f, 0.0f});
    auto& rb = *c.getComponent<Rigidbody>();
    rb.constraints.positionY = true;
    // A sideways push shows that only the height is held: 50 steps of 0.02 s at 1 m/s make 1 m
    // along X.
    rb.setVelocity({1.0f, 0.0f, 0.0f});
    steps(50);
    EXPECT_NEAR(c.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(c.transform().position().x, 1.0f, 0.02f) << "the free axes still move";
}

TEST_F(PhysicsScene, SceneFileFillsColliderAndBodyFields) {
    std::string error;
    // The floor's centre offset of -0.5 puts the top of its 1 m thickness at y = 0. The zone
    // reaches up to y = 2 and the sphere starts with its lowest point at 2.5, outside the zone, so
    // its fall has to produce an enter event.
    ASSERT_TRUE(loadText(*engine, R"({"objects": [
        {"id": "chao", "components": [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}]},
        {"id": "caixa", "transform": {"position": [0, 3, 0]}, "components": [
            {"type": "Rigidbody", "mass": 5, "constraints": ["FreezeRotation", "FreezePositionX"]},
            {"type": "SphereCollider", "radius": 0.5}]},
        {"id": "zona", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]}
    ]})", error)) << error;
    auto& rb = *world().find("caixa")->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass, 5.0f);
    // The single name FreezeRotation sets all three rotation flags, while FreezePositionX sets its
    // own axis and leaves Y free, as the fall below needs.
    EXPECT_TRUE(rb.constraints.rotationX && rb.constraints.rotationY && rb.constraints.rotationZ);
    EXPECT_TRUE(rb.constraints.positionX);
    EXPECT_FALSE(rb.constraints.positionY);
    EXPECT_TRUE(world().find("zona")->getComponent<BoxCollider>()->isTrigger);
    // Attached before the first step, so the recorded list starts with the sphere's entry.
    probe(*world().find("zona"), "z");
    steps(100);
    EXPECT_NEAR(world().find("caixa")->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(kinds("z")[0], "enter");
}

TEST_F(PhysicsScene, UnknownConstraintNameIsALoadError) {
    std::string error;
    EXPECT_FALSE(loadText(*engine, R"({"objects": [
        {"id": "caixa", "components": [{"type": "Rigidbody", "constraints": ["FreezeEverything"]}]}
    ]})", error));
    // The message has to name both the value that was not understood and the field it stands in,
    // so that whoever wrote the scene can find it.
    EXPECT_NE(error.find("FreezeEverything"), std::string::npos) << error;
    EXPECT_NE(error.find("constraints"), std::string::npos) << error;
}

TEST_F(PhysicsScene, BadShapeIsReportedOnceAndTheRestBuilds) {
    ground();
    GameObject& bad = object("Torta", {5.0f, 0.0f, 0.0f});
    // A width of zero gives a box with no volume, which cannot become a shape.
    box(bad, {0.0f, 1.0f, 1.0f});
    GameObject& c = crate("Caixa", {0.0f, 3.0f, 0.0f});
    steps(100);
    // The bad box is there through all 100 steps and still counts as one distinct failure. The
    // crate landing on the ground shows that the failure did not stop the other bodies from being
    // built.
    EXPECT_EQ(engine->failures().distinctFailures(), 1u);
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace av::test
