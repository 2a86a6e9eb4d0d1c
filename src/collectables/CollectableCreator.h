#pragma once
// Makes the drop of a dying enemy or nest: exactly one crystal, one ammo box or a handful of
// coins, as CollectableDecider draws it. It sits on the game controller's object or an
// ancestor; the game controller hands it every drop.

#include "engine/World.h"
#include "progress/WeaponType.h"

class CollectableCreator : public engine::ComponentT<CollectableCreator> {
  public:
    // --- Templates (scene data) ---
    engine::GameObject* coin = nullptr;
    engine::GameObject* crystal = nullptr;
    engine::GameObject* ammoBox = nullptr;  // carries an AmmoController

    // --- Hooks ---
    // The application's scene goes: so does the run of drop chances
    // (CollectableDecider::startNewRun).
    void onDestroy() override;

    // --- Operations ---
    // One drop at `center` under `parent` (the playfield, where earlier ammo boxes are looked
    // for), of power `numberOfCoins`: with `preDefinedAmmo` other than NONE a box of that weapon,
    // drawing no chance; else a crystal if its chance comes up; else a box of the weapon the
    // ammo chances choose; else the coins: one at `center` for a power of 1 or less, otherwise
    // `numberOfCoins` coins on a circle around it.
    void createCoins(int numberOfCoins, engine::Vector3 center, engine::GameObject* parent,
                     progress::WeaponType preDefinedAmmo);
    // Coin `currentPoint` of `numOfPoint` (at least 1): on the circle of radius 0.5 about
    // `center`, at currentPoint × (360 / numOfPoint in whole degrees) degrees from +z toward +x.
    static engine::Vector3 getPosInCircle(engine::Vector3 center, int currentPoint, int numOfPoint);
    // A copy of the template `obj` at `pos`, with the template's own rotation, under `parent`;
    // null without a template.
    engine::GameObject* createObject(const engine::GameObject* obj, engine::Vector3 pos,
                                     engine::GameObject* parent);

  private:
    // A box at `center` under `parent` with the registry's weapon of `weaponType`.
    void createAmmoBox(progress::WeaponType weaponType, engine::Vector3 center,
                       engine::GameObject* parent);
};
