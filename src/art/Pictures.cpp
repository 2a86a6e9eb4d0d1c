/*
 * Paints the interface's pictures in code: the joystick, icons, weapons, radar, market tabs and
 * the red damage overlay. Most are built from signed-distance shapes filled on a PictureCanvas
 * from back to front; those made with `drawing` get one dark outline around all their parts.
 * Coordinates are pixels of each picture's own canvas, with y downwards. installPictures ties
 * every painter to its resource name and then has the map's pictures added to the same resources.
 */
#include "art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "art/MapPictures.h"
#include "art/PictureCanvas.h"

namespace art {

using engine::Vector2;
using engine::Vector4;

namespace {

// The band lies half inside and half outside `r`: radius 86 and width 5 cover 83.5 to 88.5.
Shape ring(Vector2 c, float r, float width) {
    return [=](Vector2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; };
}

// A box of half size h turned by `degrees`, its corners rounded by `round`.
Shape box(Vector2 c, Vector2 h, float degrees = 0.0f, float round = 0.0f) {
    // The point is turned back instead of the box forward, so one test against an upright box is
    // enough. As y runs down, positive degrees turn the box clockwise on the screen.
    const float a = degrees * engine::DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        const Vector2 local{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        // The box is first made smaller by `round` and the distance then reduced by it, so the
        // corners round off while the size stays h. `round` must not exceed the shorter half size.
        const Vector2 q = glm::abs(local) - (h - Vector2{round});
        return glm::length(glm::max(q, Vector2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}

const Vector4 LIGHT{0.92f, 0.93f, 0.95f, 1.0f};
const Vector4 DARK{0.08f, 0.09f, 0.12f, 0.9f};

engine::TextureData joystickBase() {
    PictureCanvas p(192, 192);
    p.fill(circle({96, 96}, 90), {0.05f, 0.07f, 0.1f, 0.35f});
    p.fill(ring({96, 96}, 86, 5), {0.85f, 0.9f, 1.0f, 0.6f});
    p.fill(ring({96, 96}, 60, 2), {0.85f, 0.9f, 1.0f, 0.25f});
    for (int i = 0; i < 4; ++i) {  // direction marks
        const float a = static_cast<float>(i) * 90.0f;
        // Angle 0 points down and 90 to the right. Turning the mark by -a lays its long side along
        // this direction, so all four point outwards.
        const Vector2 d{std::sin(a * engine::DEG2RAD), std::cos(a * engine::DEG2RAD)};
        p.fill(box(Vector2{96, 96} + d * 74.0f, {3, 7}, -a, 2), {0.85f, 0.9f, 1.0f, 0.55f});
    }
    return p.texture();
}

engine::TextureData joystickKnob() {
    PictureCanvas p(128, 128);
    // The shadow is 2 px lower and 2 px larger than the knob, so it meets the knob at the top and
    // shows 4 px below it.
    p.fill(circle({64, 66}, 60), {0.0f, 0.0f, 0.0f, 0.35f});
    p.fill(circle({64, 64}, 58), {0.75f, 0.8f, 0.88f, 0.9f});
    p.fill(circle({58, 56}, 40), {0.9f, 0.93f, 0.97f, 0.8f});
    p.fill(ring({64, 64}, 56, 3), {1.0f, 1.0f, 1.0f, 0.9f});
    return p.texture();
}

engine::TextureData damageOverlay() {
    PictureCanvas p(256, 256);
    p.each([](Vector2 uv) {
        const Vector2 d = (uv - Vector2{0.5f}) * 2.0f;
        // Red from a third of the way out, deep at the edges and corners: plain on sand, grass
        // and rock alike.
        const float edge = std::clamp((glm::length(d) - 0.3f) / 0.9f, 0.0f, 1.0f);
        // The middle of an edge lies at length 1, giving 0.78 for `edge` and an alpha of about
        // 0.86; the corners reach full red. The power of 1.5 keeps the inner part faint.
        return Vector4{0.8f, 0.02f, 0.02f, std::min(1.0f, edge * std::sqrt(edge) * 1.25f)};
    });
    return p.texture();
}

engine::TextureData coinIcon() {
    PictureCanvas p(64, 64);
    p.fill(circle({32, 32}, 29), {0.55f, 0.35f, 0.05f, 1.0f});
    p.fill(circle({32, 32}, 25), {1.0f, 0.8f, 0.2f, 1.0f});
    p.fill(circle({28, 27}, 14), {1.0f, 0.92f, 0.55f, 0.7f});
    p.fill(box({32, 32}, {4, 13}, 0, 2), {0.75f, 0.5f, 0.1f, 1.0f});
    return p.texture();
}

engine::TextureData crystalIcon() {
    PictureCanvas p(64, 64);
    // The returned shape holds copies of the centre and sizes, so it can outlive this call. The
    // factor 0.7 makes the distance about right for equal half sizes; for 17 by 29 it comes out a
    // little short, and the 2.5 outline is about 3 px wide.
    const auto gem = [](Vector2 c, float w, float h) {
        return [=](Vector2 q) {  // a rhombus
            const Vector2 d = glm::abs(q - c);
            return (d.x / w + d.y / h - 1.0f) * std::min(w, h) * 0.7f;
        };
    };
    p.fill(gem({30, 32}, 17, 29), {0.05f, 0.25f, 0.4f, 1.0f}, 2.5f);
    p.fill(gem({30, 32}, 17, 29), {0.35f, 0.85f, 1.0f, 1.0f});
    p.fill(gem({26, 26}, 7, 12), {0.8f, 0.97f, 1.0f, 0.8f});
    // The small gem's outline is painted after the large gem is finished, which puts it in front.
    p.fill(gem({47, 44}, 8, 13), {0.05f, 0.25f, 0.4f, 1.0f}, 2.0f);
    p.fill(gem({47, 44}, 8, 13), {0.55f, 0.92f, 1.0f, 1.0f});
    return p.texture();
}

engine::TextureData pauseIcon() {
    PictureCanvas p(64, 64);
    p.drawing({box({23, 32}, {6, 19}, 0, 2), box({41, 32}, {6, 19}, 0, 2)}, LIGHT, DARK, 3.0f);
    return p.texture();
}

engine::TextureData reloadIcon() {
    PictureCanvas p(64, 64);
    // Three quarters of a ring, open at the upper right, with an arrow head at its top end.
    const Shape arc = [](Vector2 q) {
        const Vector2 d = q - Vector2{32, 34};
        const float ringDistance = std::abs(glm::length(d) - 19.0f) - 4.5f;
        // The second term is positive only right of and above the centre, so taking the larger one
        // cuts that quarter out of the ring.
        return std::max(ringDistance, std::min(d.x, -d.y));
    };
    const Shape head = [](Vector2 q) {
        const Vector2 d = q - Vector2{36, 15};
        // A triangle with its flat side at x = 31 and its tip at x = 46, level with the middle of
        // the ring's band at the top. The factors 0.6 and 0.8 form a unit normal, so the slanted
        // sides give true distances.
        return std::max(-(d.x + 5.0f), d.x * 0.6f + std::abs(d.y) * 0.8f - 6.0f);
    };
    p.drawing({arc, head}, LIGHT, DARK, 3.0f);
    return p.texture();
}

engine::TextureData recordMark() {
    PictureCanvas p(64, 64);
    const Shape star = [](Vector2 q) {
        // A five-pointed star: the distance to its outline, by the angle around the centre.
        const Vector2 d = q - Vector2{32, 33};
        // Zero at the top point. The full turn added below keeps fmod's input positive, since fmod
        // keeps the sign of its input.
        const float a = std::atan2(d.x, -d.y);
        const float sector = engine::PI * 2.0f / 5.0f;
        const float local =
            std::abs(std::fmod(a + engine::PI * 2.0f + sector * 0.5f, sector) - sector * 0.5f);
        // The radius runs straight from 27 at a point to 11 between two points, so 18 degrees off
        // a point gives 19.
        const float radius = glm::mix(27.0f, 11.0f, local / (sector * 0.5f));
        return glm::length(d) - radius;
    };
    p.drawing({star}, {1.0f, 0.85f, 0.3f, 1.0f}, DARK, 3.0f);
    return p.texture();
}

engine::TextureData radar() {
    PictureCanvas p(192, 192);
    p.fill(circle({96, 96}, 92), {0.05f, 0.2f, 0.12f, 0.55f});
    for (const float r : {30.0f, 60.0f, 88.0f})
        p.fill(ring({96, 96}, r, 2.0f), {0.45f, 1.0f, 0.6f, 0.45f});
    p.fill(box({96, 96}, {1.0f, 88.0f}), {0.45f, 1.0f, 0.6f, 0.3f});
    p.fill(box({96, 96}, {88.0f, 1.0f}), {0.45f, 1.0f, 0.6f, 0.3f});
    p.fill(circle({96, 96}, 5), {0.6f, 1.0f, 0.7f, 0.9f});
    return p.texture();
}

// Any `kind` other than 0 or 1 gets the last drawing. The barrels point right, and the overlapping
// parts merge into one silhouette because all outlines are laid before the fills.
engine::TextureData weapon(int kind) {
    PictureCanvas p(256, 128);
    std::vector<Shape> parts;
    if (kind == 0) {  // pistol
        parts = {box({118, 46}, {62, 13}, 0, 4), box({92, 80}, {15, 30}, -14, 5),
                 ring({126, 66}, 12, 5), box({186, 46}, {6, 7})};
    } else if (kind == 1) {  // AK-47: stock, body, curved magazine, barrel, front grip
        parts = {box({40, 52}, {34, 12}, 6, 4),   box({116, 50}, {46, 14}, 0, 3),
                 box({140, 82}, {10, 26}, 16, 4), box({205, 46}, {38, 4}),
                 box({180, 54}, {16, 6}, 0, 2),   box({92, 70}, {8, 16}, -18, 3),
                 box({230, 38}, {3, 7})};
    } else {  // UZI: a compact box, the magazine in the grip, a short barrel, a folded stock
        parts = {box({124, 48}, {50, 17}, 0, 5), box({118, 88}, {12, 34}, -6, 4),
                 box({188, 48}, {16, 5}), ring({150, 72}, 10, 5), box({62, 40}, {14, 4}, 0, 2)};
    }
    p.drawing(parts, LIGHT, DARK, 4.0f);
    return p.texture();
}

// --- The market's pictures ---

// Twice as wide as high, like the weapons' drawings, so it can stand in for one.
engine::TextureData lockIcon() {
    PictureCanvas p(128, 64);
    // Rows run from the top: the shackle above, the body below with its keyhole.
    p.drawing({ring({64, 24}, 12, 6), box({64, 42}, {17, 13}, 0, 3)}, LIGHT, DARK, 3.0f);
    p.fill(box({64, 42}, {3, 6}, 0, 2), DARK);
    return p.texture();
}

engine::TextureData plusIcon() {
    PictureCanvas p(64, 64);
    p.fill(circle({32, 32}, 29), {1.0f, 1.0f, 1.0f, 1.0f});
    p.fill(box({32, 32}, {17, 5}, 0, 2), DARK);
    p.fill(box({32, 32}, {5, 17}, 0, 2), DARK);
    return p.texture();
}

engine::TextureData marketTab(bool active) {
    PictureCanvas p(256, 96);
    const Vector4 edge =
        active ? Vector4{1.0f, 0.78f, 0.22f, 1.0f} : Vector4{0.4f, 0.45f, 0.5f, 1.0f};
    const Vector4 body =
        active ? Vector4{0.25f, 0.2f, 0.08f, 0.95f} : Vector4{0.1f, 0.12f, 0.15f, 0.9f};
    // The larger box shows as a 6 px border around the smaller one. The body is not quite opaque,
    // so a little of the border's colour comes through it.
    p.fill(box({128, 48}, {124, 44}, 0, 14), edge);
    p.fill(box({128, 48}, {118, 38}, 0, 10), body);
    return p.texture();
}

}  // namespace

void installPictures(engine::RenderResources& resources) {
    const auto install = [&resources](std::string_view name,
                                      const std::function<engine::TextureData()>& make) {
        // The painter is called only for a name without a texture, so a texture set beforehand
        // replaces the painted one and saves the work.
        if (resources.texture(name) == nullptr) resources.setTexture(std::string(name), make());
    };
    install(JOYSTICK_BASE, joystickBase);
    install(JOYSTICK_KNOB, joystickKnob);
    install(DAMAGE_OVERLAY, damageOverlay);
    install(ICON_COIN, coinIcon);
    install(ICON_CRYSTAL, crystalIcon);
    install(ICON_PAUSE, pauseIcon);
    install(ICON_RELOAD, reloadIcon);
    install(RECORD_MARK, recordMark);
    install(RADAR, radar);
    install(WEAPON_PISTOL, [] { return weapon(0); });
    install(WEAPON_AK47, [] { return weapon(1); });
    install(WEAPON_UZI, [] { return weapon(2); });
    install(ICON_LOCK, lockIcon);
    install(ICON_PLUS, plusIcon);
    install(MARKET_TAB_ACTIVE, [] { return marketTab(true); });
    install(MARKET_TAB_PASSIVE, [] { return marketTab(false); });
    // The map's pictures make the same check themselves, so their order relative to the ones above
    // does not matter.
    installMapPictures(resources);
}

}  // namespace art
