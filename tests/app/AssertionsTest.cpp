#include <gtest/gtest.h>

#include "platform/app/Assertions.hpp"

namespace av {
namespace {

// A build type that appends -DNDEBUG after our -UNDEBUG would compile every assert away and
// still pass: the tests and the library under them must both keep theirs.
TEST(Assertions, AreCompiledIntoTheTestsAndTheLibrary) {
#ifdef NDEBUG
    ADD_FAILURE() << "this test program was compiled with NDEBUG";
#endif
    EXPECT_TRUE(assertionsCompiledIn()) << "the engine's library was compiled with NDEBUG";
}

}  // namespace
}  // namespace av
