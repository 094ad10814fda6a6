// `--check-scenes` on a folder holding the input as its one scene.
#include "FuzzSupport.hpp"
#include "platform/io/SceneChecker.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace av;
    fuzz::writeFile(fuzz::scratch() / "Fuzz.json", data, size);
    checkScenes(gameRegistry(), fuzz::scratch(), fs::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json");
    return 0;
}
