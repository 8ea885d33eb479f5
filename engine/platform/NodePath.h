#pragma once
// Finds nodes by name for scripts: "a/b/c" is a chain of ancestor names
// ending at the node itself, with gaps allowed ("a/c" finds a "c" that has an
// "a" somewhere above it).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

class NodePath {
public:
    // Empty segments (a leading, doubled or trailing '/') are dropped.
    explicit NodePath(const std::string& text);
    bool isEmpty() const { return _segments.empty(); }
    const std::vector<std::string>& segments() const { return _segments; }
    const std::string& text() const { return _text; }

    bool matches(const Node* node) const;
    // Every match at or below root, in the order they are drawn.
    std::vector<Node*> findAll(Node* root) const;
    // The last drawn match that is shown: itself and every ancestor visible.
    Node* findTopMostVisible(Node* root) const;

    // Visible itself and all the way up.
    static bool isShown(const Node* node);
    // The content rect through the node-to-world transform.
    static Rect worldBoundingBox(const Node* node);

private:
    std::string _text;
    std::vector<std::string> _segments;
};

}  // namespace engine
