/*
 * Weighs a drop's power against running ratios kept in static fields. The crystal and each weapon
 * test a draw on a 0 to 100 scale against ratio times power, then adjust their own ratio for the
 * next drop. The three weapon chances share isAmmoAvailable, which rules a weapon out by what the
 * survivor holds and what already lies in play before it draws. initialize and startNewRun mark
 * where a run's ratios begin and end.
 */
#include "collectables/CollectableDecider.h"

#include <vector>

#include "core/GameReports.h"
#include "collectables/AmmoController.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "progress/GameData.h"

namespace {
constexpr float PERCENT = 100.0f;
constexpr float CRYSTAL_RATIO_START = 0.01f;
constexpr float CRYSTAL_RATIO_STEP = 0.01f;
constexpr float AMMO_RATIO_MIN = 0.01f;
constexpr float AMMO_RATIO_FIRST_MAX = 50.0f;  // the run's first ratios
constexpr float AMMO_RATIO_AFTER_DROP_MAX = 5.0f;
constexpr float AMMO_RATIO_STEP = 0.05f;

// False when no profile is loaded or it has no weapons, so AK47 and UZI boxes are then not drawn.
bool ownsWeapon(progress::WeaponType weaponType) {
    const auto& profile = progress::GameData::loadedGame;
    return profile != nullptr && profile->weapons != nullptr &&
           profile->weapons->getWeapon(weaponType) != nullptr;
}
}  // namespace

void CollectableDecider::initialize(engine::Random& random) {
    // The flag makes the three draws happen once per run; repeating them would wipe out the ratios
    // built up by misses.
    if (initialized) return;
    initialized = true;
    pistolRatio = random.range(AMMO_RATIO_MIN, AMMO_RATIO_FIRST_MAX);
    ak47Ratio = random.range(AMMO_RATIO_MIN, AMMO_RATIO_FIRST_MAX);
    uziRatio = random.range(AMMO_RATIO_MIN, AMMO_RATIO_FIRST_MAX);
}

void CollectableDecider::startNewRun() {
    initialized = false;
    crystalRatio = CRYSTAL_RATIO_START;
}

bool CollectableDecider::isCrystalSuitable(engine::Random& random, int power) {
    initialize(random);
    // With the ratio at 0.01 and a power of 10 the chance is 0.1 percent; after nine misses the
    // ratio is 0.10 and the same drop has 1 percent.
    if (random.range(0.0f, PERCENT) < crystalRatio * static_cast<float>(power)) {
        crystalRatio = CRYSTAL_RATIO_START;
        return true;
    }
    crystalRatio += CRYSTAL_RATIO_STEP;
    return false;
}

progress::WeaponType CollectableDecider::selectAmmoType(
    engine::Random& random, int power, const engine::GameObject* collectableContainer) {
    if (isPistolAvailable(random, power, collectableContainer)) return progress::WeaponType::PISTOL;
    if (isAk47Available(random, power, collectableContainer)) return progress::WeaponType::AK47;
    if (isUziAvailable(random, power, collectableContainer)) return progress::WeaponType::UZI;
    return progress::WeaponType::NONE;
}

bool CollectableDecider::isPistolAvailable(engine::Random& random, int power,
                                           const engine::GameObject* collectableContainer) {
    // The pistol skips the ownership test, so its box can drop without the weapon in the profile.
    return isAmmoAvailable(pistolRatio, progress::WeaponType::PISTOL, false, random, power,
                           collectableContainer);
}

bool CollectableDecider::isAk47Available(engine::Random& random, int power,
                                         const engine::GameObject* collectableContainer) {
    return isAmmoAvailable(ak47Ratio, progress::WeaponType::AK47, true, random, power,
                           collectableContainer);
}

bool CollectableDecider::isUziAvailable(engine::Random& random, int power,
                                        const engine::GameObject* collectableContainer) {
    return isAmmoAvailable(uziRatio, progress::WeaponType::UZI, true, random, power,
                           collectableContainer);
}

bool CollectableDecider::isAmmoAvailable(float& ratio, progress::WeaponType weaponType,
                                         bool needsOwnership, engine::Random& random, int power,
                                         const engine::GameObject* collectableContainer) {
    // The ratio parameter refers to one of the static fields, so this must come before it is read:
    // the first call of a run fills it in.
    initialize(random);
    // The exclusions return before the draw, so a ruled-out weapon keeps its ratio unchanged and
    // does not gain the step of a miss.
    if (getActiveWeapon() == weaponType) return false;
    if (isWeaponAlreadyDropped(weaponType, collectableContainer)) return false;
    if (needsOwnership && !ownsWeapon(weaponType)) return false;
    // A first ratio of 50 makes a drop of power 2 or more all but certain; right after a success
    // the ratio is at most 5, so power 10 then has at most 50 percent.
    if (random.range(0.0f, PERCENT) < ratio * static_cast<float>(power)) {
        ratio = random.range(AMMO_RATIO_MIN, AMMO_RATIO_AFTER_DROP_MAX);
        return true;
    }
    ratio += AMMO_RATIO_STEP;
    return false;
}

progress::WeaponType CollectableDecider::getActiveWeapon() {
    if (GameReports::Instance == nullptr) return progress::WeaponType::NONE;
    return GameReports::Instance->getActiveWeaponType();
}

bool CollectableDecider::isWeaponAlreadyDropped(progress::WeaponType weaponType,
                                                const engine::GameObject* collectableContainer) {
    if (collectableContainer == nullptr) return false;
    std::vector<AmmoController*> boxes;
    collectableContainer->getComponentsInChildren(boxes);
    for (const AmmoController* box : boxes) {
        if (box->getWeaponType() == weaponType) return true;
    }
    return false;
}
