/*
 * Turns scene JSON into field values and event bindings, finds type descriptions by name, and
 * carries out bound calls. A binding is read in two stages: readComponentReference resolves its
 * target, then the target's TypeInfo names the operation and the kind of argument the JSON must
 * hold. Binding::invoke repeats that lookup when the event fires and passes on the stored argument
 * or the value the event supplies. Bad input goes to ReadContext::fail, and the code after such a
 * call counts on it not returning. SharedField reads and writes plain memory through a kind tag
 * and a double.
 */
#include <cmath>
#include <cstdio>

#include "platform/schema/Binding.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/FieldCodec.hpp"

namespace av {

// The wording is meant to fit inside a sentence such as "needs a text as arg". The last return
// covers a value outside the enum.
const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::String: return "a text";
        case ArgKind::Int: return "a whole number";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Object: return "an object reference";
    }
    return "?";
}

// The casts are unchecked, so kind must match the real type behind address. A double holds every
// float and every 32-bit int exactly, so reading loses nothing.
double SharedField::get() const {
    switch (kind) {
        case Kind::Float: return *static_cast<float*>(address);
        case Kind::Int: return *static_cast<int*>(address);
        case Kind::Bool: return *static_cast<bool*>(address) ? 1.0 : 0.0;
        case Kind::AtomicBool: return static_cast<std::atomic<bool>*>(address)->load() ? 1.0 : 0.0;
    }
    return 0.0;
}

bool SharedField::fits(double value) const {
    switch (kind) {
        case Kind::Float: return fitsFloat(value);
        case Kind::Int: return fitsInt(value);
        case Kind::Bool:
        // A flag takes any number but NaN, the one value that does not equal itself.
        case Kind::AtomicBool: return value == value;
    }
    return false;
}

// Callers test fits first: casting a double beyond int's range is undefined, and NaN compares
// unequal to 0.0, so it would be stored as true.
void SharedField::set(double value) const {
    switch (kind) {
        case Kind::Float: *static_cast<float*>(address) = static_cast<float>(value); break;
        case Kind::Int: *static_cast<int*>(address) = static_cast<int>(value); break;
        case Kind::Bool: *static_cast<bool*>(address) = value != 0.0; break;
        case Kind::AtomicBool: static_cast<std::atomic<bool>*>(address)->store(value != 0.0); break;
    }
}

