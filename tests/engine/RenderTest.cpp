/*
 * Checks what would be drawn by reading data instead of pixels: the vertices and normals of
 * built-in meshes, points projected by a camera, shadow decals, and the batches a RenderQueue
 * collects. Tests with objects create a TestWorld first, then add them through GameObject::Create,
 * which the small helpers wrap. The queue tests call Build for one camera and read the resulting
 * lists. Each Build starts the lists afresh, so one queue serves several steps while the scene,
 * the viewport height or the covered rectangles change between them.
 */
#include <gtest/gtest.h>
#include "engine/core/Log.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/RenderQueue.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Listed by hand, so a new primitive type is checked by the loop below only once it is added here.
const PrimitiveType kAllPrimitives[] = {
    PrimitiveType::Cube,    PrimitiveType::Sphere, PrimitiveType::Cylinder,
    PrimitiveType::Capsule, PrimitiveType::Cone,   PrimitiveType::Plane,
    PrimitiveType::Quad,    PrimitiveType::Wedge,  PrimitiveType::Torus};

// Without a rotation the camera looks along +z, so the default place at z = -10 has objects around
// the origin in front of it.
Camera* MakeCamera(glm::vec3 position = {0, 2, -10}) {
    auto* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

// A colour with alpha below 1 puts the cube among the see-through batches; the default is opaque
// white.
MeshRenderer* MakeCube(const std::string& name, glm::vec3 position, glm::vec4 color = {1, 1, 1, 1}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->Setup(PrimitiveType::Cube, color);
    return r;
}

// Every triangle faces outwards (counter-clockwise seen from outside) or
// back-face culling eats the visible side.
void ExpectFacingOutwards(const Mesh& mesh) {
    // A failed ASSERT leaves only this helper, not the test that called it, so a caller's loop
    // goes on with the next mesh.
    ASSERT_GT(mesh.triangleCount(), 0);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area. A sliver with almost no
        // area has no usable direction.
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        if (glm::length(faceNormal) < 1e-7f) continue;  // a pole's degenerate sliver
        // The sum is not normalised because only the sign of the dot product matters: positive
        // means the winding agrees with the stored normals.
        const glm::vec3 vertexNormal = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                                       mesh.normals[mesh.indices[i + 2]];
        ASSERT_GT(glm::dot(faceNormal, vertexNormal), 0.0f) << "triangle " << i / 3;
    }
}

}  // namespace

// Each shape faces outwards and fits the unit cube.
TEST(Primitives, FaceOutwardsAndFitTheUnitCube) {
    for (PrimitiveType type : kAllPrimitives) {
        // The shared_ptr returned here is a temporary, so the reference stays valid only because
        // the primitive is kept and shared elsewhere, which the last check of the loop confirms.
        const Mesh& mesh = *Mesh::Primitive(type);
        SCOPED_TRACE(mesh.name);
        ExpectFacingOutwards(mesh);
        EXPECT_LE(
            glm::length(glm::max(glm::abs(mesh.boundsMin()), glm::abs(mesh.boundsMax())) - glm::vec3(0.5f)),
            0.87f);
        for (int axis = 0; axis < 3; ++axis) {
            // The extra 0.0001 allows for rounding in the computed vertices.
            EXPECT_GE(mesh.boundsMin()[axis], -0.5001f);
            EXPECT_LE(mesh.boundsMax()[axis], 0.5001f);
        }
        EXPECT_EQ(Mesh::Primitive(type).get(), &mesh) << "primitives are built once and shared";
    }
}

TEST(Primitives, MorphTargetReachesItsShapeAtFullWeight) {
    const Mesh& squash = *Mesh::Primitive(PrimitiveType::Sphere, MorphTarget::Squash);
    ASSERT_TRUE(squash.HasMorph());
    float top = 0.0f;
    // Adding the whole delta is the same as full weight. The plain sphere reaches y = 0.5, and the
    // squashed one must stop at half of that, 0.25.
    for (size_t i = 0; i < squash.positions.size(); ++i)
        top = std::max(top, squash.positions[i].y + squash.morphPositionDeltas[i].y);
    EXPECT_NEAR(top, 0.25f, 1e-4f);
    EXPECT_FALSE(Mesh::Primitive(PrimitiveType::Sphere)->HasMorph());
    EXPECT_GE(squash.boundsRadius, Mesh::Primitive(PrimitiveType::Sphere)->boundsRadius)
        << "bounds cover the target";
}

