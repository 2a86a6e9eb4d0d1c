#pragma once
// Draws the user interface of a world over its scene: first the texts placed in the scene
// (names over ammo boxes), then the widget tree of every canvas in drawing order: images with
// their colour and fill, raw images, texts, and the looks of the controls (pressed, hovered and
// disabled buttons, slider fill and handle, toggle checks). Widget rectangles are already in window
// pixels: canvases scale themselves from their reference resolution to the screen.

#include <vector>

#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "frontend/OverlayRenderer.h"
#include "frontend/SceneRenderer.h"
#include "frontend/TextCache.h"
#include "frontend/TextureCache.h"

namespace frontend {

class UiRenderer {
  public:
    UiRenderer(OverlayRenderer& overlay, TextCache& text, TextureCache& textures)
        : overlay_(overlay), text_(text), textures_(textures) {}

    // Queues the interface on the overlay (between its begin and end), `height` being the
    // window's height in pixels (widget pixels count from the bottom).
    void draw(engine::World& world, const SceneRenderer& scene, int height);

  private:
    void drawSceneTexts(engine::World& world, const SceneRenderer& scene);
    void drawGraphic(const engine::World& world, engine::Graphic& graphic);

    OverlayRenderer& overlay_;
    TextCache& text_;
    TextureCache& textures_;
    std::vector<engine::Graphic*> graphics_;
    std::vector<const engine::GameObject*> stack_;
    float height_ = 1.0f;
    const engine::GameObject* hovered_ = nullptr;  // under the mouse pointer, this frame
};

}  // namespace frontend
