/*
 * Turns a scene and a camera into lists ready to draw. Both Build overloads take the same path:
 * Begin empties the lists and derives the view, the culling planes and the pixel scale,
 * AddRenderers culls and groups meshes by those values, and Finish batches the see-through
 * instances. Begin must therefore come first, and the see-through batches stay empty until Finish.
 * Opaque instances find their batch through a map keyed by mesh pointer, and the batches' shared
 * pointers keep those keys alive.
 */
#include "engine/render/internal/RenderQueue.h"

#include <algorithm>
#include <limits>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

namespace {

// The largest stretch the model matrix applies, for a culling sphere.
float MaxScale(const glm::mat4& m) {
    // Each column is where the matrix sends one axis, so its length is that axis's stretch.
    // Comparing squares needs only one root: a scale of (1, 2, 3) gives sqrt(9) = 3.
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// An inactive object ends the walk for its whole subtree. The recursion counts on GetComponents
// adding to the list it is given.
void CollectRenderers(GameObject* go, std::vector<MeshRenderer*>& out) {
    if (!go || !go->activeSelf()) return;
    go->GetComponents(out);
    for (auto& child : go->children()) CollectRenderers(child.get(), out);
}

}  // namespace

int RenderQueue::instanceCount() const {
    int n = 0;
    for (auto& b : _opaque) n += static_cast<int>(b.instances.size());
    for (auto& b : _transparent) n += static_cast<int>(b.instances.size());
    return n;
}

void RenderQueue::Begin(const Camera& camera, float aspect, float viewportHeight) {
    _opaque.clear();
    _opaqueIndex.clear();
    _outlines.clear();
    _outlineIndex.clear();
    _transparent.clear();
    _shadows.clear();
    _particles.clear();
    _sorted.clear();
    _culled = 0;

    const RenderSettings& settings = RenderSettings::Get();
    _view.view = camera.worldToCameraMatrix();
    _view.projection = camera.projectionMatrix(aspect);
    // A unit at distance 1 (perspective) or anywhere (orthographic) spans
    // this many pixels; 0 draws every mesh at its finest.
    _perspective = _view.projection[3][3] == 0.0f;
    // With a 90 degree vertical field of view [1][1] is 1, so a 720 pixel viewport gives 360; the
    // half is there because clip space spans 2 units over the height.
    _pixelsPerUnit = _view.projection[1][1] * viewportHeight * 0.5f;
    _viewportSize = glm::vec2(aspect * viewportHeight, viewportHeight);
    _view.cameraPosition = camera.transform()->position();
    _view.clearColor = camera.backgroundColor;
    _view.ambient = settings.ambientLight;
    _view.fogColor = settings.fogColor;
    _view.fogRange = settings.fog
                         ? glm::vec2(settings.fogStartDistance,
                                     std::max(settings.fogEndDistance, settings.fogStartDistance + 0.01f))
                         : glm::vec2(1e6f, 2e6f);
    _view.time = static_cast<float>(Time::time());
    // Past the fog's end a surface is exactly the fog colour; when the sky is
    // that colour too, such a mesh (and whatever it hides) cannot be seen.
    const bool skyIsFog = glm::all(
        glm::lessThan(glm::abs(glm::vec3(_view.clearColor) - _view.fogColor), glm::vec3(0.5f / 255.0f)));
    _fogCullDistance = settings.fog && skyIsFog ? _view.fogRange.y : std::numeric_limits<float>::infinity();
    if (const Light* light = Light::main()) {
        _view.lightDirection = glm::normalize(light->direction());
        _view.lightColor = light->color * light->intensity;
    } else {
        _view.lightDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.5f));
        _view.lightColor = glm::vec3(0.6f);
    }

    // Frustum planes from the combined matrix (each row sum/difference).
    const glm::mat4 m = glm::transpose(_view.projection * _view.view);
    // After the transpose m[i] is row i. A point is inside when x, y and z each lie between -w and
    // w, hence one sum and one difference per axis.
    _planes[0] = m[3] + m[0];
    _planes[1] = m[3] - m[0];
    _planes[2] = m[3] + m[1];
    _planes[3] = m[3] - m[1];
    _planes[4] = m[3] + m[2];
    _planes[5] = m[3] - m[2];
    // With a normal of length 1, dot(p, centre) + p.w is a distance in world units, which
    // AddRenderers can compare with a radius.
    for (auto& p : _planes) p /= glm::length(glm::vec3(p));
}

