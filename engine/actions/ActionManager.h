#pragma once
// Runs every action of every node, once per frame, in the order they were added.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    void removeAllActions();
    // Called at the start of every frame, before any schedule runs.
    void beginFrame() { ++_frame; }
    void update(double dt);
    std::size_t targetCount() const { return _index.size(); }

private:
    struct Entry {
        Action* action;       // retained; null once removed
        unsigned long long addedFrame;
    };
    struct Target {
        Node* node;  // retained while it has actions
        std::vector<Entry> actions;
        bool paused = false;
        bool dead = false;
    };
    Target* find(const Node* n) const;
    void dropEntry(Target* t, std::size_t i);
    void compact();
    std::vector<Target*> _targets;
    std::unordered_map<const Node*, Target*> _index;
    // The frame now running (or the last one, between frames). An action added
    // during a frame takes its first step in that frame with no time passed;
    // one added between frames gets the whole of the next frame's time.
    unsigned long long _frame = 0;
    bool _updating = false;
    bool _needsCompact = false;
};

}  // namespace engine
