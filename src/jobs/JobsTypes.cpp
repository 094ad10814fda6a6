#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerJobsTypes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace av
