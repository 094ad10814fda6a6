/*
 * Builds the run-time description of a component type from its member pointers. Schema::field and
 * Schema::call wrap each pointer in functions that accept a plain Component, cast it to T and
 * convert through FieldCodec or ArgTraits, then append the result to the TypeInfo. Which of these
 * functions a field gets is settled at compile time by IsVector and HasTarget. The casts are
 * unchecked, so a description may be used only with components of the type it was built for.
 */
#pragma once
// A component type describes its scene contract once:
//
//   void Dinheiro::describe(Schema<Dinheiro>& s) {
//       s.field("MoneyUI", &Dinheiro::MoneyUI);
//       s.call("GASOLINA", &Dinheiro::GASOLINA);
//   }
//
// The loader, the scene checker, delayed calls and play scripts all read it.
#include <atomic>
#include <type_traits>

#include "platform/schema/FieldCodec.hpp"

namespace av {

class ComponentRegistry;

// Lets a field declaration add checker rules: s.field("destino", &X::destino).minCount(5).
class FieldOptions {
public:
    // Keeps an index and not a pointer, because declaring another field can move the whole vector.
    // The TypeInfo must outlive this object.
    FieldOptions(TypeInfo& info, size_t index) : info_(info), index_(index) {}
    FieldOptions& optional() {
        info_.fields[index_].optional = true;
        return *this;
    }
    FieldOptions& minCount(size_t n) {
        info_.fields[index_].minCount = n;
        return *this;
    }

private:
    TypeInfo& info_;
    size_t index_;
};

// Element exists just for real vectors, so it may be named only inside a branch that has tested
// value.
template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };

// Looks for a member named reference in the codec. Its presence counts, not its value, and a codec
// that has it must also offer target().
template <class C, class = void> struct HasTarget : std::false_type {};
template <class C> struct HasTarget<C, std::void_t<decltype(C::reference)>> : std::true_type {};

// Left undefined on purpose: a call whose parameter type has no specialization below fails to
// compile.
template <class A> struct ArgTraits;
template <> struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    // Throws std::bad_variant_access if the argument holds another kind.
    static std::string from(const Argument& a) { return std::get<std::string>(a); }
};
template <> struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    // A slider's value handed to a whole-number call: clamped, since a cast out of range is undefined.
    static int from(const Argument& a) {
        if (!std::holds_alternative<float>(a)) return std::get<int>(a);
        const float f = std::get<float>(a);
        // A fraction is cut off, so 2.7 becomes 2, while 3e9 is too large and becomes INT32_MAX.
        return fitsInt(f) ? static_cast<int>(f) : f > 0.0f ? INT32_MAX : INT32_MIN;
    }
};
template <> struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    // A whole number is widened, so either numeric kind can feed a float call.
    static float from(const Argument& a) { return std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : std::get<float>(a); }
};
template <> struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Argument& a) { return std::get<bool>(a); }
};
template <> struct ArgTraits<Ref<GameObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<GameObject> from(const Argument& a) { return std::get<Ref<GameObject>>(a); }
};
// For methods that take a plain pointer. The kind is the same as for Ref, so scenes write both
// alike.
template <> struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* from(const Argument& a) { return &std::get<Ref<GameObject>>(a).get(); }
};

template <class T>
class Schema {
public:
    // Both references must stay valid while describe runs. The stored functions capture member
    // pointers by value, so they do not depend on this Schema.
    Schema(TypeInfo& info, ComponentRegistry& registry) : info_(info), registry_(registry) {}

    // Registers one member under its scene name. M selects the codec, and a type with no
    // FieldCodec does not compile. The returned options refer to the entry just added.
    template <class M>
    FieldOptions field(std::string name, M T::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeDescription = Codec::name();
        f.read = [member](Component& c, const Json& j, ReadContext& ctx) { Codec::read(j, static_cast<T&>(c).*member, ctx); };
        f.write = [member](const Component& c) { return Json(Codec::write(static_cast<const T&>(c).*member)); };
        // A single reference: targets yields one entry, and count uses raw() to tell an empty
        // reference (0) from a set one (1).
        if constexpr (HasTarget<Codec>::value) {
            f.isReference = true;
            f.targets = [member](const Component& c) {
                return std::vector<GameObject*>{Codec::target(static_cast<const T&>(c).*member)};
            };
            f.count = [member](const Component& c) -> size_t { return (static_cast<const T&>(c).*member).raw() ? 1 : 0; };
        } else if constexpr (IsVector<M>::value) {
            f.isArray = true;
            f.count = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
            if constexpr (std::is_same_v<M, std::vector<Binding>>)
                f.bindings = [member](const Component& c) {
                    // Pointers to the elements themselves, valid until the component's vector
                    // changes.
                    std::vector<const Binding*> out;
                    for (const auto& b : static_cast<const T&>(c).*member) out.push_back(&b);
                    return out;
                };
            using ElementCodec = FieldCodec<typename IsVector<M>::Element>;
            // A vector of references is marked both array and reference. Its targets have one
            // entry per element, so positions match the scene's list.
            if constexpr (HasTarget<ElementCodec>::value) {
                f.isReference = true;
                f.targets = [member](const Component& c) {
                    std::vector<GameObject*> out;
                    for (const auto& e : static_cast<const T&>(c).*member) out.push_back(ElementCodec::target(e));
                    return out;
                };
            }
        }
        info_.fields.push_back(std::move(f));
        return FieldOptions(info_, info_.fields.size() - 1);
    }

    void call(std::string name, void (T::*fn)()) {
        info_.calls.push_back(CallInfo{std::move(name), ArgKind::None,
                                       [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); }});
    }

    // For one-argument methods. The qualifiers are stripped so that a const std::string& parameter
    // finds the traits of std::string.
    template <class A>
    void call(std::string name, void (T::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        // The converted argument may be a temporary that ends with the call, so a method taking it
        // by reference must copy what it wants to keep.
        info_.calls.push_back(CallInfo{std::move(name), ArgTraits<Plain>::kind, [fn](Component& c, const Argument& a) {
                                           (static_cast<T&>(c).*fn)(ArgTraits<Plain>::from(a));
                                       }});
    }

    // A static shared field, by its name within the class ("Result" of DataGame).
    template <class V>
    void shared(const std::string& name, V* address, double initial = 0.0);

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
    ComponentRegistry& registry_;
};

}  // namespace av
