#pragma once
// The in-game radar's picture: a dot for every live enemy within range of the survivor, larger
// for larger kinds, and a square for every live nest, placed as seen from above (right is +x,
// up is +z). At the edge of the screen an arrow points toward every live nest the camera does
// not see, wherever it is. The marks and arrows are pools of widgets made once and reused each
// frame.

#include <vector>

#include "engine/World.h"
#include "engine/ui/Color.h"

namespace engine {
class Camera;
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
    const engine::Camera* camera = nullptr;   // what the screen shows
    // A widget covering the display: the arrows lie along its edges, `ARROW_MARGIN` inside and,
    // at the top, below the display's top bar.
    engine::RectTransform* edgeLayer = nullptr;
    // Widgets of the display the arrows keep clear of while they are drawn (the health, the
    // weapon, the radar, the joysticks): an arrow that would lie on one slides along its edge
    // toward the edge's middle.
    std::vector<const engine::RectTransform*> keepClearOf;

    static constexpr float ARROW_MARGIN = 40.0f;       // canvas units from the layer's sides
    static constexpr float ARROW_TOP_MARGIN = 110.0f;  // from its top

    void awake() override;      // makes the marks
    void start() override;      // makes the arrows, under the edge layer wired by then
    void update() override;     // places them
    void onDisable() override;  // a hidden radar leaves no arrow on the screen

    // The marks and arrows shown in the last update.
    int shownEnemies() const { return shownEnemies_; }
    int shownNests() const { return shownNests_; }
    int shownArrows() const { return shownArrows_; }

    // Where `point` is on a screen of `aspect` (width over height) seen through `camera`:
    // in the unit square [-1, 1]² (x right, y up) when in view. Outside it, the direction from
    // the centre toward the point, for a point behind the camera too.
    static engine::Vector2 viewPosition(const engine::Camera& camera, float aspect,
                                        const engine::Vector3& point);

  private:
    struct Mark {
        engine::Image* image = nullptr;
        engine::RectTransform* rect = nullptr;
    };
    struct Arrow {
        engine::GameObject* object = nullptr;
        engine::RectTransform* rect = nullptr;
    };
    Mark makeMark(engine::Color color);
    Arrow makeArrow();
    static void place(Mark& mark, engine::Vector2 at, float size);
    void pointArrow(const engine::Vector3& nest);
    // The boxes of the widgets to keep clear of that are shown now, once a frame for every
    // arrow: in layer units from its centre, widened by half an arrow.
    void measureWidgets();
    // `at` (layer units from its centre, on the edge of the arrows' box) moved off those boxes;
    // `onSide`: on the left or right edge, else on the top or bottom.
    engine::Vector2 clearOfWidgets(engine::Vector2 at, bool onSide) const;
    void hideArrowsFrom(size_t first);
    std::vector<Mark> enemies_, nests_;
    std::vector<Arrow> arrows_;
    struct Box {
        engine::Vector2 min, max;
    };
    std::vector<Box> clearOf_;
    int shownEnemies_ = 0, shownNests_ = 0, shownArrows_ = 0;
};
