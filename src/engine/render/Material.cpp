/*
 * Stores and looks up colours by property name: the main colour in its own field, the others in a
 * list searched from the front.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::setColor(std::string_view property, const Vector4& value) {
    if (property == COLOR) {
        color = value;
        return;
    }
    for (auto& [name, stored] : colors_) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    // Reached only when no entry has this name, so names in colors_ stay unique.
    colors_.emplace_back(std::string(property), value);
}

Vector4 Material::getColor(std::string_view property) const {
    if (property == COLOR) return color;
    for (const auto& [name, stored] : colors_) {
        if (name == property) return stored;
    }
    return Vector4{1.0f};
}

bool Material::hasColor(std::string_view property) const {
    // True even before any setColor, since the main colour's field has a default.
    if (property == COLOR) return true;
    for (const auto& entry : colors_) {
        if (entry.first == property) return true;
    }
    return false;
}

}  // namespace engine
