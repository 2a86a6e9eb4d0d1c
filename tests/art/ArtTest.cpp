// The procedural art: primitives face outward, every named model poses in every motion within
// its culling sphere, far models cost fewer triangles, every declared motion has its pose, and
// ground textures tile.
#include <gtest/gtest.h>

#include <cmath>

#include "art/ArtNames.h"
#include "art/ProceduralTextures.h"
#include "art/models/MeshBuilder.h"
#include "art/models/ModelLibrary.h"
#include "engine/render/RenderResources.h"

using namespace art;
using engine::Vector3;
using Action = PoseInput::Action;

namespace {

// Every triangle's face normal points away from `inside` (a point, or an axis when `axis` is
// set: the nearest point on the line through `inside` along it).
void expectOutward(const engine::MeshData& mesh, const Vector3& inside,
                   const Vector3* axis = nullptr) {
    // An empty mesh would pass the loop without a single check. The ASSERT leaves this helper
    // only, and the calling test carries on with its next shape.
    ASSERT_FALSE(mesh.indices.empty());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Three indices in a row make a triangle, and their order decides which way it faces;
        // swapping two of them flips the normal.
        const Vector3 a = mesh.vertices[mesh.indices[i]].position;
        const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vector3 centre = (a + b + c) / 3.0f;
        Vector3 from = inside;
        // Moves the reference point along the axis to stand beside the triangle. With the x axis
        // through the origin and a centre at (0.5, 0.1, 0) it becomes (0.5, 0, 0), leaving (0,
        // 0.1, 0) as the way out. The axis must have length one, or the projection comes out
        // wrong.
        if (axis != nullptr) from = inside + *axis * glm::dot(centre - inside, *axis);
        // The cross product is the face's normal by its winding. Strictly above zero also rejects
        // a triangle without area, whose normal is zero.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), centre - from), 0.0f) << "triangle " << i / 3;
    }
}

// Counts what would be drawn: a mesh used by several parts is added once for each of them. Part
// indices are used unchecked here; the culling sphere test is the one that checks their range.
size_t triangles(const ModelLibrary& library, const std::vector<PartInstance>& parts) {
    size_t sum = 0;
    for (const auto& p : parts)
        sum += library.meshes()[static_cast<size_t>(p.mesh)].data.triangleCount();
    return sum;
}

}  // namespace

