#pragma once
// One row of a care tray's tool table: which of the tray's tools it is, the
// step in which the child may lift it, and where on its lifted picture it
// works. A tray whose tools need more (a second step, a picture of their
// own, what each does) builds its own row on this one.
#include <cstddef>
#include <string_view>

#include "engine/base/Geometry.h"

struct TrayTool {
    const char* name;  // the tool's node in the tray's layout
    int step;
    engine::Vec2 tip;  // the working point, as shares of the lifted picture
};

// The row for a tool's node name, or null.
template <class Row, std::size_t N>
const Row* trayToolNamed(const Row (&table)[N], std::string_view name) {
    for (const Row& row : table)
        if (name == row.name) return &row;
    return nullptr;
}

// The row of the tool that works in a step, or null.
template <class Row, std::size_t N>
const Row* trayToolOfStep(const Row (&table)[N], int step) {
    for (const Row& row : table)
        if (row.step == step) return &row;
    return nullptr;
}
