/*
 * Turns a model described in content into a prefab that builds a racer's form from primitives and
 * lofted meshes. ModelDescription::Read checks the fields, and ReadModelParts resolves which part
 * rides on which, adds mirror images and works out local placements. MakePrefab keeps the result,
 * and Fill uses it to add the variant's component, animator, sensor, materials and animation to a
 * root, with BuildParts creating the part objects in list order. Mistakes in the content are
 * reported while reading, on the node that holds them, so the building steps rely on a checked
 * description.
 */
#include "game/race/FormModelBuilder.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentNode.h"
#include "game/foundation/Utils.h"
#include "game/race/BodyMaterialLink.h"
#include "game/race/ContentReaders.h"
#include "game/race/FormAnimation.h"
#include "game/race/ModelBallerina.h"
#include "game/race/ModelBase.h"
#include "game/race/ModelEagle.h"
#include "game/race/ModelFish.h"
#include "game/race/ModelGusinni.h"
#include "game/race/ModelHuman.h"
#include "game/race/ModelSquirrel.h"
#include "game/race/ModelTralalelo.h"
#include "game/race/RaceEffects.h"
#include "game/race/SkinDataSO.h"

using Configs::ANIM_STATE;
using Engine::GameObject;

namespace {

const std::vector<std::pair<std::string, Engine::PrimitiveType>>& Shapes() {
    static const std::vector<std::pair<std::string, Engine::PrimitiveType>> shapes = {
        {"cube", Engine::PrimitiveType::Cube},         {"sphere", Engine::PrimitiveType::Sphere},
        {"cylinder", Engine::PrimitiveType::Cylinder}, {"capsule", Engine::PrimitiveType::Capsule},
        {"cone", Engine::PrimitiveType::Cone},         {"wedge", Engine::PrimitiveType::Wedge},
        {"torus", Engine::PrimitiveType::Torus},
    };
    return shapes;
}

// The empty name lets a part state that it does not move. The last one, "shape", is not swung by
// FormAnimation: it gives the part's mesh a morph target in BuildParts.
const std::vector<std::string>& Motions() {
    static const std::vector<std::string> motions = {"", "legA", "legB", "wing", "tail", "head", "shape"};
    return motions;
}

// Every form's state machine: idle by default, and one state per boolean
// parameter, entered while that parameter is true.
std::shared_ptr<Engine::AnimatorController> FormController() {
    // Built at first use and then handed to the animator of each form, so a state added here
    // exists for all of them.
    static std::shared_ptr<Engine::AnimatorController> controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>("Form");
        const std::string idle = Utils::GetAnimKey(ANIM_STATE::IDLE);
        c->AddBool(idle, true);
        c->AddState(idle);
        for (ANIM_STATE state : {ANIM_STATE::RUN, ANIM_STATE::CELEBRATION, ANIM_STATE::CLIMB,
                                 ANIM_STATE::SWIM, ANIM_STATE::SLIDE, ANIM_STATE::FLY})
            c->AddBoolState(Utils::GetAnimKey(state), state == ANIM_STATE::RUN ? 0.5f : 1.0f);
        return c;
    }();
    return controller;
}

// Any name not listed gives a plain ModelBase, which is how "base" is served. A new variant has to
// be added both here and in ModelDescription::Variants, or Read would refuse it or this would
// quietly build the plain one.
ModelBase* AddVariant(GameObject& root, const std::string& variant) {
    if (variant == "fish") return root.AddComponent<ModelFish>();
    if (variant == "tralalelo") return root.AddComponent<ModelTralalelo>();
    if (variant == "eagle") return root.AddComponent<ModelEagle>();
    if (variant == "squirrel") return root.AddComponent<ModelSquirrel>();
    if (variant == "gusinni") return root.AddComponent<ModelGusinni>();
    if (variant == "human") return root.AddComponent<ModelHuman>();
    if (variant == "ballerina") return root.AddComponent<ModelBallerina>();
    return root.AddComponent<ModelBase>();
}

