/*
 * Builds a JSON object for a node by recursing through its children, starting at the running scene
 * or at a given node. The common fields are written first, then the registered describers add
 * theirs, and the children come last. The describers live in one map shared by the whole program,
 * so a change to it affects later dumps.
 */
#include "engine/platform/SceneDump.h"

#include <cmath>
#include <map>

#include "engine/base/Director.h"
#include "engine/base/Node.h"
#include "engine/platform/NodePath.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

namespace {

// Thousandths are plenty and keep float noise (0.30000001) out of the text.
double tidy(float v) {
    // 0.30000001 becomes 300 after scaling and rounding, then 0.3. -0.0004 rounds to -0, which
    // compares equal to 0 and is returned as plain 0.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Built on first use, so a describer can be registered even during static initialisation.
std::map<std::string, SceneDump::Describer>& describers() {
    static std::map<std::string, SceneDump::Describer> all = {
        {"sprite",
         [](const Node* n, nlohmann::json& j) {
             const auto* s = dynamic_cast<const Sprite*>(n);
             if (s && !s->getPicturePath().empty()) j["picture"] = s->getPicturePath();
         }},
        {"label",
         [](const Node* n, nlohmann::json& j) {
             if (const auto* l = dynamic_cast<const Label*>(n)) j["text"] = l->getString();
         }},
        {"progress",
         [](const Node* n, nlohmann::json& j) {
             if (const auto* b = dynamic_cast<const ProgressBar*>(n)) j["percentage"] = tidy(b->getPercentage());
         }},
    };
    return all;
}

}  // namespace

void SceneDump::setDescriber(const std::string& key, Describer describer) {
    // Using a built-in key such as "label" replaces that describer.
    describers()[key] = std::move(describer);
}

void SceneDump::removeDescriber(const std::string& key) { describers().erase(key); }

nlohmann::json SceneDump::describe(const Node* node) {
    nlohmann::json j = nlohmann::json::object();
    if (!node) return j;
    j["class"] = node->getClassName();
    j["name"] = node->getName();
    j["tag"] = node->getTag();
    j["z"] = node->getLocalZOrder();
    Vec2 p = node->convertToWorldSpace(node->getAnchorPointInPoints());
    j["position"] = {{"x", tidy(p.x)}, {"y", tidy(p.y)}};
    Rect b = NodePath::worldBoundingBox(node);
    j["bounds"] = {{"x", tidy(b.origin.x)},
                   {"y", tidy(b.origin.y)},
                   {"width", tidy(b.size.width)},
                   {"height", tidy(b.size.height)}};
    j["scale"] = {{"x", tidy(node->getScaleX())}, {"y", tidy(node->getScaleY())}};
    j["visible"] = node->isVisible();
    j["shown"] = NodePath::isShown(node);
    j["opacity"] = node->getOpacity();
    j["displayedOpacity"] = node->getDisplayedOpacity();
    // Runs in key order, after the common fields, so a describer can overwrite those. A "children"
    // value it sets is lost, since that key is assigned below. Describers must not add or remove
    // describers while this loop runs.
    for (const auto& [key, fn] : describers())
        if (fn) fn(node, j);
    nlohmann::json kids = nlohmann::json::array();
    for (const Node* c : node->getChildren()) kids.push_back(describe(c));
    j["children"] = std::move(kids);
    return j;
}

nlohmann::json SceneDump::describeRunningScene() {
    const Node* scene = Director::getInstance()->getRunningScene();
    // No scene gives JSON null, unlike describe(nullptr), which gives an empty object.
    return scene ? describe(scene) : nlohmann::json();
}

}  // namespace engine
