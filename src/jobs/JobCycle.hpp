#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

// The cycle the delivery job and the truck freight share: draw a job, accept it, load at the
// pick-up spot, finish at the delivery spot and get paid. Each job type keeps its own job index
// and under-way flag (one copy for the whole game each) and passes them in; what it carries
// (the trailer, a truck body per job) it shows and hides itself around these steps.
class JobCycle : public Component {
public:
    std::vector<Ref<Transform>> localbuscarcarga;
    std::vector<Ref<Transform>> localentregarcarga;
    Ref<Transform> localdoscriptpegar;
    Ref<Transform> localdoscriptlevar;
    std::vector<Ref<GameObject>> cargas;
    Ref<Button> irtrabalhar;
    Ref<Button> pegarcarga;
    Ref<Button> finalizarentrega;
    Ref<Text> mostrarbuscarcarga;
    Ref<Text> mostrarlevarcarga;
    Ref<Text> mostrarvalor;
    std::vector<std::string> ondevaibuscar;
    std::vector<std::string> ondevailevar;
    std::vector<int> valoresfretes;
    Ref<GameObject> cuboentrarempregos;
    Ref<GameObject> cubocompletarentrega;
    Ref<GameObject> cuboengatar;
    Ref<Transform> CARRO;

    virtual void trabalhar() = 0;
    virtual void levardestino() = 0;
    virtual void finalizarfrete() = 0;

protected:
    // The shared fields, each job list holding at least `jobs` entries.
    template <class T>
    static void describeCycle(Schema<T>& s, int jobs);

    // The three buttons' steps, bound when the scene starts under the job type's name.
    void wireButtons(const char* type);
    // Draws job 0 ... count - 1 into `job` and shows where it goes and what it pays.
    void drawJob(int& job, int count);
    void accept(int job, bool& underWay);
    // Puts the car at the pick-up and shows the load on `carried` (the trailer, the truck body).
    void load(int job, GameObject& carried);
    void finish(int job, GameObject& carried, bool& underWay);
    // Drops the job under way unpaid: the markers back as before it was accepted.
    void cancel(int job, GameObject& carried, bool& underWay);
};

template <class T>
void JobCycle::describeCycle(Schema<T>& s, int jobs) {
    // The fields live here; the schema reads them through the job type.
    auto field = [&s](const char* name, auto JobCycle::*member) {
        using M = std::remove_reference_t<decltype(std::declval<JobCycle&>().*member)>;
        return s.field(name, static_cast<M T::*>(member));
    };
    field("localbuscarcarga", &JobCycle::localbuscarcarga).minCount(jobs);
    field("localentregarcarga", &JobCycle::localentregarcarga).minCount(jobs);
    field("localdoscriptpegar", &JobCycle::localdoscriptpegar);
    field("localdoscriptlevar", &JobCycle::localdoscriptlevar);
    field("cargas", &JobCycle::cargas).minCount(jobs);
    field("irtrabalhar", &JobCycle::irtrabalhar);
    field("pegarcarga", &JobCycle::pegarcarga);
    field("finalizarentrega", &JobCycle::finalizarentrega);
    field("mostrarbuscarcarga", &JobCycle::mostrarbuscarcarga);
    field("mostrarlevarcarga", &JobCycle::mostrarlevarcarga);
    field("mostrarvalor", &JobCycle::mostrarvalor);
    field("ondevaibuscar", &JobCycle::ondevaibuscar).minCount(jobs);
    field("ondevailevar", &JobCycle::ondevailevar).minCount(jobs);
    field("valoresfretes", &JobCycle::valoresfretes).minCount(jobs);
    field("cuboentrarempregos", &JobCycle::cuboentrarempregos);
    field("cubocompletarentrega", &JobCycle::cubocompletarentrega);
    field("cuboengatar", &JobCycle::cuboengatar);
    field("CARRO", &JobCycle::CARRO);
    s.call("trabalhar", &T::trabalhar);
    s.call("levardestino", &T::levardestino);
    s.call("finalizarfrete", &T::finalizarfrete);
}

}  // namespace av
