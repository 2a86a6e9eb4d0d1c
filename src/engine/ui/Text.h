#pragma once
// A text widget: a string drawn in its rectangle.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public ComponentT<Text, Graphic> {
  public:
    std::string text;                               // UTF-8; '\n' starts a new line
    float fontSize = 14.0f;                         // canvas units of one line's height
    TextAnchor alignment = TextAnchor::UPPER_LEFT;  // placement in the rectangle
};

}  // namespace engine
