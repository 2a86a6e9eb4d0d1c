#pragma once
// The profile's shared enumerations under the names the whole game uses.

#include "progress/GameLevel.h"
#include "progress/WeaponType.h"

using progress::GameLevel;
using progress::WeaponType;
