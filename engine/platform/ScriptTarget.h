#pragma once
// What a script runner needs from the program it drives: a way to let one
// frame of game time pass and a way to photograph the frame.
#include <string>

namespace engine {

class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // Exactly 1/60 s of game time.
    virtual void advanceFrame() = 0;
    // Draws the frame as the player sees it and writes it as PNG.
    virtual bool saveFrame(const std::string& pngPath, std::string& reason) = 0;
    // True once the run should stop (the window was closed, Ctrl+C).
    virtual bool interrupted() const { return false; }
};

}  // namespace engine
