/*
 * Holds the table of built-in shaders, made on first use and constant from then on, and answers
 * lookups from it. Pointers and references handed out point into that table, so they can be kept
 * and compared.
 */
#include "platform/render/Shader.hpp"

#include <deque>

namespace av {

namespace {
// Constant data, built once: no state that a run could change.
const std::deque<Shader>& builtIn() {
    static const std::deque<Shader> shaders = [] {
        std::deque<Shader> s;
        s.emplace_back("Standard", std::vector<ShaderProperty>{{"_Metallic", 0.0f}, {"_Glossiness", 0.5f}}, true);
        s.emplace_back("Unlit", std::vector<ShaderProperty>{}, false);
        return s;
    }();
    return shaders;
}
}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> floats, bool lit)
    : name_(std::move(name)), floats_(std::move(floats)), lit_(lit) {}

// The result points into this shader's own list and is valid only as long as the shader.
const ShaderProperty* Shader::property(std::string_view name) const {
    for (const auto& p : floats_)
        if (p.name == name) return &p;
    return nullptr;
}

const Shader* Shader::find(std::string_view name) {
    for (const auto& s : builtIn())
        if (s.name() == name) return &s;
    return nullptr;
}

// Relies on builtIn() adding "Standard" first.
const Shader& Shader::standard() { return builtIn().front(); }

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (const auto& s : builtIn()) out.push_back(s.name());
    return out;
}

}  // namespace av
