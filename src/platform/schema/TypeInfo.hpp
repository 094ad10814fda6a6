#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/schema/Argument.hpp"

namespace av {

using Json = nlohmann::ordered_json;  // keeps key order, so tools can write files back unchanged
class ReadContext;
struct Binding;

// One public field of a component: how the scene file fills it and what the checker asks of it.
struct FieldInfo {
    std::string name;
    std::string typeDescription;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&)> write;
    // For reference fields: the objects the field points at (empty entries as null).
    std::function<std::vector<GameObject*>(const Component&)> targets;
    // For reference and array fields: how many entries the field holds (1 or 0 for a single reference).
    std::function<size_t(const Component&)> count;
    // For event fields (a widget's onClick): the operations the scene binds there.
    std::function<std::vector<const Binding*>(const Component&)> bindings;
    bool isReference = false;
    bool isArray = false;
    bool optional = false;  // an empty reference here is fine
    size_t minCount = 0;    // arrays must hold at least this many entries
};

// One bindable operation, with at most one argument.
struct CallInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Argument&)> invoke;
};

// A static shared field of the game, readable and writable by name from play scripts.
struct SharedField {
    std::string qualifiedName;  // "DataGame.Result"
    enum class Kind { Float, Int, Bool, AtomicBool } kind;
    void* address;
    double initial;  // process-start value
    double get() const;
    // Whether value is in the field's range; set() takes only such values.
    bool fits(double value) const;
    void set(double value) const;
    void reset() const { set(initial); }
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    uint8_t steps = kEveryStep;  // the per-frame steps the type overrides
    std::vector<FieldInfo> fields;
    std::vector<CallInfo> calls;

    const FieldInfo* field(std::string_view fieldName) const;
    const CallInfo* call(std::string_view callName) const;
};

}  // namespace av
