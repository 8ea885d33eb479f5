#pragma once
// Every word a player or a parent sees goes through tr(), so that the message
// catalogues can carry it: the extraction script collects the literals inside
// tr("...") in the code and the "text" of every label in the layouts.
#include <string>

namespace engine {

// The catalogue's text for a message, or the message itself when the
// catalogue has none.
const char* tr(const char* message);
std::string tr(const std::string& message);

}  // namespace engine
