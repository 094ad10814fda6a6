#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace av {

// A shader as the game sees it: a name and the float properties it draws with. The
// drawing layer maps each name to its own program; here it is data only.
struct ShaderProperty {
    std::string name;
    float defaultValue = 0.0f;
};

class Shader {
public:
    Shader(std::string name, std::vector<ShaderProperty> floats, bool lit);

    const std::string& name() const { return name_; }
    const std::vector<ShaderProperty>& floats() const { return floats_; }
    // Lit by the sun and ambient light (Standard), or drawn flat (Unlit).
    bool lit() const { return lit_; }
    const ShaderProperty* property(std::string_view name) const;

    // The built-in shaders by name; null when there is none of that name.
    //   "Standard": physically based, with "_Metallic" (0) and "_Glossiness" (0.5).
    //   "Unlit":    flat colour times main texture, for icons, lines and markers.
    static const Shader* find(std::string_view name);
    static const Shader& standard();  // the "Standard" one, without the search by name
    static std::vector<std::string> names();

private:
    std::string name_;
    std::vector<ShaderProperty> floats_;
    bool lit_;
};

}  // namespace av
