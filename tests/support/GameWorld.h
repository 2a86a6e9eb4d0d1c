#pragma once
// A headless game for tests: the real content scene in a world with a fixed seed, stepped with
// a fixed frame delta, with its profile in a fresh data directory of its own. Buttons are
// pressed as a finger would (Button::click) and frames run through the event system first,
// as the frontend runs them.

#include <filesystem>
#include <string>

#include "content/GameContent.h"
#include "engine/World.h"

namespace engine {
class Button;
}

namespace testing_support {

class GameWorld {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit GameWorld(uint64_t seed = 1);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // --- Running ---
    void frames(int count = 1);
    // Frames until `seconds` of unscaled time have passed.
    void seconds(double seconds);

    // --- Finding and pressing ---
    engine::GameObject* object(const std::string& path) const;  // "Root/Child/..."; fails if none
    // Clicks the button at `path`; fails the test when it is missing or does not click.
    void click(const std::string& path);

    // The profile file of this world's data directory.
    std::filesystem::path profilePath() const { return dataDirectory / "gamedat.sav"; }

    std::filesystem::path dataDirectory;
    engine::World world;
    content::GameContent game;
};

}  // namespace testing_support