// Sends one builder through every primitive, so each build() must also leave it ready for the next
// shape. Closed shapes are judged from a point inside them, open ones from their axis.
TEST(MeshBuilder, PrimitivesFaceOutwardAndShareCorners) {
    MeshBuilder b;
    b.box({1.0f, 2.0f, 3.0f}, {0.5f, 1.0f, 2.0f});
    const engine::MeshData box = b.build();
    expectOutward(box, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(box.vertices.size(), 8u);  // one colour: the corners are shared
    // Six sides of two triangles each make twelve, drawn from the eight corners.
    EXPECT_EQ(box.triangleCount(), 12u);

    b.ellipsoid({0.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 2.0f}, 7, 4, 0.1f, 3);
    expectOutward(b.build(), {0.0f, 1.0f, 0.0f});
    b.octahedron({0.0f, 0.0f, 0.0f}, {0.2f, 0.4f, 0.2f});
    expectOutward(b.build(), {0.0f, 0.0f, 0.0f});
    // The top is shifted sideways by {0.1, 0.2}, so the middle of the shape lies at half of that,
    // which is the 0.05 and 0.1 in the check below.
    b.frustum(0.0f, 1.0f, 0.5f, 2.0f, 0.3f, 0.2f, {0.1f, 0.2f});
    expectOutward(b.build(), {0.05f, 1.0f, 0.1f});

    const Vector3 x{1.0f, 0.0f, 0.0f}, y{0.0f, 1.0f, 0.0f}, z{0.0f, 0.0f, 1.0f};
    // A radius of 0 at one end brings the limb to a point. The strict comparison in
    // expectOutward() then fails if triangles collapsed at the tip are still emitted.
    for (const float r1 : {0.05f, 0.0f}) {
        b.limb(4, 0.1f, r1, false);
        expectOutward(b.build(), {0.0f, 0.0f, 0.0f}, &x);
    }
    // Checked from a point and not from the axis: a face square to the axis has its normal along
    // it, and measured from the axis that would give zero and fail.
    b.limb(3, 0.1f, 0.08f, true);
    expectOutward(b.build(), {0.5f, 0.0f, 0.0f});
    // With a negative height the cone points down, which mirrors the shape; its winding has to be
    // turned too or every face would look inward.
    for (const float h : {0.5f, -0.5f}) {
        b.cone({0.0f, 0.0f, 0.0f}, 0.2f, h, 5);
        expectOutward(b.build(), {0.0f, 0.0f, 0.0f}, &y);
    }
    b.disc(0.3f, 0.1f, 8, packColor(1.0f, 0.0f, 0.0f));
    expectOutward(b.build(), {0.0f, 0.0f, 0.0f});

    // Each mesh starts afresh: no colour or placement carries over from the one before.
    b.setColor(1.0f, 0.5f, 0.0f);
    // Doubles the coordinates. The quad's corners lie up to the square root of 2, about 1.41, from
    // the middle, so a transform left over would put them at about 2.83 and break the limit below.
    b.setTransform(glm::mat4(2.0f));
    b.groundQuad(1.0f, 0.0f);
    // This mesh is thrown away; it exists to use up the colour and the transform before the one
    // that is examined.
    b.build();
    b.groundQuad(1.0f, 0.0f);
    const engine::MeshData fresh = b.build();
    for (const auto& v : fresh.vertices) {
        // With no colour set, every channel is full; the orange from before would have lowered two
        // of them.
        EXPECT_EQ(v.color, 0xffffffffu);
        EXPECT_LE(glm::length(v.position), std::sqrt(2.0f) + 1e-5f);
    }
    (void)z;
}

// A model is skipped when its sphere is out of view, so any vertex outside the sphere could vanish
// while it should still be seen. The test tries 128 poses for each model: four motions, four
// times, two levels of detail and four hand contents.
TEST(ModelLibrary, EveryModelPosesInsideItsCullingSphere) {
    const ModelLibrary library;
    const std::string_view names[] = {SURVIVOR,
                                      HELD_PISTOL,
                                      HELD_AK47,
                                      HELD_UZI,
                                      SPIDER_SMALL,
                                      SPIDER_MEDIUM,
                                      SPIDER_LARGE,
                                      SPIDER_XLARGE,
                                      SPIDER_SHOT_BIRTH_MUTANT,
                                      SPIDER_DIVIDED_MUTANT,
                                      MONSTER_SMALL,
                                      MONSTER_MEDIUM,
                                      MONSTER_LARGE,
                                      MONSTER_XLARGE,
                                      NEST,
                                      SHOT,
                                      COIN,
                                      CRYSTAL,
                                      AMMO_BOX,
                                      GROUND,
                                      CUBE};
    // Fails when a model is added to the library but not to this list, so that a new model cannot
    // escape the checks below.
    EXPECT_EQ(library.modelNames().size(), std::size(names));
    // Near and far, holding nothing or each weapon (only hands hold one).
    std::vector<std::pair<int, std::string_view>> heldCases;
    for (const int lod : {0, 1}) {
        for (const std::string_view held : {std::string_view(), HELD_PISTOL, HELD_AK47, HELD_UZI})
            heldCases.emplace_back(lod, held);
    }
    for (const std::string_view name : names) {
        const Model* model = library.find(name);
        ASSERT_NE(model, nullptr) << name;
        for (const Action action : {Action::IDLE, Action::MOVE, Action::ATTACK, Action::DEATH}) {
            for (const float time : {0.0f, 0.3f, 0.75f, 2.5f}) {
                for (const auto& [lod, held] : heldCases) {
                    PoseInput pose;
                    pose.action = action;
                    pose.time = time;
                    pose.clock = time * 3.0f;
                    pose.lod = lod;
                    // Spreads the four times over all four variants: 0 gives 1, 0.3 gives 2, 0.75
                    // gives 4 and 2.5 gives 3.
                    pose.variant = 1 + static_cast<int>(time * 4.0f) % 4;
                    std::vector<PartInstance> parts;
                    model->pose(pose, parts);
                    // Asked before the weapon's parts are added, which could otherwise hide a
                    // model that draws nothing by itself.
                    ASSERT_FALSE(parts.empty()) << name;
                    addHeldParts(*model, library.find(held), pose, parts);
                    for (const PartInstance& part : parts) {
                        // The index is signed, so it is checked for being negative before the
                        // cast; a cast -1 would turn into a huge number.
                        ASSERT_GE(part.mesh, 0);
                        ASSERT_LT(static_cast<size_t>(part.mesh), library.meshes().size());
                        for (const auto& v :
                             library.meshes()[static_cast<size_t>(part.mesh)].data.vertices) {
                            const glm::vec4 p = part.local * glm::vec4(v.position, 1.0f);
                            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) &&
                                        std::isfinite(p.z))
                                << name;
                            // Measured from the model's own origin and with the held weapon
                            // included, so a holder's radius has to leave room for the weapon in
                            // every pose.
                            EXPECT_LE(glm::length(Vector3(p)), model->boundingRadius) << name;
                        }
                    }
                }
            }
        }
    }
}