// Flat-faced shapes share one normal per triangle, round ones do not; a morph
// target bends the normals, and a corner past the normals is no face at all.
TEST(Primitives, OnlyFlatFacedMeshesAreFaceted) {
    const struct {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        bool faceted;
    } cases[] = {
        {"cube", Mesh::Primitive(PrimitiveType::Cube), true},
        {"wedge", Mesh::Primitive(PrimitiveType::Wedge), true},
        {"plane", Mesh::Primitive(PrimitiveType::Plane), true},
        {"sphere", Mesh::Primitive(PrimitiveType::Sphere), false},
        {"cylinder", Mesh::Primitive(PrimitiveType::Cylinder), false},
        {"coarsest sphere", Mesh::Primitive(PrimitiveType::Sphere)->lods.back().mesh, false},
        {"loft", std::make_shared<Mesh>(Mesh::Loft({{0, 0, 0, 0.1f}, {0, -0.3f, 0, 0.05f}})), false},
        {"squashed cube", Mesh::Primitive(PrimitiveType::Cube, MorphTarget::Squash), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mesh->IsFaceted(), c.faceted) << c.name;

    // Build returns a mesh of the test's own that may be changed; the ones from Primitive are
    // const and shared.
    Mesh broken = Mesh::Build(PrimitiveType::Cube);
    // The valid indices end at size() - 1, so size() is the first one without a normal. The 0 and
    // 1 added next complete the triangle and keep the index count a multiple of three.
    broken.indices.push_back(static_cast<uint32_t>(broken.normals.size()));
    broken.indices.insert(broken.indices.end(), {0, 1});
    EXPECT_FALSE(broken.IsFaceted()) << "a corner without a normal";
}

// A limb bent at a knee, thick at the top and thin at the foot: a closed,
// outward tube whose surface keeps each point's radius and whose round ends
// reach one radius past the end points.
TEST(Primitives, LoftIsAClosedTaperedTubeThroughItsPoints) {
    // Each point is x, y, z and the tube's radius there in w.
    const std::vector<glm::vec4> points = {{0, 0, 0, 0.1f}, {0, -0.3f, 0.1f, 0.06f}, {0, -0.6f, 0, 0.03f}};
    const Mesh mesh = Mesh::Loft(points);
    ExpectFacingOutwards(mesh);
    for (const glm::vec4& p : points) {
        // Finds the vertex closest to the point. It should lie about one radius away, give or take
        // a tenth, so the tube may neither pinch nor bulge at the bend.
        float nearest = 1e9f;
        for (const glm::vec3& v : mesh.positions) nearest = std::min(nearest, glm::distance(v, glm::vec3(p)));
        EXPECT_NEAR(nearest, p.w, p.w * 0.1f)
            << "the surface around (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    // The top point at y = 0 has radius 0.1, so its round end reaches 0.1. The foot at -0.6 with
    // radius 0.03 reaches -0.63.
    EXPECT_NEAR(mesh.boundsMax().y, 0.1f, 0.01f);
    EXPECT_NEAR(mesh.boundsMin().y, -0.63f, 0.01f);
    for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    EXPECT_EQ(Mesh::Loft({{0, 0, 0, 0.1f}}).triangleCount(), 0) << "one point is no tube";
}

// Coarser builds for drawing small: each with fewer triangles, facing
// outwards, and its surface within its stated stray of the true shape (a
// sphere; a straight tube of one radius, whose round ends make a capsule).
TEST(Primitives, CoarserBuildsStayWithinTheirStrayOfTheShape) {
    struct Case {
        std::string what;
        std::shared_ptr<const Mesh> mesh;
        // Gives the distance from a point to the ideal surface, the same whether the point is
        // inside or outside.
        std::function<float(glm::vec3)> distanceToShape;
    };
    const glm::vec3 a(0, 0, 0), b(0, 0, 0.8f);
    const float radius = 0.1f;
    const Case cases[] = {
        {"sphere", Mesh::Primitive(PrimitiveType::Sphere),
         [](glm::vec3 p) { return std::abs(glm::length(p) - 0.5f); }},
        {"straight loft", std::make_shared<const Mesh>(Mesh::Loft({{a, radius}, {b, radius}})),
         [&](glm::vec3 p) {
             // Finds the nearest place on the line from a to b, with 0 at a and 1 at b; the clamp
             // makes the ends round. For (0.1, 0, 0.4), t is 0.32 / 0.64 = 0.5, the nearest place
             // is (0, 0, 0.4) at distance 0.1, and the stray is 0.
             const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
             return std::abs(glm::distance(p, a + (b - a) * t) - radius);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.mesh->lods.size(), 2u);
        // Both values follow the previous build, starting from the full mesh with no error. The
        // list must therefore run from fine to coarse, with strictly fewer triangles and a
        // strictly larger error at each step.
        int triangles = c.mesh->triangleCount();
        float error = 0.0f;
        for (const Mesh::Lod& lod : c.mesh->lods) {
            ExpectFacingOutwards(*lod.mesh);
            EXPECT_LT(lod.mesh->triangleCount(), triangles);
            EXPECT_GT(lod.error, error);
            triangles = lod.mesh->triangleCount();
            error = lod.error;
            // The corners of a flat triangle can lie on a curved surface while its middle cuts
            // below it, so measuring corners alone would miss the error.
            float worst = 0.0f;  // the middles of the triangles stray the most
            for (size_t i = 0; i < lod.mesh->indices.size(); i += 3) {
                const glm::vec3 middle = (lod.mesh->positions[lod.mesh->indices[i]] +
                                          lod.mesh->positions[lod.mesh->indices[i + 1]] +
                                          lod.mesh->positions[lod.mesh->indices[i + 2]]) /
                                         3.0f;
                worst = std::max(worst, c.distanceToShape(middle));
            }
            EXPECT_LE(worst, lod.error) << triangles << " triangles";
            // Together with the line above, this keeps the measured stray between 0.3 and 1 times
            // the stated one. An overstated error would make the queue choose finer builds than it
            // needs.
            EXPECT_GT(worst, lod.error * 0.3f) << "a stray that says much more than it is buys little";
        }
    }
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Cube)->lods.empty()) << "flat faces have nothing to spare";
    // The coarser builds need the morph data too, or a squashed ball would spring back to round
    // when drawn small.
    EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Sphere, MorphTarget::Squash)->lods.front().mesh->HasMorph());
}

