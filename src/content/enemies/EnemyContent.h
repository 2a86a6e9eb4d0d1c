#pragma once
// The enemies' scene data: the templates of the eight enemy kinds and the nest, the survivor's
// ring of attack slots, and the walkable ground of the playfield.

#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class LevelResourceManager;

// Makes the templates of the eight enemies and the nest (statistics in one table, with their
// colliders, navigation agents, animation controllers, sounds and looks) and stores them in
// the fields of `resources`. The mutants are not among them.
void buildEnemyTemplates(engine::World& world, LevelResourceManager& resources);

// Puts the ring of attack slots on the survivor, and the obstacle that keeps the enemies'
// navigation agents out of the survivor's circle when it has none yet.
void addAttackSlots(engine::World& world, engine::GameObject* survivor);

// The playfield's walkable ground: x 20 to 144, z -62 to 62, wide enough for the outer nests
// (20 beyond the game area's x edges, 18 beyond its z edges) with a margin.
engine::NavMeshBuildInput playfieldNavigation();
