#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/schema/Schema.hpp"

namespace av {

class Engine;
class EngineSystem;

template <class T, class = void> struct HasDescribe : std::false_type {};
template <class T> struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<Schema<T>&>()))>> : std::true_type {};

// Every component type the scene files may name, every shared static of the game, and the
// systems every engine starts with.
class ComponentRegistry {
public:
    using SystemMaker = std::function<std::unique_ptr<EngineSystem>(Engine&)>;

    template <class T>
    void add(std::string name) {
        TypeInfo& info = types_.emplace_back();
        info.name = std::move(name);
        info.type = typeid(T);
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.steps = stepsOverriddenBy<T>();
        if constexpr (HasDescribe<T>::value) {
            Schema<T> schema(info, *this);
            T::describe(schema);
        }
        byName_[info.name] = &info;
        byType_[info.type] = &info;
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::deque<TypeInfo>& types() const { return types_; }

    void addShared(SharedField field);
    const SharedField* shared(std::string_view qualifiedName) const;
    const std::deque<SharedField>& sharedFields() const { return shared_; }
    // Puts every shared static back to its process-start value.
    void resetShared() const;

    // A system each engine made with this registry adds when it starts, in the order added
    // (others come when a component first asks for them).
    void addSystem(SystemMaker make) { systems_.push_back(std::move(make)); }
    const std::vector<SystemMaker>& systems() const { return systems_; }

private:
    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::deque<SharedField> shared_;
    std::vector<SystemMaker> systems_;
};

template <class T>
template <class V>
void Schema<T>::shared(const std::string& name, V* address, double initial) {
    SharedField f{info_.name + "." + name, SharedField::Kind::Float, static_cast<void*>(address), initial};
    if constexpr (std::is_same_v<V, float>) f.kind = SharedField::Kind::Float;
    else if constexpr (std::is_same_v<V, int>) f.kind = SharedField::Kind::Int;
    else if constexpr (std::is_same_v<V, bool>) f.kind = SharedField::Kind::Bool;
    else if constexpr (std::is_same_v<V, std::atomic<bool>>) f.kind = SharedField::Kind::AtomicBool;
    else static_assert(sizeof(V) == 0, "shared fields are float, int, bool or std::atomic<bool>");
    registry_.addShared(f);
}


}  // namespace av