// The weapon has no pose of its own in the hands: its parts are placed by the survivor's grip
// matrix. The test checks where the grip goes, then that each weapon goes with it.
TEST(ModelLibrary, TheSurvivorHoldsEachWeaponInItsHandsThroughAFall) {
    const ModelLibrary library;
    const Model& survivor = *library.find(SURVIVOR);
    // The grip is a function that a model may lack, so it is checked before being called below.
    ASSERT_TRUE(survivor.grip);
    const auto gripAt = [&survivor](Action action, float time) {
        PoseInput pose;
        pose.action = action;
        pose.time = time;
        // The fourth column of the matrix is its translation, that is, the place of the hand.
        return Vector3(survivor.grip(pose)[3]);
    };
    // At the ready in front of the chest, and on the ground after the fall.
    const Vector3 standing = gripAt(Action::IDLE, 0.0f);
    EXPECT_GT(standing.z, 0.3f);
    EXPECT_GT(standing.y, 1.2f);
    // Uses a share of the standing height and not a fixed one, so the survivor can be resized: for
    // a hand at 1.4 standing, it must be below 0.77 after the fall.
    EXPECT_LT(gripAt(Action::DEATH, 2.5f).y, standing.y * 0.55f);

    for (const std::string_view held : {HELD_PISTOL, HELD_AK47, HELD_UZI}) {
        const Model* weapon = library.find(held);
        ASSERT_NE(weapon, nullptr) << held;
        std::vector<PartInstance> alone, inHands;
        // Posed by itself, the weapon lies around its own origin, which is the point that goes
        // into the hand. HELD_REACH limits how far its parts may stretch from there.
        weapon->pose(PoseInput{}, alone);
        for (const PartInstance& part : alone) {
            for (const auto& v : library.meshes()[static_cast<size_t>(part.mesh)].data.vertices) {
                EXPECT_LE(glm::length(Vector3(part.local * glm::vec4(v.position, 1.0f))),
                          HELD_REACH)
                    << held;
            }
        }
        addHeldParts(survivor, weapon, PoseInput{}, inHands);
        // Equal sizes show that the weapon's parts alone were added; the lines below also rely on
        // there being a first one in both lists.
        ASSERT_EQ(inHands.size(), alone.size()) << held;
        // The weapon's grip is in the hand.
        const Vector3 origin(inHands[0].local * glm::inverse(alone[0].local)[3]);
        // Undoing the weapon's own placement leaves the transform that put it into the hand, and
        // the last column of that is the hand's place. Both sides use an idle pose at time 0, so
        // they have to agree but for rounding.
        EXPECT_LT(glm::length(origin - standing), 1e-5f) << held;
    }
    // Only hands hold: a spider given a weapon draws none, and an empty hand draws nothing.
    std::vector<PartInstance> parts;
    // Neither call may add anything, so both write into the same list and one check at the end
    // covers them.
    addHeldParts(*library.find(SPIDER_SMALL), library.find(HELD_AK47), PoseInput{}, parts);
    addHeldParts(survivor, nullptr, PoseInput{}, parts);
    EXPECT_TRUE(parts.empty());
}

