#pragma once
// Decides by chance what a drop is: a crystal, an ammo box of one weapon, or coins. The chances
// balance themselves: each failed chance raises the next one, each success drops it back. The
// ratios belong to the application's run and carry over from one game to the next.
//
// Power is the size of the drop: the dying enemy's level, or 10 for a nest. A chance is
// `ratio` × power percent, tested against a draw in [0, 100] of the random generator passed in
// (the world's, so that a seeded run replays).

#include "progress/WeaponType.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

class CollectableDecider {
  public:
    // --- Ratios, percent per unit of power ---
    static inline float crystalRatio = 0.01f;  // back to 0.01 after a crystal, +0.01 per miss
    static inline float pistolRatio = 0.0f;    // drawn in [0.01, 50] before the first use
    static inline float ak47Ratio = 0.0f;      // the same for the AK47
    static inline float uziRatio = 0.0f;       // the same for the UZI

    // Draws the three weapon ratios in [0.01, 50], in the order pistol, AK47, UZI, the first
    // time it is called in the run; later calls do nothing. The chances call it themselves.
    static void initialize(engine::Random& random);
    // Forgets the run's ratios, as a new start of the application does: crystalRatio returns
    // to 0.01 and the next use draws the weapon ratios anew. The run's CollectableCreator calls
    // it when it goes with the application's scene, so that a new run in the same process (a
    // test, a replayed autoplay) starts as the first one did.
    static void startNewRun();

    // --- Chances (each draws at most once) ---
    // A crystal: true resets crystalRatio to 0.01, false raises it by 0.01.
    static bool isCrystalSuitable(engine::Random& random, int power);
    // PISTOL, AK47 or UZI for the first of them whose chance comes up, in that order; NONE when
    // none does. The weapons after the chosen one are neither drawn nor changed.
    static progress::WeaponType selectAmmoType(engine::Random& random, int power,
                                               const engine::GameObject* collectableContainer);
    // The chance of one weapon's box. Never for the weapon in hand, nor while a box of it lies
    // under `collectableContainer`, nor (AK47 and UZI) when the profile does not own it: then
    // false without drawing. A success draws the ratio anew in [0.01, 5]; a miss adds 0.05.
    static bool isPistolAvailable(engine::Random& random, int power,
                                  const engine::GameObject* collectableContainer);
    static bool isAk47Available(engine::Random& random, int power,
                                const engine::GameObject* collectableContainer);
    static bool isUziAvailable(engine::Random& random, int power,
                               const engine::GameObject* collectableContainer);

    // --- What is in play ---
    // The weapon the survivor holds, from the game controller; NONE without one.
    static progress::WeaponType getActiveWeapon();
    // True when an active ammo box of `weaponType` lies under `collectableContainer`, at any
    // depth; a box without a weapon counts as NONE.
    static bool isWeaponAlreadyDropped(progress::WeaponType weaponType,
                                       const engine::GameObject* collectableContainer);

  private:
    static bool isAmmoAvailable(float& ratio, progress::WeaponType weaponType, bool needsOwnership,
                                engine::Random& random, int power,
                                const engine::GameObject* collectableContainer);

    static inline bool initialized = false;
};