TEST(Primitives, AMirroredMeshMirrorsItsCoarserBuildsToo) {
    // The tube lies wholly at positive x: its leftmost part is at 0.1 - 0.05 = 0.05. The mirrored
    // one must therefore stay below zero, as the last check asks.
    const Mesh limb = Mesh::Loft({{0.1f, 0, 0, 0.05f}, {0.3f, -0.2f, 0.1f, 0.03f}});
    const Mesh mirrored = limb.MirroredX();
    ASSERT_EQ(mirrored.lods.size(), limb.lods.size());
    for (size_t l = 0; l < limb.lods.size(); ++l) {
        const Mesh& from = *limb.lods[l].mesh;
        const Mesh& to = *mirrored.lods[l].mesh;
        EXPECT_EQ(mirrored.lods[l].error, limb.lods[l].error);
        ASSERT_EQ(to.positions.size(), from.positions.size());
        // Exact equality is right here, as changing the sign of a float loses nothing.
        for (size_t i = 0; i < from.positions.size(); ++i)
            ASSERT_EQ(to.positions[i], from.positions[i] * glm::vec3(-1, 1, 1));
        // Mirroring one axis turns the winding round, so this passes only if the triangles' corner
        // order is swapped as well.
        ExpectFacingOutwards(to);
    }
    EXPECT_LT(mirrored.boundsMax().x, 0.0f);
}

