/*
 * Does two jobs on a world's texture resources: uploads them to OpenGL on demand, and stores their
 * pixels in one file between runs. get() and ground() both go through find(), which uploads again
 * only when the resource's revision has moved on. For the file, buildStamp() and storeFile() say
 * which build and where, pack() makes the bytes that save() writes, and load() reads them back
 * through unpack(). The stamp passed to pack() must equal the one passed to load(), or the file is
 * refused.
 */
#include "frontend/TextureCache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/Application.h"
#include "engine/render/RenderResources.h"
#include "frontend/GroundTexture.h"
#include "frontend/gl/Mipmaps.h"
#include "platform/services/AtomicFile.h"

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
    // The pixel count is checked against the size because the upload reads width x height x 4
    // bytes from the pointer, whatever the vector holds.
    if (data == nullptr || data->width <= 0 || data->height <= 0 ||
        data->rgba.size() <
            static_cast<size_t>(data->width) * static_cast<size_t>(data->height) * 4) {
        return 0;
    }
    const uint64_t revision = resources->textureRevision(name);
    // The same name can be in both maps, each with its own texture and revision, so a changed
    // resource is uploaded separately for each use.
    auto& cache = asGround ? grounds_ : textures_;
    auto it = cache.find(std::string(name));
    if (it == cache.end()) it = cache.emplace(std::string(name), Entry{}).first;
    Entry& cached = it->second;
    if (cached.id != 0 && cached.revision == revision) return cached.id;
    // The id is made once and kept when the pixels are replaced, so an id handed out earlier then
    // shows the new picture.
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
    // Repeating textures read a single mipmap level per pixel, the others blend two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    data->repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return cached.id;
}

