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
    // Frame whose action pass is next or running; an action added in this
    // frame takes its first step with no time passed.
    unsigned long long _frame = 0;
    bool _updating = false;
    bool _needsCompact = false;
};

}  // namespace engine
