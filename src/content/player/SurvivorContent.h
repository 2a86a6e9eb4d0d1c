#pragma once
// The survivor's part of the game scene: the weapon registry with its shot templates, the
// survivor with its camera, and its widgets on the in-game display.

#include <vector>

#include "engine/World.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
class PlayerController;
class PlayerHealth;
class PlayerShoot;
class SurvivorDisplay;
class TouchController;

// The survivor may walk in the game area only: x from 52 to 112, z from -32 to 32. The nests
// outside it stay out of reach, as do the edges of the ground (x 20 to 144, z -62 to 62).
inline const engine::Vector2 SURVIVOR_AREA_MIN{52.0f, -32.0f};
inline const engine::Vector2 SURVIVOR_AREA_MAX{112.0f, 32.0f};

// What buildSurvivor made, for the code that wires the game controller and the controls.
struct SurvivorParts {
    // --- Scene objects ---
    engine::GameObject* survivor = nullptr;  // tagged "Player", a child of the playfield
    engine::GameObject* camera = nullptr;    // Camera and CameraFollow, above and behind it

    // --- The survivor's components ---
    PlayerController* controller = nullptr;
    PlayerShoot* shoot = nullptr;
    PlayerHealth* health = nullptr;

    // --- Controls: a finger, the mouse or a synthesized drag on a frame moves its knob ---
    TouchController* movementJoystick = nullptr;  // left: walks
    TouchController* aimJoystick = nullptr;       // right: turns, and fires when pushed far
    engine::ScrollRect* movementFrame = nullptr;  // the left joystick's scrolling frame
    engine::ScrollRect* aimFrame = nullptr;       // the right joystick's scrolling frame
    engine::Button* reloadButton = nullptr;       // calls PlayerShoot::reloadAmmo

    // --- Display ---
    engine::Image* weaponImage = nullptr;  // the weapon picture: GameController::weaponImage
    engine::Text* ammoText = nullptr;      // rounds left
    engine::Image* ammoGauge = nullptr;    // the magazine gauge
    engine::Image* shotGauge = nullptr;    // time to the next shot, and the reload
    engine::Image* healthBar = nullptr;
    engine::Image* damageOverlay = nullptr;  // flashes on a hit; catches no touches
    SurvivorDisplay* display = nullptr;      // health number, reload prompt, crosshair
    // The widgets that mark the display's corners (health, weapon, joysticks, reload button),
    // for whatever else is placed along the screen's edges to keep clear of.
    std::vector<const engine::RectTransform*> cornerWidgets;
};

// An object under `parent` with the registry WeaponDefinition (and so its Instance) holding
// the pistol, the AK47 and the UZI as children named "Pistol", "AK47" and "UZI", each with its
// shot template.
engine::GameObject* buildWeaponRegistry(engine::World& world, engine::GameObject* parent);

// The survivor on `playfield` at its start position, its camera, and its widgets under
// `hudCanvas` (an object with a Canvas). The survivor finds the game controller by its tag.
SurvivorParts buildSurvivor(engine::World& world, engine::GameObject* playfield,
                            engine::GameObject* hudCanvas);