// Reads one part with its position and rotation in the space of the whole model, even if it rides
// on another part; ReadModelParts makes them local later. The code after each Fail counts on it
// not returning: an unknown shape, for example, would otherwise read past the end of the table.
ModelPart ReadPart(const Engine::ContentNode& node) {
    RaceContent::ExpectOnly(node, {"name", "shape", "position", "scale", "rotation", "color", "motion",
                                   "points", "mirror", "on"});
    ModelPart part;
    part.name = node.Get<std::string>("name");
    const Engine::ContentNode shape = node["shape"];
    const std::string& shapeName = shape.ExpectString();
    if (shapeName == "loft") {
        const Engine::ContentNode points = node["points"];
        points.ExpectArray();
        if (points.size() < 2 || points.size() > 32) points.Fail("a loft runs through 2 to 32 points");
        std::vector<glm::vec4> path;
        for (size_t i = 0; i < points.size(); ++i) {
            const glm::vec4 p = points[i].As<glm::vec4>();
            // Written as a negated range so that a radius that is not a number fails too, along
            // with zero, negative ones and those of 10 or more.
            if (!(p.w > 0.0f && p.w < 10.0f)) points[i].Fail("a loft point is x, y, z and a radius above 0");
            path.push_back(p);
        }
        // The mesh is built once while reading, and the copies of the model share it through this
        // pointer.
        part.loft = std::make_shared<const Engine::Mesh>(Engine::Mesh::Loft(path));
    } else {
        auto found = std::find_if(Shapes().begin(), Shapes().end(),
                                  [&](const auto& s) { return s.first == shapeName; });
        if (found == Shapes().end()) shape.Fail("unknown shape \"" + shapeName + "\"");
        part.shape = found->second;
        if (node.Has("points")) node["points"].Fail("only a loft has points");
    }
    part.position = node.Get<glm::vec3>("position");
    part.scale = node.Optional<glm::vec3>("scale", glm::vec3(1.0f));
    part.rotation = node.Optional<glm::vec3>("rotation", glm::vec3(0.0f));
    // The word "body" puts the part on the form's body material, which can change with the skin;
    // anything else has to be a hex colour and stays fixed.
    const Engine::ContentNode color = node["color"];
    if (color.ExpectString() == "body")
        part.isBody = true;
    else
        part.color = RaceContent::ReadColor(color);
    if (auto motion = node.Find("motion")) {
        part.motion = motion->ExpectString();
        if (std::find(Motions().begin(), Motions().end(), part.motion) == Motions().end())
            motion->Fail("unknown motion \"" + part.motion + "\"");
        if (part.motion == "shape" && part.loft)
            motion->Fail("the glide blend shape needs a primitive, not a loft");
    }
    return part;
}

// The part seen in a mirror across x: the other ear, the other pair of legs
// (which step in the other phase).
ModelPart Mirrored(const ModelPart& part) {
    ModelPart m = part;
    m.name = part.name + "Mirror";
    // A reflection across x keeps turns about the x axis and reverses those about y and z: a
    // rotation of (10, 20, 30) becomes (10, -20, -30). A loft's path can be lopsided, so its mesh
    // is reflected as well.
    m.position.x = -part.position.x;
    m.rotation.y = -part.rotation.y;
    m.rotation.z = -part.rotation.z;
    if (part.loft) m.loft = std::make_shared<const Engine::Mesh>(part.loft->MirroredX());
    // Both tests read the original part's motion, so the second cannot undo what the first has
    // just swapped.
    if (part.motion == "legA") m.motion = "legB";
    if (part.motion == "legB") m.motion = "legA";
    return m;
}

}  // namespace

// Works in two passes. The first collects the parts and their mirror images and turns "on" names
// into indexes; the second computes placements relative to those bases. Parts keep their place in
// the list from then on, since the indexes refer to it.
std::vector<ModelPart> ReadModelParts(const Engine::ContentNode& parts) {
    parts.ExpectArray();
    std::vector<ModelPart> read;
    std::vector<int> mirrorOf;  // per part read, the index of its mirror image or -1
    for (const auto& p : parts.Elements()) {
        ModelPart part = ReadPart(p);
        if (auto on = p.Find("on")) {
            const std::string& name = on->ExpectString();
            // Searches backwards, so if a name occurs twice the nearest earlier part wins. Mirror
            // images are in the list too and can be named, such as "earMirror" for the image of
            // "ear".
            for (int i = static_cast<int>(read.size()) - 1; i >= 0 && part.on < 0; --i)
                if (read[static_cast<size_t>(i)].name == name) part.on = i;
            if (part.on < 0)
                on->Fail("a part rides on a part before it; there is no \"" + name + "\" before");
        }
        read.push_back(part);
        mirrorOf.push_back(-1);
        if (p.Optional<bool>("mirror", false)) {
            ModelPart mirror = Mirrored(part);
            // The other ear rides on the head; the other hoof on the other leg.
            if (part.on >= 0 && mirrorOf[static_cast<size_t>(part.on)] >= 0)
                mirror.on = mirrorOf[static_cast<size_t>(part.on)];
            // The size is taken before the push, so it is the index the mirror image is about to
            // get: for a part at index 3 it is 4.
            mirrorOf.back() = static_cast<int>(read.size());
            read.push_back(std::move(mirror));
            mirrorOf.push_back(-1);
        }
    }
    if (read.size() > 96) parts.Fail("a model has at most 96 parts, mirror images included");
    // The model-space position and rotation are left as they are and only the place fields are
    // written, so a base that itself rides on something is still read correctly. Without rotation,
    // a part at (0, 1.5, 0.2) on a base at (0, 1, 0) is placed at (0, 0.5, 0.2); a turned base has
    // its rotation taken out of both offset and rotation.
    for (ModelPart& part : read) {
        part.placePosition = part.position;
        part.placeRotation = Engine::EulerToQuat(part.rotation);
        if (part.on >= 0) {
            ModelPart& base = read[static_cast<size_t>(part.on)];
            const glm::quat inverse = glm::inverse(Engine::EulerToQuat(base.rotation));
            part.placePosition = inverse * (part.position - base.position);
            part.placeRotation = inverse * part.placeRotation;
            base.carries = true;
        }
        if (!part.isBody) {
            // Parts with a fixed colour get their material here, once per description; body parts
            // get theirs in Fill.
            part.look = std::make_shared<Engine::Material>(part.name);
            part.look->SetColor("_Color", part.color);
            part.look->SetCelLook(SkinDataSO::OUTLINE);
        }
    }
    return read;
}

