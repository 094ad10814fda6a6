/*
 * Maps each supported C++ field type to a codec that checks and reads its JSON, writes it back and
 * names the expected form for messages. The compiler picks the codec from the field's type, and
 * lists and records call the codecs of their elements, so nested data needs no extra code. Bad
 * input ends in ctx.fail, which throws and does not return, so the lines after a check can rely on
 * it. Containers enter and leave each element around its read to keep errors located.
 */
#pragma once
// How each field type is read from, and written to, a scene file.
#include <atomic>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/schema/Binding.hpp"
#include "platform/schema/ReadContext.hpp"

namespace av {

// The second parameter lets a specialisation join by condition, as the ones for component
// references and for records do.
template <class T, class = void>
struct FieldCodec;  // undefined: a field of an unsupported type does not compile

template <class R> class RecordSchema;
// The record type is erased here: the void pointers must point to the same record type whose
// schema made the field.
struct RecordField {
    std::string name;
    std::function<void(void*, const Json&, ReadContext&)> read;
    std::function<Json(const void*)> write;
};

std::string describeJson(const Json& value);
// A JSON number with no fraction, read as an int: false when it is not one, a failure of
// ctx when it does not fit (never a wrapped value).
bool readWholeNumber(const Json& j, int& v, ReadContext& ctx);

template <>
struct FieldCodec<float> {
    static std::string name() { return "number"; }
    static void read(const Json& j, float& v, ReadContext& ctx) {
        if (!j.is_number()) ctx.fail("expected a number, got " + describeJson(j));
        // Tested as a double before narrowing, so a number such as 1e300 is refused here and v
        // keeps its old value.
        if (!fitsFloat(j.get<double>())) ctx.fail("number out of range: " + j.dump());
        v = j.get<float>();
    }
    static Json write(const float& v) { return v; }
};

template <>
struct FieldCodec<int> {
    static std::string name() { return "whole number"; }
    static void read(const Json& j, int& v, ReadContext& ctx) {
        // Two kinds of failure: 2.5 gives false and is reported here, while a whole number too big
        // for an int has already failed inside readWholeNumber.
        if (!readWholeNumber(j, v, ctx)) ctx.fail("expected a whole number, got " + describeJson(j));
    }
    static Json write(const int& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static std::string name() { return "true or false"; }
    static void read(const Json& j, bool& v, ReadContext& ctx) {
        // Nothing is converted: 0, 1 and "true" are refused.
        if (!j.is_boolean()) ctx.fail("expected true or false, got " + describeJson(j));
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string name() { return "text"; }
    static void read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a text, got " + describeJson(j));
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

// The caller must provide room for count floats at out. Of the vector codecs here only Vec4 allows
// the colour spelling.
void readFloats(const Json& j, float* out, size_t count, bool allowColour, ReadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static std::string name() { return "[x, y]"; }
    // Passing &v.x treats the vector as a run of floats, so this and the codecs below rely on the
    // components lying next to each other in memory.
    static void read(const Json& j, Vec2& v, ReadContext& ctx) { readFloats(j, &v.x, 2, false, ctx); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static std::string name() { return "[x, y, z]"; }
    static void read(const Json& j, Vec3& v, ReadContext& ctx) { readFloats(j, &v.x, 3, false, ctx); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
// Colours read as [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vec4> {
    static std::string name() { return "[r, g, b, a] or \"#rrggbb\""; }
    static void read(const Json& j, Vec4& v, ReadContext& ctx) { readFloats(j, &v.x, 4, true, ctx); }
    static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Json> {
    static std::string name() { return "any value"; }
    // Any JSON is accepted as it is, so checking its shape is left to whoever uses the field.
    static void read(const Json& j, Json& v, ReadContext&) { v = j; }
    static Json write(const Json& v) { return v; }
};

Ref<GameObject> readObjectReference(const Json& j, ReadContext& ctx);
Component* readComponentReference(const Json& j, ReadContext& ctx, const std::function<bool(Component*)>& fits,
                                  const std::string& wanted);

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr bool reference = true;
    static std::string name() { return "object reference \"@id\""; }
    static void read(const Json& j, Ref<GameObject>& v, ReadContext& ctx) { v = readObjectReference(j, ctx); }
    // A reference writes as null; the object it points at is had through target, which gives null
    // for a missing one.
    static Json write(const Ref<GameObject>&) { return nullptr; }
    static GameObject* target(const Ref<GameObject>& v) { return v.tryGet(); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static constexpr bool reference = true;
    static std::string name() { return "object reference \"@id\""; }
    static void read(const Json& j, Ref<Transform>& v, ReadContext& ctx) {
        Ref<GameObject> o = readObjectReference(j, ctx);
        // An empty reference is tested before it is followed, and gives an empty Ref<Transform>.
        v = o ? o->transformRef() : Ref<Transform>();
    }
    static Json write(const Ref<Transform>&) { return nullptr; }
    static GameObject* target(const Ref<Transform>& v) { return v ? &v->gameObject() : nullptr; }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr bool reference = true;
    static std::string name() { return "component reference \"@id#" + readableTypeName(typeid(T)) + "\""; }
    static void read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        // The lookup is no template, so the wanted type travels as a test and a readable name. The
        // test uses dynamic_cast, so a component derived from T fits too.
        Component* c = readComponentReference(
            j, ctx, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, readableTypeName(typeid(T)));
        v = c ? Ref<T>(dynamic_cast<T*>(c)) : Ref<T>();
    }
    static Json write(const Ref<T>&) { return nullptr; }
    static GameObject* target(const Ref<T>& v) { return v ? &v->gameObject() : nullptr; }
};

template <>
struct FieldCodec<Binding> {
    static std::string name() { return "binding {\"target\": \"@id#Type\", \"call\": \"Name\"}"; }
    static void read(const Json& j, Binding& v, ReadContext& ctx);
    // Only the call name is written, not the target or the argument.
    static Json write(const Binding& b) { return Json{{"call", b.call}}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool array = true;
    static std::string name() { return "list of " + FieldCodec<T>::name(); }
    static void read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list of " + FieldCodec<T>::name() + ", got " + describeJson(j));
        // All elements are made up front and then filled, so T needs a default constructor.
        // Working on a local list means a bad element leaves v untouched.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.enter(i);
            FieldCodec<T>::read(j[i], out[i], ctx);
            ctx.leave();
        }
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldCodec<T>::write(e));
        return out;
    }
};

// Plain records (a waypoint, say) describe their fields with a static describeRecord.
template <class R>
class RecordSchema {
public:
    template <class M>
    void field(std::string name, M R::*member) {
        // The member pointer is captured with its type M, which fixes the codec at compile time;
        // only the record's own type is hidden behind void.
        fields_.push_back(RecordField{
            std::move(name),
            [member](void* r, const Json& j, ReadContext& ctx) { FieldCodec<M>::read(j, static_cast<R*>(r)->*member, ctx); },
            [member](const void* r) { return FieldCodec<M>::write(static_cast<const R*>(r)->*member); }});
    }
    const std::vector<RecordField>& fields() const { return fields_; }

private:
    std::vector<RecordField> fields_;
};

// Chosen for a type with a describeRecord whose address can be taken, so it must be neither
// overloaded nor a template.
template <class R>
struct FieldCodec<R, std::void_t<decltype(&R::describeRecord)>> {
    static const RecordSchema<R>& schema() {
        // Built on first use and shared by all later reads and writes of R; C++ runs this
        // initialiser once even when threads meet here.
        static const RecordSchema<R> s = [] {
            RecordSchema<R> built;
            R::describeRecord(built);
            return built;
        }();
        return s;
    }
    static std::string name() { return "record"; }
    // Fields absent from the JSON keep the value v already had, which is how a record's defaults
    // survive. Values go straight into v, so unlike a list, a failure halfway leaves the earlier
    // fields changed.
    static void read(const Json& j, R& v, ReadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected a record {...}, got " + describeJson(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const RecordField* f = nullptr;
            for (const auto& candidate : schema().fields())
                if (candidate.name == it.key()) f = &candidate;
            // Entered before the check, so an unknown field is reported at its own key and not at
            // the record around it.
            ctx.enter(it.key());
            if (!f) ctx.fail("unknown field '" + it.key() + "'");
            f->read(&v, it.value(), ctx);
            ctx.leave();
        }
    }
    static Json write(const R& v) {
        Json out = Json::object();
        // Every described field is written, even one still at its default.
        for (const auto& f : schema().fields()) out[f.name] = f.write(&v);
        return out;
    }
};

}  // namespace av
