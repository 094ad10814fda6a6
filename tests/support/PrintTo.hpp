#pragma once
// Table cases print by name in failure messages, not as bytes.
#include <concepts>
#include <ostream>

namespace av::test {

namespace {
// Unnamed, like the tables themselves, so that argument-dependent lookup finds it for a case
// type declared in a test's own unnamed namespace.
template <class Case>
    requires requires(const Case& c) { { c.name } -> std::convertible_to<const char*>; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}
}  // namespace

}  // namespace av::test
