#pragma once
// The market's items and their prices: one purchase unlocks a weapon, each further one raises
// its ammunition level by one (up to 5); every purchase of an item costs the same. How the
// prices were set from what games earn is in docs/market.md.

#include <array>

#include "progress/WeaponType.h"

struct MarketItem {
    progress::WeaponType weaponType;
    int costInGold;
    int costInCrystal;
};

// In the strip's order, left to right.
inline constexpr std::array<MarketItem, 3> MARKET_ITEMS{{
    {progress::WeaponType::PISTOL, 200, 1},
    {progress::WeaponType::AK47, 2050, 7},
    {progress::WeaponType::UZI, 2500, 9},
}};
