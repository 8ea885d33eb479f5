/*
 * Looks up which step follows when a dialogue, panel or countdown closes.
 */
#include "views/HandBack.h"

namespace {
const HandBackRow* find(std::span<const HandBackRow> rows, Closer closer, int line) {
    // The first matching row wins, so a later duplicate has no effect.
    for (const HandBackRow& r : rows)
        if (r.closer == closer && r.line == line) return &r;
    return nullptr;
}
}  // namespace

std::optional<int> stepAfter(std::span<const HandBackRow> rows, Closer closer, int line) {
    const HandBackRow* r = find(rows, closer, line);
    // Both cases look the same to the caller; hasRow() tells them apart.
    if (!r || r->step == kKeepStep) return std::nullopt;
    return r->step;
}

bool hasRow(std::span<const HandBackRow> rows, Closer closer, int line) { return find(rows, closer, line) != nullptr; }
