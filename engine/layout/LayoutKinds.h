#pragma once
// The node kinds the engine itself provides for layouts. Kept in one place so
// the static library pulls every kind in with the reader.
namespace engine {

class LayoutKinds {
public:
    // Called once, the first time the reader is used.
    static void registerBuiltIn();
};

}  // namespace engine
