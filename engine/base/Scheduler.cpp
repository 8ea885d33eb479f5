/*
 * Keeps a list of heap-allocated timers, each identified by its key and target together, and runs
 * those that fall due when update() is given a time step. Removal has two stages: a timer is first
 * marked dead, which hides it from lookups, and compact() frees it later. While update() walks the
 * list the freeing waits for the end of the pass, so a call-back can unschedule timers without
 * shifting the list under the loop.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Float durations carry ~1e-7 error; a timer due within this slack fires now so
// that whole-frame intervals land on whole frames.
constexpr double kSlack = 1e-6;
}

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) {
    for (Timer* t : _timers)
        if (!t->dead && t->target == target && t->key == key) return t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::schedule(const Func& fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // For a key that is already live on this target, repeat, delay and paused are ignored.
    if (Timer* t = find(key, target)) {
        t->fn = fn;
        t->interval = interval;
        return;
    }
    // Without a delay the first call comes after one interval; otherwise it comes when the delay
    // ends. A delay of 2 with an interval of 0.5 calls at about 2, 2.5 and 3 seconds.
    auto* t = new Timer{fn, target, key, interval, delay, 0, repeat, 0, delay <= 0, paused};
    _timers.push_back(t);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target)) t->dead = true;
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer* t : _timers)
        if (t->target == target) t->dead = true;
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

void Scheduler::pauseTarget(const void* target) {
    for (Timer* t : _timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (Timer* t : _timers)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    for (const Timer* t : _timers)
        if (!t->dead && t->target == target) return t->paused;
    return false;
}

void Scheduler::compact() {
    auto it = std::remove_if(_timers.begin(), _timers.end(), [](Timer* t) {
        if (!t->dead) return false;
        delete t;
        return true;
    });
    _timers.erase(it, _timers.end());
}

void Scheduler::update(double dt) {
    _updating = true;
    // Timers added during this pass wait for the next frame.
    std::size_t n = _timers.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = _timers[i];
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        if (!t->delayDone) {
            if (t->elapsed + kSlack < t->delay) continue;
            t->delayDone = true;
        } else if (t->interval > 0 && t->elapsed + kSlack < t->interval) {
            continue;
        }
        float passed = static_cast<float>(t->elapsed);
        // Overshoot is not carried over: an interval of 0.1 with steps of 0.06 fires every 0.12
        // seconds.
        t->elapsed = 0;
        ++t->timesCalled;
        // repeat counts the calls after the first, so 2 gives three calls. Marking the timer dead
        // before its last call lets the call-back schedule the same key again as a new timer.
        bool last = t->repeat != REPEAT_FOREVER && t->timesCalled > t->repeat;
        if (last) t->dead = true;
        // Copy: the call-back may replace or remove itself.
        Func fn = t->fn;
        fn(passed);
    }
    _updating = false;
    compact();
}

}  // namespace engine
