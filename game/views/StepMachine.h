#pragma once
// A view that runs a sequence of care steps. Its dialogues, panels and the
// countdown hand the next step back through it, by its own rows.
#include <span>

#include "views/HandBack.h"

class StepMachine {
public:
    virtual ~StepMachine() = default;
    virtual void changeStep(int step) = 0;
    virtual std::span<const HandBackRow> getHandBack() const = 0;
    // A closing dialogue or panel: enters the step the rows name, if any.
    void handBack(Closer closer, int line = 1) {
        if (auto step = stepAfter(getHandBack(), closer, line)) changeStep(*step);
    }
};

// The exhibition hall starts its stage when its greeting is dismissed.
class StageStarter {
public:
    virtual ~StageStarter() = default;
    virtual void addStart() = 0;
};
