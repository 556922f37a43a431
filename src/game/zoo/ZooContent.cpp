/*
 * Turns the zoo's content nodes into checked layout and model structs, and builds a model's parts
 * into the scene. ZooContent::Register hands Resources two loaders, and each runs a static Read
 * that walks the tree with the small readers in the anonymous namespace. Each object's permitted
 * fields are checked first, then its values are read and their ranges tested, with Fail called on
 * the node at fault so that the error points at the field. Register has to run before a ZooLayout
 * or PropModel is loaded.
 */
#include "game/zoo/ZooContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "game/race/ContentReaders.h"
#include "game/race/SkinDataSO.h"

using Engine::ContentNode;
using RaceContent::ExpectOnly;
using RaceContent::ReadColor;

namespace {

ZooArea ReadArea(const ContentNode& node) {
    // A new field must be added to this list as well as read below, or content that uses it is
    // refused.
    ExpectOnly(node, {"center", "size", "color"});
    ZooArea area{node.Get<glm::vec2>("center"), node.Get<glm::vec2>("size"), ReadColor(node["color"])};
    if (area.size.x <= 0.0f || area.size.y <= 0.0f) node["size"].Fail("an area needs a positive size");
    return area;
}

ZooPlacement ReadPlacement(const ContentNode& node) {
    ExpectOnly(node, {"model", "at", "rotation", "scale"});
    ZooPlacement p;
    p.model = node.Get<std::string>("model");
    p.at = node.Get<glm::vec2>("at");
    p.rotation = node.Optional<float>("rotation", 0.0f);
    p.scale = node.Optional<float>("scale", 1.0f);
    // Only a scale written in the content can fail here, since the default of 1 passes.
    if (p.scale <= 0.0f) node["scale"].Fail("a scale must be positive");
    return p;
}

std::vector<ZooPlacement> ReadPlacements(const ContentNode& node) {
    node.ExpectArray();
    std::vector<ZooPlacement> out;
    for (const ContentNode& entry : node.Elements()) out.push_back(ReadPlacement(entry));
    return out;
}

// True when the point lies in the area shrunk by margin on every side, edges included. A 10 by 6
// area centred on 0 with a margin of 0.8 admits x from -4.2 to 4.2 and z from -2.2 to 2.2. A
// margin over half a side makes that limit negative, so no point passes.
bool Inside(const ZooArea& area, glm::vec2 point, float margin) {
    const glm::vec2 half = area.size * 0.5f - glm::vec2(margin);
    return std::abs(point.x - area.center.x) <= half.x && std::abs(point.y - area.center.y) <= half.y;
}

ZooEnclosure ReadEnclosure(const ContentNode& node) {
    ExpectOnly(node, {"animal", "name", "at", "openLevel", "thresholds", "floor", "animalHeight",
                      "animalScale", "decor"});
    ZooEnclosure e;
    e.animal = node.Get<Configs::ANIMAL_TYPE>("animal");
    e.name = node.Get<std::string>("name");
    e.at = node.Get<glm::vec2>("at");
    e.openLevel = node.Get<int32_t>("openLevel");
    if (e.openLevel < 1) node["openLevel"].Fail("an enclosure opens at level 1 or later");
    const ContentNode thresholds = node["thresholds"];
    e.thresholds = thresholds.As<std::vector<int32_t>>();
    if (e.thresholds.empty()) thresholds.Fail("an enclosure needs at least one threshold");
    // Entries are tested one by one so that the error names the index at fault. Zero is refused
    // too: ZooItemInfo divides by a threshold to get its progress.
    for (size_t i = 0; i < e.thresholds.size(); ++i)
        if (e.thresholds[i] <= 0) thresholds[i].Fail("a threshold is a positive number of coins");
    e.floor = ReadColor(node["floor"]);
    e.animalHeight = node.Optional<float>("animalHeight", 0.0f);
    e.animalScale = node.Optional<float>("animalScale", 1.0f);
    if (e.animalScale < 0.25f || e.animalScale > 2.0f)
        node["animalScale"].Fail("an animal's scale in its pen lies between 0.25 and 2");
    if (auto decor = node.Find("decor")) e.decor = ReadPlacements(*decor);
    return e;
}

}  // namespace

PropModel PropModel::Read(const ContentNode& root) {
    ExpectOnly(root, {"animation", "bodyColor", "parts"});
    PropModel model;
    model.animation = root.Optional<std::string>("animation", "");
    if (auto color = root.Find("bodyColor")) model.bodyColor = ReadColor(*color);
    const ContentNode parts = root["parts"];
    model.parts = ReadModelParts(parts);
    if (model.parts.empty()) parts.Fail("a model needs at least one part");
    return model;
}

