#pragma once
// Text shown in the 3D scene at its object's place, facing the camera (names over ammo boxes).

#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextMesh : public ComponentT<TextMesh> {
  public:
    std::string text;  // UTF-8; '\n' starts a new line
    Color color = COLOR_WHITE;
    float characterSize = 0.25f;  // world units of one line's height, before scale
    TextAnchor anchor = TextAnchor::MIDDLE_CENTER;  // which point of the text sits on the object
};

}  // namespace engine
