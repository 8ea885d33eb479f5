#pragma once
// Which step a closing dialogue, panel or countdown hands to its parent view,
// by class name. The halls' views are named here before they exist; each hall
// only has to be a StepMachine with that class name.
#include <optional>
#include <string>


namespace handback {

// The keeper of dialogue `dialogue` leaves after bubble n: parent gets a step.
struct Target {
    const char* parent;
    int step;
};
std::optional<Target> afterKeeper(const std::string& dialogue, int n);
// After a won or lost task and after the countdown, by the parent's class.
std::optional<int> afterSuccess(const std::string& parent);
std::optional<int> afterFail(const std::string& parent);
std::optional<int> afterCountdown(const std::string& parent);

}  // namespace handback
