/*
 * Demangles type names into readable text, falling back to the raw name.
 */
#include "platform/scene/Ref.hpp"

#include <cxxabi.h>

#include <cstdlib>

namespace av {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; freeing null is harmless.
    std::free(demangled);
    if (name.rfind("av::", 0) == 0) name.erase(0, 4);
    return name;
}

}  // namespace av