Engine::GameObject* PropModel::Build(Engine::Transform* parent) const {
    Engine::GameObject* visual = Engine::GameObject::Create("Visual", parent);
    // A new body material is made on each call, so two props built from one model do not share it.
    auto body = std::make_shared<Engine::Material>("Body");
    body->SetColor("_Color", bodyColor);
    body->SetCelLook(SkinDataSO::OUTLINE);
    FormModelBuilder::BuildParts(*visual, parts, body);
    return visual;
}

ZooLayout ZooLayout::Read(const ContentNode& root) {
    ExpectOnly(root,
               {"skinGroup", "ground", "paths", "pen", "fence", "keeper", "giftBox", "enclosures", "props"});
    ZooLayout z;
    z.skinGroup = root.Get<int32_t>("skinGroup");
    if (z.skinGroup < 1) root["skinGroup"].Fail("skin groups count from 1");
    z.ground = ReadArea(root["ground"]);
    const ContentNode paths = root["paths"];
    paths.ExpectArray();
    for (const ContentNode& p : paths.Elements()) z.paths.push_back(ReadArea(p));

    const ContentNode pen = root["pen"];
    ExpectOnly(pen, {"size", "gate", "fenceHeight", "fenceColor", "postColor", "reach"});
    z.penSize = pen.Get<glm::vec2>("size");
    z.gate = pen.Get<float>("gate");
    z.penFenceHeight = pen.Get<float>("fenceHeight");
    z.penFenceColor = ReadColor(pen["fenceColor"]);
    z.postColor = ReadColor(pen["postColor"]);
    z.reach = pen.Get<float>("reach");
    if (z.penSize.x <= 0.0f || z.penSize.y <= 0.0f) pen["size"].Fail("a pen needs a positive size");
    // The gate is measured against the pen's second size, not its first, so the opening belongs to
    // the side of that length. With a pen of 1.6 by 1.5 a gate of 0.7 passes and one of 1.5 does
    // not.
    if (z.gate <= 0.0f || z.gate >= z.penSize.y) pen["gate"].Fail("the gate must be narrower than the pen");

    const ContentNode fence = root["fence"];
    ExpectOnly(fence, {"height", "color"});
    z.fenceHeight = fence.Get<float>("height");
    z.fenceColor = ReadColor(fence["color"]);

    const ContentNode keeper = root["keeper"];
    ExpectOnly(keeper, {"model", "start"});
    z.keeperModel = keeper.Get<std::string>("model");
    z.keeperStart = keeper.Get<glm::vec2>("start");
    if (!Inside(z.ground, z.keeperStart, 0.2f)) keeper["start"].Fail("the keeper must start on the ground");
    z.giftBox = root.Get<glm::vec2>("giftBox");

    const ContentNode enclosures = root["enclosures"];
    enclosures.ExpectArray();
    for (const ContentNode& e : enclosures.Elements()) {
        ZooEnclosure enclosure = ReadEnclosure(e);
        // The search covers the enclosures accepted so far, so the later duplicate is the one
        // reported. ZooItemInfo builds its saved keys from the animal alone, so two pens of one
        // animal would share level and coins.
        if (std::any_of(z.enclosures.begin(), z.enclosures.end(),
                        [&](const ZooEnclosure& other) { return other.animal == enclosure.animal; }))
            e["animal"].Fail("the animal " + Configs::ToString(enclosure.animal) +
                             " has an enclosure already");
        // Half the longer side serves as the margin in both directions: a 1.6 by 1.5 pen keeps its
        // centre at least 0.8 from the ground's edges. The pen size must therefore be read before
        // the enclosures.
        if (!Inside(z.ground, enclosure.at, 0.5f * std::max(z.penSize.x, z.penSize.y)))
            e["at"].Fail("the pen must stand on the ground");
        z.enclosures.push_back(std::move(enclosure));
    }
    if (auto props = root.Find("props")) z.props = ReadPlacements(*props);
    return z;
}

void ZooContent::Register() {
    Engine::Resources::RegisterLoader<ZooLayout>(
        [](const ContentNode& root) { return std::make_shared<ZooLayout>(ZooLayout::Read(root)); });
    Engine::Resources::RegisterLoader<PropModel>(
        [](const ContentNode& root) { return std::make_shared<PropModel>(PropModel::Read(root)); });
}
