#pragma once
// A view that runs a sequence of care steps. Dialogues, panels and the
// countdown hand the next step back through it.
class StepMachine {
public:
    virtual ~StepMachine() = default;
    virtual void changeStep(int step) = 0;
};

// The exhibition hall starts its stage when its greeting is dismissed.
class StageStarter {
public:
    virtual ~StageStarter() = default;
    virtual void addStart() = 0;
};
