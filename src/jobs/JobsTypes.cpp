/*
 * Registers the Trabalho component alone, without the other jobs or commands.
 */
#include "jobs/Trabalho.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerJobsTypes(ComponentRegistry& registry) {
    registry.add<Trabalho>("Trabalho");
}

}  // namespace av
