#pragma once
// Small builders for the game's screens: canvases, panels, texts, pictures and buttons laid out
// on the reference canvas, so that screen code reads as a list of what is where.

#include <functional>
#include <string>

#include "engine/World.h"
#include "engine/ui/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace content::ui {

// The canvas size every screen is laid out for; canvases scale it to the window.
inline const engine::Vector2 REFERENCE_RESOLUTION{1280.0f, 720.0f};

// Where a widget sits in its parent: anchors and pivot as fractions of the parent's rectangle
// ((0, 0) bottom-left, (1, 1) top-right), the pivot's offset from the anchor in canvas units
// and the size beyond the anchors' span.
struct Layout {
    engine::Vector2 anchorMin{0.5f};
    engine::Vector2 anchorMax{0.5f};
    engine::Vector2 pivot{0.5f};
    engine::Vector2 position{0.0f};
    engine::Vector2 size{100.0f};
};

// A widget of `size` whose pivot sits at `anchor` of the parent, moved by `position`.
Layout at(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A widget covering its whole parent.
Layout fill();

// Colours of the game's screens.
inline const engine::Color PANEL_COLOR{0.05f, 0.07f, 0.10f, 0.86f};
inline const engine::Color BUTTON_COLOR{0.20f, 0.42f, 0.30f, 1.0f};
inline const engine::Color TEXT_COLOR{0.94f, 0.96f, 0.90f, 1.0f};
inline const engine::Color ACCENT_COLOR{1.0f, 0.78f, 0.22f, 1.0f};

// A root canvas scaling the reference resolution to the screen; higher orders draw on top.
engine::Canvas* canvas(engine::World& world, const std::string& name, engine::GameObject* parent,
                       int sortingOrder);
// An empty rectangle (a group of widgets).
engine::GameObject* group(engine::World& world, const std::string& name,
                          engine::GameObject* parent, const Layout& layout);
// A plain coloured rectangle, or a picture when `sprite` names one.
engine::Image* image(engine::World& world, const std::string& name, engine::GameObject* parent,
                     const Layout& layout, engine::Color color, const std::string& sprite = {});
engine::Text* text(engine::World& world, const std::string& name, engine::GameObject* parent,
                   const Layout& layout, const std::string& value, float fontSize,
                   engine::TextAnchor alignment = engine::TextAnchor::MIDDLE_CENTER,
                   engine::Color color = TEXT_COLOR);
// A button with a centred label, calling `onClick` when clicked.
engine::Button* button(engine::World& world, const std::string& name, engine::GameObject* parent,
                       const Layout& layout, const std::string& label,
                       std::function<void()> onClick, float fontSize = 30.0f);

}  // namespace content::ui
