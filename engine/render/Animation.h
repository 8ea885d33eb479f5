#pragma once
// A flip-book: sprite frames shown one after another, each for the same delay,
// played a number of times. Animate plays it on a Sprite.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    ~Animation() override;
    bool init() { return true; }
    void addSpriteFrame(SpriteFrame* frame);
    // A missing picture is logged and skipped.
    void addSpriteFrameWithFile(const std::string& pictureName);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float d) { _delay = d; }
    float getDelayPerUnit() const { return _delay; }
    void setLoops(unsigned n) { _loops = n; }
    unsigned getLoops() const { return _loops; }
    // Put the sprite's own picture back when the animation ends.
    void setRestoreOriginalFrame(bool on) { _restore = on; }
    bool getRestoreOriginalFrame() const { return _restore; }
    // One pass through the frames, in seconds.
    float getDuration() const { return _delay * static_cast<float>(_frames.size()); }

private:
    std::vector<SpriteFrame*> _frames;
    float _delay = 0;
    unsigned _loops = 1;
    bool _restore = false;
};

class Animate : public ActionInterval {
public:
    // Null without an animation or frames.
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return _animation; }
    // Frame shown at fraction t of the whole run.
    std::size_t frameIndexAt(float t) const;

private:
    Animation* _animation = nullptr;
    SpriteFrame* _original = nullptr;
    std::size_t _shown = static_cast<std::size_t>(-1);
};

}  // namespace engine
