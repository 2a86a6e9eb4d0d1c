#pragma once
// Turns SDL's window events into the engine's Input state: keys, mouse (in drawable pixels,
// y up), several fingers, the first connected game controller with hotplug, and the screen
// size. Losing focus releases everything, since the release events will never come.

#include <SDL.h>

#include "engine/input/Input.h"

namespace frontend {

class InputFeeder {
  public:
    InputFeeder();  // asks SDL not to turn touches into mouse events or the reverse
    ~InputFeeder();
    InputFeeder(const InputFeeder&) = delete;
    InputFeeder& operator=(const InputFeeder&) = delete;

    // Opens the controllers already connected.
    void start(engine::Input& input);
    // Sets the screen size; call each frame before the events.
    void setSurface(engine::Input& input, int windowWidth, int windowHeight, int drawableWidth,
                    int drawableHeight);
    // Feeds one event; answers whether it was an input event.
    bool feed(engine::Input& input, const SDL_Event& event);

    // --- What was used last (for the control mapping) ---
    bool mouseInUse() const {
        return mouseInUse_;
    }  // the mouse moved or clicked since the last touch
    engine::Vector2 mousePosition() const { return mouse_; }  // drawable pixels, y up

  private:
    engine::Vector2 toSurface(float windowX, float windowY) const;
    void openController(engine::Input& input, int deviceIndex);

    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    int drawableHeight_ = 1, drawableWidth_ = 1;
    engine::Vector2 mouse_{0.0f};
    bool mouseInUse_ = false;
};

}  // namespace frontend
