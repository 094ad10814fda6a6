// Scene objects: finds, components, children, keep across loads; transforms and the Euler convention.
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

// GoogleTest builds a new fixture for each test, so no objects carry over from one to the next.
// Tests build their trees by calling make(), and the order of those calls is part of what is
// tested, because finds answer in creation order. The references it returns point at objects held
// by the world and must not be used once the object is destroyed.
class Objects : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = makeEngine(folder.path());
    }
    World& world() { return engine->world(); }
    // Parenting with false keeps the local values as they are instead of the world pose, so a
    // position set on a child afterwards is read in its parent's space. The parent is attached
    // after the object exists, which means creation order and hierarchy stay independent of each
    // other.
    GameObject& make(const std::string& name, const std::string& tag = "Untagged", GameObject* parent = nullptr) {
        GameObject& o = world().createObject(name);
        o.setTag(tag);
        if (parent) o.setParent(parent, false);
        return o;
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, while the folder it was given still exists.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(Objects, FindByNameSeesActiveObjectsOnlyInCreationOrder) {
    // The inactive twin is made first on purpose. A find that ignored the active state would
    // return it, so getting the second twin shows that the inactive one was skipped and not just
    // that some twin was found.
    GameObject& hidden = make("twin");
    hidden.setActive(false);
    GameObject& shown = make("twin");
    GameObject& parent = make("parent");
    GameObject& underHidden = make("under", "Untagged", &parent);
    parent.setActive(false);
    EXPECT_EQ(world().find("twin"), &shown);
    EXPECT_EQ(world().find("under"), nullptr);  // its parent is inactive
    EXPECT_EQ(world().find("nobody"), nullptr);
    EXPECT_EQ(world().findIncludingInactive("twin"), &hidden);
    EXPECT_EQ(world().findIncludingInactive("under"), &underHidden);
    // The two answers differ here: the object's own switch is still on, but the parent's is off,
    // and the hierarchy answer combines them. Finds go by the combined one.
    EXPECT_FALSE(underHidden.activeInHierarchy());
    EXPECT_TRUE(underHidden.activeSelf());
}

TEST_F(Objects, FindByTagAndAllWithTag) {
    GameObject& a = make("a", "DATA");
    // Sits between a and b in creation order, so the expected list {a, b, nested} shows both that
    // it is skipped and that the rest keep their order. The nested object comes last because it
    // was made last, not because it is deeper.
    GameObject& off = make("off", "DATA");
    off.setActive(false);
    GameObject& b = make("b", "DATA");
    make("c", "Other");
    GameObject& holder = make("holder");
    GameObject& nested = make("nested", "DATA", &holder);
    EXPECT_EQ(world().findWithTag("DATA"), &a);
    EXPECT_EQ(world().findAllWithTag("DATA"), (std::vector<GameObject*>{&a, &b, &nested}));
    EXPECT_TRUE(world().findAllWithTag("None").empty());
    EXPECT_EQ(world().findWithTag("None"), nullptr);
    EXPECT_TRUE(a.compareTag("DATA"));
    // Tags are compared with regard to case.
    EXPECT_FALSE(a.compareTag("data"));
    // Switching off the holder takes nested out of the result although nested's own switch was not
    // touched.
    holder.setActive(false);
    EXPECT_EQ(world().findAllWithTag("DATA"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(make("fresh").tag(), "Untagged");
}

TEST_F(Objects, FirstComponentOfATypeOnActiveObjects) {
    GameObject& off = make("off");
    // This is the earliest Text in the world, so the world-wide finds below would return it if
    // they did not check that its object is active.
    Text& hiddenText = off.addComponent<Text>();
    off.setActive(false);
    GameObject& on = make("on");
    on.addComponent<Button>();
    Text& first = on.addComponent<Text>();
    Text& second = make("other").addComponent<Text>();
    EXPECT_EQ(world().findFirstComponent<Text>(), &first);
    EXPECT_EQ(world().findAllComponents<Text>(), (std::vector<Text*>{&first, &second}));
    EXPECT_EQ(world().findFirstComponent<Slider>(), nullptr);
    EXPECT_EQ(off.getComponent<Text>(), &hiddenText);  // on the object itself, active or not
    // The lookup by type name gives the same component as the template form, and a null pointer
    // when the object has none of that type.
    EXPECT_EQ(on.getComponent("Text"), &first);
    EXPECT_EQ(on.getComponent("Slider"), nullptr);
    EXPECT_EQ(first.typeName(), "Text");
    // Components of a disabled kind are still found; a disabled component is not "active and enabled".
    first.setEnabled(false);
    EXPECT_FALSE(first.isActiveAndEnabled());
}

// Active in the hierarchy is remembered between asks: every switch, every move to another
// parent, must reach what the children answer, however deep and whether asked before or not.
TEST_F(Objects, ActiveInHierarchyFollowsEverySwitchAndMoveBelowIt) {
    GameObject& root = make("root");
    GameObject& other = make("other");
    GameObject& middle = make("middle", "Untagged", &root);
    GameObject& leaf = make("leaf", "Untagged", &middle);
    // Packs three answers into one word: a capital means active in the hierarchy, a small letter
    // means not. "Rml" reads as root active, middle and leaf not.
    const auto seen = [&] {
        return std::string(root.activeInHierarchy() ? "R" : "r") + (middle.activeInHierarchy() ? "M" : "m") +
               (leaf.activeInHierarchy() ? "L" : "l");
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool askMiddleFirst;  // ask the middle before the leaf, or the leaf straight away
        std::string expected;
    };
    // The steps share one tree and build on each other, so their order cannot be changed without
    // working out the expected words again. By the last two, middle hangs under other and leaf
    // under root: root off gives "rMl", since middle no longer depends on root, and then root on
    // with leaf's own switch off gives "RMl".
    const std::vector<Step> steps = {
        {"all on", [] {}, false, "RML"},
        {"root off", [&] { root.setActive(false); }, false, "rml"},
        {"root on again", [&] { root.setActive(true); }, true, "RML"},
        {"middle off", [&] { middle.setActive(false); }, true, "Rml"},
        {"root off under a middle already off", [&] { root.setActive(false); }, false, "rml"},
        {"root on, middle still off", [&] { root.setActive(true); }, false, "Rml"},
        {"middle on", [&] { middle.setActive(true); }, false, "RML"},
        {"other off, middle moved under it", [&] { other.setActive(false), middle.setParent(&other, false); }, false, "Rml"},
        {"other on", [&] { other.setActive(true); }, true, "RML"},
        {"leaf moved back under the root, root off", [&] { leaf.setParent(&root, false), root.setActive(false); }, false, "rMl"},
        {"leaf off itself, root on", [&] { leaf.setActive(false), root.setActive(true); }, false, "RMl"},
    };
    for (const Step& step : steps) {
        step.act();
        // The answer is thrown away. The call makes the middle work out its state after the switch
        // and before seen() asks, so that an answer renewed in the middle cannot leave a stale one
        // in the leaf unnoticed.
        if (step.askMiddleFirst) (void)middle.activeInHierarchy();
        EXPECT_EQ(seen(), step.expected) << step.what;
    }
}

TEST_F(Objects, ChildrenByIndexAndOutOfRangeThrows) {
    GameObject& parent = make("parent");
    GameObject& c0 = make("c0", "Untagged", &parent);
    GameObject& c1 = make("c1", "Untagged", &parent);
    // Stops the test here on a wrong count, because child(0) and child(1) below throw when the
    // index is out of range.
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(&parent.child(0), &c0);
    EXPECT_EQ(&parent.child(1), &c1);
    EXPECT_THROW(parent.child(2), std::out_of_range);
    EXPECT_THROW(c0.child(0), std::out_of_range);
    EXPECT_EQ(parent.findChild("c1"), &c1);
    EXPECT_EQ(c1.parent(), &parent);
    // Re-parenting moves the child out of the old list.
    c0.setParent(&c1);
    // With c0 gone the list closes up, so c1 moves from index 1 to index 0.
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.child(0), &c1);
    EXPECT_EQ(&c1.child(0), &c0);
    // The chain is now parent, c1, c0. Hanging parent under c0 would close it into a loop, and a
    // walk up the parents would not end, so the call must throw and leave the tree as it was.
    EXPECT_THROW(parent.setParent(&c0), std::invalid_argument);  // would be its own ancestor
    // A null parent makes the object a root again and takes it out of c1's list.
    c0.setParent(nullptr);
    EXPECT_EQ(c0.parent(), nullptr);
    EXPECT_EQ(c1.childCount(), 0u);
}

TEST_F(Objects, GetComponentInParentLooksAtSelfThenUp) {
    GameObject& root = make("root");
    Button& rootButton = root.addComponent<Button>();
    GameObject& mid = make("mid", "Untagged", &root);
    Text& midText = mid.addComponent<Text>();
    GameObject& leaf = make("leaf", "Untagged", &mid);
    Text& leafText = leaf.addComponent<Text>();
    EXPECT_EQ(leaf.getComponentInParent<Text>(), &leafText);
    // Neither leaf nor mid has a Button, so the search climbs two levels to the root's. For Text,
    // the line before, it stops at leaf itself and does not reach mid's.
    EXPECT_EQ(leaf.getComponentInParent<Button>(), &rootButton);
    EXPECT_EQ(mid.getComponentInParent<Text>(), &midText);
    // The upward search does not look below its start: root has no Text of its own and no parent,
    // so the Texts on mid and leaf do not count. The downward search in the next line finds mid's,
    // the nearer of the two.
    EXPECT_EQ(root.getComponentInParent<Text>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Text>(), &midText);
    EXPECT_EQ(leafText.getComponent<Text>(), &leafText);
}

TEST_F(Objects, KeepAcrossLoadsSurvivesASceneLoadWhileEverythingElseGoes) {
    folder.scene("A", R"({"objects": [{"id": "a1", "name": "A1", "children": [{"id": "a2", "name": "A2"}]}]})");
    folder.scene("B", R"({"objects": [{"id": "b1", "name": "B1"}]})");
    ASSERT_TRUE(engine->scenes().loadNow("A"));
    GameObject& kept = make("Kept");
    GameObject& keptChild = make("KeptChild", "Untagged", &kept);
    GameObject& viaChild = make("ViaChild");
    GameObject& grandChild = make("GrandChild", "Untagged", &viaChild);
    grandChild.keepAcrossLoads();  // keeping a child keeps its root
    kept.keepAcrossLoads();
    // A Ref is taken and not a plain pointer, because the object is freed by the load and the test
    // must still be able to ask whether it is there.
    Ref<GameObject> a1 = world().find("A1")->ref();
    frames(*engine, 1);
    ASSERT_TRUE(engine->scenes().loadNow("B"));
    EXPECT_FALSE(a1.valid());
    EXPECT_EQ(world().find("A1"), nullptr);
    EXPECT_EQ(world().find("A2"), nullptr);
    EXPECT_EQ(world().find("Kept"), &kept);
    EXPECT_EQ(world().find("KeptChild"), &keptChild);
    EXPECT_EQ(world().find("ViaChild"), &viaChild);
    EXPECT_NE(world().find("B1"), nullptr);
    // The five are Kept, KeptChild, ViaChild, GrandChild and B1. A leftover from scene A, or a
    // kept child that was lost, would change the count even if the finds by name above missed it.
    EXPECT_EQ(world().objectCount(), 5u);
    // keepAcrossLoads() was called on the parent alone; the child answers yes through it.
    EXPECT_TRUE(keptChild.keptAcrossLoads());
    EXPECT_EQ(engine->scenes().activeScene(), "B");
}

// What a destructor may still look at: its object's earlier components and its parent. The
// world frees children before parents (also a child made first and parented later) and an
// object's components newest first, on a scene change, a loader's roll-back and at the end.
struct Goodbye : Component {
    // Points at a list outside the world. It is written to from the destructor without a null
    // check, so it has to be set before the object goes and the list has to outlive the engine.
    std::vector<std::string>* said = nullptr;
    std::string label;
    Goodbye* before = nullptr;  // an earlier component on the same object
    // Reads the earlier component's label and the parent's name while being destroyed. Both reads
    // are valid only if those two are freed later than this component, so the lines collected here
    // also depend on the order they describe.
    ~Goodbye() override {
        std::string line = label;
        if (before) line += " after " + before->label;
        if (GameObject* p = gameObject().parent()) line += " under " + p->name();
        said->push_back(line);
    }
};

TEST_F(Objects, ChildrenAndLaterComponentsAreFreedFirst) {
    for (const char* way : {"scene change", "roll-back", "world's end"}) {
        SCOPED_TRACE(way);
        std::vector<std::string> said;
        // Fills in the fields right after adding the component. The address passed as before is
        // kept until destruction, so components must stay where they are in memory when another is
        // added to the same object.
        const auto say = [&](GameObject& o, const std::string& label, Goodbye* before = nullptr) -> Goodbye& {
            auto& g = o.addComponent<Goodbye>();
            g.said = &said;
            g.label = label;
            g.before = before;
            return g;
        };
        // Declared after said, and a new engine for each of the three ways, so the list is still
        // there when the destructors write to it, even if the engine lives until the end of the
        // pass.
        auto own = makeEngine(folder.path());
        World& w = own->world();
        GameObject& early = w.createObject("Early");  // made first, put under the car below
        GameObject& car = w.createObject("Car");
        GameObject& wheel = w.createObject("Wheel");
        wheel.setParent(&car, false);
        early.setParent(&wheel, false);
        Goodbye& body = say(car, "body");
        say(car, "chooser", &body);
        say(wheel, "wheel");
        say(early, "early");
        if (std::string(way) == "scene change") w.destroyAllExceptKept();
        else if (std::string(way) == "roll-back") w.destroyImmediately({&early, &car, &wheel});
        else own.reset();
        // Early was created first but hangs deepest (Car, Wheel, Early), so it goes first. On the
        // car, chooser was added after body and goes before it. Car has no parent, hence no
        // "under" in its lines.
        EXPECT_EQ(said, (std::vector<std::string>{"early under Wheel", "wheel under Car", "chooser after body", "body"}));
        // After own.reset() the world is gone and w refers to nothing, so the count is asked only
        // while the engine exists.
        if (own) EXPECT_EQ(w.objectCount(), 0u);
    }
}

// --- Transforms ---

constexpr float kEps = 1e-5f;

// Compares axis by axis with an absolute tolerance, because turns by 90 degrees leave tiny
// remainders in float where the exact answer is 0. The text tells which of many checks failed, as
// the line number is this helper's.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// Both inputs must have unit length. The dot product is the cosine of half the angle between them,
// so a tolerance of 1e-5 accepts rotations up to about half a degree apart.
bool sameRotation(const Quat& a, const Quat& b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-5f; }

TEST_F(Objects, WorldAndLocalTransformsThroughAParentChain) {
    GameObject& root = make("root");
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalEulerAngles({0, 90, 0});
    root.transform().setLocalScale({2, 2, 2});
    GameObject& mid = make("mid", "Untagged", &root);
    mid.transform().setLocalPosition({1, 0, 0});
    GameObject& leaf = make("leaf", "Untagged", &mid);
    leaf.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalEulerAngles({90, 0, 0});

    // (0, 90, 0) turns +X to -Z and +Z to +X.
    expectNear(mid.transform().position(), {1, 2, 1}, "mid position");
    // Traced: in root space the leaf is at (1, 0, 1). Scaled by 2 that is (2, 0, 2), turned by the
    // root's yaw (2, 0, -2), and moved by (1, 2, 3) it becomes (3, 2, 1). Scale comes first, then
    // rotation, then translation.
    expectNear(leaf.transform().position(), {3, 2, 1}, "leaf position");
    expectNear(root.transform().forward(), {1, 0, 0}, "root forward");
    // The leaf's own (90, 0, 0) points its forward straight down, whatever the parent's yaw.
    expectNear(leaf.transform().forward(), {0, -1, 0}, "leaf forward");
    expectNear(leaf.transform().lossyScale(), {2, 2, 2}, "leaf scale");
    expectNear(leaf.transform().transformPoint({0, 0, 0}), leaf.transform().position(), "transformPoint");
    expectNear(root.transform().inverseTransformPoint(leaf.transform().position()), {1, 0, 1}, "inverse");

    // Setting world values writes the local ones through the chain.
    leaf.transform().setPosition({5, 2, 1});
    expectNear(leaf.transform().position(), {5, 2, 1}, "set world position");
    // The way back: (5, 2, 1) minus the root's position is (4, 0, -2), turned back (2, 0, 4),
    // halved (1, 0, 2), and minus mid's (1, 0, 0) leaves (0, 0, 2).
    expectNear(leaf.transform().localPosition(), {0, 0, 2}, "local after set");
    // The constructor takes w first, so this is the identity. To have no rotation in the world,
    // the leaf's local rotation must undo the root's 90 degrees of yaw, which is the -90 checked
    // below.
    leaf.transform().setRotation(Quat(1, 0, 0, 0));
    expectNear(leaf.transform().forward(), {0, 0, 1}, "world rotation reset");
    EXPECT_TRUE(sameRotation(leaf.transform().localRotation(), eulerToQuat({0, -90, 0})));

    // Re-parenting keeps the world pose by default, or the local values when asked.
    const Vec3 before = leaf.transform().position();
    leaf.setParent(nullptr);
    expectNear(leaf.transform().position(), before, "world pose kept");
    // As a root, the leaf had local values equal to its world ones. With false these numbers stay
    // and are now read in the root's space, so this time the world pose is what changes.
    leaf.setParent(&root, false);
    expectNear(leaf.transform().localPosition(), before, "local kept");
}

// The world matrix of an object worked out afresh from the local values up its chain.
Mat4 freshWorld(const GameObject& o) {
    const Transform& t = o.transform();
    // With column vectors the rightmost factor acts first: scale, then rotate, then translate. The
    // parent's matrix goes on the left for the same reason.
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.0f), t.localScale());
    return o.parent() ? freshWorld(*o.parent()) * local : local;
}

