#pragma once
// The look of a mesh: a main colour and a main texture, plus any further named colours a shader
// may read. Renderers share a material through a std::shared_ptr; changing it changes every
// renderer that uses it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

class Material {
  public:
    static constexpr std::string_view MAIN_COLOR = "_Color";  // the property name of `color`

    // --- Fields ---
    std::string name;
    Color color = COLOR_WHITE;  // the main colour, also reached as MAIN_COLOR
    std::string mainTexture;    // texture resource name; empty: untextured

    // --- Named colours ---
    // MAIN_COLOR is `color`; other names are kept for the renderer.
    void setColor(std::string_view property, const Color& value);
    // The named colour; white when it was never set.
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;

  private:
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
