#pragma once
// Plays a layout's timeline on the node it runs on (the root of a copy of that
// layout). It loops by itself rather than under a RepeatForever, so play() can
// switch a running timeline between a looping and a one-off range without
// swapping actions on the node; a loop keeps its overshoot, as RepeatForever
// would.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/layout/LayoutTimeline.h"

namespace engine {

class TimelineAction : public ActionInterval {
public:
    // The tag every timeline action starts with, so views can find it on the
    // layout it runs on.
    static constexpr int kTag = 0x7117;

    // The whole timeline from frame 0 (to its length).
    static TimelineAction* create(LayoutTimeline* timeline, bool loop = false);
    ~TimelineAction() override;

    // Plays a named range from its first frame; false (and nothing changes)
    // when the timeline has no such animation.
    bool play(const std::string& animation, bool loop);
    // Frames are clamped to the timeline.
    void playRange(int startFrame, int endFrame, bool loop);

    LayoutTimeline* getTimeline() const { return _timeline; }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    bool isLooping() const { return _loop; }
    // The frame last applied (fractional between key frames).
    double getCurrentFrame() const { return _frame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override;
    void update(float t) override { progress(t); }
    void progress(double t) override;

private:
    void applyFrame(double frame);
    LayoutTimeline* _timeline = nullptr;
    int _start = 0, _end = 0;
    bool _loop = false;
    double _frame = 0;
    // Resolved at start and held, so a node the game removes mid-play is
    // still safe to touch.
    std::vector<Node*> _nodes;
};

}  // namespace engine
