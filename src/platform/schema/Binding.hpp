#pragma once
#include <string>

#include "platform/schema/TypeInfo.hpp"

namespace av {

// A scene's link from a widget event to an operation of a component:
// {"target": "@garage#SelectionCar", "call": "Proximo", "arg": ...}.
struct Binding {
    Ref<Component> target;
    std::string targetType;
    std::string call;
    Argument arg;
    bool hasArg = false;

    // Runs the operation; a float-taking call without a fixed argument gets the dynamic value.
    void invoke(const Argument& dynamicValue = {}) const;
};

}  // namespace av
