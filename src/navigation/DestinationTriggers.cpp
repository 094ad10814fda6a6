#include "navigation/DestinationTriggers.hpp"

#include "jobs/Trabalho.hpp"
#include "navigation/GPS.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void AtivarGPS::describe(Schema<AtivarGPS>& s) {
    s.field("player", &AtivarGPS::player);
    s.field("gps", &AtivarGPS::gps);
    s.call("LigarGPS", &AtivarGPS::LigarGPS);
}

void AtivarGPS::LigarGPS(Ref<GameObject> destino) { gps->LigarGPS(player, std::move(destino)); }

void ExemploGPS::describe(Schema<ExemploGPS>& s) {
    s.field("origem", &ExemploGPS::origem);
    s.field("destino", &ExemploGPS::destino);
    s.field("gps", &ExemploGPS::gps);
    s.call("LoadGPS", &ExemploGPS::LoadGPS);
}

void ExemploGPS::start() { invoke("LoadGPS", kAtraso); }

void ExemploGPS::LoadGPS() { gps->LigarGPS(origem, destino); }

void ExemploGPStrabalho::describe(Schema<ExemploGPStrabalho>& s) {
    s.field("origem", &ExemploGPStrabalho::origem);
    s.field("destino", &ExemploGPStrabalho::destino).minCount(Trabalho::kTrabalhos);
    s.field("gps", &ExemploGPStrabalho::gps);
    s.call("LoadGPS", &ExemploGPStrabalho::LoadGPS);
}

void ExemploGPStrabalho::start() { invoke("LoadGPS", ExemploGPS::kAtraso); }

// The job number is read now, once: a later job does not re-route this scene.
void ExemploGPStrabalho::LoadGPS() {
    // A negative number turns into a huge index: out of range like any other bad one.
    gps->LigarGPS(origem, destino.at(static_cast<std::size_t>(Trabalho::trabalhoatual)));
}

}  // namespace av