const std::shared_ptr<const Mesh>& RenderQueue::LevelOfDetail(const std::shared_ptr<const Mesh>& mesh,
                                                              float distance, float scale,
                                                              float strayPixels) const {
    if (_pixelsPerUnit <= 0.0f || mesh->lods.empty()) return mesh;
    if (_perspective && distance <= 0.0f) return mesh;  // the camera is inside it
    // Screen pixels per unit of the mesh at its nearest point.
    const float pixels = _pixelsPerUnit * scale / (_perspective ? distance : 1.0f);
    // Goes from the last build to the first and takes the first one close enough, so lods must run
    // from fine to coarse. With 360 pixels per unit, scale 2 and distance 36, a mesh unit is 20
    // pixels: an error of 0.02 strays 0.4 and passes a limit of 0.5, while 0.03 strays 0.6 and
    // fails.
    for (auto lod = mesh->lods.rbegin(); lod != mesh->lods.rend(); ++lod)
        if (lod->error * pixels <= strayPixels) return lod->mesh;
    return mesh;
}

bool RenderQueue::IsCovered(const glm::vec3& centre, float radius,
                            const std::vector<glm::vec4>& covered) const {
    if (covered.empty() || _viewportSize.y <= 0.0f) return false;
    // The box around the sphere in the camera's space (it looks down -z),
    // its corners on the screen: the sphere's picture lies within them.
    const glm::vec3 c(_view.view * glm::vec4(centre, 1.0f));
    // Solves a perspective matrix for its near distance: near 1 and far 3 give [2][2] = -2 and
    // [3][2] = -3, so -3 / -3 = 1. Corners at or behind the camera have w <= 0 and would divide to
    // false pixels, so such spheres count as not covered.
    const float nearPlane = (_view.projection[3][2] / (_view.projection[2][2] - 1.0f));
    if (_perspective && -(c.z + radius) <= nearPlane) return false;  // reaches the near plane
    constexpr float kMarginPixels = 2.0f;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p =
            c + radius * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const glm::vec4 clip = _view.projection * glm::vec4(p, 1.0f);
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * _viewportSize;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    lo -= kMarginPixels;
    hi += kMarginPixels;
    // One rectangle must hold the whole box; two that cover it only together do not count.
    return std::any_of(covered.begin(), covered.end(), [&](const glm::vec4& r) {
        return lo.x >= r.x && lo.y >= r.y && hi.x <= r.z && hi.y <= r.w;
    });
}

