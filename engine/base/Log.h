#pragma once
// The engine's own chatter (which renderer, which sound device): quiet
// unless the program is run with --verbose. Real faults are not logged here;
// they are always reported.
namespace engine {

void setVerbose(bool on);
bool isVerbose();
// printf-style, one line to standard error, only when verbose.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
