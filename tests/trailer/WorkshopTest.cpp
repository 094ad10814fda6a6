// The trailer workshop: cargo choice, hitching to the car in use, the two views, and the hitch
// point that gives way to the delivery job.
#include "customisation/Carretinhaengateeoficina.hpp"
#include "garage/SelectionCar.hpp"
#include "jobs/JobsFixture.hpp"
#include "jobs/Trabalho.hpp"

namespace av::test {
namespace {

// Builds the workshop component over lists of plain scene objects, calls its operations by name
// and reads the result from which objects are left active. SelectionCar::carroatual picks the
// entry in the per-car lists at the moment of each call, while indexcargas picks the cargo kind
// and its preview. Hitching and browsing act within the call; the preview and the hitch point are
// written by the frame, so those tests run frames before they look.
constexpr int kCarros = 3;

class WorkshopTest : public GameTest {
protected:
    WorkshopTest() {
        w = &make("Oficina").addComponent<Carretinhaengateeoficina>();
        // Five previews against three kinds offered and four cargo lists: index 4 has a preview
        // but no cargo to show.
        w->Cargas = objects("previa", 5);
        w->Cameraoficina = make("CameraOficina", nullptr, false).ref();
        w->carretinhaloja = make("CarretinhaLoja").ref();
        w->canvascustomizar = make("CanvasCustomizar", nullptr, false).ref();
        w->cuboreceberengate = make("CuboEngate").ref();
        w->quantidadecargas = 3;
        w->carretinhas = objects("carretinha", kCarros, false);
        for (int k = 0; k < 4; ++k) cargas[k] = objects("carga" + std::to_string(k) + "_", kCarros, false);
        w->cargas0 = cargas[0];
        w->cargas1 = cargas[1];
        w->cargas2 = cargas[2];
        w->cargas3 = cargas[3];
        w->CamerasVeiculo = objects("camera", kCarros);
        w->CanvasVeiculo = objects("controles", kCarros);
        // The middle of three cars, so that a change to the wrong entry shows up on car 0 or 2.
        SelectionCar::carroatual = 1;
    }
    // The cargo kinds shown on car c's trailer.
    std::vector<int> cargaNoCarro(int c) const {
        std::vector<int> out;
        for (int k = 0; k < 4; ++k)
            if (cargas[k][c]->activeSelf()) out.push_back(k);
        return out;
    }
    Carretinhaengateeoficina* w;
    std::vector<Ref<GameObject>> cargas[4];
};

TEST_F(WorkshopTest, BrowsingStaysWithinTheKindsOffered) {
    struct Case {
        int start;
        const char* op;
        int end;
    };
    // Three kinds are offered, so the index runs from 0 to 2 and stops at either end instead of
    // wrapping round: Proximo from 2 stays at 2, Anterior from 0 stays at 0.
    const Case cases[] = {{2, "Proximo", 2}, {0, "Anterior", 0}, {1, "Proximo", 2}, {2, "Anterior", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " from " + std::to_string(c.start));
        w->indexcargas = c.start;
        call(*w, c.op);
        EXPECT_EQ(w->indexcargas, c.end);
        // Exactly one kind may be left: the cases share one fixture, so the cargo shown by the
        // case before has to be hidden again.
        EXPECT_EQ(cargaNoCarro(1), std::vector<int>{c.end}) << "the choice shows on the car's trailer";
    }
}

TEST_F(WorkshopTest, HitchingAndUnhitching) {
    w->indexcargas = 2;
    call(*w, "Engatar");
    EXPECT_TRUE(Carretinhaengateeoficina::condicaocarretinhapasseio);
    EXPECT_FALSE(w->carretinhaloja->activeSelf());
    EXPECT_EQ(shown(w->carretinhas), std::vector<int>{1});
    EXPECT_EQ(cargaNoCarro(1), std::vector<int>{2});

    call(*w, "desengatar");
    EXPECT_FALSE(Carretinhaengateeoficina::condicaocarretinhapasseio);
    EXPECT_TRUE(w->carretinhaloja->activeSelf());
    EXPECT_TRUE(shown(w->carretinhas).empty());
    EXPECT_TRUE(cargaNoCarro(1).empty());
    EXPECT_EQ(failures(), 0u);
}

TEST_F(WorkshopTest, UnhitchingAfterAChangeOfCarActsOnTheNewCar) {
    call(*w, "Engatar");
    SelectionCar::carroatual = 2;
    // Car 2 gets a trailer and cargo by hand, so that unhitching has something to hide there.
    w->carretinhas[2]->setActive(true);
    w->cargas0[2]->setActive(true);
    call(*w, "desengatar");
    EXPECT_EQ(shown(w->carretinhas), std::vector<int>{1}) << "the old car keeps its trailer";
    EXPECT_EQ(cargaNoCarro(1), std::vector<int>{0});
    EXPECT_TRUE(cargaNoCarro(2).empty());
}

TEST_F(WorkshopTest, AKindBeyondTheFourHidesTheCarsCargoButNotItsPreview) {
    w->indexcargas = 4;
    // All four kinds start shown, or the empty result below would prove nothing.
    for (int k = 0; k < 4; ++k) cargas[k][1]->setActive(true);
    call(*w, "Engatar");
    EXPECT_TRUE(cargaNoCarro(1).empty());
    frames();
    EXPECT_EQ(shown(w->Cargas), std::vector<int>{4});
}

TEST_F(WorkshopTest, ThePreviewAndTheHitchPointAreWrittenEveryFrame) {
    frames();
    EXPECT_EQ(shown(w->Cargas), std::vector<int>{0});
    EXPECT_TRUE(w->cuboreceberengate->activeSelf());
    call(*w, "Proximo");
    // A second preview switched on from outside has to be off again after the next frame, which
    // leaves only the chosen one.
    w->Cargas[3]->setActive(true);
    Trabalho::condicaocarretinhatrabalho = true;
    frames();
    EXPECT_EQ(shown(w->Cargas), std::vector<int>{1});
    EXPECT_FALSE(w->cuboreceberengate->activeSelf());
    // A second frame with the flag still set makes sure that the hitch point stays hidden and does
    // not alternate.
    frames();
    EXPECT_FALSE(w->cuboreceberengate->activeSelf());
    Trabalho::condicaocarretinhatrabalho = false;
    frames();
    EXPECT_TRUE(w->cuboreceberengate->activeSelf()) << "back in the first frame after the job";
}

TEST_F(WorkshopTest, CustomisingSwapsTheCarsViewForTheWorkshops) {
    call(*w, "Customizar");
    // Only entry 1, the car in use, is switched off; the other cars' cameras and controls are left
    // as they were.
    EXPECT_EQ(shown(w->CamerasVeiculo), (std::vector<int>{0, 2}));
    EXPECT_EQ(shown(w->CanvasVeiculo), (std::vector<int>{0, 2}));
    EXPECT_TRUE(w->canvascustomizar->activeSelf());
    EXPECT_TRUE(w->Cameraoficina->activeSelf());
    call(*w, "sairCustomizar");
    EXPECT_EQ(shown(w->CamerasVeiculo), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(shown(w->CanvasVeiculo), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(w->canvascustomizar->activeSelf());
    EXPECT_FALSE(w->Cameraoficina->activeSelf());
}

TEST_F(WorkshopTest, ACarWithoutATrailerStopsTheHitchBeforeTheFlag) {
    // The per-car lists hold indices 0 to 2, so index 3 fails on the first of them that Engatar
    // reaches. The shop's trailer and the flag are written after that point and keep their old
    // values, and the engine records one failure.
    SelectionCar::carroatual = kCarros;  // one past the per-car arrays
    call(*w, "Engatar");
    EXPECT_TRUE(w->carretinhaloja->activeSelf());
    EXPECT_FALSE(Carretinhaengateeoficina::condicaocarretinhapasseio);
    EXPECT_EQ(failures(), 1u);
}

}  // namespace
}  // namespace av::test
