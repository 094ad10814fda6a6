// The trailer delivery job: draw, accept, load, finish, and the job-entry marker every frame.
#include <set>

#include "JobsFixture.hpp"
#include "customisation/Carretinhaengateeoficina.hpp"
#include "jobs/Trabalho.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

// Takes one Trabalho through draw, accept, load and finish, by pressing its buttons or calling its
// methods by name, and checks markers, positions and balance after each step. The current job is a
// static index into parallel lists, and every step reads it again, so a new draw halfway changes
// what the later steps use. The job flag is static too and decides whether the entry marker is
// rewritten each frame. The money goes into the shared DataGame::Result.
class DeliveryJobTest : public GameTest {
protected:
    DeliveryJobTest() {
        GameObject& o = make("Trabalhos");
        job = &o.addComponent<Trabalho>();
        job->localbuscarcarga = spots("buscar", 5);
        job->localentregarcarga = spots("entregar", 5);
        // Moves the delivery spots 500 along z, so that a pick-up spot can't pass for the delivery
        // spot of the same job.
        for (auto& s : job->localentregarcarga) s->translate(Vec3(0.0f, 0.0f, 500.0f));
        job->localdoscriptpegar = spot("guiaPegar", Vec3(-1.0f), Vec3(0.0f, 90.0f, 0.0f));
        job->localdoscriptlevar = spot("guiaLevar", Vec3(-2.0f));
        job->carretinha = make("CarretinhaTrabalho", nullptr, false).ref();
        job->cargas = objects("carga", 5, false);
        aceitar = &button("Aceitar");
        carregar = &button("Carregar");
        finalizar = &button("Finalizar");
        job->irtrabalhar = aceitar;
        job->pegarcarga = carregar;
        job->finalizarentrega = finalizar;
        job->mostrarbuscarcarga = &label("Buscar");
        job->mostrarlevarcarga = &label("Levar");
        job->mostrarvalor = &label("Valor");
        // All the lists share one index. Job 3, for example, goes from Usina to Estadio with load
        // 3 and pays 3100.
        job->ondevaibuscar = {"Porto", "Fazenda", "Mercado", "Usina", "Serraria"};
        job->ondevailevar = {"Centro", "Praia", "Shopping", "Estadio", "Aeroporto"};
        job->valoresfretes = {1500, 2200, 900, 3100, 1250};
        job->cuboentrarempregos = make("CuboEmpregos").ref();
        job->cubocompletarentrega = make("CuboEntrega", nullptr, false).ref();
        job->cuboengatar = make("CuboEngatar", nullptr, false).ref();
        job->CARRO = spot("Carro", Vec3(3.0f, 0.5f, -7.0f));
        // The first frame runs only once every reference is assigned, so the component never steps
        // half wired.
        frames();
    }

    // Draws until the job wanted comes up (the draw is the engine's seeded random).
    void sortear(int wanted) {
        // The i == 0 test forces at least one draw even when the static index already equals the
        // wanted job; otherwise labels and guide would not have been filled for it. The limit of
        // 1000 keeps a draw that never gives the job from looping for ever.
        for (int i = 0; i < 1000 && (i == 0 || Trabalho::trabalhoatual != wanted); ++i) call(*job, "buscartrabalho");
        ASSERT_EQ(Trabalho::trabalhoatual, wanted);
    }
    bool ativo(const Ref<GameObject>& o) const { return o->activeSelf(); }

    Trabalho* job;
    Button *aceitar, *carregar, *finalizar;
};