// A mesh far away, or small, is drawn by a coarser build (its outline's hull
// by one that may stray twice as far); near, and in pictures (no viewport
// height), by the finest.
TEST(RenderQueue, DrawsTheCoarsestBuildThatLooksTheSameAtItsSizeOnTheScreen) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, -10});
    auto ink = std::make_shared<Material>("Ink");
    // The cel look gives each ball an outline, so the test can compare the builds chosen for the
    // solid and for its hull.
    ink->SetCelLook(0.02f);
    auto ball = [&](glm::vec3 at, float size) {
        auto* go = GameObject::Create("Ball");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(glm::vec3(size));
        auto* r = go->AddComponent<MeshRenderer>();
        r->Setup(PrimitiveType::Sphere, {1, 1, 1, 1});
        r->sharedMaterial = ink;
        return r;
    };
    const std::shared_ptr<const Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    // Lists the mesh of each opaque batch, so a comparison checks both which builds were chosen
    // and how many batches there are.
    auto drawnBy = [&](const RenderQueue& queue) {
        std::vector<const Mesh*> meshes;
        for (const DrawBatch& batch : queue.opaque()) meshes.push_back(batch.mesh.get());
        return meshes;
    };
    MeshRenderer* near = ball({0, 0, -5}, 2.0f);
    RenderQueue queue;
    // The arguments after the camera are the aspect ratio, 540 / 960 = 0.5625, and the viewport
    // height in pixels. The height is what turns a stray in world units into pixels.
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f);
    EXPECT_EQ(drawnBy(queue), std::vector<const Mesh*>{sphere.get()}) << "big on the screen: the finest";

    // Taken out of the scene so that the next lists hold only the distant ball.
    near->gameObject()->SetActive(false);
    ball({0, 0, 60}, 0.2f);
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f);
    EXPECT_EQ(drawnBy(queue), std::vector<const Mesh*>{sphere->lods.back().mesh.get()})
        << "a dot: the coarsest";
    ASSERT_EQ(queue.outlines().size(), 1u);
    EXPECT_EQ(queue.outlines()[0].mesh, queue.opaque()[0].mesh) << "a dot's outline: the coarsest too";
    // The same scene has ten times as many pixels for each unit, so a stray that was hidden on the
    // smaller screen now counts. The test asks only for something finer than the coarsest build,
    // not for a certain one.
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 9600.0f);
    EXPECT_NE(drawnBy(queue), std::vector<const Mesh*>{sphere->lods.back().mesh.get()})
        << "on a screen ten times as tall, finer";
    queue.Build(tw.world, *camera, 540.0f / 960.0f);
    EXPECT_EQ(drawnBy(queue), std::vector<const Mesh*>{sphere.get()}) << "no viewport: the finest";
    ASSERT_EQ(queue.outlines().size(), 1u);
    EXPECT_EQ(queue.outlines()[0].mesh, sphere) << "no viewport: the finest outline";

    // 15 pixels a unit at its nearest (60 degrees over 960 pixels): the
    // second build strays 0.4 pixels, the third 0.71 and the coarsest 1.6.
    ball({0, 0, 1.2f}, 0.2f);
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f);
    // The distant ball is still in the scene and drawn by another build, so it makes the first
    // batch and the new ball the second.
    ASSERT_EQ(queue.opaque().size(), 2u);
    // The full sphere is not in its own list, so lods[0] is the second build. This step and the
    // outline check bracket the two limits: the solid accepts 0.4 pixels but not 0.71, the outline
    // accepts 0.71 but not 1.6.
    EXPECT_EQ(queue.opaque()[1].mesh, sphere->lods[0].mesh);
    ASSERT_EQ(queue.outlines().size(), 2u);
    EXPECT_EQ(queue.outlines()[1].mesh, sphere->lods[1].mesh) << "the outline's hull under a pixel astray";
}

TEST(Camera, ProjectsForwardToTheScreenCentreAndBack) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, 0});
    const glm::vec2 screen(540, 960);
    // The result is x and y in pixels, with half of 540 by 960 as the centre, and in z the
    // distance ahead of the camera in world units.
    const glm::vec3 p = camera->WorldToScreenPoint({0, 0, 10}, screen);
    EXPECT_NEAR(p.x, 270.0f, 1e-3f);
    EXPECT_NEAR(p.y, 480.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    // +x is to the right and +y up on the screen; behind the camera z < 0.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}, screen).x, 270.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}, screen).y, 480.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}, screen).z, 0.0f);

    // Turning the camera and picking a point off its axis keeps a mix-up of axes from cancelling
    // out, as it could in the straight view above.
    camera->transform()->SetEulerAngles({20, 30, 0});
    const glm::vec3 world(3, -1, 12);
    const glm::vec3 s = camera->WorldToScreenPoint(world, screen);
    const Ray ray = camera->ScreenPointToRay(glm::vec2(s), screen);
    // Moves along the ray to the place nearest the point. This needs a direction of length 1, so
    // the check also fails if the ray is not normalised.
    const glm::vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(onRay, world), 1e-3f);
}

