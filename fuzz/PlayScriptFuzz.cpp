// The play-script reader on any text, with every subsystem's commands known.
#include <sstream>

#include "FuzzSupport.hpp"
#include "platform/play/PlayScript.hpp"
#include "support/GameRegistry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace av;
    static const auto engine = fuzz::quietEngine(fs::path(AVENIDA_SOURCE_DIR) / "scenes");
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    std::string error;
    script.parse(fuzz::text(data, size), "fuzz.play", error);
    return 0;
}