TEST_F(DeliveryJobTest, TheDrawCoversTheFiveJobsAndShowsTheDrawnOne) {
    std::set<int> drawn;
    // With five equally likely jobs, the chance that 300 draws miss one of them is negligible.
    for (int i = 0; i < 300; ++i) {
        call(*job, "buscartrabalho");
        const int t = Trabalho::trabalhoatual;
        drawn.insert(t);
        // at() throws on an index outside the list, so a draw beyond 0 to 4 fails here instead of
        // reading stray memory.
        ASSERT_EQ(job->mostrarbuscarcarga->text, job->ondevaibuscar.at(t));
        ASSERT_EQ(job->mostrarlevarcarga->text, job->ondevailevar.at(t));
        ASSERT_EQ(job->mostrarvalor->text, std::to_string(job->valoresfretes.at(t)));
        EXPECT_TRUE(near(job->localdoscriptpegar->position(), job->localbuscarcarga.at(t)->position()));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
    // The guide takes the spot's position only; its own heading stays.
    EXPECT_TRUE(sameRotation(job->localdoscriptpegar->rotation(), eulerToQuat(Vec3(0.0f, 90.0f, 0.0f))));
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_TRUE(ativo(job->cuboentrarempregos)) << "drawing shows or hides no marker";
    EXPECT_FALSE(ativo(job->cuboengatar));
}

TEST_F(DeliveryJobTest, AJobFromAcceptToPaymentThroughItsButtons) {
    // Starting from 100 shows that the payment is added to the balance and does not replace it.
    DataGame::Result = 100.0f;
    sortear(3);

    press(*aceitar);
    EXPECT_TRUE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_FALSE(ativo(job->cuboentrarempregos));
    EXPECT_TRUE(ativo(job->cuboengatar));
    EXPECT_FALSE(ativo(job->cubocompletarentrega)) << "moved to the delivery spot, still hidden";
    EXPECT_TRUE(near(job->cuboengatar->transform().position(), job->localbuscarcarga[3]->position()));
    EXPECT_TRUE(near(job->cubocompletarentrega->transform().position(), job->localentregarcarga[3]->position()));

    press(*carregar);
    EXPECT_TRUE(near(job->CARRO->position(), job->localbuscarcarga[3]->position()));
    // Loading gives the car the heading of the spot as well as its position, whereas the guide
    // moved by the draw keeps its own.
    EXPECT_TRUE(sameRotation(job->CARRO->rotation(), job->localbuscarcarga[3]->rotation()));
    EXPECT_TRUE(near(job->localdoscriptlevar->position(), job->localentregarcarga[3]->position()));
    EXPECT_TRUE(ativo(job->carretinha));
    EXPECT_EQ(shown(job->cargas), std::vector<int>{3});
    EXPECT_FALSE(ativo(job->cuboengatar));
    EXPECT_TRUE(ativo(job->cubocompletarentrega));
    // Loading pays nothing; the whole value comes with the finish.
    EXPECT_FLOAT_EQ(DataGame::Result, 100.0f);

    press(*finalizar);
    EXPECT_FLOAT_EQ(DataGame::Result, 100.0f + 3100.0f);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_TRUE(ativo(job->cuboentrarempregos));
    EXPECT_FALSE(ativo(job->carretinha));
    EXPECT_TRUE(shown(job->cargas).empty());
    EXPECT_FALSE(ativo(job->cubocompletarentrega));

    press(*finalizar);
    // The finish does not look at the job flag, which is already false here: 100 + 2 * 3100 =
    // 6300.
    EXPECT_FLOAT_EQ(DataGame::Result, 100.0f + 2 * 3100.0f) << "a second press pays again";
    EXPECT_EQ(failures(), 0u);
}

TEST_F(DeliveryJobTest, EveryStepReadsTheCurrentJobAfresh) {
    sortear(1);
    press(*aceitar);
    press(*carregar);
    sortear(4);
    press(*finalizar);
    EXPECT_FLOAT_EQ(DataGame::Result, 1250.0f) << "the new job's value is paid";
    // The finish hides the load of the current job, 4, which was never shown, so load 1 from the
    // loading step remains.
    EXPECT_EQ(shown(job->cargas), std::vector<int>{1}) << "the load shown at loading stays";
}

TEST_F(DeliveryJobTest, TheEntryMarkerFollowsTheLeisureTrailerOnlyWhileNoJobIsUnderWay) {
    // No job: the marker is the trailer flag's opposite, written again every frame.
    Carretinhaengateeoficina::condicaocarretinhapasseio = true;
    frames();
    EXPECT_FALSE(ativo(job->cuboentrarempregos));
    // Shows the marker by hand against the rule, to prove that it is written every frame and not
    // only when the trailer flag changes.
    job->cuboentrarempregos->setActive(true);
    frames();
    EXPECT_FALSE(ativo(job->cuboentrarempregos)) << "overridden on the next frame";
    Carretinhaengateeoficina::condicaocarretinhapasseio = false;
    frames();
    EXPECT_TRUE(ativo(job->cuboentrarempregos));

    // A job under way: hitching or unhitching leaves the marker alone.
    press(*aceitar);
    // The false in the middle is the telling case: with no job under way, that frame would show
    // the marker.
    for (bool engatada : {true, false, true}) {
        Carretinhaengateeoficina::condicaocarretinhapasseio = engatada;
        frames();
        EXPECT_FALSE(ativo(job->cuboentrarempregos));
    }

    // Finishing with the leisure trailer hitched: shown by the finish, hidden again next frame.
    call(*job, "finalizarfrete");
    EXPECT_TRUE(ativo(job->cuboentrarempregos));
    frames();
    EXPECT_FALSE(ativo(job->cuboentrarempregos));
}

TEST_F(DeliveryJobTest, AMissingLoadStopsTheFinishAfterTheStepsBeforeIt) {
    sortear(2);
    press(*aceitar);
    press(*carregar);
    world().destroy(*job->cargas[2]);
    // Lets the destruction take effect before the finish reaches for the load.
    frames();
    press(*finalizar);
    EXPECT_TRUE(ativo(job->cuboentrarempregos));
    EXPECT_FALSE(ativo(job->carretinha));
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f) << "stopped before payment";
    EXPECT_TRUE(ativo(job->cubocompletarentrega));
    // This fixes the order inside the finish: entry marker and trailer first, then the load, and
    // only after it the payment, the delivery marker and the job flag. A failure at the load
    // leaves the last three untouched.
    EXPECT_TRUE(Trabalho::condicaocarretinhatrabalho);
    EXPECT_EQ(failures(), 1u);
}

TEST_F(DeliveryJobTest, SharedValuesOutliveTheComponent) {
    sortear(4);
    press(*aceitar);
    world().destroy(job->gameObject());
    frames();
    // Index and flag are static members, so destroying the component does not touch them; only the
    // reset puts them back to 0 and false.
    EXPECT_EQ(Trabalho::trabalhoatual, 4);
    EXPECT_TRUE(Trabalho::condicaocarretinhatrabalho);
    resetSharedState();
    EXPECT_EQ(Trabalho::trabalhoatual, 0);
    EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
}

}  // namespace
}  // namespace av::test