// Poses the same moment twice and changes nothing but the level of detail. The far version has to
// cost less than half: against 200 triangles near, 99 pass and 100 do not.
TEST(ModelLibrary, FarEnemiesCostFewerTriangles) {
    const ModelLibrary library;
    using namespace art;
    for (const std::string_view name :
         {SPIDER_SMALL, SPIDER_XLARGE, MONSTER_SMALL, MONSTER_XLARGE}) {
        PoseInput pose;
        pose.action = Action::MOVE;
        std::vector<PartInstance> near, far;
        library.find(name)->pose(pose, near);
        pose.lod = 1;
        library.find(name)->pose(pose, far);
        EXPECT_LT(triangles(library, far) * 2, triangles(library, near)) << name;
    }
}

// Lists what each motion turns into. Directions matter for moving, where forward is +z; the deaths
// keep that direction and tell their ways of falling apart by variant. DIE and DIE_BACKWARD share
// variant 1.
TEST(PoseInput, PosesEveryDeclaredMotion) {
    using engine::Motion;
    const struct {
        Motion motion;
        Action action;
        Vector3 direction;
        int variant;
    } cases[] = {
        {Motion::IDLE, Action::IDLE, {0, 0, 1}, 1},
        {Motion::MOVE_FORWARD, Action::MOVE, {0, 0, 1}, 1},
        {Motion::MOVE_BACKWARD, Action::MOVE, {0, 0, -1}, 1},
        {Motion::MOVE_LEFT, Action::MOVE, {-1, 0, 0}, 1},
        {Motion::MOVE_RIGHT, Action::MOVE, {1, 0, 0}, 1},
        {Motion::ATTACK, Action::ATTACK, {0, 0, 1}, 1},
        {Motion::DIE, Action::DEATH, {0, 0, 1}, 1},
        {Motion::DIE_BACKWARD, Action::DEATH, {0, 0, 1}, 1},
        {Motion::DIE_FORWARD, Action::DEATH, {0, 0, 1}, 2},
        {Motion::DIE_LEFT, Action::DEATH, {0, 0, 1}, 3},
        {Motion::DIE_RIGHT, Action::DEATH, {0, 0, 1}, 4},
    };
    for (const auto& c : cases) {
        const PoseInput pose = PoseInput::of(c.motion, 1.25f);
        // Prints the motion as a number in a failure, so the row can be found.
        const int row = static_cast<int>(c.motion);
        EXPECT_EQ(pose.action, c.action) << row;
        EXPECT_EQ(pose.moveDirection, c.direction) << row;
        EXPECT_EQ(pose.variant, c.variant) << row;
        EXPECT_FLOAT_EQ(pose.time, 1.25f);
    }
    // A time before the start is held at 0, so a pose is not worked out for a moment before its
    // motion began.
    EXPECT_FLOAT_EQ(PoseInput::of(Motion::MOVE_FORWARD, -2.0f).time, 0.0f);
}