// Null when the name is unknown. The pointer leads into the fields vector, so adding a field may
// invalidate it.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Same contract as field: the first match wins, null means no such operation, and growing calls
// may invalidate the pointer.
const CallInfo* TypeInfo::call(std::string_view callName) const {
    for (const auto& c : calls)
        if (c.name == callName) return &c;
    return nullptr;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The first registration of a name wins and a repeat is dropped, even if its address or initial
// value differs.
void ComponentRegistry::addShared(SharedField field) {
    for (auto& f : shared_)
        if (f.qualifiedName == field.qualifiedName) return;
    shared_.push_back(field);
}

const SharedField* ComponentRegistry::shared(std::string_view qualifiedName) const {
    for (const auto& f : shared_)
        if (f.qualifiedName == qualifiedName) return &f;
    return nullptr;
}

// Each reset writes the initial value straight through set, with no fits test, so that value must
// already be in the field's range.
void ComponentRegistry::resetShared() const {
    for (const auto& f : shared_) f.reset();
}

// --- field readers ---

std::string describeJson(const Json& value) {
    std::string text = value.dump();
    // 37 characters plus three dots keep a shortened text at exactly 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Splits "@door#Light" into id "door" and type "Light". "@door" gives an empty type, which callers
// read as "no type named". The outputs may be overwritten even when the result is false.
bool parseReference(std::string_view text, std::string& id, std::string& type) {
    if (text.size() < 2 || text[0] != '@') return false;
    const auto hash = text.find('#');
    // The id starts after the '@', so its length is hash - 1: in "@door#Light" the '#' is at 5 and
    // the id has 4 characters.
    id = std::string(text.substr(1, hash == std::string_view::npos ? std::string_view::npos : hash - 1));
    type = hash == std::string_view::npos ? "" : std::string(text.substr(hash + 1));
    // "@#Light" passes the length test above but names no object.
    return !id.empty();
}

// Returns false for a wrong kind of value, so the caller can word the error, but reports a whole
// number out of range itself. 3 and 3.0 are both accepted; 3.5 gives false.
bool readWholeNumber(const Json& j, int& v, ReadContext& ctx) {
    if (!j.is_number()) return false;
    double wide = 0.0;
    // Unsigned goes first because is_number_integer is true for unsigned values too. Read as
    // signed, 18446744073709551615 would turn into -1 and look in range.
    if (j.is_number_unsigned()) {
        wide = static_cast<double>(j.get<Json::number_unsigned_t>());
    } else if (j.is_number_integer()) {
        wide = static_cast<double>(j.get<Json::number_integer_t>());
    } else {
        wide = j.get<double>();
        // Infinity and NaN skip the fraction test and are left to the range check.
        if (std::isfinite(wide) && wide != std::trunc(wide)) return false;
    }
    if (!fitsInt(wide)) ctx.fail("whole number out of range: " + j.dump());
    v = static_cast<int>(wide);
    return true;
}

// Fills count floats from a JSON list. With allowColour it also takes a hex text, and that path
// writes four floats whatever count says, so out needs room for four.
void readFloats(const Json& j, float* out, size_t count, bool allowColour, ReadContext& ctx) {
    if (allowColour && j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested as well because sscanf would accept shorter digit groups and ignore
        // trailing text. "#ff8000" gives 1, 0.502, 0 and, from the preset 255, alpha 1.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(j));
        out[0] = r / 255.0f, out[1] = g / 255.0f, out[2] = b / 255.0f, out[3] = a / 255.0f;
        return;
    }
    // A colour may leave out alpha.
    const bool sizeOk = j.is_array() && (j.size() == count || (allowColour && j.size() == 3));
    if (!sizeOk) ctx.fail("expected a list of " + std::to_string(count) + " numbers, got " + describeJson(j));
    for (size_t i = 0; i < count; ++i) {
        // Reached just for a colour list of three: index 3 has no entry and becomes an opaque
        // alpha.
        if (i >= j.size()) {
            out[i] = 1.0f;
            continue;
        }
        if (!j[i].is_number()) ctx.fail("expected a list of numbers, got " + describeJson(j));
        // The range is tested on the double, before the value is narrowed to float.
        if (!fitsFloat(j[i].get<double>())) ctx.fail("number out of range: " + j[i].dump());
        out[i] = j[i].get<float>();
    }
}

// Null gives an empty Ref. A text with a type part, "@id#Type", is refused, since an object and
// not one of its components is wanted.
Ref<GameObject> readObjectReference(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return {};
    std::string id, type;
    if (!j.is_string() || !parseReference(j.get<std::string>(), id, type) || !type.empty())
        ctx.fail("expected an object reference \"@id\" or null, got " + describeJson(j));
    return ctx.resolveObject(id).ref();
}

// Finds a component by "@id#Type" or "@id"; null gives nullptr. The predicate fits decides whether
// a candidate is of the wanted kind, and wanted is just its name for error texts.
Component* readComponentReference(const Json& j, ReadContext& ctx, const std::function<bool(Component*)>& fits,
                                  const std::string& wanted) {
    if (j.is_null()) return nullptr;
    std::string id, type;
    if (!j.is_string() || !parseReference(j.get<std::string>(), id, type))
        ctx.fail("expected a component reference \"@id#" + wanted + "\" or null, got " + describeJson(j));
    GameObject& object = ctx.resolveObject(id);
    // "@id" alone takes the first component of the wanted kind on that object.
    for (const auto& c : object.components()) {
        if (!type.empty() && c->typeName() != type) continue;
        if (fits(c.get())) return c.get();
        // A named type is a firm choice: if its first match does not fit, that is an error.
        // Without a name the search moves on to the next component.
        if (!type.empty()) ctx.fail("'" + j.get<std::string>() + "' is a " + type + ", not a " + wanted);
    }
    ctx.fail("object '" + id + "' has no " + (type.empty() ? wanted : type) + " component");
}

// Fills v step by step and checks the operation and its argument against the target's description,
// so a wrong name or kind shows up at load time and not when the event fires.
void FieldCodec<Binding>::read(const Json& j, Binding& v, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("call") || !j["call"].is_string())
        ctx.fail("expected a binding {\"target\": \"@id#Type\", \"call\": \"Name\"}, got " + describeJson(j));
    // A misspelt key such as "args" is reported here instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
            ctx.fail("unknown key '" + it.key() + "' in a binding");
    ctx.enter("target");
    // The predicate accepts any component, so a bare "@id" binds to the first one on the object.
    Component* target = readComponentReference(j["target"], ctx, [](Component*) { return true; }, "Type");
    ctx.leave();
    if (!target) ctx.fail("a binding needs a target");
    v.target = Ref<Component>(target);
    v.targetType = target->typeName();
    v.call = j["call"].get<std::string>();
    // A target without type information ends in the same "no operation" error as an unknown name.
    const CallInfo* call = target->typeInfo() ? target->typeInfo()->call(v.call) : nullptr;
    ctx.enter("call");
    if (!call) ctx.fail(v.targetType + " has no operation '" + v.call + "'");
    ctx.leave();
    v.hasArg = j.contains("arg");
    if (!v.hasArg) {
        // Only a number-taking call may go without: a slider hands it its value.
        if (call->arg != ArgKind::None && call->arg != ArgKind::Float)
            ctx.fail(v.targetType + "." + v.call + " needs " + argKindName(call->arg) + " as \"arg\"");
        return;
    }
    const Json& a = j["arg"];
    ctx.enter("arg");
    switch (call->arg) {
        // There is no break here: the case relies on fail not returning.
        case ArgKind::None: ctx.fail(v.targetType + "." + v.call + " takes no argument");
        case ArgKind::String:
            if (!a.is_string()) ctx.fail("expected a text argument, got " + describeJson(a));
            v.arg = a.get<std::string>();
            break;
        case ArgKind::Int:
        {
            int whole = 0;
            // The integer test is stricter than readWholeNumber, which would also take 3.0.
            if (!a.is_number_integer() || !readWholeNumber(a, whole, ctx))
                ctx.fail("expected a whole number argument, got " + describeJson(a));
            v.arg = whole;
            break;
        }
        case ArgKind::Float:
            if (!a.is_number()) ctx.fail("expected a number argument, got " + describeJson(a));
            if (!fitsFloat(a.get<double>())) ctx.fail("number out of range: " + a.dump());
            v.arg = a.get<float>();
            break;
        case ArgKind::Bool:
            if (!a.is_boolean()) ctx.fail("expected true or false as argument, got " + describeJson(a));
            v.arg = a.get<bool>();
            break;
        // Null is allowed here and stores an empty reference as the argument.
        case ArgKind::Object: v.arg = readObjectReference(a, ctx); break;
    }
    ctx.leave();
}

// The operation is looked up by name on each call, and a missing one throws. An argument from the
// scene takes precedence over dynamicValue.
void Binding::invoke(const Argument& dynamicValue) const {
    Component& c = target.get();
    const CallInfo* info = c.typeInfo() ? c.typeInfo()->call(call) : nullptr;
    if (!info) throw std::runtime_error(targetType + " has no operation '" + call + "'");
    if (hasArg) {
        info->invoke(c, arg);
    } else if (info->arg == ArgKind::Float) {
        // A slider at 0.7 passes 0.7 through; an event that carries no value passes 0.
        info->invoke(c, std::holds_alternative<std::monostate>(dynamicValue) ? Argument(0.0f) : dynamicValue);
    } else {
        // Any dynamicValue is dropped here, since the operation does not take a number.
        info->invoke(c, {});
    }
}

}  // namespace av
