#include "platform/app/Locale.hpp"

#include <cstdlib>
#include <string_view>

namespace av {

std::string deviceLocale() {
    // POSIX order of precedence for the monetary category; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* raw = std::getenv(name);
        if (!raw || !*raw) continue;
        std::string_view value = raw;
        value = value.substr(0, value.find_first_of(".@"));
        if (value.empty() || value == "C" || value == "POSIX") return "pt_BR";
        return std::string(value);
    }
    return "pt_BR";
}

}  // namespace av
