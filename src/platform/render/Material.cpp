/*
 * Keeps a shader, float values, a colour and a main texture, and counts their changes in
 * revision_. The setters compare before they store, so repeating a value does not raise the count.
 * Float lookups try the material's own values before the shader's declarations.
 */
#include "platform/render/Material.hpp"

namespace av {

Material::Material(std::string name, const Shader& shader) : name_(std::move(name)), shader_(&shader) {}

std::unique_ptr<Material> Material::copy(std::string name) const {
    // The copy's revision starts again at 1 and its holder is the original's until setHolder is
    // called.
    auto out = std::make_unique<Material>(std::move(name), *shader_);
    out->floats_ = floats_;
    out->color_ = color_;
    out->mainTexture_ = mainTexture_;
    out->holder_ = holder_;
    return out;
}

void Material::setShader(const Shader& shader) {
    if (shader_ == &shader) return;  // set every frame by some components: no change, no upload
    shader_ = &shader;
    ++revision_;
}

void Material::setShader(std::string_view shaderName) {
    const Shader* found = Shader::find(shaderName);
    if (!found) throw MissingReference("no shader named '" + std::string(shaderName) + "'");
    setShader(*found);
}

float Material::getFloat(std::string_view property) const {
    if (auto it = floats_.find(property); it != floats_.end()) return it->second;
    if (const ShaderProperty* p = shader_->property(property)) return p->defaultValue;
    return 0.0f;
}

void Material::setFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    // A first value counts as a change even when it equals the shader's default.
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        if (it->second == value) return;
        it->second = value;
    }
    ++revision_;
}

bool Material::hasFloat(std::string_view property) const {
    return floats_.count(property) > 0 || shader_->property(property) != nullptr;
}

void Material::clearFloats() {
    if (floats_.empty()) return;
    floats_.clear();
    ++revision_;
}

void Material::setColor(const Vec4& color) {
    if (color_ == color) return;
    color_ = color;
    ++revision_;
}

void Material::setMainTexture(Ref<Texture> texture) {
    // Set every frame by the shops: the same texture again is no change.
    if (mainTexture_.tryGet() != texture.tryGet()) ++revision_;
    // Stored after the comparison, which needs the old reference; one whose texture has gone
    // compares equal to an empty one.
    mainTexture_ = std::move(texture);
}

}  // namespace av
