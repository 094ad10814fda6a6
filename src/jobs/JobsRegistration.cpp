/*
 * Ties the job components to the names under which the registry knows them, then passes the
 * command table on to registerJobsCommands. Each string is spelled exactly like its class, so a
 * renamed class needs its string looked at too. Nothing is created or run here; both arguments are
 * only filled in. Trabalho is also added under the same name by registerJobsTypes, so the two
 * lists overlap.
 */
#include "jobs/JobsRegistration.hpp"

#include "jobs/JobsCommands.hpp"
#include "jobs/PERSONAGEMFEMININA.hpp"
#include "jobs/Trabalho.hpp"
#include "jobs/chamarcanvas.hpp"
#include "jobs/desvirar.hpp"
#include "jobs/guinchar.hpp"
#include "jobs/guincho.hpp"
#include "jobs/guincho2.hpp"
#include "jobs/guincholocal.hpp"
#include "jobs/namorada.hpp"
#include "jobs/scriptpersonagemfora.hpp"
#include "jobs/testegasolina.hpp"
#include "jobs/trabalhocaminhao.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerJobs(ComponentRegistry& registry, PlayCommands& commands) {
    registry.add<Trabalho>("Trabalho");
    registry.add<trabalhocaminhao>("trabalhocaminhao");
    registry.add<guincho>("guincho");
    registry.add<desvirar>("desvirar");
    registry.add<guincholocal>("guincholocal");
    registry.add<guincho2>("guincho2");
    registry.add<guinchar>("guinchar");
    registry.add<namorada>("namorada");
    registry.add<scriptpersonagemfora>("scriptpersonagemfora");
    registry.add<chamarcanvas>("chamarcanvas");
    registry.add<testegasolina>("testegasolina");
    registry.add<PERSONAGEMFEMININA>("PERSONAGEMFEMININA");
    registerJobsCommands(commands);
}

}  // namespace av
