#pragma once
// The in-game radar's picture: a dot for every live enemy within range of the survivor, larger
// for larger kinds, and a square for every live nest, placed as seen from above (right is +x,
// up is +z). The marks are a pool of widgets made once under the radar and reused each frame.

#include <vector>

#include "engine/World.h"
#include "engine/ui/Color.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class RadarDisplay : public engine::ComponentT<RadarDisplay> {
  public:
    static constexpr int ENEMY_MARKS = 96;  // at most this many enemies are shown
    static constexpr int NEST_MARKS = 16;

    // --- Scene references ---
    engine::GameObject* playfield = nullptr;  // what the enemies and nests are children of
    engine::GameObject* survivor = nullptr;   // the radar's centre
    float range = 32.0f;                      // world units from the centre to the rim

    void awake() override;   // makes the marks
    void update() override;  // places them

    // The marks shown in the last update.
    int shownEnemies() const { return shownEnemies_; }
    int shownNests() const { return shownNests_; }

  private:
    struct Mark {
        engine::Image* image = nullptr;
        engine::RectTransform* rect = nullptr;
    };
    Mark makeMark(engine::Color color);
    static void place(Mark& mark, engine::Vector2 at, float size);
    std::vector<Mark> enemies_, nests_;
    int shownEnemies_ = 0, shownNests_ = 0;
};