TEST(Camera, MainIsTheEnabledCameraWithTheLowestDepth) {
    TestWorld tw;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    // Both cameras have the same depth here, and the one made first wins.
    EXPECT_EQ(Camera::main(), a);
    // main() must look at the depth on each call, since the value is changed directly with no
    // setter to announce it.
    b->depth = -1;
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

TEST(RenderQueue, BatchesSolidsPerMeshSortsSeeThroughAndCulls) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, -10});
    // The cubes stand at x = -2 to 2, all within view of the camera ten units away.
    for (int i = 0; i < 5; ++i) MakeCube("Solid", {i - 2.0f, 0, 0});
    auto* sphere = GameObject::Create("Ball")->AddComponent<MeshRenderer>();
    sphere->Setup(PrimitiveType::Sphere, {1, 0, 0, 1});
    // Created nearer first, so the far-to-near order expected below can only come from sorting.
    MakeCube("NearGlass", {0, 0, -5}, {1, 1, 1, 0.5f});
    MakeCube("FarGlass", {0, 0, 5}, {1, 1, 1, 0.5f});
    MakeCube("Behind", {0, 0, -20});  // behind the camera
    MakeCube("Hidden", {0, 0, 0})->gameObject()->SetActive(false);
    MakeCube("Off", {1, 0, 0})->SetEnabled(false);

    RenderQueue queue;
    queue.Build(tw.world, *camera, 540.0f / 960.0f);
    // Five cubes share one mesh and make one batch, and the ball makes the other. The order of the
    // two follows the order of creation.
    ASSERT_EQ(queue.opaque().size(), 2u);
    EXPECT_EQ(queue.opaque()[0].instances.size(), 5u);
    EXPECT_EQ(queue.opaque()[1].instances.size(), 1u);
    ASSERT_EQ(queue.transparent().size(), 1u) << "consecutive see-through cubes share a call";
    ASSERT_EQ(queue.transparent()[0].instances.size(), 2u);
    EXPECT_FLOAT_EQ(queue.transparent()[0].instances[0].model[3].z, 5.0f) << "far one first";
    // Only the cube behind the camera counts as culled. The inactive and the disabled ones are
    // left out without being counted.
    EXPECT_EQ(queue.culledCount(), 1);
    // Five solid cubes, one ball and two glass cubes make 8.
    EXPECT_EQ(queue.instanceCount(), 8);
}

// The cel look: shaded in two tones, and drawn a second time, per mesh, as
// its ink outline of the material's width.
TEST(RenderQueue, CelMeshesAreShadedInTonesAndOutlinedPerMesh) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, -10});
    auto ink = std::make_shared<Material>("Ink");
    ink->SetCelLook(0.02f);
    // The cubes share one material object; only their positions differ.
    for (int i = 0; i < 3; ++i) MakeCube("Inked", {i - 1.0f, 0, 0})->sharedMaterial = ink;
    MakeCube("Plain", {0, 1, 0});

    RenderQueue queue;
    queue.Build(tw.world, *camera, 540.0f / 960.0f);
    ASSERT_EQ(queue.opaque().size(), 1u);
    // Four cubes with two different materials still share a batch, because the shading mode and
    // outline width travel with each instance in params.
    ASSERT_EQ(queue.opaque()[0].instances.size(), 4u);
    ASSERT_EQ(queue.outlines().size(), 1u);
    ASSERT_EQ(queue.outlines()[0].instances.size(), 3u) << "the plain cube has no outline";
    EXPECT_FLOAT_EQ(queue.outlines()[0].instances[0].params.x, 0.02f);
    EXPECT_FLOAT_EQ(queue.opaque()[0].instances[0].params.z, 2.0f) << "cel-shaded";
    // The plain cube was made last, so it is the fourth instance, at index 3.
    EXPECT_FLOAT_EQ(queue.opaque()[0].instances[3].params.z, 0.0f) << "lit";
}