// A blob drawn on a ground polygon shows whole and where its square would put it: the polygon
// is the one whose sides touch the circle, covered once, with the square's uv, facing the way
// the ground quad does.
TEST(MeshBuilder, GroundDiscHoldsItsCircleWithTheQuadsUvAndFacing) {
    const auto up = [](const engine::MeshData& mesh, size_t t) {
        const Vector3 a = mesh.vertices[mesh.indices[t]].position;
        const Vector3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const Vector3 c = mesh.vertices[mesh.indices[t + 2]].position;
        return glm::cross(b - a, c - a).y * 0.5f;  // signed area seen from above
    };
    MeshBuilder b;
    b.groundQuad(1.0f, 0.0f);
    // Takes the facing from the quad itself and not from an assumed sign. A triangle faces the
    // same way when its product with this value is positive.
    const float quadUp = up(b.build(), 0);
    for (const int sides : {6, 8, 12}) {
        const float radius = 0.7f;
        const float pi = glm::pi<float>();
        b.groundDisc(radius, sides, 0.25f);
        const engine::MeshData disc = b.build();
        ASSERT_EQ(disc.vertices.size(), static_cast<size_t>(sides));
        for (const auto& v : disc.vertices) {
            EXPECT_FLOAT_EQ(v.position.y, 0.25f);
            // Corners must lie further out than the circle for the sides to touch it: with six
            // sides, 0.7 / cos(30°) is about 0.808. Corners on the circle itself would cut pieces
            // off the blob.
            EXPECT_NEAR(std::hypot(v.position.x, v.position.z),
                        radius / std::cos(pi / static_cast<float>(sides)), 1e-5f);
            // The uv follows the position as on the square, so 0.7 aside maps to 1. Corners go
            // past that: 0.808 gives about 1.077, outside the picture.
            EXPECT_NEAR(v.uv.x, 0.5f + 0.5f * v.position.x / radius, 1e-5f);
            EXPECT_NEAR(v.uv.y, 0.5f + 0.5f * v.position.z / radius, 1e-5f);
        }
        float area = 0.0f;
        for (size_t t = 0; t < disc.indices.size(); t += 3) {
            EXPECT_GT(up(disc, t) * quadUp, 0.0f) << sides << " sides, triangle " << t / 3;
            area += std::abs(up(disc, t));
        }
        // The area of a regular polygon around the circle; for six sides 6 * 0.49 * tan(30°) is
        // about 1.70. The triangles' areas are added without sign, so an overlap makes the sum too
        // large and a gap too small.
        EXPECT_NEAR(area, static_cast<float>(sides) * radius * radius *
                              std::tan(pi / static_cast<float>(sides)), 1e-4f);
    }
}

TEST(ProceduralTextures, GroundTexturesTileAndAreInstalledUnlessReplaced) {
    for (const auto make : {makeGroundDesert, makeGroundRock, makeGroundMoss, makeGroundAsh}) {
        const engine::TextureData t = make(64);
        ASSERT_EQ(t.rgba.size(), 64u * 64u * 4u);
        EXPECT_TRUE(t.repeat);
        // Across the seam the colour changes no more than between neighbours inside.
        const auto at = [&t](int x, int y, int c) {
            // Pixels are stored row by row with four bytes each. Widening to int keeps the
            // differences below from being taken in byte values.
            return static_cast<int>(t.rgba[static_cast<size_t>((y * 64 + x) * 4 + c)]);
        };
        long seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y) {
            for (int c = 0; c < 3; ++c) {
                // Covers both seams in one pass: the last column against the first, and the last
                // row against the first. The loop's y serves as the column in the second half.
                seam += std::abs(at(63, y, c) - at(0, y, c)) + std::abs(at(y, 63, c) - at(y, 0, c));
                inside +=
                    std::abs(at(31, y, c) - at(32, y, c)) + std::abs(at(y, 31, c) - at(y, 32, c));
            }
        }
        // Compares sums and not single pixels, since a noisy texture has strong steps anywhere.
        // The added 64 leaves room for a nearly flat texture, whose inner sum could be close to 0.
        EXPECT_LE(seam, inside * 2 + 64);
    }
    engine::World world;
    auto& resources = world.system<engine::RenderResources>();
    engine::TextureData mine;
    mine.width = mine.height = 1;
    mine.rgba = {1, 2, 3, 4};
    // Put in place before installTextures() runs, as a replacement would be. Its width of 1 cannot
    // be mistaken for the 256 of an installed ground.
    resources.setTexture(std::string(art::GROUND_ROCK), mine);
    installTextures(resources);
    EXPECT_EQ(resources.texture(art::GROUND_ROCK)->width, 1);
    // The other grounds must still arrive: one replaced texture may not stop the rest from being
    // installed.
    ASSERT_NE(resources.texture(art::GROUND_DESERT), nullptr);
    EXPECT_EQ(resources.texture(art::GROUND_DESERT)->width, 256);
}
