#pragma once
// What every hall, care view and mini-game stands on: its background and
// main layouts, children found by path, the step stored and then entered,
// and the rows its dialogues and panels hand steps back by. A hall's own
// file then holds only its tables and its rules (docs/halls.md).
#include <string_view>

#include "views/HallLayout.h"
#include "views/NodeState.h"
#include "views/StepMachine.h"

template <class Base>
class HallView : public Base, public StepMachine {
public:
    // Stores the step first, so that the step's entry reads it.
    void changeStep(int step) final {
        _step = step;
        enterStep(step);
    }
    int getStep() const { return _step; }

protected:
    virtual void enterStep(int step) = 0;

    // The background goes in first, so the main layout draws over it.
    void loadLayouts(const HallLayout& background, const HallLayout& main) {
        if (engine::Node* bg = loadHallLayout(background)) {
            this->setUIBgNode(bg);
            this->addChild(bg);
        }
        if (engine::Node* ui = loadHallLayout(main)) {
            this->setUINode(ui);
            this->addChild(ui);
        }
    }
    engine::Node* ui(std::string_view path) { return childAt(this->getUINode(), path); }
    engine::Node* bg(std::string_view path) { return childAt(this->getUIBgNode(), path); }
    void changeStepAfter(float seconds, int step) {
        this->after(seconds, [this, step] { changeStep(step); });
    }

private:
    int _step = 0;
};

// A hall's step entry actions as a table: {step, &Hall::member}.
template <class Hall>
struct StepEntry {
    int step;
    void (Hall::*enter)();
};

template <class Hall, std::size_t N>
void enterFromTable(Hall* hall, const StepEntry<Hall> (&table)[N], int step) {
    for (const StepEntry<Hall>& e : table)
        if (e.step == step) (hall->*e.enter)();
}
