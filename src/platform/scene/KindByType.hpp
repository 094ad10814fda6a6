#pragma once
// What a component is, asked of its registered type once: a frame walks thousands of
// components, and a chain of dynamic_casts on each would cost more than the answer.
#include <unordered_map>

#include "platform/scene/Component.hpp"

namespace av {

struct TypeInfo;

template <class Kind>
class KindByType {
public:
    // CLASSIFY(component) -> Kind, called once a registered type (and every time for a
    // component made outside the registry, which has no type to remember it by).
    template <class Classify>
    Kind of(const Component& c, Classify&& classify) {
        const TypeInfo* type = c.typeInfo();
        if (!type) return classify(c);
        auto [it, added] = kinds_.try_emplace(type, Kind{});
        if (added) it->second = classify(c);
        return it->second;
    }

private:
    std::unordered_map<const TypeInfo*, Kind> kinds_;
};

}  // namespace av
