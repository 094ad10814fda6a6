// The scene loader on any text: one clear error or a loaded scene, never a crash.
#include "FuzzSupport.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/scene/World.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace av;
    static const auto engine = fuzz::quietEngine(fs::path(AVENIDA_SOURCE_DIR) / "scenes");
    SceneLoader loader(engine->world(), fs::path(AVENIDA_SOURCE_DIR) / "scenes" / "prefabs");
    std::string error;
    std::vector<GameObject*> created;
    if (loader.loadText(fuzz::text(data, size), "fuzz.json", error, &created)) engine->world().destroyImmediately(created);
    return 0;
}
