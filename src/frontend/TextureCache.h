#pragma once
// OpenGL textures of a world's named texture resources, uploaded on first use and again when
// the resource changes (mipmapped, wrapping as the resource says); and the painted pictures
// kept on disk between runs, so that a start-up reads them instead of painting them again.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Result.h"
#include "engine/World.h"

namespace engine {
class RenderResources;
}

namespace frontend {

// One file holds every texture of a RenderResources, stamped with the build that painted them
// and closed by a checksum. A file of another build, or a damaged or cut one, is not used (the
// pictures are painted again and the file rewritten), so a stale file never shows.
namespace pictures {

// This program's stamp: its version and the size and time of writing of its executable, so
// that every new build paints afresh. 0 when the executable cannot be looked at (no file).
uint64_t buildStamp();
// Where the file lives: in the data directory given on the command line, otherwise in
// $XDG_CACHE_HOME/zerathon, else ~/.cache/zerathon. Empty when none can be found.
std::filesystem::path storeFile(const std::filesystem::path& dataDirectoryOverride);

std::vector<uint8_t> pack(uint64_t stamp, const engine::RenderResources& resources);
// Installs every picture of `bytes`; false, and nothing installed, unless they are a whole
// file of the build `stamp`.
bool unpack(std::span<const uint8_t> bytes, uint64_t stamp, engine::RenderResources& resources);

bool load(const std::filesystem::path& file, uint64_t stamp, engine::RenderResources& resources);
engine::Status save(const std::filesystem::path& file, std::span<const uint8_t> packed);

}  // namespace pictures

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
