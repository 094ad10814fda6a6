// Truck freight jobs: the delivery cycle with a scene-set job count, a body per job, the kind
// of load, the sound system put away while loaded, and shared values of their own.
#include <set>

#include "JobsFixture.hpp"
#include "customisation/Carretinhaengateeoficina.hpp"
#include "jobs/Trabalho.hpp"
#include "jobs/trabalhocaminhao.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// A complete truck scene with three jobs. The tests follow one path: a draw picks the job index,
// accepting sets the job flag, loading shows the body and load of that index, and finishing pays.
// The index and the flag are static, so they are read through the class and not through the
// object.
class TruckJobTest : public GameTest {
protected:
    TruckJobTest() {
        truck = &make("Caminhao").addComponent<trabalhocaminhao>();
        const int n = 3;
        truck->quantidadetrabalho = n;
        // The lists hold one entry more than the job count. That last entry, "Nunca" with a price
        // of 999999, must never be drawn; it would be if the draw went by list length.
        truck->localbuscarcarga = spots("buscar", n + 1);
        truck->localentregarcarga = spots("entregar", n + 1);
        truck->localdoscriptpegar = spot("guiaPegar", Vec3(0.0f));
        truck->localdoscriptlevar = spot("guiaLevar", Vec3(0.0f));
        // Bodies and loads start inactive, so whatever shown() lists later was switched on by the
        // job.
        truck->carrocerias = objects("carroceria", n + 1, false);
        truck->cargas = objects("carga", n + 1, false);
        aceitar = &button("Aceitar");
        carregar = &button("Carregar");
        finalizar = &button("Finalizar");
        truck->irtrabalhar = aceitar;
        truck->pegarcarga = carregar;
        truck->finalizarentrega = finalizar;
        truck->mostrarbuscarcarga = &label("Buscar");
        truck->mostrarlevarcarga = &label("Levar");
        truck->mostrarvalor = &label("Valor");
        truck->mostrartipodecargas = &label("Tipo");
        truck->ondevaibuscar = {"Porto", "Fazenda", "Mina", "Nunca"};
        truck->ondevailevar = {"Centro", "Silo", "Usina", "Nunca"};
        truck->tipodecargas = {"Conteiner", "Graos", "Minerio", "Nunca"};
        truck->valoresfretes = {4000, 5500, 7000, 999999};
        truck->cuboentrarempregos = make("CuboEmpregos").ref();
        truck->cubocompletarentrega = make("CuboEntrega", nullptr, false).ref();
        truck->cuboengatar = make("CuboEngatar", nullptr, false).ref();
        // This start point matches none of the pick-up places, so the move made on loading can be
        // seen.
        truck->CARRO = spot("Caminhao", Vec3(1.0f));
        truck->SOMS = make("Soms").ref();
        // Frames run only once the references above are set, so the component's frame code finds
        // them filled.
        frames();
    }
    void sortear(int wanted) {
        // The draw is random, so it is repeated until the wanted job comes up. The test on i == 0
        // forces at least one draw even if the static index already matches, and the limit of 1000
        // makes an index that cannot be drawn fail instead of looping forever.
        for (int i = 0; i < 1000 && (i == 0 || trabalhocaminhao::trabalhoatual != wanted); ++i)
            call(*truck, "buscartrabalho");
        ASSERT_EQ(trabalhocaminhao::trabalhoatual, wanted);
    }

    trabalhocaminhao* truck;
    Button *aceitar, *carregar, *finalizar;
};

TEST_F(TruckJobTest, TheDrawStaysBelowTheSceneCount) {
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        call(*truck, "buscartrabalho");
        const int t = trabalhocaminhao::trabalhoatual;
        drawn.insert(t);
        // Checked after every draw, so a label still showing the previous job is caught.
        ASSERT_EQ(truck->mostrartipodecargas->text, truck->tipodecargas.at(t));
        ASSERT_EQ(truck->mostrarvalor->text, std::to_string(truck->valoresfretes.at(t)));
    }
    // An exact match works both ways: 3 was never drawn, and each of 0, 1 and 2 came up at least
    // once.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Trabalho::trabalhoatual, 0) << "the delivery job's index is not touched";
}