// World values are remembered between asks: each change of a transform or of one above it,
// and each move to another parent, reaches the grandchild's answer, asked before or not.
TEST_F(Objects, WorldPoseFollowsEveryChangeAboveIt) {
    GameObject& root = make("root");
    GameObject& other = make("other");
    other.transform().setLocalPosition({0, 10, 0});
    GameObject& mid = make("mid", "Untagged", &root);
    mid.transform().setLocalPosition({1, 0, 0});
    GameObject& leaf = make("leaf", "Untagged", &mid);
    leaf.transform().setLocalPosition({0, 0, 1});
    // The changes add up, each starting from the pose the one before left. The leaf starts at (1,
    // 0, 1); root moved puts it at (1, 0, 6), root turned at (1, 0, 4), root scaled at (2, 0, 3).
    // No expected numbers are listed because freshWorld() works them out after each change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moved", [&] { root.transform().setLocalPosition({0, 0, 5}); }},
        {"root turned", [&] { root.transform().setLocalEulerAngles({0, 90, 0}); }},
        {"root scaled", [&] { root.transform().setLocalScale({2, 2, 2}); }},
        {"middle set in world space", [&] { mid.transform().setPosition({0, 0, 0}); }},
        {"middle turned in world space", [&] { mid.transform().setRotation(eulerToQuat({0, 45, 0})); }},
        {"root turned on", [&] { root.transform().rotate(kUp, 90.0f); }},
        {"middle moved to the other root", [&] { mid.setParent(&other, false); }},
        {"the other root moved", [&] { other.transform().setPosition({3, 0, 0}); }},
        {"middle back, keeping its world pose", [&] { mid.setParent(&root); }},
    };
    for (const auto& [what, change] : changes) {
        (void)mid.transform().position();  // asked before the change, so each has something to forget
        (void)leaf.transform().rotation();
        change();
        const Mat4 expected = freshWorld(leaf);
        // Column 3 of the matrix holds the translation. For the direction below, w = 0 leaves the
        // translation out and normalizing removes the scale.
        expectNear(leaf.transform().position(), Vec3(expected[3]), what);
        expectNear(leaf.transform().forward(), glm::normalize(Vec3(expected * Vec4(kForward, 0.0f))), what);
    }
}

