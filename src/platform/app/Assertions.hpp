#pragma once

namespace av {

// Whether the engine's library was compiled with its assert()s (no NDEBUG). The test builds
// must be, or a broken invariant would pass silently.
bool assertionsCompiledIn();

}  // namespace av
