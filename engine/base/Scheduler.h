#pragma once
// Per-target timed call-backs, keyed by name. Time is whatever the director
// hands to update(); the scheduler never reads a clock itself.
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();
    using Func = std::function<void(float)>;

    // Scheduling a key that the target already has replaces its interval (and
    // the call-back), keeping the time already accumulated.
    void schedule(const Func& fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every timer that is not paused by dt seconds.
    void update(double dt);
    std::size_t size() const { return _timers.size(); }

private:
    struct Timer {
        Func fn;
        const void* target;
        std::string key;
        double interval, delay, elapsed = 0;
        unsigned repeat, timesCalled = 0;
        bool delayDone, paused, dead = false;
    };
    Timer* find(const std::string& key, const void* target);
    const Timer* find(const std::string& key, const void* target) const;
    std::vector<Timer*> _timers;
    bool _updating = false;
    void compact();
};

}  // namespace engine
