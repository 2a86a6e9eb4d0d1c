#pragma once
// Gives the playfield's ground a texture picked at random from a set at the start of a game.

#include <string>
#include <vector>

#include "engine/World.h"

class GroundTextureLoader : public engine::ComponentT<GroundTextureLoader> {
public:
    std::vector<std::string> textures;  // the ground textures to pick from (resource names)

    // Sets a random one of `textures` as the main texture of the ground's material.
    void loadGroundTexture();
};
