/*
 * Splits a path into names once, then tests nodes against it by walking up their parents. Searches
 * walk the tree in draw order, so the last hit is the one drawn on top.
 */
#include "engine/platform/NodePath.h"

#include "engine/base/Node.h"

namespace engine {

// "a//b" gives a and b: the empty stretch between the slashes has slash equal to start and is
// skipped.
NodePath::NodePath(const std::string& text) : _text(text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        if (slash > start) _segments.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

bool NodePath::matches(const Node* node) const {
    if (!node || _segments.empty() || node->getName() != _segments.back()) return false;
    // Match the remaining names against the nearest ancestors first; taking
    // the nearest one never rules out a match further up.
    std::size_t want = _segments.size() - 1;
    // For "a/c" and a node c under b under a, want starts at 1, b is passed over, and a brings it
    // to 0.
    for (const Node* up = node->getParent(); up && want > 0; up = up->getParent())
        if (up->getName() == _segments[want - 1]) --want;
    return want == 0;
}

namespace {

// Same order as Node::visit: children below zero, the node, then the rest.
void collectInDrawOrder(Node* node, const NodePath& path, std::vector<Node*>& out) {
    // Relies on the children already being sorted by z-order; the first loop stops at the first
    // one not below zero.
    const std::vector<Node*>& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(kids[i], path, out);
    if (path.matches(node)) out.push_back(node);
    for (; i < kids.size(); ++i) collectInDrawOrder(kids[i], path, out);
}

}  // namespace

std::vector<Node*> NodePath::findAll(Node* root) const {
    std::vector<Node*> out;
    if (root && !_segments.empty()) collectInDrawOrder(root, *this, out);
    return out;
}

Node* NodePath::findTopMostVisible(Node* root) const {
    std::vector<Node*> all = findAll(root);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (isShown(*it)) return *it;
    return nullptr;
}

bool NodePath::isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// node must not be null.
Rect NodePath::worldBoundingBox(const Node* node) {
    const Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

}  // namespace engine
