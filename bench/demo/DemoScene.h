#pragma once
// A small arctic corner for the headless benchmark: a polar bear, a waddling
// penguin and a fox in falling snow. Tap an animal and it hops in a burst of
// stars.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Node.h"

namespace engine {
class Sprite;
}

class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    const char* getClassName() const override { return "DemoScene"; }

    // The animal whose picture is under the world point, top-most first.
    engine::Node* animalAt(const engine::Vec2& world) const;
    // A happy hop; ignored while the animal is still in the air.
    void hop(engine::Node* animal);

private:
    // The picture when it is there; otherwise a round stand-in drawn in code,
    // so the corner still plays without its art.
    static engine::Sprite* picture(const std::string& name, const engine::Color4B& standIn, int size);
    // A point of the 1024x768 layout in this frame (fitted, centred).
    engine::Vec2 place(float x, float y) const;
    engine::Node* addAnimal(const std::string& name, const std::string& picture, const engine::Color4B& standIn,
                            const engine::Vec2& feet, float scale);
    static engine::Node* bodyOf(engine::Node* animal);
    void addBackdrop();
    void startWaddling(engine::Node* penguin);
    void letItSnow();
    // The words at the top.
    void addHint();
    // Stars and a sound for a tapped animal.
    void cheer(engine::Node* animal);

    float _fit = 1;   // layout scale that fits the frame
    float _fill = 1;  // layout scale that fills it
    engine::Node* _animals = nullptr;
};
