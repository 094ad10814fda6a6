#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the jobs and the people in them.
void registerJobs(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