const std::vector<std::string>& ModelDescription::Variants() {
    static const std::vector<std::string> variants = {"base",     "fish",    "tralalelo", "eagle",
                                                      "squirrel", "gusinni", "human",     "ballerina"};
    return variants;
}

ModelDescription ModelDescription::Read(const Engine::ContentNode& root) {
    RaceContent::ExpectOnly(
        root, {"variant", "stats", "ignoreCollision", "animation", "sensor", "bodyColor", "parts"});
    ModelDescription d;
    const Engine::ContentNode variant = root["variant"];
    d.variant = variant.ExpectString();
    if (std::find(Variants().begin(), Variants().end(), d.variant) == Variants().end())
        variant.Fail("unknown variant \"" + d.variant + "\"");
    d.stats = root.Get<std::string>("stats");
    d.ignoreCollision = root.Optional<bool>("ignoreCollision", false);
    d.animation = root.Get<std::string>("animation");
    // These names have to agree with the casts to ModelEagle and ModelGlider in Fill, which place
    // the sensor object. For other variants a sensor is refused, because nothing would read it.
    const bool needsSensor = d.variant == "eagle" || d.variant == "squirrel" || d.variant == "gusinni";
    if (needsSensor)
        d.sensor = root.Get<glm::vec3>("sensor");
    else if (root.Has("sensor"))
        root["sensor"].Fail("only the flier and the gliders sense from a sensor point");
    if (d.variant == "eagle" && !d.ignoreCollision)
        root.Fail("the flier steers itself: \"ignoreCollision\" must be true");
    d.bodyColor = RaceContent::ReadColor(root["bodyColor"]);
    const Engine::ContentNode parts = root["parts"];
    d.parts = ReadModelParts(parts);
    // Fill takes the first body part as the model's main mesh, so without one neither the model
    // nor the material link would have a mesh to work from.
    if (std::none_of(d.parts.begin(), d.parts.end(), [](const ModelPart& p) { return p.isBody; }))
        parts.Fail("a model needs at least one part coloured \"body\" for the skin's material");
    if (d.variant == "squirrel" &&
        std::none_of(d.parts.begin(), d.parts.end(), [](const ModelPart& p) { return p.motion == "shape"; }))
        parts.Fail("the squirrel needs a part with motion \"shape\" to blend between walking and flying");
    return d;
}

Engine::Prefab FormModelBuilder::MakePrefab(std::string name, ModelDescription description,
                                            ModelDataPtr stats) {
    // The lambda owns its copy of the description and a share of the stats, so the prefab stays
    // usable after the caller's objects are gone. Fill takes the description as const, which lets
    // one prefab build many forms from it.
    return Engine::Prefab{std::move(name), [description = std::move(description), stats = std::move(stats)](
                                               GameObject& root) { Fill(root, description, stats); }};
}