// A point taken into an object's own space, and a world position written through its
// parents, against the inverse of the world matrix worked out afresh: also under parents
// scaled unevenly and turned, whose world matrix shears.
TEST_F(Objects, WorldPointsTakenBackThroughTheChain) {
    struct Level {
        Vec3 position, degrees, scale;
    };
    // Levels are listed from the outermost object inward, each with local values.
    const std::vector<std::pair<const char*, std::vector<Level>>> chains = {
        {"one object", {{{1, 2, 3}, {10, 20, 30}, {1, 1, 1}}}},
        {"even scale", {{{1, 2, 3}, {0, 90, 0}, {2, 2, 2}}, {{0, 0, 1}, {90, 0, 0}, {1, 1, 1}}}},
        {"uneven scale under a turn",
         {{{5, -1, 2}, {0, 30, 0}, {1, 3, 0.5f}}, {{1, 0, 2}, {45, 0, 10}, {2, 1, 1}}, {{0.5f, 1, -1}, {0, -60, 20}, {1, 1, 4}}}},
        {"mirrored", {{{0, 1, 0}, {0, 0, 0}, {-1, 1, 1}}, {{2, 0, 0}, {0, 45, 0}, {1, 1, 1}}}},
    };
    for (const auto& [what, levels] : chains) {
        GameObject* parent = nullptr;
        for (const Level& l : levels) {
            GameObject& o = make(what, "Untagged", parent);
            o.transform().setLocalPosition(l.position);
            o.transform().setLocalEulerAngles(l.degrees);
            o.transform().setLocalScale(l.scale);
            parent = &o;
        }
        // After the loop parent is the innermost object, so a chain needs at least one level or
        // this would go through a null pointer.
        const Transform& leaf = parent->transform();
        const Mat4 toLocal = glm::inverse(freshWorld(*parent));
        for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, -2, 7), Vec3(-40, 5, 12)}) {
            const Vec3 expected = Vec3(toLocal * Vec4(p, 1.0f));
            const Vec3 got = leaf.inverseTransformPoint(p);
            // The allowed error grows with the size of the answer, as float error does: a point 9
            // units from the origin may be off by 1e-4 * 10 = 0.001.
            EXPECT_LT(glm::distance(got, expected), 1e-4f * (1.0f + glm::length(expected))) << what;
            expectNear(leaf.transformPoint(got), p, what);
        }
        GameObject& child = make("child", "Untagged", parent);
        child.transform().setPosition({4, 5, 6});
        expectNear(child.transform().position(), {4, 5, 6}, what);
    }
}

