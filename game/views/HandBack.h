#pragma once
// What a view does when one of its dialogues, panels or its countdown closes:
// each hall, care view and game lists its own rows, with its own step values.
#include <optional>
#include <span>

enum class Closer {
    Keeper,     // the keeper leaves after bubble `line`
    Success,    // the well-done panel
    Fail,       // the try-again panel
    Countdown,  // the 3-2-1 has run out
};

struct HandBackRow {
    Closer closer;
    int line;  // the keeper's bubble; 1 for the panels and the countdown
    int step;  // kKeepStep: the view stays where it is
};

// Steps start at 1, so no view's step is ever 0.
constexpr int kKeepStep = 0;

// The step a row names, or none (no row, or a row that keeps the step).
std::optional<int> stepAfter(std::span<const HandBackRow> rows, Closer closer, int line = 1);
// Whether the view has a row at all, including one that keeps its step.
bool hasRow(std::span<const HandBackRow> rows, Closer closer, int line = 1);
