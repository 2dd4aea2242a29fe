#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Blend factor numbers as materials store them in "_SrcBlend"/"_DstBlend".
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// A shader name plus named properties and keywords, as the game reads and writes them. Properties are
// plain maps, inspectable in headless runs; the GL backend reads them at draw time, so a change shows
// in the next frame with nothing rebuilt.
//
// The lit shader ("Lit") honours:
//   "_BaseMap" (texture, white when unset) times "_BaseColor" (colour, default white) is the albedo;
//   "_Surface" 0 opaque (alpha written as 1), 1 transparent;
//   "_SrcBlend"/"_DstBlend" (BlendFactor numbers, default 1/0) and "_ZWrite" (1/0, default 1);
//   "_Cutoff" (default 0.5) with keyword "_ALPHATEST_ON" discards fragments whose alpha is below it;
//   "_ALPHAPREMULTIPLY_ON" multiplies the lit colour by alpha (premultiplied see-through);
//   "_ALPHABLEND_ON" is accepted and kept (the blend factors decide how the colour mixes).
// Optional looks of the lit shader (all off unless set):
//   "_Rim" (strength, > 0 turns it on) and "_RimColor": a fresnel rim, a softer wrapped sun and a
//     small highlight, for characters standing out from floors;
//   "_Pattern" (1 tiles, 2 planks, 3 lawn stripes, 4 painted wall, 5 bricks, 6 slabs), drawn in world
//     metres with "_PatternScale" (metres per tile, plank, stripe or brick course) and "_PatternColor"
//     (the second colour; its alpha says how much alternate cells take of it);
//   "_Edge" (metres): darker edges and lighter top rims on a box mesh of unit size (a scaled cube);
//   "_Wave" (metres), "_WaveTop", "_WaveDepth": vertices below mesh height _WaveTop sway around the
//     mesh's vertical axis, fully at _WaveDepth below it (a ghost's hem);
//   "_CastShadows" 0: drawn, but casts no shadow (floors, the ground).
// "Unlit" reads the same properties without lighting.
// renderQueue -1 means the shader's own (2000 for both); transparent content uses 3000. Queues of
// 2500 and above are drawn after the others, farthest first.
class Material {
public:
    static constexpr const char* kLitShader = "Lit";
    static constexpr const char* kUnlitShader = "Unlit";
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueFromShader = -1;

    // Starts with the shader's default properties; an unknown shader name is kept but logs a warning.
    explicit Material(std::string shaderName = kLitShader, std::string name = {});
    static std::shared_ptr<Material> Create(std::string shaderName = kLitShader, std::string name = {});
    // A copy of every property, keyword and queue, named "<name> (Instance)".
    std::shared_ptr<Material> CreateInstance() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }

    bool HasProperty(std::string_view name) const;
    // Reading a property that was never set gives 0 / transparent black / null.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Integers are stored as floats, like the blend and depth switches of shaders.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    // "_BaseColor" and "_BaseMap" under their usual short names.
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(Color value) { SetColor("_BaseColor", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_BaseMap", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> enabledKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // The stored value: -1 (the shader's own) or an explicit queue.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // The queue the renderer sorts by: the shader's own queue when renderQueue() is -1.
    int resolvedRenderQueue() const;

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

private:
    std::string shaderName_;
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = kQueueFromShader;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
