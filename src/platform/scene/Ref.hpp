#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace av {

// Thrown when a component follows a reference that is empty or whose target is gone.
// The scheduler catches it around every step, so the step stops there and the frame goes on.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything a Ref can point at: its lifetime token dies when the engine destroys it.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifetimeToken() const { return token_; }
    bool alive() const { return token_ != nullptr; }

protected:
    void endLifetime() { token_.reset(); }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

std::string readableTypeName(const std::type_info& type);

// A weak handle to an engine object (or a part of one, like its Transform) that knows when
// its target has been destroyed. Dereferencing an empty or dead Ref throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<void> token) : target_(target), token_(std::move(token)) {}
    // Anything that is itself an Object.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
    Ref(U* target) : target_(target), token_(target ? target->lifetimeToken() : std::weak_ptr<void>()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.raw()), token_(other.token()) {}

    bool valid() const { return target_ != nullptr && !token_.expired(); }
    explicit operator bool() const { return valid(); }

    T& get() const {
        if (!valid())
            throw MissingReference("missing reference to " + readableTypeName(typeid(T)));
        return *target_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    // The target if alive, otherwise null; for code that tests on purpose.
    T* tryGet() const { return valid() ? target_ : nullptr; }
    T* raw() const { return target_; }
    const std::weak_ptr<void>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.tryGet() == b.tryGet(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace av
