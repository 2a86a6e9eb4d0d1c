#include "frontend/TextureCache.h"

#include "engine/render/RenderResources.h"
#include "frontend/GroundTexture.h"
#include "frontend/gl/Mipmaps.h"

namespace frontend {

TextureCache::~TextureCache() {
    for (auto& entry : textures_)
        glDeleteTextures(1, &entry.second.id);
    for (auto& entry : grounds_)
        glDeleteTextures(1, &entry.second.id);
}

GLuint TextureCache::get(const engine::World& world, std::string_view name) {
    return find(world, name, false);
}

GLuint TextureCache::ground(const engine::World& world, std::string_view name) {
    return find(world, name, true);
}

GLuint TextureCache::find(const engine::World& world, std::string_view name, bool asGround) {
    if (name.empty()) return 0;
    const auto* resources = world.findSystem<engine::RenderResources>();
    const engine::TextureData* data = resources ? resources->texture(name) : nullptr;
    if (data == nullptr || data->width <= 0 || data->height <= 0 ||
        data->rgba.size() <
            static_cast<size_t>(data->width) * static_cast<size_t>(data->height) * 4) {
        return 0;
    }
    const uint64_t revision = resources->textureRevision(name);
    auto& cache = asGround ? grounds_ : textures_;
    auto it = cache.find(std::string(name));
    if (it == cache.end()) it = cache.emplace(std::string(name), Entry{}).first;
    Entry& cached = it->second;
    if (cached.id != 0 && cached.revision == revision) return cached.id;
    if (cached.id == 0) glGenTextures(1, &cached.id);
    cached.revision = revision;
    glBindTexture(GL_TEXTURE_2D, cached.id);
    if (asGround) {
        const engine::TextureData baked = bakeGround(*data);
        uploadMipmapped(baked.width, baked.height, baked.rgba.data());
    } else {
        uploadMipmapped(data->width, data->height, data->rgba.data());
    }
    const GLint wrap = data->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    data->repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return cached.id;
}

}  // namespace frontend