void FormModelBuilder::Fill(GameObject& root, const ModelDescription& description,
                            const ModelDataPtr& stats) {
    // The variant's component comes first because the steps below store the animator, effect,
    // sensor and meshes in its fields.
    ModelBase* model = AddVariant(root, description.variant);
    model->_modelStats = stats;
    model->_isIgnoreCollisionBehavior = description.ignoreCollision;
    auto* animator = root.AddComponent<Engine::Animator>();
    animator->SetController(FormController());
    model->_animator = animator;

    GameObject* effect = GameObject::Create("TransformEffect", root.transform());
    auto* sparkle = effect->AddComponent<Engine::ParticleSystem>();
    RaceEffects::ConfigureTransform(*sparkle);
    model->_transformEffect = sparkle;

    // The sensor hangs from the root and not from "Visual", so the bobbing and breathing that
    // FormAnimation applies to the visual never move the point it senses from.
    if (auto* eagle = dynamic_cast<ModelEagle*>(model)) {
        GameObject* sensor = GameObject::Create("Sensor", root.transform());
        sensor->transform()->SetLocalPosition(description.sensor);
        eagle->_sensorPos = sensor->transform();
    } else if (auto* glider = dynamic_cast<ModelGlider*>(model)) {
        GameObject* sensor = GameObject::Create("Sensor", root.transform());
        sensor->transform()->SetLocalPosition(description.sensor);
        glider->_sensorPos = sensor->transform();
    }

    GameObject* visual = GameObject::Create("Visual", root.transform());
    // The body material is new for each form built, unlike the fixed-colour ones made while
    // reading, so recolouring one form's body leaves the others alone.
    auto bodyMaterial = std::make_shared<Engine::Material>(root.name() + " body");
    bodyMaterial->SetColor("_Color", description.bodyColor);
    bodyMaterial->SetCelLook(SkinDataSO::OUTLINE);
    auto* link = root.AddComponent<BodyMaterialLink>();
    auto* motion = root.AddComponent<FormAnimation>();
    motion->_animator = animator;
    motion->_body = visual->transform();
    motion->_style = description.animation;
    // The result has one entry per part in the same order, which lets the loop below use one index
    // for both lists.
    const std::vector<BuiltPart> built = BuildParts(*visual, description.parts, bodyMaterial);
    for (size_t i = 0; i < description.parts.size(); ++i) {
        const ModelPart& part = description.parts[i];
        Engine::MeshRenderer* renderer = built[i].renderer;
        // The joint is animated rather than the mesh object, so riding parts turn along. The rest
        // position is the model-space one, which tells a wing's side even when it rides on another
        // part; the rest rotation is the local one, because that is what FormAnimation overwrites.
        if (!part.motion.empty() && part.motion != "shape")
            motion->_parts.push_back(
                {built[i].joint, part.motion, part.position, built[i].joint->localRotation()});
        if (part.isBody) {
            // The first body part in the content's order becomes the main mesh whose material gets
            // swapped, and the later ones are kept on the same material by the link. Reordering
            // the parts can therefore change which mesh leads.
            if (!model->_mesh)
                model->_mesh = renderer;
            else
                link->_targets.push_back(renderer);
        }
        if (part.motion == "shape")
            if (auto* squirrel = dynamic_cast<ModelSquirrel*>(model); squirrel && !squirrel->_skinMesh)
                squirrel->_skinMesh = renderer;
    }
    // Set after the loop, since the main mesh is only known once the parts have been gone through.
    link->_source = model->_mesh;
}

std::vector<FormModelBuilder::BuiltPart> FormModelBuilder::BuildParts(GameObject& parent,
                                                                      const std::vector<ModelPart>& parts,
                                                                      const Engine::MaterialPtr& body) {
    std::vector<BuiltPart> built;
    built.reserve(parts.size());
    // A base is always built before its riders, because ReadModelParts accepts only earlier parts
    // as bases; the lookup by index depends on that order.
    for (const ModelPart& part : parts) {
        // Placed in the space of the part it rides on (its joint carries no
        // scale, so a child keeps its own shape when the parent turns).
        Engine::Transform* holder =
            part.on >= 0 ? built[static_cast<size_t>(part.on)].joint : parent.transform();
        GameObject* go = GameObject::Create(part.name, holder);
        go->transform()->SetLocalPosition(part.placePosition);
        go->transform()->SetLocalRotation(part.placeRotation);
        GameObject* shape = go;
        // A part that carries others puts its mesh and scale on an extra child, leaving the joint
        // unscaled. With the scale on the joint, a head stretched to twice its height would
        // stretch its ears as well. A part without riders needs no second object.
        if (part.carries) shape = GameObject::Create(part.name + "Shape", go->transform());
        shape->transform()->SetLocalScale(part.scale);
        auto* renderer = shape->AddComponent<Engine::MeshRenderer>();
        if (part.loft)
            renderer->mesh = part.loft;
        else
            renderer->SetPrimitive(part.shape, part.motion == "shape" ? Engine::MorphTarget::Flatten
                                                                      : Engine::MorphTarget::None);
        // Fixed colours are shared: a renderer changed alone takes its own
        // copy (MeshRenderer::material).
        renderer->sharedMaterial = part.isBody ? body : part.look;
        // The joint is the placed object even when the renderer sits on its child, so callers get
        // the one to turn and the one to colour separately.
        built.push_back({go->transform(), renderer});
    }
    return built;
}
