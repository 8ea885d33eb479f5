#pragma once
// Layouts are drawn at 1024x768 (landscape) or 680x1024 (portrait panels);
// these scales fit them to the window. A leaf: anything may include it.
namespace engine {
class Node;
}

namespace screen {

float bigScale();    // covers the window
float smallScale();  // fits inside it
float fullScaleX();
float fullScaleY();
float bigScale680_1024();
float smallScale680_1024();
float fullScaleX680_1024();
float fullScaleY680_1024();

// True when every ancestor is visible (the node's own flag is not read).
bool ancestorsVisible(engine::Node* node);

}  // namespace screen
