#pragma once
// The one source of time. The game runs on real time; tests and scripted runs
// on virtual time that only moves when told to.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start.
    virtual double now() const = 0;
};

class RealClock : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock : public Clock {
public:
    double now() const override { return _now; }
    void advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

}  // namespace engine
