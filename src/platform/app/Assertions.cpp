/*
 * NDEBUG is tested as this unit compiles, not the caller's.
 */
#include "platform/app/Assertions.hpp"

namespace av {

bool assertionsCompiledIn() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace av