TEST(MeshRenderer, MaterialCopiesOnFirstUseAndBlendWeightClamps) {
    TestWorld tw;
    auto shared = std::make_shared<Material>("Shared");
    MeshRenderer* a = MakeCube("A", {});
    MeshRenderer* b = MakeCube("B", {});
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    // Asking for the material through this call is what makes the renderer's own copy; reading
    // sharedMaterial does not. The red therefore stays with the first cube.
    a->material()->color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(1.0f)) << "the shared material is untouched";
    // After the first call sharedMaterial itself points to the copy, so later calls return the
    // same object.
    EXPECT_EQ(a->material(), a->sharedMaterial.get()) << "the copy is made once";
    a->sharedMaterial = shared;  // given a shared one again: the next edit copies again
    EXPECT_NE(a->material(), shared.get());

    // Weights run from 0 to 100, so 140 is stored as 100.
    a->SetBlendShapeWeight(0, 140.0f);
    EXPECT_FLOAT_EQ(a->GetBlendShapeWeight(0), 100.0f);
    Log::Capture capture;
    // An index the renderer does not have is reported in the log, and the message names the index.
    a->SetBlendShapeWeight(3, 50.0f);
    EXPECT_TRUE(capture.Contains("blend shape 3"));
}

TEST(BlobShadow, FadesAndShrinksWithHeightAboveTheGround) {
    TestWorld tw;
    auto* go = GameObject::Create("Racer");
    auto* shadow = go->AddComponent<BlobShadow>();
    // With the ray switched off the shadow lies at groundHeight, so the test needs no colliders
    // and no physics step.
    shadow->useRaycast = false;
    shadow->groundHeight = 1.0f;
    ShadowDecal onGround, high;
    go->transform()->SetPosition({2, 1.0f, 3});
    ASSERT_TRUE(shadow->Evaluate(onGround));
    EXPECT_NEAR(onGround.position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(onGround.position.y, 1.0f, 0.05f);
    EXPECT_NEAR(onGround.alpha, shadow->opacity, 1e-5f);
    // Three units above the ground at y = 1. The shadow still has to exist here, only fainter and
    // smaller.
    go->transform()->SetPosition({2, 4.0f, 3});
    ASSERT_TRUE(shadow->Evaluate(high));
    EXPECT_LT(high.alpha, onGround.alpha);
    EXPECT_LT(high.radius, onGround.radius);
    // One unit beyond fadeHeight above the ground. Evaluate then returns false, which means there
    // is no shadow to draw.
    go->transform()->SetPosition({2, 1.0f + shadow->fadeHeight + 1.0f, 3});
    EXPECT_FALSE(shadow->Evaluate(high));
}

TEST(RenderQueue, TakesTheLiveParticlesOfActiveEffects) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, -10});
    auto* go = GameObject::Create("Confetti");
    go->transform()->SetPosition({1, 2, 3});
    auto* effect = go->AddComponent<ParticleSystem>();
    effect->simulationSpace = ParticleSystem::SimulationSpace::World;
    // Emits five particles at once, so the queue can be built without stepping the world.
    effect->Emit(5);
    RenderQueue queue;
    queue.Build(tw.world, *camera, 1.0f);
    ASSERT_EQ(queue.particles().size(), 5u);
    // The queue must hold the world position the effect itself works out, not the raw stored one.
    EXPECT_NEAR(glm::distance(queue.particles()[0].position, effect->WorldPosition(effect->particles()[0])),
                0.0f, 1e-5f);
    go->SetActive(false);
    queue.Build(tw.world, *camera, 1.0f);
    EXPECT_TRUE(queue.particles().empty());
}

TEST(BlobShadow, LiesOnTheGroundTheRayFindsAndIgnoresItsOwnCollider) {
    TestWorld tw;
    auto* ground = GameObject::Create("Ledge");
    ground->transform()->SetPosition({0, 1.5f, 0});
    // The box is 1 high around y = 1.5, so half of it above the centre gives a top at 2.
    ground->AddComponent<BoxCollider>()->SetSize({4, 1, 4});  // top at y = 2
    auto* racer = GameObject::Create("Racer");
    racer->transform()->SetPosition({0, 2.5f, 0});
    // Kinematic, so gravity does not pull the racer down while the frames run and its height stays
    // as set.
    racer->AddComponent<Rigidbody>()->SetKinematic(true);
    racer->AddComponent<CapsuleCollider>();
    auto* shadow = racer->AddComponent<BlobShadow>();
    // A frame runs after the objects are placed, and again after the move below, so the ray is
    // cast only when the world has been stepped with them in position.
    tw.Frame();
    ShadowDecal decal;
    ASSERT_TRUE(shadow->Evaluate(decal));
    EXPECT_NEAR(decal.position.y, 2.0f, 0.05f) << "on the ledge, not on its own capsule or the plane y = 0";
    // The ledge ends at x = 2, so at x = 10 the ray meets no collider and the shadow takes the
    // default ground height of 0.
    racer->transform()->SetPosition({10, 2.5f, 0});  // off the ledge: the ground plane
    tw.Frame();
    ASSERT_TRUE(shadow->Evaluate(decal));
    EXPECT_NEAR(decal.position.y, 0.0f, 0.05f);
}

