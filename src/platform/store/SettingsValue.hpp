#pragma once
#include <string>
#include <variant>

namespace av {

// One setting's value; the alternative is the key's type and is kept in the file too.
using SettingsValue = std::variant<float, int, std::string>;

// A key and its value on its way to or from the file.
struct SettingsItem {
    std::string key;
    SettingsValue value;
};

}  // namespace av
