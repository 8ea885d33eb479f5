/*
 * Builds node trees and timelines from JSON layout files. A name is resolved to a path, parsed and
 * validated once, and the resulting Document is cached; each load then builds a new tree from it.
 * buildNode makes a node by kind, applyCommon sets the shared keys and addChildren recurses, while
 * a "layout" kind goes back through validDocument and buildTree for another file. Problems are
 * recorded in AssetLog: a bad top-level file gives null, a bad part inside a tree becomes a plain
 * node.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/base/AssetLog.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Node.h"
#include "engine/layout/LayoutKinds.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/layout/TimelineAction.h"

namespace engine {

using json = nlohmann::json;

namespace {

struct Document {
    // Set in this order as a file advances. read and checked mean the step was tried, parsed and
    // valid that it succeeded, so a broken file is not parsed or validated again until the cache
    // is purged.
    bool read = false, parsed = false, checked = false, valid = false;
    json doc;
    std::string error;
    RefPtr<LayoutTimeline> timeline;
};

struct Cache {
    // Keyed by resolved path; element addresses stay put as files are added.
    std::unordered_map<std::string, Document> docs;
    std::map<std::string, LayoutReader::KindFactory> kinds;
    std::vector<std::string> building;  // files being built, outermost first
    bool kindsRegistered = false;
};

Cache& cache() {
    static Cache* c = [] {
        auto* made = new Cache();
        Director::getInstance()->addPurgeHook([] { LayoutReader::purgeCache(); });
        return made;
    }();
    if (!c->kindsRegistered) {
        // Set before the call, because registerBuiltIn comes back here through registerKind and
        // would otherwise recurse without end.
        c->kindsRegistered = true;
        LayoutKinds::registerBuiltIn();
    }
    return *c;
}

void fail(const std::string& name, const std::string& why) {
    AssetLog::getInstance().recordFailure("layout", why.empty() ? name : name + " (" + why + ")");
}

// Parsed but not necessarily valid; null when the file does not exist.
Document* parsedDocument(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return nullptr;
    Document& d = cache().docs[path];
    // The entry is made even for text that fails to parse, and keeps the error for later reports.
    if (!d.read) {
        d.read = true;
        std::string error;
        d.doc = LayoutSchema::parse(FileUtils::getInstance().getContents(path), &error);
        d.parsed = !d.doc.is_discarded();
        if (!d.parsed) d.error = error;
    }
    return &d;
}

// Valid, or null with the failure logged.
Document* validDocument(const std::string& name) {
    Document* d = parsedDocument(name);
    if (!d) {
        fail(name, "");
        return nullptr;
    }
    if (d->parsed && !d->checked) {
        // A file that failed to parse skips this block and is reported below with its parse error.
        d->checked = true;
        // Gives the validator other files in parsed form without validating them, so two files
        // that refer to each other don't send this into endless recursion.
        LayoutReport report = LayoutSchema::validate(d->doc, [](const std::string& other) -> const json* {
            Document* o = parsedDocument(other);
            return o && o->parsed ? &o->doc : nullptr;
        });
        d->valid = report.ok();
        if (!d->valid) d->error = report.firstProblem();
    }
    if (!d->valid) {
        // Logged on each request, not just the first, since the stored error outlives the check.
        fail(name, d->error);
        return nullptr;
    }
    return d;
}

Vec2 vec2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// The keys every node has. Kinds set their own defaults first (a sprite's
// anchor and size), so only what the file states is applied.
void applyCommon(Node* n, const json& desc) {
    // Lets a parent's opacity and colour carry down to its children, so fading one node fades the
    // whole branch.
    n->setCascadeOpacityEnabled(true);
    n->setCascadeColorEnabled(true);
    if (auto it = desc.find("name"); it != desc.end()) n->setName(it->get<std::string>());
    if (auto it = desc.find("tag"); it != desc.end()) n->setTag(it->get<int>());
    if (auto it = desc.find("anchor"); it != desc.end()) n->setAnchorPoint(vec2(*it));
    if (auto it = desc.find("size"); it != desc.end()) n->setContentSize({(*it)[0].get<float>(), (*it)[1].get<float>()});
    if (auto it = desc.find("position"); it != desc.end()) n->setPosition(vec2(*it));
    if (auto it = desc.find("scale"); it != desc.end()) {
        // One number scales both axes alike; a pair gives x and y separately.
        if (it->is_number())
            n->setScale(it->get<float>());
        else
            n->setScale((*it)[0].get<float>(), (*it)[1].get<float>());
    }
    if (auto it = desc.find("rotation"); it != desc.end()) n->setRotation(it->get<float>());
    if (auto it = desc.find("visible"); it != desc.end()) n->setVisible(it->get<bool>());
    if (auto it = desc.find("opacity"); it != desc.end()) n->setOpacity(static_cast<uint8_t>(it->get<int>()));
    if (auto it = desc.find("color"); it != desc.end()) {
        uint8_t rgb[3];
        LayoutSchema::parseColor(*it, rgb);
        n->setColor({rgb[0], rgb[1], rgb[2]});
    }
}

Node* buildTree(const json& doc, const std::string& file);

// A referenced layout loaded in place. The outer file names it; the inner
// root's own name is not used, so track paths can be checked without it.
Node* buildReference(const json& desc, const LayoutReader::BuildContext& ctx) {
    std::string file = desc["file"].get<std::string>();
    Cache& c = cache();
    // building holds the chain of files now open. If a.json includes b.json and b.json includes
    // a.json, the chain is a, b when a is met again, and that reference fails. Using one file
    // twice side by side is fine, as it is popped in between. Names are compared as written, not
    // as resolved paths.
    if (std::find(c.building.begin(), c.building.end(), file) != c.building.end()) {
        fail(file, "included in itself from " + ctx.file);
        return nullptr;
    }
    Document* d = validDocument(file);
    if (!d) return nullptr;
    c.building.push_back(file);
    Node* n = buildTree(d->doc, file);
    c.building.pop_back();
    // Replaces the name buildTree took from the inner root, with "" when the outer file gives
    // none.
    n->setName(desc.value("name", ""));
    return n;
}

Node* buildNode(const json& desc, const LayoutReader::BuildContext& ctx) {
    std::string kind = desc.value("kind", "node");
    Node* n = nullptr;
    if (kind == "node") {
        n = Node::create();
    } else if (kind == "layout") {
        n = buildReference(desc, ctx);
    } else {
        auto it = cache().kinds.find(kind);
        if (it != cache().kinds.end())
            n = it->second(desc, ctx);
        else
            AssetLog::getInstance().recordFailure("layout kind", kind + " (in " + ctx.file + ")");
    }
    // A missing kind or failed factory still yields a node, so its position, name and children are
    // applied and the rest of the tree keeps its shape.
    if (!n) n = Node::create();
    // For a referenced layout this is the second pass: the inner root's keys are already set, and
    // those stated by the outer file override them.
    applyCommon(n, desc);
    return n;
}

void addChildren(Node* parent, const json& desc, const LayoutReader::BuildContext& ctx) {
    auto kids = desc.find("children");
    if (kids == desc.end()) return;
    for (std::size_t i = 0; i < kids->size(); ++i) {
        const json& k = (*kids)[i];
        std::string where = ctx.where + "/";
        std::string name = k.value("name", "");
        // Unnamed children are told apart by their index among all siblings. Under "root", a first
        // child named "bg" and a second without a name get "root/bg" and "root/[1]".
        if (name.empty()) {
            where += '[';
            where += std::to_string(i);
            where += ']';
        } else {
            where += name;
        }
        LayoutReader::BuildContext childCtx{ctx.file, std::move(where)};
        Node* child = buildNode(k, childCtx);
        // Runs for referenced layouts too, so children listed beside the reference are added after
        // those from the inner file.
        addChildren(child, k, childCtx);
        parent->addChild(child, k.value("z", 0));
    }
}

Node* buildTree(const json& doc, const std::string& file) {
    const json& root = doc["root"];
    Node* n = Node::create();
    // The design size is the default; a "size" key on the root, applied next, overrides it. The
    // root is made as a plain node whatever its "kind" says.
    n->setContentSize({doc["designSize"][0].get<float>(), doc["designSize"][1].get<float>()});
    applyCommon(n, root);
    addChildren(n, root, {file, "root"});
    return n;
}

}  // namespace

Node* LayoutReader::load(const std::string& name) {
    Document* d = validDocument(name);
    if (!d) return nullptr;
    Cache& c = cache();
    // The outermost file joins the chain too, so a layout that includes itself is caught at the
    // first reference.
    c.building.push_back(name);
    Node* n = buildTree(d->doc, name);
    c.building.pop_back();
    return n;
}

LayoutTimeline* LayoutReader::loadTimeline(const std::string& name) {
    Document* d = validDocument(name);
    if (!d) return nullptr;
    // Built on first use and then shared by later callers. The cache holds a reference, so a
    // caller that needs the timeline beyond a purge must retain it.
    if (!d->timeline) d->timeline = LayoutTimeline::createFromDocument(d->doc);
    return d->timeline.get();
}

Size LayoutReader::getDesignSize(const std::string& name) {
    Document* d = validDocument(name);
    // An unusable file gives an empty size, with the failure logged.
    if (!d) return {};
    return {d->doc["designSize"][0].get<float>(), d->doc["designSize"][1].get<float>()};
}

TimelineAction* LayoutReader::createTimelineAction(const std::string& name, bool loop) {
    LayoutTimeline* tl = loadTimeline(name);
    return tl ? TimelineAction::create(tl, loop) : nullptr;
}

void LayoutReader::registerKind(const std::string& kind, KindFactory factory) {
    // An empty factory removes the kind. The built-in kinds are registered by cache() before this
    // line acts, so a game's own "sprite" replaces the engine's.
    if (!factory)
        cache().kinds.erase(kind);
    else
        cache().kinds[kind] = std::move(factory);
}

bool LayoutReader::hasKind(const std::string& kind) {
    // "node" and "layout" are handled in buildNode itself and are not in the map, so kindFactory
    // returns an empty function for them.
    return kind == "node" || kind == "layout" || cache().kinds.count(kind) > 0;
}

LayoutReader::KindFactory LayoutReader::kindFactory(const std::string& kind) {
    auto it = cache().kinds.find(kind);
    return it == cache().kinds.end() ? KindFactory() : it->second;
}

// Frees documents and the cache's timeline references but keeps the registered kinds. It must not
// run during a build, which holds references into these documents.
void LayoutReader::purgeCache() { cache().docs.clear(); }

}  // namespace engine