void RenderQueue::AddRenderers(const std::vector<MeshRenderer*>& renderers,
                               const std::vector<glm::vec4>& covered) {
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
        DrawInstance instance;
        instance.model = r->transform()->localToWorldMatrix();
        const float scale = MaxScale(instance.model);
        const glm::vec3 centre = glm::vec3(instance.model * glm::vec4(r->mesh->boundsCentre, 1.0f));
        const float radius = r->mesh->boundsRadius * scale;
        // A mesh with no bounds radius cannot be tested, so it skips both culling tests and is
        // drawn.
        if (r->mesh->boundsRadius > 0.0f) {
            bool outside = glm::distance(centre, _view.cameraPosition) - radius > _fogCullDistance;
            for (const auto& p : _planes)
                if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                    outside = true;
                    break;
                }
            if (outside) {
                ++_culled;
                continue;
            }
        }
        const Material& material = r->drawMaterial();
        // An outline or a wave can reach beyond the mesh's bounds, so the sphere grows by both;
        // otherwise ink showing past the edge of a panel would vanish.
        if (r->mesh->boundsRadius > 0.0f &&
            IsCovered(centre, radius + material.GetFloat("_Outline") + std::abs(material.GetFloat("_Wave")),
                      covered)) {
            ++_culled;
            continue;
        }
        const float nearest = glm::distance(centre, _view.cameraPosition) - radius;
        const std::shared_ptr<const Mesh>& drawn = LevelOfDetail(r->mesh, nearest, scale, kLodPixels);
        const Mesh* mesh = drawn.get();
        instance.color = material.color;
        instance.params = {material.GetFloat("_Wave"),
                           mesh->HasMorph() ? r->GetBlendShapeWeight(0) / 100.0f : 0.0f,
                           material.GetFloat("_Unlit") > 0.5f ? 1.0f
                           : material.GetFloat("_Cel") > 0.5f ? 2.0f
                                                              : 0.0f,
                           material.GetFloat("_Pattern")};
        if (material.IsTransparent()) {
            // The order follows the object's origin, not the centre of its bounds. Leaving the
            // loop body here also means a see-through mesh gets no outline.
            const glm::vec3 position(instance.model[3]);
            _sorted.push_back({glm::distance(position, _view.cameraPosition), drawn, instance});
            continue;
        }
        // The next free position is stored only for a mesh not met yet. The key is the build
        // chosen, so near and far copies of one mesh can land in different batches.
        auto [it, added] = _opaqueIndex.try_emplace(mesh, _opaque.size());
        if (added) _opaque.push_back({drawn, {}});
        _opaque[it->second].instances.push_back(instance);
        if (const float width = material.GetFloat("_Outline"); width > 0.0f) {
            // The looser limit may pick another build than the one drawn, hence the separate index
            // for hulls.
            const std::shared_ptr<const Mesh>& hull =
                LevelOfDetail(r->mesh, nearest, scale, kOutlineLodPixels);
            auto [line, isNew] = _outlineIndex.try_emplace(hull.get(), _outlines.size());
            if (isNew) _outlines.push_back({hull, {}});
            DrawInstance ink = instance;
            ink.params.x = width;
            _outlines[line->second].instances.push_back(ink);
        }
    }
}

void RenderQueue::Finish() {
    std::stable_sort(_sorted.begin(), _sorted.end(), [](const SortedInstance& a, const SortedInstance& b) {
        return a.distance > b.distance;
    });
    // Only neighbours in the sorted order share a batch: A at 9, A at 7, B at 5 and A at 3 give
    // batches of 2, 1 and 1. Joining the last A to the first two would draw it before B, which
    // lies behind it.
    for (auto& s : _sorted) {
        if (_transparent.empty() || _transparent.back().mesh != s.mesh) _transparent.push_back({s.mesh, {}});
        _transparent.back().instances.push_back(s.instance);
    }
}

void RenderQueue::Build(World& world, const Camera& camera, float aspect, float viewportHeight,
                        const std::vector<glm::vec4>& covered) {
    Begin(camera, aspect, viewportHeight);
    AddRenderers(world.FindObjectsOfType<MeshRenderer>(), covered);
    // Shadows and particles are not tested against the frustum or the covered rectangles.
    for (BlobShadow* shadow : world.FindObjectsOfType<BlobShadow>()) {
        ShadowDecal decal;
        if (shadow->enabled() && shadow->Evaluate(decal)) _shadows.push_back(decal);
    }
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled()) continue;
        for (const Particle& p : system->particles())
            if (p.color.a > 0.003f && p.size > 0.0f)
                _particles.push_back({system->WorldPosition(p), p.size, p.color});
    }
    Finish();
}

void RenderQueue::Build(const std::vector<GameObject*>& roots, const Camera& camera, float aspect) {
    // A height of 0 zeroes both _pixelsPerUnit and _viewportSize, which selects the finest meshes
    // and turns off the cover test. Frustum and fog still cull, and the shadow and particle lists
    // stay empty.
    Begin(camera, aspect, 0.0f);
    std::vector<MeshRenderer*> renderers;
    for (GameObject* root : roots) CollectRenderers(root, renderers);
    AddRenderers(renderers);
    Finish();
}

}  // namespace Engine
