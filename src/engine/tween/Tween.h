#pragma once
// Tweens: scene objects moved to a point over a duration along an easing curve, once, in a loop
// or back and forth. The system advances them once a frame by scaled time (a paused game holds
// them), before the animation.
//
//   TweenId id = world.system<Tween>().moveTo(*panel, {.target = {x, y, 0.0f},
//                                                      .axes = TWEEN_AXIS_X | TWEEN_AXIS_Y,
//                                                      .duration = 3.0,
//                                                      .ease = Ease::EASE_IN_OUT_SINE});
//
// Rules: an object has at most one move: a new move replaces the running one (whose completion
// is then not called). The start is where the object is when the move is made. A move of an
// inactive object holds until it is active again; a destroyed object's move is dropped without
// its completion. Completions run after the frame's pass over all tweens, in the order the moves
// finished; inside one, game code may start and cancel moves.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/tween/Easing.h"

namespace engine {

enum class TweenLoop : uint8_t {
    NONE,       // once, then the completion
    LOOP,       // from the start again, without end
    PING_PONG,  // to the target and back, without end
};

enum class TweenSpace : uint8_t {
    WORLD,  // start and target are world positions
    LOCAL,  // start and target are positions in the parent's coordinates
};

// Axes a move changes; the others stay as they are (other code may move them meanwhile).
enum TweenAxis : uint8_t {
    TWEEN_AXIS_X = 1,
    TWEEN_AXIS_Y = 2,
    TWEEN_AXIS_Z = 4,
    TWEEN_AXIS_ALL = 7,
};

// A running move, as moveTo returns it; the zero id is none. Ids are never reused in a world.
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// A move as the caller describes it.
struct MoveTo {
    Vector3 target{0.0f};
    uint8_t axes = TWEEN_AXIS_ALL;  // TweenAxis bits
    double duration = 1.0;          // seconds of scaled time per run; 0 or less: at once, once
    Ease ease = Ease::LINEAR;
    TweenLoop loop = TweenLoop::NONE;
    TweenSpace space = TweenSpace::WORLD;
    std::function<void()> onComplete{};  // after a move without loop reached its target
};

class Tween : public EngineSystem {
  public:
    static constexpr int ORDER = 150;

    explicit Tween(World& world) { (void)world; }

    // Starts moving `object` (replacing its running move); the first step is the next frame.
    TweenId moveTo(GameObject& object, MoveTo move);
    // Stops a move where it is, without its completion; false when it is not running.
    bool cancel(TweenId id);
    // Stops the object's move; false when it had none.
    bool cancel(const GameObject& object);
    bool isRunning(TweenId id) const;
    size_t count() const;  // moves running

    void frameStep(double dt) override;
    void objectDestroyed(GameObject& object) override;

  private:
    struct Entry {
        uint64_t id = 0;  // 0 once ended; removed after the frame's pass
        GameObject* object = nullptr;
        Vector3 from{0.0f};
        MoveTo move;
        double elapsed = 0.0;
    };

    // Time fraction along the move for the time elapsed, after loops and ping-pong.
    static float runFraction(const Entry& e);
    static void place(Entry& e, float fraction);
    void removeEnded();

    std::vector<Entry> entries_;
    std::vector<std::function<void()>> completions_;  // reused each frame
    uint64_t nextId_ = 1;
};

}  // namespace engine