TEST_F(TruckJobTest, LoadingSwapsTheSoundSystemForTheJobsBodyAndLoad) {
    // The truck has no job 4, so if the two classes shared one index, the draw below would change
    // this value.
    Trabalho::trabalhoatual = 4;
    DataGame::Result = -500.0f;
    sortear(2);
    press(*aceitar);
    EXPECT_TRUE(trabalhocaminhao::condicaocarretinhatrabalho);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_FALSE(truck->cuboentrarempregos->activeSelf());

    press(*carregar);
    EXPECT_EQ(shown(truck->carrocerias), std::vector<int>{2});
    EXPECT_EQ(shown(truck->cargas), std::vector<int>{2});
    EXPECT_FALSE(truck->SOMS->activeSelf());
    // Place 2 of the helper stands at (20, 0, 102) and is turned by 30 degrees, so both position
    // and heading must be taken over.
    EXPECT_TRUE(near(truck->CARRO->position(), truck->localbuscarcarga[2]->position()));
    EXPECT_TRUE(sameRotation(truck->CARRO->rotation(), truck->localbuscarcarga[2]->rotation()));
    EXPECT_TRUE(truck->cubocompletarentrega->activeSelf());

    press(*finalizar);
    EXPECT_TRUE(shown(truck->carrocerias).empty());
    EXPECT_TRUE(shown(truck->cargas).empty());
    EXPECT_TRUE(truck->SOMS->activeSelf());
    // The full price is added to a negative balance: -500 and 7000 give 6500.
    EXPECT_FLOAT_EQ(DataGame::Result, -500.0f + 7000.0f);
    EXPECT_FALSE(trabalhocaminhao::condicaocarretinhatrabalho);
    EXPECT_TRUE(truck->cuboentrarempregos->activeSelf());
    EXPECT_EQ(Trabalho::trabalhoatual, 4);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_EQ(failures(), 0u);
}

// Given up on the way: nothing paid, the markers and the sound system as before the accept.
TEST_F(TruckJobTest, CancellingDropsTheLoadUnpaid) {
    DataGame::Result = 300.0f;
    call(*truck, "cancelarfrete");
    EXPECT_TRUE(truck->cuboentrarempregos->activeSelf()) << "nothing under way: nothing to cancel";
    // Job 1 would pay 5500, so the unchanged 300 at the end shows that nothing was paid.
    sortear(1);
    press(*aceitar);
    press(*carregar);
    // Cancelled after loading, when the body and load are shown and the sound system is off, so
    // there is the most to undo.
    call(*truck, "cancelarfrete");
    EXPECT_FALSE(trabalhocaminhao::condicaocarretinhatrabalho);
    EXPECT_TRUE(shown(truck->carrocerias).empty());
    EXPECT_TRUE(shown(truck->cargas).empty());
    EXPECT_TRUE(truck->SOMS->activeSelf());
    EXPECT_TRUE(truck->cuboentrarempregos->activeSelf());
    EXPECT_FALSE(truck->cuboengatar->activeSelf());
    EXPECT_FALSE(truck->cubocompletarentrega->activeSelf());
    EXPECT_FLOAT_EQ(DataGame::Result, 300.0f);
    EXPECT_EQ(failures(), 0u);
}

TEST_F(TruckJobTest, TheLeisureTrailerDoesNotHideTheTruckJobs) {
    Carretinhaengateeoficina::condicaocarretinhapasseio = true;
    // Several frames pass so that code run every frame would have had time to hide the job marker.
    frames(3);
    EXPECT_TRUE(truck->cuboentrarempregos->activeSelf());
}

}  // namespace
}  // namespace av::test
