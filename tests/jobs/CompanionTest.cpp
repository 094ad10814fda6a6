// The companion and the place-bound panels and spots of the driving scene.
#include "JobsFixture.hpp"
#include "garage/SelectionCar.hpp"
#include "jobs/namorada.hpp"

namespace av::test {
namespace {

// Calls the companion's methods by name and checks her flag, her standing figure, the seated
// figures and the two markers after each step. Which seated figure is touched depends on the
// static SelectionCar::carroatual at the moment of the call, so the tests change that index
// between calls to play a change of car.
class CompanionTest : public GameTest {
protected:
    CompanionTest() {
        n = &make("Namorada").addComponent<namorada>();
        n->personagemempe = make("EmPe").ref();
        n->personagenscarro = objects("Sentada", 3, false);
        n->cuboentregar = make("CuboEntregar", nullptr, false).ref();
        n->cubopegar = make("CuboPegar").ref();
        // Indices count from 0, so car 1 goes with the second of the three seated figures.
        SelectionCar::carroatual = 1;
    }
    // on board, standing, seated figures shown, drop-off marker, pick-up marker
    void expectState(bool aBordo, std::vector<int> sentadas) {
        EXPECT_EQ(n->condicao, aBordo);
        EXPECT_EQ(n->personagemempe->activeSelf(), !aBordo);
        EXPECT_EQ(shown(n->personagenscarro), sentadas);
        EXPECT_EQ(n->cuboentregar->activeSelf(), aBordo);
        EXPECT_EQ(n->cubopegar->activeSelf(), !aBordo);
    }
    namorada* n;
};

TEST_F(CompanionTest, PickUpAndDropOff) {
    call(*n, "pegar");
    expectState(true, {1});
    call(*n, "pegar");
    expectState(true, {1});
    call(*n, "saircarro");
    expectState(true, {});
    call(*n, "entrarcarro");
    expectState(true, {1});
    call(*n, "deixar");
    expectState(false, {});
}

TEST_F(CompanionTest, GettingInAndOutDoNothingWhileSheIsNotOnBoard) {
    // With the flag false, leaving the car must not hide even a figure that is already showing.
    n->personagenscarro[1]->setActive(true);  // as a scene might have authored it
    call(*n, "saircarro");
    EXPECT_EQ(shown(n->personagenscarro), std::vector<int>{1});
    n->personagenscarro[1]->setActive(false);
    call(*n, "entrarcarro");
    EXPECT_TRUE(shown(n->personagenscarro).empty());
}

TEST_F(CompanionTest, ChangingCarsOnTheWayLeavesHerFigureInTheOldCar) {
    call(*n, "pegar");
    SelectionCar::carroatual = 2;
    call(*n, "entrarcarro");
    // Getting in shows the figure of car 2 without hiding that of car 1. Getting out and dropping
    // off then hide only index 2, so figure 1 remains.
    EXPECT_EQ(shown(n->personagenscarro), (std::vector<int>{1, 2}));
    call(*n, "saircarro");
    EXPECT_EQ(shown(n->personagenscarro), std::vector<int>{1});
    call(*n, "deixar");
    EXPECT_EQ(shown(n->personagenscarro), std::vector<int>{1});
    EXPECT_FALSE(n->condicao);
}

TEST_F(CompanionTest, NoCarYetStopsThePickUpAfterTheStandingFigure) {
    // -1 selects no seated figure. The standing figure is hidden before the index is used; the
    // call then fails once, before the flag is set.
    SelectionCar::carroatual = -1;
    call(*n, "pegar");
    EXPECT_FALSE(n->personagemempe->activeSelf());
    EXPECT_FALSE(n->cuboentregar->activeSelf());
    EXPECT_FALSE(n->condicao);
    EXPECT_EQ(failures(), 1u);
}

}  // namespace
}  // namespace av::test