namespace pictures {

namespace {

constexpr char MAGIC[8] = {'Z', 'R', 'P', 'I', 'C', 'S', '0', '1'};  // the layout's version too
constexpr int32_t MAX_SIDE = 16384;                  // of one picture, in pixels
constexpr std::streamoff MAX_FILE_BYTES = 256 << 20;  // the game's pictures take a few megabytes

// A checksum of 64 bits that takes eight bytes a step (the file is a few megabytes).
uint64_t checksum(std::span<const uint8_t> bytes) {
    // The length goes into the seed, so inputs of different sizes start from different states. A
    // 20-byte input then takes two steps of eight bytes and four of one.
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ bytes.size();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        // Multiplying carries differences only towards the high bits; this shift brings them back
        // down for the next step.
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    return hash;
}

void put(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Copies the value's memory as it stands, in the machine's byte order, so T must be a plain
// number. Callers cast to a fixed width, which sets the field's size in the file.
template <typename T>
void put(std::vector<uint8_t>& out, T value) {
    put(out, &value, sizeof(value));
}

// Reads forward through the bytes; every read past the end fails, and then all after it.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool take(void* to, size_t size) {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + size could for a
        // huge size.
        if (size > bytes_.size() - at_) return false;
        std::memcpy(to, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    template <typename T>
    bool take(T& value) {
        return take(&value, sizeof(value));
    }
    size_t left() const { return bytes_.size() - at_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace

uint64_t buildStamp() {
    std::error_code error;
    // On Linux this link names the running executable. Any failure from here on gives 0, which
    // load() and unpack() refuse.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return 0;
    const auto size = std::filesystem::file_size(program, error);
    if (error) return 0;
    const auto written = std::filesystem::last_write_time(program, error);
    if (error) return 0;
    const std::string_view version = engine::Application::version();
    std::vector<uint8_t> identity(version.begin(), version.end());
    put(identity, static_cast<uint64_t>(size));
    put(identity, static_cast<int64_t>(written.time_since_epoch().count()));
    // Setting the lowest bit keeps a real stamp apart from that 0: a checksum of 6 becomes 7.
    return checksum(identity) | 1u;  // never 0
}

std::filesystem::path storeFile(const std::filesystem::path& dataDirectoryOverride) {
    constexpr const char* NAME = "pictures.bin";
    if (!dataDirectoryOverride.empty()) return dataDirectoryOverride / "cache" / NAME;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only absolute paths count; a relative one would make the place depend on the working
    // directory.
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "zerathon" / NAME;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "zerathon" / NAME;
    }
    return {};
}

// The layout is magic, stamp and count (20 bytes), then for each texture its name length, name,
// width, height, repeat flag, byte count and pixels, and a closing checksum of 8 bytes. A single
// 64 x 64 texture named "grass" takes 4 + 5 + 4 + 4 + 1 + 8 + 16384 = 16410 bytes, so the file has
// 16438. unpack() reads the fields in this same order and widths, so change both together.
std::vector<uint8_t> pack(uint64_t stamp, const engine::RenderResources& resources) {
    std::vector<uint8_t> out;
    put(out, MAGIC, sizeof(MAGIC));
    put(out, stamp);
    const std::vector<std::string> names = resources.textureNames();
    put(out, static_cast<uint32_t>(names.size()));
    for (const std::string& name : names) {
        const engine::TextureData& texture = *resources.texture(name);
        put(out, static_cast<uint32_t>(name.size()));
        put(out, name.data(), name.size());
        put(out, static_cast<int32_t>(texture.width));
        put(out, static_cast<int32_t>(texture.height));
        put(out, static_cast<uint8_t>(texture.repeat ? 1 : 0));
        put(out, static_cast<uint64_t>(texture.rgba.size()));
        put(out, texture.rgba.data(), texture.rgba.size());
    }
    // The checksum is worked out before it is appended, so it covers everything but itself.
    put(out, checksum(out));
    return out;
}

bool unpack(std::span<const uint8_t> bytes, uint64_t stamp, engine::RenderResources& resources) {
    // The minimum of 24 bytes also keeps the subtraction on the next line from wrapping.
    if (stamp == 0 || bytes.size() < sizeof(MAGIC) + sizeof(uint64_t) * 2) return false;
    const std::span<const uint8_t> body = bytes.first(bytes.size() - sizeof(uint64_t));
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body.size(), sizeof(sum));
    if (sum != checksum(body)) return false;
    Reader in(body);
    char magic[sizeof(MAGIC)] = {};
    uint64_t madeBy = 0;
    uint32_t count = 0;
    if (!in.take(magic, sizeof(magic)) || std::memcmp(magic, MAGIC, sizeof(MAGIC)) != 0 ||
        !in.take(madeBy) || madeBy != stamp || !in.take(count)) {
        return false;
    }
    // Textures gather here first, so a bad entry late in the file leaves the resources untouched.
    std::vector<std::pair<std::string, engine::TextureData>> found;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        int32_t width = 0, height = 0;
        uint8_t repeat = 0;
        uint64_t size = 0;
        // Lengths are compared with what is left before memory is set aside, so a wrong number
        // cannot ask for a huge block.
        if (!in.take(length) || length > in.left()) return false;
        std::string name(length, '\0');
        if (!in.take(name.data(), length) || !in.take(width) || !in.take(height) ||
            !in.take(repeat) || !in.take(size) || width <= 0 || height <= 0 ||
            width > MAX_SIDE || height > MAX_SIDE ||
            size != static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 ||
            size > in.left()) {
            return false;
        }
        engine::TextureData texture;
        texture.width = width;
        texture.height = height;
        texture.repeat = repeat != 0;
        texture.rgba.resize(static_cast<size_t>(size));
        // Cannot fail, since size was checked against left() above.
        in.take(texture.rgba.data(), texture.rgba.size());
        found.emplace_back(std::move(name), std::move(texture));
    }
    // Bytes left over mean that the count and the content disagree, so the whole file is refused.
    if (in.left() != 0) return false;
    for (auto& [name, texture] : found)
        resources.setTexture(name, std::move(texture));
    return true;
}

bool load(const std::filesystem::path& file, uint64_t stamp, engine::RenderResources& resources) {
    if (file.empty() || stamp == 0) return false;
    // Opened at its end, so that tellg() gives the size; a file that does not open counts as -1
    // and is refused below.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > MAX_FILE_BYTES) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return unpack(bytes, stamp, resources);
}

engine::Status save(const std::filesystem::path& file, std::span<const uint8_t> packed) {
    if (file.empty()) return engine::Error{"no place for the pictures"};
    std::error_code error;
    // The error is not looked at here; the status returned is that of the write.
    std::filesystem::create_directories(file.parent_path(), error);
    return platform::services::AtomicFile::write(file, packed);
}

}  // namespace pictures

}  // namespace frontend