TEST(EulerConvention, NinetyAboutXTurnsForwardStraightDown) {
    // A positive angle about X takes +Z to -Y, so positive pitch looks down.
    expectNear(eulerToQuat({90, 0, 0}) * kForward, {0, -1, 0}, "(90,0,0) forward");
    expectNear(eulerToQuat({-90, 0, 0}) * kForward, {0, 1, 0}, "(-90,0,0) forward");
    expectNear(eulerToQuat({0, 90, 0}) * kForward, {1, 0, 0}, "(0,90,0) forward");
    expectNear(eulerToQuat({0, 0, 90}) * kRight, {0, 1, 0}, "(0,0,90) right");
    expectNear(eulerToQuat({0, 0, 90}) * kForward, {0, 0, 1}, "(0,0,90) forward stays");
}

TEST(EulerConvention, OrderIsRyTimesRxTimesRz) {
    const std::vector<Vec3> angles = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {30, 45, 60}, {-20, 170, 5}, {80, -100, 250}};
    for (const Vec3& a : angles) {
        // Read from the right: a vector is turned about Z first, then X, then Y. Angles about a
        // single axis come out the same in any order, so it is the mixed entries of the table that
        // pin the order down.
        const Quat expected = angleAxis(a.y, kUp) * angleAxis(a.x, kRight) * angleAxis(a.z, kForward);
        EXPECT_TRUE(sameRotation(eulerToQuat(a), expected)) << a.x << "," << a.y << "," << a.z;
    }
    // Not another order: Rx * Ry * Rz differs for (30, 45, 60).
    EXPECT_FALSE(sameRotation(eulerToQuat({30, 45, 60}),
                              angleAxis(30, kRight) * angleAxis(45, kUp) * angleAxis(60, kForward)));
}

