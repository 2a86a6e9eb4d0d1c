#pragma once
// The look of a mesh renderer: a colour and a main texture, addressed as named properties the
// way the game's data does ("_Color" is the main colour).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Material {
  public:
    static constexpr std::string_view COLOR = "_Color";           // the main colour
    static constexpr std::string_view MAIN_TEXTURE = "_MainTex";  // the main texture

    Material() = default;
    explicit Material(const Vector4& colour, std::string texture = {})
        : color(colour), mainTexture(std::move(texture)) {}

    // --- Main properties ---
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the mesh's colours; alpha below 1 blends
    std::string mainTexture;                // name of a texture resource; empty: none

    // --- Named colours ---
    // "_Color" reads and writes `color`; other names are kept beside it.
    void setColor(std::string_view property, const Vector4& value);
    // The colour of a property; white when it was never set.
    Vector4 getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;

  private:
    std::vector<std::pair<std::string, Vector4>> colors_;
};

}  // namespace engine
