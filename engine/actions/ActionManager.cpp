/*
 * Steps the actions of each node by the time passed and lets go of those that finish. Actions are
 * grouped by node in heap-allocated records, held in a list for order and in a map for lookup.
 * Removing an action only empties its slot; compact later erases empty slots and releases nodes
 * left without actions. That waits until update has finished its walk, so call-backs may add or
 * remove actions while it runs.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Target* ActionManager::find(const Node* n) const {
    auto it = _index.find(n);
    return it == _index.end() ? nullptr : it->second;
}

// The paused flag counts only for a node without a record; a known node keeps its state. The
// action starts at once even when paused, so it reads its start values here, not on resume.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Target* t = find(target);
    if (!t) {
        t = new Target{target, {}, paused};
        target->retain();
        _targets.push_back(t);
        _index[target] = t;
    }
    action->retain();
    t->actions.push_back({action, _frame});
    action->startWithTarget(target);
}

// The slot is emptied before stop and release, so a nested removal finds nothing left to drop, and
// the other indices stay valid for a running loop.
void ActionManager::dropEntry(Target* t, std::size_t i) {
    Action* a = t->actions[i].action;
    if (!a) return;
    t->actions[i].action = nullptr;
    _needsCompact = true;
    // A sequence stopped from inside its own call-back must not go on.
    if (a->isActive()) a->stop();
    a->release();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (std::size_t i = 0; i < t->actions.size(); ++i) dropEntry(t, i);
    if (!_updating) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Only the original target still leads to the record once the action has been stopped.
    Target* t = find(action->getOriginalTarget());
    if (!t) return;
    for (std::size_t i = 0; i < t->actions.size(); ++i) {
        if (t->actions[i].action == action) {
            dropEntry(t, i);
            break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (std::size_t i = 0; i < t->actions.size(); ++i) {
        if (t->actions[i].action && t->actions[i].action->getTag() == tag) {
            dropEntry(t, i);
            break;
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (std::size_t i = 0; i < t->actions.size(); ++i)
        if (t->actions[i].action && t->actions[i].action->getTag() == tag) dropEntry(t, i);
    if (!_updating) compact();
}

// Returns the earliest added match, without retaining it for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Target* t = find(target);
    if (!t) return nullptr;
    for (const Entry& e : t->actions)
        if (e.action && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Target* t = find(target);
    if (!t) return 0;
    return static_cast<std::size_t>(
        std::count_if(t->actions.begin(), t->actions.end(), [](const Entry& e) { return e.action != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Target* t = find(target)) t->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    Target* t = find(target);
    if (!t || !t->paused) return;
    t->paused = false;
    // Waiting actions begin now, not when they were queued.
    for (Entry& e : t->actions) e.addedFrame = std::max(e.addedFrame, _frame);
}

void ActionManager::removeAllActions() {
    for (Target* t : _targets)
        for (std::size_t i = 0; i < t->actions.size(); ++i) dropEntry(t, i);
    if (!_updating) compact();
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    std::vector<Node*> toRelease;
    auto it = std::remove_if(_targets.begin(), _targets.end(), [&](Target* t) {
        std::erase_if(t->actions, [](const Entry& e) { return e.action == nullptr; });
        if (!t->actions.empty()) return false;
        _index.erase(t->node);
        toRelease.push_back(t->node);
        delete t;
        return true;
    });
    _targets.erase(it, _targets.end());
    // Last, since releasing a node may run destructors that touch us.
    for (Node* n : toRelease) n->release();
}

void ActionManager::update(double dt) {
    _updating = true;
    // Indexed loops reread the sizes, since a step may append and move the vectors. A node added
    // now is reached in this same pass.
    for (std::size_t ti = 0; ti < _targets.size(); ++ti) {
        Target* t = _targets[ti];
        for (std::size_t i = 0; i < t->actions.size(); ++i) {
            // Tested for each action, as a call-back may pause its own node halfway through the
            // list.
            if (t->paused) break;
            Action* a = t->actions[i].action;
            if (!a) continue;
            double step = t->actions[i].addedFrame == _frame ? 0.0 : dt;
            // Keeps the action alive through its own step, even if a call-back drops the manager's
            // reference.
            a->retain();
            a->step(step);
            // The step may have removed it (a call-back stopping its own node).
            if (t->actions[i].action == a && a->isDone()) {
                a->stop();
                dropEntry(t, i);
            }
            a->release();
        }
    }
    _updating = false;
    compact();
}

}  // namespace engine
