// The town car's generated parts against its body type, for every body type of the catalogue:
// the door windows sit in the cabin's side and go down into the doors, and the boot lid hides
// the tallest sound box, a three-box body's low deck lid too.
#include "VehicleFixture.hpp"

#include <algorithm>
#include <set>

#include "garage/CarCatalogue.hpp"
#include "garage/SelectionCar.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"
#include "platform/ui/Widgets.hpp"

namespace av::test {
namespace {

class CarBodyShape : public DrivingTest {
protected:
    // The drawn mesh's corners in the car's own space, as the renderer places them.
    std::vector<Vec3> carSpace(GameObject& o) {
        const auto* shape = o.getComponent<MeshShape>();
        const auto mesh = shape ? ModelLibrary::find(shape->model) : nullptr;
        if (!mesh) {
            ADD_FAILURE() << o.name() << " draws no generated mesh";
            return {};
        }
        const Mat4 toCar = glm::inverse(car().transform().localToWorld()) * o.transform().localToWorld();
        std::vector<Vec3> out;
        for (const MeshVertex& v : mesh->vertices) out.push_back(Vec3(toCar * Vec4(v.position * shape->size, 1.0f)));
        return out;
    }
    // Each body type once, as the car in use, its first car of the catalogue.
    template <class Check>
    void forEachBodyType(Check check) {
        const CarCatalogue& catalogue = CarCatalogue::of(*engine);
        std::set<std::string> seen;
        for (int p = 0; p < catalogue.count(); ++p) {
            const CarBodyType& type = *catalogue.bodyType(catalogue.car(p)->bodyType);
            if (!seen.insert(type.name).second) continue;
            SelectionCar::carroatual = p;
            frames(*engine, 2);
            SCOPED_TRACE(type.name);
            check(type);
        }
        EXPECT_EQ(seen.size(), 6u);
    }
    void TearDown() override {
        SelectionCar::carroatual = chosenBefore_;
        DrivingTest::TearDown();
    }

private:
    int chosenBefore_ = SelectionCar::carroatual;
};

TEST_F(CarBodyShape, DoorWindowsSitInTheCabinsSideAndGoDownIntoTheDoors) {
    load();
    Slider& slider = component<Slider>(*engine, "SliderVidros");
    forEachBodyType([&](const CarBodyType& t) {
        const float belt = t.bodyHeight + t.body.y * 0.5f;
        const float front = t.cabinPosition.z + t.cabin.z * 0.5f, lean = std::min(t.glassLean.x, t.cabin.z * 0.5f);
        slider.setValue(slider.maxValue);
        frames(*engine, 1);
        for (const char* pane : {"VidroE", "VidroD"}) {
            // How far the closed pane stands out of the cabin's leaning side, ahead of the
            // windscreen's line or over the roof, above the belt (below it the door hides it):
            // nowhere.
            float out = -1.0f, ahead = -1.0f, over = -1.0f, top = -1.0f;
            for (const Vec3& v : carSpace(object(*engine, pane))) {
                if (v.y < belt) continue;
                const float up = std::min((v.y - belt) / t.cabin.y, 1.0f);
                out = std::max(out, std::abs(v.x) - (t.cabin.x * 0.5f - 0.1f * up));
                ahead = std::max(ahead, v.z - (front - lean * up));
                over = std::max(over, v.y - (belt + t.cabin.y));
                top = std::max(top, v.y);
            }
            EXPECT_LE(out, 0.0f) << pane << " stands out of the cabin's side";
            EXPECT_LE(ahead, 0.0f) << pane << " reaches past the windscreen";
            EXPECT_LE(over, 0.0f) << pane << " stands over the roof";
            EXPECT_GT(top, belt + t.cabin.y * 0.7f) << pane << " closes the window";
        }
        slider.setValue(slider.minValue);
        frames(*engine, 1);
        for (const char* pane : {"VidroE", "VidroD"}) {
            float top = -1.0f;
            for (const Vec3& v : carSpace(object(*engine, pane))) top = std::max(top, v.y);
            EXPECT_LE(top, belt + 0.01f) << pane << " open, down in the door";
        }
    });
}

TEST_F(CarBodyShape, TheBootLidHidesTheTallestBoxAndAThreeBoxBodysSitsLow) {
    load();
    for (int k = 0; k < 5; ++k) object(*engine, "Caixa0" + std::to_string(k)).setActive(k == 4);
    GameObject& tallest = object(*engine, "Caixa04");
    std::vector<float> box;
    ASSERT_TRUE(models::numbersAfter(tallest.getComponent<MeshShape>()->model, box, 3));
    forEachBodyType([&](const CarBodyType& t) {
        const float belt = t.bodyHeight + t.body.y * 0.5f;
        Vec3 low(1e9f), high(-1e9f);
        for (const Vec3& v : carSpace(object(*engine, "TampaPortaMalas"))) low = glm::min(low, v), high = glm::max(high, v);
        if (t.deckLid) {
            EXPECT_NEAR(high.y, belt + *t.deckLid, 0.01f) << "a deck lid";
            EXPECT_LT(high.y, belt + t.cabin.y * 0.6f) << "well below the roof, the rear window above it";
        }
        // The closed lid covers the box's every corner from above and behind.
        const Transform& at = tallest.transform();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const Vec3 corner = car().transform().inverseTransformPoint(at.transformPoint(Vec3(x, y, z) * Vec3(box[0], box[1], box[2])));
                    EXPECT_LT(corner.y, high.y - 0.01f);
                    EXPECT_LT(std::abs(corner.x), high.x);
                    EXPECT_GT(corner.z, low.z);
                    EXPECT_LT(corner.z, high.z);
                }
    });
}

}  // namespace
}  // namespace av::test