TEST(RenderQueue, CullsPastTheFogOnlyWhereTheSkyIsTheFogColour) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, 0});
    // This is a reference to the settings the queue reads while building, so a change made between
    // two builds takes effect in the next one.
    RenderSettings& fog = RenderSettings::Get();
    fog.fogEndDistance = 100.0f;
    // With the sky in the fog's colour, the cube at z = 150, past the fog's end at 100, would
    // blend into it completely and can be left out.
    fog.fogColor = glm::vec3(camera->backgroundColor);
    MakeCube("Near", {0, 0, 50});
    MakeCube("Far", {0, 0, 150});
    RenderQueue queue;
    queue.Build(tw.world, *camera, 1.0f);
    EXPECT_EQ(queue.instanceCount(), 1) << "the far cube would be sky-coloured";
    camera->backgroundColor = {0, 0, 0, 1};  // a night sky: the fogged cube shows against it
    queue.Build(tw.world, *camera, 1.0f);
    EXPECT_EQ(queue.instanceCount(), 2);
    // The colours match again below, but without fog the far cube keeps its own colour and must be
    // drawn.
    fog.fog = false;
    camera->backgroundColor = glm::vec4(fog.fogColor, 1.0f);
    queue.Build(tw.world, *camera, 1.0f);
    EXPECT_EQ(queue.instanceCount(), 2);
}

TEST(RenderQueue, LeavesOutAMeshWhollyUnderAnOpaqueScreenRectangleOnly) {
    TestWorld tw;
    Camera* camera = MakeCamera({0, 0, -10});
    MakeCube("Middle", {0, 0, 0});  // about 160 pixels across the middle of a 540x960 screen
    MeshRenderer* left = MakeCube("Inked", {-1.2f, 0, 0});
    const MaterialPtr plain = left->sharedMaterial;
    auto ink = std::make_shared<Material>("Ink");
    ink->SetCelLook(0.5f);
    left->sharedMaterial = ink;
    struct Case {
        std::string what;
        // Each rectangle holds two opposite corners as x, y, x, y in pixels of the 540x960 screen.
        std::vector<glm::vec4> covered;
        // The number of the two cubes that should still be drawn.
        int drawn;
    };
    const std::vector<Case> cases = {
        {"nothing covered", {}, 2},
        {"a panel over the middle", {{100, 200, 440, 760}}, 1},
        {"a panel over part of the cube", {{270, 200, 440, 760}}, 2},
        {"the inked cube inside but for its outline", {{50, 300, 490, 660}}, 1},
        {"two panels that only together cover it", {{100, 200, 270, 760}, {270, 200, 440, 760}}, 2},
    };
    RenderQueue queue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f, c.covered);
        EXPECT_EQ(queue.instanceCount(), c.drawn);
    }
    // The same rectangle as in the fourth case, but with the plain material back: now only the
    // cube's own size counts, and both cubes fall inside.
    left->sharedMaterial = plain;
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f, {{50, 300, 490, 660}});
    EXPECT_EQ(queue.instanceCount(), 0) << "without its outline the cube is inside";
    // The cube's front face is at z = -0.5, only 0.3 units from the camera.
    camera->transform()->SetPosition({0, 0, -0.8f});  // the middle cube reaches the near plane
    queue.Build(tw.world, *camera, 540.0f / 960.0f, 960.0f, {{0, 0, 540, 960}});
    // The rectangle covers the whole screen and would hide any mesh further back, so a remaining
    // instance shows that the near plane overrides the mask. The bound is 1 or more because the
    // test does not settle what becomes of the left cube.
    EXPECT_GE(queue.instanceCount(), 1) << "a mesh at the near plane may show in front of the mask";
}
