// The input loaded as the scene a run starts in, then twenty frames of it.
#include "FuzzSupport.hpp"
#include "platform/app/SceneManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace av;
    constexpr float kFrame = 1.0f / 60.0f;
    fuzz::writeFile(fuzz::scratch() / "Fuzz.json", data, size);
    auto engine = fuzz::quietEngine();
    fuzz::resetSharedFields(*engine);
    if (engine->scenes().loadNow("Fuzz"))
        for (int i = 0; i < 20 && !engine->application().quitRequested(); ++i) engine->frame(kFrame);
    engine->shutdown();
    return 0;
}
