#pragma once
// The survivor's movement and life. Each physics step it reads the two joysticks, walks over
// the ground at full speed in the direction of the left one, turns towards the aim of the
// right one, picks one of four walking animations from the angle between walking and aiming,
// plays or pauses the footsteps and keeps the survivor on the ground. It also carries the
// death: the death animation and cry, then the end of the game six seconds of game time later.

#include <memory>

#include "engine/World.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class Rigidbody;
}  // namespace engine
class GameReports;
class TouchController;

class PlayerController : public engine::ComponentT<PlayerController> {
  public:
    // The four walking animations (see classifyWalk); NONE when standing.
    enum class WalkClass { NONE, FORWARD, BACKWARD, LEFT, RIGHT };

    static inline const engine::Vector3 START_POSITION{82.0f, 0.0f, 0.0f};  // of every game

    // --- Tuning ---
    float speed = 6.0f;                     // base speed, world units per second
    float currentspeed = 0.0f;              // speed times the game speed: the speed actually used
    static inline float player_sfx = 0.7f;  // volume factor of the footsteps
    // Where the survivor may stand on the ground plane: x in [boundsMin.x, boundsMax.x], z in
    // [boundsMin.y, boundsMax.y]. Unbounded unless the scene sets it.
    engine::Vector2 boundsMin{-1e9f};
    engine::Vector2 boundsMax{1e9f};

    // --- Scene references ---
    engine::Animator* anim = nullptr;  // bools "isForward" "isBackward" "isLeft" "isRight",
                                       // triggers "death1" to "death4"
    TouchController* movementController = nullptr;       // left joystick
    TouchController* lookDirectionController = nullptr;  // right joystick
    // Read for gameSpeed, told finishGame; found by the tag "GameController" when not set.
    GameReports* gameController = nullptr;
    engine::Rigidbody* playerBody = nullptr;                // on this object, found at creation
    std::shared_ptr<const engine::AudioClip> runningAudio;  // looping footsteps
    std::shared_ptr<const engine::AudioClip> deathAudio;    // death cry
    engine::AudioSource* audioSource = nullptr;             // plays both clips

    // --- State ---
    bool isRunning = false;  // the footsteps are playing
    bool isAlive = false;    // from initializePlayer until killPlayer
    // Input of this step before the move; the displacement of this step after it (only what
    // the edge of the game area lets through).
    engine::Vector3 movementVector{0.0f};
    engine::Vector3 lookDirectionVector{0.0f};      // aim of this step: (right x, 0, right y)
    engine::Vector3 lastLookDirectionVector{0.0f};  // last non-zero aim; +z after initialisation
    float oldVolume = 0.0f;  // volume of the audio source before the death cry

    // --- Hooks ---
    void awake() override;
    void fixedUpdate() override;

    // --- Operations ---
    // Resets the survivor for a new game: alive, collider on, at (82, 0, 0) facing the last
    // aim, footsteps loaded and paused, animations back at their start.
    void initializePlayer();
    // Death: no more moving, a random death animation, the cry, and finishGame 6 s later.
    void killPlayer();
    void updateSpeedRatio(float gameSpeed) { currentspeed = speed * gameSpeed; }
    void updateSpeed(float newSpeed);
    engine::Vector3 getInputMovementVector() const;       // (left x, 0, left y)
    engine::Vector3 getInputLookDirectionVector() const;  // (right x, 0, right y)

    // --- The physics step, in this order ---
    void Move();
    void Turn();
    void Animate();
    void Sound();
    void fixYCoordinate();

    // The walking animation for a displacement and an aim: none for no displacement; else by
    // s = the angle between them, negative when the y component of movement x look is:
    // backward for |s| >= 135, forward for |s| <= 45, left for 45 < s < 135, right for
    // -135 < s < -45. The borders are exact for vectors whose angle is exactly 45 or 135.
    static WalkClass classifyWalk(const engine::Vector3& movement, const engine::Vector3& look);

  private:
    engine::Routine waitAndFinishGame();
    GameReports* findGameController();

    engine::CapsuleCollider* capsule_ = nullptr;  // on this object, found at creation
    engine::Vector3 moveTarget_{0.0f};            // where Move sent the body this step
};
