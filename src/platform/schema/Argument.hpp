#pragma once
#include <string>
#include <variant>

#include "platform/scene/GameObject.hpp"

namespace av {

// The one optional argument of a bound operation.
enum class ArgKind { None, String, Int, Float, Bool, Object };

using Argument = std::variant<std::monostate, std::string, int, float, bool, Ref<GameObject>>;

const char* argKindName(ArgKind kind);

}  // namespace av
