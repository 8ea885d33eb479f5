/*
 * Holds one process-wide flag, off at start, and writes prefixed lines to standard error while it
 * is on.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
bool g_verbose = false;
}

void setVerbose(bool on) { g_verbose = on; }
bool isVerbose() { return g_verbose; }

void logInfo(const char* format, ...) {
    if (!g_verbose) return;
    std::fputs("menagerie: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace engine
