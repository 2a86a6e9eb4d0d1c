/*
 * Keeps named colours in a list searched in order; the main colour's name is diverted to the
 * `color` field before each search, so the list never holds an entry for it.
 */
#include "engine/ui/Material.h"

namespace engine {

void Material::setColor(std::string_view property, const Color& value) {
    if (property == MAIN_COLOR) {
        color = value;
        return;
    }
    for (auto& [key, c] : colors_) {
        if (key == property) {
            c = value;
            return;
        }
    }
    // Reached only when no entry matched, so a name occurs at most once.
    colors_.emplace_back(std::string(property), value);
}

Color Material::getColor(std::string_view property) const {
    if (property == MAIN_COLOR) return color;
    for (const auto& [key, c] : colors_) {
        if (key == property) return c;
    }
    return COLOR_WHITE;
}

bool Material::hasColor(std::string_view property) const {
    if (property == MAIN_COLOR) return true;
    for (const auto& entry : colors_) {
        if (entry.first == property) return true;
    }
    return false;
}

}  // namespace engine
