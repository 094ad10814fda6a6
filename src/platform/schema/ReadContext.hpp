#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/schema/TypeInfo.hpp"

namespace av {

// A scene file problem: the message already names file, line and cause.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader needs from the loader: reference lookup and located errors.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // "@id" -> the object; throws a located LoadError when the id is unknown.
    virtual GameObject& resolveObject(std::string_view id) = 0;
    // Throws a LoadError naming the file, the line of the value being read and the message.
    [[noreturn]] virtual void fail(const std::string& message) = 0;
    // Array readers step into elements so errors point at the element's line.
    virtual void enter(size_t index) = 0;
    virtual void enter(std::string_view key) = 0;
    virtual void leave() = 0;
};

// Splits "@id#Type" into id and type ("" when absent); false when it is not a reference.
bool parseReference(std::string_view text, std::string& id, std::string& type);

}  // namespace av
