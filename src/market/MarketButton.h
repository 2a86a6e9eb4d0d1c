#pragma once
// One weapon item of the market: the weapon's picture and name, a locked look while the
// profile does not own it and a gauge of its ammunition level once it does. A click opens the
// purchase dialog at this item's prices; the price is the same for the unlock and for every
// upgrade, up to ammunition level 5.

#include "engine/World.h"
#include "progress/GameData.h"
#include "progress/WeaponType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MarketPurchase;

class MarketButton : public engine::ComponentT<MarketButton> {
  public:
    static constexpr const char* MAX_LEVEL_MESSAGE = "You reach max ammo level!!!";

    // --- Scene references ---
    engine::Text* itemName = nullptr;            // the weapon's name
    engine::Image* itemImage = nullptr;          // the weapon's picture
    engine::GameObject* lockedItem = nullptr;    // shown while the weapon is not owned
    engine::GameObject* progressItem = nullptr;  // shown while it is
    engine::Image* progressImage = nullptr;      // filled to the ammunition level / 5
    MarketPurchase* marketPurchase = nullptr;    // the purchase dialog

    // --- Scene data ---
    progress::WeaponType weaponType = progress::WeaponType::NONE;
    int costInGold = 0;     // gold for one purchase
    int costInCrystal = 0;  // crystals for one purchase

    // --- Hooks ---
    void start() override;   // binds the click, shows the registry weapon's picture and name
    void update() override;  // the locked look or the level gauge, from the profile

    // --- Operations ---
    // The max-level message for a weapon at level 5; otherwise the purchase dialog.
    void initPurchase();
    // Adds the weapon to the profile (or raises its level) and saves; answers whether the
    // profile was written.
    bool purchaseDoneMethod();
    // The profile's record of this weapon; none when it is not owned. Looked up on every use,
    // so a profile replaced or a weapon unlocked elsewhere shows at once.
    const progress::GameData::WeaponData* weaponData() const;
};