TEST(EulerConvention, QuatToEulerRoundTrip) {
    struct Case {
        Vec3 in;
        Vec3 out;  // in [0, 360)
    };
    // The inputs keep X strictly between -90 and 90, where the three angles can be read back
    // uniquely. Others are wrapped into range: 720 becomes 0 and -90 becomes 270.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},         {{30, 0, 0}, {30, 0, 0}},         {{-30, 0, 0}, {330, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},       {{0, -45, 0}, {0, 315, 0}},       {{0, 0, 60}, {0, 0, 60}},
        {{30, 45, 60}, {30, 45, 60}},   {{10, 200, 300}, {10, 200, 300}}, {{-80, 359, 1}, {280, 359, 1}},
        {{45, 720, -90}, {45, 0, 270}}, {{89, 10, 20}, {89, 10, 20}},
    };
    for (const auto& c : cases) {
        const Vec3 e = quatToEuler(eulerToQuat(c.in));
        SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y) + "," + std::to_string(c.in.z));
        for (int i = 0; i < 3; ++i) {
            // Measures the distance around the circle. An angle of 359.9999 where 0 is expected
            // differs by 359.9999, but 360 minus that is 0.0001 and passes. The range is checked
            // separately below, since this measure alone would accept 360 for 0.
            float d = std::fmod(std::fabs(e[i] - c.out[i]), 360.0f);
            EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i << " gave " << e[i];
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(sameRotation(eulerToQuat(e), eulerToQuat(c.in)));
    }
    // Straight up or down the angles are not unique, but the rotation comes back the same.
    for (const Vec3 a : {Vec3{90, 30, 40}, Vec3{-90, 10, 0}, Vec3{90, 0, 0}}) {
        // At 90 degrees of pitch the Y and Z turns act about the same line, so many pairs give one
        // rotation. That is why the rotations are compared here and not the angles.
        const Vec3 e = quatToEuler(eulerToQuat(a));
        EXPECT_TRUE(sameRotation(eulerToQuat(e), eulerToQuat(a))) << a.x << "," << a.y << "," << a.z;
    }
}

TEST_F(Objects, TransformEulerAnglesReadBackInDegrees) {
    GameObject& o = make("o");
    o.transform().setLocalEulerAngles({10, 20, 30});
    expectNear(o.transform().localEulerAngles(), {10, 20, 30}, "local euler");
    GameObject& child = make("child", "Untagged", &o);
    child.transform().setLocalEulerAngles({0, 0, 0});
    expectNear(child.transform().eulerAngles(), {10, 20, 30}, "world euler of an unrotated child");
    o.transform().rotate(kUp, 90);  // about its own up
    // A turn about the object's own axis is multiplied on the right. On the left it would be a
    // turn about the parent's up, which differs here because the object is already tilted.
    EXPECT_TRUE(sameRotation(o.transform().localRotation(), eulerToQuat({10, 20, 30}) * angleAxis(90, kUp)));
}

}  // namespace
}  // namespace av::test
