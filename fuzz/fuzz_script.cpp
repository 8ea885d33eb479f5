// The script parser, and node paths matched against a small tree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/platform/NodePath.h"
#include "engine/platform/ScriptCommand.h"
#include "engine/platform/ScriptParser.h"

namespace {

// The tree is built on the first call and shared by later inputs, so matching must leave it
// unchanged.
engine::Node* tree() {
    using engine::Node;
    static Node* root = [] {
        Node* r = Node::create();
        // This extra reference keeps the root, and through it the children, alive when the pool is
        // drained after each input.
        r->retain();
        r->setName("root");
        const char* names[] = {"hall", "tray", "soap", "main_menu", "set_on", "music_on", "", "a/b"};
        Node* parent = r;
        for (const char* n : names) {
            Node* c = Node::create();
            c->setName(n);
            c->setContentSize({10, 10});
            c->setPosition(5, 5);
            parent->addChild(c);
            // Each node becomes the parent of the next, except soap: root, hall, tray, then soap
            // and main_menu side by side under tray, with set_on and the rest nested below
            // main_menu.
            if (std::string(n) != "soap") parent = c;
        }
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ScriptParser::parse(text, commands, error);
    for (const ScriptCommand& c : commands) {
        // Commands without a path skip the frame count below as well as the matching.
        if (c.path.empty()) continue;
        NodePath path(c.path);
        path.findAll(tree());
        if (Node* hit = path.findTopMostVisible(tree())) NodePath::worldBoundingBox(hit);
        ScriptParser::framesFor(c.seconds);
    }
    // The whole input as one path, too: paths come from dumps and typing.
    NodePath(text).findTopMostVisible(tree());
    AutoreleasePool::getInstance().drain();
    return 0;
}
