#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Math.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/schema/FieldCodec.hpp"

namespace av {

class GameObject;

// A material: a shader, named float properties, a colour and a main texture. One material
// is shared by every renderer that draws with it, unless a renderer has made its own copy.
class Material : public Object {
public:
    explicit Material(std::string name = "Material", const Shader& shader = Shader::standard());

    // A new material with the same shader and values; the drawing layer sees it as unrelated.
    std::unique_ptr<Material> copy(std::string name) const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const Shader& shader() const { return *shader_; }
    // Values set earlier are kept: a property the new shader also has keeps its value.
    void setShader(const Shader& shader);
    // By name; a name that no shader has throws MissingReference and leaves the shader as it was.
    void setShader(std::string_view shaderName);

    // A value set on the material, else the shader's default, else 0.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    // Set on the material, or declared by its shader.
    bool hasFloat(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    void clearFloats();

    const Vec4& color() const { return color_; }
    void setColor(const Vec4& color);

    // Null when there is none, or when its holder has gone.
    Texture* mainTexture() const { return mainTexture_.tryGet(); }
    const Ref<Texture>& mainTextureRef() const { return mainTexture_; }
    void setMainTexture(Ref<Texture> texture);

    // Changes with every change that shows, so a drawing layer knows when to upload again.
    uint64_t revision() const { return revision_; }

    // The scene object this material belongs to: its asset object, or the renderer's object
    // for an own copy.
    GameObject* holder() const { return holder_; }
    void setHolder(GameObject* holder) { holder_ = holder; }

private:
    std::string name_;
    const Shader* shader_;
    std::map<std::string, float, std::less<>> floats_;
    Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Texture> mainTexture_;
    uint64_t revision_ = 1;
    GameObject* holder_ = nullptr;
};

// A field holding a material reads "@id#Material": the material of that object's Material
// asset component. Declared with the type, so every field of this type reads it the same way.
template <>
struct FieldCodec<Ref<Material>> {
    static constexpr bool reference = true;
    static std::string name() { return "material reference \"@id#Material\""; }
    static void read(const Json& j, Ref<Material>& v, ReadContext& ctx);
    static Json write(const Ref<Material>&) { return nullptr; }
    static GameObject* target(const Ref<Material>& v) { return v.tryGet() ? v.tryGet()->holder() : nullptr; }
};

}  // namespace av
