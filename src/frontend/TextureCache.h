#pragma once
// OpenGL textures of a world's named texture resources, uploaded on first use and again when
// the resource changes (mipmapped, wrapping as the resource says).

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/World.h"

namespace frontend {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture named `name` in the world's RenderResources; 0 for an empty or unknown name.
    GLuint get(const engine::World& world, std::string_view name);
    // The same texture as a ground, its unevenness baked in (see GroundTexture.h).
    GLuint ground(const engine::World& world, std::string_view name);

  private:
    struct Entry {
        GLuint id = 0;
        uint64_t revision = 0;
    };
    GLuint find(const engine::World& world, std::string_view name, bool asGround);
    std::unordered_map<std::string, Entry> textures_, grounds_;
};

}  // namespace frontend
