#include "player/PlayerController.h"

#include <string>

#include "core/GameReports.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "player/TouchController.h"
#include "progress/GameData.h"

namespace {
constexpr float STILL_INPUT_LENGTH = 0.00001f;  // shorter joystick input counts as none
constexpr float GROUND_TOLERANCE = 0.05f;       // heights beyond this are put back to 0
constexpr float DEATH_CRY_VOLUME_FACTOR = 0.2f;
constexpr double FINISH_DELAY_SECONDS = 6.0;  // game time from the death to the game's end
constexpr int DEATH_ANIMATIONS = 4;           // triggers "death1" to "death4"
// While the survivor falls, the screen darkens this far before the results come.
constexpr float DEATH_DIM = 0.5f;
constexpr float DEATH_DIM_SECONDS = 4.0f;
}  // namespace

void PlayerController::awake() {
    playerBody = gameObject().getComponent<engine::Rigidbody>();
    capsule_ = gameObject().getComponent<engine::CapsuleCollider>();
    initializePlayer();
}

void PlayerController::initializePlayer() {
    isRunning = false;
    isAlive = true;
    if (capsule_ != nullptr) capsule_->setEnabled(true);
    lastLookDirectionVector = engine::VECTOR_FORWARD;
    movementVector = engine::Vector3{0.0f};
    transform().setRotation(engine::lookRotation(lookDirectionVector));
    transform().setPosition(START_POSITION);
    moveTarget_ = START_POSITION;
    // Nothing seen of the last game (its remains, its darkened screen) carries into this one.
    world().system<engine::Effects>().clear();
    // A survivor that died in the last game must not start this one lying on the ground.
    if (anim != nullptr && anim->controller() != nullptr) anim->setController(anim->controller());
    if (audioSource != nullptr) {
        if (progress::GameData::loadedGame != nullptr) {
            audioSource->setVolume(progress::GameData::loadedGame->sfxVolume * player_sfx);
        }
        audioSource->setClip(runningAudio);
        audioSource->loop = true;
        audioSource->pause();
    }
}

void PlayerController::fixedUpdate() {
    if (!isAlive) return;
    movementVector = getInputMovementVector();
    lookDirectionVector = getInputLookDirectionVector();
    Move();
    Turn();
    Animate();
    Sound();
    fixYCoordinate();
}

void PlayerController::updateSpeed(float newSpeed) {
    speed = newSpeed;
    const GameReports* controller = findGameController();
    currentspeed = (controller != nullptr ? controller->getGameSpeed() : 1.0f) * speed;
}

engine::Vector3 PlayerController::getInputMovementVector() const {
    if (movementController == nullptr) return engine::Vector3{0.0f};
    const engine::Vector2 value = movementController->GetTouchPosition();
    return {value.x, 0.0f, value.y};
}

engine::Vector3 PlayerController::getInputLookDirectionVector() const {
    if (lookDirectionController == nullptr) return engine::Vector3{0.0f};
    const engine::Vector2 value = lookDirectionController->GetTouchPosition();
    return {value.x, 0.0f, value.y};
}

// --- The physics step ---

void PlayerController::Move() {
    // The deflection gives only the direction: any deflection walks at full speed.
    const float length = glm::length(movementVector);
    const engine::Vector3 direction =
        length <= STILL_INPUT_LENGTH ? engine::Vector3{0.0f} : movementVector / length;
    movementVector = direction * currentspeed * static_cast<float>(engine::World::FIXED_DELTA_TIME);
    if (playerBody == nullptr) return;
    const engine::Vector3 from = playerBody->position();
    engine::Vector3 target = from + movementVector;
    target.x = glm::clamp(target.x, boundsMin.x, boundsMax.x);
    target.z = glm::clamp(target.z, boundsMin.y, boundsMax.y);
    // What the edge of the game area lets through: nothing straight into it, the part along it
    // when slantwise, so the animation and the footsteps show standing or sliding.
    movementVector = {target.x - from.x, 0.0f, target.z - from.z};
    moveTarget_ = target;
    playerBody->movePosition(target);
}

void PlayerController::Turn() {
    if (engine::isZero(lookDirectionVector)) return;  // with the aim released the heading stays
    lastLookDirectionVector = lookDirectionVector;
    if (playerBody != nullptr) playerBody->moveRotation(engine::lookRotation(lookDirectionVector));
}

PlayerController::WalkClass PlayerController::classifyWalk(const engine::Vector3& movement,
                                                           const engine::Vector3& look) {
    if (engine::isZero(movement)) return WalkClass::NONE;
    if (engine::isZero(look)) return WalkClass::FORWARD;  // no aim: the angle counts as 0
    // The angle's cosine and sine scaled alike: dot against |cross| tells whether it is at most
    // 45 or at least 135 degrees, exactly on the borders.
    const engine::Vector3 cross = glm::cross(movement, look);
    const float dot = glm::dot(movement, look);
    const float sine = glm::length(cross);
    if (dot <= -sine) return WalkClass::BACKWARD;
    if (dot >= sine) return WalkClass::FORWARD;
    return cross.y >= 0.0f ? WalkClass::LEFT : WalkClass::RIGHT;
}

void PlayerController::Animate() {
    const WalkClass walk = classifyWalk(movementVector, lastLookDirectionVector);
    if (anim == nullptr) return;
    anim->setBool("isForward", walk == WalkClass::FORWARD);
    anim->setBool("isBackward", walk == WalkClass::BACKWARD);
    anim->setBool("isLeft", walk == WalkClass::LEFT);
    anim->setBool("isRight", walk == WalkClass::RIGHT);
}

void PlayerController::Sound() {
    if (audioSource == nullptr) return;
    const bool moving = !engine::isZero(movementVector);
    if (!isRunning && moving) {
        isRunning = true;
        audioSource->play();
    } else if (isRunning && !moving) {
        isRunning = false;
        audioSource->pause();
    } else if (!isRunning && !moving) {
        audioSource->pause();
    }
}

void PlayerController::fixYCoordinate() {
    const engine::Vector3 position = transform().position();
    if (position.y >= -GROUND_TOLERANCE && position.y <= GROUND_TOLERANCE) return;
    transform().setPosition({position.x, 0.0f, position.z});
    // This step's move was aimed from the old height: it must land on the ground too.
    if (playerBody != nullptr) playerBody->movePosition({moveTarget_.x, 0.0f, moveTarget_.z});
}

// --- Death ---

void PlayerController::killPlayer() {
    isAlive = false;
    if (capsule_ != nullptr) capsule_->setEnabled(false);  // enemies and pickups let go
    const int n = world().random().range(1, DEATH_ANIMATIONS + 1);
    if (anim != nullptr) anim->setTrigger("death" + std::to_string(n));
    if (audioSource != nullptr) {
        audioSource->setClip(deathAudio);
        audioSource->loop = false;
        oldVolume = audioSource->volume();
        audioSource->setVolume(oldVolume * DEATH_CRY_VOLUME_FACTOR);
        audioSource->play();
    }
    world().system<engine::Effects>().dimScreen(DEATH_DIM, DEATH_DIM_SECONDS);
    startRoutine(waitAndFinishGame());
}

engine::Routine PlayerController::waitAndFinishGame() {
    co_await engine::waitSeconds(FINISH_DELAY_SECONDS);
    if (audioSource != nullptr) audioSource->setVolume(oldVolume);
    world().system<engine::Effects>().dimScreen(0.0f, 0.0f);  // the results dim the game
    if (GameReports* controller = findGameController()) controller->finishGame();
}

GameReports* PlayerController::findGameController() {
    if (gameController != nullptr) return gameController;
    return GameReports::find(world());
}
