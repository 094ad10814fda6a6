#pragma once

namespace av {

class ComponentRegistry;

// Adds the jobs and the people in them.
void registerJobs(ComponentRegistry& registry);

}  // namespace av
