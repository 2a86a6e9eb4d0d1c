#pragma once
// A texture widget: a named texture drawn through a rectangle of its coordinates (player
// pictures, procedural textures).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public ComponentT<RawImage, Graphic> {
  public:
    std::string texture;                                    // texture resource name
    Rect uvRect{Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}};  // texture coordinates shown
};

}  // namespace engine
