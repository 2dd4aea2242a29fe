/*
 * Keeps a material's properties in three maps by type, plus a set of keywords. The constructor
 * fills in the defaults, setters add or overwrite entries, and getters fall back to a neutral
 * value without adding one. Names aren't checked against the shader, so a misspelt one is simply
 * stored.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Material::Material(std::string shaderName, std::string name)
    : shaderName_(std::move(shaderName)), name_(std::move(name))
{
    // Must follow the initialisers, which have already moved the shader name into its member.
    if (name_.empty()) name_ = shaderName_;
    if (shaderName_ != kLitShader && shaderName_ != kUnlitShader) {
        Log::Warning("Material '" + name_ + "': unknown shader '" + shaderName_ + "', drawn as " +
                     kLitShader);
    }
    // The defaults of the lit shader: opaque, no blending, depth writes on.
    colors_["_BaseColor"] = Color(1.f);
    // A null entry still counts as present: HasProperty is true while GetTexture returns null.
    textures_["_BaseMap"] = nullptr;
    floats_["_Surface"] = 0.f;
    floats_["_SrcBlend"] = static_cast<float>(BlendFactor::One);
    floats_["_DstBlend"] = static_cast<float>(BlendFactor::Zero);
    floats_["_ZWrite"] = 1.f;
    floats_["_Cutoff"] = 0.5f;
}

std::shared_ptr<Material> Material::Create(std::string shaderName, std::string name)
{
    return std::make_shared<Material>(std::move(shaderName), std::move(name));
}

std::shared_ptr<Material> Material::CreateInstance() const
{
    // The maps are copied, so later property changes stay with the instance, but the textures are
    // shared pointers and both materials use the same ones.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

bool Material::HasProperty(std::string_view name) const
{
    // The type isn't told apart: a name set only as a colour is found here, yet GetFloat returns 0
    // for it.
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end() ||
           textures_.find(name) != textures_.end();
}

void Material::SetFloat(std::string_view name, float value)
{
    // The map's transparent comparison looks up the string_view directly; a std::string is built
    // only when a new key is inserted.
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float Material::GetFloat(std::string_view name) const
{
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

int Material::GetInt(std::string_view name) const
{
    // Rounds instead of truncating, so a stored 9.9999 reads as 10; halves go away from zero, 2.5
    // to 3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

void Material::SetColor(std::string_view name, Color value)
{
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        colors_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

Color Material::GetColor(std::string_view name) const
{
    auto it = colors_.find(name);
    return it == colors_.end() ? Color(0.f) : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture)
{
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        textures_.emplace(std::string(name), std::move(texture));
    } else {
        // Drops this material's hold on the previous texture, which is freed if nothing else owns
        // it.
        it->second = std::move(texture);
    }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const
{
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::EnableKeyword(std::string_view keyword)
{
    if (keywords_.find(keyword) == keywords_.end()) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword)
{
    auto it = keywords_.find(keyword);
    // Disabling a keyword that isn't set does nothing.
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return keywords_.find(keyword) != keywords_.end();
}

int Material::resolvedRenderQueue() const
{
    // Any negative value, not just -1, resolves to 2000.
    return renderQueue_ < 0 ? kQueueGeometry : renderQueue_;
}

}  // namespace engine
