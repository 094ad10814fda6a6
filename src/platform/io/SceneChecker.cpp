/*
 * Loads the scenes of a folder one at a time into throwaway engines and collects what is wrong as
 * lines of text. A first engine serves just to list the scene names; each scene then gets its own
 * engine and loader, and the type info of its components drives the field checks. A problem does
 * not stop the run, so one call reports on all the scenes.
 */
#include "platform/io/SceneChecker.hpp"

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

std::vector<std::string> checkScenes(const ComponentRegistry& registry, const std::filesystem::path& sceneFolder,
                                     const std::filesystem::path& configFile) {
    std::vector<std::string> problems;
    EngineOptions options;
    options.sceneFolder = sceneFolder;
    options.configFile = configFile;
    options.echoLog = false;
    Engine probe(registry, options);
    const auto names = probe.scenes().sceneNames();
    // With no names the loop below does not run, and this is the sole problem returned.
    if (names.empty()) problems.push_back("no scenes in " + sceneFolder.string());
    for (const auto& name : names) {
        // A fresh engine for each scene, so objects of the one before cannot count towards this
        // one.
        Engine engine(registry, options);
        SceneLoader loader(engine.world(), sceneFolder / "prefabs");
        std::string error;
        if (!loader.loadFile(engine.scenes().pathOf(name), error)) {
            problems.push_back("scene '" + name + "': " + error);
            // A failed load leaves no objects behind, so there is nothing further to check.
            continue;
        }
        bool hasData = false;
        for (const auto& object : engine.world().objects()) {
            // The tag and the component must sit on the same object.
            if (object->tag() == "DATA" && object->getComponent("DataGame")) hasData = true;
            for (const auto& component : object->components()) {
                const TypeInfo* info = component->typeInfo();
                if (!info) continue;
                const std::string where = "scene '" + name + "', object '" + object->name() + "', component " + info->name;
                for (const auto& field : info->fields) {
                    if (field.isReference && !field.optional) {
                        const auto targets = field.targets(*component);
                        // The index is shown for arrays only: an empty third entry of "wheels"
                        // reads "field wheels[2]: missing reference".
                        for (size_t i = 0; i < targets.size(); ++i)
                            if (!targets[i])
                                problems.push_back(where + ", field " + field.name +
                                                   (field.isArray ? "[" + std::to_string(i) + "]" : "") + ": missing reference");
                    }
                    if (field.isArray && field.count(*component) < field.minCount)
                        problems.push_back(where + ", field " + field.name + ": holds " +
                                           std::to_string(field.count(*component)) + " entries, needs at least " +
                                           std::to_string(field.minCount));
                }
            }
        }
        if (!hasData) problems.push_back("scene '" + name + "': no \"DATA\" object with DataGame, so it cannot start a run");
    }
    return problems;
}

}  // namespace av
